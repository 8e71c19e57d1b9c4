# The web clients on the real program, headless. Ann's profile was written
# before passwords left the profiles: it holds her microblog login and the
# password "pa55" in "par". A run loads her, attaches both clients and, at
# exit, writes the profile again: the login stays, the password and "par"
# are gone from the file. A second run with --offline attaches both clients
# again and closes normally, leaving both clients' sections "enabled".
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<tests/scenarios> -P net_clients.cmake
include(${SCRIPTS}/scenario_support.cmake)

set(here ${CMAKE_CURRENT_LIST_DIR})
write_data_file(${here}/net_game.ini Game.ino)
write_data_file(${here}/net_ann.ini User_1.ino)

run_program(${here}/net_clients.txt 40)
expect_trace("^net twitter attached$" "^net kestro attached$")
dump(User_1.ino ann)
dump_section("${ann}" eweb_twitter microblog)
if(NOT microblog MATCHES "im = YW5u\n")
  message(FATAL_ERROR "the microblog login was lost:\n${ann}")
endif()
if(ann MATCHES "par =" OR ann MATCHES "cGE1NQ" OR ann MATCHES "pa55")
  message(FATAL_ERROR "the profile still holds the password:\n${ann}")
endif()

run_program(${here}/net_clients.txt 40 --offline)
expect_trace("^net twitter attached$" "^net kestro attached$")
dump(User_1.ino ann)
foreach(client twitter kestro)
  dump_section("${ann}" eweb_${client} section)
  if(NOT section MATCHES "enabled = 1\n")
    message(FATAL_ERROR "eweb_${client} is missing or not enabled:\n${ann}")
  endif()
endforeach()
message(STATUS "web clients: attached twice, the legacy password moved out of the profile")
