# A paused game is never a dead end for the keys: a returning player starts
# AntHead from the daily training by keys, pauses it with the bar's pause
# button, opens the options panel and closes it, once by Escape and once by
# its OK. Each time the pause card comes back with play focused (the
# focus trace names it), and Return on play gives the focus back to the game.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

run_program(first_start.txt 50)
pass_first_start()
run_program(${CMAKE_CURRENT_LIST_DIR}/keys_paused_game.txt 340)
# Focus ids: the game's field 101, the bar's options 20015, pause 20016 and
# play 20018, the panel's OK 20032.
set(pause_and_options "^focus 20016$" "^focus 20018$" "^focus 20015$" "^panel -3$")
expect_trace("^shell 101 2$" "^focus 101$"
             ${pause_and_options} "^focus 20018$" "^focus 101$"
             ${pause_and_options} "^focus 20032$" "^focus 20018$" "^focus 101$")
foreach(shot paused options_escaped resumed options_closed resumed_again)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "the run ended before ${shot}.png:\n${program_output}")
  endif()
endforeach()
message(STATUS "paused, options opened and closed twice, and resumed by keys alone")
