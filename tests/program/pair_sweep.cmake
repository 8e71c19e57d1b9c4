# The pair sweep (tovali_pair_sweep) over the sweeps' starts
# (sweep_starts.cmake): the renames of pairs' halves failing for good, and
# halves of another installation laid beside the files.
include(${CMAKE_CURRENT_LIST_DIR}/sweep_starts.cmake)

execute_process(
  COMMAND ${SWEEP} --res-dir ${RES_DIR} --work ${WORK}/sweep --program ${TOVALI} --starts ${WORK}/starts.txt
          --from ${PAIR_FROM} --errors ${PAIR_ERRORS} --jobs 4
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 1100)
message("${out}")
if(NOT status EQUAL 0 OR err MATCHES "runtime error|AddressSanitizer")
  message(FATAL_ERROR "the pair sweep failed (${status}):\n${err}")
endif()
