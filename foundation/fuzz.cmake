# Texts from resources and replies: decoding, the checked formatter and
# placeholder replacement.
tovali_add_fuzzer(data_format ${PROJECT_SOURCE_DIR}/fuzz/data_format.cpp LIBS tovali_foundation)
