# Pairs' saved run is outside data: a fuzz target replayed by ctest.
tovali_add_fuzzer(pairs_state ${PROJECT_SOURCE_DIR}/fuzz/pairs_state.cpp LIBS tovali_games_pairs tovali_reswriter)
