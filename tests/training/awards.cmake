# The awards list in the real program, reached from the extra menu: a new
# player (the day's AntHead played) sees both certificates explain how to
# earn them; after the day is completed with CR (the CR scenario's steps)
# the list shows the same, since a day alone earns neither certificate nor
# a mastered game, and a game's row explains itself too.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../games/anthead/anthead_training.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../games/cr/cr_training.cmake)

play_anthead_training()
run_program(${CMAKE_CURRENT_LIST_DIR}/awards_new.txt 245)
expect_trace("^menu 20150 0$" "^panel -6$" "^menu 20199 0$" "^trainer awards_bt_trainer_help$"
             "^trainer awards_bm_trainer_help$" "^panel -6$" "^menu 20150 0$")

play_cr_completing_day()
dump(User_1.ino profile)
dump_section("${profile}" bt_history history)
if(NOT history MATCHES "(^|\n)d1 = 20090314 2\n")
  message(FATAL_ERROR "the day was not completed:\n${history}")
endif()
run_program(${CMAKE_CURRENT_LIST_DIR}/awards_after_day.txt 185)
expect_trace("^menu 20150 0$" "^panel -6$" "^menu 20199 0$" "^trainer awards_bt_trainer_help$"
             "^trainer awards_games_trainer_help$")
if(program_output MATCHES "trace: menu 20049")
  message(FATAL_ERROR "a certificate opened the diploma screen before it was earned:\n${program_output}")
endif()
# The message a row opens gives the focus back to that row when Escape
# closes it, not to the list's first row (ids: the rows 20137 and 20138,
# the box's OK 20032).
run_program(${CMAKE_CURRENT_LIST_DIR}/awards_keys.txt 155)
expect_trace("^menu 20199 0$" "^focus 20138$" "^press 20138 " "^focus 20032$" "^press 20032 OK$" "^focus 20138$")
message(STATUS "the awards list explains the certificates to a new player and after a completed day")
