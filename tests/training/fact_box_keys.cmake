# A fact's box by keys in the real program, as a returning player reaches
# the interesting facts (extra menu, then the first fact by pen): the box
# opens on its OK, Escape closes it, the focus comes back to the facts'
# list on the row that opened it (never to the bar's exit button), and
# Return on that row opens the fact again. Return on its OK closes it, and
# the list still walks: Down goes on to the next rows (the row once came
# back without its list holding the keys, and stayed put).
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

run_program(first_start.txt 50)
pass_first_start()
file(WRITE ${WORK}/fact_keys.txt "3 tap 240 700\n40 tap 300 48\n65 tap 240 321\n90 tap 200 150\n"
           "120 shot fact_open.png\n122 key Escape\n150 shot fact_closed.png\n152 key Return\n"
           "180 shot fact_again.png\n182 key Return\n212 key Down\n216 key Down\n220 shot fact_walked.png\n"
           "225 quit\n")
run_program(${WORK}/fact_keys.txt 230)
# Focus ids: the box's OK 20032, the facts' list 20389 and its rows 2000,
# 2001 and 2002.
expect_trace("^menu 20189 0$" "^trainer interesting_fact_trainer$" "^buttons - / OK$" "^focus 20032$"
             "^focus 2000$" "^trainer interesting_fact_trainer$" "^press 20032 OK$" "^focus 2000$"
             "^focus 2001$" "^focus 2002$")
# Between the Escape and the fact opened again the focus is only ever on
# the facts' list.
set(opened 0)
foreach(line IN LISTS program_trace)
  if(line STREQUAL "trainer interesting_fact_trainer")
    math(EXPR opened "${opened} + 1")
  elseif(opened EQUAL 1 AND line MATCHES "^focus " AND NOT line STREQUAL "focus 20032")
    if(NOT line MATCHES "^focus (20389|2000)$")
      message(FATAL_ERROR "after the fact's box the focus went to ${line}:\n${program_output}")
    endif()
  endif()
endforeach()
message(STATUS "a fact's box opened on OK, closed by Escape, the row kept the focus and opened it again; closed by OK, the list walks on")
