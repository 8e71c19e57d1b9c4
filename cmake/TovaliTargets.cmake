# Helpers every folder uses to declare its libraries, tests, fuzz targets and
# benchmarks, so that the sanitizer, fuzz and benchmark builds treat them alike.

# ccache does not cache a source compiled with a precompiled header (without
# extra settings), so a tree built through ccache parses the headers instead.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" OR "$ENV{CMAKE_CXX_COMPILER_LAUNCHER}" MATCHES "ccache")
  set(test_pch_default OFF)
else()
  set(test_pch_default ON)
endif()
option(TOVALI_TEST_PCH "Precompile the GoogleTest headers of the test executables" ${test_pch_default})
# The standard library's headers, parsed once for every library instead of
# once per source: with clang that is about a third of a library source's
# compile (the sanitizer build's above all). GCC gains nothing from it: its
# precompiled header, with the debug information of a RelWithDebInfo build,
# takes as long to load as the headers take to parse.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(library_pch_default ${test_pch_default})
else()
  set(library_pch_default OFF)
endif()
option(TOVALI_LIBRARY_PCH "Precompile the standard headers the libraries share" ${library_pch_default})
# Most of a library source's compile is the headers it shares with the
# rest of its folder (the standard library's, the window framework's, the
# game's own) and the code of their inline functions and templates, which
# every unit that uses them compiles again; compiled together as one unit,
# a library parses and compiles those once. Anything a source keeps to
# itself stays in its anonymous namespace, so two sources of a library never
# give one name to two things. A batch of 64 holds every library whole: a
# sixth less CPU than batches of 8 (GCC and clang alike), with no unit over
# half a minute; a smaller batch rebuilds less after a change to one source.
option(TOVALI_LIBRARY_UNITY "Compile a library's sources in batches" ON)
set(TOVALI_LIBRARY_UNITY_BATCH 64 CACHE STRING "Library sources per batch with TOVALI_LIBRARY_UNITY")
# A test source's own cases take about a third of its compile; the rest is
# the standard, GoogleTest and project headers it shares with its
# neighbours and the templates they instantiate (GoogleTest's assertions,
# the containers). Compiling an executable's test sources together as one
# unit does those once: a sixth less CPU with GCC than batches of 8, a tenth
# with clang. OFF compiles each alone (a source that leans on a neighbour's
# includes shows up so).
option(TOVALI_TEST_UNITY "Compile a test executable's sources in batches" ON)
set(TOVALI_TEST_UNITY_BATCH 64 CACHE STRING "Test sources per batch with TOVALI_TEST_UNITY")

# A target's sources compiled `size` at a time as one unit. GCC warns of a
# type in an anonymous namespace once its source is included rather than
# compiled; a batch is still one unit, so no type crosses into another.
function(tovali_compile_in_batches name size)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# tovali_add_library(NAME SOURCES ... [LIBS ...])
# A subsystem library; its folder's parent is the include root, so code
# includes "foundation/cstring.h", "platform/surface.h" and so on.
function(tovali_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(TOVALI_LIBRARY_UNITY)
    tovali_compile_in_batches(${name} ${TOVALI_LIBRARY_UNITY_BATCH})
  endif()
  # Every library is compiled with the same flags (clang refuses a
  # precompiled header made with others: a source compiled with its own
  # target options sets SKIP_PRECOMPILE_HEADERS), so one host makes the
  # header for all. The host is made with the first library, in the same
  # flags' scope.
  if(TOVALI_LIBRARY_PCH)
    if(NOT TARGET tovali_std_pch)
      add_library(tovali_std_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/std_pch_host.cpp)
      target_precompile_headers(tovali_std_pch PRIVATE
        <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
        <limits> <map> <memory> <span> <string> <string_view> <utility> <vector>)
    endif()
    target_precompile_headers(${name} REUSE_FROM tovali_std_pch)
  endif()
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# tovali_add_test(NAME [PER_CASE] SOURCES ... [LIBS ...])
# One test executable per folder; ctest runs each executable once
# (TOVALI_TEST_WHOLE_EXECUTABLES, the default) unless PER_CASE, or else every
# test case in its own process; every case gets its own temporary folder
# either way (tests/support/test_main.cpp).
function(tovali_add_test name)
  if(TOVALI_FUZZ OR NOT TOVALI_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "PER_CASE" "" "SOURCES;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tovali_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  # Every test source includes these; parsing them once for the whole tree
  # instead of once per source (or per executable) is a large share of the
  # test build. tests/support builds the one header every executable reuses.
  if(TOVALI_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM tovali_test_pch)
  endif()
  if(TOVALI_TEST_UNITY)
    tovali_compile_in_batches(${name} ${TOVALI_TEST_UNITY_BATCH})
  endif()
  if(TOVALI_TEST_WHOLE_EXECUTABLES AND NOT ARG_PER_CASE)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 120
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()

# tovali_add_fuzzer(NAME SOURCE [LIBS ...] [DEFINITIONS ...] [AFTER ...])
# fuzz/<NAME>.cpp defines LLVMFuzzerTestOneInput. With TOVALI_FUZZ
# (tools/fuzz.sh) it becomes a libFuzzer binary fuzz_<NAME> of its own;
# otherwise one replay executable holds every target (tovali_fuzz_replays,
# made by tovali_add_fuzz_replays): a libFuzzer binary in a clang sanitizer
# build, a plain replay driver in any other. Except in TOVALI_FUZZ (no
# tests), ctest replays every input of fuzz/corpus/<NAME>/ (crashes found
# included) on every build. DEFINITIONS: compile definitions its source
# needs; AFTER: targets that must be built before it runs (made in any
# folder).
function(tovali_add_fuzzer name source)
  if(NOT TOVALI_FUZZ AND NOT TOVALI_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;DEFINITIONS;AFTER" ${ARGN})
  # The judge of a played-out run reads the results sections the layouts ship.
  set(definitions TOVALI_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ${ARG_DEFINITIONS})
  if(TOVALI_FUZZ)
    set(target fuzz_${name})
    add_executable(${target} ${source})
    target_compile_definitions(${target} PRIVATE ${definitions})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY TOVALI_FUZZERS_AFTER "${target}:${ARG_AFTER}")
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY TOVALI_REPLAYED_FUZZERS ${name})
  set_property(GLOBAL PROPERTY TOVALI_FUZZER_SOURCE_${name} ${source})
  set_property(GLOBAL APPEND PROPERTY TOVALI_FUZZ_REPLAY_LIBS ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY TOVALI_FUZZ_REPLAY_DEFINITIONS ${definitions})
  set_property(GLOBAL APPEND PROPERTY TOVALI_FUZZ_REPLAY_AFTER ${ARG_AFTER})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(TOVALI_LIBFUZZER)
    # -runs=0: run every corpus input once, mutate nothing, write nothing.
    add_test(NAME fuzz_replay.${name} COMMAND tovali_fuzz_replays ${name} -runs=0 ${corpus})
  else()
    add_test(NAME fuzz_replay.${name} COMMAND tovali_fuzz_replays ${name} ${corpus})
  endif()
  set_tests_properties(fuzz_replay.${name} PROPERTIES TIMEOUT 300)
endfunction()

# The replay executable of every fuzz target declared so far, called once
# every folder has declared its own (the top CMakeLists.txt). Each target's
# source is compiled with its entry renamed, so that one executable holds
# them all and the first argument picks one: a target alone was a source
# and a link of its own, most of it the same headers parsed and the same
# inline code compiled again. It is test code, compiled as the tests are.
# In a clang sanitizer build it is a libFuzzer binary and only the fuzz
# sources carry the coverage instrumentation: a replay needs no feedback,
# and the tests would otherwise pay for it (tools/fuzz.sh's build, which
# does fuzz, instruments everything).
function(tovali_add_fuzz_replays)
  get_property(names GLOBAL PROPERTY TOVALI_REPLAYED_FUZZERS)
  if(names)
    set(folder ${CMAKE_BINARY_DIR}/fuzz_replays)
    set(sources "")
    set(declarations "")
    set(entries "")
    foreach(name ${names})
      get_property(source GLOBAL PROPERTY TOVALI_FUZZER_SOURCE_${name})
      file(CONFIGURE OUTPUT ${folder}/${name}.cpp CONTENT [[
// Generated by tovali_add_fuzz_replays: @name@'s entry, named for the table.
#define LLVMFuzzerTestOneInput TovaliFuzzEntry_@name@
#include "@source@"
#undef LLVMFuzzerTestOneInput
]] @ONLY)
      list(APPEND sources ${folder}/${name}.cpp)
      string(APPEND declarations "extern \"C\" int TovaliFuzzEntry_${name}(const uint8_t* data, size_t size);\n")
      string(APPEND entries "    {\"${name}\", &TovaliFuzzEntry_${name}},\n")
    endforeach()
    file(CONFIGURE OUTPUT ${folder}/table.cpp CONTENT [[
// Generated by tovali_add_fuzz_replays: every replayed target's entry.
#include "fuzz/replay_table.h"

@declarations@
std::span<const SFuzzEntry> FuzzEntries() {
  static const SFuzzEntry entries[] = {
@entries@  };
  return entries;
}
]] @ONLY)
    get_property(libs GLOBAL PROPERTY TOVALI_FUZZ_REPLAY_LIBS)
    get_property(definitions GLOBAL PROPERTY TOVALI_FUZZ_REPLAY_DEFINITIONS)
    get_property(after GLOBAL PROPERTY TOVALI_FUZZ_REPLAY_AFTER)
    list(REMOVE_DUPLICATES libs)
    list(REMOVE_DUPLICATES definitions)
    if(TOVALI_LIBFUZZER)
      set(driver ${PROJECT_SOURCE_DIR}/fuzz/libfuzzer_replay.cpp)
    else()
      set(driver ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    endif()
    add_executable(tovali_fuzz_replays ${driver} ${folder}/table.cpp ${sources})
    target_include_directories(tovali_fuzz_replays PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(tovali_fuzz_replays PRIVATE ${definitions})
    target_link_libraries(tovali_fuzz_replays PRIVATE ${libs})
    if(TOVALI_LIBFUZZER)
      target_compile_options(tovali_fuzz_replays PRIVATE -fsanitize=fuzzer-no-link)
      target_link_options(tovali_fuzz_replays PRIVATE -fsanitize=fuzzer)
    endif()
    tovali_compile_in_batches(tovali_fuzz_replays 64)
    foreach(target ${after})
      if(TARGET ${target})
        add_dependencies(tovali_fuzz_replays ${target})
      endif()
    endforeach()
  endif()
  # The libFuzzer binaries' own AFTER targets (TOVALI_FUZZ).
  get_property(pairs GLOBAL PROPERTY TOVALI_FUZZERS_AFTER)
  foreach(pair ${pairs})
    string(REPLACE ":" ";" parts "${pair}")
    list(POP_FRONT parts target)
    foreach(dependency ${parts})
      if(TARGET ${dependency})
        add_dependencies(${target} ${dependency})
      endif()
    endforeach()
  endforeach()
endfunction()

# tovali_add_benchmark(NAME SOURCES ... [LIBS ...])
# Built with the project, never run by ctest: tools/run-benchmarks.sh runs them
# in a Release build and prints each result against its budget.
function(tovali_add_benchmark name)
  if(TOVALI_FUZZ OR NOT TOVALI_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tovali_bench_support ${ARG_LIBS} benchmark::benchmark)
  # Timed only in the Release tree; elsewhere they are compiled to stay
  # buildable, and optimising their own code was a third of their compile
  # (the libraries they call keep the build type's flags).
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:-O0>)
  if(TOVALI_TEST_PCH)
    # The platform library's thread macros, which the shared header was
    # made with, for a benchmark that links no library of ours as well.
    target_link_libraries(${name} PRIVATE tovali_platform)
    target_precompile_headers(${name} REUSE_FROM tovali_bench_pch)
  endif()
  set_property(GLOBAL APPEND PROPERTY TOVALI_BENCHMARKS ${name})
endfunction()

# tovali_add_folder_library(NAME [LIBS ...])
# The library of a source folder: every .cpp of the folder (not of its
# subfolders), so several people can add units without editing build files.
# Each area may declare its fuzz targets and benchmarks in <folder>/<area>.cmake.
function(tovali_add_folder_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    tovali_add_library(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    if(ARG_LIBS)
      target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    endif()
  endif()
  file(GLOB extras CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(extra ${extras})
    include(${extra})
  endforeach()
endfunction()

# tovali_add_folder_tests(NAME [PER_CASE] [BUILT_ARCHIVES] [LIBS ...])
# Every *_test.cpp of a tests/<folder>/ joins one executable. BUILT_ARCHIVES:
# its tests read the archives the build made (the shipped layouts, levels
# and pictures), found through TOVALI_TEST_RES_DIR, and are built after them.
function(tovali_add_folder_tests name)
  cmake_parse_arguments(ARG "PER_CASE;BUILT_ARCHIVES" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(ARG_PER_CASE)
    set(per_case PER_CASE)
  endif()
  if(sources)
    tovali_add_test(${name} ${per_case} SOURCES ${sources} LIBS ${ARG_LIBS})
  endif()
  if(ARG_BUILT_ARCHIVES AND TARGET ${name})
    target_compile_definitions(${name} PRIVATE TOVALI_TEST_RES_DIR="${TOVALI_RES_OUT_DIR}/")
    if(TARGET tovali_archives)
      add_dependencies(${name} tovali_archives)
    endif()
  endif()
endfunction()
