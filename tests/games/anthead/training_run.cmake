# AntHead in the real program, with a fixed seed, as a returning player
# meets it: the day's training run from the training screen (the player made
# first, AntHead played by keys to its results, back on the training screen
# with AntHead done and the run recorded); then a second run, quick play now
# the day's AntHead is done, left in the middle of a board with the window's
# close button; the next start restores that board and the clock, and the
# player walks the ring over the creatures, selecting each, to the end: the
# score of the counters and the clock, the best three (the variant's second
# scored result), back on the training screen with no run left saved. The
# boards are those of the training run's walk (ANTHEAD_SEED7_PICKS).
include(${SCRIPTS}/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/anthead_training.cmake)

set(ANTHEAD_KILL_AFTER_LAST_MOVE TRUE)
play_anthead_training()

# ---- quick play, closed in the middle of the third board (after a wrong pick)
set(play "")
anthead_seed7_walk(play next 0 7)
string(APPEND play "${next} shot anthead_left.png\n${next} quit\n")
run_from_training("${play}" ROW 0 QUICK_PLAY --seed 7)
expect_trace("^menu 20150 0$" "^trainer b_train_quick_play_msg$" "^shell 101 2$"
             "^anthead right pick 2, boards left 2$" "^anthead wrong pick [0-9]+$")
if(program_output MATCHES "last board|anthead finished")
  message(FATAL_ERROR "the quick-play run ended before the window was closed:\n${program_output}")
endif()
dump(User_1.ino profile)
dump_section("${profile}" save_mg_manager saved)
foreach(key MGID MGFlags m_dwTimer m_nFieldsLeft m_nMovesRight m_nMovesWrong ItemsCount item1)
  if(NOT saved MATCHES "(^|\n)${key} = ([^\n]*)\n")
    message(FATAL_ERROR "closing the window mid-board did not save the run (no ${key}):\n${saved}")
  endif()
  set(saved_${key} "${CMAKE_MATCH_2}")
endforeach()
if(NOT saved_MGID EQUAL 1010 OR NOT saved_MGFlags EQUAL 1 OR NOT saved_m_nFieldsLeft EQUAL 2
   OR NOT saved_m_nMovesRight EQUAL 2 OR saved_m_dwTimer LESS 30)
  message(FATAL_ERROR "the run left mid-board was saved as another one:\n${saved}")
endif()
string(REGEX MATCH "[0-9]+$" saved_target "${saved_item1}")

# ---- the next start: the same board and clock, played to the end
# The restored third board, then two boards laid as the walk's second and
# third: each board starts with the ring on the creature nearest the centre,
# picked where it stands, and Down reaches every further pick (round to the
# top after the lowest).
set(play "55 shot anthead_restored.png\n")
set(next 60)
foreach(pick - Down Down  - Down  - Down Down)
  if(NOT pick STREQUAL "-")
    string(APPEND play "${next} key ${pick}\n")
  endif()
  math(EXPR select "${next} + 3")
  string(APPEND play "${select} key Return\n")
  math(EXPR next "${next} + 6")
endforeach()
math(EXPR panel "${next} + 40")
math(EXPR best "${panel} + 30")
math(EXPR back "${best} + 30")
foreach(at ${panel} ${best})
  math(EXPR select "${at} + 3")
  string(APPEND play "${at} key Down\n${select} key Return\n")
endforeach()
string(APPEND play "${best} shot anthead_best.png\n${back} shot anthead_back.png\n${back} quit\n")
file(WRITE ${WORK}/restored.txt "${play}")
run_program(${WORK}/restored.txt ${back} --seed 7)
expect_trace(
  "^shell 101 2$"
  "^anthead restored boards left 2 time ${saved_m_dwTimer} creatures ${saved_ItemsCount} target ${saved_target}$"
  "^anthead right pick 5, last board$"
  "^anthead finished score -?[0-9]+ time [0-9]+ right 5 wrong [0-9]+$"
  "^shell 101 3$" "^panel -4$" "^shell 101 4$" "^trainer trainer_msg_best_scores$" "^shell 101 5$"
  "^menu 20150 1$")
# 5 x 100 + wrong picks x -10 + the seconds of the whole run, both parts.
string(REGEX MATCH "anthead finished score (-?[0-9]+) time ([0-9]+) right 5 wrong ([0-9]+)" result "${program_output}")
set(score ${CMAKE_MATCH_1})
math(EXPR expected "500 - 10 * ${CMAKE_MATCH_3} - ${CMAKE_MATCH_2}")
math(EXPR saved_seconds "${saved_m_dwTimer} / 30")
if(NOT score EQUAL expected OR CMAKE_MATCH_2 LESS saved_seconds OR CMAKE_MATCH_3 LESS saved_m_nMovesWrong)
  message(FATAL_ERROR "the restored run scored ${score} in ${CMAKE_MATCH_2} s with ${CMAKE_MATCH_3} wrong picks, "
                      "not ${expected} after ${saved_seconds} s and ${saved_m_nMovesWrong} wrong picks")
endif()
expect_run_records(User_1.ino ant_head_easy SCORE ${score} BEST_SHOWN)
dump(User_1.ino profile)
dump_section("${profile}" save_mg_manager saved)
if(saved MATCHES "MGID|item1")
  message(FATAL_ERROR "the finished run is still saved:\n${saved}")
endif()
dump(Game.ino game)
dump_section("${game}" best_ant_head_easy best)
if(NOT best MATCHES "(^|\n)[12]_score = ${anthead_score}\n")
  message(FATAL_ERROR "the best three lost the training run's ${anthead_score}:\n${best}")
endif()
message(STATUS "AntHead trained from the training screen, left mid-board, restored and played to the best three")
