# The project's odbcinst.ini (ODBCSYSINI points the whole run at it) and an
# empty odbc.ini: connections name their driver, no data source is defined.
get_property(_drivers GLOBAL PROPERTY PROJECT_ODBC_DRIVERS)
file(GENERATE OUTPUT ${ODBC_SYSINI}/odbcinst.ini CONTENT "${_drivers}")
file(GENERATE OUTPUT ${ODBC_SYSINI}/odbc.ini CONTENT "")
