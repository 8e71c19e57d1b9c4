# Leaving the assessment screen's publish panel by keys gives the focus back
# to Publish, the button that opened it, so that a second Return opens the
# panel again rather than starting the test. A player past the first start
# opens the assessment screen from the training screen's Test tab; Up and
# Right reach Publish. Escape on the panel answers Cancel, and Return
# opens the panel again; there the microblog is unticked, Publish pressed,
# the Internet question allowed, and the results (offline: the score
# service cannot connect) closed with their OK; Return opens the panel once
# more. The test is never started.
include(${SCRIPTS}/scenario_support.cmake)

run_program(first_start.txt 50)
pass_first_start()
# A score service to publish to; --offline makes it "cannot connect" at once.
file(WRITE ${data}/tovali.conf "score_host = scores.example.org\nscore_name = Kestro scores\nscore_password = pw\n"
                               "score_check_template = KestroTQ check %s score %d type %d g%d\n")
file(WRITE ${WORK}/publish_keys_back.txt
  "3 key Return\n40 key Tab\n43 key Return\n82 key Up\n85 key Right\n88 key Return\n"
  "115 shot panel.png\n120 key Escape\n145 shot panel_escaped.png\n150 key Return\n"
  "175 key Up\n178 key Up\n181 key Return\n185 key Down\n188 key Down\n191 key Left\n196 key Return\n"
  "220 key Return\n300 shot results.png\n302 key Return\n335 shot results_closed.png\n340 key Return\n"
  "370 shot panel_again.png\n375 quit\n")
run_program(${WORK}/publish_keys_back.txt 380 --offline)
# Ids: the assessment screen's Publish 100006 (Start is 100004); the panel's
# Cancel 20032 and Publish 20031; the Internet question's OK 33554440; the
# results' OK 20132.
expect_trace("^menu 20140 0$" "^focus 100006$" "^press 100006 Publish$" "^panel -8$"
             "^press 20032 Cancel$" "^focus 100006$" "^press 100006 Publish$" "^panel -8$"
             "^press 20031 Publish$" "^press 33554440 OK$" "^net kestro cant_connect$" "^press 20132 OK$"
             "^focus 100006$" "^press 100006 Publish$" "^panel -8$")
set(on_screen OFF)
foreach(line IN LISTS program_trace)
  if(line STREQUAL "menu 20140 0")
    set(on_screen ON)
  elseif(on_screen AND (line MATCHES "^press 100004 " OR line MATCHES "^trainer b_mark_trainer_begin"))
    message(FATAL_ERROR "a Return after the publish panel started the test (${line}):\n${program_output}")
  endif()
endforeach()
message(STATUS "Escape on the publish panel and OK under its results left the focus on Publish")
