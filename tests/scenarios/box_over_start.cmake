# A notice box up over the start, played by keys (and two stray taps) on the
# real program, headless: Game.ino is damaged and only Ann is on disk, so
# the start tells of the kept copy and of Ann listed again while it goes on
# to the daily training and its greeting behind the box. Two taps inside the
# box's area reach nothing behind it (no game starts); the box opens on its
# OK and one Return answers it; the greeting then has its OK focused and
# one Return closes it; the focus rests on the training list's chosen row,
# and Return on it starts that row's game.
include(${CMAKE_CURRENT_LIST_DIR}/scenario_support.cmake)

write_data_file(${SCRIPTS}/../online/ann.ini User_1.ino)
file(WRITE ${data}/Game.ino "not a settings file")
run_program(box_over_start.txt 200)
# Focus ids: the message box's OK 33554440, the greeting's OK 20032, the
# training list 20152 and its first row 2000.
expect_trace("^box Err:LoadGameSettings\\(\\)$" "^trainer b_train_start_new_train$" "^focus 20032$"
             "^focus 2000$" "^shell 101 0$")
set(box_up ON)
set(last_focus "")
foreach(line IN LISTS program_trace)
  if(line MATCHES "^shell " AND box_up)
    message(FATAL_ERROR "a tap inside the notice box started a game behind it:\n${program_output}")
  endif()
  if(line STREQUAL "focus 20032")
    set(box_up OFF)
  endif()
  if(line MATCHES "^focus ")
    set(last_focus "${line}")
  elseif(line MATCHES "^shell 101 0$")
    # What Return started is what its ring showed: the list's first row.
    if(NOT last_focus STREQUAL "focus 2000")
      message(FATAL_ERROR "Return started a game while the focus was ${last_focus}:\n${program_output}")
    endif()
    break()
  endif()
endforeach()
foreach(shot box_up greeting_focused row_focused)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "the run ended before ${shot}.png:\n${program_output}")
  endif()
endforeach()
message(STATUS "the notice box kept its taps; its OK, the greeting's OK and the chosen row took the keys in turn")
