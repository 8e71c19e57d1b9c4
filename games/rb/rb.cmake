# The saved game and level rows come from outside the program: fuzzed.
tovali_add_fuzzer(rb_state ${PROJECT_SOURCE_DIR}/fuzz/rb_state.cpp LIBS tovali_games_rb)
