# Whole-program scenarios: the real program, headless, on the build's
# archives, with a script of player input; its saved files read back through
# the packer. This file serves twice:
#
# - in the build (included by the top CMakeLists.txt): each area registers its
#   scenarios in its own tests/<area>/CMakeLists.txt with
#     tovali_add_scenario(<name> <script.cmake> [TIMEOUT <seconds>])
#   which adds the ctest "scenario.<name>" (300 seconds unless it says);
# - in a scenario script (cmake -P), included first: run_program, dump,
#   expect_trace and write_data_file.
#
# A scenario script gets -DTOVALI, -DRESPACK, -DRES_DIR, -DWORK (its own
# scratch folder, emptied here) and -DSCRIPTS (tests/scenarios/); the data
# folder is ${data}.
#
# Every run of the program here is a check run (`--check`, in
# ${scenario_check}): a frame that differs from a whole repaint, draws a
# text not filled in, or (once a key was used) does not show exactly one
# focus look, on the window the next key reaches, fails the scenario.
# Except under the sanitizers (-DSCENARIO_LOOKS=OFF): the check's looks judge
# pixels and the tree, the same in any build, and the GCC build judges every
# frame of every scenario; the sanitizers look for faults in the program's
# own work, which the runs do all the same without them.

function(tovali_add_scenario name script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "CRAWL_RUNS;SWEEP_RUNS" "TIMEOUT" "")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  if(TOVALI_FUZZ OR NOT TARGET tovali OR NOT TARGET respack)
    return()
  endif()
  get_filename_component(script_path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(TOVALI_SANITIZE)
    set(looks OFF)
  else()
    set(looks ON)
  endif()
  add_test(NAME scenario.${name}
    COMMAND ${CMAKE_COMMAND}
            -DTOVALI=$<TARGET_FILE:tovali> -DRESPACK=$<TARGET_FILE:respack>
            -DRES_DIR=${CMAKE_BINARY_DIR}/res -DWORK=${CMAKE_CURRENT_BINARY_DIR}/scenario_${name}
            -DSCRIPTS=${PROJECT_SOURCE_DIR}/tests/scenarios
            -DSCENARIO_LOOKS=${looks}
            -P ${script_path})
  set_tests_properties(scenario.${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS scenario)
  # CRAWL_RUNS: the scenario keeps its games' finished runs for the crawls
  # (expect_run_kept_when_killed), which start from their results, and
  # leaves the kill sweep its starts (sweep_start); SWEEP_RUNS: only the
  # latter.
  if(arg_CRAWL_RUNS)
    set_tests_properties(scenario.${name} PROPERTIES FIXTURES_SETUP "key_crawl_runs;kill_sweep_runs")
  elseif(arg_SWEEP_RUNS)
    set_tests_properties(scenario.${name} PROPERTIES FIXTURES_SETUP kill_sweep_runs)
  endif()
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

foreach(var TOVALI RESPACK RES_DIR WORK SCRIPTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${CMAKE_SCRIPT_MODE_FILE} needs -D${var}=...")
  endif()
endforeach()

set(data ${WORK}/data)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${data})

# The check options every run of the program takes (see the top).
if(DEFINED SCENARIO_LOOKS AND NOT SCENARIO_LOOKS)
  set(scenario_check "")
else()
  set(scenario_check --check)
endif()

# Runs the program on a script (a file of tests/scenarios/ or an absolute
# path) with --trace and the check; a failed run, a fault the check found
# or a sanitizer report fails the scenario with the program's own words. Sets program_output, program_stdout and
# program_trace (the run's "trace: ..." lines, without the prefix, as a list).
function(run_program script frames)
  if(IS_ABSOLUTE ${script})
    set(path ${script})
  else()
    set(path ${SCRIPTS}/${script})
  endif()
  execute_process(
    COMMAND ${TOVALI} --headless --trace --frames ${frames} --res-dir ${RES_DIR} --data-dir ${data}
            --script ${path} ${scenario_check} ${ARGN}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 120)
  if(expect_killed)
    if(status EQUAL 0)
      message(FATAL_ERROR "${script}: the program was not killed\n${out}\n${err}")
    endif()
  elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "${script}: the program ended with ${status}\n${out}\n${err}")
  endif()
  if(err MATCHES "ERROR|runtime error|did not run|tovali: check: ")
    message(FATAL_ERROR "${script}: the program reported a fault\n${err}")
  endif()
  string(REGEX MATCHALL "trace: [^\n]*" lines "${out}${err}")
  set(trace "")
  foreach(line ${lines})
    string(SUBSTRING "${line}" 7 -1 line)
    list(APPEND trace "${line}")
  endforeach()
  set(program_output "${out}${err}" PARENT_SCOPE)
  set(program_stdout "${out}" PARENT_SCOPE)
  set(program_trace "${trace}" PARENT_SCOPE)
endfunction()

# As run_program, for a script that ends with `kill`: the program must die by
# the signal, as in a crash or a power cut, with nothing saved at exit; what
# the data folder holds afterwards is what the program had saved before.
function(run_killed_program script frames)
  set(expect_killed TRUE)
  run_program(${script} ${frames} ${ARGN})
  set(program_output "${program_output}" PARENT_SCOPE)
  set(program_stdout "${program_stdout}" PARENT_SCOPE)
  set(program_trace "${program_trace}" PARENT_SCOPE)
endfunction()

# Runs the command ARGN (the program with its arguments, behind a wrapper
# such as flock where given) in the scratch folder for a scenario that judges
# the status itself: hands back `status`, `out` and `err`. The program runs
# with the check; a sanitizer's report or a fault the check found still fails
# the scenario, naming `what`.
function(run_unjudged what)
  set(command ${ARGN})
  list(FIND command ${TOVALI} at)
  if(at GREATER -1 AND scenario_check)
    math(EXPR at "${at} + 1")
    list(INSERT command ${at} ${scenario_check})
  endif()
  execute_process(
    COMMAND ${command}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 120)
  if(err MATCHES "runtime error|AddressSanitizer|tovali: check: ")
    message(FATAL_ERROR "${what}: the program reported a fault\n${err}")
  endif()
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The script `script` with its line "<frame> quit" made "<frame> kill",
# written under the scratch folder; `out_var` gets its path.
function(killed_script script frame out_var)
  file(READ ${script} text)
  string(REPLACE "\n${frame} quit\n" "\n${frame} kill\n" killed "${text}")
  if(killed STREQUAL text)
    message(FATAL_ERROR "${script} has no line \"${frame} quit\"")
  endif()
  get_filename_component(name ${script} NAME_WE)
  file(WRITE ${WORK}/${name}_killed.txt "${killed}")
  set(${out_var} ${WORK}/${name}_killed.txt PARENT_SCOPE)
endfunction()

# A scrambled file of the data folder as the packer shows it.
function(dump file out_var)
  execute_process(
    COMMAND ${RESPACK} dump ${data}/${file}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE text
    ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "respack dump ${file} failed (${status}): ${err}")
  endif()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# The last run's trace lines hold lines matching the patterns (regular
# expressions over one line, without "trace: "), in this order; other lines
# may come between them.
function(expect_trace)
  set(lines ${program_trace})
  foreach(pattern ${ARGN})
    set(found FALSE)
    while(lines)
      list(POP_FRONT lines line)
      if(line MATCHES "${pattern}")
        set(found TRUE)
        break()
      endif()
    endwhile()
    if(NOT found)
      string(REPLACE ";" "\n  " shown "${program_trace}")
      message(FATAL_ERROR "expected a trace line \"${pattern}\" (in order); the run traced:\n  ${shown}")
    endif()
  endforeach()
endfunction()

# Passes the first start of the new player that first_start.txt (or any run
# ending on the first start's welcome) made: the test is skipped from the
# extra menu during its first game, the skip confirmed, and the assessment
# screen leads to the daily training, whose greeting is closed. The profile
# then opens on the daily training as a returning player's does. The first
# list is forced through the profile so that the games joining the lists
# never change what is tapped. Optional argument: the profile's file
# (User_1.ino). Leaves the run's trace for expect_trace.
function(pass_first_start)
  set(user User_1.ino)
  if(ARGC GREATER 0)
    set(user ${ARGV0})
  endif()
  dump(${user} profile)
  file(WRITE ${WORK}/pass_first_start_profile.txt "${profile}\n[bm_list]\nnot_used_list = 1 1\n")
  write_data_file(${WORK}/pass_first_start_profile.txt ${user})
  run_program(pass_first_start.txt 290)
  expect_trace("^trainer f_start_tr_1$" "^shell 101 2$" "^panel -6$" "^menu 20054 3$" "^trainer f_start_bm_abort$"
               "^menu 20140 9$" "^menu 20150 0$")
  set(program_output "${program_output}" PARENT_SCOPE)
  set(program_stdout "${program_stdout}" PARENT_SCOPE)
  set(program_trace "${program_trace}" PARENT_SCOPE)
endfunction()

# Writes a data file (Game.ino, User_N.ino) from readable ini text as the
# program writes it: with the 24-byte header, scrambled.
function(write_data_file source out)
  if(NOT IS_ABSOLUTE ${out})
    set(out ${data}/${out})
  endif()
  execute_process(
    COMMAND ${RESPACK} ini ${source} ${out} --header --scramble
    RESULT_VARIABLE status
    ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "respack ini ${source} failed (${status}): ${err}")
  endif()
endfunction()

# The "key = value" lines of one section of a dumped file; empty when the file
# has no such section.
function(dump_section text name out_var)
  string(FIND "${text}" "[${name}]\n" start)
  if(start EQUAL -1)
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()
  string(LENGTH "[${name}]\n" head)
  math(EXPR start "${start} + ${head}")
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "\n[" end)
  if(NOT end EQUAL -1)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" 0 ${end} rest)
  endif()
  set(${out_var} "${rest}" PARENT_SCOPE)
endfunction()

# What a finished, not aborted run of the variant whose layout section is
# `section` must leave in the profile `profile` (User_N.ino) and in Game.ino,
# by the run's kind:
#   check_run_records(<profile> <section> SCORE <n> [TRAINING | ASSESSMENT]
#                     [BEST_SHOWN] RESULT <var>)
# - always a record of the day in "dlog_<section>" starting with the score;
# - quick play and training: "stat_<section>" with the score as last score
#   (0 for a negative one) and, for a positive score, a row of
#   "best_<section>" in Game.ino with it;
# - training: a "res" record in "log_<section>";
# - BEST_SHOWN (the run showed the best three): the publish request
#   "publish_to_web" of Game.ino, type 1, with the score.
# <var> gets the failures, one per line, or stays empty.
function(check_run_records profile section)
  cmake_parse_arguments(ARG "TRAINING;ASSESSMENT;BEST_SHOWN" "SCORE;RESULT" "" ${ARGN})
  dump(${profile} user)
  dump(Game.ino game)
  set(failures "")
  set(day "[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]")
  dump_section("${user}" "dlog_${section}" dlog)
  if(NOT dlog MATCHES "(^|\n)${day} = ${ARG_SCORE} -?[0-9]+ -?[0-9]+ [0-9]+\n")
    string(APPEND failures "no daily log record of the score ${ARG_SCORE} in dlog_${section}\n")
  endif()
  if(NOT ARG_ASSESSMENT)
    set(counted ${ARG_SCORE})
    if(counted LESS 0)
      set(counted 0)
    endif()
    dump_section("${user}" "stat_${section}" stat)
    if(NOT stat MATCHES "(^|\n)last_score = ${counted}\n")
      string(APPEND failures "stat_${section} does not hold the last score ${counted}\n")
    endif()
    dump_section("${game}" "best_${section}" best)
    if(ARG_SCORE GREATER 0 AND NOT best MATCHES "(^|\n)[123]_score = ${ARG_SCORE}\n")
      string(APPEND failures "best_${section} of Game.ino has no row with ${ARG_SCORE}\n")
    endif()
  endif()
  if(ARG_TRAINING)
    dump_section("${user}" "log_${section}" log)
    if(NOT log MATCHES "(^|\n)res = ${day} ")
      string(APPEND failures "log_${section} holds no training record\n")
    endif()
  endif()
  if(ARG_BEST_SHOWN)
    dump_section("${game}" "publish_to_web" request)
    if(NOT request MATCHES "(^|\n)type = 1\n" OR NOT request MATCHES "(^|\n)score = ${ARG_SCORE}\n")
      string(APPEND failures "Game.ino holds no publish request of the score ${ARG_SCORE}\n")
    endif()
  endif()
  set(${ARG_RESULT} "${failures}" PARENT_SCOPE)
endfunction()

# The same, failing the scenario with the files' contents.
function(expect_run_records profile section)
  check_run_records(${profile} ${section} ${ARGN} RESULT failures)
  if(failures)
    dump(${profile} user)
    dump(Game.ino game)
    message(FATAL_ERROR "after the run of ${section}:\n${failures}${profile}:\n${user}\nGame.ino:\n${game}")
  endif()
endfunction()

# A new player's profile holding a running game: the first start makes the
# player (first_start.txt) and is passed (pass_first_start), then the saved game's keys (ini text, without
# the section line) join the profile's "save_mg_manager" as a run left in
# the middle would have saved them.
function(write_saved_game keys)
  run_program(first_start.txt 50)
  pass_first_start()
  dump(User_1.ino profile)
  set(empty "[save_mg_manager]\nLevelUpCounter = 0\n")
  string(FIND "${profile}" "${empty}" at)
  if(at LESS 0)
    message(FATAL_ERROR "first start: no \"save_mg_manager\":\n${profile}")
  endif()
  string(REPLACE "${empty}" "${empty}${keys}" edited "${profile}")
  file(WRITE ${WORK}/User_1.txt "${edited}")
  write_data_file(${WORK}/User_1.txt User_1.ino)
endfunction()

# A run started from the daily training screen. The steps that lead there
# come first: the title skipped; the day's greeting closed (GREETING: the
# day's first start); the game's button tapped in the list (ROW: its place,
# 0 at the top; playable games come first, in the order of the games'
# table); Start; the question whether to play a game done today answered
# with Next (QUICK_PLAY); the game's help and ready messages passed with the
# keys (an arrow, then select). Then `play`, script text whose frames count from the first
# frame of play (frame 0); it should end in quit. The start takes the same
# frames with or without the optional steps, so a game's play lines stay
# the same for every start. Further arguments go to the program (--seed N).
set(training_play_frame 150)
function(run_from_training play)
  training_script("${play}" path last ${ARGN})
  math(EXPR frames "${last} + 10")
  cmake_parse_arguments(ARG "GREETING;QUICK_PLAY" "ROW" "" ${ARGN})
  run_program(${path} ${frames} ${ARG_UNPARSED_ARGUMENTS})
  set(program_output "${program_output}" PARENT_SCOPE)
  set(program_stdout "${program_stdout}" PARENT_SCOPE)
  set(program_trace "${program_trace}" PARENT_SCOPE)
endfunction()

# The script run_from_training runs, written to a file whose path goes to
# `path_var`; `last_var` gets its last frame.
function(training_script play path_var last_var)
  cmake_parse_arguments(ARG "GREETING;QUICK_PLAY" "ROW" "" ${ARGN})
  if(NOT DEFINED ARG_ROW)
    message(FATAL_ERROR "run_from_training needs ROW")
  endif()
  # The rows start under the list's scroll-up arrow: every registered game
  # is listed (locked ones too), more than the list shows at once.
  math(EXPR row_y "211 + 64 * ${ARG_ROW}")
  set(script "3 tap 240 700\n")
  if(ARG_GREETING)
    string(APPEND script "40 tap 240 260\n")
  endif()
  string(APPEND script "60 tap 116 ${row_y}\n70 tap 387 540\n")
  if(ARG_QUICK_PLAY)
    string(APPEND script "90 tap 337 256\n")
  endif()
  # The messages' buttons take the keys once an arrow has put the focus on
  # one (Next first).
  string(APPEND script "105 key Down\n108 key Return\n125 key Down\n128 key Return\n")
  set(last 0)
  string(REPLACE "\n" ";" lines "${play}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([0-9]+)( .*)$")
      math(EXPR frame "${CMAKE_MATCH_1} + ${training_play_frame}")
      string(APPEND script "${frame}${CMAKE_MATCH_2}\n")
      if(frame GREATER last)
        set(last ${frame})
      endif()
    endif()
  endforeach()
  string(MD5 tag "${script}")
  set(path ${WORK}/training_${tag}.txt)
  file(WRITE ${path} "${script}")
  set(${path_var} ${path} PARENT_SCOPE)
  set(${last_var} ${last} PARENT_SCOPE)
endfunction()

# The frame of the first line of a frame log (--frame-log) that notes what
# matches `pattern` (the trace's words); `out_var` gets it.
function(frame_of_trace log pattern out_var)
  file(STRINGS ${log} lines REGEX "${pattern}")
  if(NOT lines)
    message(FATAL_ERROR "${log} notes nothing like \"${pattern}\"")
  endif()
  list(GET lines 0 line)
  string(REGEX MATCH "^[0-9]+" frame "${line}")
  set(${out_var} ${frame} PARENT_SCOPE)
endfunction()

# A finished run outlives a kill in the frame after its last move: the run
# of `game` (its shell's id; `section` its variant) started from the
# training screen as run_from_training starts it (ROW and the program's
# arguments after `play`), `play` cut after frame `last` (its last move,
# counted from play's frame 0) and killed in the frame after that move
# (after the release of a tap). With RAW,
# `play` is a whole script of its own instead (frames from the start). The
# next start shows the run's results again (left at frame RESULTS_AT, 100
# unless given), not its play (END_SHOWN: a game that brings back the end
# it shows before its results), and leaving them counts it once. The data
# folder is left as it was before.
function(expect_run_kept_when_killed game section play last)
  cmake_parse_arguments(ARG "RAW;END_SHOWN;DAY_END" "RESULTS_AT" "" ${ARGN})
  if(NOT DEFINED ARG_RESULTS_AT)
    set(ARG_RESULTS_AT 100)
  endif()
  keep_data(before_kill_after_last_move)
  sweep_start(${game} ${section} "${play}" ${last} ${ARGN})
  string(REPLACE "\n" ";" lines "${play}")
  set(cut "")
  # A tap releases the pen a frame after it presses it, and a button acts
  # on the release: a last move made by a tap ends in that later frame.
  set(move_ends ${last})
  foreach(line IN LISTS lines)
    if(line MATCHES "^([0-9]+) " AND NOT CMAKE_MATCH_1 GREATER last)
      string(APPEND cut "${line}\n")
      if(line MATCHES "^${last} tap ")
        math(EXPR move_ends "${last} + 1")
      endif()
    endif()
  endforeach()
  math(EXPR kill "${move_ends} + 1")
  set(expect_killed TRUE)
  if(ARG_RAW)
    file(WRITE ${WORK}/killed_after_last_move.txt "${cut}${kill} kill\n")
    math(EXPR frames "${kill} + 10")
    run_program(${WORK}/killed_after_last_move.txt ${frames} ${ARG_UNPARSED_ARGUMENTS})
  else()
    run_from_training("${cut}${kill} kill\n" ${ARG_UNPARSED_ARGUMENTS})
  endif()
  unset(expect_killed)
  expect_trace("^shell ${game} 2$")
  # The crawls start from this folder: the next start shows the run's
  # results (scenario.crawl_fixtures needs the scenarios that keep it).
  keep_data(killed_on_results_${game})
  leave_results(${ARG_RESULTS_AT} leave)
  file(WRITE ${WORK}/after_kill_after_last_move.txt "3 tap 240 700\n${leave}")
  math(EXPR frames "${ARG_RESULTS_AT} + 40")
  run_program(${WORK}/after_kill_after_last_move.txt ${frames})
  expect_trace("^shell ${game} 3$" "^shell ${game} 5$")
  if(NOT ARG_END_SHOWN AND program_output MATCHES "trace: shell ${game} 2")
    message(FATAL_ERROR "killed after its last move, ${section} was played again after the restart:\n${program_output}")
  endif()
  dump(User_1.ino user)
  dump_section("${user}" dlog_${section} dlog)
  string(REGEX MATCHALL "(^|\n)[0-9]+ = " runs "${dlog}")
  list(LENGTH runs count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "killed after its last move, ${section} was recorded ${count} times, not once:\n${user}")
  endif()
  back_to_data(before_kill_after_last_move)
  message(STATUS "${section} killed in the frame after its last move: kept, its results shown, counted once")
endfunction()

# Leaves a start for the kill sweep (tests/program/kill_sweep.cpp) in the
# scenario's folder, "sweep_<game>.txt": the data folder as it is now, the
# way to the game's last move (`play` as expect_run_kept_when_killed takes
# it), and the frames after it that a kill is judged over: 100 (MS leaves
# its done board on show for two seconds before its results), or with
# DAY_END the rest of `play`, whose run ends the day ("trainer
# b_train_all_done" shows it).
function(sweep_start game section play last)
  cmake_parse_arguments(ARG "RAW;END_SHOWN;DAY_END" "RESULTS_AT" "" ${ARGN})
  keep_data(sweep_${game}_data)
  set(seed 1)
  if(ARG_UNPARSED_ARGUMENTS MATCHES "--seed;([0-9]+)")
    set(seed ${CMAKE_MATCH_1})
  endif()
  string(REPLACE "\n" ";" lines "${play}")
  set(kept "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([0-9]+) (shot|quit)( |$)" OR NOT line MATCHES "^([0-9]+) ")
      continue()
    endif()
    if(ARG_DAY_END OR NOT CMAKE_MATCH_1 GREATER last)
      string(APPEND kept "${line}\n")
    endif()
  endforeach()
  if(ARG_RAW)
    file(WRITE ${WORK}/sweep_${game}_script.txt "${kept}")
    set(offset 0)
    set(script_path ${WORK}/sweep_${game}_script.txt)
    set(script_last 0)
  else()
    set(offset ${training_play_frame})
    training_script("${kept}" script_path script_last ${ARG_UNPARSED_ARGUMENTS})
  endif()
  file(READ ${script_path} script)
  string(REGEX REPLACE "\n$" "" script "${script}")
  string(REPLACE "\n" ";" script "${script}")
  # From the last move's first event on: a game may act on the press of
  # its last tap, or on its release.
  math(EXPR arm "${last} + ${offset}")
  set(kind run)
  set(shown "shell ${game} 3")
  if(ARG_DAY_END)
    set(kind day)
    set(shown "shell ${game} 3|trainer b_train_all_done")
    math(EXPR stop "${script_last} + 30")
  else()
    math(EXPR stop "${arm} + 100")
  endif()
  file(WRITE ${WORK}/sweep_${game}.txt
       "${section}\t${kind}\t${WORK}/sweep_${game}_data\t${seed}\t${arm}\t${stop}\t${shown}\t${section}\t${script}\n")
endfunction()

# Leaves the restore sweep (tests/program/restore_sweep.cpp) a start of a
# run from its first frame, "restore_<game>.txt" in the scenario's folder,
# for a game whose kill sweep start (sweep_start) begins with a run already
# in play: the data folder as it is now, the way into the game from the
# training screen as run_from_training takes it (ROW and the program's
# arguments after `last`), then `play`, to frame `last` of play (counted
# from play's frame 0). Same fields as sweep_start's.
function(restore_start game section play last)
  keep_data(restore_${game}_data)
  set(seed 1)
  if(ARGN MATCHES "--seed;([0-9]+)")
    set(seed ${CMAKE_MATCH_1})
  endif()
  training_script("${play}" script_path script_last ${ARGN})
  file(READ ${script_path} script)
  string(REGEX REPLACE "\n$" "" script "${script}")
  string(REPLACE "\n" ";" script "${script}")
  math(EXPR stop "${last} + ${training_play_frame}")
  file(WRITE ${WORK}/restore_${game}.txt
       "${section}_first_frames\trun\t${WORK}/restore_${game}_data\t${seed}\t${stop}\t${stop}\t-\t${section}\t${script}\n")
endfunction()

# Appends script lines to `out_var` that press the keys given after the
# arguments one after another (3 frames apart), in `rounds` rounds every
# `every` frames from frame `first`; `next_var` gets the frame after the
# last round.
function(repeat_keys out_var next_var first rounds every)
  set(text "${${out_var}}")
  set(frame ${first})
  foreach(round RANGE 1 ${rounds})
    set(at ${frame})
    foreach(key IN LISTS ARGN)
      string(APPEND text "${at} key ${key}\n")
      math(EXPR at "${at} + 3")
    endforeach()
    math(EXPR frame "${frame} + ${every}")
  endforeach()
  set(${out_var} "${text}" PARENT_SCOPE)
  set(${next_var} ${frame} PARENT_SCOPE)
endfunction()

# Appends to `keys_var` the arrow keys that move a board's cursor from
# `from` to `to` along one axis (`back` lowers the index, `forth` raises it).
function(steps_toward from to back forth keys_var)
  set(keys ${${keys_var}})
  while(NOT from EQUAL to)
    if(from LESS to)
      list(APPEND keys ${forth})
      math(EXPR from "${from} + 1")
    else()
      list(APPEND keys ${back})
      math(EXPR from "${from} - 1")
    endif()
  endwhile()
  set(${keys_var} ${keys} PARENT_SCOPE)
endfunction()

# Appends to `keys_var` the arrow keys that move a board's cursor from the
# cell in `row_var` and `column_var` to the cell `index` of a board `width`
# cells wide; the two variables then hold that cell.
function(cursor_to_cell row_var column_var index width keys_var)
  math(EXPR target_row "${index} / ${width}")
  math(EXPR target_column "${index} % ${width}")
  set(keys ${${keys_var}})
  steps_toward(${${row_var}} ${target_row} Up Down keys)
  steps_toward(${${column_var}} ${target_column} Left Right keys)
  set(${keys_var} ${keys} PARENT_SCOPE)
  set(${row_var} ${target_row} PARENT_SCOPE)
  set(${column_var} ${target_column} PARENT_SCOPE)
endfunction()

# Appends to the script text in `play_var`, from the frame in `frame_var`
# and `gap` frames apart, the arrows that walk a board's cursor from the
# cell in `row_var` and `column_var` to each cell of `cells` (indices on a
# board `width` cells wide) in turn and select there; the variables then
# hold the last cell and the frame after it.
function(select_cells_by_keys cells width gap row_var column_var play_var frame_var)
  set(row ${${row_var}})
  set(column ${${column_var}})
  set(play "${${play_var}}")
  set(frame ${${frame_var}})
  foreach(index IN LISTS cells)
    set(keys "")
    cursor_to_cell(row column ${index} ${width} keys)
    foreach(key IN LISTS keys ITEMS Return)
      press(${key} ${gap})
    endforeach()
  endforeach()
  set(${row_var} ${row} PARENT_SCOPE)
  set(${column_var} ${column} PARENT_SCOPE)
  set(${play_var} "${play}" PARENT_SCOPE)
  set(${frame_var} ${frame} PARENT_SCOPE)
endfunction()

# Appends the press of `key` at the frame in `frame` to the script text in
# `play`, and moves `frame` on by `gap`.
macro(press key gap)
  string(APPEND play "${frame} key ${key}\n")
  math(EXPR frame "${frame} + ${gap}")
endmacro()

# Script lines that leave the results panel from `frame` by keys (Next has
# them after an arrow) and quit once the training screen is back.
function(leave_results frame out_var)
  math(EXPR select "${frame} + 3")
  math(EXPR back "${frame} + 30")
  set(${out_var} "${frame} key Down\n${select} key Return\n${back} quit\n" PARENT_SCOPE)
endfunction()

# The data folder kept under a name, and put back: a scenario that looks at
# a dealt board first (a run closed at once saves it) plays the same start
# again from the folder as it was.
function(keep_data name)
  file(REMOVE_RECURSE ${WORK}/${name})
  file(COPY ${data}/ DESTINATION ${WORK}/${name})
endfunction()
function(back_to_data name)
  file(REMOVE_RECURSE ${data})
  file(COPY ${WORK}/${name}/ DESTINATION ${data})
endfunction()

# The next start after the title brings the saved run of the game `shell`
# back; `expected` is the game's trace line of it. Further arguments go to
# the program (--seed N).
function(expect_restored shell expected)
  file(WRITE ${WORK}/restore.txt "3 tap 240 700\n50 quit\n")
  run_program(${WORK}/restore.txt 60 ${ARGN})
  expect_trace("^shell ${shell} 2$" "${expected}")
endfunction()
