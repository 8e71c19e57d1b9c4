# Sudoku in the real program, with a fixed seed, from the daily training
# screen, on a data folder whose side file opens Sudoku ("pregames" naming
# "#SUDO"). A first run starts the easy game (a generated puzzle) and the
# window's close button ends the program, which saves the running game. The
# saved board and its solution are read from the profile; the next start
# brings the game back without a new puzzle, and the player enters every
# missing digit with the keys alone (arrows to the cell, Select moves to the
# bar's digit 1, right to the digit, Select enters it; the bank's scenario
# enters them by pen). The results panel shows and is passed by keys; the
# run is recorded.
include(${SCRIPTS}/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/saved_puzzle.cmake)

file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #SUDO\n")
run_program(first_start.txt 50)
pass_first_start()

# ---- the game started from the training screen, then closed
# Sudoku comes third in the list, after the games a new player has opened.
# The restore sweep saves this run at its first frames: the waiting picture
# before the level is dealt, the level's first frames.
restore_start(110 sudoku_easy "" 150 ROW 2 --seed 7)
run_from_training("10 shot sudoku_start.png\n20 quit\n" ROW 2 --seed 7)
expect_trace("^shell 110 0$" "^trainer sudoku_help$" "^shell 110 2$" "^sudoku level 0 [0-9]+$")
read_saved_puzzle()

# The open cells, in reading order, with the digit each needs.
set(open "")
foreach(index RANGE 80)
  list(GET m_CellsField ${index} cell)
  list(GET m_OriginalField ${index} answer)
  if(cell MATCHES "\\|[01]>$")
    string(SUBSTRING "${answer}" 0 1 digit)
    list(APPEND open "${index}:${digit}")
  endif()
endforeach()
list(LENGTH open open_count)
if(open_count LESS 10)
  message(FATAL_ERROR "an easy puzzle with only ${open_count} open cells")
endif()

# ---- back again: every missing digit, by keys
# The keyboard's selection starts in the middle cell.
set(play "")
set(frame 60)
set(row 4)
set(column 4)
foreach(entry IN LISTS open)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 index)
  list(GET entry 1 digit)
  set(keys "")
  cursor_to_cell(row column ${index} 9 keys)
  list(APPEND keys Return)
  math(EXPR rights "${digit} - 1")
  foreach(i RANGE 1 ${rights})
    if(rights GREATER 0)
      list(APPEND keys Right)
    endif()
  endforeach()
  list(APPEND keys Return)
  foreach(key IN LISTS keys)
    press(${key} 3)
  endforeach()
endforeach()
math(EXPR panel "${frame} + 60")
math(EXPR select "${panel} + 3")
math(EXPR back "${panel} + 30")
string(APPEND play "65 shot sudoku_restored.png\n${frame} shot sudoku_solved.png\n${panel} shot sudoku_results.png\n"
                   "${panel} key Down\n${select} key Return\n${back} shot sudoku_training.png\n${back} quit\n")
# The last digit's select, 3 frames before `frame`, is the last move.
math(EXPR last "${frame} - 3")
expect_run_kept_when_killed(110 sudoku_easy "${play}" ${last} RAW --seed 7)
file(WRITE ${WORK}/play.txt "${play}")
math(EXPR frames "${back} + 10")
run_program(${WORK}/play.txt ${frames} --seed 7)
expect_trace("^shell 110 2$" "^sudoku done -?[0-9]+ [0-9]+ 0 ${open_count}$" "^shell 110 3$" "^panel -4$"
             "^shell 110 5$" "^menu 20150 1$")
if(program_output MATCHES "trace: sudoku level")
  message(FATAL_ERROR "the restored game made a new puzzle:\n${program_output}")
endif()
string(REGEX MATCH "sudoku done (-?[0-9]+) " done "${program_output}")
expect_run_records(User_1.ino sudoku_easy SCORE ${CMAKE_MATCH_1} TRAINING)
message(STATUS "Sudoku from the training screen, closed, restored and solved by keys alone: ${done}")
