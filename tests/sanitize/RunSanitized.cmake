# cmake -DSOURCE=… -DBUILD=… -DGENERATOR=… [-DLAUNCHER=ccache] [-DJOBS=n] -P RunSanitized.cmake
# Configures (once) and builds everything the sanitized configuration holds: the libraries, the
# program, and every test program and helper of every folder (tests/fuzz, tests/layout and this
# folder leave themselves out); then runs all their tests through CTest.
if(JOBS STREQUAL "")
    if(DEFINED ENV{TAVRINE_JOBS})
        set(JOBS $ENV{TAVRINE_JOBS})
    else()
        cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
    endif()
endif()

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The sanitized tests failed: ${what} (${result})")
    endif()
endfunction()

# The sanitized tree builds with clang where scripts/setup installed it: at -O0 it compiles the
# large test sources about twice as fast as g++, and reads the Qt and GoogleTest headers once per
# target from a precompiled header (Precompiled.cmake), which takes the build of every folder
# from about 19 to about 6 minutes on two cores. Without clang the default compiler builds it,
# without precompiled headers.
find_program(SANITIZE_CXX NAMES clang++ clang++-14)
set(compiler "")
if(SANITIZE_CXX)
    set(compiler -DCMAKE_CXX_COMPILER=${SANITIZE_CXX})
endif()
# A folder configured with another compiler (before clang was used here) is made anew.
if(EXISTS "${BUILD}/CMakeCache.txt" AND SANITIZE_CXX)
    file(STRINGS "${BUILD}/CMakeCache.txt" configured REGEX "^CMAKE_CXX_COMPILER:")
    if(NOT configured STREQUAL "CMAKE_CXX_COMPILER:FILEPATH=${SANITIZE_CXX}")
        file(REMOVE_RECURSE "${BUILD}")
    endif()
endif()
if(NOT EXISTS "${BUILD}/CMakeCache.txt")
    set(launcher "")
    if(LAUNCHER)
        set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
    endif()
    # Without optimisation and debug information the objects build fastest; the checks are the
    # same, and a report still names the functions.
    run("configure" ${CMAKE_COMMAND} -S "${SOURCE}" -B "${BUILD}" -G "${GENERATOR}"
        -DCMAKE_BUILD_TYPE=Sanitize
        "-DCMAKE_CXX_FLAGS_SANITIZE=-O0 -g0"
        -DTAVRINE_SANITIZE=ON
        -DTAVRINE_BUILD_BENCH=OFF
        ${compiler}
        ${launcher})
endif()
# ccache keeps objects built with a precompiled header only when told that the header's macros
# and times may be taken as they are (the header is rebuilt whenever what it includes changes).
set(ENV{CCACHE_SLOPPINESS} "pch_defines,time_macros,include_file_mtime,include_file_ctime")
run("build" ${CMAKE_COMMAND} --build "${BUILD}" -j ${JOBS})

# Leaks are not looked for: the program's shared objects live until the process ends.
set(ENV{ASAN_OPTIONS} "detect_leaks=0:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")
run("tests" ${CMAKE_CTEST_COMMAND} --test-dir "${BUILD}" --output-on-failure -j ${JOBS})
