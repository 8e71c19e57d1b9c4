# Znax's saved run is outside data: a fuzz target replayed by ctest.
tovali_add_fuzzer(znax_state ${PROJECT_SOURCE_DIR}/fuzz/znax_state.cpp LIBS tovali_games_znax)
