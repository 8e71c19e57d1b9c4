# The restore sweep's starts, the twelve games' runs the scenarios left
# (sweep_start), the assessment's last game that first_day left and the runs
# from their first frame a scenario left besides (restore_start); then
# the sweep (tovali_restore_sweep), and its judge on one start with a key
# every saved run holds damaged, which it must find refused.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

file(GLOB game_starts ${GAMES_WORK}/*/scenario_*/sweep_1[0-9][0-9].txt)
set(games "")
set(starts "")
foreach(path IN LISTS game_starts)
  get_filename_component(file ${path} NAME_WE)
  list(FIND games ${file} seen)
  if(seen EQUAL -1)
    list(APPEND games ${file})
    file(READ ${path} line)
    string(APPEND starts "${line}")
  endif()
endforeach()
list(LENGTH games count)
if(NOT count EQUAL 12)
  message(FATAL_ERROR "the games' scenarios left ${count} starts, not twelve: ${games}")
endif()
set(mark_start ${TRAINING_WORK}/scenario_first_day/sweep_mark.txt)
if(NOT EXISTS ${mark_start})
  message(FATAL_ERROR "first_day left no start of the assessment's mark (${mark_start})")
endif()
file(READ ${mark_start} line)
string(APPEND starts "${line}")
# Runs from their first frame where a game's sweep start begins in play.
file(GLOB restore_starts ${GAMES_WORK}/*/scenario_*/restore_1[0-9][0-9].txt)
foreach(path IN LISTS restore_starts)
  file(READ ${path} line)
  string(APPEND starts "${line}")
endforeach()
file(WRITE ${WORK}/starts.txt "${starts}")

execute_process(
  COMMAND ${SWEEP} --res-dir ${RES_DIR} --work ${WORK}/sweep --starts ${WORK}/starts.txt --every ${SWEEP_EVERY} --jobs 4
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 600)
message("${out}")
if(NOT status EQUAL 0 OR err MATCHES "runtime error|AddressSanitizer")
  message(FATAL_ERROR "the restore sweep failed (${status}):\n${err}")
endif()

# A run whose flags no run has is refused by the manager: the sweep must say
# so, or its judge has gone blind.
file(STRINGS ${WORK}/starts.txt lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^\t]+)\t")
    set(name ${CMAKE_MATCH_1})
    break()
  endif()
endforeach()
execute_process(
  COMMAND ${SWEEP} --res-dir ${RES_DIR} --work ${WORK}/blind --starts ${WORK}/starts.txt --only ${name}
          --head 2 --every 1000 --damage MGFlags=9
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 300)
if(status EQUAL 0 OR NOT out MATCHES "refused: The saved game is refused \\(MGFlags is out of range\\)")
  message(FATAL_ERROR "the sweep did not see a damaged run refused (${status}):\n${out}\n${err}")
endif()
message("the sweep sees a damaged run refused")
