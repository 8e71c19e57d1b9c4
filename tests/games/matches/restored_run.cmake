# A Matches run left in the middle comes back as the player left it: a
# quick-play run of easy level 1 (remove one match to leave three squares)
# whose top middle match the player had turned and dragged to the bottom,
# one wrong check already made. The task is not shown again. The player
# chooses the stray match with the pen, removes it with the bar and accepts:
# solved, 2 x 100 less the wrong check of 50. Another player's 400 stands in
# the easy variant's best three, so after the results panel the best three
# show the new 150 under it; then the run ends, and a quick-play run leaves
# the player's list of levels alone.
include(${SCRIPTS}/scenario_support.cmake)

write_saved_game("IntGameName = matches_easy
MGID = 1060
MGFlags = 1
Difficulty = 0
mg_game_state = 2
m_dwTimer = 200
m_nLevelNum = 1
m_nDifficulty = 0
mips = 2
MovesLeft = 5
MovesDone = 1
MovesWrong = 1
ResetCount = 0
AddMatch = 0
DelMatch = 1
BtnAddOrDelMatches = -1
matches_count = 13
match_0 = 3 4 2 0
match_1 = 5 10 0 0
match_2 = 7 4 2 0
match_3 = 2 5 0 0
match_4 = 4 5 0 0
match_5 = 6 5 0 0
match_6 = 8 5 0 0
match_7 = 3 6 2 0
match_8 = 5 6 2 0
match_9 = 7 6 2 0
match_10 = 4 7 0 0
match_11 = 6 7 0 0
match_12 = 5 8 2 0
SelectedItemIndex = -1
")
dump(Game.ino game)
file(WRITE ${WORK}/Game.txt "${game}\n[best_matches_easy]\n1_name = Bo\n1_score = 400\n1_user_id = 0\n1_date = 0\n")
write_data_file(${WORK}/Game.txt Game.ino)
keep_data(saved_run)

# Position (5, 10) lies at (208, 463) on the screen; remove is the bar's
# third button, accept its last.
file(WRITE ${WORK}/play.txt "3 tap 240 700
40 shot matches_restored.png
45 tap 208 463
55 tap 232 620
65 tap 424 620
95 shot matches_restored_results.png
97 tap 337 320
125 shot matches_best.png
127 key Down
130 key Return
160 quit
")
run_program(${WORK}/play.txt 170 --seed 7)
expect_trace("^shell 106 2$" "^matches restored difficulty 0 level 1 matches 13$" "^matches accept solved wrong 1$"
             "^matches finished solved score 150 wrong 1 resets 0$" "^shell 106 3$" "^panel -4$" "^shell 106 4$"
             "^trainer trainer_msg_best_scores$" "^shell 106 5$")
if(program_trace MATCHES "trainer matches_help")
  message(FATAL_ERROR "the restored run showed its task again")
endif()
expect_run_records(User_1.ino matches_easy SCORE 150 BEST_SHOWN)
dump(Game.ino game)
dump_section("${game}" best_matches_easy best)
if(NOT best MATCHES "(^|\n)1_score = 400\n" OR NOT best MATCHES "(^|\n)2_score = 150\n")
  message(FATAL_ERROR "the best three do not hold 400 over the new 150:\n${best}")
endif()
dump(User_1.ino profile)
dump_section("${profile}" matches_lev_done progress)
string(REGEX MATCH "\\[save_mg_manager\\]\n[^[]*" saved "${profile}")
if(progress OR saved MATCHES "MGID")
  message(FATAL_ERROR "a finished quick-play run left its list or its saved run:\n${profile}")
endif()
message(STATUS "a saved Matches run restored and solved by pen and bar")

# ---- the same restored run, its help opened from the options panel: it
# tells the restored level's task, filled in (the check fails a text that
# still holds a placeholder).
back_to_data(saved_run)
file(WRITE ${WORK}/help.txt "3 tap 240 700
40 tap 250 48
70 tap 240 405
100 shot matches_restored_help.png
110 quit
")
run_program(${WORK}/help.txt 120 --seed 7)
expect_trace("^matches restored difficulty 0 level 1 matches 13$" "^panel -3$" "^trainer matches_help$")
message(STATUS "the restored run's help tells its level's task")
