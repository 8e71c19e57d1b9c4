# The saved game and level rows come from outside the program: fuzzed.
tovali_add_fuzzer(rb_state ${PROJECT_SOURCE_DIR}/fuzz/rb_state.cpp LIBS tovali_games_rb)

# A roll of the ball, and a full repaint of a hard board on the shipped pictures.
tovali_add_benchmark(rb_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/rb_bench.cpp LIBS tovali_games_rb tovali_reswriter)
if(TARGET rb_bench)
  target_compile_definitions(rb_bench PRIVATE TOVALI_RB_BENCH_RES_DIR="${TOVALI_RES_OUT_DIR}/")
  if(TARGET tovali_archives)
    add_dependencies(rb_bench tovali_archives)
  endif()
endif()
