# CR's saved run is outside data: a fuzz target replayed by ctest.
tovali_add_fuzzer(cr_state ${PROJECT_SOURCE_DIR}/fuzz/cr_state.cpp LIBS tovali_games_cr tovali_reswriter)
# A frame of the demo field from the shipped archives (budget 2 ms).
tovali_add_benchmark(cr_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/cr_bench.cpp LIBS tovali_games_cr)
if(TARGET cr_bench)
  target_compile_definitions(cr_bench PRIVATE TOVALI_BENCH_RES_DIR="${CMAKE_BINARY_DIR}/res/")
endif()
