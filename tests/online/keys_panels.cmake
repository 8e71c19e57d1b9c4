# The trainer's panels and boxes played by keys alone on the real program,
# headless: Bob is chosen from the start's list, the options panel is opened
# from the top bar and walked (its OK, then About), About is opened and
# closed by its only button, the extra menu is walked and left with Escape.
# The trace must show each panel and box in turn and nothing else: no game,
# no screen change, no end of the program from a button behind a panel; the
# settings keep the sound on. The screenshots show the focus at each step.
include(${SCRIPTS}/scenario_support.cmake)

set(here ${CMAKE_CURRENT_LIST_DIR})
write_data_file(${here}/two_players.ini Game.ino)
write_data_file(${here}/ann.ini User_1.ino)
write_data_file(${here}/bob.ini User_2.ino)

run_program(${here}/keys_panels.txt 230)
expect_trace("^panel -2$" "^trainer b_train_start_new_train$" "^menu 20150 0$" "^panel -3$" "^trainer about_text$"
             "^buttons OK / -$" "^panel -6$")
if(program_output MATCHES "trace: (shell|menu 20150 [1-9])")
  message(FATAL_ERROR "a key reached something behind the panels:\n${program_output}")
endif()
foreach(shot options_ok options_about about_ok ex_menu_second ex_menu_closed)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "the run ended before ${shot}.png:\n${program_output}")
  endif()
endforeach()
dump(Game.ino game)
if(game MATCHES "sound_vol *= *0\n")
  message(FATAL_ERROR "a key turned the sound off:\n${game}")
endif()
message(STATUS "keys alone: options, About and the extra menu walked and left")
