# One judge of the pair sweep against a restart built to trip it
# (kill_sweep_stand_in.cpp, its fault FAULT): the sweep runs the start
# START with the stand-in as the program it starts again, and must fail
# with the judge's own words, each regular expression of EXPECTED (joined
# by " && ") in its report. A judge gone blind lets the fault through and
# fails this.
include(${CMAKE_CURRENT_LIST_DIR}/sweep_starts.cmake)

# One error is enough to try the judge: the four take one path through the
# program (the sweep itself, scenario.pair_sweep, tries each).
sweep_must_fail_the_fault("pair sweep" ${START} 550 --from ${PAIR_FROM} --errors 1 --jobs 1)
