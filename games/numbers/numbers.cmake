# The fuzz target and the benchmark that Numbers, Pairs and Znax share (the
# other two libraries are declared after this folder; CMake links them by
# name). The saved boards come from the player's profile: outside data.
tovali_add_fuzzer(board_rows ${PROJECT_SOURCE_DIR}/fuzz/board_rows.cpp
  LIBS tovali_games_numbers tovali_games_pairs tovali_games_znax)
# Board generation and a full repaint, on the shipped archives.
tovali_add_benchmark(boards_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/boards_bench.cpp
  LIBS tovali_games_numbers tovali_games_znax)
if(TARGET boards_bench)
  # The built archives, found as the shipped-data tests find them.
  target_compile_definitions(boards_bench PRIVATE TOVALI_TEST_RES_DIR="${TOVALI_RES_OUT_DIR}/")
  # The archives' target is declared after the games' folders.
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_boards_bench_archives)
endif()
function(tovali_link_boards_bench_archives)
  if(TARGET boards_bench AND TARGET tovali_archives)
    add_dependencies(boards_bench tovali_archives)
  endif()
endfunction()
# Numbers' saved run, played out to its results panel.
tovali_add_fuzzer(numbers_state ${PROJECT_SOURCE_DIR}/fuzz/numbers_state.cpp LIBS tovali_games_numbers)
