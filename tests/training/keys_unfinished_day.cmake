# Escape on the question about yesterday's unfinished training ("Start a new
# training for today?", Yes / No) answers No, whatever side its Yes sits on:
# a returning player whose plan is from the day before, nothing of it done,
# skips the title, the question opens, Escape closes it, and the plan is
# still yesterday's. Yes would have made today's plan and greeted the new
# day. The training screen opened again (from the assessment screen through
# the extra menu) asks again, its box standing over that screen.
include(${CMAKE_CURRENT_LIST_DIR}/../scenarios/scenario_support.cmake)

run_program(first_start.txt 50)
pass_first_start()
# The headless program's clock starts on 14 March 2009: the plan the first
# start made is moved back a day.
dump(User_1.ino profile)
dump_section("${profile}" brain_train plan)
if(NOT plan MATCHES "(^|\n)date = 20090314\n")
  message(FATAL_ERROR "the first start made no plan for 20090314:\n${profile}")
endif()
string(REPLACE "[brain_train]\n${plan}" "" rest "${profile}")
string(REPLACE "date = 20090314\n" "date = 20090313\n" yesterday "${plan}")
file(WRITE ${WORK}/User_1.txt "${rest}\n[brain_train]\n${yesterday}")
write_data_file(${WORK}/User_1.txt User_1.ino)

file(WRITE ${WORK}/unfinished_day.txt "3 tap 240 700\n60 shot asked.png\n62 key Escape\n100 shot answered.png\n"
           "105 tap 63 763\n135 tap 299 47\n155 key Return\n190 shot again.png\n195 quit\n")
run_program(${WORK}/unfinished_day.txt 200)
expect_trace("^trainer b_train_create_new_train$" "^buttons Yes / No$" "^menu 20150 0$" "^menu 20140 0$"
             "^panel -6$" "^press [0-9]+ Daily training$" "^trainer b_train_create_new_train$" "^menu 20150 0$")
# Nothing after the question greets a new day; only the question comes again.
set(asked FALSE)
foreach(line IN LISTS program_trace)
  if(line STREQUAL "trainer b_train_create_new_train")
    set(asked TRUE)
  elseif(asked AND line MATCHES "^trainer ")
    message(FATAL_ERROR "after Escape on the question the box showed ${line}:\n${program_output}")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/again.png)
  message(FATAL_ERROR "the run ended before the training screen opened again:\n${program_output}")
endif()
dump(User_1.ino profile)
dump_section("${profile}" brain_train plan)
if(NOT plan MATCHES "(^|\n)date = 20090313\n")
  message(FATAL_ERROR "Escape on the question replaced yesterday's plan:\n${plan}")
endif()
message(STATUS "Escape answered No to the new training question; yesterday's plan kept, asked again on the next visit")
