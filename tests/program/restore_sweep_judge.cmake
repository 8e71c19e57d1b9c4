# One half of the restore sweep's judge against a fixture built to trip it
# (restore_sweep.cpp: FIXTURE, its arguments --damage or --say-after): the
# sweep runs the first start that plays a game, from its first frames, and
# must fail with the judge's own words, EXPECTED (a regular expression). A
# judge gone blind to that half lets the fixture through and fails this.
include(${CMAKE_CURRENT_LIST_DIR}/sweep_starts.cmake)

sweep_start_of_kind(run start)
execute_process(
  COMMAND ${SWEEP} --res-dir ${RES_DIR} --work ${WORK}/sweep --starts ${WORK}/starts.txt --only ${start}
          --head 2 --every 1000 ${FIXTURE}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 300)
if(status EQUAL 0 OR NOT out MATCHES "${EXPECTED}")
  message(FATAL_ERROR "the sweep did not report \"${EXPECTED}\" on ${start} with ${FIXTURE} (status ${status}):\n"
                      "${out}\n${err}")
endif()
message("the sweep reports ${FIXTURE} on ${start}")
