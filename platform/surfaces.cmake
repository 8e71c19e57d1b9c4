# Fuzz targets and benchmark of the surfaces and image decoders.
tovali_add_fuzzer(bmp ${PROJECT_SOURCE_DIR}/fuzz/bmp.cpp LIBS tovali_platform)
tovali_add_fuzzer(png ${PROJECT_SOURCE_DIR}/fuzz/png.cpp LIBS tovali_platform)
tovali_add_benchmark(surface_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/surface_bench.cpp
  LIBS tovali_platform PkgConfig::SDL2)
