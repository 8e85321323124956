// ODBC connection strings: "KEY=value;KEY={value; with braces}".
#pragma once
#include <map>
#include <string>

// Keys are upper-cased; braced values lose their braces ("}}" stands for "}").
// Returns false when a braced value is not closed.
bool ParseConnectionString(const std::string& strText, std::map<std::string, std::string>& attributes);
