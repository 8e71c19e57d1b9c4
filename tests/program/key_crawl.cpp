// The key crawl: from each start state (crawl_walk.h) every key a player has
// (Tab, Shift+Tab, the arrows, Return, Escape) is pressed in turn, walking
// every state it reaches breadth by depth up to a small depth.
//
// Each step is judged: the frames it shows, up to the tree's quiet, must
// pass the check mode's paint, text and focus checks; Escape on a box must
// close it and never answer Yes, Next or a destroying button, and on a
// screen that shows a way back it must do something; a state that no key
// leaves is a dead end, and one that ignores every key while it plays out
// must show no focus look; every control of a state must be reachable by
// the area keys and arrows; and the program must neither crash nor hang.
// Every finding names the start state and the keys from it, with the frames
// they were pressed at, so that appending them to the start's script
// replays it.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "crawl_judges.h"
#include "crawl_reach.h"
#include "crawl_walk.h"
#include "gui/controls/edit_box.h"
#include "gui/window.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/options.h"

namespace {

struct CrawlKey {
  const char* name;
  int32_t device;
};
std::vector<CrawlKey> g_keys;

void Explore(EHeadless& driver, const State& here, const Walk& walk, uint32_t depth);

// In the child: press the key, judge the step, and walk on from a new
// state. The exit status says whether the state changed (1) or not (0).
[[noreturn]] void Step(EHeadless& driver, const State& here, const CrawlKey& key, Walk walk, uint32_t depth) {
  const std::vector<std::string> answers = here.box.empty() ? std::vector<std::string>() : Answers();
  const bool twoAnswers = answers.size() > 1;
  // A box whose every answer goes on (a lone Next) has nothing Escape may
  // press: staying open is its right answer.
  const bool canBackOut = std::any_of(answers.begin(), answers.end(),
                                      [twoAnswers](const std::string& caption) { return !ForwardCaption(caption, twoAnswers); });
  const bool escape = std::strcmp(key.name, "Escape") == 0;
  static const int32_t select = EDeviceKeyFromName("Return");
  // Escape in a text field takes back a character: the field is its answer.
  const std::vector<std::string> waysBack =
      escape && here.box.empty() && dynamic_cast<CeEditBox*>(GetKeyTarget(select)) == nullptr
          ? WaysBack(ControlsOnTop())
          : std::vector<std::string>();
  walk.path += (walk.path.empty() ? "" : " ") + std::string(key.name);
  walk.script += (walk.script.empty() ? "" : "; ") + std::to_string(driver.Frame() + 1) + " key " + key.name;
  g_traced.presses.clear();
  driver.Key(key.device);
  const Settled settled = Settle(driver);
  const State there = CurrentState(driver);
  ++g_shared->transitions;
  ReportSlowSettle(settled, walk, here.key, key.name);
  if (!waysBack.empty() && g_traced.presses.empty() && there.key == here.key) {
    Report(kEscapeIgnored, walk, "Escape changed nothing while " + JoinedPlain(waysBack) + " lead back (in " + here.key + ")",
           PlaceOf(here.key));
  }
  ReportFrameFaults(walk, there.key);
  if (escape && !here.box.empty()) {
    if (!g_traced.presses.empty()) {
      const std::string& press = g_traced.presses.front();
      const size_t blank = press.find(' ');
      const std::string caption = blank == std::string::npos ? std::string() : press.substr(blank + 1);
      if (ForwardCaption(caption, twoAnswers)) {
        Report(kEscapeAnswer, walk, "Escape answered \"" + caption + "\" in the box " + here.box,
               here.box + caption);
      }
    } else if (canBackOut && there.box == here.box && there.key == here.key) {
      Report(kEscapeStays, walk, "Escape left the box " + here.box + " open (its answers: " + Joined(answers) + ")",
             here.box);
    }
  }
  const bool changed = there.key != here.key;
  if (changed && !there.ended && depth + 1 < g_settings.depth && Visit(there.key, depth + 1)) {
    Explore(driver, there, walk, depth + 1);
  } else if (changed && !there.ended) {
    Visit(there.key, depth + 1);
  }
  std::fflush(nullptr);
  _exit(changed ? 1 : 0);
}

// In the state `here`: each key in a child of its own, from the same
// frame and the same files.
void Explore(EHeadless& driver, const State& here, const Walk& walk, uint32_t depth) {
  ESaver::WaitAll();
  const std::string data = EGetProcessOptions().dataDir;
  const Folder folder = ReadFolder(data);
  bool anyChange = false;
  for (const CrawlKey& key : g_keys) {
    int signal = 0;
    const ChildEnd end = RunChild(data, folder, [&] { Step(driver, here, key, walk, depth); }, &signal);
    Walk taken = walk;
    taken.path += (taken.path.empty() ? "" : " ") + std::string(key.name);
    taken.script += (taken.script.empty() ? "" : "; ") + std::to_string(driver.Frame() + 1) + " key " + key.name;
    if (end == ChildEnd::Hung) {
      Report(kHang, taken, "no state within " + std::to_string(g_settings.stepSeconds) + " seconds (in " + here.key + ")");
    } else if (end == ChildEnd::Crashed) {
      Report(kCrash, taken, std::string("the program died of ") + strsignal(signal) + " (from " + here.key + ")");
    }
    if (end != ChildEnd::Unchanged && end != ChildEnd::NotRun) anyChange = true;
  }
  // A state that no key changes is the dead end's and the ring's to judge:
  // its controls are out of reach of every key alike.
  if (anyChange && g_settings.reach && FirstTimeAt(g_shared->places, 4096, PlaceOf(here.key))) {
    RunChild(data, folder, [&] {
      for (const std::string& control : UnreachableControls(driver, PlaceOf(here.key))) {
        Report(kUnreachable, walk, "no area key or arrow reaches " + control + " (in " + here.key + ")",
               PlaceOf(here.key) + control);
      }
    });
  }
  PutBackFolder(data, folder);
  if (!anyChange) {
    static const int32_t select = EDeviceKeyFromName("Return");
    if (!MovesOnByItself(driver, here)) {
      Report(kDeadEnd, walk, "no key leaves " + here.key);
    } else if (CeWnd* target = GetKeyTarget(select); target != nullptr && ShowsKeyFocus(target)) {
      // Every key is ignored while the state plays out: a focus look there
      // promises a key that does nothing. (A control whose keys are off
      // along its windows draws no look.)
      Report(kInputOffRing, walk,
             "the keys are ignored while " + Describe(target) + " shows the focus look (" + here.key + ")",
             PlaceOf(here.key));
    }
  }
  PutBackFolder(data, folder);
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* name : {"Tab", "Shift+Tab", "Up", "Down", "Left", "Right", "Return", "Escape"}) {
    g_keys.push_back({name, EDeviceKeyFromName(name)});
  }
  const std::set<Finding> kinds{kPaint,        kText,          kFocus,      kEscapeAnswer, kEscapeStays,
                                kEscapeIgnored, kUnreachable,   kInputOffRing, kSlowSettle, kDeadEnd,
                                kCrash,         kHang,          kNotReached, kContrast,    kFit, kCovered};
  return RunCrawl(argc, argv, "key crawl", kinds,
                  [](EHeadless& driver, const State& here, const Walk& walk) { Explore(driver, here, walk, 0); });
}
