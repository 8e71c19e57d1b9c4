# Pairs and Znax in the real program, each from a run saved in the middle
# and restored at the next start, played by pen to its result and on
# through the results panel, after which the run's records must be kept.
#
# Pairs: the second field of an easy run with two pairs left (kinds 1 and 2
# on row 2, columns 1 to 4); a mismatch seen for the first time (free),
# then a pair, and the last pair turns up by itself. Score: two fields of
# 1500 and the one wrong pair saved before, 3000 - 50.
# Znax: an easy board without a 2 x 2 of one colour but the one of colour 5
# in the top-left corner, 5 seconds left; its opposite corners remove it
# (4 cells of 10 points), then the time runs out.
include(${CMAKE_CURRENT_LIST_DIR}/../../scenarios/scenario_support.cmake)

run_program(first_start.txt 50)
file(COPY ${data}/ DESTINATION ${WORK}/fresh)

# Puts a saved run into the fresh player's profile and opens the two games.
function(restore_with keys)
  file(REMOVE_RECURSE ${data})
  file(COPY ${WORK}/fresh/ DESTINATION ${data})
  dump(User_1.ino profile)
  set(empty "[save_mg_manager]\nLevelUpCounter = 0\n")
  string(REPLACE "${empty}" "${empty}${keys}" edited "${profile}")
  file(WRITE ${WORK}/User_1.txt "${edited}")
  write_data_file(${WORK}/User_1.txt User_1.ino)
  file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #PAIR #QUAD\n")
endfunction()

# ---- Pairs
set(cards "")
foreach(row RANGE 7)
  foreach(column RANGE 5)
    set(card "0 0 0 0")
    if(row EQUAL 2 AND column GREATER 0 AND column LESS 5)
      math(EXPR kind "(${column} + 1) % 2 + 1")
      set(card "${kind} 1 0 0")
    elseif((row EQUAL 3 OR row EQUAL 4) AND column GREATER 0 AND column LESS 5)
      math(EXPR kind "(${row} - 3) * 2 + (${column} - 1) / 2 + 3")
      set(card "${kind} 5 1 0")
    endif()
    string(APPEND cards "m_Field[${row}][${column}] = ${card}\n")
  endforeach()
endforeach()
restore_with("IntGameName = pairs_easy\nMGID = 1120\nMGFlags = 1\nDifficulty = 0\npairs_game_state = 2\n\
m_nDifficulty = 0\n${cards}m_OpenItemsList = 0\nm_nNextTemplateIdx = 1\nm_nFieldsCount = 1\nm_nScores = 1500\n\
m_nRightPairsCount = 6\nm_nWrongPairsCount = 1\nm_nClosedItemsLeft = 4\nm_nGameDifficuly = 0\n")
# Cards are 76 pixels from (12, 144) on the screen: row 2 is at y 334.
file(WRITE ${WORK}/pairs.txt "3 tap 240 700\n20 tap 126 334\n24 tap 202 334\n90 tap 126 334\n94 tap 278 334\n\
30 shot pairs_play.png\n190 shot pairs_results.png\n195 tap 337 320\n215 quit\n")
run_program(${WORK}/pairs.txt 225)
expect_trace("^shell 112 2$" "^pairs restored fields 1 cards left 4$" "^pairs done 2950 fields 2 wrong 1$"
             "^shell 112 3$" "^panel -4$" "^shell 112 5$")
expect_run_records(User_1.ino pairs_easy SCORE 2950)

# ---- Znax
set(rows "552340123;554012340;401234012;123401234;340123401;012340123;234012340;401234012;123401234")
set(board "")
set(number 1)
foreach(row ${rows})
  string(APPEND board "cur_field_${number} = ${row}\n")
  math(EXPR number "${number} + 1")
endforeach()
restore_with("IntGameName = znax_easy\nMGID = 1110\nMGFlags = 1\nDifficulty = 0\nmg_game_state = 2\n\
m_nDifficulty = 0\nm_dwTimer = 2550\nm_nLevelNum = 1\nm_nTimeLeftTimer = 150\nsel_items_count = 0\n\
m_nMovesRight = 0\nm_nMovesWrong = 0\nm_nRemovedZnaxCount = 0\nm_nTotalScores = 0\nNeedGenerateLevel = -1\n${board}")
# Cells are 52 pixels from (6, 104) on the screen.
file(WRITE ${WORK}/znax.txt "3 tap 240 700\n20 tap 32 130\n24 tap 84 182\n30 shot znax_removed.png\n\
215 shot znax_results.png\n220 tap 337 320\n240 quit\n")
run_program(${WORK}/znax.txt 250)
expect_trace("^shell 111 2$" "^znax restored time 5 removed 0$" "^znax done 40 removed 4 right 1 wrong 0$"
             "^shell 111 3$" "^panel -4$" "^shell 111 5$")
expect_run_records(User_1.ino znax_easy SCORE 40)
message(STATUS "Pairs and Znax restored, played to their results, records kept")
