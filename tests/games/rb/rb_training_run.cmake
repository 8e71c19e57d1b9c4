# RB in the real program, with a fixed seed, from the daily training screen,
# on a data folder whose side file opens RB ("pregames" naming "#BALL"). The
# player knows the levels' shortest solutions, as the level tool wrote them
# beside each level in res/layout/rb_levels.ini: the first push of a level
# is made with the pen (a tap beyond the ball in the push's direction), the
# others with the arrow keys. On the second level the ball is first rolled
# off the field (a try lost). After the run's last level the results panel
# is passed by keys and the player is back on the training screen with the
# run recorded.
include(${SCRIPTS}/scenario_support.cmake)

file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #BALL\n")
run_program(first_start.txt 50)
pass_first_start()

file(READ ${SCRIPTS}/../../res/layout/rb_levels.ini levels_text)
# The easy levels --seed 7 gives the run, in order.
set(levels 1 0 9)

# The field's cells are 24 pixels, the field at (24, 136) on the screen.
set(play "")
set(frame 10)
set(expected "")
set(count 3)
foreach(level IN LISTS levels)
  string(REGEX MATCH "# easy level ${level}: [0-9]+ pushes, shortest ([UDLR]+)\n\\[rb_lev_l0_${level}\\]\n([^[]*)"
         found "${levels_text}")
  if(NOT found)
    message(FATAL_ERROR "rb_levels.ini has no shortest solution for easy level ${level}")
  endif()
  set(solution ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "rbrow_[0-9]+ = [^\n]*" rows "${CMAKE_MATCH_2}")
  foreach(row IN LISTS rows)
    if(row MATCHES "^rbrow_([0-9]+) = (.*)$")
      string(FIND "${CMAKE_MATCH_2}" "*" column)
      if(NOT column EQUAL -1)
        math(EXPR ball_x "24 + 24 * ${column} + 12")
        math(EXPR ball_y "136 + 24 * (${CMAKE_MATCH_1} - 1) + 12")
      endif()
    endif()
  endforeach()
  list(APPEND expected "^rb level ${count} rb_lev_l0_${level}$")
  math(EXPR count "${count} - 1")
  if(level EQUAL 0)
    # Off the field's left edge from the start: the ball comes back there.
    string(APPEND play "${frame} key Left\n")
    math(EXPR frame "${frame} + 30")
  endif()
  string(LENGTH "${solution}" pushes)
  math(EXPR last "${pushes} - 1")
  foreach(i RANGE ${last})
    string(SUBSTRING "${solution}" ${i} 1 push)
    if(i EQUAL 0)
      set(x ${ball_x})
      set(y ${ball_y})
      if(push STREQUAL "U")
        math(EXPR y "${y} - 100")
      elseif(push STREQUAL "D")
        math(EXPR y "${y} + 100")
      elseif(push STREQUAL "L")
        math(EXPR x "${x} - 100")
      else()
        math(EXPR x "${x} + 100")
      endif()
      string(APPEND play "${frame} tap ${x} ${y}\n")
    else()
      string(REPLACE "U" "Up" key "${push}")
      string(REPLACE "D" "Down" key "${key}")
      string(REPLACE "L" "Left" key "${key}")
      string(REPLACE "R" "Right" key "${key}")
      string(APPEND play "${frame} key ${key}\n")
    endif()
    math(EXPR frame "${frame} + 30")
  endforeach()
  math(EXPR frame "${frame} + 10")
endforeach()
math(EXPR panel "${frame} + 40")
math(EXPR select "${panel} + 3")
math(EXPR back "${panel} + 30")
string(APPEND play "${panel} shot rb_results.png\n${panel} key Down\n${select} key Return\n"
                   "${back} shot rb_training.png\n${back} quit\n")
# RB comes third in the list, after the games a new player has opened.
run_from_training("${play}" ROW 2 --seed 7)
expect_trace("^shell 109 0$" "^trainer rb_help$" "^shell 109 2$" ${expected}
             "^rb done -?[0-9]+ [0-9]+ 1$" "^shell 109 3$" "^panel -4$" "^shell 109 5$" "^menu 20150 1$")
string(REGEX MATCH "rb done (-?[0-9]+) " done "${program_output}")
expect_run_records(User_1.ino rb_easy SCORE ${CMAKE_MATCH_1} TRAINING)
message(STATUS "RB from the training screen through its levels by pen and keys, one try lost: ${done}")
