# Images, drawing helpers and sprites: the eBM fuzz target and the sprite
# drawing benchmark.
tovali_add_fuzzer(ebm ${PROJECT_SOURCE_DIR}/fuzz/ebm.cpp LIBS tovali_gui)
tovali_add_benchmark(sprites_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/sprites_bench.cpp LIBS tovali_gui)

# The gui tests build their image and archive fixtures with the pipeline's
# writers. Those targets are declared by tools/, which is configured after
# this folder and after the test folders, so the link is made once every
# target exists.
function(tovali_link_gui_test_writers)
  if(TARGET tovali_gui_tests AND TARGET tovali_reswriter)
    target_link_libraries(tovali_gui_tests PRIVATE tovali_reswriter)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_gui_test_writers)
