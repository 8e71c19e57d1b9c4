# Parsers of outside data in this folder (record files, archives, language
# texts) and the benchmark of opening the shipped archives.
tovali_add_fuzzer(ini_record ${PROJECT_SOURCE_DIR}/fuzz/ini_record.cpp LIBS tovali_resources)
tovali_add_fuzzer(archive ${PROJECT_SOURCE_DIR}/fuzz/archive.cpp LIBS tovali_resources)
tovali_add_fuzzer(language ${PROJECT_SOURCE_DIR}/fuzz/language.cpp LIBS tovali_resources)
# Settings and profiles as they are read from the data folder.
tovali_add_fuzzer(saved_files ${PROJECT_SOURCE_DIR}/fuzz/saved_files.cpp LIBS tovali_resources)

tovali_add_benchmark(resources_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/resources_bench.cpp LIBS tovali_resources)
if(TARGET resources_bench)
  # The build tree's res/, where the archive build (res/CMakeLists.txt) puts them.
  target_compile_definitions(resources_bench PRIVATE TOVALI_BENCH_RES_DIR="${CMAKE_BINARY_DIR}/res/")
  add_dependencies(resources_bench tovali_archives)
endif()
