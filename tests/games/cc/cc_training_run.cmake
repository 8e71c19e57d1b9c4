# CC in the real program, with a fixed seed, from the daily training screen.
# CC is not among a new player's opened games, so the side file that opens
# it ("pregames" naming "#ARIT") is in the data folder before the player is
# made. The returning player starts CC from the training screen in a
# training run, types a wrong answer, then every right one (the steps the
# seed gives, in order), sees the results panel, passes it by keys and is
# back on the training screen with the run recorded.
include(${SCRIPTS}/scenario_support.cmake)

file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #ARIT\n")
run_program(first_start.txt 50)
pass_first_start()

# The steps of the easy chain with --seed 7 and their answers.
set(steps "15+4" "19-10" "9-7" "2+16" "18-6" "12-5" "7+8" "15+1" "16-9" "7+6")
set(play "20 text 99\n")
set(frame 45)
set(expected_steps "")
foreach(step IN LISTS steps)
  math(EXPR answer "${step}")
  string(APPEND play "${frame} text ${answer}\n")
  math(EXPR frame "${frame} + 25")
  string(REPLACE "+" "\\+" pattern "${step}")
  list(APPEND expected_steps "^cc step ${pattern}=\\?$")
endforeach()
math(EXPR panel "${frame} + 40")
math(EXPR select "${panel} + 3")
math(EXPR back "${panel} + 30")
string(APPEND play "${panel} shot cc_results.png\n${panel} key Down\n${select} key Return\n"
                   "${back} shot cc_training.png\n${back} quit\n")
# CC comes third in the list: after AntHead and CR, the games a new player
# has opened.
math(EXPR last "${frame} - 25")
# A typed answer is judged on the tick after a frame has shown it, so the
# chain ends, and the run is recorded, in the frame after the last digit.
math(EXPR judged "${last} + 1")
expect_run_kept_when_killed(103 cc_easy "${play}" ${judged} ROW 2 --seed 7)
run_from_training("${play}" ROW 2 --seed 7)
expect_trace("^shell 103 0$" "^trainer cc_help$" "^shell 103 2$"
             ${expected_steps}
             "^cc done -?[0-9]+ 10 1 [0-9]+$" "^shell 103 3$" "^panel -4$" "^shell 103 5$" "^menu 20150 1$")
string(REGEX MATCH "cc done (-?[0-9]+) " done "${program_output}")
expect_run_records(User_1.ino cc_easy SCORE ${CMAKE_MATCH_1} TRAINING)
dump(User_1.ino profile)
dump_section("${profile}" brain_train plan)
if(NOT plan MATCHES "(^|\n)done_1_mgid = 1030\n")
  message(FATAL_ERROR "the day's plan does not count CC done:\n${plan}")
endif()
message(STATUS "CC from the training screen answered to its end: ${done}")
