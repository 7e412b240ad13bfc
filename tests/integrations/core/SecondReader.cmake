# The mirror's calendar file read by a second reader: the fixture program writes it with the
# events it expects, and Debian's own python3 (the one that sees python3-icalendar; another
# python3 may come first on the PATH) reads it.
#   -DFIXTURE=<tav_ics_fixture> -DPYTHON=/usr/bin/python3 -DSCRIPT=<read_ics.py> -DWORK=<folder>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${FIXTURE}" "${WORK}" RESULT_VARIABLE written)
if(NOT written EQUAL 0)
    message(FATAL_ERROR "the fixture could not write the calendar (${written})")
endif()
execute_process(COMMAND "${PYTHON}" "${SCRIPT}" "${WORK}" RESULT_VARIABLE read
    OUTPUT_VARIABLE said ERROR_VARIABLE complained)
message("${said}${complained}")
if(NOT read EQUAL 0)
    message(FATAL_ERROR "the second reader disagrees (${read})")
endif()
