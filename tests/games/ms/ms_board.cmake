# MS's easy board as a scenario's player knows it: 7 x 7 cells of 30 pixels
# at (135, 299) on the screen, indices row by row from the top left.

# The board of the running game saved in the profile `profile` (a run
# closed after the first tap has laid the bombs): `bombs_var` gets the
# cells with a bomb, `closed_var` the safe cells still closed.
function(ms_saved_board profile bombs_var closed_var)
  dump(${profile} user)
  dump_section("${user}" save_mg_manager saved)
  if(NOT saved MATCHES "(^|\n)ms_saved_field = 49 ([0-9 ]+)\n")
    message(FATAL_ERROR "the run closed after its first tap saved no 7 x 7 board:\n${saved}")
  endif()
  string(REPLACE " " ";" numbers "${CMAKE_MATCH_2}")
  set(bombs "")
  set(closed "")
  foreach(index RANGE 48)
    math(EXPR at "2 * ${index}")
    list(GET numbers ${at} flags)
    math(EXPR bomb "${flags} & 2")
    math(EXPR opened "${flags} & 1")
    if(bomb)
      list(APPEND bombs ${index})
    elseif(NOT opened)
      list(APPEND closed ${index})
    endif()
  endforeach()
  set(${bombs_var} "${bombs}" PARENT_SCOPE)
  set(${closed_var} "${closed}" PARENT_SCOPE)
endfunction()

# The script line tapping the cell `index` at `frame`.
function(ms_cell_tap index frame out_var)
  math(EXPR x "135 + 30 * (${index} % 7) + 15")
  math(EXPR y "299 + 30 * (${index} / 7) + 15")
  set(${out_var} "${frame} tap ${x} ${y}\n" PARENT_SCOPE)
endfunction()
