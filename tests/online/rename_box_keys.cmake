# Backing out of the rename box by keys: Bob's profile screen is reached as
# keys_panels.txt reaches it (its rename button focused), Rename opens the
# name entry on the field, where Escape takes back a character; Tab goes to
# OK, and Escape there answers Cancel, the focus back on Rename with its
# ring. Opened again, Left and Right walk between OK and Cancel, and Escape
# on Cancel backs out too. Bob keeps his name, and every frame shows its one
# focus look where the keys go.
include(${SCRIPTS}/scenario_support.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/two_players.cmake)
write_two_players()
keys_panels_up_to(452 script)
string(APPEND script
  "455 key Return\n475 key Escape\n478 key Tab\n481 key Escape\n"
  "490 shot rename_escaped_on_ok.png\n"
  "492 key Return\n510 key Tab\n513 key Right\n516 key Left\n519 key Right\n522 key Escape\n"
  "530 shot rename_escaped_on_cancel.png\n540 quit\n")
file(WRITE ${WORK}/rename_box_keys.txt "${script}")

run_program(${WORK}/rename_box_keys.txt 545 --offline)
# Rename 100001 on the profile screen; the entry's field 20234, its OK 100001
# and its Cancel 100002.
# Rename and OK share an id: the presses tell them apart.
expect_trace("^menu 20205 0$" "^focus 100001$" "^press 100001 Rename$"
             "^focus 20234$" "^focus 100001$" "^focus 100001$" "^press 100001 Rename$"
             "^focus 20234$" "^focus 100001$" "^focus 100002$" "^focus 100001$" "^focus 100002$" "^focus 100001$")
dump(Game.ino game)
if(NOT game MATCHES "2_name = Bob\n")
  message(FATAL_ERROR "backing out of the rename box renamed Bob:\n${game}")
endif()
message(STATUS "Escape on the rename box's OK and Cancel backed out with the name kept; Left and Right walked its answers")
