# CR as the game that completes a training day, after the day's AntHead
# (play_anthead_training): the player taps CR in the training screen's list,
# starts it and plays it by pen with --seed 7 (see training_day.cmake), then
# passes the results panel, the day-complete message, the calendar and the
# fact, and is back on the training screen. The traces are checked here;
# program_output is left to the caller.
# CR's run by pen with --seed 7 in the training, from its start to the end
# of play (frame 270), then the results panel's Next by keys (Down, Return);
# other scenarios play the same run and press their own keys after it. A
# script's lines may come in any order: each acts at its frame.
set(skip "tap 380 752")
set(cell "tap 356 498")
set(next "tap 376 563")
set(CR_SEED7_TO_RESULTS "5 ${skip}
25 tap 72 454
31 tap 184 454
37 tap 296 454
43 tap 408 454
85 ${skip}
105 ${cell}
160 ${next}
195 ${skip}
215 ${cell}
270 ${next}
310 key Down
313 key Return
")

function(play_cr_completing_day)
  # Script lines inside the text start at the beginning of their line.
  set(play "${CR_SEED7_TO_RESULTS}110 shot cr_show.png
310 shot cr_results.png
340 shot cr_day_done.png
345 tap 337 264
380 shot cr_calendar.png
450 tap 240 292
490 shot cr_training.png
490 quit
")
  if(CR_KILL_AFTER_LAST_MOVE)
    expect_run_kept_when_killed(102 cr_easy "${play}" 270 ROW 1 --seed 7 DAY_END)
  endif()
  run_from_training("${play}" ROW 1 --seed 7)
  expect_trace(
    "^menu 20150 0$" "^shell 102 0$" "^trainer cr_help$" "^shell 102 1$" "^shell 102 2$"
    "^cr round kind 7 objects 2$" "^cr round kind 4 objects 2$" "^cr round kind 4 objects 2$"
    "^cr finished score -?[0-9]+ time [0-9]+ right 3 wrong [0-3]$"
    "^shell 102 3$" "^panel -4$" "^shell 102 5$" "^menu 20150 1$"
    "^trainer b_train_all_done$" "^menu 20172 10$" "^trainer interesting_fact_trainer$" "^menu 20150 0$")
  set(program_output "${program_output}" PARENT_SCOPE)
endfunction()
