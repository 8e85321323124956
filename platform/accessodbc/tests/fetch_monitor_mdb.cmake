# cmake -DDEST=<file> -P fetch_monitor_mdb.cmake
# A real Access file written by Microsoft's engine: Monitor.mdb from the
# examples of Debian's mrtg-contrib package. Only that file is unpacked.
get_filename_component(work "${DEST}" DIRECTORY)
set(member ./usr/share/doc/mrtg-contrib/examples/contrib/monitor/Monitor.mdb)
file(MAKE_DIRECTORY "${work}/mrtg-contrib")
execute_process(COMMAND apt-get download mrtg-contrib
                WORKING_DIRECTORY "${work}/mrtg-contrib" RESULT_VARIABLE rc ERROR_VARIABLE err)
file(GLOB debs "${work}/mrtg-contrib/mrtg-contrib_*.deb")
if(NOT debs)
  message(FATAL_ERROR "apt-get download mrtg-contrib failed (${rc}): ${err}")
endif()
list(GET debs 0 deb)
execute_process(COMMAND dpkg-deb --fsys-tarfile "${deb}"
                COMMAND tar -x -O "${member}"
                OUTPUT_FILE "${DEST}.part" RESULT_VARIABLE rc)
file(SIZE "${DEST}.part" size)
if(NOT rc EQUAL 0 OR size LESS 4096)
  message(FATAL_ERROR "Monitor.mdb is missing from ${deb}")
endif()
file(RENAME "${DEST}.part" "${DEST}")
file(REMOVE_RECURSE "${work}/mrtg-contrib")
