# A saved run whose state ends it as soon as it is loaded: a training run of
# AntHead closed on its best three (recorded, the score 350: four right
# picks at 100, three wrong at -10, 20 seconds at -1), then Game.ino
# lost before the next start, so its best list is gone and the best three
# cannot show. The next start passes the run on to its end and back to the
# training screen, which must stay on screen and take taps: the player
# starts AntHead from it.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

write_saved_game("IntGameName = ant_head_easy\nMGID = 1010\nMGFlags = 2\nDifficulty = 0\nPassGameCount = 1\n\
PlayerScore = 350\nPlayerDistance = 350\nPlayerTime = 20\nparam = 4 3 0 0 0 0 0 0\nRunRecorded = 1\nmg_game_state = 4\n")
file(REMOVE ${data}/Game.ino)

# The box that says the player was listed again in the new Game.ino closed,
# the title skipped; the first row of the training list, then Start.
file(WRITE ${WORK}/returning.txt "3 tap 240 487\n8 tap 240 700\n60 tap 116 211\n70 tap 387 540\n100 shot training.png\n110 quit\n")
run_program(${WORK}/returning.txt 120)
expect_trace("^shell 101 4$" "^shell 101 5$" "^menu 20150 1$" "^shell 101 0$")
dump(User_1.ino profile)
dump_section("${profile}" save_mg_manager saved)
if(saved MATCHES "mg_game_state = [45]")
  message(FATAL_ERROR "the ended run is still saved:\n${saved}")
endif()
message(STATUS "a run saved on its best three, Game.ino lost: the training screen comes back and starts a game")
