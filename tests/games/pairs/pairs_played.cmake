# Pairs in the real program, played within scenario.boards_played
# (tests/games/numbers/boards_played.cmake): that scenario includes this part
# after Numbers, on the data folder Numbers left (numbers_done), and Znax
# goes on from the one this part leaves (pairs_done). One first start thus
# serves the three games.

# ---- Pairs (easy, two fields; row 4): 76-pixel cards, the field's top left
# at (12, 144) on the screen. The player looks at the first field, plays it
# and looks at the second, then plays both: on the first field two cards of
# different kinds are turned up twice (free the first time, counted the
# second), then every pair but the last, which turns up by itself.

# `out_var` gets the places ("column,row") of the saved field's cards
# paired by kind, two by two; `first_var` the first card of each kind.
function(pairs_of_saved_field out_var first_var)
  saved_run(saved)
  string(REGEX MATCHALL "m_Field\\[[0-7]\\]\\[[0-5]\\] = [0-9]+ 1 " cards "${saved}")
  set(kinds "")
  foreach(card ${cards})
    string(REGEX MATCH "^m_Field\\[([0-7])\\]\\[([0-5])\\] = ([0-9]+)" found "${card}")
    list(APPEND kinds ${CMAKE_MATCH_3})
    list(APPEND places_${CMAKE_MATCH_3} "${CMAKE_MATCH_2},${CMAKE_MATCH_1}")
  endforeach()
  list(REMOVE_DUPLICATES kinds)
  list(SORT kinds COMPARE NATURAL)
  list(LENGTH cards count)
  if(count LESS 4)
    message(FATAL_ERROR "the saved Pairs field holds ${count} closed cards:\n${saved}")
  endif()
  set(pairs "")
  set(firsts "")
  foreach(kind ${kinds})
    list(GET places_${kind} 0 first)
    list(APPEND firsts ${first})
    list(APPEND pairs ${places_${kind}})
  endforeach()
  set(${out_var} "${pairs}" PARENT_SCOPE)
  set(${first_var} "${firsts}" PARENT_SCOPE)
endfunction()

function(card_tap place frame out_var)
  string(REPLACE "," ";" place "${place}")
  list(GET place 0 column)
  list(GET place 1 row)
  math(EXPR x "50 + 76 * ${column}")
  math(EXPR y "182 + 76 * ${row}")
  set(${out_var} "${frame} tap ${x} ${y}\n" PARENT_SCOPE)
endfunction()

# Turns up the pairs two cards at a time but the last pair, from `frame`;
# `frame_var` gets the frame after the field has ended.
function(play_pairs pairs frame play_var frame_var)
  set(play "${${play_var}}")
  list(LENGTH pairs count)
  math(EXPR last "${count} - 3")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET pairs ${i} a)
    list(GET pairs ${j} b)
    card_tap(${a} ${frame} tap_a)
    math(EXPR second "${frame} + 4")
    card_tap(${b} ${second} tap_b)
    string(APPEND play "${tap_a}${tap_b}")
    math(EXPR frame "${frame} + 12")
  endforeach()
  # The last pair's turn, the field's end pause and the next deal.
  math(EXPR frame "${frame} + 60")
  set(${play_var} "${play}" PARENT_SCOPE)
  set(${frame_var} ${frame} PARENT_SCOPE)
endfunction()

back_to_data(numbers_done)
run_from_training("5 quit\n" ROW 4 ${start_options})
expect_trace("^shell 112 2$")
pairs_of_saved_field(pairs firsts)
list(GET firsts 0 first)
list(GET firsts 1 other)
set(play "")
foreach(frame 10 70)
  card_tap(${first} ${frame} tap_a)
  math(EXPR second "${frame} + 4")
  card_tap(${other} ${second} tap_b)
  string(APPEND play "${tap_a}${tap_b}")
endforeach()
string(APPEND play "20 shot pairs_mismatch.png\n")
play_pairs("${pairs}" 130 play frame)

back_to_data(numbers_done)
run_from_training("${play}${frame} quit\n" ROW 4 ${start_options})
saved_run(saved)
if(NOT saved MATCHES "(^|\n)m_nFieldsCount = 1\n" OR NOT saved MATCHES "(^|\n)m_nWrongPairsCount = 1\n")
  message(FATAL_ERROR "the Pairs run closed on its second field saved:\n${saved}")
endif()
pairs_of_saved_field(second_pairs firsts)
list(LENGTH second_pairs cards)
expect_restored(112 "^pairs restored fields 1 cards left ${cards}$" --seed 3)

back_to_data(numbers_done)
play_pairs("${second_pairs}" ${frame} play frame)
math(EXPR panel "${frame} + 60")
leave_results(${panel} leave)
run_from_training("${play}${panel} shot pairs_results.png\n${leave}" ROW 4 ${start_options}
                  --frame-log ${WORK}/pairs_frames.log)
# Two fields of 1500, one wrong pair of -50.
expect_trace("^shell 112 2$" "^pairs done 2950 fields 2 wrong 1$" "^shell 112 3$" "^panel -4$" "^shell 112 5$"
             "^menu 20150 1$")
expect_run_records(User_1.ino pairs_easy SCORE 2950 TRAINING)
message(STATUS "Pairs from the training screen, two fields by pen, one mismatch counted once")
keep_data(pairs_done)

# Pairs' play ends when its last pair has turned up and is found, before
# the field's end pause.
frame_of_trace(${WORK}/pairs_frames.log "pairs last pair found" found_frame)
math(EXPR last "${found_frame} - ${training_play_frame}")
back_to_data(numbers_done)
expect_run_kept_when_killed(112 pairs_easy "${play}" ${last} ROW 4 ${start_options})
back_to_data(pairs_done)

# ---- the same start by keys alone: the cursor shows from the field's first
# frame on the card nearest the middle (column 3, row 4), the arrows walk it
# to each card of a pair and select turns it up; every pair but the last of
# both fields, to the results panel. The cursor rests only on places that
# hold a card, so the walk is worked out by the board's own step rule
# (games/common/grid_cursor_step.h) over the cards still on the field.
# `places` are "column,row" as above.

# Whether "column,row" holds a card of `cards`.
function(pairs_holds cards column row out_var)
  list(FIND cards "${column},${row}" at)
  if(at GREATER -1)
    set(${out_var} TRUE PARENT_SCOPE)
  else()
    set(${out_var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The card of `cards` nearest (column, row), of two as near the first as the
# board reads; the place itself when no card is left. Called as
# pairs_nearest(cards column row dx dy out_var) with a direction, only cards
# beyond the place that way count.
function(pairs_nearest cards column row out_var)
  set(dx 0)
  set(dy 0)
  if(ARGC GREATER 4)
    set(dx ${ARGV3})
    set(dy ${ARGV4})
    set(out_var ${ARGV5})
  endif()
  set(found "${column},${row}")
  set(best -1)
  foreach(r RANGE 0 7)
    foreach(c RANGE 0 5)
      set(beyond TRUE)
      if(NOT (dx EQUAL 0 AND dy EQUAL 0))
        set(beyond FALSE)
        if((dx GREATER 0 AND c GREATER column) OR (dx LESS 0 AND c LESS column) OR
           (dy GREATER 0 AND r GREATER row) OR (dy LESS 0 AND r LESS row))
          set(beyond TRUE)
        endif()
      endif()
      list(FIND cards "${c},${r}" at)
      if(NOT beyond OR at LESS 0)
        continue()
      endif()
      math(EXPR distance "(${c} - ${column}) * (${c} - ${column}) + (${r} - ${row}) * (${r} - ${row})")
      if(best LESS 0 OR distance LESS best)
        set(best ${distance})
        set(found "${c},${r}")
      endif()
    endforeach()
  endforeach()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# Where an arrow (dx, dy) takes the cursor at (column, row): the next card
# along the line that way, round the edge; else the nearest card on that
# side; else where it stands.
function(pairs_step cards column row dx dy out_var)
  if(NOT dx EQUAL 0)
    set(steps 6)
  else()
    set(steps 8)
  endif()
  set(c ${column})
  set(r ${row})
  math(EXPR last "${steps} - 1")
  foreach(i RANGE 1 ${last})
    math(EXPR c "(${c} + ${dx} + 6) % 6")
    math(EXPR r "(${r} + ${dy} + 8) % 8")
    list(FIND cards "${c},${r}" at)
    if(at GREATER -1)
      set(${out_var} "${c},${r}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  pairs_nearest("${cards}" ${column} ${row} ${dx} ${dy} found)
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# The fewest arrows that take the cursor from `from` to `to` ("column,row")
# over `cards`: a search over the places the step rule reaches.
function(pairs_path cards from to out_var)
  set(queue "${from}")
  set(seen "${from}")
  set(keys_${from} "")
  string(REPLACE "," "_" id "${from}")
  set(path_${id} "")
  while(queue)
    list(POP_FRONT queue at)
    string(REPLACE "," "_" at_id "${at}")
    if(at STREQUAL to)
      set(${out_var} "${path_${at_id}}" PARENT_SCOPE)
      return()
    endif()
    string(REPLACE "," ";" place "${at}")
    list(GET place 0 c)
    list(GET place 1 r)
    foreach(move "Up;0;-1" "Down;0;1" "Left;-1;0" "Right;1;0")
      list(GET move 0 key)
      list(GET move 1 dx)
      list(GET move 2 dy)
      pairs_step("${cards}" ${c} ${r} ${dx} ${dy} next)
      list(FIND seen "${next}" known)
      if(known GREATER -1)
        continue()
      endif()
      list(APPEND seen "${next}")
      list(APPEND queue "${next}")
      string(REPLACE "," "_" next_id "${next}")
      set(path_${next_id} ${path_${at_id}} ${key})
    endforeach()
  endwhile()
  message(FATAL_ERROR "no arrows lead from ${from} to ${to} over ${cards}")
endfunction()

function(pairs_by_keys places play_var frame_var)
  set(play "${${play_var}}")
  set(frame ${${frame_var}})
  set(cards ${places})
  # The field's first frame shows the cursor on the card nearest where it
  # stood (the middle, before the first field).
  pairs_nearest("${cards}" ${pairs_column} ${pairs_row} cursor)
  list(LENGTH places count)
  math(EXPR last "${count} - 3")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    foreach(k ${i} ${j})
      list(GET places ${k} place)
      pairs_path("${cards}" "${cursor}" "${place}" keys)
      foreach(key IN LISTS keys ITEMS Return)
        press(${key} 3)
      endforeach()
      set(cursor "${place}")
    endforeach()
    # The pair leaves the field before the next is chosen, and the cursor
    # goes from it to the nearest card left.
    list(GET places ${i} a)
    list(GET places ${j} b)
    list(REMOVE_ITEM cards "${a}" "${b}")
    string(REPLACE "," ";" at "${cursor}")
    list(GET at 0 c)
    list(GET at 1 r)
    pairs_nearest("${cards}" ${c} ${r} cursor)
    math(EXPR frame "${frame} + 9")
  endforeach()
  math(EXPR frame "${frame} + 60")
  # The last pair turns up by itself and goes: the cursor stays on its place.
  string(REPLACE "," ";" at "${cursor}")
  list(GET at 0 c)
  list(GET at 1 r)
  set(pairs_row ${r} PARENT_SCOPE)
  set(pairs_column ${c} PARENT_SCOPE)
  set(${play_var} "${play}" PARENT_SCOPE)
  set(${frame_var} ${frame} PARENT_SCOPE)
endfunction()

back_to_data(numbers_done)
set(play "")
set(frame 23)
set(pairs_row 4)
set(pairs_column 3)
pairs_by_keys("${pairs}" play frame)
pairs_by_keys("${second_pairs}" play frame)
math(EXPR panel "${frame} + 60")
leave_results(${panel} leave)
run_from_training("${play}${panel} shot pairs_keys_results.png\n${leave}" ROW 4 ${start_options})
expect_trace("^shell 112 2$" "^pairs done 3000 fields 2 wrong 0$" "^shell 112 3$" "^panel -4$" "^shell 112 5$"
             "^menu 20150 1$")
message(STATUS "Pairs from the same start, both fields turned up by keys alone")
