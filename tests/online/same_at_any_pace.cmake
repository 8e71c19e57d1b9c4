# A headless run shows the same at any pace of the threads beside its
# frames: each case is played once as it comes and once with a thread held
# back, and both runs must trace the same lines at the same frames (the
# frame log's notes) and draw the same pictures.
#
# - The first start, with the frames' thread held after each save it hands
#   over (the saver gets ahead, as on a busy machine), and with the saver's
#   thread held before each file operation (a slow disk): the new player's
#   first screen waits for the saves of the name either way, and the focus
#   rests on the top bar's options (focus 20015) for the frame between.
# - Bob's start and the top list of the high-score screen fetched from the
#   score service (the stand-in runner), with the service held back: its
#   reply reaches the frame after the request all the same.
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<tests/scenarios> -P same_at_any_pace.cmake
include(${SCRIPTS}/scenario_support.cmake)

set(here ${CMAKE_CURRENT_LIST_DIR})
include(${here}/two_players.cmake)
# Built beside this scenario's scratch folder (tests/online/CMakeLists.txt).
get_filename_component(stand_in ${WORK}/../tovali_stand_in ABSOLUTE)

# Plays `script` for `frames` frames on a fresh data folder that
# `write_data` (a function name, or "" for none) fills, with the
# environment's TOVALI_HOLD_BACK and STAND_IN_PAUSE_MS as they stand, and
# keeps what a comparison needs under `name`: its trace, its frame log's
# frames and notes (the times left out), and the pictures `shots` it took.
function(play_paced name script frames write_data shots)
  file(REMOVE_RECURSE ${data})
  file(MAKE_DIRECTORY ${data})
  if(write_data)
    cmake_language(CALL ${write_data})
  endif()
  set(log ${WORK}/${name}.frames)
  run_program(${script} ${frames} --frame-log ${log} ${ARGN})
  file(STRINGS ${log} lines)
  set(notes "")
  foreach(line IN LISTS lines)
    # FRAME, CPU and wall time, then what changed: only frames that changed.
    if(line MATCHES "^([0-9]+)\t[0-9]+\t[0-9]+\t(.+)$")
      string(APPEND notes "${CMAKE_MATCH_1}: ${CMAKE_MATCH_2}\n")
    endif()
  endforeach()
  string(REPLACE ";" "\n" trace "${program_trace}")
  file(WRITE ${WORK}/${name}.trace "${trace}\n")
  file(WRITE ${WORK}/${name}.notes "${notes}")
  foreach(shot IN LISTS shots)
    file(RENAME ${WORK}/${shot} ${WORK}/${name}_${shot})
  endforeach()
  set(program_output "${program_output}" PARENT_SCOPE)
  set(program_trace "${program_trace}" PARENT_SCOPE)
endfunction()

# The run `other` (`what` held back) showed what `base` showed.
function(expect_same_run base other what shots)
  foreach(kind trace notes)
    file(READ ${WORK}/${base}.${kind} expected)
    file(READ ${WORK}/${other}.${kind} got)
    if(NOT got STREQUAL expected)
      message(FATAL_ERROR "with ${what}, ${other}.${kind} differs from ${base}.${kind} (in ${WORK}):\n"
                          "as it comes:\n${expected}\nheld back:\n${got}")
    endif()
  endforeach()
  foreach(shot IN LISTS shots)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${base}_${shot} ${WORK}/${other}_${shot}
                    RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "with ${what} the run drew ${shot} otherwise (${WORK}/${base}_${shot})")
    endif()
  endforeach()
endfunction()

unset(ENV{TOVALI_HOLD_BACK})
play_paced(start first_start.txt 50 "" first_start.png)
expect_trace("^net kestro attached$" "^focus 20015$" "^trainer f_start_tr_1$")
set(ENV{TOVALI_HOLD_BACK} frames:100)
play_paced(start_frames_held first_start.txt 50 "" first_start.png)
expect_same_run(start start_frames_held "the frames' thread held after each save" first_start.png)
set(ENV{TOVALI_HOLD_BACK} saver:20)
play_paced(start_saver_held first_start.txt 50 "" first_start.png)
expect_same_run(start start_saver_held "the saver's thread held" first_start.png)
unset(ENV{TOVALI_HOLD_BACK})

# Bob is chosen at the start and greeted; the extra menu's High scores, the
# assessment's row, the Internet question's OK: the download window asks
# the service for the list, which the trainer's box shows.
file(WRITE ${WORK}/top_list.txt [[
3 tap 240 700
22 tap 240 268
35 tap 240 260
50 tap 300 48
65 tap 240 385
105 tap 240 144
125 tap 160 491
150 shot top_list.png
160 quit
]])
file(WRITE ${WORK}/tovali.conf "score_host = scores.example.org\nscore_name = Kestro scores\n")
set(service --config ${WORK}/tovali.conf --net-map scores.example.org=127.0.0.1:{PORT})
set(program ${TOVALI})
set(TOVALI ${stand_in})
set(ENV{STAND_IN_PROGRAM} ${program})
set(ENV{STAND_IN_PAUSE_MS} 0)
play_paced(list ${WORK}/top_list.txt 170 write_two_players top_list.png ${service})
expect_trace("^press 2002 Bob$" "^net kestro sent$" "^net kestro ok$" "^trainer hs_trainer_info$")
set(ENV{STAND_IN_PAUSE_MS} 150)
play_paced(list_service_held ${WORK}/top_list.txt 170 write_two_players top_list.png ${service})
expect_same_run(list list_service_held "the score service held back" top_list.png)
set(TOVALI ${program})
message(STATUS "the same frames, traces and pictures with the frames, the saver or the score service held back")
