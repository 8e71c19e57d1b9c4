# Numbers, Pairs and Znax in the real program, with a fixed seed, on a data
# folder whose side file opens the three games for a new player: each is
# started from the daily training screen and played as a player would to
# the results panel and back to the training screen, its records checked
# after it. The boards are dealt at random, so the player first looks at
# them: a run closed at once (the close button saves it) shows the board,
# and the same start again, which deals the same board, is played. Numbers
# chooses its next digit after each move, so its player looks one move
# further each time. A look also restores the saved run once, as the next
# start would, to see that the board comes back. Pairs' part lives with
# Pairs' tests (tests/games/pairs/pairs_played.cmake).
include(${SCRIPTS}/scenario_support.cmake)

file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #NUMB #PAIR #QUAD\n")
run_program(first_start.txt 50)
pass_first_start()
set(start_options --seed 3)

# The saved run's section (save_mg_manager) of the profile.
function(saved_run out_var)
  dump(User_1.ino profile)
  dump_section("${profile}" save_mg_manager saved)
  set(${out_var} "${saved}" PARENT_SCOPE)
endfunction()

keep_data(new_player)

# ---- Numbers (easy; row 2 of the list, after the two games a new player
# has): 52-pixel cells, the field's top left at (6, 156) on the screen. A
# move is a tap on a free cell (the cursor goes there) and select; the last
# one uses the bar's tick button.
#
# The digits around a cell of the board (81 characters, "#" outside, "-"
# free): their count, their sum and their places.
function(numbers_around cells index count_var sum_var places_var)
  math(EXPR column "${index} % 9")
  math(EXPR row "${index} / 9")
  set(count 0)
  set(sum 0)
  set(places "")
  foreach(dy -1 0 1)
    foreach(dx -1 0 1)
      math(EXPR c "${column} + ${dx}")
      math(EXPR r "${row} + ${dy}")
      if(c LESS 0 OR c GREATER 8 OR r LESS 0 OR r GREATER 8)
        continue()
      endif()
      math(EXPR at "${r} * 9 + ${c}")
      string(SUBSTRING "${cells}" ${at} 1 near)
      if(near MATCHES "^[0-9]$")
        math(EXPR count "${count} + 1")
        math(EXPR sum "${sum} + ${near}")
        list(APPEND places ${at})
      endif()
    endforeach()
  endforeach()
  set(${count_var} ${count} PARENT_SCOPE)
  set(${sum_var} ${sum} PARENT_SCOPE)
  set(${places_var} "${places}" PARENT_SCOPE)
endfunction()

# The right move on a traced board (rows joined by "/") for the target: the
# free cell whose neighbouring digits add up to it (mod 10) and remove the
# most. `cell_var` gets "column;row", `last_var` whether no free cell has a
# digit beside it afterwards (the run ends).
function(numbers_move board target cell_var last_var)
  string(REPLACE "/" "" cells "${board}")
  set(best_count 0)
  foreach(index RANGE 80)
    string(SUBSTRING "${cells}" ${index} 1 cell)
    if(NOT cell STREQUAL "-")
      continue()
    endif()
    numbers_around("${cells}" ${index} count sum places)
    math(EXPR digit "${sum} % 10")
    if(count GREATER best_count AND digit EQUAL target)
      set(best_count ${count})
      math(EXPR column "${index} % 9")
      math(EXPR row "${index} / 9")
      set(best_cell "${column};${row}")
      set(best_places ${places})
    endif()
  endforeach()
  if(best_count EQUAL 0)
    message(FATAL_ERROR "Numbers offers no right move for ${target} on ${board}")
  endif()
  # The board after the move: the digits around vanish (and so does the one
  # placed, on a cell that was free already).
  foreach(at ${best_places})
    string(SUBSTRING "${cells}" 0 ${at} head)
    math(EXPR tail_at "${at} + 1")
    string(SUBSTRING "${cells}" ${tail_at} -1 tail)
    set(cells "${head}-${tail}")
  endforeach()
  set(last TRUE)
  foreach(index RANGE 80)
    string(SUBSTRING "${cells}" ${index} 1 cell)
    if(cell STREQUAL "-")
      numbers_around("${cells}" ${index} count sum places)
      if(count GREATER 0)
        set(last FALSE)
      endif()
    endif()
  endforeach()
  set(${cell_var} "${best_cell}" PARENT_SCOPE)
  set(${last_var} ${last} PARENT_SCOPE)
endfunction()

# The cell an arrow moves Numbers' cursor to from cell `index`: the next
# free cell ("-") along its row or column in that direction, round the edge.
function(numbers_step cells index dx dy out_var)
  math(EXPR column "${index} % 9")
  math(EXPR row "${index} / 9")
  foreach(i RANGE 8)
    math(EXPR column "(${column} + ${dx} + 9) % 9")
    math(EXPR row "(${row} + ${dy} + 9) % 9")
    math(EXPR at "${row} * 9 + ${column}")
    string(SUBSTRING "${cells}" ${at} 1 cell)
    if(cell STREQUAL "-")
      break()
    endif()
  endforeach()
  set(${out_var} ${at} PARENT_SCOPE)
endfunction()

# Appends to `keys_var` the fewest arrows that take the cursor from cell
# `from` to the free cell `to` of the board (rows joined by "/").
function(numbers_cursor_keys board from to keys_var)
  string(REPLACE "/" "" cells "${board}")
  set(queue ${from})
  set(seen_${from} TRUE)
  while(queue AND NOT seen_${to})
    list(POP_FRONT queue at)
    foreach(move "Up;0;-1" "Down;0;1" "Left;-1;0" "Right;1;0")
      list(GET move 0 key)
      list(GET move 1 dx)
      list(GET move 2 dy)
      numbers_step("${cells}" ${at} ${dx} ${dy} next)
      if(NOT seen_${next})
        set(seen_${next} TRUE)
        set(from_${next} ${at})
        set(key_${next} ${key})
        list(APPEND queue ${next})
      endif()
    endforeach()
  endwhile()
  if(NOT seen_${to})
    message(FATAL_ERROR "Numbers' cursor cannot reach cell ${to} on ${board}")
  endif()
  set(path "")
  set(at ${to})
  while(NOT at EQUAL from)
    list(PREPEND path ${key_${at}})
    set(at ${from_${at}})
  endwhile()
  set(keys ${${keys_var}} ${path})
  set(${keys_var} ${keys} PARENT_SCOPE)
endfunction()

set(moves "")
set(play "")
set(numbers_keys "")
set(frame 10)
set(looks 0)
set(last OFF)
while(NOT last)
  back_to_data(new_player)
  math(EXPR stop "${frame} + 2")
  run_from_training("${play}${stop} quit\n" ROW 2 ${start_options})
  math(EXPR looks "${looks} + 1")
  set(traced "")
  foreach(line ${program_trace})
    if(line MATCHES "^numbers (easy|right) target ([0-9]) board ([-#0-9/]+)$")
      set(target ${CMAKE_MATCH_2})
      set(traced ${CMAKE_MATCH_3})
    endif()
  endforeach()
  if(traced STREQUAL "")
    message(FATAL_ERROR "Numbers showed no board:\n${program_output}")
  endif()
  if(looks EQUAL 2)
    # One move made, then closed: the run is saved as it stands and the next
    # start brings it back with the digit the player was given.
    saved_run(saved)
    if(NOT saved MATCHES "(^|\n)m_nMovesDone = 1\n" OR NOT saved MATCHES "(^|\n)m_nMovesWrong = 0\n")
      message(FATAL_ERROR "the Numbers run closed after one move saved:\n${saved}")
    endif()
    expect_restored(108 "^numbers restored 1 difficulty 0 target ${target}$" --seed 3)
  endif()
  numbers_move("${traced}" ${target} cell last)
  list(GET cell 0 column)
  list(GET cell 1 row)
  # By keys: from the cursor's start after every move (column 4, row 2).
  set(keys "")
  math(EXPR to "${row} * 9 + ${column}")
  numbers_cursor_keys("${traced}" 22 ${to} keys)
  list(APPEND numbers_keys ${keys} Return)
  math(EXPR x "32 + 52 * ${column}")
  math(EXPR y "182 + 52 * ${row}")
  math(EXPR accept "${frame} + 3")
  if(NOT last)
    string(APPEND play "${frame} tap ${x} ${y}\n${accept} key Return\n")
    math(EXPR frame "${frame} + 10")
  endif()
endwhile()
back_to_data(new_player)
expect_run_kept_when_killed(108 numbers_easy "${play}${frame} tap ${x} ${y}\n${accept} tap 398 746\n" ${accept}
                            ROW 2 ${start_options})
math(EXPR panel "${accept} + 40")
leave_results(${panel} leave)
run_from_training("${play}16 shot numbers_play.png\n${frame} tap ${x} ${y}\n${accept} tap 398 746\n\
${panel} shot numbers_results.png\n${leave}" ROW 2 ${start_options})
expect_trace("^shell 108 2$" "^numbers easy target " "^numbers right target "
             "^numbers done -?[0-9]+ right ${looks} wrong 0 removed 15 seconds [0-9]+$"
             "^shell 108 3$" "^panel -4$" "^shell 108 5$" "^menu 20150 1$")
# 15 digits x 100, less a point a second of the run.
string(REGEX MATCH "numbers done (-?[0-9]+) right [0-9]+ wrong 0 removed 15 seconds ([0-9]+)" done "${program_output}")
set(score ${CMAKE_MATCH_1})
math(EXPR expected "1500 - ${CMAKE_MATCH_2}")
if(NOT score EQUAL expected)
  message(FATAL_ERROR "Numbers scored ${score} in ${CMAKE_MATCH_2} s; expected ${expected}")
endif()
expect_run_records(User_1.ino numbers_easy SCORE ${score} TRAINING)
message(STATUS "Numbers from the training screen, cleared in ${looks} moves: ${done}")
keep_data(numbers_done)

# ---- the same start by keys alone: each move the arrows walk the cursor
# from its start over the free cells to the cell the pen chose, and select
# places the digit; the last select ends the run.
back_to_data(new_player)
set(play "")
set(frame 20)
foreach(key IN LISTS numbers_keys)
  press(${key} 3)
  if(key STREQUAL "Return")
    # The digits around vanish before the next move.
    math(EXPR frame "${frame} + 7")
  endif()
endforeach()
math(EXPR panel "${frame} + 40")
leave_results(${panel} leave)
run_from_training("${play}${panel} shot numbers_keys_results.png\n${leave}" ROW 2 ${start_options})
expect_trace("^shell 108 2$" "^numbers easy target " "^numbers right target "
             "^numbers done -?[0-9]+ right ${looks} wrong 0 removed 15 seconds [0-9]+$"
             "^shell 108 3$" "^panel -4$" "^shell 108 5$" "^menu 20150 1$")
message(STATUS "Numbers from the same start, every digit placed by keys alone")

include(${CMAKE_CURRENT_LIST_DIR}/../pairs/pairs_played.cmake)

# ---- Znax (easy, 90 seconds; row 3): 52-pixel cells, the field's top left
# at (6, 104) on the screen. The player looks at the board, then taps two
# opposite corners of a rectangle whose corners share a colour (the other
# two complete themselves) and lets the clock run out.
back_to_data(pairs_done)
run_from_training("5 quit\n" ROW 3 ${start_options})
expect_trace("^shell 111 2$")
saved_run(saved)
set(cells "")
foreach(row RANGE 1 9)
  if(NOT saved MATCHES "(^|\n)cur_field_${row} = ([0-6][0-6][0-6][0-6][0-6][0-6][0-6][0-6][0-6])\n")
    message(FATAL_ERROR "the saved Znax board has no row ${row} of nine cells:\n${saved}")
  endif()
  string(APPEND cells "${CMAKE_MATCH_2}")
endforeach()
expect_restored(111 "^znax restored time [0-9]+ removed 0$" --seed 3)

set(corners "")
foreach(top RANGE 0 7)
  foreach(bottom RANGE ${top} 8)
    foreach(left RANGE 0 7)
      foreach(right RANGE ${left} 8)
        if(corners OR bottom EQUAL top OR right EQUAL left)
          continue()
        endif()
        math(EXPR a "${top} * 9 + ${left}")
        math(EXPR b "${top} * 9 + ${right}")
        math(EXPR c "${bottom} * 9 + ${left}")
        math(EXPR d "${bottom} * 9 + ${right}")
        string(SUBSTRING "${cells}" ${a} 1 ca)
        string(SUBSTRING "${cells}" ${b} 1 cb)
        string(SUBSTRING "${cells}" ${c} 1 cc)
        string(SUBSTRING "${cells}" ${d} 1 cd)
        if(ca STREQUAL cb AND ca STREQUAL cc AND ca STREQUAL cd AND NOT ca STREQUAL "6")
          set(corners ${left} ${top} ${right} ${bottom})
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(NOT corners)
  message(FATAL_ERROR "the Znax board has no rectangle: ${cells}")
endif()
list(GET corners 0 left)
list(GET corners 1 top)
list(GET corners 2 right)
list(GET corners 3 bottom)
math(EXPR x1 "32 + 52 * ${left}")
math(EXPR y1 "130 + 52 * ${top}")
math(EXPR x2 "32 + 52 * ${right}")
math(EXPR y2 "130 + 52 * ${bottom}")
# Every cell of the rectangle goes, 10 points each.
math(EXPR removed "(${right} - ${left} + 1) * (${bottom} - ${top} + 1)")
math(EXPR points "${removed} * 10")
back_to_data(pairs_done)
set(panel 2740)
leave_results(${panel} leave)
run_from_training("10 tap ${x1} ${y1}\n14 tap ${x2} ${y2}\n20 shot znax_removed.png\n\
${panel} shot znax_results.png\n${leave}" ROW 3 ${start_options} --frame-log ${WORK}/znax_frames.log)
expect_trace("^shell 111 2$" "^znax done ${points} removed ${removed} right 1 wrong 0$" "^shell 111 3$"
             "^panel -4$" "^shell 111 5$" "^menu 20150 1$")
expect_run_records(User_1.ino znax_easy SCORE ${points} TRAINING)
message(STATUS "Znax from the training screen, a rectangle of ${removed} cells by its corners, then the clock")

# Znax's play ends when its clock runs out.
frame_of_trace(${WORK}/znax_frames.log "znax done" done_frame)
math(EXPR last "${done_frame} - ${training_play_frame}")
back_to_data(pairs_done)
expect_run_kept_when_killed(111 znax_easy "10 tap ${x1} ${y1}\n14 tap ${x2} ${y2}\n" ${last} ROW 3 ${start_options})

# ---- the same start by keys alone: the cursor shows from the board's first
# frame on its middle cell, the arrows walk it to one corner and select, then to
# the opposite one; the clock runs out to the results panel, left by keys.
back_to_data(pairs_done)
set(play "")
set(frame 23)
set(row 4)
set(column 4)
math(EXPR corner_a "${top} * 9 + ${left}")
math(EXPR corner_b "${bottom} * 9 + ${right}")
select_cells_by_keys("${corner_a};${corner_b}" 9 3 row column play frame)
run_from_training("${play}${panel} shot znax_keys_results.png\n${leave}" ROW 3 ${start_options})
expect_trace("^shell 111 2$" "^znax done ${points} removed ${removed} right 1 wrong 0$" "^shell 111 3$"
             "^panel -4$" "^shell 111 5$" "^menu 20150 1$")
message(STATUS "Znax from the same start, the rectangle's corners chosen by keys alone")
