# A profile saved with a running game on the calendar, a screen that starts
# no game: a quick-play CR run on its results (recorded), the calendar as
# the saved screen. The calendar is refused; the training screen, which the
# run returns to, waits under the restored run, and once the player passes
# the results by keys the run ends back on it with its outcome.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

write_saved_game("IntGameName = cr_medium\nMGID = 1021\nMGFlags = 1\nDifficulty = 1\nPassGameCount = 0\n\
PlayerDistance = 560\nPlayerTime = 83\nPlayerScore = 560\nPlayerFlags = 0\nparam = 5 2 0 0 0 0 140 -70\n\
RunRecorded = 1\nmg_game_state = 3\n")
dump(User_1.ino profile)
string(REPLACE "[save_menu_manager]\nm_dwCurActiveMenuID = 20150\n" "[save_menu_manager]\nm_dwCurActiveMenuID = 20172\n"
       edited "${profile}")
if(edited STREQUAL profile)
  message(FATAL_ERROR "the profile holds no saved training screen:\n${profile}")
endif()
file(WRITE ${WORK}/User_1.txt "${edited}")
write_data_file(${WORK}/User_1.txt User_1.ino)

file(WRITE ${WORK}/results.txt "60 key Down\n63 key Return\n80 key Down\n83 key Return\n110 quit\n")
run_program(${WORK}/results.txt 120)
expect_trace("^menu 20044 0$" "^shell 102 3$" "^menu 20150 0$" "^menu 20150 1$")
if(program_trace MATCHES "menu 20172")
  message(FATAL_ERROR "the calendar was reopened beside a run it did not start:\n${program_output}")
endif()
message(STATUS "a saved screen that did not start the saved run gives way to the one the run returns to")
