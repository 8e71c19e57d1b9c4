# The daily training list's arrows by pen, for a player whose list holds all
# twelve games (more rows than the list shows): five taps of the lower arrow
# bring up every row below Rolling ball, five of the upper arrow bring the list
# back to the picture it began with. Both ways a pen arrives: as a window's
# click (press and release before one frame, which used to move the list
# not at all) and held a frame; the two ways show the same rows.
include(${SCRIPTS}/scenario_support.cmake)

file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #GUES #MEMO #ARIT #ENCY #MATC #MINE #NUMB #BALL #SUDO #QUAD #PAIR #GEOM\n")
run_program(first_start.txt 50)
pass_first_start()

# The arrows stand above and below the list, at 120 164 and 120 700; taps
# come half a second apart, past the double tap's reach.
set(script "3 key Return\n50 shot top.png\n")
set(frame 60)
foreach(way click tap)
  foreach(arrow 700 164)
    foreach(time RANGE 1 5)
      string(APPEND script "${frame} ${way} 120 ${arrow}\n")
      math(EXPR frame "${frame} + 15")
    endforeach()
    math(EXPR frame "${frame} + 20")
    string(APPEND script "${frame} shot ${way}_${arrow}.png\n")
    math(EXPR frame "${frame} + 5")
  endforeach()
endforeach()
math(EXPR last "${frame} + 5")
string(APPEND script "${last} quit\n")
file(WRITE ${WORK}/arrows.txt "${script}")
run_program(${WORK}/arrows.txt ${last})

foreach(shot top click_700 click_164 tap_700 tap_164)
  file(SHA256 ${WORK}/${shot}.png ${shot})
endforeach()
if(click_700 STREQUAL top)
  message(FATAL_ERROR "clicks on the lower arrow did not move the list")
endif()
if(NOT tap_700 STREQUAL click_700)
  message(FATAL_ERROR "taps held a frame showed other rows than clicks (tap_700.png, click_700.png)")
endif()
if(NOT click_164 STREQUAL top OR NOT tap_164 STREQUAL top)
  message(FATAL_ERROR "the upper arrow did not bring the list back (top.png, click_164.png, tap_164.png)")
endif()
message(STATUS "the arrows showed the rows below and brought them back, by click and by tap")
