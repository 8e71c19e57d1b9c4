# One way of keys on every screen and game, on the real program, headless.
#
# Every press acts once: a new player's three Returns in one frame, on the
# first start's chain of messages (the test's welcome, AntHead's help, its
# ready message), answer the three of them and AntHead starts in that very
# frame.
#
# The same keys land on the same control in every game: each of the twelve
# games is started from the daily training screen by keys (Down to its row,
# Return, then Return on its help and ready messages; Matches has no help
# before its start but shows its task after it), and in each Shift+Tab goes from wherever the game put the
# focus to the top bar's first button (the options), Right to pause and on
# to help, Left back to pause.
include(${SCRIPTS}/scenario_support.cmake)

file(WRITE ${WORK}/three_returns.txt "3 key Return
20 key Return
45 text Ann
50 key Return
90 key Return
90 key Return
90 key Return
100 quit
")
run_program(${WORK}/three_returns.txt 110 --frame-log ${WORK}/frames.txt)
expect_trace("^trainer f_start_tr_1$" "^trainer ant_head_help$" "^trainer trainer_msg_ready_begin$" "^shell 101 2$")
file(STRINGS ${WORK}/frames.txt frames REGEX "^90\t")
if(NOT frames MATCHES "trainer ant_head_help.*trainer trainer_msg_ready_begin.*shell 101 2")
  message(FATAL_ERROR "the three presses did not all act in their frame:\n${frames}")
endif()

file(REMOVE_RECURSE ${data})
file(MAKE_DIRECTORY ${data})
file(WRITE ${data}/KestroTQ_Ex.ini
     "pregames = #GUES #MEMO #ARIT #ENCY #MATC #MINE #NUMB #BALL #SUDO #QUAD #PAIR #GEOM\n")
run_program(first_start.txt 50)
pass_first_start()
keep_data(every_game_open)

# The games in the order the training list shows them, by their ids.
set(games 101 102 103 105 106 107 108 109 110 111 112 114)
set(row 0)
foreach(game IN LISTS games)
  back_to_data(every_game_open)
  set(script "3 key Return\n")
  set(frame 40)
  foreach(step RANGE 1 ${row})
    if(row GREATER 0)
      string(APPEND script "${frame} key Down\n")
      math(EXPR frame "${frame} + 3")
    endif()
  endforeach()
  foreach(answer 0 30 60)
    math(EXPR at "${frame} + ${answer}")
    string(APPEND script "${at} key Return\n")
  endforeach()
  math(EXPR frame "${frame} + 100")
  foreach(key Shift+Tab Right Right Left)
    string(APPEND script "${frame} key ${key}\n")
    math(EXPR frame "${frame} + 3")
  endforeach()
  string(APPEND script "${frame} shot top_bar_${game}.png\n${frame} quit\n")
  file(WRITE ${WORK}/game_${game}.txt "${script}")
  math(EXPR frames "${frame} + 10")
  run_program(${WORK}/game_${game}.txt ${frames} --seed 7)
  # Focus ids: the top bar's options 20015, pause 20016, help 20019.
  expect_trace("^shell ${game} 2$" "^focus 20015$" "^focus 20016$" "^focus 20019$" "^focus 20016$")
  math(EXPR row "${row} + 1")
endforeach()
message(STATUS "three presses in one frame acted three times; the top bar took the same keys alike in twelve games")
