# CR in the real program, with a fixed seed, as the game that completes a
# training day: after the day's AntHead (AntHead's own scenario steps) the
# player taps CR in the training screen's list, starts it and plays it by
# pen: skips each showing time, tries the answer cards of the how-much
# question from the first until the right one, taps the remembered cell of
# each show question and its Next. After the results panel the day is
# complete: the day-complete message, the calendar marking the day, the
# next interesting fact, back on the training screen. The profile holds the
# day in "bt_history" and "bt_hdate", and CR's run is recorded.
#
# With --seed 7 the run asks: how many of a colour (2 objects), then twice
# for the cells of a shape, each alone in row 4, column 4 of the grid.
include(${SCRIPTS}/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../anthead/anthead_training.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/cr_training.cmake)

play_anthead_training()

# The day's last game, killed in the frame after its last move, ends the
# day all the same once the restart shows its results.
set(CR_KILL_AFTER_LAST_MOVE TRUE)
play_cr_completing_day()
if(program_output MATCHES "trace: trainer trainer_msg_best_scores")
  message(FATAL_ERROR "CR's first result showed the best three:\n${program_output}")
endif()
# 1000 shared by the answers (in tens); a wrong one costs 5 % of a right one.
string(REGEX MATCH "cr finished score (-?[0-9]+) time [0-9]+ right 3 wrong ([0-9]+)" result "${program_output}")
set(score ${CMAKE_MATCH_1})
math(EXPR per_right "1000 / (3 + ${CMAKE_MATCH_2}) / 10 * 10")
math(EXPR expected "3 * ${per_right} - ${CMAKE_MATCH_2} * (50 * ${per_right} / 1000 * 10)")
if(NOT score EQUAL expected)
  message(FATAL_ERROR "the CR run scored ${score}, not ${expected}")
endif()
expect_run_records(User_1.ino cr_easy SCORE ${score} TRAINING)

# The day's history: the date with its two games and their results, and
# the calendar's record of the training day.
dump(User_1.ino profile)
dump_section("${profile}" bt_history history)
dump_section("${profile}" bt_hdate dates)
dump_section("${profile}" brain_train plan)
if(NOT history MATCHES "(^|\n)d1 = 20090314 2\n" OR NOT history MATCHES "(^|\n)g1_1 = 1010 ${anthead_score} "
   OR NOT history MATCHES "(^|\n)g1_2 = 1020 ${score} ")
  message(FATAL_ERROR "bt_history does not hold the day with AntHead's and CR's results:\n${history}")
endif()
if(NOT dates MATCHES "(^|\n)20090314 = 1 ")
  message(FATAL_ERROR "bt_hdate does not mark the training day:\n${dates}")
endif()
if(NOT plan MATCHES "(^|\n)done_counter = 2\n" OR NOT plan MATCHES "(^|\n)done_[12]_mgid = 1020\n")
  message(FATAL_ERROR "the day's plan does not count CR done:\n${plan}")
endif()
message(STATUS "CR from the training screen completed the day: message, calendar, fact, history ${history}")
