# The training folder's fuzz targets.
tovali_add_fuzzer(results_records ${PROJECT_SOURCE_DIR}/fuzz/results_records.cpp LIBS tovali_training)
