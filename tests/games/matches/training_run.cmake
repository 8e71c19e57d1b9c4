# Matches in the real program, started as a player starts it: from the daily
# training screen. The player's side file opens Matches before the first
# start; their progress holds one easy level still to solve (level 1:
# remove one match to leave three squares), so the run plays it and solving
# it finishes the difficulty. The player answers the day's greeting, taps
# Matches in the list (third, after the two games open by default), starts
# it, passes the ready message and the level's task, chooses the top middle
# match with the pen, turns it twice with the bar, drags it to the bottom and
# accepts (a wrong check), puts the figure back with reset, chooses the same
# match, removes it and accepts: solved, 2 x 100 less one wrong check of 50.
# The results panel's Next leads back to the training screen.
include(${SCRIPTS}/scenario_support.cmake)

file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #MATC\n")
run_program(first_start.txt 50)
pass_first_start()
dump(User_1.ino profile)
file(WRITE ${WORK}/User_1.txt "${profile}\n[matches_lev_done]\nnot_done_lev = 1 1\ndif = 0\nall_lev_done_d0 = 0\n")
write_data_file(${WORK}/User_1.txt User_1.ino)
keep_data(level_1)

# Positions (x, y) of the board lie at (48 + 32 x, 143 + 32 y) on the
# screen; the bar's buttons from the left: turn left, turn right, remove,
# then reset and accept.
file(WRITE ${WORK}/play.txt "3 tap 240 700
60 tap 116 339
70 tap 356 540
100 tap 337 364
130 tap 240 662
160 tap 208 271
170 tap 144 620
180 tap 144 620
190 down 208 271
200 move 208 380
205 move 208 463
210 up 208 463
212 shot matches_dragged.png
220 tap 424 620
240 tap 336 620
250 tap 208 271
260 tap 232 620
270 tap 424 620
300 shot matches_results.png
302 tap 337 320
340 quit
")
# The accept that solves the level at frame 270 is the last move.
file(READ ${WORK}/play.txt play)
expect_run_kept_when_killed(106 matches_easy "${play}" 270 RAW --seed 7)
run_program(${WORK}/play.txt 350 --seed 7)
expect_trace("^menu 20150 0$" "^shell 106 0$" "^trainer trainer_msg_ready_begin$" "^shell 106 2$"
             "^matches level difficulty 0 level 1$" "^trainer matches_help$" "^matches accept wrong wrong 1$"
             "^matches accept solved wrong 1$" "^matches finished solved score 150 wrong 1 resets 1$"
             "^shell 106 3$" "^panel -4$" "^menu 20150 1$")
expect_run_records(User_1.ino matches_easy SCORE 150 TRAINING)
# The last easy level solved: the list is empty and the difficulty done.
dump(User_1.ino profile)
dump_section("${profile}" matches_lev_done progress)
if(NOT progress MATCHES "all_lev_done_d0 = 1\n" OR NOT progress MATCHES "not_done_lev = 0\n")
  message(FATAL_ERROR "the solved level is not marked:\n${progress}")
endif()
message(STATUS "Matches started from the training screen, played by pen and bar to its results")

# ---- the same start, the level solved by keys alone: the board's cursor
# starts below and right of the top middle match, so Up, Up and Left reach
# it; select takes it up, C removes it, Tab goes to the bar and Right along
# it to accept at its right end (a Right more stays there), and select
# accepts. The results panel is passed by keys.
back_to_data(level_1)
file(WRITE ${WORK}/play_keys.txt "3 tap 240 700
60 tap 116 339
70 tap 356 540
100 tap 337 364
130 tap 240 662
160 key Up
163 key Up
166 key Left
169 key Return
175 key C
181 key Tab
184 key Right
187 key Right
190 key Right
193 key Return
230 shot matches_keys_results.png
230 key Down
233 key Return
260 quit
")
run_program(${WORK}/play_keys.txt 270 --seed 7)
expect_trace("^shell 106 2$" "^matches level difficulty 0 level 1$" "^matches accept solved wrong 0$"
             "^matches finished solved score 200 wrong 0 resets 0$" "^shell 106 3$" "^panel -4$" "^menu 20150 1$")
message(STATUS "Matches from the same start, the level solved by keys alone")
