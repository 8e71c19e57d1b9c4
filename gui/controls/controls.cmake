# The controls' tests build their archives and layout sections with the
# resource pipeline's writers, and load the shipped control art from the
# archives the build made. Those targets are declared after this folder, so
# the links are made once the whole tree is read.
function(tovali_link_controls_test_writers)
  if(TARGET tovali_controls_tests AND TARGET tovali_reswriter)
    target_link_libraries(tovali_controls_tests PRIVATE tovali_reswriter)
  endif()
  if(TARGET tovali_controls_tests AND TARGET tovali_archives AND TARGET tovali_resource_ids)
    target_link_libraries(tovali_controls_tests PRIVATE tovali_resource_ids)
    target_compile_definitions(tovali_controls_tests PRIVATE TOVALI_CONTROLS_TEST_RES_DIR="${TOVALI_RES_OUT_DIR}/")
    add_dependencies(tovali_controls_tests tovali_archives)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_controls_test_writers)

# The text rows of language files and layouts are outside data.
tovali_add_fuzzer(text_rows ${PROJECT_SOURCE_DIR}/fuzz/text_rows.cpp LIBS tovali_controls)

# Wrapping long texts, broken anywhere or at blanks.
tovali_add_benchmark(text_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/text_bench.cpp LIBS tovali_controls)
