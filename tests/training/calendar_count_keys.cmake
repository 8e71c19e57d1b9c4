# The calendar after a completed day counts the day up with the input off:
# meanwhile no key acts and no control shows a focus look (the check mode
# fails a frame that shows one while the keys are ignored). The day is
# completed as CR's scenario completes it (after the day's AntHead, CR by
# pen with --seed 7); while the calendar counts, Tab, the arrows, Return and
# Escape are pressed: none presses its Graphs tab or any other control, the
# fact still follows, and its OK leads back to the training screen.
include(${SCRIPTS}/scenario_support.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../games/anthead/anthead_training.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../games/cr/cr_training.cmake)

play_anthead_training()

set(play "${CR_SEED7_TO_RESULTS}345 tap 337 264
349 key Tab
351 key Return
353 key Down
355 key Return
357 key Escape
359 key Up
361 key Return
363 shot counting.png
450 tap 240 292
490 quit
")
run_from_training("${play}" ROW 1 --seed 7)
expect_trace("^menu 20172 10$" "^trainer interesting_fact_trainer$" "^menu 20150 0$")
set(counting FALSE)
foreach(line IN LISTS program_trace)
  if(line STREQUAL "menu 20172 10")
    set(counting TRUE)
  elseif(line MATCHES "^trainer ")
    set(counting FALSE)
  elseif(counting AND line MATCHES "^(press|menu) ")
    message(FATAL_ERROR "a key acted while the calendar counted: ${line}\n${program_output}")
  endif()
endforeach()
message(STATUS "keys pressed while the calendar counted the day up did nothing, and no look promised they would")
