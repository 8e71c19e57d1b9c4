# The damage sweep's data folders, made once per sweep on the undamaged
# archives as a player makes them: the crawls' own (fresh, new, returning,
# all_games, certified, anthead_played; see
# tests/program/player_fixtures.cmake, read from the source tree when this
# runs, as the scenario scripts are), each without the lock its run left.
# Run with cmake -P and -DTOVALI -DRESPACK -DRES_DIR -DWORK -DSCRIPTS, as a
# scenario is; the folders are left under ${WORK}/fixtures.
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(fixtures ${WORK}/fixtures)
include(${root}/tests/program/player_fixtures.cmake)
foreach(name new returning certified all_games anthead_played)
  file(REMOVE ${fixtures}/${name}/tovali.lock)
endforeach()
