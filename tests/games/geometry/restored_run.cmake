# Geometry in the real program, with a fixed seed. No screen starts a game
# from the plan yet, so the run comes back the way a player left it: a
# profile holding an easy run with four figures compared (its clock at 600
# ticks) and the side file that opens Geometry. The restored run shows a new
# figure; a first start tells where its corners lie (the trace), so the
# second, from the same data, can skip the showing time with the select key,
# tap every corner, accept the drawing, see the comparison and go on to the
# results, which the player closes. The run's records are checked after it.
include(${CMAKE_CURRENT_LIST_DIR}/../../scenarios/scenario_support.cmake)

write_saved_game("IntGameName = geometry_easy
MGID = 1140
MGFlags = 1
Difficulty = 0
mg_game_state = 2
m_dwTimer = 600
m_nLevelNum = 1
m_nDifficulty = 0
m_oFigureAccuracyPercentArr = 4 100 80 60 40
m_nCurFigureAccuracyPercent = 40
")
file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #GEOM\n")
file(COPY ${data}/ DESTINATION ${WORK}/before)

# ---- where are the restored figure's corners?
file(WRITE ${WORK}/probe.txt "50 shot geometry_remember.png\n60 quit\n")
run_program(${WORK}/probe.txt 70 --seed 7)
expect_trace("^shell 114 2$" "^geometry restored difficulty 0 accuracies 4 left 1$")
set(corners "")
foreach(line ${program_trace})
  if(line MATCHES "^geometry figure [0-9]+ difficulty 0 vertices ([34]):(.*)$")
    set(count ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" corners)
  endif()
endforeach()
if(corners STREQUAL "")
  message(FATAL_ERROR "no easy figure was shown:\n${program_output}")
endif()
separate_arguments(corners)
message(STATUS "the restored figure has ${count} corners: ${corners}")

# ---- the same start again: skip, tap the corners (the field lies at
# (12, 68) of the game window, which starts at y 96), OK, OK, results.
file(REMOVE_RECURSE ${data})
file(COPY ${WORK}/before/ DESTINATION ${data})
set(script "55 key Return\n")
set(frame 62)
set(i 0)
while(i LESS count)
  math(EXPR xi "${i} * 2")
  math(EXPR yi "${i} * 2 + 1")
  list(GET corners ${xi} x)
  list(GET corners ${yi} y)
  math(EXPR sx "${x} + 12")
  math(EXPR sy "${y} + 164")
  string(APPEND script "${frame} tap ${sx} ${sy}\n")
  math(EXPR frame "${frame} + 4")
  math(EXPR i "${i} + 1")
endwhile()
# The edit phase starts half a second after the last corner.
math(EXPR edit "${frame} + 20")
math(EXPR compare "${edit} + 10")
math(EXPR results "${compare} + 45")
string(APPEND script "${edit} shot geometry_edit.png\n${edit} tap 384 740\n${compare} shot geometry_compare.png\n"
       "${compare} tap 384 740\n${results} shot geometry_results.png\n${results} tap 337 320\n")
math(EXPR end "${results} + 20")
string(APPEND script "${end} quit\n")
file(WRITE ${WORK}/play.txt "${script}")
math(EXPR frames "${end} + 10")
run_program(${WORK}/play.txt ${frames} --seed 7)
expect_trace("^shell 114 2$" "^geometry figure " "^geometry compare accuracy 100 level 5 points 400$"
             "^geometry finished score -?[0-9]+ distance [0-9]+ time [0-9]+ figures 5$" "^shell 114 3$"
             "^panel -4$" "^shell 114 5$")
# The saved four figures' levels (400 + 200 + 100 + 0) and the new one's
# 400, less a point a second.
string(REGEX MATCH "geometry finished score (-?[0-9]+) distance ([0-9]+) time ([0-9]+)" done "${program_output}")
math(EXPR expected "1100 - ${CMAKE_MATCH_3}")
if(NOT CMAKE_MATCH_2 EQUAL 1100 OR NOT CMAKE_MATCH_1 EQUAL expected OR CMAKE_MATCH_3 LESS 20)
  message(FATAL_ERROR "the run scored ${CMAKE_MATCH_1} (distance ${CMAKE_MATCH_2}) in ${CMAKE_MATCH_3} s")
endif()
expect_run_records(User_1.ino geometry_easy SCORE ${CMAKE_MATCH_1})
dump(User_1.ino profile)
string(REGEX MATCH "\\[save_mg_manager\\]\n[^[]*" saved "${profile}")
if(saved MATCHES "MGID")
  message(FATAL_ERROR "the finished Geometry run was saved again:\n${saved}")
endif()
if(NOT profile MATCHES "\\[geomery_lev_done\\]\n")
  message(FATAL_ERROR "the figures shown were not kept in the profile's bag:\n${profile}")
endif()
message(STATUS "a restored Geometry run redrawn by taps to its results: ${done}")
