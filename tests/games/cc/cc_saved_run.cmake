# CC in the real program. No screen starts a game yet (the training screen
# is still to come), so the run comes back the way a saved one does: a
# profile holding a CC run in play (the step 12+7=, two answers of the
# level's ten to go, so eight right ones given) is restored at start. The
# player types a wrong answer, then every right one on the keyboard (the
# script's text command), and the run ends with its results panel, which
# the player closes; the exit keeps no run. A first run with the same seed
# shows which step follows 12+7=19, so the second can answer it.
include(${CMAKE_CURRENT_LIST_DIR}/../../scenarios/scenario_support.cmake)

write_saved_game("IntGameName = cc_easy\nMGID = 1030\nMGFlags = 1\nDifficulty = 0\nmg_game_state = 2\n\
m_nDifficulty = 0\nm_sBuf = 12+7=\nm_nChainCount = 2\nm_nCurValue = 12\nm_nOperand = 7\nm_nNextValue = 19\n\
m_nOp = 0\nm_nPlayTime = 1\nm_nRightAnswersCount = 8\nm_nWrongAnswersCount = 0\n")
file(COPY ${data}/ DESTINATION ${WORK}/before)

# ---- the restored step answered wrong, then right: which step follows?
file(WRITE ${WORK}/probe.txt "3 tap 240 700\n20 text 99\n40 text 19\n80 quit\n")
run_program(${WORK}/probe.txt 90 --seed 7)
expect_trace("^shell 103 2$" "^cc step 12\\+7=\\?$" "^cc step 19[-+*/][0-9]+=\\?$")
set(after_restore FALSE)
set(next "")
foreach(line ${program_trace})
  if(line STREQUAL "cc step 12+7=?")
    set(after_restore TRUE)
  elseif(after_restore AND line MATCHES "^cc step (19[-+*/][0-9]+)=\\?$")
    set(next ${CMAKE_MATCH_1})
    break()
  endif()
endforeach()
math(EXPR answer "${next}")
message(STATUS "the step after 12+7=19 is ${next}=${answer}")

# ---- the same start again: every step answered, one wrong answer on the way
file(REMOVE_RECURSE ${data})
file(COPY ${WORK}/before/ DESTINATION ${data})
file(WRITE ${WORK}/play.txt "3 tap 240 700\n20 text 99\n40 text 19\n75 text ${answer}\n85 shot cc_done.png\n122 shot cc_results.png\n125 tap 337 380\n140 quit\n")
run_program(${WORK}/play.txt 150 --seed 7)
string(REGEX REPLACE "([+*])" "\\\\\\1" pattern "${next}")
expect_trace("^cc step 12\\+7=\\?$" "^cc step ${pattern}=\\?$" "^cc done -?[0-9]+ 10 1 [0-9]+$" "^shell 103 3$" "^panel -4$" "^shell 103 5$")
# The finished run is recorded; the variant's first scored result shows no
# best three.
string(REGEX MATCH "cc done (-?[0-9]+) " done "${program_output}")
expect_run_records(User_1.ino cc_easy SCORE ${CMAKE_MATCH_1})
dump(User_1.ino profile)
string(REGEX MATCH "\\[save_mg_manager\\]\n[^[]*" saved "${profile}")
if(saved MATCHES "MGID")
  message(FATAL_ERROR "the finished CC run was saved again:\n${saved}")
endif()
message(STATUS "a restored CC run answered to its end; nothing left to restore")
