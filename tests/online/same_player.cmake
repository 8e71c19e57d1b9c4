# The loaded player chosen again. Ann and Bob are on the data folder; Ann is
# chosen at the start, and the extra menu's "Profiles" opens the profile
# screen. Bob's row is tapped, then in one frame his Load and Ann's own row:
# the load runs for the row chosen last, Ann, who is loaded. She stays
# loaded (her profile is not read again: it counts one load) and the screen
# she left, the profile screen, comes back, and is the one her profile
# keeps when the game ends.
include(${SCRIPTS}/scenario_support.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/two_players.cmake)
write_two_players()
file(WRITE ${WORK}/same_player.txt
  "3 tap 240 700\n22 tap 240 220\n37 tap 240 260\n50 tap 300 48\n67 tap 240 514\n87 tap 240 207\n"
  "100 down 240 483\n100 up 240 483\n100 down 240 143\n100 up 240 143\n"
  "130 shot same_player.png\n140 quit\n")

run_program(${WORK}/same_player.txt 150 --offline)
# Ids: Ann's row 2001 and Bob's 2002, the profile screen's Load 100000.
expect_trace("^panel -2$" "^press 2001 Ann$" "^menu 20150 0$" "^menu 20205 0$" "^press 2002 Bob$"
             "^press 100000 Load$" "^press 2001 Ann$" "^menu 20205 0$")
set(after_load FALSE)
foreach(line IN LISTS program_trace)
  if(line MATCHES "^press 100000 Load$")
    set(after_load TRUE)
  elseif(after_load AND (line MATCHES "^net " OR line MATCHES "^menu 20150 " OR line MATCHES "^trainer "))
    message(FATAL_ERROR "choosing Ann again loaded her afresh (${line}):\n${program_output}")
  endif()
endforeach()
dump(User_1.ino ann)
if(NOT ann MATCHES "\\) = 1\n")
  message(FATAL_ERROR "Ann's profile was read again:\n${ann}")
endif()
dump_section("${ann}" save_menu_manager kept)
if(NOT kept MATCHES "m_dwCurActiveMenuID = 20205\n")
  message(FATAL_ERROR "Ann's profile does not keep the profile screen she was on:\n${ann}")
endif()
message(STATUS "Ann chosen again stays loaded, back on the profile screen she left")
