# AntHead's saved board is outside data: a fuzz target replayed by ctest.
tovali_add_fuzzer(anthead_state ${PROJECT_SOURCE_DIR}/fuzz/anthead_state.cpp LIBS tovali_games_anthead)
# A new board and the repaint of the busiest one, on the shipped archives.
tovali_add_benchmark(anthead_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/anthead_bench.cpp LIBS tovali_games_anthead)
if(TARGET anthead_bench)
  target_compile_definitions(anthead_bench PRIVATE TOVALI_ANTHEAD_BENCH_RES_DIR="${CMAKE_BINARY_DIR}/res/")
  # The archives' target is declared after this folder.
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_anthead_bench_archives)
endif()
function(tovali_link_anthead_bench_archives)
  if(TARGET anthead_bench AND TARGET tovali_archives)
    add_dependencies(anthead_bench tovali_archives)
  endif()
endfunction()
