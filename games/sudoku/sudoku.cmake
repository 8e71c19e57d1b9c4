# The Sudoku engine's fuzz target (the board text and saved puzzles) and its
# benchmark (the full solver, and generation beside a reference generator).
tovali_add_fuzzer(sudoku_board ${PROJECT_SOURCE_DIR}/fuzz/sudoku_board.cpp LIBS tovali_games_sudoku)
