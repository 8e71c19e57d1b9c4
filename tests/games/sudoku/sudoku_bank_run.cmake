# Sudoku's hard kind in the real program, with a fixed seed: a puzzle of the
# bank. The side file opens Sudoku up to hard ("#HARD"), so the training
# screen starts the hard game; the window's close button ends the first run
# at once, which saves it. The saved puzzle and its solution are read from
# the profile; the next start brings the game back and the player enters
# every missing digit with a tap on the cell and one on the bar's digit
# button. The results panel shows the level's worth, the time and the score;
# the run is recorded as hard.
include(${SCRIPTS}/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/saved_puzzle.cmake)

file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #SUDO #HARD\n")
run_program(first_start.txt 50)
pass_first_start()

run_from_training("10 quit\n" ROW 2 --seed 7)
expect_trace("^shell 110 2$" "^sudoku level 2 [0-9]+$")
read_saved_puzzle()

# The board's 48-pixel cells start at (24, 112) on the screen, the digit
# buttons at (26 + 48 (d - 1), 570), 44 x 56.
set(play "")
set(frame 60)
set(open_count 0)
foreach(index RANGE 80)
  list(GET m_CellsField ${index} cell)
  if(NOT cell MATCHES "\\|[01]>$")
    continue()
  endif()
  list(GET m_OriginalField ${index} answer)
  string(SUBSTRING "${answer}" 0 1 digit)
  math(EXPR open_count "${open_count} + 1")
  math(EXPR x "24 + 48 * (${index} % 9) + 24")
  math(EXPR y "112 + 48 * (${index} / 9) + 24")
  math(EXPR button "26 + 48 * (${digit} - 1) + 22")
  math(EXPR next "${frame} + 2")
  string(APPEND play "${frame} tap ${x} ${y}\n${next} tap ${button} 598\n")
  math(EXPR frame "${frame} + 4")
endforeach()
if(open_count LESS 40)
  message(FATAL_ERROR "a bank puzzle with only ${open_count} open cells")
endif()
math(EXPR panel "${frame} + 60")
math(EXPR select "${panel} + 3")
math(EXPR back "${panel} + 30")
string(APPEND play "${panel} shot sudoku_hard_results.png\n${panel} key Down\n${select} key Return\n${back} quit\n")
file(WRITE ${WORK}/play.txt "${play}")
math(EXPR frames "${back} + 10")
run_program(${WORK}/play.txt ${frames} --seed 7)
expect_trace("^sudoku done -?[0-9]+ [0-9]+ 0 ${open_count}$" "^shell 110 3$" "^panel -4$" "^shell 110 5$")
if(program_output MATCHES "trace: sudoku level")
  message(FATAL_ERROR "the restored game made a new puzzle:\n${program_output}")
endif()
string(REGEX MATCH "sudoku done (-?[0-9]+) ([0-9]+) " done "${program_output}")
# 40000 for a solved hard puzzle, 10 points a second, no mistake, no fill.
math(EXPR expected "40000 - 10 * ${CMAKE_MATCH_2}")
if(NOT CMAKE_MATCH_1 EQUAL expected)
  message(FATAL_ERROR "a hard puzzle solved in ${CMAKE_MATCH_2} s without a mistake scored ${CMAKE_MATCH_1}")
endif()
expect_run_records(User_1.ino sudoku_hard SCORE ${CMAKE_MATCH_1} TRAINING)
message(STATUS "Sudoku's hard kind, a bank puzzle, restored and solved with the pen: ${done}")
