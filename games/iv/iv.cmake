# IV's level data (the value library and its levels) is outside data: a
# fuzz target replayed by ctest.
tovali_add_fuzzer(iv_values ${PROJECT_SOURCE_DIR}/fuzz/iv_values.cpp LIBS tovali_games_iv_rules)
# IV's saved run (which keeps nothing) played to its end and judged.
tovali_add_fuzzer(iv_state ${PROJECT_SOURCE_DIR}/fuzz/iv_state.cpp LIBS tovali_games_iv_rules tovali_reswriter)
