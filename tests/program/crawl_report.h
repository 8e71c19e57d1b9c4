// The crawls' findings and their report (key_crawl.cpp, tap_crawl.cpp): the
// kinds of finding, the counts the processes of one start state's walk share,
// and the lines a finding is written as, each with the way to replay it.
#pragma once

#include <cstdint>
#include <set>
#include <string>

// Kinds of findings; each has a word in the report. The key crawl finds the
// first thirteen and the fit, the tap crawl the check mode's, the pen's own
// (a tap ignored, a drag ignored, a tap beside what is drawn) and the kinds
// every walk shares (dead end, crash, hang, not reached).
enum Finding {
  kPaint,
  kText,
  kFocus,
  kEscapeAnswer,
  kEscapeStays,
  kEscapeIgnored,
  kUnreachable,
  kInputOffRing,
  kSlowSettle,
  kDeadEnd,
  kCrash,
  kHang,
  kNotReached,
  kTapIgnored,
  kDragIgnored,
  kContrast,
  kFit,
  kCovered,
  kTapUndrawn,
  kFindingCount
};
extern const char* const kFindingNames[kFindingCount];

constexpr uint32_t kVisitedSlots = 1 << 16;

// What a state shows after each frame when nothing is pressed: the hashes
// of its place (the state less the focus) and of the picture.
constexpr int kStillFrames = 64;
struct StillPictures {
  uint64_t place[kStillFrames];
  uint64_t picture[kStillFrames];
  uint32_t frames;
};

// Shared between every process of one start state's walk (an anonymous
// shared mapping made before the first fork). The walk is sequential: a
// parent waits for each child, so no two processes touch it at once.
struct SharedWalk {
  uint64_t transitions;
  uint64_t states;
  uint64_t findings[kFindingCount];
  // Open addressing over the states' hashes; depth + 1, 0 for a free slot.
  uint64_t hash[kVisitedSlots];
  uint32_t depth[kVisitedSlots];
  // Findings already reported, by the hash of their kind and words: one
  // fault met on many ways is shown once, on the first way that met it.
  uint64_t reported[kVisitedSlots];
  uint64_t repeats;
  // The places (states less the focused control) whose controls' reach
  // was looked at.
  uint64_t places[4096];
  // The controls reached in the place being looked at (their addresses).
  uint64_t reached[128];
  uint32_t reachedCount;
  // A key of the look left the place: what it did not reach is not known.
  uint32_t reachLeftPlace;
  // The screens (menu ids) the walk was on.
  int32_t screens[64];
  uint32_t screenCount;
  // The tap crawl's figures: taps and drags made, controls left untapped
  // (by why), and the state's pictures with nothing pressed, for a tap to be
  // told apart from the state's own motion.
  uint64_t taps;
  uint64_t drags;
  uint64_t untapped[4];
  StillPictures still;
};

extern SharedWalk* g_shared;

// How a walk came where a finding was made: the inputs from the start state
// in words ("Tab Down", "tap 120 700 CeButton#20155") and as script lines to
// append to the start's script ("48 key Tab; 50 key Down").
struct Walk {
  std::string start;
  std::string path;
  std::string script;
  const char* inputs = "keys";  // the word before the path in the report
};

uint64_t HashOf(const std::string& text);

// Writes one line whole, so that the lines of parent and child never mix.
void Emit(const std::string& line);

// `words` tell findings apart; `what` may add where this one was met (a
// frame number, the state). Each finding is reported once a start state.
void Report(Finding finding, const Walk& walk, const std::string& what, const std::string& words = {});

// Sums of the start states' walks and the closing lines; the process's
// exit status (0: no finding of a kind in `failOn`).
struct CrawlTotals {
  uint64_t states = 0;
  uint64_t transitions = 0;
  uint64_t findings[kFindingCount] = {};
  uint32_t starts = 0;
  uint64_t repeats = 0;
  uint64_t taps = 0;
  uint64_t drags = 0;
  uint64_t untapped[4] = {};
  std::set<int32_t> screens;
  void Add(const SharedWalk& walk);
};
// The words of SharedWalk::untapped's slots.
enum Untapped { kUntappedCovered, kUntappedInert, kUntappedOutside, kUntappedRepeat };
extern const char* const kUntappedNames[4];

int PrintTotals(const CrawlTotals& totals, const std::set<Finding>& kinds, const std::set<Finding>& failOn);
