# The options panel's volume scale by pen on the real program: a tap at its
# quiet end turns the sound off, a drag from there past its loud end turns it
# up to the top, each kept once OK closes the panel. The scale lies in the
# trainer box's list, in front of the panel's own strip: the pen must reach
# it there, as a window's click and as a pen held a frame.
include(${SCRIPTS}/scenario_support.cmake)

run_program(first_start.txt 50)
pass_first_start()

# The options from the training screen's top bar, then the pen on the
# scale (x 80 to 400 at y 154), then OK (240 510); the volume kept.
function(scale_by_pen name pen volume)
  file(WRITE ${WORK}/${name}.txt "3 key Return\n40 key Tab\n42 key Tab\n44 key Return\n${pen}80 tap 240 510\n100 quit\n")
  run_program(${WORK}/${name}.txt 110 --offline)
  dump(Game.ino settings)
  if(NOT settings MATCHES "\nsound_vol = ${volume}\n")
    message(FATAL_ERROR "${name}: the scale did not set the volume to ${volume}:\n${settings}")
  endif()
endfunction()

scale_by_pen(quiet "70 click 81 154\n" 0)
scale_by_pen(loud "70 down 81 154\n71 move 200 154\n72 move 410 154\n74 up 410 154\n" 64)
message(STATUS "the scale took the pen where it shows")
