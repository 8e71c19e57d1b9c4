# The key crawl's data folders, made as a player makes them, then the crawl
# (tovali_key_crawl) from each start state of its table:
# - "fresh": nothing yet, the first start to come;
# - "new": a player just named on the first start;
# - "returning": that player past the first start, on the daily training.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

set(fixtures ${WORK}/fixtures)
file(MAKE_DIRECTORY ${fixtures}/fresh)
run_program(first_start.txt 50)
file(COPY ${data}/ DESTINATION ${fixtures}/new)
pass_first_start()
file(COPY ${data}/ DESTINATION ${fixtures}/returning)

execute_process(
  COMMAND ${CRAWL} --res-dir ${RES_DIR} --work ${WORK}/crawl
          --fixture fresh=${fixtures}/fresh --fixture new=${fixtures}/new --fixture returning=${fixtures}/returning
          --depth ${CRAWL_DEPTH} ${CRAWL_ARGS}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 800)
message("${out}")
if(NOT status EQUAL 0 OR err MATCHES "runtime error|AddressSanitizer")
  message(FATAL_ERROR "the key crawl failed (${status}):\n${err}")
endif()
