# Publishing and the top lists in the real program, headless, against the
# tests' loopback stand-in server (tovali_stand_in, which starts the program
# with its port for --net-map). Game.ino already holds Bob's AntHead result,
# so the new player's first AntHead run from the daily training screen shows
# the best three with its publish link: the player opens the publish panel
# by keys, walks it and leaves it by Escape, opens it again with the pen,
# unticks the microblog, presses Publish, allows the Internet for good and
# sees the score service's line; the stand-in records the publication's
# fields. Back on the training screen the extra menu's "High scores" opens
# the high-score screen, whose assessment row brings the 7-day list into the
# trainer's box. A last run with --offline starts on that screen again, asks
# for the list and gets the "cannot connect" line.
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<tests/scenarios> -P publish.cmake
include(${SCRIPTS}/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../games/anthead/anthead_training.cmake)

set(here ${CMAKE_CURRENT_LIST_DIR})
# Built beside this scenario's scratch folder (tests/online/CMakeLists.txt).
get_filename_component(stand_in ${WORK}/../tovali_stand_in ABSOLUTE)
write_data_file(${here}/publish_game.ini Game.ino)
set(config ${WORK}/tovali.conf)
file(WRITE ${config} "score_host = scores.example.org\nscore_name = Kestro scores\nscore_password = pw\n"
                     "score_check_template = KestroTQ check %s score %d type %d g%d\n")

run_program(first_start.txt 50)
pass_first_start()

# Appends "FRAME COMMAND" to the script, `after` frames after the last line.
set(script "")
set(at 0)
macro(step after command)
  math(EXPR at "${at} + ${after}")
  string(APPEND script "${at} ${command}\n")
endmacro()

# AntHead played by keys to its results (the whole --seed 7 walk), the
# results panel passed: the best three with the publish link.
anthead_seed7_walk(script at 0 18)
step(40 "key Down")
step(3 "key Return")
step(27 "shot publish_best.png")
# By keys first: the best three open on Next, Up goes into the text and
# its link, Return opens the panel on Cancel; the arrows walk its controls
# (never the dimmed bar behind it): Up into the list of services at its
# last tick and on to the first, Down back out of the list to the buttons
# below it and Left to Publish. Escape leaves it for the best three again.
step(3 "key Up")
step(3 "shot publish_keys_link.png")
step(3 "key Return")
step(27 "shot publish_keys_open.png")
step(1 "shot publish_keys_cancel.png")
step(2 "key Up")
step(3 "shot publish_keys_scores.png")
step(3 "key Up")
step(3 "shot publish_keys_microblog.png")
step(3 "key Down")
step(3 "key Down")
step(3 "key Left")
step(3 "shot publish_keys_publish.png")
step(3 "key Escape")
step(30 "shot publish_keys_left.png")
step(3 "tap 240 327")        # the link: the publish panel
step(30 "tap 100 266")       # the microblog unticked
step(3 "tap 135 416")        # Publish: the Internet question
step(10 "tap 104 443")       # "Don't ask me again"
step(3 "tap 160 505")        # OK: the progress window counts down, then sends
step(60 "shot publish_result.png")
step(2 "tap 240 462")        # OK: the window and the panel close
step(22 "tap 337 396")       # Next under the best three: the training screen
step(40 "tap 300 48")        # the extra menu
step(30 "tap 240 385")       # High scores
step(40 "tap 240 144")       # the assessment's row, 7 days
step(60 "shot publish_list.png")
step(1 "quit")
set(ENV{STAND_IN_PROGRAM} ${TOVALI})
set(ENV{STAND_IN_RECORD} ${WORK}/requests.txt)
set(program ${TOVALI})
set(TOVALI ${stand_in})
run_from_training("${script}" ROW 0 --seed 7 --config ${config} --net-map scores.example.org=127.0.0.1:{PORT})
set(TOVALI ${program})
# Focus ids: the best three's Next 20032 and its link 1007; the panel's
# Cancel 20032, its check boxes 20119 and 20120, Publish 20031 and its list
# 20026.
expect_trace("^shell 101 3$" "^panel -4$" "^trainer trainer_msg_best_scores$" "^focus 20032$" "^focus 1007$"
             "^panel -8$" "^focus 20032$" "^focus 20119$" "^focus 20120$" "^focus 20031$"
             "^trainer trainer_msg_best_scores$" "^panel -8$" "^net kestro sent$"
             "^net kestro ok$" "^trainer trainer_msg_best_scores$" "^menu 20150 1$" "^panel -6$"
             "^menu 20217 0$" "^net kestro sent$" "^net kestro ok$" "^trainer hs_trainer_info$")
set(in_panel OFF)
foreach(line IN LISTS program_trace)
  if(line STREQUAL "panel -8")
    set(in_panel ON)
  elseif(line MATCHES "^trainer ")
    if(in_panel)
      break()
    endif()
  elseif(in_panel AND line MATCHES "^focus " AND NOT line MATCHES "^focus (20026|20031|20032|20119|20120)$")
    message(FATAL_ERROR "a key walked the publish panel to something not its own (${line}):\n${program_output}")
  endif()
endforeach()
foreach(shot link open cancel microblog scores publish left)
  if(NOT EXISTS ${WORK}/publish_keys_${shot}.png)
    message(FATAL_ERROR "the run ended before publish_keys_${shot}.png:\n${program_output}")
  endif()
endforeach()
if(program_output MATCHES "net twitter sent")
  message(FATAL_ERROR "the unticked microblog was asked to publish:\n${program_output}")
endif()

string(REGEX MATCH "anthead finished score ([0-9]+)" result "${program_output}")
set(score ${CMAKE_MATCH_1})
file(STRINGS ${WORK}/requests.txt requests)
list(LENGTH requests count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "the stand-in saw ${count} requests, not a publication and a list:\n${requests}")
endif()
list(GET requests 0 publication)
list(GET requests 1 download)
set(guid "guid={0F0E0D0C-0B0A-0908-0706-050403020100}")
if(NOT publication MATCHES "^/ext/kestrotq_hs/publish/ ${guid} .* name=Ann type=1 mgid=101 mgdif=0 scores=${score} "
   OR NOT publication MATCHES " score_id=(1010[0-9]+) rand=[0-9]+ crc=-?[0-9]+$")
  message(FATAL_ERROR "the publication carried other fields:\n${publication}")
endif()
# The variant's MGID and its pass count.
set(score_id ${CMAKE_MATCH_1})
if(NOT download MATCHES "^/ext/kestrotq_hs/get/ top=top7 ${guid} .* type=2 mgid=0 ")
  message(FATAL_ERROR "the top-list request carried other fields:\n${download}")
endif()

dump(Game.ino game)
dump_section("${game}" settings settings)
if(NOT settings MATCHES "(^|\n)allow_inet_connect = 1\n")
  message(FATAL_ERROR "\"Don't ask me again\" was not kept:\n${game}")
endif()
dump(User_1.ino profile)
dump_section("${profile}" eweb_hist_kestro history)
if(NOT history MATCHES "(^|\n)${score_id} = 1 1010 ${score} ${score_id}\n")
  message(FATAL_ERROR "the publication is not in the score service's history:\n${profile}")
endif()
dump_section("${profile}" hs_trainer_info list)
if(NOT list MATCHES "Bob" OR NOT list MATCHES "Ann")
  message(FATAL_ERROR "the downloaded list is not the trainer's:\n${list}")
endif()

# Offline: the screen comes back; its row asks again and cannot connect.
file(WRITE ${WORK}/offline.txt "3 tap 240 700\n60 tap 240 144\n100 shot publish_offline.png\n101 quit\n")
run_program(${WORK}/offline.txt 110 --offline --config ${config})
expect_trace("^menu 20217 0$" "^net kestro cant_connect$")
message(STATUS "a result published from the best three, a top list downloaded, and offline: cannot connect")
