/*
 * Reads a connection string in one pass from left to right, with i at the start of the next part,
 * and puts each key and value into the caller's map. Keys and unbraced values are trimmed; braced
 * values keep their spaces.
 */
#include "connection_string.h"

#include <cctype>

namespace {

std::string Trim(const std::string& str) {
    size_t nBegin = str.find_first_not_of(" \t");
    if (nBegin == std::string::npos) return std::string();
    size_t nEnd = str.find_last_not_of(" \t");
    return str.substr(nBegin, nEnd - nBegin + 1);
}

}  // namespace

// On false, the pairs read before the unclosed brace stay in the map.
bool ParseConnectionString(const std::string& strText, std::map<std::string, std::string>& attributes) {
    size_t i = 0;
    while (i < strText.size()) {
        size_t nEquals = strText.find('=', i);
        if (nEquals == std::string::npos) break;
        size_t nPartEnd = strText.find(';', i);
        // In "ODBC;DSN=x" the semicolon at 4 comes before the equals sign at 8, so reading resumes
        // at 5.
        if (nPartEnd < nEquals) {       // a part without a value, such as MFC's "ODBC;" prefix
            i = nPartEnd + 1;
            continue;
        }
        std::string strKey = Trim(strText.substr(i, nEquals - i));
        for (char& ch : strKey) ch = (char)toupper((unsigned char)ch);
        i = nEquals + 1;
        while (i < strText.size() && (strText[i] == ' ' || strText[i] == '\t')) i++;
        std::string strValue;
        if (i < strText.size() && strText[i] == '{') {
            for (i++;; i++) {
                if (i >= strText.size()) return false;
                if (strText[i] == '}') {
                    // A doubled brace is taken before a closing one: {a}}b} gives a}b.
                    if (i + 1 < strText.size() && strText[i + 1] == '}') { strValue += '}'; i++; continue; }
                    break;
                }
                strValue += strText[i];
            }
            // Text between the closing brace and the next semicolon is ignored.
            i = strText.find(';', i);
            i = i == std::string::npos ? strText.size() : i + 1;
        } else {
            size_t nSemicolon = strText.find(';', i);
            if (nSemicolon == std::string::npos) nSemicolon = strText.size();
            strValue = Trim(strText.substr(i, nSemicolon - i));
            i = nSemicolon + 1;
        }
        // The first occurrence of a key wins, as the driver manager reads it.
        if (!strKey.empty()) attributes.emplace(strKey, strValue);
    }
    return true;
}
