# The sweeps' starts, written to ${WORK}/starts.txt: the first start's
# name, typed and confirmed on a fresh folder, the starts the twelve games'
# scenarios left (sweep_start: each game's last move, CR's ending the day)
# and the assessment's mark that first_day left (its last game's last move).
# The kill sweep plays them all; the restore sweep those that run a game.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

file(MAKE_DIRECTORY ${WORK}/fresh)
string(CONCAT starts "first_start_name\tname\t${WORK}/fresh\t1\t32\t92\t|menu 20054 0\tAnn\t"
              "3 tap 240 700;15 tap 337 372;25 text Ann;32 key Return\n")
file(GLOB game_starts ${GAMES_WORK}/*/scenario_*/sweep_1[0-9][0-9].txt)
set(games "")
foreach(path IN LISTS game_starts)
  get_filename_component(file ${path} NAME_WE)
  list(FIND games ${file} seen)
  if(seen EQUAL -1)
    list(APPEND games ${file})
    file(READ ${path} line)
    string(APPEND starts "${line}")
  endif()
endforeach()
list(LENGTH games count)
if(NOT count EQUAL 12)
  message(FATAL_ERROR "the games' scenarios left ${count} starts, not twelve: ${games}")
endif()
set(mark_start ${TRAINING_WORK}/scenario_first_day/sweep_mark.txt)
if(NOT EXISTS ${mark_start})
  message(FATAL_ERROR "first_day left no start of the assessment's mark (${mark_start})")
endif()
file(READ ${mark_start} line)
string(APPEND starts "${line}")
file(WRITE ${WORK}/starts.txt "${starts}")

# The name of the first start of `kind` (name, run, day or mark) in
# ${WORK}/starts.txt, into `out`: the start a sweep's judge runs alone.
function(sweep_start_of_kind kind out)
  file(STRINGS ${WORK}/starts.txt lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^\t]+)\t${kind}\t")
      set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no start of kind ${kind} in ${WORK}/starts.txt")
endfunction()

# A sweep's judge against a restart built to trip it: the sweep (named
# `sweep_name` in what is said) runs `start` alone, the stand-in
# ${STAND_IN} as the program it starts again, playing ${TOVALI} with the
# fault ${FAULT}, and must fail with the judge's own words, each regular
# expression of ${EXPECTED} (joined by " && ") in its report. The sweep's
# own arguments follow `timeout`.
function(sweep_must_fail_the_fault sweep_name start timeout)
  set(ENV{KILL_SWEEP_PROGRAM} ${TOVALI})
  set(ENV{KILL_SWEEP_FAULT} ${FAULT})
  execute_process(
    COMMAND ${SWEEP} --res-dir ${RES_DIR} --work ${WORK}/sweep --program ${STAND_IN} --starts ${WORK}/starts.txt
            --only ${start} ${ARGN}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT ${timeout})
  string(REPLACE " && " ";" expectations "${EXPECTED}")
  set(missing "")
  foreach(expected IN LISTS expectations)
    if(NOT out MATCHES "${expected}")
      list(APPEND missing "${expected}")
    endif()
  endforeach()
  if(status EQUAL 0 OR missing)
    message(FATAL_ERROR "the ${sweep_name} did not see the restart's fault ${FAULT} on ${start} (status ${status}; "
                        "not reported: ${missing}):\n${out}\n${err}")
  endif()
  message("the ${sweep_name} fails a restart that ${FAULT} on ${start}")
endfunction()
