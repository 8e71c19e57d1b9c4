// The crawls' judge fixtures: for each judge of the key crawl and the tap
// crawl, a small window tree built to break it (a dead button, a box whose
// Escape presses Yes, a state no key leaves), planted over the program by a
// start state of its own. A crawl run with --judge-fixture KIND walks that
// one start with its own walk and judges, and must report the fixture's
// fault (the crawl_judge tests in CMakeLists.txt), so that a judge gone
// blind fails a test. The fixtures live in the crawls' library only, never
// in the program.
#pragma once

#include <string>

#include "crawl_walk.h"

struct JudgeFixture {
  // Named after the kind of finding the fixture breaks (a second fixture of
  // a kind adds to its name).
  StartState start;
  // The time a step has before it counts as hung (0: the crawl's own); the
  // hang's fixture waits for its hang less than a minute.
  unsigned stepSeconds = 0;
};

// The fixture called `name`, or null.
const JudgeFixture* FindJudgeFixture(const std::string& name);
