# Znax's (and Pairs') outside data and costs: the saved boards of both games
# are fuzzed by one target replayed by ctest; the benchmark of the boards.
tovali_add_fuzzer(pairs_znax_boards ${PROJECT_SOURCE_DIR}/fuzz/pairs_znax_boards.cpp
  LIBS tovali_games_pairs tovali_games_znax)
# The generator with the shipped hard record, on the built archives.
tovali_add_benchmark(znax_board_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/znax_board_bench.cpp
  LIBS tovali_games_znax tovali_reswriter)
if(TARGET znax_board_bench)
  target_compile_definitions(znax_board_bench PRIVATE TOVALI_TEST_RES_DIR="${CMAKE_BINARY_DIR}/res/")
  # The archives' target is declared after this folder.
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_znax_bench_archives)
endif()
function(tovali_link_znax_bench_archives)
  if(TARGET znax_board_bench AND TARGET tovali_archives)
    add_dependencies(znax_board_bench tovali_archives)
  endif()
endfunction()
