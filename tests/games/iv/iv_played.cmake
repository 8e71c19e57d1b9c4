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

# ---- IV's pages by the desktop's keys, from the same start: Tab and
# Shift+Tab only move the focus (between Skip 20312 and the bar's options
# button 20015), showing no page; the letter Z shows the whole library
# sorted from its first page, untimed, and (the next-area key still) moves
# on to the bar; C shows the library's next page, the focus on Skip as on
# every page; Skip then times the page on show and goes on.
back_to_data(geometry_done)
set(play "5 key Tab\n8 key Z\n11 key C\n14 key Tab\n17 key Shift+Tab\n20 key Return\n23 shot iv_library.png\n26 quit\n")
run_from_training("${play}" ROW 2 ${start_options})
set(seen "")
foreach(line ${program_trace})
  if(line MATCHES "^iv (page|library)" OR line MATCHES "^focus (20015|20312)$" OR line MATCHES "^press 20312 ")
    list(APPEND seen "${line}")
  endif()
endforeach()
list(FIND seen "iv page 0" first_page)
list(SUBLIST seen ${first_page} -1 seen)
string(REGEX REPLACE "iv library [0-9]+" "iv library N" seen "${seen}")
string(REGEX REPLACE "press 20312 [^;]*" "press 20312" seen "${seen}")
set(expected "iv page 0" "focus 20312" "focus 20015" "iv library N" "iv page 0 untimed" "focus 20312" "focus 20015"
             "iv page 1 untimed" "focus 20312" "focus 20015" "focus 20312" "press 20312" "iv page 1")
if(NOT seen STREQUAL expected)
  string(REPLACE ";" "\n  " shown "${seen}")
  message(FATAL_ERROR "IV's pages by keys went otherwise:\n  ${shown}\nthe whole trace:\n${program_output}")
endif()
message(STATUS "IV by the desktop's keys: Tab moved the focus alone, Z showed the library, C its next page")
