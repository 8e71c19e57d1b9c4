# The platform core's build details: where an installed copy keeps its
# resources, so a running program can find them.
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/options.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "TOVALI_INSTALL_PREFIX=\"${CMAKE_INSTALL_PREFIX}\"")

# Parsers of outside data in the core: name = value files and zlib streams.
tovali_add_fuzzer(key_value ${PROJECT_SOURCE_DIR}/fuzz/key_value.cpp LIBS tovali_platform)
tovali_add_fuzzer(key_value_file ${PROJECT_SOURCE_DIR}/fuzz/key_value_file.cpp LIBS tovali_platform)
tovali_add_fuzzer(inflate ${PROJECT_SOURCE_DIR}/fuzz/inflate.cpp LIBS tovali_platform)
