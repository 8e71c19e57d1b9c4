# RB in the real program, with a fixed seed. No screen starts a game yet, so
# the run comes back the way a player left it: a profile holding a saved RB
# run on the last level of an easy run (easy level 0, the ball resting at
# its start, every try left), and the side file that opens RB's variants.
# The player rolls the ball off the left edge (a try lost), then plays the
# level tool's shortest solution, down and right, into the one-way cell:
# the run ends with the level's points less the lost try.
include(${SCRIPTS}/scenario_support.cmake)

write_saved_game("IntGameName = rb_easy
MGID = 1090
MGFlags = 1
Difficulty = 0
mg_game_state = 2
m_nDifficulty = 0
g_GameOverFlag = 0
g_nQuickPlay = 0
m_nFieldsCount = 1
g_nRB_LevelsDone = 1
m_enGameMode = 0
m_nPlayerScore = 850
m_nCurLevArrIdx = 0
m_sCurLevName = rb_lev_l0_0
m_nTryesLeft = 10
ballpos = 168 120
m_Ball.dx = 0
m_Ball.dy = 0
m_nPlayTime = 1
m_nPlayScore = 0
m_nWrongAnswersCount = 0
")
file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #BALL\n")

run_program(${CMAKE_CURRENT_LIST_DIR}/restored_run.txt 160 --seed 7)
expect_trace("^shell 109 2$" "^rb done 650 850 1$")
message(STATUS "a saved RB run restored and played by keys to its end, with one try lost")
