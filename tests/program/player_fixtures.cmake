# The data folders a player makes on the way in, made under ${fixtures} by
# the scenario scripts' means, for the crawls (crawl_fixtures.cmake) and the
# damage sweep (tools/damage_sweep/fixtures.cmake) to start from:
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
# Needs what scenario_support.cmake needs (TOVALI, RESPACK, RES_DIR, WORK,
# SCRIPTS); leaves ${data} behind.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../games/anthead/anthead_training.cmake)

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
