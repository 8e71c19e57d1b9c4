# The scenarios' check of a finished run's records (check_run_records in
# tests/scenarios/scenario_support.cmake), on data files written by hand: the
# records a quick-play and a training run leave pass, each one missing fails.
# The games' scenarios rely on it after their runs.
include(${SCRIPTS}/scenario_support.cmake)

set(profile_text "[dlog_fake_easy]
ID = 901
20261214 = 250 3 40 1
[stat_fake_easy]
last_score = 250
[log_fake_easy]
res = 20261214 250 3 40 0 0 0 1
")
set(game_text "[best_fake_easy]
1_name = Ann
1_score = 250
[publish_to_web]
type = 1
score = 250
")

function(write_files profile game)
  file(WRITE ${WORK}/profile.txt "${profile}")
  file(WRITE ${WORK}/game.txt "${game}")
  write_data_file(${WORK}/profile.txt User_1.ino)
  write_data_file(${WORK}/game.txt Game.ino)
endfunction()

write_files("${profile_text}" "${game_text}")
expect_run_records(User_1.ino fake_easy SCORE 250 TRAINING BEST_SHOWN)

# Each record taken away in turn must be missed.
foreach(missing "20261214 = 250" "last_score = 250" "res = 20261214" "1_score = 250" "type = 1")
  string(REPLACE "${missing}" "gone = 0" profile "${profile_text}")
  string(REPLACE "${missing}" "gone = 0" game "${game_text}")
  write_files("${profile}" "${game}")
  check_run_records(User_1.ino fake_easy SCORE 250 TRAINING BEST_SHOWN RESULT failures)
  if(NOT failures)
    message(FATAL_ERROR "check_run_records passed without \"${missing}\"")
  endif()
endforeach()

# A negative score is counted as 0 and enters no best list.
write_files("[dlog_fake_easy]\n20261214 = -4 0 0 2\n[stat_fake_easy]\nlast_score = 0\n" "[users]\ncount = 1\n")
expect_run_records(User_1.ino fake_easy SCORE -4)
