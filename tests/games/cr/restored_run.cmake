# CR in the real program, with a fixed seed: a profile holding a run saved
# with one how-much question to go (its clock at 40 s, 3 right answers)
# restores the run at start-up; the player skips the showing time and
# chooses counts by keys until the right one, which ends the run with the
# score of its answers; the results panel shows and is passed by keys (no
# pen anywhere in the run), the run is recorded and the profile keeps no
# saved run.
include(${SCRIPTS}/scenario_support.cmake)

write_saved_game("IntGameName = cr_easy
MGID = 1020
MGFlags = 1
Difficulty = 0
mg_game_state = 2
m_nDifficulty = 0
m_nShowCount = 0
m_nHowmuchCount = 1
m_nPlayTime = 40
m_nRightAnswersCount = 3
m_nWrongAnswersCount = 0
")

keep_data(restored_saved)
run_program(${CMAKE_CURRENT_LIST_DIR}/restored_run.txt 160 --seed 7)
expect_trace(
  "^shell 102 2$"
  "^cr restored show 0 howmuch 1 time 40$"
  "^cr round kind (6|7|8|9|10) objects [23]$"
  "^cr finished score -?[0-9]+ time [0-9]+ right 4 wrong [0-3]$"
  "^shell 102 3$" "^panel -4$" "^shell 102 5$")
if(program_output MATCHES "trace: trainer trainer_msg_best_scores")
  message(FATAL_ERROR "the first scored result showed the best three:\n${program_output}")
endif()
# 1000 shared by the answers (in tens); a wrong one costs about 50 % of a right one.
string(REGEX MATCH "cr finished score (-?[0-9]+) time ([0-9]+) right 4 wrong ([0-9]+)" result "${program_output}")
set(score ${CMAKE_MATCH_1})
set(seconds ${CMAKE_MATCH_2})
set(wrong ${CMAKE_MATCH_3})
math(EXPR per_right "1000 / (4 + ${wrong}) / 10 * 10")
math(EXPR per_wrong "-(50 * ${per_right} / 1000 * 10)")
math(EXPR expected "4 * ${per_right} + ${wrong} * ${per_wrong}")
if(NOT score EQUAL expected OR seconds LESS 41)
  message(FATAL_ERROR "the restored run scored ${score} in ${seconds} s, not ${expected}")
endif()
# The finished quick-play run is recorded (its first scored result: no best
# three shown, so no publish request).
expect_run_records(User_1.ino cr_easy SCORE ${score})
dump(User_1.ino profile)
string(REGEX MATCH "\\[save_mg_manager\\]\n[^[]*" saved "${profile}")
if(saved MATCHES "MGID|m_nHowmuchCount")
  message(FATAL_ERROR "the finished run is still saved:\n${saved}")
endif()
message(STATUS "a saved CR run restored and played to its end by keys")

# Resume in the how-much question gives the keys back to the answer card the
# player was on (ids 20256 for the second card; the top bar's options 20015
# and pause 20016): its Return answers.
back_to_data(restored_saved)
run_program(${CMAKE_CURRENT_LIST_DIR}/resume_question.txt 130 --seed 7)
expect_trace("^shell 102 2$" "^focus 20256$" "^focus 20015$" "^focus 20016$" "^press 20016 " "^focus 20256$"
             "^press 20256 ")
message(STATUS "Resume in CR's how-much question: Return answers with the card the keys were on")
