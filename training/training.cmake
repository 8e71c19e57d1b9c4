# The training folder's benchmark and fuzz targets.
tovali_add_fuzzer(results_records ${PROJECT_SOURCE_DIR}/fuzz/results_records.cpp LIBS tovali_training)
# The daily training's benchmark: the training screen and the calendar in
# the whole program on the build's archives.
tovali_add_benchmark(training_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/training_bench.cpp
  LIBS tovali_program tovali_reswriter)
if(TARGET training_bench)
  target_compile_definitions(training_bench PRIVATE TOVALI_TRAINING_BENCH_RES_DIR="${CMAKE_BINARY_DIR}/res/")
endif()
function(tovali_link_training_bench_archives)
  if(TARGET training_bench AND TARGET tovali_archives)
    add_dependencies(training_bench tovali_archives)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_training_bench_archives)
tovali_add_fuzzer(training_history ${PROJECT_SOURCE_DIR}/fuzz/training_history.cpp LIBS tovali_training)
tovali_add_fuzzer(assessment_records ${PROJECT_SOURCE_DIR}/fuzz/assessment_records.cpp LIBS tovali_training)
# The assessment's benchmark: its history graph, a full repaint and a month
# of the graphs in the whole program on the build's archives.
tovali_add_benchmark(assessment_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/assessment_bench.cpp
  LIBS tovali_program tovali_reswriter)
if(TARGET assessment_bench)
  target_compile_definitions(assessment_bench PRIVATE TOVALI_ASSESSMENT_BENCH_RES_DIR="${CMAKE_BINARY_DIR}/res/")
endif()
function(tovali_link_assessment_bench_archives)
  if(TARGET assessment_bench AND TARGET tovali_archives)
    add_dependencies(assessment_bench tovali_archives)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_assessment_bench_archives)
