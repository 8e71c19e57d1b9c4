# MS's saved board is outside data: a fuzz target replayed by ctest.
tovali_add_fuzzer(ms_state ${PROJECT_SOURCE_DIR}/fuzz/ms_state.cpp LIBS tovali_games_ms)
