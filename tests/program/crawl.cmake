# One crawl (-DCRAWL, the key crawl's or the tap crawl's program) from the
# data folders and start states crawl_fixtures.cmake made (-DFIXTURES, its
# folder): its report is printed, and the test fails when it finds a fault of
# a kind it is told to fail on, or when a sanitizer spoke.
foreach(var CRAWL FIXTURES RES_DIR WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${CMAKE_SCRIPT_MODE_FILE} needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${FIXTURES}/crawl_args.txt args)
if(DEFINED CRAWL_DEPTH)
  list(APPEND args --depth ${CRAWL_DEPTH})
endif()
if(CRAWL_SKIP)
  list(APPEND args ${CRAWL_SKIP})
endif()
# OFF: the walk without the check mode's looks at every frame.
if(DEFINED CRAWL_LOOKS AND NOT CRAWL_LOOKS)
  list(APPEND args --skip-looks)
endif()
if(DEFINED CRAWL_FAIL_ON)
  list(APPEND args --fail-on ${CRAWL_FAIL_ON})
endif()
execute_process(
  COMMAND ${CRAWL} --res-dir ${RES_DIR} --work ${WORK}/crawl ${args}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  # A guard against a walk that never ends (each step has its own minute);
  # the two crawls run side by side, on a machine that may be busy.
  TIMEOUT 1700)
message("${out}")
if(NOT status EQUAL 0 OR err MATCHES "runtime error|AddressSanitizer")
  message(FATAL_ERROR "the crawl failed (${status}):\n${err}")
endif()
