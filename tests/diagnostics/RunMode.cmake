# Runs the program headless in one diagnostic mode and checks what it prints.
#   -DPROGRAM=<path> -DWORK=<scratch folder> -DMODE=<VAR[=value]>[|<VAR[=value]>...]
#   -DEXPECT=<regex on stdout> -DEXPECT_ERR=<regex on stderr> -DEXIT=<status or "nonzero">
#   -DNO_DATA_DIR=1: run without TAVRINE_DATA_DIR
# The program runs in an empty working directory, which must still be empty when it has ended.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data" "${WORK}/config" "${WORK}/share" "${WORK}/runtime"
     "${WORK}/cwd")
set(env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${WORK}/config XDG_DATA_HOME=${WORK}/share
        XDG_RUNTIME_DIR=${WORK}/runtime)
string(REPLACE "|" ";" MODE "${MODE}")
foreach(mode IN LISTS MODE)
    if(NOT mode MATCHES "=")
        set(mode "${mode}=")
    endif()
    list(APPEND env "${mode}")
endforeach()
set(unset)
if(NO_DATA_DIR)
    set(unset --unset=TAVRINE_DATA_DIR)
else()
    list(APPEND env TAVRINE_DATA_DIR=${WORK}/data)
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${unset} ${env} ${PROGRAM}
    WORKING_DIRECTORY "${WORK}/cwd"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
message(STATUS "status: ${status}\nstdout:\n${out}\nstderr:\n${err}")
if(EXIT STREQUAL "nonzero")
    if(status EQUAL 0 OR NOT status MATCHES "^[0-9]+$")
        message(FATAL_ERROR "expected a non-zero exit status, got '${status}'")
    endif()
elseif(NOT status STREQUAL EXIT)
    message(FATAL_ERROR "expected exit status ${EXIT}, got '${status}'")
endif()
if(DEFINED EXPECT AND NOT out MATCHES "${EXPECT}")
    message(FATAL_ERROR "stdout does not match '${EXPECT}'")
endif()
if(DEFINED EXPECT_ERR AND NOT err MATCHES "${EXPECT_ERR}")
    message(FATAL_ERROR "stderr does not match '${EXPECT_ERR}'")
endif()
file(GLOB left LIST_DIRECTORIES true "${WORK}/cwd/*" "${WORK}/cwd/.*")
if(left)
    message(FATAL_ERROR "files left in the working directory: ${left}")
endif()
if(NO_DATA_DIR)
    # Refused before anything was read or written.
    file(GLOB_RECURSE touched "${WORK}/config/*" "${WORK}/share/*" "${WORK}/data/*")
    if(touched)
        message(FATAL_ERROR "files were written: ${touched}")
    endif()
endif()
