# A new player's first day in the real program: the first start leads into
# the assessment, its games are played (the first one, AntHead, by keys; the
# others' results are put into the profile as their runs leave them, so the
# scenario does not depend on how each game is won), the mark is shown, the
# hand-over opens the assessment screen and its button the daily training.
# The first list is forced through the profile, so the games that later join
# the lists never change what this plays. Then a second new player skips the
# test from the extra menu during its first game: the skip is recorded once
# and the assessment screen takes over.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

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
string(REPLACE "GameState = 2\n"
       "GameState = 2\n102_res = 1020 820 0 60 0 0 1 1\n103_res = 1030 560 0 60 0 0 1 1\n106_res = 1060 240 0 60 0 0 1 1\n107_res = 1070 17000 0 60 0 0 1 1\n109_res = 1090 2300 0 60 0 0 1 1\n"
       edited "${profile}")
file(WRITE ${WORK}/User_1.txt "${edited}")
write_data_file(${WORK}/User_1.txt User_1.ino)

# ---- AntHead played to its end; the mark, the hand-over, the training
run_program(${CMAKE_CURRENT_LIST_DIR}/first_day_play.txt 400 --seed 7)
expect_trace("^shell 101 2$" "^anthead finished score [0-9]+ " "^menu 20054 1$" "^trainer b_mark_trainer_end$"
             "^menu 20140 9$" "^menu 20150 0$")
dump(User_1.ino profile)
dump_section("${profile}" "last_bm" last)
dump_section("${profile}" "bm_history" history)
if(NOT last MATCHES "^res = 20090314 ([0-9]+) 1 1\n" OR CMAKE_MATCH_1 LESS 1 OR CMAKE_MATCH_1 GREATER 100)
  message(FATAL_ERROR "no mark of the first test in \"last_bm\":\n${profile}")
endif()
if(NOT history MATCHES "^res_20090314 = 20090314 ${CMAKE_MATCH_1} 1 1\n*$")
  message(FATAL_ERROR "\"bm_history\" does not hold the one test:\n${history}")
endif()
if(profile MATCHES "\\[brain_mark\\]")
  message(FATAL_ERROR "the finished test is still running:\n${profile}")
endif()
message(STATUS "first test: AntHead played, mark ${CMAKE_MATCH_1}, assessment screen and daily training reached")

# ---- a second new player skips the test during its first game
file(REMOVE_RECURSE ${data})
file(MAKE_DIRECTORY ${data})
run_program(first_start.txt 50)
pass_first_start()
run_program(second_start.txt 60)
dump(User_1.ino profile)
dump_section("${profile}" "last_bm" last)
dump_section("${profile}" "bm_history" history)
if(NOT last MATCHES "^res = 20090314 0 6 1\n" OR NOT history MATCHES "^res = 20090314 0 6 1\n*$")
  message(FATAL_ERROR "the skip is not recorded once with mark 0 and the list's six games:\n${profile}")
endif()
message(STATUS "skipped test: recorded once, the assessment screen took over")
