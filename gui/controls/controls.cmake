# The controls' tests build their archives and layout sections with the
# resource pipeline's writers. The test target and the writer library are
# declared after this folder, so the link is made once the whole tree is read.
function(tovali_link_controls_test_writers)
  if(TARGET tovali_controls_tests AND TARGET tovali_reswriter)
    target_link_libraries(tovali_controls_tests PRIVATE tovali_reswriter)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_controls_test_writers)
