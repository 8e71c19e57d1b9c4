# The online folder's parsers of outside data: the installation settings.
tovali_add_fuzzer(install_settings ${PROJECT_SOURCE_DIR}/fuzz/install_settings.cpp LIBS tovali_online)
