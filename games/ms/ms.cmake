# MS's saved board is outside data: a fuzz target replayed by ctest.
tovali_add_fuzzer(ms_state ${PROJECT_SOURCE_DIR}/fuzz/ms_state.cpp LIBS tovali_games_ms)
# What the first tap and the zoomed view cost, on the shipped pictures.
tovali_add_benchmark(ms_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/ms_bench.cpp LIBS tovali_games_ms)
if(TARGET ms_bench)
  target_compile_definitions(ms_bench PRIVATE TOVALI_MS_BENCH_RES_DIR="${TOVALI_RES_OUT_DIR}/")
  if(TARGET tovali_archives)
    add_dependencies(ms_bench tovali_archives)
  endif()
endif()
