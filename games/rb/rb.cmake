# The saved game and level rows come from outside the program: fuzzed.
tovali_add_fuzzer(rb_state ${PROJECT_SOURCE_DIR}/fuzz/rb_state.cpp LIBS tovali_games_rb)

tovali_add_benchmark(rb_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/rb_bench.cpp LIBS tovali_games_rb tovali_reswriter)
