# Shared helpers for declaring the project's libraries, programs and tests.

set(MOSKERAL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
# The sanitizers' instrumentation defeats GCC's flow analysis: it then reports uninitialised
# values in std::optional, std::function and std::regex that the plain build, which keeps the
# warning, shows are not there.
if(MOSKERAL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND MOSKERAL_WARNINGS -Wno-maybe-uninitialized)
endif()
if(MOSKERAL_WERROR)
    list(APPEND MOSKERAL_WARNINGS -Werror)
endif()

# Test programs are compiled for a quick build rather than for speed: most of their compile time
# went into optimising and describing the code gtest generates. Line tables are all a failing
# test's stack needs.
set(MOSKERAL_TEST_CODEGEN -O1 -g1)

if(MOSKERAL_SANITIZE)
    string(REPLACE ";" "," _sanitizers "${MOSKERAL_SANITIZE}")
    add_compile_options(-fsanitize=${_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_sanitizers})
    # Sanitizer builds exist to run the tests: -O1 keeps the reports exact and, with line tables
    # only, compiles about three times faster than the optimised build with full debug data.
    add_compile_options(${MOSKERAL_TEST_CODEGEN})
endif()

if(MOSKERAL_FUZZ)
    # Coverage in the libraries too: the fuzzers are guided by the parsers' branches, not only
    # by their own entry points.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# moskeral_warnings(target): our own warning set; third-party headers come in as system includes.
function(moskeral_warnings target)
    target_compile_options(${target} PRIVATE ${MOSKERAL_WARNINGS})
endfunction()

# moskeral_library(name SOURCES ... [DEPS ...]): a static library of one src/ folder.
function(moskeral_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    moskeral_warnings(${name})
endfunction()

# moskeral_test(name SOURCES ... [DEPS ...] [THREADED] [QT]): one GoogleTest program.
# THREADED tests also run under ThreadSanitizer in CI; QT tests get the offscreen platform.
function(moskeral_test name)
    cmake_parse_arguments(ARG "THREADED;QT" "" "SOURCES;DEPS" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    # No test reaches a real device by accident: the real /sys and /dev are forbidden.
    if(TARGET moskeral_hid_test_guard)
        target_link_libraries(${name} PRIVATE moskeral_hid_test_guard)
    endif()
    target_compile_definitions(${name} PRIVATE
        MOSKERAL_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
        MOSKERAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    moskeral_warnings(${name})
    target_compile_options(${name} PRIVATE ${MOSKERAL_TEST_CODEGEN})
    # Test files share the same heavy headers (gtest, gmock, Qt): merged into batches, those
    # are parsed once per batch instead of once per file.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
    # One label per test: a list value would be split apart by gtest_discover_tests.
    set(label unit)
    if(ARG_THREADED)
        set(label threads)
        # The race detector runs only these: its build makes just them and what they need.
        if(NOT TARGET moskeral_threaded_tests)
            add_custom_target(moskeral_threaded_tests)
        endif()
        add_dependencies(moskeral_threaded_tests ${name})
    endif()
    set(properties LABELS ${label} TIMEOUT 120)
    if(ARG_QT)
        list(APPEND properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endif()
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()

# moskeral_fuzzer(name SOURCES ... [DEPS ...]): a libFuzzer target, built only with MOSKERAL_FUZZ.
function(moskeral_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT MOSKERAL_FUZZ)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    moskeral_warnings(${name})
endfunction()

# moskeral_add_subdirectories(): every immediate subfolder that has a CMakeLists.txt, in
# dependency order first (the list given), then the rest alphabetically.
function(moskeral_add_subdirectories)
    set(done "")
    foreach(dir ${ARGN})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
            list(APPEND done ${dir})
        endif()
    endforeach()
    file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(dir ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt
           AND NOT dir IN_LIST done)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()
