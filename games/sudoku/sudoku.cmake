# The Sudoku engine's fuzz target (the board text and saved puzzles) and its
# benchmark (the full solver, generation beside a reference generator, and
# a full repaint of the board and bar on the shipped pictures).
tovali_add_fuzzer(sudoku_board ${PROJECT_SOURCE_DIR}/fuzz/sudoku_board.cpp LIBS tovali_games_sudoku)

# The reference generator is Debian's libqqwing-dev; without it the benchmark
# is not built.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(QQWING QUIET IMPORTED_TARGET qqwing)
endif()
if(QQWING_FOUND)
  tovali_add_benchmark(sudoku_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/sudoku_bench.cpp
                       LIBS tovali_games_sudoku tovali_reswriter PkgConfig::QQWING)
  if(TARGET sudoku_bench)
    target_compile_definitions(sudoku_bench PRIVATE TOVALI_BENCH_LAYOUT_DIR="${PROJECT_SOURCE_DIR}/res/layout/"
                                                    TOVALI_SUDOKU_BENCH_RES_DIR="${TOVALI_RES_OUT_DIR}/")
    if(TARGET tovali_archives)
      add_dependencies(sudoku_bench tovali_archives)
    endif()
  endif()
elseif(TOVALI_BENCH AND NOT TOVALI_FUZZ)
  message(STATUS "libqqwing-dev not found: the Sudoku benchmark is not built")
endif()
# The counters of a saved run, played out to its results panel.
tovali_add_fuzzer(sudoku_state ${PROJECT_SOURCE_DIR}/fuzz/sudoku_state.cpp LIBS tovali_games_sudoku)
