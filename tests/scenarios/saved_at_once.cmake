# Progress reaches the disk as soon as it is made, and wherever the player's
# data folder is, on the real program headless with the build's archives: a
# finished quick-play run is saved before its results panel shows, so a kill
# there neither loses it nor brings an older save of it back; a save that
# fails is told on screen; a data folder deeper than the handheld's path
# limit and one named with a backslash are used as named.
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<this folder> -P saved_at_once.cmake
include(${CMAKE_CURRENT_LIST_DIR}/scenario_support.cmake)

# ---- a player whose quick play of MS was saved mid-game: a known easy
# board of 5 bombs, no cell open yet; one tap in its empty middle opens
# every safe cell.
set(board "49 2 0 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 1 0 1 0 1 0 0 0 0 0 1 0 3 2 0 2 0 0 1 0 0 0 0 0 1 2 0 2 0")
write_saved_game("IntGameName = ms_easy\nMGID = 1070\nMGFlags = 1\nDifficulty = 0\nmg_game_state = 2\nm_nDifficulty = 0\nm_nGameOverFlag = 0\nm_cyclesToGameOver = 0\nm_enGameMode = 0\nbFirstClick = 0\nFIELD_WIDTH = 7\nFIELD_HEIGHT = 7\nm_nBombsCount = 5\nm_nDestroyedBombsCount = 0\nm_nFlagsOnFieldCount = 0\nms_saved_field = ${board}\nm_nPlayTime = 0\nm_nRightAnswersCount = 0\nm_nWrongAnswersCount = 0\nnFlagBtnStateID = 2\n")
file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #MINE\n")
keep_data(mid_game)

# The records of today's runs of MS in the profile's daily log.
function(count_ms_runs out_var)
  dump(User_1.ino user)
  dump_section("${user}" dlog_ms_easy dlog)
  string(REGEX MATCHALL "(^|\n)[0-9]+ = " runs "${dlog}")
  list(LENGTH runs count)
  set(${out_var} ${count} PARENT_SCOPE)
endfunction()

# ---- the board cleared, killed with the results panel on screen
file(WRITE ${WORK}/clear_and_kill.txt "70 tap 240 374\n180 kill\n")
run_killed_program(${WORK}/clear_and_kill.txt 190)
expect_trace("^ms done (-?[0-9]+) 44 0 [0-9]+$" "^shell 107 3$" "^panel -4$")
string(REGEX MATCH "trace: ms done (-?[0-9]+) 44 0" done "${program_output}")
set(score ${CMAKE_MATCH_1})
expect_run_records(User_1.ino ms_easy SCORE ${score})
count_ms_runs(runs)
if(NOT runs EQUAL 1)
  message(FATAL_ERROR "killed on the results panel: ${runs} runs of MS recorded, not 1")
endif()

# ---- the next start shows the results again, not the board mid-game, and
# leaving them counts nothing a second time
leave_results(70 leave)
file(WRITE ${WORK}/leave_results.txt "${leave}")
run_program(${WORK}/leave_results.txt 110)
expect_trace("^shell 107 3$" "^shell 107 5$")
if(program_output MATCHES "trace: shell 107 2")
  message(FATAL_ERROR "the older mid-game save of the finished run came back:\n${program_output}")
endif()
count_ms_runs(runs)
dump(User_1.ino user)
dump_section("${user}" save_mg_manager saved)
if(NOT runs EQUAL 1 OR saved MATCHES "MGID")
  message(FATAL_ERROR "after the restored results: ${runs} runs recorded, the run still saved:\n${saved}")
endif()
message(STATUS "a run killed on its results panel: kept, counted once, its results shown again")

# ---- a save that fails (a folder stands at the profile's temporary name)
# is told on screen when the run ends, once
back_to_data(mid_game)
file(MAKE_DIRECTORY ${data}/User_1.ino.pair.tmp/blocked)
file(WRITE ${WORK}/clear_unsaved.txt "70 tap 240 374\n172 shot save_failed.png\n180 quit\n")
run_program(${WORK}/clear_unsaved.txt 190)
expect_trace("^ms done -?[0-9]+ 44 0 [0-9]+$" "^box Progress not saved$" "^shell 107 3$")
string(REGEX MATCHALL "trace: box " boxes "${program_output}")
list(LENGTH boxes shown)
if(NOT shown EQUAL 1 OR NOT program_output MATCHES "User_1.ino\" could not be written"
   OR NOT EXISTS ${WORK}/save_failed.png)
  message(FATAL_ERROR "a failed save was not told once on screen (${shown} boxes):\n${program_output}")
endif()
message(STATUS "a save that fails is told on screen")

# ---- a data folder path of 300 characters and more
string(REPEAT a 120 first)
string(REPEAT b 120 second)
set(data ${WORK}/${first}/${second}/data)
string(LENGTH "${data}/User_1.ino" length)
if(length LESS 300)
  string(REPEAT c 60 third)
  set(data ${data}/${third})
endif()
file(MAKE_DIRECTORY ${data})
run_program(first_start.txt 50)
dump(Game.ino game)
if(NOT EXISTS ${data}/User_1.ino OR NOT game MATCHES "1_name = Ann\n" OR program_output MATCHES "could not be written")
  message(FATAL_ERROR "a deep data folder was not saved in:\n${program_output}")
endif()
message(STATUS "a data folder path of 300 characters and more saves")

# ---- a backslash in the data folder's name is an ordinary character
set(data "${WORK}/a\\b/data")
run_program(first_start.txt 50)
execute_process(COMMAND test -f "${data}/User_1.ino" RESULT_VARIABLE missing)
if(missing OR EXISTS ${WORK}/a)
  file(GLOB made RELATIVE ${WORK} ${WORK}/*)
  message(FATAL_ERROR "the folder \"a\\b\" was not used as named (made: ${made})\n${program_output}")
endif()
dump(User_1.ino profile)
if(NOT profile MATCHES "name = Ann\n")
  message(FATAL_ERROR "the profile in \"a\\b/data\" is not Ann's:\n${profile}")
endif()
message(STATUS "a data folder named with a backslash is used as named")
