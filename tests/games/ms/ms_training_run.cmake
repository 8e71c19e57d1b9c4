# MS in the real program, with a fixed seed, from the daily training screen,
# on a data folder whose side file opens MS ("pregames" naming "#MINE"). The
# bombs are laid at the first tap, so a first run makes that tap and closes
# the window: the saved board shows where they lie. The same start again,
# and the player plays as one who knows the board: the same first tap, a
# flag in flag mode on one bomb, back to open mode, another bomb set off
# (play goes on), then every safe cell still closed, to the end pause, the
# results panel and back on the training screen with the run recorded.
include(${SCRIPTS}/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ms_board.cmake)

file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #MINE\n")
run_program(first_start.txt 50)
pass_first_start()
file(COPY ${data}/ DESTINATION ${WORK}/before)

# The bar's mode switch at (78, 756). MS comes third in the list, after the
# games a new player has opened.
set(first_tap "20 tap 240 404\n")

# ---- the first tap, then the close button: the board as laid
run_from_training("${first_tap}40 quit\n" ROW 2 --seed 7)
expect_trace("^shell 107 2$")
ms_saved_board(User_1.ino bombs closed)
list(LENGTH bombs bomb_count)
list(LENGTH closed closed_count)
if(bomb_count LESS 2 OR closed_count EQUAL 0)
  message(FATAL_ERROR "the board after the first tap leaves nothing to play: bombs ${bombs}, closed ${closed}")
endif()

# ---- the same start, played to the end
file(REMOVE_RECURSE ${data})
file(COPY ${WORK}/before/ DESTINATION ${data})
list(GET bombs 0 flagged)
list(GET bombs 1 exploded)
set(play "${first_tap}")
ms_cell_tap(${flagged} 34 flag)
ms_cell_tap(${exploded} 46 boom)
string(APPEND play "30 tap 78 756\n${flag}40 tap 78 756\n${boom}52 shot ms_exploded.png\n")
set(frame 58)
foreach(index IN LISTS closed)
  ms_cell_tap(${index} ${frame} open)
  string(APPEND play "${open}")
  math(EXPR frame "${frame} + 4")
endforeach()
set(every_tap "${play}")
math(EXPR last "${frame} - 4")
expect_run_kept_when_killed(107 ms_easy "${every_tap}" ${last} ROW 2 --seed 7 RESULTS_AT 150 END_SHOWN)
math(EXPR panel "${frame} + 120")
math(EXPR select "${panel} + 3")
math(EXPR back "${panel} + 30")
string(APPEND play "${frame} shot ms_board_done.png\n${panel} shot ms_results.png\n${panel} key Down\n"
                   "${select} key Return\n${back} shot ms_training.png\n${back} quit\n")
run_from_training("${play}" ROW 2 --seed 7)
math(EXPR safe "49 - ${bomb_count}")
expect_trace("^shell 107 2$" "^ms done -?[0-9]+ ${safe} 1 [0-9]+$" "^shell 107 3$" "^panel -4$" "^shell 107 5$"
             "^menu 20150 1$")
string(REGEX MATCH "ms done (-?[0-9]+) " done "${program_output}")
expect_run_records(User_1.ino ms_easy SCORE ${CMAKE_MATCH_1} TRAINING)
message(STATUS "MS from the training screen: a flag, an explosion and every safe cell: ${done}")

# ---- the same play killed in the board's end pause, a few frames after the
# last tap: the run is on disk already. The restart shows the rest of the
# pause and the results; back on the training screen the run counts once.
back_to_data(before)
math(EXPR kill_frame "${frame} + 3")
set(expect_killed TRUE)
run_from_training("${every_tap}${kill_frame} kill\n" ROW 2 --seed 7)
unset(expect_killed)
expect_trace("^shell 107 2$" "^ms done -?[0-9]+ ${safe} 1 [0-9]+$")
if(program_output MATCHES "trace: shell 107 3")
  message(FATAL_ERROR "the kill came after the end pause:\n${program_output}")
endif()
string(REGEX MATCH "ms done (-?[0-9]+) " done "${program_output}")
set(score ${CMAKE_MATCH_1})
expect_run_records(User_1.ino ms_easy SCORE ${score} TRAINING)
function(expect_one_ms_run when)
  dump(User_1.ino user)
  dump_section("${user}" dlog_ms_easy dlog)
  dump_section("${user}" log_ms_easy log)
  string(REGEX MATCHALL "(^|\n)[0-9]+ = " runs "${dlog}")
  string(REGEX MATCHALL "(^|\n)res = " records "${log}")
  list(LENGTH runs run_count)
  list(LENGTH records record_count)
  if(NOT run_count EQUAL 1 OR NOT record_count EQUAL 1)
    message(FATAL_ERROR "${when}: ${run_count} runs and ${record_count} training records of MS, not 1:\n${user}")
  endif()
endfunction()
expect_one_ms_run("killed in the end pause")
leave_results(150 leave)
file(WRITE ${WORK}/after_the_pause.txt "3 tap 240 700\n${leave}")
run_program(${WORK}/after_the_pause.txt 190)
expect_trace("^shell 107 2$" "^shell 107 3$" "^panel -4$" "^shell 107 5$" "^menu 20150 1$")
expect_run_records(User_1.ino ms_easy SCORE ${score} TRAINING)
expect_one_ms_run("restarted after the kill")
message(STATUS "MS killed in its end pause: the run kept, shown and counted once")

# ---- the same start by keys alone: the board shows its cursor in the
# middle from its first frame, the first arrow moves it a cell left (to row
# 3, column 2), select opens that cell and lays the bombs; a run closed
# there shows the board. Then the same again, and the arrows and select
# open every safe cell still closed, to the results panel, passed by keys.
set(first_open "20 key Left\n26 key Return\n")
file(REMOVE_RECURSE ${data})
file(COPY ${WORK}/before/ DESTINATION ${data})
run_from_training("${first_open}40 quit\n" ROW 2 --seed 7)
ms_saved_board(User_1.ino bombs closed)
file(REMOVE_RECURSE ${data})
file(COPY ${WORK}/before/ DESTINATION ${data})
set(play "${first_open}")
set(frame 32)
set(row 3)
set(column 2)
foreach(index IN LISTS closed)
  set(keys "")
  cursor_to_cell(row column ${index} 7 keys)
  foreach(key IN LISTS keys ITEMS Return)
    press(${key} 3)
  endforeach()
endforeach()
math(EXPR panel "${frame} + 120")
leave_results(${panel} leave)
run_from_training("${play}${panel} shot ms_keys_results.png\n${leave}" ROW 2 --seed 7)
list(LENGTH bombs bomb_count)
math(EXPR safe "49 - ${bomb_count}")
expect_trace("^shell 107 2$" "^ms done -?[0-9]+ ${safe} 0 [0-9]+$" "^shell 107 3$" "^panel -4$" "^shell 107 5$"
             "^menu 20150 1$")
message(STATUS "MS from the same start, every safe cell opened by keys alone")
