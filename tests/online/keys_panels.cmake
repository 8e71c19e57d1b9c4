# The trainer's panels and boxes and the screens the extra menu opens played
# by keys alone on the real program, headless and offline: Bob is chosen
# from the start's list (it opens on Ann's row), the options panel is opened from the top bar and
# walked (its OK, Up into the list's last control, About, on up to its first, the volume
# scale, and down again to About), About is opened (the options closing)
# and closed by its only button, which leaves the training screen with the
# focus on the bar's options button, the extra menu (opening on its first
# row) is walked and left with Escape; then the high-score
# screen's rows are walked, one is chosen and the download window that
# cannot connect is closed by Return, the row that opened it taking the
# focus back; last the profile screen's rows and buttons, and Escape on
# the delete question keeps the player. The trace must show each panel,
# box and screen in turn, and the
# focus where the keys put it; nothing behind a panel is pressed (no game,
# no other screen, no end of the program) and the settings keep the sound
# on. The screenshots show the focus at each step.
include(${SCRIPTS}/scenario_support.cmake)

set(here ${CMAKE_CURRENT_LIST_DIR})
include(${here}/two_players.cmake)
write_two_players()

run_program(${here}/keys_panels.txt 520 --offline)
# Focus ids: the box's OK 20032 and its left button 20031, the volume 20093,
# About 20081, the extra menu's entries 20070 to 20075, the top lists' rows
# 2001 and 2002, a message box's first button 33554440, the download
# window's button 20132, Bob's row 2002 and the profile buttons Load 100000,
# Rename 100001 and Delete 100002 (Load hidden on Bob's own row);
# on the start's choice Ann's row 2001, then Bob's 2002.
expect_trace("^panel -2$" "^focus 2001$" "^focus 2002$" "^trainer b_train_start_new_train$" "^menu 20150 0$"
             "^panel -3$" "^focus 20032$" "^focus 20081$" "^focus 20093$" "^focus 20081$"
             "^trainer about_text$" "^buttons OK / -$" "^focus 20031$" "^press 20031 OK$" "^focus 20015$"
             "^panel -6$" "^focus 20070$" "^focus 20071$"
             "^panel -6$" "^focus 20075$" "^menu 20217 0$" "^focus 2001$" "^focus 2002$" "^focus 33554440$"
             "^focus 20132$" "^net kestro cant_connect$" "^focus 2002$"
             "^panel -6$" "^focus 20074$" "^menu 20205 0$" "^focus 2002$" "^focus 100001$"
             "^focus 100002$" "^trainer profile_tr_del_profile$" "^buttons Yes / No$" "^focus 20032$" "^focus 100002$")
# Only the screens the keys chose: the title, the training, the top lists and
# the profiles.
foreach(line IN LISTS program_trace)
  if(line MATCHES "^shell" OR (line MATCHES "^menu" AND NOT line MATCHES "^menu (20044|20150|20217|20205) 0$"))
    message(FATAL_ERROR "a key reached something behind the panels (${line}):\n${program_output}")
  endif()
endforeach()
foreach(shot options_ok options_volume options_about about_ok about_closed ex_menu_second ex_menu_closed hs_row_training hs_download_ok hs_download_closed
             profile_rename delete_question delete_escaped)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "the run ended before ${shot}.png:\n${program_output}")
  endif()
endforeach()
dump(Game.ino game)
if(game MATCHES "sound_vol *= *0\n")
  message(FATAL_ERROR "a key turned the sound off:\n${game}")
endif()
# Escape answered the delete question No, though its Yes holds the left
# (Back) side: both players are listed and on disk.
if(NOT game MATCHES "1_name = Ann\n" OR NOT game MATCHES "2_name = Bob\n" OR NOT EXISTS ${data}/User_1.ino
   OR NOT EXISTS ${data}/User_2.ino)
  message(FATAL_ERROR "Escape on the delete question deleted a player:\n${game}")
endif()
message(STATUS "keys alone: options, About, the extra menu, the top lists and the profiles walked and left; Escape kept the player")
