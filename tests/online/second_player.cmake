# A second player is chosen, renamed and changes an option, on the real
# program, headless, on the build's archives. The data folder holds two
# players, "Ann" and "Bob"; the start must offer the choice (the trainer's
# profile panel), a tap loads Bob, the profile screen renames him "Robert"
# and the options panel turns the sound off. Game.ino and the profiles read
# back show the new name, which profile was loaded, and the setting.
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<tests/scenarios> -P second_player.cmake
include(${SCRIPTS}/scenario_support.cmake)

set(here ${CMAKE_CURRENT_LIST_DIR})
write_data_file(${here}/two_players.ini Game.ino)
write_data_file(${here}/ann.ini User_1.ino)
write_data_file(${here}/bob.ini User_2.ino)

run_program(${here}/second_player.txt 220)
expect_trace("^panel -2$" "^menu 20205 " "^panel -3$")

dump(Game.ino game)
if(NOT game MATCHES "2_name *= *Robert\n" OR NOT game MATCHES "1_name *= *Ann\n")
  message(FATAL_ERROR "Game.ino does not list Ann and Robert:\n${game}")
endif()
if(NOT game MATCHES "sound_vol *= *0\n")
  message(FATAL_ERROR "Game.ino does not keep the sound off:\n${game}")
endif()
dump(User_2.ino bob)
if(NOT bob MATCHES "name = Robert\n" OR NOT bob MATCHES "\\) = 1\n")
  message(FATAL_ERROR "User_2.ino is not Robert's profile, loaded once:\n${bob}")
endif()
dump(User_1.ino ann)
if(NOT ann MATCHES "name = Ann\n" OR ann MATCHES "\\) = 1\n")
  message(FATAL_ERROR "User_1.ino changed, or Ann was loaded:\n${ann}")
endif()
message(STATUS "second player: Bob chosen, renamed Robert, the sound turned off")
