# AntHead in the real program, with a fixed seed: a profile holding a run
# saved with two boards to go (its clock at 300 ticks, 3 right and 1 wrong
# picks) restores the run at start-up at its board and clock; the player
# picks the target by keys (cursor, then select), gets the last board and
# closes the window in the middle of it. The next start restores that board
# and the clock; the player walks the ring over the creatures selecting each
# until the right one ends the run with the score of the counters and the
# clock, and the profile keeps no saved run afterwards.
include(${SCRIPTS}/scenario_support.cmake)

# The saved board (positions halved, pixel size 2): the target (antenna kind
# 0 everywhere, circle, orange, plain) in the middle of the 456 x 560 field,
# two distractors that lack the shown shape or colour. The bar shows shape
# and colour (filter 0x110).
write_saved_game("IntGameName = ant_head_easy
MGID = 1010
MGFlags = 1
Difficulty = 0
mg_game_state = 2
m_dwTimer = 300
m_nLevelNum = 1
m_nDifficulty = 0
m_nMovesRight = 3
m_nMovesWrong = 1
m_nFieldsLeft = 1
m_dwFeaturesFilter = 272
m_bUseMashKeySelectMode = 0
ItemsCount = 3
item1 = 0 0 0 0 0 0 0 65809
item1_xy = 114 140
item2 = 1 1 1 1 1 1 1 131618
item2_xy = 40 40
item3 = 2 2 2 2 2 1 2 262947
item3_xy = 180 230
")

run_program(${CMAKE_CURRENT_LIST_DIR}/restored_run.txt 120 --seed 7)
expect_trace(
  "^shell 101 2$"
  "^anthead restored boards left 1 time 300$"
  "^anthead right pick 4, boards left 0$")
dump(User_1.ino profile)
string(REGEX MATCH "\\[save_mg_manager\\]\n[^[]*" saved "${profile}")
string(REGEX MATCH "m_dwTimer = ([0-9]+)" timer "${saved}")
set(saved_timer ${CMAKE_MATCH_1})
if(NOT saved MATCHES "m_nFieldsLeft = 0\n" OR NOT saved MATCHES "m_nMovesRight = 4\n" OR saved_timer LESS 330)
  message(FATAL_ERROR "closing the window mid-board did not save the last board and the clock:\n${saved}")
endif()

run_program(${CMAKE_CURRENT_LIST_DIR}/last_board.txt 230 --seed 7)
expect_trace(
  "^shell 101 2$"
  "^anthead restored boards left 0 time ${saved_timer}$"
  "^anthead right pick 5, last board$"
  "^anthead finished score [0-9]+ time [0-9]+ right 5 wrong [0-9]+$"
  "^shell 101 5$")
# 5 x 100 + wrong picks x -10 + the seconds of the whole run.
string(REGEX MATCH "anthead finished score ([0-9]+) time ([0-9]+) right 5 wrong ([0-9]+)" result "${program_output}")
math(EXPR expected "500 - 10 * ${CMAKE_MATCH_3} - ${CMAKE_MATCH_2}")
if(NOT CMAKE_MATCH_1 EQUAL expected OR CMAKE_MATCH_2 LESS 11)
  message(FATAL_ERROR "the restored run scored ${CMAKE_MATCH_1} in ${CMAKE_MATCH_2} s, not ${expected}")
endif()
dump(User_1.ino profile)
string(REGEX MATCH "\\[save_mg_manager\\]\n[^[]*" saved "${profile}")
# The walk's keys after the right pick reach the daily training screen,
# which may start its chosen game as a training run (flags 2): only the
# finished free-play run (flags 1) must be gone.
if(saved MATCHES "MGFlags = 1\n")
  message(FATAL_ERROR "the finished run is still saved:\n${saved}")
endif()
message(STATUS "a saved AntHead run restored twice at its board and clock and played to its end by keys")
