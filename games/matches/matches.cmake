# Level sections and saved boards come from outside the program: fuzzed.
tovali_add_fuzzer(matches_level ${PROJECT_SOURCE_DIR}/fuzz/matches_level.cpp LIBS tovali_games_matches)
