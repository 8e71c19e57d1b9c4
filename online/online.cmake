# The online folder's parsers of outside data: the installation settings.
tovali_add_fuzzer(install_settings ${PROJECT_SOURCE_DIR}/fuzz/install_settings.cpp LIBS tovali_online)
# The score service's top-list replies come from the network.
tovali_add_fuzzer(score_reply ${PROJECT_SOURCE_DIR}/fuzz/score_reply.cpp LIBS tovali_online)
# Reading a long top list into the trainer's list items.
tovali_add_benchmark(online_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/online_bench.cpp LIBS tovali_online)
