# Ann and Bob on the data folder, as keys_panels.txt expects them; with
# `keys_panels_up_to`, that script's steps up to a frame, so a scenario goes
# on from the screen the walk has reached there.
function(write_two_players)
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  write_data_file(${here}/two_players.ini Game.ino)
  write_data_file(${here}/ann.ini User_1.ino)
  write_data_file(${here}/bob.ini User_2.ino)
endfunction()

function(keys_panels_up_to last_frame out_var)
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/keys_panels.txt lines)
  set(script "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([0-9]+) " AND NOT CMAKE_MATCH_1 GREATER ${last_frame})
      string(APPEND script "${line}\n")
    endif()
  endforeach()
  set(${out_var} "${script}" PARENT_SCOPE)
endfunction()
