# Benchmark of the window framework: ticking, dirty-rectangle merging and
# repainting a tree of windows.
tovali_add_benchmark(window_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/window_bench.cpp ${PROJECT_SOURCE_DIR}/bench/allocation_counter.cpp
  LIBS tovali_gui)
