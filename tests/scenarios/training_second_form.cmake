# The second form of the daily training, played through the real program: the
# shipped shell archive leaves that form unlisted, so the scenario packs a
# shell archive of its own that lists it and points the program at it.
#
# cmake -DTOVALI=<program> -DRESPACK=<packer> -DRES_DIR=<archives>
#       -DWORK=<scratch folder> -DSCRIPTS=<this folder> -P training_second_form.cmake
include(${CMAKE_CURRENT_LIST_DIR}/scenario_support.cmake)

# ---- the archives with the second form listed: the same descriptions, one
# line changed; the art made at build time is read from the build's own
# work folder, which packing only reads.
get_filename_component(sources ${SCRIPTS}/../../res ABSOLUTE)
get_filename_component(res_work ${RES_DIR}/../res-work ABSOLUTE)
if(NOT EXISTS ${res_work})
  message(FATAL_ERROR "no resource work folder beside ${RES_DIR}")
endif()
file(COPY ${sources}/ DESTINATION ${WORK}/res-src)
set(awards ${WORK}/res-src/layout/awards.resources)
file(READ ${awards} text)
string(REGEX REPLACE "(\nentry TRAINING2_LAYOUT [^\n]*)\n" "\\1 ino=A\n" listed "${text}")
if(listed STREQUAL text)
  message(FATAL_ERROR "awards.resources no longer has the TRAINING2_LAYOUT entry this scenario lists")
endif()
file(WRITE ${awards} "${listed}")
file(GLOB_RECURSE descriptions ${WORK}/res-src/*.resources)
file(GLOB_RECURSE generated ${res_work}/*.resources)
list(SORT descriptions)
list(SORT generated)
execute_process(
  COMMAND ${RESPACK} build --work ${res_work} --out ${WORK}/res --header ${WORK}/resource_ids.h
          ${descriptions} ${generated}
  RESULT_VARIABLE status
  ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "packing the archives with the second form failed (${status}): ${err}")
endif()
set(RES_DIR ${WORK}/res)

# ---- a new player, through the first start onto the daily training, whose
# first day opens with this form's own start-of-day message
run_program(first_start.txt 50)
pass_first_start()
expect_trace("^trainer b_train2_start_new_train$" "^buttons - / OK$" "^menu 20150 0$")

# ---- the returning player on the second form: its index graph has nothing
# to publish yet and the trainer says so; the first card starts its game,
# whose help is left with Back, which brings the form back. The first form
# shows neither on these taps, so the trace tells the forms apart.
run_program(training_second_form.txt 150)
expect_trace("^menu 20150 0$" "^trainer b_train_training_nothing_publish$" "^buttons - / OK$"
             "^shell 101 0$" "^trainer ant_head_help$" "^menu 20150 [0-9]+$")
if(NOT EXISTS ${WORK}/second_form.png OR NOT EXISTS ${WORK}/second_form_again.png)
  message(FATAL_ERROR "the second form's screens were not written")
endif()
