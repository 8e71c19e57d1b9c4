# A second new player in an installation that already has one: the first
# player, past the first start, makes a new profile from the profile screen;
# the new player meets the first start, starts the test and, during its first
# game (whose help offers no Stop), skips it from the trainer's extra menu.
# The program dies on the skip's message and is started again: the skip is
# recorded once, the assessment screen takes over and leads to the daily
# training. The first player's profile keeps what it had.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

# A dumped profile without the sections that change whenever it is saved on
# some screen (the save count, the screen and the trainer to restore).
function(kept_profile text out_var)
  foreach(name version save_menu_manager save_trainer)
    dump_section("${text}" ${name} body)
    string(REPLACE "[${name}]\n${body}" "" text "${text}")
  endforeach()
  string(REGEX REPLACE "\n\n+" "\n\n" text "${text}")
  string(STRIP "${text}" text)
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# The abort record of the first list's six games, once in "last_bm" and once
# in "bm_history"; with DONE, no test is left running.
function(expect_one_skip profile what)
  dump_section("${profile}" "last_bm" last)
  dump_section("${profile}" "bm_history" history)
  if(NOT last MATCHES "^res = 20090314 0 6 1\n*$" OR NOT history MATCHES "^res = 20090314 0 6 1\n*$"
     OR (ARGV2 STREQUAL "DONE" AND profile MATCHES "\\[brain_mark\\]"))
    message(FATAL_ERROR "${what}: the skip is not recorded once with mark 0 and the list's six games:\n${profile}")
  endif()
endfunction()

# Runs a script that ends in "kill": the program dies as in a power cut, and
# what it saved before is all the next start finds. Sets program_trace.
function(run_killed script frames)
  execute_process(
    COMMAND ${TOVALI} --headless --trace --frames ${frames} --res-dir ${RES_DIR} --data-dir ${data} --script ${script}
            ${scenario_check}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 120)
  if(status EQUAL 0 OR err MATCHES "ERROR|runtime error|did not run|tovali: check: ")
    message(FATAL_ERROR "${script}: the program was not killed as planned (${status})\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "trace: [^\n]*" lines "${out}${err}")
  list(TRANSFORM lines REPLACE "^trace: " "")
  set(program_trace "${lines}" PARENT_SCOPE)
endfunction()

# ---- the first player, past the first start
run_program(first_start.txt 50)
pass_first_start()
dump(User_1.ino first_before)
expect_one_skip("${first_before}" "first player" DONE)

# ---- a new profile from the profile screen; the new player is named and
# meets the first start's welcome
run_program(${CMAKE_CURRENT_LIST_DIR}/first_day_skip_new_profile.txt 185)
expect_trace("^menu 20205 0$" "^menu 20044 4$" "^trainer intro_tr_f_start$" "^trainer f_start_tr_1$" "^menu 20054 0$")
dump(Game.ino game)
dump_section("${game}" "users" users)
if(NOT users MATCHES "(^|\n)1_name = Ann\n" OR NOT users MATCHES "(^|\n)2_name = Bob\n"
   OR NOT users MATCHES "(^|\n)count = 2\n")
  message(FATAL_ERROR "the player list does not name both players:\n${game}")
endif()
dump(User_2.ino second)
dump_section("${second}" "main" main)
if(NOT main MATCHES "(^|\n)name = Bob\n" OR NOT second MATCHES "\\[brain_mark\\]\nGameState = 1\n")
  message(FATAL_ERROR "the new player's profile is not Bob's at the first start:\n${second}")
endif()
# The first list, whose first game is AntHead, is drawn for the test.
file(WRITE ${WORK}/User_2.txt "${second}\n[bm_list]\nnot_used_list = 1 1\n")
write_data_file(${WORK}/User_2.txt User_2.ino)

# ---- the test started and skipped during AntHead; the program dies on the
# skip's message
run_killed(${CMAKE_CURRENT_LIST_DIR}/first_day_skip_test.txt 215)
# The game's help and ready messages offer no Stop: only the extra menu
# leaves the first start's test.
set(no_stop "^buttons - / Next$")
expect_trace("^panel -2$" "^trainer f_start_tr_1$" "^menu 20054 0$" "^shell 101 0$" "^trainer ant_head_help$"
             "${no_stop}" "^trainer trainer_msg_ready_begin$" "${no_stop}" "^shell 101 2$" "^panel -6$"
             "^menu 20054 3$" "^trainer f_start_bm_abort$")
dump(User_2.ino second)
expect_one_skip("${second}" "after the skip")
dump_section("${second}" "save_menu_manager" screen)
if(NOT screen MATCHES "m_dwCurActiveMenuID = 20054\nm_dwCurActiveMenuParam = 0\n"
   OR NOT second MATCHES "\\[brain_mark\\]\n[^[]*GameState = 9\n")
  message(FATAL_ERROR "the first start is not saved to come back without the skip:\n${second}")
endif()

# ---- started again: the skip's message comes back, the hand-over, the
# daily training; still one record
run_program(${CMAKE_CURRENT_LIST_DIR}/first_day_skip_restart.txt 160)
expect_trace("^panel -2$" "^trainer f_start_bm_abort$" "^menu 20054 0$" "^menu 20140 9$" "^menu 20150 0$")
dump(User_2.ino second)
expect_one_skip("${second}" "after the restart" DONE)

# ---- the first player's profile is as the first start left it
dump(User_1.ino first_after)
kept_profile("${first_before}" before)
kept_profile("${first_after}" after)
if(NOT before STREQUAL after)
  file(WRITE ${WORK}/first_before.txt "${before}")
  file(WRITE ${WORK}/first_after.txt "${after}")
  message(FATAL_ERROR "the first player's profile changed (see ${WORK}/first_before.txt and first_after.txt):\n${first_after}")
endif()
message(STATUS "second player: skip recorded once through a restart, hand-over to the daily training; first player kept")
