# The profile screen by keys alone, reached as keys_panels.txt reaches it
# (Bob loaded, his row focused). New profile opens the welcome with a Back
# beside its Next: Escape backs out to the profile screen, its list focused
# on Bob's row. Asked again, Next opens the name entry, a name is typed, Tab
# goes to OK and Escape there answers Cancel: the profile screen again, with
# nobody made and Bob still loaded. Then Ann's row is chosen with Return,
# which hands the focus to Load, drawn first of the actions; Return on Load
# brings Ann's training screen and its greeting, whose OK the next Return
# presses: the focus is on the greeting in the frame it opens, not on the
# list it covers.
include(${SCRIPTS}/scenario_support.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/two_players.cmake)
write_two_players()
keys_panels_up_to(411 script)
string(APPEND script
  # Tab to the foot (Rename: no Load on Bob's own row), Down to New profile.
  "460 key Tab\n463 key Down\n466 key Down\n469 key Return\n"
  "490 shot welcome_with_back.png\n500 key Escape\n520 shot welcome_backed_out.png\n"
  "525 key Tab\n528 key Down\n531 key Down\n534 key Return\n"
  "565 key Return\n590 text Zed\n595 key Tab\n600 shot name_entry_cancel.png\n602 key Escape\n"
  "625 shot name_entry_backed_out.png\n"
  "630 key Up\n634 key Return\n640 shot load_focused.png\n645 key Return\n"
  "680 shot greeting.png\n682 key Return\n700 quit\n")
file(WRITE ${WORK}/profile_screen_keys.txt "${script}")

run_program(${WORK}/profile_screen_keys.txt 705 --offline)
# Ids: the profile screen's list 20207, Bob's row 2002 and Ann's 2001, its
# actions Load 100000, Rename 100001, Delete 100002 and New profile 100003;
# the intro 20044 with the box's Back 20031 and Next 20032; the name entry's
# field 20234 and OK 100001; the greeting's OK 20032.
expect_trace("^menu 20205 0$" "^focus 100001$" "^focus 100003$" "^press 100003 New profile$"
             "^menu 20044 4$" "^buttons Back / Next$" "^focus 20032$" "^press 20031 Back$"
             "^focus 2002$" "^menu 20205 0$"
             "^press 100003 New profile$" "^menu 20044 4$" "^press 20032 Next$"
             "^focus 20234$" "^focus 100001$" "^focus 2002$" "^menu 20205 0$"
             "^focus 2001$" "^press 2001 Ann$" "^focus 100000$" "^press 100000 Load$"
             "^trainer b_train_start_new_train$" "^focus 20032$" "^menu 20150 0$" "^press 20032 OK$")
# Backing out leaves the screen, not the game: nothing else is opened (no
# first start, no other screen), and no press lands on what the boxes cover.
foreach(line IN LISTS program_trace)
  if(line MATCHES "^menu 20054 " OR line MATCHES "^shell ")
    message(FATAL_ERROR "backing out of New profile went on (${line}):\n${program_output}")
  endif()
endforeach()
dump(Game.ino game)
if(NOT game MATCHES "count = 2\n" OR NOT game MATCHES "1_name = Ann\n" OR NOT game MATCHES "2_name = Bob\n"
   OR game MATCHES "3_name")
  message(FATAL_ERROR "backing out of New profile changed the player list:\n${game}")
endif()
if(EXISTS ${data}/User_3.ino OR EXISTS ${data}/User_3.ino.tmp)
  message(FATAL_ERROR "backing out of New profile wrote a profile")
endif()
dump(User_2.ino bob)
if(NOT bob MATCHES "name = Bob\n")
  message(FATAL_ERROR "Bob's profile lost his name:\n${bob}")
endif()
message(STATUS "New profile left by Escape twice with nothing made; Return on Ann's row focused Load; her greeting took the next Return")
