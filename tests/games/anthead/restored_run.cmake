# AntHead in the real program: a profile holding a run saved on the level's
# last board (its clock at 300 ticks, 4 right and 1 wrong picks) restores
# the run at start-up at its board and clock; the player picks the target by
# keys (cursor, then select), the run ends with its score from the saved
# counters and clock, and the profile keeps no saved run afterwards.
include(${SCRIPTS}/scenario_support.cmake)

run_program(first_start.txt 50)
dump(User_1.ino profile)
if(NOT profile MATCHES "\\[save_mg_manager\\]\nLevelUpCounter = 0\n")
  message(FATAL_ERROR "first start: no \"save_mg_manager\":\n${profile}")
endif()

# The saved board (positions halved, pixel size 2): the target (antenna kind
# 0 everywhere, circle, orange, plain) in the middle of the 456 x 560 field,
# two distractors that lack the shown shape or colour. The bar shows shape
# and colour (filter 0x110).
set(saved_run "[save_mg_manager]
LevelUpCounter = 0
IntGameName = ant_head_easy
MGID = 1010
MGFlags = 1
Difficulty = 0
mg_game_state = 2
m_dwTimer = 300
m_nLevelNum = 1
m_nDifficulty = 0
m_nMovesRight = 4
m_nMovesWrong = 1
m_nFieldsLeft = 0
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
string(REPLACE "[save_mg_manager]\nLevelUpCounter = 0\n" "${saved_run}" edited "${profile}")
file(WRITE ${WORK}/User_1.txt "${edited}")
write_data_file(${WORK}/User_1.txt User_1.ino)

run_program(${CMAKE_CURRENT_LIST_DIR}/restored_run.txt 130)
expect_trace(
  "^shell 101 2$"
  "^anthead restored boards left 0 time 300$"
  "^anthead right pick 5, last board$"
  "^anthead finished score [0-9]+ time 1[0-3] right 5 wrong 1$"
  "^shell 101 5$")
# 5 x 100 - 1 x 10 - seconds: the saved clock (10 s) and the few seconds
# played since.
string(REGEX MATCH "anthead finished score ([0-9]+)" score "${program_output}")
if(CMAKE_MATCH_1 LESS 475 OR CMAKE_MATCH_1 GREATER 480)
  message(FATAL_ERROR "the restored run scored ${CMAKE_MATCH_1}, not 500 - 10 - its seconds")
endif()
dump(User_1.ino profile)
string(REGEX MATCH "\\[save_mg_manager\\]\n[^[]*" saved "${profile}")
if(saved MATCHES "MGID|item1")
  message(FATAL_ERROR "the finished run is still saved:\n${saved}")
endif()
message(STATUS "a saved AntHead run restored at its board and clock and played to its end by keys")
