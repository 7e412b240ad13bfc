# Runs one fuzzer for a bounded time: cmake -DFUZZER=… -DSEEDS=… -DWORK=… -DSECONDS=…
# [-DMISSING=reason] -P RunFuzzer.cmake. New inputs go to WORK, never into the seed folder;
# a crash leaves its input in WORK/artifacts.
if(NOT MISSING STREQUAL "")
    message(FATAL_ERROR "The fuzzer cannot be built: ${MISSING}")
endif()
if(NOT EXISTS "${FUZZER}")
    message(FATAL_ERROR "The fuzzer was not built: ${FUZZER}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
execute_process(
    COMMAND "${FUZZER}"
        -max_total_time=${SECONDS}
        -timeout=10
        -rss_limit_mb=2048
        -max_len=8192
        -print_final_stats=1
        -artifact_prefix=${WORK}/artifacts/
        "${WORK}/corpus" "${SEEDS}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The fuzzer failed (${result}); the input is in ${WORK}/artifacts")
endif()
