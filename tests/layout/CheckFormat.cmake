# Fails when a source of src/, tests/ or bench/ is not formatted as .clang-format says.
#   -DSOURCE=<the project folder> -DCLANG_FORMAT=<clang-format, or empty when missing>
cmake_minimum_required(VERSION 3.25)
if(NOT CLANG_FORMAT)
    message(FATAL_ERROR "clang-format is missing (scripts/setup installs it)")
endif()
file(GLOB_RECURSE files
    "${SOURCE}/src/*.cpp" "${SOURCE}/src/*.h"
    "${SOURCE}/tests/*.cpp" "${SOURCE}/tests/*.h"
    "${SOURCE}/bench/*.cpp" "${SOURCE}/bench/*.h")
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${files}
    WORKING_DIRECTORY "${SOURCE}"
    RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT result EQUAL 0)
    string(REGEX MATCHALL "[^\n]*: error: [^\n]*" lines "${errors}")
    list(LENGTH lines count)
    list(SUBLIST lines 0 20 shown)
    list(JOIN shown "\n  " text)
    message(FATAL_ERROR "${count} places are not formatted (the 'format' target mends them):\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} files are formatted")
