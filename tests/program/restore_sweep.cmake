# The restore sweep's starts, the sweeps' own (sweep_starts.cmake: the
# sweep leaves out the first start's name, which runs no game) and the runs
# from their first frame a scenario left besides (restore_start); then
# the sweep (tovali_restore_sweep). Its judge's own fixtures are tests of
# their own (restore_sweep_judge.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/sweep_starts.cmake)

file(READ ${WORK}/starts.txt starts)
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

