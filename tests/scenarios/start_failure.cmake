# A start that cannot go on says why in a box, not only on standard error
# (started from a desktop, that reaches no one), on the real program headless
# with the build's archives: a data folder that cannot be used (its parent a
# regular file, a folder where the lock file goes, a Game.ino that cannot be
# read) and a resource folder without archives. Each shows the box, ends
# with status 1 and writes nothing; the box is answered by a key or the pen
# and the program ends then, not at its last frame.
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<this folder> -P start_failure.cmake
include(${CMAKE_CURRENT_LIST_DIR}/scenario_support.cmake)

# Runs the program on the script text `script` with the data folder `folder`
# and the resource folder `res`; hands back status, stderr and the trace.
function(run_failed_start folder res script)
  file(WRITE ${WORK}/failed_start.txt "${script}")
  run_unjudged("the failed start" ${TOVALI} --headless --trace --frames 600 --res-dir ${res}
               --data-dir ${folder} --script ${WORK}/failed_start.txt)
  set(status "${status}" PARENT_SCOPE)
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

# What a folder holds, names and contents, to compare before and after. The
# lock file, taken before Game.ino is read, holds nothing and may stay.
function(folder_state folder out_var)
  set(state "")
  if(EXISTS ${folder})
    file(GLOB_RECURSE files LIST_DIRECTORIES true ${folder}/*)
    list(FILTER files EXCLUDE REGEX "/tovali\\.lock$")
    list(SORT files)
    foreach(path IN LISTS files)
      string(APPEND state "${path}\n")
      if(NOT IS_DIRECTORY ${path})
        file(READ ${path} bytes HEX)
        string(APPEND state "${bytes}\n")
      endif()
    endforeach()
  endif()
  set(${out_var} "${state}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK}/no_archives)
file(WRITE ${WORK}/parent_file "a regular file")
file(MAKE_DIRECTORY ${WORK}/lock_folder/tovali.lock)
file(MAKE_DIRECTORY ${WORK}/game_folder/Game.ino)
file(MAKE_DIRECTORY ${WORK}/fresh)

# The pen's answer: the box is centred and as tall as its text, which names
# the scratch folder, so the pen walks down the middle of the screen until
# it meets OK (the box takes every tap, and only OK answers it).
set(pen_taps "")
foreach(step RANGE 0 30)
  math(EXPR frame "10 + 3 * ${step}")
  math(EXPR y "300 + 10 * ${step}")
  string(APPEND pen_taps "${frame} tap 240 ${y}\n")
endforeach()
# Each failure, then the ways the box is answered: a shot while it shows;
# the answer; a late step the run must never reach.
set(cases
    "parent_file/data|${RES_DIR}|Not a directory|10 key Return"
    "lock_folder|${RES_DIR}|Is a directory|10 key Escape"
    "game_folder|${RES_DIR}|Game.ino cannot be read|pen"
    "fresh|${WORK}/no_archives|no usable resource set|pen")
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 res)
  list(GET fields 2 reason)
  list(GET fields 3 answer)
  if(answer STREQUAL "pen")
    set(answer "${pen_taps}")
  endif()
  string(REGEX REPLACE "/.*" "" top ${name})
  folder_state(${WORK}/${top} before)
  file(READ ${WORK}/parent_file parent_before)
  file(REMOVE ${WORK}/shown.png)
  run_failed_start(${WORK}/${name} ${res} "5 shot shown.png\n${answer}\n500 shot late.png\n")
  folder_state(${WORK}/${top} after)
  file(READ ${WORK}/parent_file parent_after)
  if(NOT status EQUAL 1 OR NOT output MATCHES "trace: box The game cannot start\n"
     OR NOT output MATCHES "${reason}")
    message(FATAL_ERROR "${name}: status ${status}, or no box with the reason \"${reason}\":\n${output}")
  endif()
  if(NOT EXISTS ${WORK}/shown.png OR EXISTS ${WORK}/late.png OR NOT output MATCHES "did not run")
    message(FATAL_ERROR "${name}: the box was not shown, or its answer did not end the program:\n${answer}\n${output}")
  endif()
  if(NOT before STREQUAL after OR NOT parent_before STREQUAL parent_after)
    message(FATAL_ERROR "${name}: the failed start wrote in the data folder:\nbefore:\n${before}\nafter:\n${after}")
  endif()
  file(RENAME ${WORK}/shown.png ${WORK}/${top}.png)
  message(STATUS "${name}: the box says \"${reason}\"; its answer ends the program with status 1")
endforeach()

# A start that cannot run makes nothing before it knows it can: without usable
# archives its data folder stays unmade, and the folder's parents with it,
# whether the folder is named or is the default under the home (a mistyped
# --res-dir and no --data-dir, as a player would start it).
file(WRITE ${WORK}/answered.txt "10 key Return\n")
set(unmade_cases
    "no archives|${WORK}/absent|--res-dir ${WORK}/no_archives --data-dir ${WORK}/absent/data"
    "a mistyped --res-dir|${WORK}/home|--res-dir ${WORK}/no_archivs")
foreach(row IN LISTS unmade_cases)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 what)
  list(GET fields 1 unmade)
  list(GET fields 2 folders)
  separate_arguments(folders UNIX_COMMAND "${folders}")
  run_unjudged("${what}" ${CMAKE_COMMAND} -E env HOME=${WORK}/home --unset=XDG_DATA_HOME
               --unset=TOVALI_DATA_DIR --unset=TOVALI_RES_DIR
               ${TOVALI} --headless --trace --frames 600 ${folders} --script ${WORK}/answered.txt)
  if(NOT status EQUAL 1 OR NOT "${out}${err}" MATCHES "trace: box The game cannot start\n")
    message(FATAL_ERROR "${what}: status ${status}, or no box:\n${out}${err}")
  endif()
  if(EXISTS ${unmade})
    file(GLOB_RECURSE made LIST_DIRECTORIES true ${unmade}/*)
    message(FATAL_ERROR "${what}: the failed start made ${unmade}: ${made}")
  endif()
  message(STATUS "${what}: the failed start made no data folder")
endforeach()

# A folder whose name is not UTF-8 (the data folder named, the resource
# folder named, the data folder under such a HOME) is refused in the same
# box, before any folder is read or made: the program keeps paths as text,
# and the name would reach the disk as another folder's. The bytes go
# through a shell, which hands them on as they are.
string(JOIN " " check_words ${scenario_check})
file(WRITE ${WORK}/failed_start.txt "5 shot shown.png\n10 key Return\n500 shot late.png\n")
set(bad_byte_cases
    "a data folder|bad_data_|--res-dir \"$1\" --data-dir \"$2/bad_data_$(printf '\\377')x/data\""
    "a resource folder|bad_res_|--res-dir \"$2/bad_res_$(printf '\\377')x\" --data-dir \"$2/bad_res_data\""
    "a HOME|bad_home_|--res-dir \"$1\"")
foreach(row IN LISTS bad_byte_cases)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 what)
  list(GET fields 1 stem)
  list(GET fields 2 folders)
  file(REMOVE ${WORK}/shown.png)
  execute_process(
    COMMAND sh -c "env -u TOVALI_DATA_DIR -u TOVALI_RES_DIR -u XDG_DATA_HOME HOME=\"$2/bad_home_$(printf '\\377')x\" \"$0\" --headless --trace ${check_words} --frames 600 --script \"$2/failed_start.txt\" ${folders}"
            ${TOVALI} ${RES_DIR} ${WORK}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  set(output "${out}${err}")
  if(err MATCHES "runtime error|AddressSanitizer|tovali: check: ")
    message(FATAL_ERROR "${what}: the program reported a fault\n${err}")
  endif()
  if(NOT status EQUAL 1 OR NOT output MATCHES "trace: box The game cannot start\n"
     OR NOT err MATCHES "tovali: The [a-z]+ folder \"[^\n]*\\\\xFFx[^\n]*\" has a name that is not valid UTF-8")
    message(FATAL_ERROR "${what} not UTF-8: status ${status}, or no box naming the folder:\n${output}")
  endif()
  if(NOT EXISTS ${WORK}/shown.png OR EXISTS ${WORK}/late.png OR NOT output MATCHES "did not run")
    message(FATAL_ERROR "${what} not UTF-8: the box was not shown, or its answer did not end the program:\n${output}")
  endif()
  file(GLOB made RELATIVE ${WORK} ${WORK}/${stem}*)
  if(made)
    message(FATAL_ERROR "${what} not UTF-8: the refused start made ${made}")
  endif()
  message(STATUS "${what} whose name is not UTF-8: refused in the box, nothing made")
endforeach()
