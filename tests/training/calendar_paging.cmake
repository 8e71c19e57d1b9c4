# Paging the calendar repaints only the month's panel and hands the day
# buttons on to the next month: under the check mode every frame must still
# equal a whole repaint. The day is completed as CR's scenario completes it
# (after the day's AntHead, CR by pen with --seed 7) and the program quits
# on the training screen; the profile is then saved with the calendar as its
# screen, which the next start reopens with the day marked. Its arrows page
# two months back (no training there) and forward again to the day's month,
# by pen and by keys (Shift+Tab enters the month's area at its left arrow);
# the day's button, reached by Down, shows the day's trainings.
include(${SCRIPTS}/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../games/anthead/anthead_training.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../games/cr/cr_training.cmake)

play_anthead_training()
run_from_training("${CR_SEED7_TO_RESULTS}345 tap 337 264\n450 tap 240 292\n490 quit\n" ROW 1 --seed 7)
expect_trace("^menu 20172 10$" "^trainer interesting_fact_trainer$" "^menu 20150 0$")

dump(User_1.ino profile)
string(REGEX REPLACE "\\[save_menu_manager\\]\nm_dwCurActiveMenuID = 20150\n[^[]*" "[save_menu_manager]\nm_dwCurActiveMenuID = 20172\n"
       edited "${profile}")
if(edited STREQUAL profile OR NOT profile MATCHES "\\[bt_hdate\\]\n20090314 = ")
  message(FATAL_ERROR "the profile holds no saved training screen or no training day:\n${profile}")
endif()
file(WRITE ${WORK}/User_1.txt "${edited}")
write_data_file(${WORK}/User_1.txt User_1.ino)

file(WRITE ${WORK}/paging.txt "60 tap 52 162
70 tap 52 162
80 tap 428 162
90 shot february.png
95 tap 428 162
110 shot march.png
115 key Shift+Tab
118 key Return
130 key Right
133 key Return
150 key Down
153 key Return
165 shot march_by_keys.png
170 key Return
180 tap 428 162
190 tap 52 162
200 quit
")
run_program(${WORK}/paging.txt 210)
expect_trace("^menu 20172 0$" "^trainer cal_trainer_info$")
if(program_trace MATCHES "menu 20185")
  message(FATAL_ERROR "the keys left the calendar:\n${program_output}")
endif()
string(REGEX MATCHALL "press [0-9]+" presses "${program_trace}")
list(LENGTH presses count)
if(count LESS 6)
  message(FATAL_ERROR "the month arrows were not pressed:\n${program_output}")
endif()
message(STATUS "the calendar paged back and forth; every frame equalled a whole repaint")
