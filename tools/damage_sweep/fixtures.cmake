# The damage sweep's data folders, made once per sweep on the undamaged
# archives as a player makes them (the crawls make the same ones; see
# tests/program/crawl_fixtures.cmake):
# - "fresh": nothing yet, the first start to come;
# - "new": a player just named on the first start;
# - "returning": that player past the first start, on the daily training;
# - "all_games": as "returning", made while the side file opened every game,
#   so that each game's row in the training list plays;
# - "anthead_played": a player whose day's AntHead is played (--seed 7), so
#   that CR completes the day and the calendar shows;
# - "certified": as "returning", with the certificate earned, so that the
#   awards list leads to the diploma, and the certificate link's settings.
# Run with cmake -P and -DTOVALI -DRESPACK -DRES_DIR -DWORK -DSCRIPTS, as a
# scenario is; the folders are left under ${WORK}/fixtures.
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
include(${root}/tests/scenarios/scenario_support.cmake)
include(${root}/tests/games/anthead/anthead_training.cmake)

set(fixtures ${WORK}/fixtures)
file(MAKE_DIRECTORY ${fixtures}/fresh)
run_program(first_start.txt 50)
file(COPY ${data}/ DESTINATION ${fixtures}/new)
pass_first_start()
file(COPY ${data}/ DESTINATION ${fixtures}/returning)
dump(User_1.ino profile)
file(WRITE ${WORK}/certified.txt "${profile}\n[all_done_diploma]\nbt_dimploma = 1\n")
write_data_file(${WORK}/certified.txt User_1.ino)
file(WRITE ${data}/tovali.conf "certificate_host = certificates.example.org\n"
                               "certificate_template = cert:%s;num:%d;name:%s;tovali\n")
file(COPY ${data}/ DESTINATION ${fixtures}/certified)

file(REMOVE_RECURSE ${data})
file(MAKE_DIRECTORY ${data})
file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #GUES #MEMO #ARIT #ENCY #MATC #MINE #NUMB #BALL #SUDO #QUAD #PAIR #GEOM\n")
run_program(first_start.txt 50)
pass_first_start()
file(COPY ${data}/ DESTINATION ${fixtures}/all_games)

file(REMOVE_RECURSE ${data})
file(MAKE_DIRECTORY ${data})
play_anthead_training()
file(COPY ${data}/ DESTINATION ${fixtures}/anthead_played)
foreach(name new returning certified all_games anthead_played)
  file(REMOVE ${fixtures}/${name}/tovali.lock)
endforeach()
