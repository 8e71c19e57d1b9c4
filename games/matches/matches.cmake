# Level sections and saved boards come from outside the program: fuzzed.
tovali_add_fuzzer(matches_level ${PROJECT_SOURCE_DIR}/fuzz/matches_level.cpp LIBS tovali_games_matches)

tovali_add_benchmark(matches_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/matches_bench.cpp
  LIBS tovali_games_matches tovali_reswriter)
if(TARGET matches_bench)
  # The shipped levels, from the archives the build made.
  target_compile_definitions(matches_bench PRIVATE TOVALI_TEST_RES_DIR="${CMAKE_BINARY_DIR}/res/")
  add_dependencies(matches_bench tovali_archives)
endif()
# A saved run played out to its results panel.
tovali_add_fuzzer(matches_state ${PROJECT_SOURCE_DIR}/fuzz/matches_state.cpp LIBS tovali_games_matches)
