# tools/test.sh's test step (tools/run-tests.sh, -DRUN_TESTS) on build
# folders made here (in -DWORK): one where ctest finds no test must fail,
# as a run that tested nothing is no pass; one with a passing test must
# pass, so that the failure is the missing tests' and not the script's.
foreach(var RUN_TESTS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${CMAKE_SCRIPT_MODE_FILE} needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})

# Runs the step on the folder `name`, whose test list is `tests`; sets
# status and said (what it printed).
macro(run_step name tests)
  file(WRITE ${WORK}/${name}/CTestTestfile.cmake "${tests}\n")
  execute_process(COMMAND bash ${RUN_TESTS} ${WORK}/${name} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  set(said "${out}${err}")
endmacro()

run_step(no_tests "# no test here")
if(status EQUAL 0)
  message(FATAL_ERROR "the test step passed where no test was found:\n${said}")
elseif(NOT said MATCHES "No tests were found")
  message(FATAL_ERROR "the test step failed (${status}), but not for the missing tests:\n${said}")
endif()

run_step(one_test "add_test(passes \"${CMAKE_COMMAND}\" -E true)")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the test step failed (${status}) on a passing test:\n${said}")
endif()
