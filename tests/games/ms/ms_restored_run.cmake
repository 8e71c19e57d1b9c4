# MS in the real program. No screen starts a game yet, so the run comes back
# the way a player left it: a profile holding a saved MS run mid-game (a
# known easy board of 5 bombs, no cell open yet), and the side file that
# opens MS's variants. The player sets a flag in flag mode, goes back to
# open mode, sets off a bomb and plays on; the program is closed, which must
# save the run with the board as played. The next start brings it back, and
# one tap clears the board: the result, the pause and the results state.
include(${CMAKE_CURRENT_LIST_DIR}/../../scenarios/scenario_support.cmake)

# ---- a named player
run_program(first_start.txt 50)
pass_first_start()
dump(User_1.ino profile)
if(NOT profile MATCHES "\\[save_mg_manager\\]\nLevelUpCounter = 0\n")
  message(FATAL_ERROR "first start: no \"save_mg_manager\":\n${profile}")
endif()

# ---- the saved run: bombs at (0,0), (5,6), (6,0), (6,5), (6,6)
set(board "49 2 0 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 1 0 1 0 1 0 0 0 0 0 1 0 3 2 0 2 0 0 1 0 0 0 0 0 1 2 0 2 0")
string(REPLACE "[save_mg_manager]\nLevelUpCounter = 0\n"
       "[save_mg_manager]\nLevelUpCounter = 3\nIntGameName = ms_easy\nMGID = 1070\nMGFlags = 1\nDifficulty = 0\nmg_game_state = 2\nm_nDifficulty = 0\nm_nGameOverFlag = 0\nm_cyclesToGameOver = 0\nm_enGameMode = 0\nbFirstClick = 0\nFIELD_WIDTH = 7\nFIELD_HEIGHT = 7\nm_nBombsCount = 5\nm_nDestroyedBombsCount = 0\nm_nFlagsOnFieldCount = 0\nms_saved_field = ${board}\nm_nPlayTime = 0\nm_nRightAnswersCount = 0\nm_nWrongAnswersCount = 0\nnFlagBtnStateID = 2\n"
       edited "${profile}")
file(WRITE ${WORK}/User_1.txt "${edited}")
write_data_file(${WORK}/User_1.txt User_1.ino)
file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #MINE\n")

# ---- a flag, an explosion, and the program closed mid-game
run_program(${CMAKE_CURRENT_LIST_DIR}/ms_flag_and_explosion.txt 200)
expect_trace("^shell 107 2$")
if(program_output MATCHES "trace: ms done")
  message(FATAL_ERROR "the board ended before its safe cells were open:\n${program_output}")
endif()
dump(User_1.ino profile)
string(REGEX MATCH "\\[save_mg_manager\\]\n[^[]*" saved "${profile}")
foreach(expected "MGID = 1070" "mg_game_state = 2" "bFirstClick = 0" "m_nDestroyedBombsCount = 1"
                 "m_nFlagsOnFieldCount = 1" "m_nWrongAnswersCount = 1" "m_nRightAnswersCount = 0"
                 "nFlagBtnStateID = 2" "ms_saved_field = 49 6 0 0 1")
  string(FIND "${saved}" "${expected}\n" at)
  string(FIND "${saved}" "${expected} " at_more)
  if(at EQUAL -1 AND at_more EQUAL -1)
    message(FATAL_ERROR "the saved run lacks \"${expected}\":\n${saved}")
  endif()
endforeach()

# ---- back again: one tap opens every safe cell; the result, then the pause
run_program(${CMAKE_CURRENT_LIST_DIR}/ms_clear_the_board.txt 200)
expect_trace("^shell 107 2$" "^ms done -?[0-9]+ 44 1 [0-9]+$" "^shell 107 3$")
string(REGEX MATCH "ms done (-?[0-9]+) 44 1 ([0-9]+)" done "${program_output}")
math(EXPR expected "44 * 500 - 1200 - ${CMAKE_MATCH_2} * 10")
if(NOT CMAKE_MATCH_1 EQUAL expected)
  message(FATAL_ERROR "score ${CMAKE_MATCH_1}, expected ${expected} for ${CMAKE_MATCH_2} seconds")
endif()
message(STATUS "MS restored, played to a flag, an explosion and the end: ${done}")

# ---- a run whose play time no clock reaches: refused, naming the key, and a
# new easy board is played instead (the clock would have wrapped the total)
string(REPLACE "m_nPlayTime = 0\n" "m_nPlayTime = 2147483647\n" damaged "${edited}")
file(WRITE ${WORK}/User_1.txt "${damaged}")
write_data_file(${WORK}/User_1.txt User_1.ino)
file(WRITE ${WORK}/idle.txt "# the restored run, left as it comes back\n80 quit\n")
run_program(${WORK}/idle.txt 90)
expect_trace("^shell 107 2$")
if(NOT program_output MATCHES "MS: the saved run is refused \\(m_nPlayTime\\)")
  message(FATAL_ERROR "the refusal does not name the key refused:\n${program_output}")
endif()
dump(User_1.ino profile)
if(profile MATCHES "m_nPlayTime = 2147483647")
  message(FATAL_ERROR "the refused play time was saved again:\n${profile}")
endif()
message(STATUS "MS refused a play time past the clock and dealt a new board")
