# The kill sweep's starts, then the sweep (tovali_kill_sweep): the first
# start's name, typed and confirmed on a fresh folder, the starts the
# twelve games' scenarios left (sweep_start: each game's last move, CR's
# ending the day) and the assessment's mark that first_day left (its last
# game's last move). Then the sweep's own judge on a start that keeps the
# half of a pair it took, which it must fail.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

file(MAKE_DIRECTORY ${WORK}/fresh)
string(CONCAT starts "first_start_name\tname\t${WORK}/fresh\t1\t32\t92\t|menu 20054 0\tAnn\t"
              "3 tap 240 700;15 tap 337 372;25 text Ann;32 key Return\n")
file(GLOB game_starts ${GAMES_WORK}/*/scenario_*/sweep_1[0-9][0-9].txt)
set(games "")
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
file(WRITE ${WORK}/starts.txt "${starts}")

execute_process(
  COMMAND ${SWEEP} --res-dir ${RES_DIR} --work ${WORK}/sweep --program ${TOVALI} --starts ${WORK}/starts.txt
          --every ${SWEEP_EVERY}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 800)
message("${out}")
if(NOT status EQUAL 0 OR err MATCHES "runtime error|AddressSanitizer")
  message(FATAL_ERROR "the kill sweep failed (${status}):\n${err}")
endif()

# A restart that takes Game.ino's half of a pair, saves Game.ino from it
# and leaves the half (the fault the second restart is there to see): the
# sweep must fail on it, or its judge has gone blind.
execute_process(
  COMMAND ${SWEEP} --res-dir ${RES_DIR} --work ${WORK}/blind --program ${CMAKE_CURRENT_LIST_DIR}/kill_sweep_half_kept.sh
          --starts ${WORK}/starts.txt --only first_start_name
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 300)
if(status EQUAL 0 OR NOT out MATCHES "the restart left Game.ino.pair" OR
   NOT out MATCHES "the volume set after the first restart is undone by the second")
  message(FATAL_ERROR "the sweep did not see a restart that keeps the half it took (${status}):\n${out}\n${err}")
endif()
message("the sweep fails a restart that keeps the half of a pair it took")
