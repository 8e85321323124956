# cmake -DDEST=<file> -P fetch_monitor_mdb.cmake
# A real Access file written by the Access engine: Monitor.mdb from the
# examples of Debian's mrtg-contrib package. Only that file is unpacked.
# Without it (no network) the build goes on and the test that reads it fails
# and says so.
get_filename_component(work "${DEST}" DIRECTORY)
set(member ./usr/share/doc/mrtg-contrib/examples/contrib/monitor/Monitor.mdb)
file(MAKE_DIRECTORY "${work}/mrtg-contrib")
execute_process(COMMAND apt-get download mrtg-contrib
                WORKING_DIRECTORY "${work}/mrtg-contrib" RESULT_VARIABLE rc ERROR_VARIABLE err)
file(GLOB debs "${work}/mrtg-contrib/mrtg-contrib_*.deb")
if(NOT debs)
  message(WARNING "apt-get download mrtg-contrib failed (${rc}): ${err}")
  return()
endif()
list(GET debs 0 deb)
execute_process(COMMAND dpkg-deb --fsys-tarfile "${deb}"
                COMMAND tar -x -O "${member}"
                OUTPUT_FILE "${DEST}.part" RESULT_VARIABLE rc)
file(SIZE "${DEST}.part" size)
if(NOT rc EQUAL 0 OR size LESS 4096)
  message(WARNING "Monitor.mdb is missing from ${deb}")
  file(REMOVE "${DEST}.part")
  return()
endif()
file(RENAME "${DEST}.part" "${DEST}")
file(REMOVE_RECURSE "${work}/mrtg-contrib")
