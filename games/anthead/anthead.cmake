# AntHead's saved board is outside data: a fuzz target replayed by ctest.
tovali_add_fuzzer(anthead_state ${PROJECT_SOURCE_DIR}/fuzz/anthead_state.cpp LIBS tovali_games_anthead)
tovali_add_benchmark(anthead_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/anthead_bench.cpp LIBS tovali_games_anthead)
