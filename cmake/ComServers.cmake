# The list of COM servers that the session registers in the Wine prefix.
get_property(_servers GLOBAL PROPERTY PROJECT_COM_SERVERS)
string(REPLACE ";" "\n" _servers "${_servers}")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/com-servers.txt CONTENT "${_servers}\n")
