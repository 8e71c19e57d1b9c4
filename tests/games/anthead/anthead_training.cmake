# The day's first game as a new player plays it, for the scenarios that
# start with it (AntHead's own and CR's, which finishes the day): the player
# is made, starts AntHead from the daily training screen in a training run,
# plays every board by keys, walking the ring over the creatures and
# selecting each until the right one (with --seed 7 the run needs 18 picks),
# passes the results panel by keys and is back on the training
# screen with AntHead done. Sets anthead_score in the caller.
function(play_anthead_training)
  run_program(first_start.txt 50)
  pass_first_start()
  set(play "")
  repeat_keys(play next 0 18 6 Down Return)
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
