# A new player's first day in the real program: the first start leads into
# the assessment and its six games are played one after another by pen and
# keys, each in a run of its own (the program saves the test with its
# current game and brings it back at the next start; the runs of the first
# two games and one in the middle of the third end killed, so the test must
# be on disk after each finished game without a save at exit), the mark is shown,
# the hand-over opens the assessment screen and its button the daily
# training. After each game the test's record holds the results of the
# games played so far, the last with the score the game traced; the mark
# is kept with the six results, in the detailed history with their scores,
# and written to the history once, also when the program is closed on it
# and started again. The first list is forced through the profile, so the
# games that later join the lists never change what this plays. A second
# player who skips the test is first_day_skip.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../games/ms/ms_board.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../games/rb/rb_solutions.cmake)

# ---- the player is made and meets the first start's welcome
run_program(first_start.txt 50)
expect_trace("^trainer f_start_tr_1$" "^menu 20054 0$")
dump(User_1.ino profile)
file(WRITE ${WORK}/User_1.txt "${profile}\n[bm_list]\nnot_used_list = 1 1\n")
write_data_file(${WORK}/User_1.txt User_1.ino)

# ---- the welcome answered: list 1 drawn, its first game started
run_program(${CMAKE_CURRENT_LIST_DIR}/first_day_start.txt 70 --seed 7)
expect_trace("^trainer f_start_tr_1$" "^shell 101 0$")
dump(User_1.ino profile)
string(FIND "${profile}" "cur_bm_list = 7 0 1010 1020 1030 1060 1070 1090\nGameState = 2\n" at)
if(at LESS 0)
  message(FATAL_ERROR "the first list was not drawn, or the test is not running:\n${profile}")
endif()

# The games played so far (game ids), in the list's order, and their scores.
set(played "")
set(scores "")
# Checks the run that played the game `id`: it played and ended (`done`:
# the game's own trace line of its end, the score its first group), the
# test went back to the first start and the trace lines given after it
# followed (what comes next: the next game's help, or the mark). The
# test's record then holds a result for each game played so far and none
# other, this one's with the traced score (added to `scores`). Leaves the profile in `profile`
# and the test's record in `record`.
macro(expect_game_played id done)
  expect_trace("^shell ${id} 2$" "${done}" "^shell ${id} 5$" "^menu 20054 1$" ${ARGN})
  set(score "")
  foreach(line IN LISTS program_trace)
    if(line MATCHES "${done}")
      set(score ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(APPEND played ${id})
  list(APPEND scores ${score})
  dump(User_1.ino profile)
  dump_section("${profile}" brain_mark record)
  string(REGEX MATCHALL "[0-9]+_res =" keys "${record}")
  string(REPLACE "_res =" "" keys "${keys}")
  if(NOT keys STREQUAL played OR NOT record MATCHES "(^|\n)${id}_res = [0-9]+ ${score} ")
    message(FATAL_ERROR "after game ${id} (score ${score}) the test does not hold the results of ${played}:\n${record}")
  endif()
endmacro()

# ---- the six games, each by the player's input to its end
killed_script(${CMAKE_CURRENT_LIST_DIR}/first_day_anthead.txt 300 anthead_killed)
run_killed_program(${anthead_killed} 310 --seed 7)
expect_game_played(101 "^anthead finished score ([0-9]+) time [0-9]+ right 4 wrong [0-9]+$"
                   "^shell 102 0$" "^trainer cr_help$")

killed_script(${CMAKE_CURRENT_LIST_DIR}/first_day_cr.txt 200 cr_killed)
run_killed_program(${cr_killed} 210 --seed 7)
expect_game_played(102 "^cr finished score (-?[0-9]+) time [0-9]+ right 4 wrong 0$" "^shell 103 0$" "^trainer cc_help$")

# Killed in the middle of the third game: the first two results stay, and
# the next start resumes the test with the third game, from its start.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/first_day_cc.txt cc_lines REGEX "^([0-9]|[1-9][0-9]|1[01][0-9]) ")
list(JOIN cc_lines "\n" cc_cut)
file(WRITE ${WORK}/first_day_cc_cut.txt "${cc_cut}\n120 kill\n")
run_killed_program(${WORK}/first_day_cc_cut.txt 130 --seed 7)
expect_trace("^shell 103 2$")
dump(User_1.ino profile)
dump_section("${profile}" brain_mark record)
string(REGEX MATCHALL "[0-9]+_res =" keys "${record}")
if(NOT keys STREQUAL "101_res =;102_res =" OR record MATCHES "PlayerBM")
  message(FATAL_ERROR "killed during the third game, the test does not hold the first two results:\n${record}")
endif()

run_program(${CMAKE_CURRENT_LIST_DIR}/first_day_cc.txt 290 --seed 7)
foreach(line IN LISTS program_trace)
  if(line MATCHES "^shell ")
    if(NOT line STREQUAL "shell 103 0")
      message(FATAL_ERROR "the restarted test did not resume with the third game: ${line}")
    endif()
    break()
  endif()
endforeach()
expect_game_played(103 "^cc done (-?[0-9]+) 8 0 [0-9]+$" "^shell 106 0$")

run_program(${CMAKE_CURRENT_LIST_DIR}/first_day_matches.txt 140 --seed 7)
expect_trace("^matches task matches_task_move_1_triangles_4$" "^trainer matches_help$")
expect_game_played(106 "^matches finished solved score (-?[0-9]+) wrong 0 resets 0$" "^shell 107 0$"
                   "^trainer ms_help$")

# MS lays its bombs at the first tap; the player closes the program there
# and, back in the restored game, opens every safe cell still closed.
run_program(${CMAKE_CURRENT_LIST_DIR}/first_day_ms.txt 90 --seed 7)
expect_trace("^shell 107 2$")
ms_saved_board(User_1.ino bombs closed)
set(play "3 tap 240 700\n")
set(frame 20)
foreach(index IN LISTS closed)
  ms_cell_tap(${index} ${frame} open)
  string(APPEND play "${open}")
  math(EXPR frame "${frame} + 4")
endforeach()
math(EXPR frame "${frame} + 60")
file(WRITE ${WORK}/first_day_ms_play.txt "${play}${frame} quit\n")
math(EXPR frame "${frame} + 10")
run_program(${WORK}/first_day_ms_play.txt ${frame} --seed 7)
expect_game_played(107 "^ms done (-?[0-9]+) [0-9]+ 0 [0-9]+$" "^shell 109 0$" "^trainer rb_help$")

# RB's levels as --seed 7 deals them under the test; the program is closed
# on the mark.
set(play "3 tap 240 700\n20 key Down\n23 key Return\n40 key Down\n43 key Return\n")
rb_play_levels(play frame levels 60 LEVELS 1 0 9)
math(EXPR frame "${frame} + 60")
file(WRITE ${WORK}/first_day_rb.txt "${play}${frame} quit\n")
keep_data(sweep_mark_data)
set(sweep_stop ${frame})
math(EXPR frame "${frame} + 10")
run_program(${WORK}/first_day_rb.txt ${frame} --seed 7)
expect_trace(${levels})
expect_game_played(109 "^rb done (-?[0-9]+) [0-9]+ 0$" "^trainer b_mark_trainer_end$")

# The kill sweep's start of the mark (tests/program/kill_sweep.cpp): the
# folder before the last game, its play up to the mark's showing, killed
# from its last move on; the run is judged in the variant it was played in.
string(REGEX MATCH "(^|\n)([0-9]+) [^\n]*\n$" found "${play}")
set(sweep_arm ${CMAKE_MATCH_2})
string(REGEX REPLACE "\n$" "" sweep_script "${play}")
string(REPLACE "\n" ";" sweep_script "${sweep_script}")
string(REGEX MATCH "\\[dlog_(rb_[a-z]+)\\]" found "${profile}")
if(NOT found OR NOT sweep_arm)
  message(FATAL_ERROR "no RB run in the profile, or no last move in the play:\n${profile}")
endif()
file(WRITE ${WORK}/sweep_mark.txt "assessment_mark\tmark\t${WORK}/sweep_mark_data\t7\t${sweep_arm}\t${sweep_stop}\t"
                                  "|trainer b_mark_trainer_end\t${CMAKE_MATCH_1}\t${sweep_script}\n")

# ---- the mark, kept with the six results and in the history
dump_section("${profile}" last_bm last)
dump_section("${profile}" bm_history history)
if(NOT record MATCHES "(^|\n)PlayerBM = ([0-9]+)\n")
  message(FATAL_ERROR "the test holds no mark:\n${record}")
endif()
set(mark ${CMAKE_MATCH_2})
if(mark LESS 1 OR mark GREATER 100 OR NOT last MATCHES "^res = 20090314 ${mark} 1 1\n*$"
   OR NOT history MATCHES "^res_20090314 = 20090314 ${mark} 1 1\n*$")
  message(FATAL_ERROR "the mark ${mark} is not the first test's in \"last_bm\" and \"bm_history\":\n${profile}")
endif()
# The detailed history keeps the mark with the scores it was made of.
dump_section("${profile}" dbm_history details)
set(expected "^res = 20090314 ${mark} 1 1\n")
foreach(id score IN ZIP_LISTS played scores)
  string(APPEND expected "g${id}0 = ${score} -?[0-9]+ [0-9]+ [0-9]+\n")
endforeach()
if(NOT details MATCHES "${expected}\n*$")
  message(FATAL_ERROR "\"dbm_history\" does not hold the mark ${mark} with the scores ${scores}:\n${details}")
endif()

# ---- started again on the mark: confirmed, the hand-over, the training
run_program(${CMAKE_CURRENT_LIST_DIR}/first_day_mark.txt 140 --seed 7)
expect_trace("^menu 20054 1$" "^trainer b_mark_trainer_end$" "^menu 20140 9$" "^menu 20150 0$")
dump(User_1.ino profile)
dump_section("${profile}" last_bm after_last)
dump_section("${profile}" bm_history after_history)
if(NOT after_last STREQUAL last OR NOT after_history STREQUAL history)
  message(FATAL_ERROR "the mark shown again changed the records:\n${profile}")
endif()
if(profile MATCHES "\\[brain_mark\\]")
  message(FATAL_ERROR "the finished test is still running:\n${profile}")
endif()
message(STATUS "first test: six games played, mark ${mark}, assessment screen and daily training reached")
