// The first diagnostic record of an ODBC handle as "SQLSTATE: text".
#pragma once
#include <sql.h>
#include <string>

inline std::string DiagnosticText(SQLSMALLINT nType, SQLHANDLE h) {
    SQLCHAR szState[6] = {}, szText[1024] = {};
    SQLINTEGER nNative = 0;
    SQLSMALLINT nLength = 0;
    if (SQL_SUCCEEDED(SQLGetDiagRec(nType, h, 1, szState, &nNative, szText, sizeof szText, &nLength)))
        return std::string((char*)szState) + ": " + (char*)szText;
    return "no diagnostic";
}
