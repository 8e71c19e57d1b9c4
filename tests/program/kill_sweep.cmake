# The kill sweep's starts, then the sweep (tovali_kill_sweep): the first
# start's name, typed and confirmed on a fresh folder, and the starts the
# twelve games' scenarios left (sweep_start: each game's last move, CR's
# ending the day).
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
