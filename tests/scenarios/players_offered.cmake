# Every listed player is offered at the start, on the real program headless
# with the build's archives: a profile left only as its ".tmp" copy (a save
# cut off before its rename, also the first save of a new player), a damaged
# profile chosen on the start's choice (its box, then the choice again with
# the others), a new player killed before the first start saved anything
# (the next start brings the first start back), and a start that lists a
# player again (Game.ino written at once, so the next start says nothing).
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<this folder> -P players_offered.cmake
include(${CMAKE_CURRENT_LIST_DIR}/scenario_support.cmake)

set(players ${SCRIPTS}/../online)

function(fresh_folder)
  file(REMOVE_RECURSE ${data})
  file(MAKE_DIRECTORY ${data})
endfunction()

# Ann and Bob listed; Bob's profile with a record of his progress, written
# to `bob_file` (User_2.ino, or its ".tmp" copy).
function(write_ann_and_bob bob_file)
  write_data_file(${players}/two_players.ini Game.ino)
  write_data_file(${players}/ann.ini User_1.ino)
  file(WRITE ${WORK}/bob.txt "[main]\nguid = {66666666-7777-8888-9999-AAAAAAAAAAAA}\nname = Bob\n[stat_ms_easy]\nlast_score = 77\n")
  write_data_file(${WORK}/bob.txt ${bob_file})
endfunction()

# The profile `file` is in place with its name and progress, loaded once,
# and no ".tmp" copy is left.
function(expect_in_place what file name)
  if(EXISTS ${data}/${file}.tmp OR NOT EXISTS ${data}/${file})
    file(GLOB left RELATIVE ${data} ${data}/*)
    message(FATAL_ERROR "${what}: ${file} was not put in place (data folder: ${left})\n${program_output}")
  endif()
  dump(${file} profile)
  if(NOT profile MATCHES "name = ${name}\n" OR NOT profile MATCHES "\\) = [1-9]\n" OR
     (ARGC GREATER 3 AND NOT profile MATCHES "${ARGV3}"))
    message(FATAL_ERROR "${what}: ${file} is not ${name}'s profile as it was, loaded:\n${profile}")
  endif()
endfunction()

# ---- Bob's profile only as "User_2.ino.tmp": the choice offers him (the
# second row), and choosing him loads his progress
write_ann_and_bob(User_2.ino.tmp)
file(WRITE ${WORK}/choose_bob.txt "3 key Return\n27 key Down\n32 key Return\n60 quit\n")
run_program(${WORK}/choose_bob.txt 70)
# The choice opens on the first row, Ann's (2001); one Down reaches Bob.
expect_trace("^panel -2$" "^focus 2001$" "^focus 2002$" "^menu 20150 0$")
if(program_output MATCHES "trace: menu 20044 4")
  message(FATAL_ERROR "Bob as User_2.ino.tmp: the choice led to a new player\n${program_output}")
endif()
expect_in_place("Bob as User_2.ino.tmp" User_2.ino Bob "last_score = 77\n")
message(STATUS "a profile left as its .tmp copy is offered, loaded and put in place")

# ---- a third player made through "New Profile", killed at the rename of
# that first save: the profile is only "User_3.ino.tmp" and Game.ino does
# not list it (the list is saved after the profile). The next start lists
# Cid again and offers him, and he comes back to his first start.
fresh_folder()
write_ann_and_bob(User_2.ino)
file(WRITE ${WORK}/new_cid.txt "3 tap 240 700\n20 tap 240 370\n35 tap 337 372\n45 text Cid\n52 key Return\n54 kill\n")
run_killed_program(${WORK}/new_cid.txt 60)
expect_trace("^panel -2$" "^menu 20044 4$" "^menu 20054 0$")
file(RENAME ${data}/User_3.ino ${data}/User_3.ino.tmp)
write_data_file(${players}/two_players.ini Game.ino)
# The notice closed by the keys, the title skipped, Cid's row (the third).
file(WRITE ${WORK}/choose_cid.txt "5 key Down\n8 key Return\n12 tap 240 700\n33 key Down\n36 key Down\n40 key Return\n70 quit\n")
run_program(${WORK}/choose_cid.txt 80)
if(NOT program_output MATCHES "listed again from their own profiles: Cid\\.")
  message(FATAL_ERROR "Cid as User_3.ino.tmp: the start did not list him again\n${program_output}")
endif()
expect_trace("^panel -2$" "^menu 20054 0$")
expect_in_place("Cid as User_3.ino.tmp" User_3.ino Cid)
message(STATUS "a new player cut off at his first save's rename is offered and starts his first start")

# ---- a new player killed right after the name entry, before the first
# start saved its own state: the next start is that first start again
fresh_folder()
run_killed_program(kill_after_name.txt 60)
file(WRITE ${WORK}/again.txt "3 tap 240 700\n40 quit\n")
run_program(${WORK}/again.txt 50)
expect_trace("^menu 20054 0$")
if(program_output MATCHES "trace: menu 20150")
  message(FATAL_ERROR "killed before the first start saved: the next start skipped it\n${program_output}")
endif()
message(STATUS "a first start killed before its own save comes back")

# ---- Bob's profile damaged, chosen on the start's choice: its box, which
# takes the keys first (its OK, 0x2000008; Down stays in it), then the
# choice again with Ann, whose row has the focus once the box is answered
fresh_folder()
write_ann_and_bob(User_2.ino)
execute_process(COMMAND sh -c "printf 'zz' | dd of=\"$0\" bs=1 seek=40 conv=notrunc status=none" ${data}/User_2.ino)
file(WRITE ${WORK}/choose_damaged.txt
     "3 key Return\n27 key Down\n32 key Return\n40 shot ${WORK}/damaged_box.png\n45 key Down\n48 key Return\n63 key Return\n90 quit\n")
run_program(${WORK}/choose_damaged.txt 100)
expect_trace("^panel -2$" "^focus 33554440$" "^box Err:LoadUserSettings\\(\\)$" "^panel -2$" "^focus 2001$" "^menu 20150 0$")
if(program_output MATCHES "trace: menu 20044 4" OR NOT EXISTS ${data}/User_2_error.err OR
   NOT EXISTS ${WORK}/damaged_box.png)
  message(FATAL_ERROR "a damaged profile chosen: a new player was asked for, or it was not kept\n${program_output}")
endif()
expect_in_place("Ann after a damaged Bob" User_1.ino Ann)
dump(Game.ino game)
if(game MATCHES "2_name")
  message(FATAL_ERROR "a damaged profile chosen: Game.ino still lists Bob:\n${game}")
endif()
message(STATUS "a damaged profile chosen at the start: its box, then the choice again")

# ---- Game.ino lost Bob: the start lists him again and writes Game.ino at
# once, so a kill right after it costs nothing and the next start is quiet
fresh_folder()
write_ann_and_bob(User_2.ino)
file(WRITE ${WORK}/ann_only.ini "[main]\nguid = {0F0E0D0C-0B0A-0908-0706-050403020100}\n[users]\ncount = 1\n1_name = Ann\n")
write_data_file(${WORK}/ann_only.ini Game.ino)
file(WRITE ${WORK}/start_killed.txt "10 kill\n")
run_killed_program(${WORK}/start_killed.txt 20)
if(NOT program_output MATCHES "listed again from their own profiles: Bob\\.")
  message(FATAL_ERROR "Game.ino without Bob: the start did not list him again\n${program_output}")
endif()
file(WRITE ${WORK}/start_quiet.txt "10 quit\n")
run_program(${WORK}/start_quiet.txt 20)
if(program_output MATCHES "Err:LoadGameSettings")
  message(FATAL_ERROR "the list found at the start was not saved at once:\n${program_output}")
endif()
message(STATUS "a player listed again at the start is saved in Game.ino at once")
