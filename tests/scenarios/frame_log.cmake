# The frame log of a new player's first start (first_start.txt): the start
# and every frame on a line of its own with its CPU and wall time, and the
# screens the player met named in the frames that showed them. A log that
# cannot be written stops the start with a message naming it.
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<this folder> -P frame_log.cmake
include(${CMAKE_CURRENT_LIST_DIR}/scenario_support.cmake)

set(log ${WORK}/frames.tsv)
run_program(first_start.txt 50 --frame-log ${log})
file(STRINGS ${log} lines)
list(POP_FRONT lines header)
if(NOT header MATCHES "^# frame\t")
  message(FATAL_ERROR "the frame log does not start with its column line: ${header}")
endif()
list(LENGTH lines count)
if(NOT count EQUAL 51)
  message(FATAL_ERROR "the frame log holds ${count} lines, not the start and 50 frames:\n${lines}")
endif()
set(expected 0)
set(named "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9]+)\t([0-9]+)\t([0-9]+)(\t.*)?$")
    message(FATAL_ERROR "a malformed frame log line: ${line}")
  endif()
  if(NOT CMAKE_MATCH_1 EQUAL expected)
    message(FATAL_ERROR "frame ${CMAKE_MATCH_1} where ${expected} was due")
  endif()
  if(CMAKE_MATCH_4)
    string(APPEND named "${CMAKE_MATCH_1}${CMAKE_MATCH_4}\n")
  endif()
  math(EXPR expected "${expected} + 1")
endforeach()
# What --trace names reaches the log in the frame that made it: the tap on
# the title at frame 3 hands over to the trainer's welcome, and the name
# typed and confirmed at 32 leaves the name entry.
foreach(pattern "(^|\n)[3-5]\t[^\n]*trainer " "(^|\n)3[2-4]\t[^\n]*menu ")
  if(NOT named MATCHES "${pattern}")
    message(FATAL_ERROR "no frame log line matching \"${pattern}\"; the frames that changed:\n${named}")
  endif()
endforeach()

# ---- a log in a folder that does not exist
file(REMOVE_RECURSE ${data})
file(MAKE_DIRECTORY ${data})
execute_process(
  COMMAND ${TOVALI} --headless --frames 5 --res-dir ${RES_DIR} --data-dir ${data}
          --frame-log ${WORK}/missing/frames.tsv
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 60)
if(NOT status EQUAL 2 OR NOT err MATCHES "--frame-log: [^\n]*missing/frames.tsv")
  message(FATAL_ERROR "an unwritable frame log: status ${status}, not 2 with its name:\n${out}${err}")
endif()
message(STATUS "the frame log names each frame's costs and changes")
