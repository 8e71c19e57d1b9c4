# The daily training, the graphs, the assessment screen and the interesting
# facts in the real program, as a returning player reaches them before any
# game is played (the first start skipped). The
# plan's date is checked, never which games the list holds, so the games
# landing later do not change what this sees.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

run_program(first_start.txt 50)
pass_first_start()
# The day's greeting closed by the first start's last tap.
expect_trace("^trainer b_train_start_new_train$" "^menu 20150 0$")
run_program(${CMAKE_CURRENT_LIST_DIR}/training_screens.txt 310)
expect_trace("^menu 20044 0$" "^menu 20150 0$" "^menu 20185 0$" "^menu 20140 0$" "^panel -6$" "^menu 20189 0$"
             "^trainer interesting_fact_trainer$" "^panel -6$" "^menu 20150 0$")
dump(User_1.ino profile)
string(REGEX MATCH "\\[brain_train\\]\n[^[]*" plan "${profile}")
# The headless program's clock starts on 14 March 2009, 12:00 UTC.
if(NOT plan MATCHES "date = 20090314\n")
  message(FATAL_ERROR "the training plan is not for the headless clock's day (20090314):\n${plan}")
endif()
if(NOT plan MATCHES "train_items_count = [2-9]\n")
  message(FATAL_ERROR "the training plan has no day size:\n${plan}")
endif()
message(STATUS "training screen, graphs, assessment and facts reached and left; the plan is for today")
