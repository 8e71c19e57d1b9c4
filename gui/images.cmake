# Images, drawing helpers and sprites: the eBM fuzz target and the sprite
# drawing benchmark.
tovali_add_fuzzer(ebm ${PROJECT_SOURCE_DIR}/fuzz/ebm.cpp LIBS tovali_gui)
tovali_add_benchmark(sprites_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/sprites_bench.cpp LIBS tovali_gui)

# The gui tests build their image and archive fixtures with the pipeline's
# writers, and check the shipped art in the built archives. Those targets are
# declared by tools/ and res/, which are configured after this folder and
# after the test folders, so the links are made once every target exists.
function(tovali_link_gui_test_writers)
  if(TARGET tovali_gui_tests AND TARGET tovali_reswriter)
    target_link_libraries(tovali_gui_tests PRIVATE tovali_reswriter)
  endif()
  if(TARGET tovali_gui_tests AND TARGET tovali_archives)
    target_compile_definitions(tovali_gui_tests PRIVATE TOVALI_ART_TEST_RES_DIR="${TOVALI_RES_OUT_DIR}/")
    add_dependencies(tovali_gui_tests tovali_archives)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_gui_test_writers)
