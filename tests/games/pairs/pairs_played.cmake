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
# frame (on column 3, row 4), the arrows walk it to each card of a pair and select
# turns it up; every pair but the last of both fields, to the results panel.
# `places` are "column,row" as above.
function(pairs_by_keys places play_var frame_var)
  set(play "${${play_var}}")
  set(frame ${${frame_var}})
  list(LENGTH places count)
  math(EXPR last "${count} - 3")
  foreach(i RANGE 0 ${last} 2)
    set(cells "")
    math(EXPR j "${i} + 1")
    foreach(k ${i} ${j})
      list(GET places ${k} place)
      string(REPLACE "," ";" place "${place}")
      list(GET place 0 c)
      list(GET place 1 r)
      math(EXPR index "${r} * 6 + ${c}")
      list(APPEND cells ${index})
    endforeach()
    select_cells_by_keys("${cells}" 6 3 pairs_row pairs_column play frame)
    # The pair leaves the field before the next is chosen.
    math(EXPR frame "${frame} + 9")
  endforeach()
  math(EXPR frame "${frame} + 60")
  set(pairs_row ${pairs_row} PARENT_SCOPE)
  set(pairs_column ${pairs_column} PARENT_SCOPE)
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
