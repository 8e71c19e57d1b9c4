# CC's saved chain is outside data: a fuzz target replayed by ctest.
tovali_add_fuzzer(cc_state ${PROJECT_SOURCE_DIR}/fuzz/cc_state.cpp LIBS tovali_games_cc)
tovali_add_benchmark(cc_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/cc_bench.cpp LIBS tovali_games_cc)
