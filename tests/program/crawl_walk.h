// The walk both crawls share (key_crawl.cpp presses keys, tap_crawl.cpp taps
// and drags): the whole program, headless, is brought to each start state of
// a table (a data folder and a script that reaches a screen, a panel, a box
// or a game's state); from there each input is tried in a child process of
// its own, forked from the state, which judges the step and may walk on. A
// state is what the player is in: the screen, the trainer's message or
// panel, the game's state, the boxes up and the window the keys reach.
//
// The saver is fork-aware (a child saves on its own thread); the data folder
// is put back as the state left it before each input, so what one input
// saved never reaches its sibling.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/program/data_folder.h"

#include "crawl_report.h"

class CeWnd;
class CTrainerMsgBox;
class EHeadless;

// ---- the state the player is in ----

std::string ClassName(const CeWnd* wnd);
// "CeButton#20155", or "none".
std::string Describe(const CeWnd* wnd);

// What the trace said last, by kind: the screen, the trainer's message or
// panel, the game's state, and the buttons pressed since it was cleared.
struct Traced {
  std::string menu = "-";
  std::string trainer = "-";
  std::string shell = "-";
  std::vector<std::string> presses;
};
extern Traced g_traced;
void TakeTrace();

CTrainerMsgBox* ShownTrainerBox();
// The box the player answers: a message box on top of the modal stack, else
// the trainer's shown message or panel.
CeWnd* OpenBox();

struct State {
  std::string key;  // identity
  std::string box;  // the open box, empty when none
  bool ended = false;
};
State CurrentState(EHeadless& driver);
// The state without the window the keys reach: where the player is,
// whichever control holds the focus there.
std::string PlaceOf(const std::string& stateKey);

// How a step settled: the frames it took, and whether the state still
// changed when the cap was reached.
struct Settled {
  int frames = 0;
  bool stillChanging = false;
  std::string lastChange;  // the state the last change led to
};
// The most frames a step runs: about two seconds, past any response the
// program delays on purpose (a box sliding in, a wrong answer shown before
// the next board).
constexpr int kSettleCap = 60;
// Runs frames until the tree is quiet (see crawl_walk.cpp). `afterFrame`
// sees each frame's number from 1.
Settled Settle(EHeadless& driver, const std::function<void(int frame)>& afterFrame = {});

// Marks the state seen at `depth`; true when it is new or now reached
// sooner than before (worth walking on from).
bool Visit(const std::string& key, uint32_t depth);
bool FirstTimeAt(uint64_t* slots, uint32_t count, const std::string& text);

// True when `here` gives way to another state with no input, within a few
// seconds (the calendar counting a day up): on its way, not a dead end.
bool MovesOnByItself(EHeadless& driver, const State& here);

// ---- a child for each input ----

// The data folder as a state left it.
using tovali::test::Folder;
using tovali::test::PutBackFolder;
using tovali::test::ReadFolder;
using tovali::test::StartHeadlessIn;

enum class ChildEnd { Unchanged, Changed, Crashed, Hung, NotRun };
// Runs `step` in a child forked from this state, with the data folder put
// back first; the child ends with _exit(1) when the state changed, 0 when
// not. A child killed by the alarm hung; one killed otherwise crashed (its
// signal in `signal`).
ChildEnd RunChild(const std::string& data, const Folder& folder, const std::function<void()>& step,
                  int* signal = nullptr);

// ---- start states and the run ----

struct StartState {
  const char* name;
  const char* fixture;  // a data folder the scenario script made
  const char* script;   // reaches the state; frames count from the start
  uint32_t frames;      // frames the script runs before the walk
  const char* expect;   // a text the state reached must hold
  // At most this many inputs deep (0: the run's depth). A state whose
  // neighbours other starts walk already, such as a game's help message,
  // is walked one key deep to keep the run's time.
  uint32_t depth = 0;
  // The random seed: a script that plays a game to its end plays the
  // boards one seed deals.
  uint32_t seed = 1;
  // A judge's fixture (crawl_judge_fixtures.h), built over the program once
  // the script has run; null for every start of the program's own.
  void (*plant)() = nullptr;
};

// Every screen the program has, for the list of those the crawl missed.
extern const int32_t kCrawlScreens[11];

struct CrawlSettings {
  std::string resDir;
  std::string work;
  std::map<std::string, std::string> fixtures;
  uint32_t depth = 3;
  std::string only;
  // Further start states, made by the test's script (the games' results
  // and best three from the runs the games' scenarios keep).
  std::string startsFile;
  // Looks for the controls no key reaches (the costliest look of the key
  // crawl: a process per control and key).
  bool reach = true;
  // The check mode's looks at every frame (paint, text, focus, contrast, fit,
  // covered): pixels and the tree, judged alike in any build. Off
  // (--skip-looks), a step is the program's work alone, all a sanitizer
  // needs to see; the looks' findings are then another build's to report.
  bool looks = true;
  // The kinds this crawl finds, and those that fail the run: by default
  // every one, each a fault a player meets.
  std::set<Finding> kinds;
  std::set<Finding> failOn;
  // The judge fixture walked instead of the start states (--judge-fixture).
  std::string judgeFixture;
  // The time an input's child has before it counts as hung.
  unsigned stepSeconds = 60;
};
extern CrawlSettings g_settings;

// The walk of one start state, in the process that stands in it: `here` is
// the state reached, `walk` names the start.
using WalkFrom = std::function<void(EHeadless& driver, const State& here, const Walk& walk)>;

// Parses the shared options and the crawl's own (`extra` takes an argument
// it knows and returns true), runs every start state in a process of its
// own with `walkFrom`, and prints the totals; the process's exit status.
int RunCrawl(int argc, char** argv, const char* name, const std::set<Finding>& kinds, const WalkFrom& walkFrom,
             const std::function<bool(const std::string& arg)>& extra = {});
