// The crawls' findings and their report (see crawl_report.h).
#include "crawl_report.h"

#include <unistd.h>

#include <cstdio>

#include "crawl_walk.h"

// The words are in the order of the Finding enum, which indexes them, so a kind added to one needs
// its word at the same place in the other.
const char* const kFindingNames[kFindingCount] = {
    "paint",         "text",        "focus",    "escape-answer", "escape-stays", "escape-ignored",
    "unreachable",   "input-off-ring", "slow-settle", "dead-end", "crash",         "hang",
    "not-reached",   "tap-ignored", "drag-ignored", "contrast", "fit", "covered", "tap-undrawn"};

// Indexed by the Untapped enum in its order; PrintTotals prints each of the four counts before its
// words.
const char* const kUntappedNames[4] = {"covered by another window at every point", "declared inert",
                                       "outside the screen or scrolled out of its list",
                                       "tapped already from another start in the same place"};

// Points at the anonymous shared mapping RunCrawl makes before its forks, so every process of a
// start's walk counts into the same figures; null until then.
SharedWalk* g_shared = nullptr;

// A byte-wise xor-and-multiply hash of the text; a result of 0 becomes 1 because the
// open-addressing tables take a 0 slot as free.
uint64_t HashOf(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash != 0 ? hash : 1;
}

void Emit(const std::string& line) {
  // The newline is joined first and the text goes straight to the descriptor, past stdio's buffer,
  // so a single write normally carries the whole line.
  std::string text = line + "\n";
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = write(STDOUT_FILENO, p, left);
    // A short write is continued from where it stopped; an error or a zero-byte write drops the
    // rest of the line without a word.
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

namespace {

// True the first time this finding's words are seen in the walk.
bool FirstReport(Finding finding, const std::string& words) {
  // The key is the kind's number in decimal followed by the words, so the same words under two
  // kinds are two findings; probing is linear, the mask working because kVisitedSlots is a power
  // of two.
  const uint64_t hash = HashOf(std::to_string(finding) + words);
  for (uint32_t i = 0; i < kVisitedSlots; ++i) {
    uint64_t& slot = g_shared->reported[(hash + i) & (kVisitedSlots - 1)];
    if (slot == hash) return false;
    if (slot == 0) {
      slot = hash;
      return true;
    }
  }
  // With every slot taken, the finding is reported again rather than lost.
  return true;
}

}  // namespace

void Report(Finding finding, const Walk& walk, const std::string& what, const std::string& words) {
  // With no words, `what` itself tells the finding apart, frame number and all.
  if (!FirstReport(finding, words.empty() ? what : words)) {
    ++g_shared->repeats;
    return;
  }
  ++g_shared->findings[finding];
  // For example "crawl: focus: start S: keys [Tab Down]: what", with an indented replay line added
  // only when the walk has a script; an empty path prints as "-".
  Emit(std::string("crawl: ") + kFindingNames[finding] + ": start " + walk.start + ": " + walk.inputs + " [" +
       (walk.path.empty() ? std::string("-") : walk.path) + "]: " + what +
       (walk.script.empty() ? std::string() : "\n  replay: " + walk.script));
}

void CrawlTotals::Add(const SharedWalk& walk) {
  ++starts;
  states += walk.states;
  transitions += walk.transitions;
  repeats += walk.repeats;
  taps += walk.taps;
  drags += walk.drags;
  for (int i = 0; i < 4; ++i) untapped[i] += walk.untapped[i];
  // The set drops screens met by several starts; only the first screenCount entries of the array
  // are filled.
  screens.insert(walk.screens, walk.screens + walk.screenCount);
  for (int f = 0; f < kFindingCount; ++f) findings[f] += walk.findings[f];
}

int PrintTotals(const CrawlTotals& totals, const std::set<Finding>& kinds, const std::set<Finding>& failOn) {
  std::string counts;
  uint64_t failing = 0;
  // Only the kinds this crawl finds are listed, while the failing count below sums every kind in
  // failOn.
  for (Finding f : kinds) {
    counts += std::string(counts.empty() ? "" : ", ") + kFindingNames[f] + " " + std::to_string(totals.findings[f]);
  }
  for (int f = 0; f < kFindingCount; ++f) {
    if (failOn.count(static_cast<Finding>(f)) != 0) failing += totals.findings[f];
  }
  std::printf("crawl: %llu states, %llu transitions, %u start states\n",
              static_cast<unsigned long long>(totals.states), static_cast<unsigned long long>(totals.transitions),
              totals.starts);
  // The tap line is printed only when some start tapped or dragged.
  if (totals.taps != 0 || totals.drags != 0) {
    std::string untapped;
    for (int i = 0; i < 4; ++i) {
      untapped += std::string(i == 0 ? "" : ", ") + std::to_string(totals.untapped[i]) + " " + kUntappedNames[i];
    }
    std::printf("crawl: %llu taps, %llu drags; controls not tapped: %s\n",
                static_cast<unsigned long long>(totals.taps), static_cast<unsigned long long>(totals.drags),
                untapped.c_str());
  }
  std::printf("crawl: findings: %s (each once a start state; met again %llu times)\n", counts.c_str(),
              static_cast<unsigned long long>(totals.repeats));
  std::string reached;
  std::string missed;
  // Each screen of kCrawlScreens goes to one list, by whether any start's walk recorded its id.
  for (int32_t screen : kCrawlScreens) {
    (totals.screens.count(screen) != 0 ? reached : missed) += " " + std::to_string(screen);
  }
  std::printf("crawl: screens reached:%s; not reached:%s\n", reached.c_str(), missed.empty() ? " none" : missed.c_str());
  std::string words;
  for (Finding f : failOn) words += std::string(words.empty() ? "" : ",") + kFindingNames[f];
  std::printf("crawl: %llu finding(s) of the kinds that fail the run (%s)\n", static_cast<unsigned long long>(failing),
              words.c_str());
  // Exit status 1 when any finding of a failing kind was met, whatever other kinds were found.
  return failing == 0 ? 0 : 1;
}
