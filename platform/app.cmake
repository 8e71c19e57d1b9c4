# The application side of the layer: input scripts are outside data, so
# their parser has a fuzz target.
tovali_add_fuzzer(script ${PROJECT_SOURCE_DIR}/fuzz/script.cpp LIBS tovali_platform)
