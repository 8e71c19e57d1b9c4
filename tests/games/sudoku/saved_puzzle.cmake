# For the Sudoku scenarios: the running game the close button saved, read
# from the profile's "save_mg_manager". Sets m_CellsField and m_OriginalField
# in the caller to the 81 cells of each ("digit<candidates|state>"), in
# reading order.
function(read_saved_puzzle)
  dump(User_1.ino profile)
  dump_section("${profile}" save_mg_manager saved)
  foreach(key m_CellsField m_OriginalField)
    if(NOT saved MATCHES "(^|\n)${key} = ([^\n]*)\n")
      message(FATAL_ERROR "the closed game saved no ${key}:\n${saved}")
    endif()
    string(REGEX MATCHALL "[0-9]<[0-9]*\\|[0-4]>" cells "${CMAKE_MATCH_2}")
    list(LENGTH cells count)
    if(NOT count EQUAL 81)
      message(FATAL_ERROR "${key} holds ${count} cells, not 81:\n${saved}")
    endif()
    set(${key} "${cells}" PARENT_SCOPE)
  endforeach()
endfunction()
