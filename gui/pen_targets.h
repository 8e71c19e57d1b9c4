// CePenTargets: what the pen can tap inside a window that is not made of
// child controls (a board's cells and tiles, the on-screen keyboard's keys,
// a picture that a tap anywhere moves on). Such a window lists them as the
// player sees them, so that a check can tap each one as a player would
// (the tap crawl, tests/program/tap_crawl.cpp); child controls are found
// by the check itself.
#pragma once

#include <string>
#include <vector>

#include "foundation/geometry.h"

struct SPenTarget {
  efcRect rect;      // in the window's own coordinates
  std::string what;  // how a report names it: "cell 3,4", "key A"
  // Why a tap here is meant to change nothing (a cell already open), or
  // null: a tap must show an answer.
  const char* inert = nullptr;
};

class CePenTargets {
 public:
  // Appends the targets a tap reaches now.
  virtual void ListPenTargets(std::vector<SPenTarget>* out) = 0;

 protected:
  ~CePenTargets() = default;
};
