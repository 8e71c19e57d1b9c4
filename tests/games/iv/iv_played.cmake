# IV in the real program, played within scenario.geometry_iv_played
# (tests/games/geometry/geometry_iv_played.cmake): that scenario includes
# this part after Geometry, on the data folder Geometry left (geometry_done),
# so one first start serves both games.

# ---- IV (easy: two pages, four questions; row 2). The pages are turned
# with select (Skip has the keys); the player then taps the four cards of a
# question in turn, a wrong value at a time, until the right one brings the
# next question (100 a right answer, -50 a wrong one). Sixteen taps answer
# any four questions; those after the last answer fall beside the results
# panel's button.
run_from_training("5 quit\n" ROW 2 ${start_options})
expect_trace("^shell 105 2$" "^iv level 0 shown 6 questions 4$")
expect_restored(105 "^iv level 0 shown 6 questions 4$" --seed 7)

back_to_data(geometry_done)
set(play "5 shot iv_page.png\n10 key Return\n16 key Return\n22 shot iv_question.png\n")
set(frame 24)
foreach(tap RANGE 15)
  math(EXPR y "354 + 80 * (${tap} % 4)")
  string(APPEND play "${frame} tap 240 ${y}\n")
  math(EXPR frame "${frame} + 4")
endforeach()
math(EXPR panel "${frame} + 40")
leave_results(${panel} leave)
run_from_training("${play}${panel} shot iv_results.png\n${leave}" ROW 2 ${start_options})
expect_trace("^shell 105 2$" "^iv level 0 shown 6 questions 4$" "^iv page 0$" "^iv page 1$" "^iv question 0 "
             "^iv question 3 " "^iv finished score -?[0-9]+ time [0-9]+ right 4 wrong [0-9]+$" "^panel -4$"
             "^shell 105 5$" "^menu 20150 2$")
string(REGEX MATCH "iv finished score (-?[0-9]+) time [0-9]+ right 4 wrong ([0-9]+)" done "${program_output}")
math(EXPR expected "400 - 50 * ${CMAKE_MATCH_2}")
if(NOT CMAKE_MATCH_1 EQUAL expected)
  message(FATAL_ERROR "IV scored ${CMAKE_MATCH_1}, not ${expected}")
endif()
expect_run_records(User_1.ino iv_easy SCORE ${CMAKE_MATCH_1} TRAINING)
message(STATUS "IV from the training screen, both pages and four questions by pen: ${done}")

# ---- IV once more from the same start, by keys alone: the trace told which
# card is right in each question. Every question comes with its first card
# focused; Down walks the cards, select answers.
set(rights "")
foreach(line ${program_trace})
  if(line MATCHES "^iv question [0-9]+ right ([0-3])$")
    list(APPEND rights ${CMAKE_MATCH_1})
  endif()
endforeach()
list(LENGTH rights count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "the pen's run traced ${count} questions with their right cards, not 4:\n${program_output}")
endif()
back_to_data(geometry_done)
set(play "10 key Return\n16 key Return\n")
set(frame 30)
foreach(right IN LISTS rights)
  foreach(step RANGE 1 ${right})
    if(right GREATER 0)
      press(Down 4)
    endif()
  endforeach()
  press(Return 15)
endforeach()
# The last right answer's select, 15 frames before `frame`, is the last move.
math(EXPR last "${frame} - 15")
expect_run_kept_when_killed(105 iv_easy "${play}" ${last} ROW 2 ${start_options})
play_to_results("${play}" ${frame} iv_keys_results 2)
expect_trace("^shell 105 2$" "^iv question 0 " "^iv question 3 " "^iv finished score 400 time [0-9]+ right 4 wrong 0$"
             "^panel -4$" "^shell 105 5$" "^menu 20150 [0-9]+$")
message(STATUS "IV from the same start by keys alone, every first answer right")
