# The player list on the real program, headless, on the build's archives:
# it must never hide a player whose profile is on disk, nor hand that
# player's number (and file) to a new one. Ann and Bob are on disk; a
# damaged Game.ino is kept aside, both are listed again from their own
# profiles and the player is told whom the game found; a new player Zed made
# through the welcome takes number 3. Then a Game.ino whose "count" was
# lowered by hand, and the profile screen's "New profile": nobody's file is
# moved aside. Last, the highest number given and a file numbered past it:
# the file is named and left, and the new player takes the lowest free
# number.
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<this folder> -P player_list.cmake
include(${CMAKE_CURRENT_LIST_DIR}/scenario_support.cmake)

set(players ${SCRIPTS}/../online)

function(write_ann_and_bob game_text)
  file(WRITE ${WORK}/game.txt "${game_text}")
  write_data_file(${WORK}/game.txt Game.ino)
  write_data_file(${players}/ann.ini User_1.ino)
  write_data_file(${players}/bob.ini User_2.ino)
  file(READ ${data}/User_1.ino ann_before HEX)
  file(READ ${data}/User_2.ino bob_before HEX)
  set(ann_before "${ann_before}" PARENT_SCOPE)
  set(bob_before "${bob_before}" PARENT_SCOPE)
endfunction()

# Ann's file as it was, Bob's too unless he played (PLAYED: saved at exit),
# nothing of theirs kept aside, and Game.ino listing them with Zed as
# player 3.
function(expect_three what)
  file(READ ${data}/User_1.ino ann_after HEX)
  file(READ ${data}/User_2.ino bob_after HEX)
  dump(User_2.ino bob)
  file(GLOB aside RELATIVE ${data} ${data}/User_*.err)
  if(NOT ann_after STREQUAL ann_before OR aside OR NOT bob MATCHES "name = Bob\n" OR
     (NOT ARGV1 STREQUAL "PLAYED" AND NOT bob_after STREQUAL bob_before))
    message(FATAL_ERROR "${what}: Ann's or Bob's file changed or was moved aside (${aside})\n${program_output}")
  endif()
  dump(Game.ino game)
  if(NOT game MATCHES "1_name = Ann\n" OR NOT game MATCHES "2_name = Bob\n" OR NOT game MATCHES "3_name = Zed\n")
    message(FATAL_ERROR "${what}: Game.ino does not list Ann, Bob and Zed:\n${game}\n${program_output}")
  endif()
  dump(User_3.ino zed)
  if(NOT zed MATCHES "name = Zed\n")
    message(FATAL_ERROR "${what}: User_3.ino is not Zed's:\n${zed}")
  endif()
endfunction()

# ---- Game.ino damaged: Ann and Bob are found again; Zed comes third
write_ann_and_bob("[main]\nguid = {0F0E0D0C-0B0A-0908-0706-050403020100}\n[users]\ncount = 2\n1_name = Ann\n2_name = Bob\n")
# Two bytes of the records changed: the checksum no longer agrees.
execute_process(COMMAND sh -c "printf 'zz' | dd of=\"$0\" bs=1 seek=40 conv=notrunc status=none" ${data}/Game.ino
                RESULT_VARIABLE status)
run_program(player_list_new.txt 80)
if(NOT EXISTS ${data}/Game_error.err OR
   NOT program_output MATCHES "Err:LoadGameSettings\\(\\): [^\n]*Game_error.err[^\n]*listed again[^\n]*: Ann, Bob\\.")
  message(FATAL_ERROR "damaged Game.ino: not kept aside, or the message does not name Ann and Bob:\n${program_output}")
endif()
expect_three("damaged Game.ino")
message(STATUS "a damaged Game.ino: Ann and Bob listed again from their profiles, Zed is player 3")

# ---- "count" lowered by hand, then the profile screen's "New profile"
file(REMOVE_RECURSE ${data})
file(MAKE_DIRECTORY ${data})
write_ann_and_bob("[main]\nguid = {0F0E0D0C-0B0A-0908-0706-050403020100}\n[users]\ncount = 1\n1_name = Ann\n2_name = Bob\n")
run_program(player_list_count.txt 140)
expect_three("lowered count" PLAYED)
message(STATUS "a lowered count: the new player takes number 3, no file is moved aside")

# ---- the highest number given, and a profile numbered past it (an older
# build gave such numbers): the start's message names that file and leaves
# it; the new player Zed takes the lowest free number, 2
file(REMOVE_RECURSE ${data})
file(MAKE_DIRECTORY ${data})
file(WRITE ${WORK}/game.txt
     "[main]\nguid = {0F0E0D0C-0B0A-0908-0706-050403020100}\n[users]\ncount = 999999999\n1_name = Ann\n999999999_name = Bob\n")
write_data_file(${WORK}/game.txt Game.ino)
write_data_file(${players}/ann.ini User_1.ino)
write_data_file(${players}/bob.ini User_999999999.ino)
write_data_file(${players}/bob.ini User_1000000000.ino)
file(READ ${data}/User_1000000000.ino older_before HEX)
run_program(player_list_new.txt 80)
if(NOT program_output MATCHES "Err:LoadGameSettings\\(\\): [^\n]*User_1000000000\\.ino has a number above 999999999")
  message(FATAL_ERROR "a profile past the highest number: the start's message does not name it:\n${program_output}")
endif()
file(READ ${data}/User_1000000000.ino older_after HEX)
dump(Game.ino game)
dump(User_2.ino zed)
if(NOT older_after STREQUAL older_before OR NOT game MATCHES "2_name = Zed\n" OR NOT zed MATCHES "name = Zed\n" OR
   NOT game MATCHES "count = 999999999\n")
  message(FATAL_ERROR "the highest number given: Zed is not player 2, or the older file changed:\n${game}\n${program_output}")
endif()
message(STATUS "the highest number given: Zed takes number 2; User_1000000000.ino is named and left")
