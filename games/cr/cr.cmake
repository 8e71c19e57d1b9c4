# CR's saved run is outside data: a fuzz target replayed by ctest.
tovali_add_fuzzer(cr_state ${PROJECT_SOURCE_DIR}/fuzz/cr_state.cpp LIBS tovali_games_cr)
