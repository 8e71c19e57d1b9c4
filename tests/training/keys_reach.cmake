# Screens and text reached by keys alone on the real program, headless. A new
# player types the name "Zoe Liz" on the real keyboard into the name entry
# and it is saved as typed. Past the first start, the training screen's tabs
# lead to the diary's graphs, and the assessment screen's History (beside
# Publish) leads there too; each step shows in the focus trace.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

run_program(${CMAKE_CURRENT_LIST_DIR}/keys_reach_name.txt 90)
expect_trace("^focus 20032$" "^trainer f_start_tr_1$")
dump(Game.ino game)
dump(User_1.ino profile)
if(NOT game MATCHES "\n1_name = Zoe Liz\n" OR NOT profile MATCHES "\nname = Zoe Liz\n")
  message(FATAL_ERROR "the name typed was not saved as typed:\n${game}\n${profile}")
endif()

pass_first_start()
run_program(${CMAKE_CURRENT_LIST_DIR}/keys_reach_screens.txt 180)
# Focus ids: the training screen's Test tab 100002 and Diary tab 100004, the
# graphs' Back 100002, the assessment's Start 100004 and History 100005 (the
# nearest above Start, level with Publish beside it).
expect_trace("^menu 20150 0$" "^focus 100002$" "^focus 100004$" "^menu 20185 0$"
             "^focus 100002$" "^menu 20140 0$" "^focus 100005$" "^menu 20185 0$")
message(STATUS "the name typed as typed; the graphs reached from the training and the assessment screens")
