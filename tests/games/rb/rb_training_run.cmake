# RB in the real program, with a fixed seed, from the daily training screen,
# on a data folder whose side file opens RB ("pregames" naming "#BALL"). The
# player knows the levels' shortest solutions (rb_solutions.cmake) and
# plays by the arrow keys alone. On the second level the ball is first
# rolled off the field (a try lost). After the run's last level the results
# panel is passed by keys and the player is back on the training screen with
# the run recorded.
include(${SCRIPTS}/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/rb_solutions.cmake)

file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #BALL\n")
run_program(first_start.txt 50)
pass_first_start()

# The easy levels --seed 7 gives the run, in order; on the second the ball
# is first rolled off the field.
set(play "")
rb_play_levels(play frame expected 10 LEVELS 1 0 9 LOSE_TRY_ON 0 KEYS_ONLY)
math(EXPR panel "${frame} + 40")
math(EXPR select "${panel} + 3")
math(EXPR back "${panel} + 30")
string(APPEND play "${panel} shot rb_results.png\n${panel} key Down\n${select} key Return\n"
                   "${back} shot rb_training.png\n${back} quit\n")
# RB comes third in the list, after the games a new player has opened.
keep_data(before_run)
run_from_training("${play}" ROW 2 --seed 7 --frame-log ${WORK}/rb_frames.log)
expect_trace("^shell 109 0$" "^trainer rb_help$" "^shell 109 2$" ${expected}
             "^rb done -?[0-9]+ [0-9]+ 1$" "^shell 109 3$" "^panel -4$" "^shell 109 5$" "^menu 20150 1$")
string(REGEX MATCH "rb done (-?[0-9]+) " done "${program_output}")
expect_run_records(User_1.ino rb_easy SCORE ${CMAKE_MATCH_1} TRAINING)
message(STATUS "RB from the training screen through its levels by keys, one try lost: ${done}")

# The run's play ends when the last level's ball stops in its hole, some
# frames after the last key.
frame_of_trace(${WORK}/rb_frames.log "rb done" done_frame)
math(EXPR last "${done_frame} - ${training_play_frame}")
back_to_data(before_run)
expect_run_kept_when_killed(109 rb_easy "${play}" ${last} ROW 2 --seed 7)
