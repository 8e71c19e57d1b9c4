# A start without a display, as from a text console or an ssh session without
# forwarding: SDL would fall back to a driver that draws into memory, and the
# game would run unseen until killed, having written a new player list. The
# program must say so in one line, the only one on standard error (not after
# what SDL's drivers say of their own search: without XDG_RUNTIME_DIR the
# Wayland library names it), end with a failure status and leave the data
# folder and its parent unmade. The same start with --headless runs as usual.
#
# Where SDL finds a display of its own without these variables (a console
# with direct access to the graphics device), this start opens it instead.
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<this folder> -P no_display.cmake
include(${CMAKE_CURRENT_LIST_DIR}/scenario_support.cmake)

set(folder ${WORK}/unmade/data)
# --frames: a start that wrongly went on ends on its own, and fails below.
set(no_display ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
               --unset=XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy)
execute_process(
  COMMAND ${no_display} ${TOVALI} --frames 5 --res-dir ${RES_DIR} --data-dir ${folder}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 120)
if(status EQUAL 0 OR NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "a start without a display ended with \"${status}\", not a failure\n${out}${err}")
endif()
# (The line is matched whole: it may hold a ';', which a list would split.)
if(NOT err MATCHES "^tovali: no display[^\n]*--headless[^\n]*\n$")
  message(FATAL_ERROR "a start without a display must say so in one line that offers --headless, "
                      "and say nothing else:\n${err}")
endif()
if(EXISTS ${WORK}/unmade)
  file(GLOB_RECURSE written LIST_DIRECTORIES true ${WORK}/unmade/*)
  message(FATAL_ERROR "a start without a display made its data folder: ${WORK}/unmade ${written}")
endif()

execute_process(
  COMMAND ${no_display} ${TOVALI} --headless --check --frames 5 --res-dir ${RES_DIR} --data-dir ${data}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 120)
if(NOT status EQUAL 0 OR NOT EXISTS ${data}/Game.ino)
  message(FATAL_ERROR "with --headless the start needs no display, yet it ended with ${status}\n${out}${err}")
endif()
