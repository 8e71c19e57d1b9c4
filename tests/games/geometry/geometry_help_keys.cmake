# Geometry's help read whole by keys alone in the real program: the help is
# longer than the trainer's box ("With the keys: ..." lies below the fold).
# It opens on Next; Up goes into the text (its ring shows), each Down
# scrolls it a step, and the Down after its last line comes back to Next,
# whose Return goes on to the ready message. A Down that did not reach the
# end would leave the focus on the text, and that Return would answer
# nothing.
include(${SCRIPTS}/scenario_support.cmake)

file(WRITE ${data}/KestroTQ_Ex.ini "pregames = #GEOM #ENCY\n")
run_program(first_start.txt 50)
pass_first_start()
# Geometry is row 3 of the training list (as in geometry_iv_played.cmake).
math(EXPR row_y "211 + 64 * 3")
set(script "3 tap 240 700\n60 tap 116 ${row_y}\n70 tap 387 540\n100 shot help_open.png\n102 key Up\n")
string(APPEND script "104 shot help_text.png\n")
foreach(frame 106 108 110 112 114 116)
  string(APPEND script "${frame} key Down\n")
endforeach()
string(APPEND script "130 shot help_end.png\n132 key Return\n160 quit\n")
file(WRITE ${WORK}/help_keys.txt "${script}")
run_program(${WORK}/help_keys.txt 170 --seed 7)
# Focus ids: the box's Next 20032 and its text 20026.
expect_trace("^shell 114 0$" "^trainer geometry_help$" "^focus 20032$" "^focus 20026$" "^focus 20032$"
             "^shell 114 1$" "^trainer trainer_msg_ready_begin$")
foreach(shot help_open help_text help_end)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "the run ended before ${shot}.png:\n${program_output}")
  endif()
endforeach()
message(STATUS "Geometry's help scrolled to its end by keys and answered")
