# Numbers, Pairs and Znax in the real program, each played as a player would
# to its results, their records checked afterwards. The side file opens the
# three games.
#
# Numbers: a run saved on an easy board of eight zeros (every target is 0
# whatever the random numbers, so the moves below are right on any seed) is
# restored; two moves by keys and by pen and the tick button, then the
# program is closed, which saves the board as played. The next start brings
# it back; the last move by the arrow keys clears the board: the result,
# the results panel, and the records of the run.
include(${SCRIPTS}/scenario_support.cmake)

write_saved_game("IntGameName = numbers_easy
MGID = 1080
MGFlags = 1
Difficulty = 0
mg_game_state = 2
m_dwTimer = 60
m_nLevelNum = 1
m_nDifficulty = 0
m_oNextItemNum = 0
m_oNextItemXY = 4 2
m_oHelpItemXY = -1 -1
m_nMovesLeft = 100000
m_nMovesDone = 0
m_nMovesWrong = 0
m_nRemovedNumbersCount = 0
m_nTotalScores = 0
m_oHelpAnumParam = 0 0 0 0 0 0 0 0
cur_field_1 = #########
cur_field_2 = #########
cur_field_3 = #-------#
cur_field_4 = #-00-00-#
cur_field_5 = #-------#
cur_field_6 = #-00-00-#
cur_field_7 = #-------#
cur_field_8 = #########
cur_field_9 = #########
")
file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #NUMB #PAIR #QUAD\n")

run_program(${CMAKE_CURRENT_LIST_DIR}/numbers_first_moves.txt 110 --seed 3)
expect_trace(
  "^shell 108 2$"
  "^numbers restored 1 difficulty 0 target 0$"
  "^numbers right target 0 board #########/#########/#-------#/#-0---0-#/#-------#/#-00-00-#/"
  "^numbers right target 0 board #########/#########/#-------#/#-----0-#/#-------#/#----00-#/")
dump(User_1.ino profile)
dump_section("${profile}" save_mg_manager saved)
foreach(expected "mg_game_state = 2" "m_nMovesDone = 2" "m_nRemovedNumbersCount = 5" "m_nTotalScores = 500"
                 "cur_field_4 = #-----0-#" "cur_field_6 = #----00-#" "m_oNextItemXY = 4 2")
  string(FIND "${saved}" "${expected}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the saved Numbers run lacks \"${expected}\":\n${saved}")
  endif()
endforeach()

run_program(${CMAKE_CURRENT_LIST_DIR}/numbers_last_moves.txt 180 --seed 3)
expect_trace(
  "^shell 108 2$"
  "^numbers restored 1 difficulty 0 target 0$"
  "^numbers done -?[0-9]+ right 3 wrong 0 removed 8 seconds [0-9]+$"
  "^shell 108 3$"
  "^panel -4$"
  "^shell 108 5$")
# 8 digits x 100, less a point a second of the whole run.
string(REGEX MATCH "numbers done (-?[0-9]+) right 3 wrong 0 removed 8 seconds ([0-9]+)" done "${program_output}")
set(numbers_score ${CMAKE_MATCH_1})
math(EXPR expected "800 - ${CMAKE_MATCH_2}")
if(NOT numbers_score EQUAL expected OR CMAKE_MATCH_2 LESS 4)
  message(FATAL_ERROR "Numbers scored ${numbers_score} in ${CMAKE_MATCH_2} s; expected ${expected}")
endif()
expect_run_records(User_1.ino numbers_easy SCORE ${numbers_score})
message(STATUS "Numbers restored, played by keys and pen, saved, restored and cleared: ${done}")

# ---- Pairs and Znax: their runs follow here, each to its results, with
# their record checks.
