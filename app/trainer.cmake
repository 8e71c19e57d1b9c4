# The trainer's tests build their pictures and layout sections with the
# resource pipeline's writers; that target is declared after this folder, so
# the link is made once the whole tree is read.
function(tovali_link_trainer_test_writers)
  if(TARGET tovali_app_tests AND TARGET tovali_reswriter)
    target_link_libraries(tovali_app_tests PRIVATE tovali_reswriter)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_trainer_test_writers)
