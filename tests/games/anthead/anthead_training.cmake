# AntHead's first five boards as --seed 7 deals them, played by keys: the
# arrows that bring the ring to each creature the player picks, in order,
# one entry a pick ("+" joins the arrows of a pick whose ring passes over
# another creature on the way, "-" picks where the ring stands). Each board
# shows the ring on the creature nearest the centre from its start; each
# arrow goes to the creature it points at, wrapping round at the board's
# edge. On each board the picks go from the creature nearest the centre down
# the board (round to its top after the lowest) until the target: 18 picks,
# 13 of them wrong.
set(ANTHEAD_SEED7_PICKS
    - Down Left Down                   # board 1
    - Down                             # board 2
    - Down Down                        # board 3
    - Right+Down Right Down Down       # board 4
    - Down Left Right)                 # board 5

# Appends to `out_var` the script of the walk's first `count` picks from
# frame `first`: a pick's arrows 3 frames apart, then Return 3 frames after
# the last; `next_var` gets the frame after the last pick.
function(anthead_seed7_walk out_var next_var first count)
  set(text "${${out_var}}")
  set(at ${first})
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    list(GET ANTHEAD_SEED7_PICKS ${index} pick)
    string(REPLACE "+" ";" arrows "${pick}")
    list(REMOVE_ITEM arrows -)
    foreach(key IN LISTS arrows ITEMS Return)
      string(APPEND text "${at} key ${key}\n")
      math(EXPR at "${at} + 3")
    endforeach()
  endforeach()
  set(${out_var} "${text}" PARENT_SCOPE)
  set(${next_var} ${at} PARENT_SCOPE)
endfunction()

# The day's first game as a new player plays it, for the scenarios that
# start with it (AntHead's own and CR's, which finishes the day): the player
# is made, starts AntHead from the daily training screen in a training run,
# plays every board by keys (the whole walk above), passes the results panel
# by keys and is back on the training screen with AntHead done. Sets
# anthead_score in the caller.
function(play_anthead_training)
  run_program(first_start.txt 50)
  pass_first_start()
  set(play "")
  anthead_seed7_walk(play next 0 18)
  if(ANTHEAD_KILL_AFTER_LAST_MOVE)
    math(EXPR last "${next} - 3")
    expect_run_kept_when_killed(101 ant_head_easy "${play}" ${last} ROW 0 --seed 7)
  endif()
  math(EXPR panel "${next} + 40")
  math(EXPR next "${panel} + 3")
  math(EXPR back "${panel} + 30")
  string(APPEND play "${panel} shot anthead_results.png\n${panel} key Down\n${next} key Return\n"
                     "${back} shot anthead_done.png\n")
  math(EXPR back "${back} + 1")
  string(APPEND play "${back} quit\n")
  run_from_training("${play}" ROW 0 --seed 7)
  expect_trace(
    "^menu 20150 0$"
    "^shell 101 0$" "^trainer ant_head_help$" "^shell 101 1$" "^shell 101 2$"
    "^anthead right pick 1, boards left 3$" "^anthead right pick 4, boards left 0$"
    "^anthead right pick 5, last board$"
    "^anthead finished score -?[0-9]+ time [0-9]+ right 5 wrong [0-9]+$"
    "^shell 101 3$" "^panel -4$" "^shell 101 5$" "^menu 20150 1$")
  # A variant's first scored result has no best three to show.
  if(program_output MATCHES "trace: trainer trainer_msg_best_scores")
    message(FATAL_ERROR "the first AntHead result showed the best three:\n${program_output}")
  endif()
  string(REGEX MATCH "anthead finished score (-?[0-9]+) time ([0-9]+) right 5 wrong ([0-9]+)" result
         "${program_output}")
  set(score ${CMAKE_MATCH_1})
  math(EXPR expected "500 - 10 * ${CMAKE_MATCH_3} - ${CMAKE_MATCH_2}")
  if(NOT score EQUAL expected)
    message(FATAL_ERROR "the training run scored ${score}, not ${expected}")
  endif()
  expect_run_records(User_1.ino ant_head_easy SCORE ${score} TRAINING)
  dump(User_1.ino profile)
  dump_section("${profile}" brain_train plan)
  if(NOT plan MATCHES "(^|\n)done_counter = 1\n" OR NOT plan MATCHES "(^|\n)done_1_mgid = 1010\n")
    message(FATAL_ERROR "the day's plan does not count AntHead done:\n${plan}")
  endif()
  dump(Game.ino game)
  if(game MATCHES "\\[publish_to_web\\]")
    message(FATAL_ERROR "a first result without the best three asked to be published:\n${game}")
  endif()
  set(anthead_score ${score} PARENT_SCOPE)
endfunction()
