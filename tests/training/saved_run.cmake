# The mini-game framework in the real program: a new player's profile gets
# the manager's section with the level-up counter; a profile holding a saved
# run of a game this build cannot start (MGID 1040: game 104 never has a
# shell) loads, restores nothing, reports no fault, and its exit keeps only
# the counter.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

# ---- first start: the player is named and saved with the real manager
run_program(first_start.txt 50)
expect_trace("^menu 20044 0$" "^trainer intro_tr_f_start$")
pass_first_start()
dump(User_1.ino profile)
if(NOT profile MATCHES "\\[save_mg_manager\\]\nLevelUpCounter = 0\n")
  message(FATAL_ERROR "first start: no \"save_mg_manager\" with \"LevelUpCounter\":\n${profile}")
endif()

# ---- a saved run of a variant without a shell
string(REPLACE "[save_mg_manager]\nLevelUpCounter = 0\n"
       "[save_mg_manager]\nLevelUpCounter = 3\nIntGameName = unknown_easy\nMGID = 1040\nMGFlags = 1\nDifficulty = 0\nmg_game_state = 2\n"
       edited "${profile}")
file(WRITE ${WORK}/User_1.txt "${edited}")
write_data_file(${WORK}/User_1.txt User_1.ino)
# The returning player only opens the game and leaves.
file(WRITE ${WORK}/returning.txt "3 tap 240 700\n50 quit\n")
run_program(${WORK}/returning.txt 60)
if(program_output MATCHES "trace: shell ")
  message(FATAL_ERROR "saved run of 1040: a game shell was started\n${program_output}")
endif()
expect_trace("^menu 20044 0$")
dump(User_1.ino profile)
string(REGEX MATCH "\\[save_mg_manager\\]\n[^[]*" saved "${profile}")
if(NOT saved STREQUAL "[save_mg_manager]\nLevelUpCounter = 3\n\n" AND NOT saved STREQUAL "[save_mg_manager]\nLevelUpCounter = 3\n")
  message(FATAL_ERROR "saved run of 1040: the exit left more than the counter:\n${saved}")
endif()
message(STATUS "saved run of a game without a shell: loaded, nothing restored, only the counter kept")
