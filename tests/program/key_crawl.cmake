# The key crawl's data folders, made as a player makes them, then the crawl
# (tovali_key_crawl) from each start state of its table:
# - "fresh": nothing yet, the first start to come;
# - "new": a player just named on the first start;
# - "returning": that player past the first start, on the daily training;
# - "all_games": as "returning", for a player made while the side file
#   opened every game, so that each game's row in the training list plays;
# - "certified": as "returning", with the training's certificate earned, so
#   that the awards list leads to the diploma, and the certificate link's
#   settings, so that the diploma offers its link;
# - "anthead_played": a player whose day's AntHead is played (--seed 7), so
#   that the next AntHead result shows the best three and CR completes the
#   day.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../games/anthead/anthead_training.cmake)

set(fixtures ${WORK}/fixtures)
file(MAKE_DIRECTORY ${fixtures}/fresh)
run_program(first_start.txt 50)
file(COPY ${data}/ DESTINATION ${fixtures}/new)
pass_first_start()
file(COPY ${data}/ DESTINATION ${fixtures}/returning)

file(REMOVE_RECURSE ${data})
file(MAKE_DIRECTORY ${data})
file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #GUES #MEMO #ARIT #ENCY #MATC #MINE #NUMB #BALL #SUDO #QUAD #PAIR #GEOM\n")
run_program(first_start.txt 50)
pass_first_start()
file(COPY ${data}/ DESTINATION ${fixtures}/all_games)

file(REMOVE_RECURSE ${data})
file(COPY ${fixtures}/returning/ DESTINATION ${data})
dump(User_1.ino profile)
file(WRITE ${WORK}/certified.txt "${profile}\n[all_done_diploma]\nbt_dimploma = 1\n")
write_data_file(${WORK}/certified.txt User_1.ino)
file(WRITE ${data}/tovali.conf "certificate_host = certificates.example.org\n"
                               "certificate_template = cert:%s;num:%d;name:%s;tovali\n")
file(COPY ${data}/ DESTINATION ${fixtures}/certified)

file(REMOVE_RECURSE ${data})
file(MAKE_DIRECTORY ${data})
play_anthead_training()
file(COPY ${data}/ DESTINATION ${fixtures}/anthead_played)

if(DEFINED CRAWL_FAIL_ON)
  list(APPEND CRAWL_ARGS --fail-on ${CRAWL_FAIL_ON})
endif()
execute_process(
  COMMAND ${CRAWL} --res-dir ${RES_DIR} --work ${WORK}/crawl
          --fixture fresh=${fixtures}/fresh --fixture new=${fixtures}/new --fixture returning=${fixtures}/returning
          --fixture all_games=${fixtures}/all_games --fixture certified=${fixtures}/certified
          --fixture anthead_played=${fixtures}/anthead_played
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
