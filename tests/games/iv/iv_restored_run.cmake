# IV in the real program, with a fixed seed: a profile holding a saved easy
# IV run in play; IV keeps nothing of a running game, so the restore starts
# a fresh game on its first page. The player turns the pages and answers the
# four questions by keys (wrong cards first, as they come); the run ends
# with the score of its answers (100 a right one, -50 a wrong one) and,
# after the results panel's Next, is recorded with no saved run left.
include(${SCRIPTS}/scenario_support.cmake)

write_saved_game("IntGameName = iv_easy
MGID = 1050
MGFlags = 1
Difficulty = 0
mg_game_state = 2
")

run_program(${CMAKE_CURRENT_LIST_DIR}/iv_restored_run.txt 220 --seed 7)
expect_trace(
  "^shell 105 2$"
  "^iv level 0 shown 6 questions 4$"
  "^iv page 0$"
  "^iv page 1$"
  "^iv question 0$"
  "^iv question 3$"
  "^iv finished score -?[0-9]+ time [0-9]+ right 4 wrong [0-9]+$"
  "^shell 105 5$")
string(REGEX MATCH "iv finished score (-?[0-9]+) time [0-9]+ right 4 wrong ([0-9]+)" result "${program_output}")
math(EXPR expected "400 - 50 * ${CMAKE_MATCH_2}")
if(NOT CMAKE_MATCH_1 EQUAL expected)
  message(FATAL_ERROR "the run scored ${CMAKE_MATCH_1}, not ${expected}")
endif()
expect_run_records(User_1.ino iv_easy SCORE ${CMAKE_MATCH_1})
dump(User_1.ino profile)
string(REGEX MATCH "\\[save_mg_manager\\]\n[^[]*" saved "${profile}")
if(saved MATCHES "MGID")
  message(FATAL_ERROR "the finished run is still saved:\n${saved}")
endif()
message(STATUS "a saved IV run restored afresh and played to its end by keys")
