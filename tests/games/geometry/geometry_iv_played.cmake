# Geometry and IV in the real program, with a fixed seed, on a data folder
# whose side file opens both games for a new player: each is started from
# the daily training screen and played as a player would to the results
# panel and back to the training screen, its records checked after it.
#
# Geometry: the figures are chosen at random, so the player first looks at
# them: a run in which every figure is answered with the same four taps
# tells (the trace) where each figure's corners lie; it is closed on the
# last figure, and the next start brings the saved run back. The same start
# again, and every figure is redrawn by tapping its corners and accepted.
# IV: a run closed at once comes back afresh at the next start (IV keeps
# nothing of a running game); then the pages are turned by keys and the
# questions answered by pen, and the same start again by keys alone. IV's
# part lives with IV's tests (tests/games/iv/iv_played.cmake).
include(${SCRIPTS}/scenario_support.cmake)

file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #GEOM #ENCY\n")
run_program(first_start.txt 50)
pass_first_start()
keep_data(new_player)

# ---- Geometry (easy, five figures of 3 or 4 corners; row 3 of the list,
# after the two games a new player has and IV). The field lies at (12, 164)
# on the screen; the bar's one button at (384, 740) skips the showing time,
# then accepts the drawing and the comparison. A figure takes 60 frames:
# the skip, four corner taps 4 frames apart (a fourth on a complete
# triangle is ignored), the half second before the drawing may be edited,
# the two accepts.
function(figure_lines first corners out_var)
  math(EXPR frame "${first} + 5")
  set(text "${first} tap 384 740\n")
  list(LENGTH corners count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET corners ${i} x)
    list(GET corners ${j} y)
    math(EXPR x "${x} + 12")
    math(EXPR y "${y} + 164")
    string(APPEND text "${frame} tap ${x} ${y}\n")
    math(EXPR frame "${frame} + 4")
  endforeach()
  math(EXPR edit "${first} + 40")
  math(EXPR compare "${first} + 50")
  string(APPEND text "${edit} tap 384 740\n${compare} tap 384 740\n")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

set(start_options --seed 7)

# Plays `play` from the training screen (the game in row `row`) and leaves
# the results panel by keys 40 frames after `frame`, with a shot of it.
function(play_to_results play frame shot row)
  math(EXPR panel "${frame} + 40")
  leave_results(${panel} leave)
  run_from_training("${play}${panel} shot ${shot}.png\n${leave}" ROW ${row} ${start_options})
  set(program_output "${program_output}" PARENT_SCOPE)
  set(program_trace "${program_trace}" PARENT_SCOPE)
endfunction()
set(play "")
foreach(figure RANGE 3)
  math(EXPR first "10 + 60 * ${figure}")
  figure_lines(${first} "100;100;300;100;300;300;100;300" lines)
  string(APPEND play "${lines}")
endforeach()
run_from_training("${play}250 shot geometry_last_figure.png\n255 quit\n" ROW 3 ${start_options})
set(figures "")
foreach(line ${program_trace})
  if(line MATCHES "^geometry figure [0-9]+ difficulty 0 vertices [34]:(.*)$")
    string(STRIP "${CMAKE_MATCH_1}" corners)
    string(REPLACE " " "," corners "${corners}")
    list(APPEND figures "${corners}")
  endif()
endforeach()
list(LENGTH figures count)
if(NOT count EQUAL 5)
  message(FATAL_ERROR "the look showed ${count} easy figures, not 5:\n${program_output}")
endif()
expect_restored(114 "^geometry restored difficulty 0 accuracies 4 left 1$" --seed 7)

back_to_data(new_player)
set(play "")
set(figure 0)
foreach(corners ${figures})
  math(EXPR first "10 + 60 * ${figure}")
  string(REPLACE "," ";" corners "${corners}")
  figure_lines(${first} "${corners}" lines)
  string(APPEND play "${lines}")
  math(EXPR figure "${figure} + 1")
endforeach()
# The last figure's comparison accepted at frame 300 is the last move.
expect_run_kept_when_killed(114 geometry_easy "${play}" 300 ROW 3 ${start_options})
set(panel 360)
leave_results(${panel} leave)
run_from_training("${play}49 shot geometry_compare.png\n${panel} shot geometry_results.png\n${leave}"
                  ROW 3 ${start_options})
expect_trace("^shell 114 2$"
             "^geometry compare accuracy 100 level 5 points 400$" "^geometry compare accuracy 100 level 5 points 400$"
             "^geometry compare accuracy 100 level 5 points 400$" "^geometry compare accuracy 100 level 5 points 400$"
             "^geometry compare accuracy 100 level 5 points 400$"
             "^geometry finished score -?[0-9]+ distance 2000 time [0-9]+ figures 5$" "^shell 114 3$"
             "^panel -4$" "^shell 114 5$" "^menu 20150 1$")
# Five figures at the top level, less a point a second.
string(REGEX MATCH "geometry finished score (-?[0-9]+) distance 2000 time ([0-9]+)" done "${program_output}")
math(EXPR expected "2000 - ${CMAKE_MATCH_2}")
if(NOT CMAKE_MATCH_1 EQUAL expected)
  message(FATAL_ERROR "Geometry scored ${CMAKE_MATCH_1} in ${CMAKE_MATCH_2} s; expected ${expected}")
endif()
expect_run_records(User_1.ino geometry_easy SCORE ${CMAKE_MATCH_1} TRAINING)
dump(User_1.ino profile)
dump_section("${profile}" save_mg_manager saved)
if(saved MATCHES "MGID")
  message(FATAL_ERROR "the finished Geometry run is still saved:\n${saved}")
endif()
if(NOT profile MATCHES "\\[geomery_lev_done\\]\n")
  message(FATAL_ERROR "the figures shown were not kept in the profile's bag:\n${profile}")
endif()
message(STATUS "Geometry from the training screen, five figures redrawn by taps: ${done}")
keep_data(geometry_done)

# ---- Geometry from the same start by keys alone: select skips the showing
# time; an arrow wakes the drawing's cursor (6 pixels a step), select sets a
# corner, five steps lead to the next one (past the 20 pixels within which
# select would take up a corner instead); the next-area key goes to OK,
# select accepts the drawing and then the comparison.
back_to_data(new_player)
set(play "")
set(frame 10)
foreach(corners ${figures})
  string(REPLACE "," ";" corners "${corners}")
  list(LENGTH corners count)
  math(EXPR vertices "${count} / 2")
  press(Return 8)
  press(Right 3)
  set(ways Right Down Left)
  foreach(corner RANGE 1 ${vertices})
    press(Return 4)
    if(corner LESS vertices)
      math(EXPR index "${corner} - 1")
      list(GET ways ${index} way)
      foreach(step RANGE 1 5)
        press(${way} 3)
      endforeach()
    endif()
  endforeach()
  math(EXPR frame "${frame} + 20")
  press(Tab 4)
  press(Return 10)
  press(Return 12)
endforeach()
play_to_results("${play}" ${frame} geometry_keys_results 3)
expect_trace("^shell 114 2$" "^geometry compare accuracy " "^geometry compare accuracy " "^geometry compare accuracy "
             "^geometry compare accuracy " "^geometry compare accuracy "
             "^geometry finished score -?[0-9]+ distance [0-9]+ time [0-9]+ figures 5$" "^shell 114 3$"
             "^panel -4$" "^shell 114 5$" "^menu 20150 1$")
message(STATUS "Geometry from the same start, five figures drawn by keys alone")
back_to_data(geometry_done)

include(${CMAKE_CURRENT_LIST_DIR}/../iv/iv_played.cmake)
