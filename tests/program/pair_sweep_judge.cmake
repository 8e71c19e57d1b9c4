# One judge of the pair sweep against a restart built to trip it
# (kill_sweep_stand_in.cpp, its fault FAULT): the sweep runs the start
# START with the stand-in as the program it starts again, and must fail
# with the judge's own words, each regular expression of EXPECTED (joined
# by " && ") in its report. A judge gone blind lets the fault through and
# fails this.
include(${CMAKE_CURRENT_LIST_DIR}/sweep_starts.cmake)

set(ENV{KILL_SWEEP_PROGRAM} ${TOVALI})
set(ENV{KILL_SWEEP_FAULT} ${FAULT})
execute_process(
  COMMAND ${SWEEP} --res-dir ${RES_DIR} --work ${WORK}/sweep --program ${STAND_IN} --starts ${WORK}/starts.txt
          --only ${START} --from ${PAIR_FROM} --jobs 1
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 550)
string(REPLACE " && " ";" expectations "${EXPECTED}")
set(missing "")
foreach(expected IN LISTS expectations)
  if(NOT out MATCHES "${expected}")
    list(APPEND missing "${expected}")
  endif()
endforeach()
if(status EQUAL 0 OR missing)
  message(FATAL_ERROR "the pair sweep did not see the restart's fault ${FAULT} on ${START} (status ${status}; "
                      "not reported: ${missing}):\n${out}\n${err}")
endif()
message("the pair sweep fails a restart that ${FAULT} on ${START}")
