# What must never cost a player their progress, on the real program headless
# with the build's archives: a crash right after the name entry, a profile
# left only as its ".tmp" copy, damaged and unreadable files, a second copy
# of the game on the same folder, a link planted at a save's temporary name,
# a start that fails, the stop signals, and a data folder whose name is not
# UTF-8.
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<this folder> -P lost_progress.cmake
set(data ${WORK}/data)
include(${CMAKE_CURRENT_LIST_DIR}/scenario_support.cmake)

function(fresh_folder)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${data})
endfunction()

# Runs the program on a script and hands back its status and stderr.
function(run script frames)
  run_unjudged(${script} ${ARGN} ${TOVALI} --headless --frames ${frames} --res-dir ${RES_DIR}
               --data-dir ${data} --script ${SCRIPTS}/${script})
  set(status "${status}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_success what)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: the program ended with ${status}\n${err}")
  endif()
endfunction()

# The next start must find Ann: her profile loads by itself, so the name
# entry never shows and no second profile is made.
function(expect_ann_greeted what)
  run(second_start.txt 60)
  expect_success("${what}, next start")
  foreach(unwanted User_2.ino User_1_error.err)
    if(EXISTS ${data}/${unwanted})
      message(FATAL_ERROR "${what}: the next start made ${unwanted}; Ann was not recognised\n${err}")
    endif()
  endforeach()
  dump(User_1.ino profile)
  if(NOT profile MATCHES "name = Ann\n")
    message(FATAL_ERROR "${what}: Ann's profile lost her name:\n${profile}")
  endif()
  dump(Game.ino game)
  if(NOT game MATCHES "1_name = Ann\n")
    message(FATAL_ERROR "${what}: Game.ino no longer lists Ann:\n${game}")
  endif()
endfunction()

# ---- killed right after the name entry: the list is already on disk
fresh_folder()
run(kill_after_name.txt 60)
if(status EQUAL 0)
  message(FATAL_ERROR "kill after the name: the program was not killed\n${err}")
endif()
dump(Game.ino game)
if(NOT game MATCHES "1_name = Ann\n")
  message(FATAL_ERROR "kill after the name: Game.ino does not list Ann:\n${game}")
endif()
expect_ann_greeted("kill after the name")
message(STATUS "killed after the name entry: Ann is greeted at the next start")

# ---- a profile left only as "User_1.ino.tmp" is Ann's profile
fresh_folder()
run(first_start.txt 50)
expect_success("first start")
file(RENAME ${data}/User_1.ino ${data}/User_1.ino.tmp)
expect_ann_greeted("a profile only in its .tmp copy")
message(STATUS "a profile left as its temporary copy is loaded, not replaced")

# ---- a link planted at the temporary name: its target is never written
fresh_folder()
file(WRITE ${WORK}/victim.txt "someone else's file")
file(CREATE_LINK ${WORK}/victim.txt ${data}/User_1.ino.tmp SYMBOLIC)
run(first_start.txt 50)
expect_success("planted link")
file(READ ${WORK}/victim.txt victim)
if(NOT victim STREQUAL "someone else's file" OR IS_SYMLINK ${data}/User_1.ino)
  message(FATAL_ERROR "planted link: the save wrote through the link (\"${victim}\")")
endif()
execute_process(COMMAND stat -c %a ${data}/User_1.ino ${data}/Game.ino OUTPUT_VARIABLE modes)
if(NOT modes STREQUAL "600\n600\n")
  message(FATAL_ERROR "saved files are not private to the player:\n${modes}")
endif()
message(STATUS "a planted link is removed, never written through; saves are 0600")

# ---- damaged files are kept aside under a free name, and the player is told
fresh_folder()
run(first_start.txt 50)
file(MAKE_DIRECTORY ${data}/User_1_error.err)
file(WRITE ${data}/User_1.ino "not a profile")
run(second_start.txt 60)
expect_success("damaged profile")
file(READ ${data}/User_1_error_2.err kept)
if(NOT kept STREQUAL "not a profile" OR NOT err MATCHES "Err:LoadUserSettings\\(\\): [^\n]*User_1_error_2.err")
  message(FATAL_ERROR "damaged profile: not kept aside as User_1_error_2.err, or not said:\n${err}")
endif()
file(WRITE ${data}/Game.ino "not the settings")
file(WRITE ${data}/Game_error.err "an older damaged copy")
run(second_start.txt 60)
expect_success("damaged Game.ino")
file(READ ${data}/Game_error_2.err kept)
file(READ ${data}/Game_error.err older)
if(NOT kept STREQUAL "not the settings" OR NOT older STREQUAL "an older damaged copy" OR
   NOT err MATCHES "Err:LoadGameSettings\\(\\): [^\n]*Game_error_2.err")
  message(FATAL_ERROR "damaged Game.ino: not kept aside as Game_error_2.err, or not said:\n${err}")
endif()
message(STATUS "damaged files are kept under free names and reported")

# ---- a second copy of the game on the same folder writes nothing
fresh_folder()
run(first_start.txt 50)
file(READ ${data}/Game.ino before HEX)
file(READ ${data}/User_1.ino profile_before HEX)
find_program(FLOCK flock REQUIRED)
run(second_start.txt 60 ${FLOCK} ${data}/tovali.lock)
file(READ ${data}/Game.ino after HEX)
file(READ ${data}/User_1.ino profile_after HEX)
if(NOT status EQUAL 1 OR NOT err MATCHES "already running" OR NOT before STREQUAL after OR
   NOT profile_before STREQUAL profile_after)
  message(FATAL_ERROR "second copy: status ${status}, or the files changed:\n${err}")
endif()
message(STATUS "a second copy on the same folder stops and writes nothing")

# ---- a start that fails (no archives) leaves the folder as it was
fresh_folder()
run(first_start.txt 50)
file(READ ${data}/Game.ino before HEX)
file(MAKE_DIRECTORY ${WORK}/no_archives)
execute_process(
  COMMAND ${TOVALI} --headless --frames 10 --res-dir ${WORK}/no_archives --data-dir ${data}
  RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 60)
file(READ ${data}/Game.ino after HEX)
if(NOT status EQUAL 1 OR NOT before STREQUAL after)
  message(FATAL_ERROR "failed start: status ${status}, or Game.ino was rewritten\n${err}")
endif()
file(REMOVE_RECURSE ${data})
execute_process(
  COMMAND ${TOVALI} --headless --frames 10 --res-dir ${WORK}/no_archives --data-dir ${data}
  RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 60)
if(EXISTS ${data}/Game.ino)
  message(FATAL_ERROR "failed first start: a Game.ino was written\n${err}")
endif()
message(STATUS "a failed start writes nothing")

# ---- a Game.ino that cannot be opened stops the start and is left alone
fresh_folder()
file(MAKE_DIRECTORY ${data}/Game.ino)
run(first_start.txt 50)
if(NOT status EQUAL 1 OR NOT IS_DIRECTORY ${data}/Game.ino OR EXISTS ${data}/Game_error.err OR
   NOT err MATCHES "cannot be read")
  message(FATAL_ERROR "unreadable Game.ino: status ${status}\n${err}")
endif()
message(STATUS "an unreadable Game.ino is reported and left alone")

# ---- a data folder that others can read is worth a warning
fresh_folder()
file(CHMOD ${data} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
run(first_start.txt 50)
expect_success("readable folder")
if(NOT err MATCHES "other users can read the data folder")
  message(FATAL_ERROR "readable folder: no warning\n${err}")
endif()

# ---- SIGTERM, SIGHUP and SIGINT end the game as its close button does:
# the exit path saves the player's profile.
string(JOIN " " check_words ${scenario_check})
foreach(signal TERM HUP INT)
  fresh_folder()
  run(first_start.txt 50)
  execute_process(
    COMMAND sh -c "rm -f running.png; \"$0\" --headless ${check_words} --res-dir \"$1\" --data-dir \"$2\" --script \"$3\" & pid=$!; n=0; while [ ! -f running.png ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done; kill -${signal} $pid; wait $pid"
            ${TOVALI} ${RES_DIR} ${data} ${SCRIPTS}/keep_running.txt
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 60)
  # The second load of the profile is counted in it only if the exit saved it.
  dump(User_1.ino profile)
  if(NOT status EQUAL 0 OR NOT profile MATCHES "\\) = 2\n" OR err MATCHES "tovali: check: ")
    message(FATAL_ERROR "SIG${signal}: status ${status}, or the profile was not saved\n${err}\n${profile}")
  endif()
endforeach()
message(STATUS "SIGTERM, SIGHUP and SIGINT save and end the game")

# ---- a data folder whose name is not UTF-8 is refused, not cut short
fresh_folder()
execute_process(
  COMMAND sh -c "\"$0\" --headless --frames 5 --res-dir \"$1\" --data-dir \"$2/data_$(printf '\\377')x\""
          ${TOVALI} ${RES_DIR} ${WORK}
  RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 60)
file(GLOB made RELATIVE ${WORK} ${WORK}/data_*)
if(NOT status EQUAL 1 OR NOT err MATCHES "not valid UTF-8" OR made)
  message(FATAL_ERROR "non-UTF-8 folder: status ${status}, folders made: ${made}\n${err}")
endif()
message(STATUS "a folder name that is not UTF-8 is refused")
