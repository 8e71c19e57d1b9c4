# Geometry's figure data and saved runs come from outside the program: fuzzed.
tovali_add_fuzzer(geometry_state ${PROJECT_SOURCE_DIR}/fuzz/geometry_state.cpp LIBS tovali_games_geometry)

# The compare phase's repaint of the largest shipped figure, and one
# comparison of two eight-vertex figures.
tovali_add_benchmark(geometry_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/geometry_bench.cpp
  LIBS tovali_games_geometry tovali_games_common tovali_gui)
if(TARGET geometry_bench)
  target_compile_definitions(geometry_bench PRIVATE TOVALI_GEOMETRY_BENCH_RES_DIR="${CMAKE_BINARY_DIR}/res/")
  # The archives' target is declared after this folder.
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_geometry_bench_archives)
endif()
function(tovali_link_geometry_bench_archives)
  if(TARGET geometry_bench AND TARGET tovali_archives)
    add_dependencies(geometry_bench tovali_archives)
  endif()
endfunction()
