# Layout values as every control and the message box read them.
tovali_add_fuzzer(layout ${PROJECT_SOURCE_DIR}/fuzz/layout.cpp LIBS tovali_screens)
