# IV in the real program from the daily training screen, with a fixed seed:
# the side file "KestroTQ_Ex.ini" opens IV for a new player, who finds it on
# the day's plan, plays an easy run by keys to the results panel (100 a right
# answer, -50 a wrong one) and comes back to the training screen; the run is
# recorded as a training run.
include(${SCRIPTS}/scenario_support.cmake)

file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #ENCY\n")
run_program(first_start.txt 50)
pass_first_start()
run_program(${CMAKE_CURRENT_LIST_DIR}/iv_training_run.txt 360 --seed 3)
expect_trace(
  "^menu 20150 0$"
  "^shell 105 0$"
  "^trainer iv_help$"
  "^shell 105 2$"
  "^iv level 0 shown 6 questions 4$"
  "^iv page 0$"
  "^iv page 1$"
  "^iv question 0$"
  "^iv question 3$"
  "^iv finished score -?[0-9]+ time [0-9]+ right 4 wrong [0-9]+$"
  "^panel -4$"
  "^shell 105 5$"
  "^menu 20150 1$")
string(REGEX MATCH "iv finished score (-?[0-9]+) time [0-9]+ right 4 wrong ([0-9]+)" result "${program_output}")
set(score ${CMAKE_MATCH_1})
math(EXPR expected "400 - 50 * ${CMAKE_MATCH_2}")
if(NOT score EQUAL expected)
  message(FATAL_ERROR "the run scored ${score}, not ${expected}")
endif()
expect_run_records(User_1.ino iv_easy SCORE ${score} TRAINING)
message(STATUS "IV started from the daily training screen and played to its recorded result")
