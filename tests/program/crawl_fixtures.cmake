# The crawls' data folders, made once for both the key crawl and the tap
# crawl (crawl.cmake runs each from them), with the arguments that name them
# in crawl_args.txt: a player's own (player_fixtures.cmake), and a finished
# run of each game whose scenario keeps one.
set(fixtures ${WORK}/fixtures)
include(${CMAKE_CURRENT_LIST_DIR}/player_fixtures.cmake)

# The results and the best three of every game whose scenario keeps its
# finished run (expect_run_kept_when_killed: killed in the frame after its
# last move, so the next start shows its results): AntHead and CR have
# starts of their own in the table. The best three shows only beside an
# earlier result, so its folder lists one more, older and lower, result of
# the same player under the run's in the game's best list.
set(kept_runs
    103 cc cc/scenario_cc_training_run
    105 iv geometry/scenario_geometry_iv_played
    106 matches matches/scenario_matches_training_run
    107 ms ms/scenario_ms_training_run
    108 numbers numbers/scenario_boards_played
    109 rb rb/scenario_rb_training_run
    110 sudoku sudoku/scenario_sudoku_training_run
    111 znax numbers/scenario_boards_played
    112 pairs numbers/scenario_boards_played
    114 geometry geometry/scenario_geometry_iv_played)
set(starts "")
set(fixture_args "")
list(LENGTH kept_runs count)
math(EXPR last "${count} - 1")
foreach(at RANGE 0 ${last} 3)
  math(EXPR name_at "${at} + 1")
  math(EXPR dir_at "${at} + 2")
  list(GET kept_runs ${at} game)
  list(GET kept_runs ${name_at} name)
  list(GET kept_runs ${dir_at} dir)
  set(kept ${GAMES_WORK}/${dir}/killed_on_results_${game})
  if(NOT EXISTS ${kept}/User_1.ino)
    message(FATAL_ERROR "no finished ${name} run kept at ${kept}: the scenario in ${dir} must run first")
  endif()
  file(REMOVE_RECURSE ${fixtures}/${name}_run ${fixtures}/${name}_second_run ${data})
  file(COPY ${kept}/ DESTINATION ${fixtures}/${name}_run)
  file(REMOVE ${fixtures}/${name}_run/tovali.lock)
  file(COPY ${fixtures}/${name}_run/ DESTINATION ${data})
  dump(Game.ino game_ino)
  string(REGEX REPLACE "(\\[best_[a-z0-9_]+\\]\n1_name = [^\n]*\n1_score = [0-9]+\n1_user_id = ([0-9]+)\n1_date = [0-9]+\n)"
                       "\\12_name = Ann\n2_score = 1\n2_user_id = \\2\n2_date = 20090301\n" second "${game_ino}")
  if(second STREQUAL game_ino)
    message(FATAL_ERROR "the kept ${name} run made no best list of one row:\n${game_ino}")
  endif()
  file(WRITE ${WORK}/${name}_second_run.txt "${second}")
  write_data_file(${WORK}/${name}_second_run.txt Game.ino)
  file(COPY ${data}/ DESTINATION ${fixtures}/${name}_second_run)
  list(APPEND fixture_args --fixture ${name}_run=${fixtures}/${name}_run
                           --fixture ${name}_second_run=${fixtures}/${name}_second_run)
  # One key deep: the panel and the message are alike in every game, and
  # the games' own starts walk what they lead back to.
  string(APPEND starts "${name}_results\t${name}_run\t150\tshell ${game} 3 | panel -4\t1\t7\t3 tap 240 700\n"
                       "${name}_best_three\t${name}_second_run\t190\tshell ${game} 4 | trainer trainer_msg_best_scores"
                       "\t1\t7\t3 tap 240 700;150 key Down;153 key Return\n")
endforeach()
file(WRITE ${WORK}/starts.txt "${starts}")
set(args --starts ${WORK}/starts.txt ${fixture_args}
         --fixture fresh=${fixtures}/fresh --fixture new=${fixtures}/new --fixture returning=${fixtures}/returning
         --fixture all_games=${fixtures}/all_games --fixture certified=${fixtures}/certified
         --fixture anthead_played=${fixtures}/anthead_played)
string(REPLACE ";" "\n" lines "${args}")
file(WRITE ${WORK}/crawl_args.txt "${lines}\n")
