# A player's first two starts of the real program, headless, on the build's
# archives: the first walks from the title screen through the trainer's
# welcome and the name entry to a saved profile; the second must load that
# profile without asking for a name again. Last, a first start whose profile
# cannot be written must say so and end.
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<this folder> -P first_start.cmake
include(${CMAKE_CURRENT_LIST_DIR}/scenario_support.cmake)

# ---- first start: title, welcome, "Next", the name typed, Enter
run_program(first_start.txt 50)
if(NOT EXISTS ${data}/User_1.ino)
  file(GLOB left RELATIVE ${data} ${data}/*)
  message(FATAL_ERROR "first start: no User_1.ino was written (data folder: ${left})\n${program_output}")
endif()
# What the player types is nobody else's business: never on standard output.
if(program_stdout MATCHES "A.?n.?n")
  message(FATAL_ERROR "first start: the typed name was echoed to standard output:\n${program_stdout}")
endif()
dump(Game.ino game)
if(NOT game MATCHES "1_name *= *Ann\n")
  message(FATAL_ERROR "first start: Game.ino does not name player 1 \"Ann\":\n${game}")
endif()
dump(User_1.ino profile)
if(NOT profile MATCHES "name = Ann\n" OR NOT profile MATCHES "\\) = 1\n")
  message(FATAL_ERROR "first start: User_1.ino is not Ann's new profile:\n${profile}")
endif()
string(REGEX MATCH "guid = [^\n]*" first_guid "${profile}")

# ---- second start: the same input again; with one named player the intro
# loads the profile, so the typing reaches no name entry and makes nothing.
run_program(second_start.txt 60)
foreach(unwanted User_2.ino User_1_error.err)
  if(EXISTS ${data}/${unwanted})
    message(FATAL_ERROR "second start: ${unwanted} exists; the name entry was shown again")
  endif()
endforeach()
dump(Game.ino game)
if(NOT game MATCHES "1_name *= *Ann\n" OR game MATCHES "2_name")
  message(FATAL_ERROR "second start: Game.ino's players changed:\n${game}")
endif()
if(NOT EXISTS ${data}/User_1.ino)
  message(FATAL_ERROR "second start: User_1.ino is gone")
endif()
# The same profile, loaded a second time (the version key counts the loads)
# and saved when the close button ended the run.
dump(User_1.ino profile)
string(REGEX MATCH "guid = [^\n]*" second_guid "${profile}")
if(NOT second_guid STREQUAL first_guid OR NOT profile MATCHES "\\) = 2\n")
  message(FATAL_ERROR "second start: User_1.ino was not loaded as the same profile:\n${profile}")
endif()
message(STATUS "first and second start: profile \"Ann\" created once and loaded again")

# ---- a first start whose profile cannot be written (folders stand where
# the file's temporary copies must go, alone and with Game.ino): the player
# is told, and the box's OK ends the game, so the script's last line never
# runs.
file(REMOVE_RECURSE ${data})
file(MAKE_DIRECTORY ${data}/User_1.ino.tmp/blocked ${data}/User_1.ino.pair.tmp/blocked)
execute_process(
  COMMAND ${TOVALI} --headless --frames 200 --res-dir ${RES_DIR} --data-dir ${data}
          --script ${SCRIPTS}/unwritable_profile.txt ${scenario_check}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  ERROR_VARIABLE err
  TIMEOUT 120)
if(err MATCHES "ERROR: |runtime error|tovali: check: ")
  message(FATAL_ERROR "unwritable profile: the program reported a fault\n${err}")
endif()
if(NOT err MATCHES "Error saving user profile")
  message(FATAL_ERROR "unwritable profile: no error was reported (status ${status})\n${err}")
endif()
if(NOT err MATCHES "before frame 120")
  message(FATAL_ERROR "unwritable profile: the game went on after the error box\n${err}")
endif()
if(EXISTS ${data}/User_1.ino OR NOT EXISTS ${WORK}/unwritable_profile.png)
  message(FATAL_ERROR "unwritable profile: a profile was written, or the error screen was never reached")
endif()
message(STATUS "unwritable profile: reported, and the game ended on OK")
