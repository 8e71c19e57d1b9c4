# One failure, one line: on the real program headless with the build's
# archives, each start that cannot go on, each damaged file a start gets
# past and each bad option is said exactly once on standard error, in the
# words the player's box shows; a bad option stops the start with status 2
# and its line names the option.
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<this folder> -P start_lines.cmake
include(${CMAKE_CURRENT_LIST_DIR}/scenario_support.cmake)

find_program(FLOCK flock REQUIRED)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/played ${WORK}/no_archives)

# A data folder with one player, copied afresh for each case.
run_unjudged("the first start" ${TOVALI} --headless --frames 50 --res-dir ${RES_DIR} --data-dir ${WORK}/played
             --script ${SCRIPTS}/first_start.txt)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/played/User_1.ino)
  message(FATAL_ERROR "the first start: status ${status}, or no profile:\n${out}${err}")
endif()

# Each case: what it is | what is done to the copy (none, a file name to
# damage, a folder to put in a file's place, "parent" for a data folder
# below a regular file) | options (';'-free, blank-separated; DATA is the
# copy) | the command put before the program (none, or "lock": the folder
# already locked, as by a running copy) | status | what the line must say.
set(cases
    "a second copy|none|--data-dir DATA|lock|1|The game is already running with the data folder"
    "an unreadable Game.ino|folder Game.ino|--data-dir DATA|none|1|The settings file [^\n]*Game.ino cannot be read"
    "a data folder below a file|parent|--data-dir DATA/data|none|1|cannot be used: Not a directory"
    "a lock that is a folder|folder tovali.lock|--data-dir DATA|none|1|cannot be used: Is a directory"
    "no archives|none|--data-dir DATA --res-dir ${WORK}/no_archives|none|1|no usable resource set"
    "a damaged Game.ino|damage Game.ino|--data-dir DATA|none|0|Game.ino was damaged. It was kept as Game_error.err"
    "a damaged profile|damage User_1.ino|--data-dir DATA --script ${SCRIPTS}/second_start.txt|none|0|User_1.ino is damaged"
    "settings that are not there|none|--data-dir DATA --config ${WORK}/no.conf|none|2|--config [^\n]*no.conf"
    "a remote --net-map|none|--data-dir DATA --net-map scores.example=10.0.0.1:80|none|2|--net-map [^\n]*10.0.0.1"
    "a program folder that is not there|none|--data-dir DATA --program-dir ${WORK}/nowhere|none|2|--program-dir"
    "a frame log that cannot be written|none|--data-dir DATA --frame-log ${WORK}/nowhere/f.tsv|none|2|--frame-log")
set(number 0)
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 what)
  list(GET fields 1 change)
  list(GET fields 2 options)
  list(GET fields 3 before)
  list(GET fields 4 expected)
  list(GET fields 5 said)
  math(EXPR number "${number} + 1")
  set(copy ${WORK}/case_${number})
  file(COPY ${WORK}/played/ DESTINATION ${copy})
  # Private, as the game makes it: else its warning would be a second line.
  file(CHMOD ${copy} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  file(REMOVE ${copy}/tovali.lock)
  if(change MATCHES "^folder (.*)")
    file(REMOVE ${copy}/${CMAKE_MATCH_1})
    file(MAKE_DIRECTORY ${copy}/${CMAKE_MATCH_1})
  elseif(change MATCHES "^damage (.*)")
    file(WRITE ${copy}/${CMAKE_MATCH_1} "not what the game wrote")
  elseif(change STREQUAL "parent")
    file(REMOVE_RECURSE ${copy})
    file(WRITE ${copy} "a regular file")
  endif()
  set(prefix "")
  if(before STREQUAL "lock")
    set(prefix ${FLOCK} ${copy}/tovali.lock)
  endif()
  string(REPLACE "DATA" "${copy}" options "${options}")
  separate_arguments(options UNIX_COMMAND "${options}")
  run_unjudged("${what}" ${prefix} ${TOVALI} --headless --frames 60 --res-dir ${RES_DIR} ${options})
  # The program's own lines; the usage that follows a bad option's line is
  # not one.
  string(REGEX MATCHALL "(^|\n)tovali: " lines "${err}")
  list(LENGTH lines count)
  if(NOT status EQUAL expected OR NOT count EQUAL 1 OR NOT err MATCHES "(^|\n)tovali: [^\n]*${said}")
    message(FATAL_ERROR "${what}: status ${status} (not ${expected}), or not one line saying \"${said}\" "
                        "(${count} lines):\n${err}")
  endif()
  message(STATUS "${what}: status ${status}, one line")
endforeach()
