# The kill sweep (tovali_kill_sweep) over its starts (sweep_starts.cmake).
# Its judges are held by kill_sweep_judge.cmake, each against a restart
# built to trip it.
include(${CMAKE_CURRENT_LIST_DIR}/sweep_starts.cmake)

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
