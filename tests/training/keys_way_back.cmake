# Escape backs out of every screen and panel that has a way back, to where
# its Back (or Resume, or lone OK) leads, on a returning player's start by
# keys alone:
# - the diary's graphs (the training's Diary tab): "Back to ..." takes the
#   player to the assessment screen;
# - the graphs opened again from the assessment's History: the same;
# - the pause card of AntHead (started from the training list): Escape
#   resumes the game, the focus back on its board;
# - About, opened from the options panel (which closes as About opens):
#   Escape answers its OK, which closes the box onto the training screen,
#   the focus back on the bar's options button; no options panel comes
#   back.
# Every run is a check run: the frames hold one focus look and match a
# whole repaint.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

run_program(first_start.txt 50)
pass_first_start()
keep_data(returning)

# Ids: the graphs' Back 100002, the assessment screen 20140, the graphs
# 20185, the assessment's History 100005; the bar's options 20015, pause
# 20016 and play 20018; AntHead's board 101; About 20081, the box's left
# button 20031 and right 20032.
set(to_graphs "3 key Return\n40 key Tab\n43 key Right\n48 key Return\n")
set(to_pause "3 key Return\n45 key Return\n70 key Down\n73 key Return\n90 key Down\n93 key Return\n")
string(APPEND to_pause "130 key Tab\n133 key Right\n136 key Return\n")
set(to_about "3 key Return\n40 key Tab\n42 key Tab\n44 key Return\n70 key Up\n75 key Return\n")

set(cases graphs history pause about)
set(graphs_script "${to_graphs}82 key Escape\n110 quit\n")
set(graphs_trace "^menu 20185 0$" "^press 100002 Back to Ririd Ozaz$" "^menu 20140 0$")
set(history_script "${to_graphs}82 key Escape\n110 key Up\n113 key Return\n140 key Escape\n170 quit\n")
set(history_trace "^menu 20185 0$" "^press 100002 Back to Ririd Ozaz$" "^menu 20140 0$" "^press 100005 History$"
                  "^menu 20185 0$" "^press 100002 Back to Ririd Ozaz$" "^menu 20140 0$")
set(pause_script "${to_pause}150 key Escape\n175 quit\n")
set(pause_trace "^shell 101 2$" "^press 20016 $" "^focus 20018$" "^press 20018 $" "^focus 101$")
set(about_script "${to_about}100 key Escape\n130 quit\n")
set(about_trace "^panel -3$" "^press 20081 About$" "^trainer about_text$" "^press 20031 OK$" "^focus 20015$")

foreach(case IN LISTS cases)
  back_to_data(returning)
  file(WRITE ${WORK}/${case}.txt "${${case}_script}")
  run_program(${WORK}/${case}.txt 180)
  expect_trace(${${case}_trace})
endforeach()
# The last run was About's: from About on, no options panel was built.
list(FIND program_trace "press 20081 About" about_at)
list(SUBLIST program_trace ${about_at} -1 after_about)
list(FIND after_about "panel -3" rebuilt)
if(NOT rebuilt EQUAL -1)
  message(FATAL_ERROR "an options panel was built after About:\n${after_about}")
endif()
message(STATUS "Escape left the graphs twice, resumed the pause card, and closed About onto the training screen")
