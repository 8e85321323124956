# add_project_test(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>])
# One GoogleTest executable, registered with ctest as one test with a time
# limit. In the Windows tree ctest runs it through Wine (the emulator).
set(PROJECT_TEST_TIMEOUT 120 CACHE STRING "Default time limit of a test, seconds")

function(add_project_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${PROJECT_TEST_TIMEOUT})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# register_com_server(<target>): the session registers the DLL in the
# project's Wine prefix (regsvr32) before tests and the demo run.
function(register_com_server target)
  set_property(GLOBAL APPEND PROPERTY PROJECT_COM_SERVERS "$<TARGET_FILE:${target}>")
endfunction()

# odbc_register_driver(<name> <library> [<key>=<value>...]): a section of the
# project's odbcinst.ini, which the whole run points to with ODBCSYSINI.
function(odbc_register_driver name library)
  set(section "[${name}]\nDescription=${name}\nDriver=${library}\nSetup=\nUsageCount=1\n")
  foreach(kv ${ARGN})
    string(APPEND section "${kv}\n")
  endforeach()
  set_property(GLOBAL APPEND_STRING PROPERTY PROJECT_ODBC_DRIVERS "${section}\n")
endfunction()
