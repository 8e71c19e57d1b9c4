# CC's saved chain is outside data: a fuzz target replayed by ctest.
tovali_add_fuzzer(cc_state ${PROJECT_SOURCE_DIR}/fuzz/cc_state.cpp LIBS tovali_games_cc_rules tovali_reswriter)
# The generator on the hardest shipped level, read from the built archives.
tovali_add_benchmark(cc_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/cc_bench.cpp
  LIBS tovali_games_cc_rules tovali_reswriter)
if(TARGET cc_bench)
  target_compile_definitions(cc_bench PRIVATE TOVALI_TEST_RES_DIR="${CMAKE_BINARY_DIR}/res/")
  add_dependencies(cc_bench tovali_archives)
endif()
