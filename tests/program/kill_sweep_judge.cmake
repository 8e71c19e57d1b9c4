# One judge of the kill sweep against a restart built to trip it
# (kill_sweep_stand_in.cpp, its fault FAULT): the sweep runs the first start
# of kind KIND (name, run, day or mark) with the stand-in as the program it
# restarts after each kill, and must fail with the judge's own words, each
# regular expression of EXPECTED (joined by " && ") in its report. A judge gone blind
# lets the fault through and fails this.
include(${CMAKE_CURRENT_LIST_DIR}/sweep_starts.cmake)

sweep_start_of_kind(${KIND} start)

sweep_must_fail_the_fault("kill sweep" ${start} 600 --every ${SWEEP_EVERY})
