// The key crawl: the whole program, headless, is brought to each start state
// of a table (a data folder and a script that reaches a screen, a panel, a
// box or a game's state), and from there every key a player has (Tab,
// Shift+Tab, the arrows, Return, Escape) is pressed in turn, walking every
// state it reaches breadth by depth up to a small depth. A state is what the
// player is in: the screen, the trainer's message or panel, the game's state,
// the boxes up and the window the keys reach.
//
// Each step is judged: the frames it shows, up to the tree's quiet, must
// pass the check mode's paint, text and focus checks; Escape on a box must
// close it and never answer Yes, Next or a destroying button, and on a
// screen that shows a way back it must do something; a state that no key
// leaves is a dead end, and one that ignores every key while it plays out
// must show no focus look; every control of a state must be reachable by
// the area keys and arrows; and the program must neither crash nor hang. Every finding names the start
// state and the keys from it, with the frames they were pressed at, so that
// appending them to the start's script replays it.
//
// To return to a state without replaying from the start, the walk forks:
// the process in a state forks one child per key, and a child that reaches a
// new state walks on from there. The saver is fork-aware (a child saves on
// its own thread); the data folder is put back as the state left it before
// each key, so what one key saved never reaches its sibling.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "app/app_ids.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/narrow_string.h"
#include "gui/controls/edit_box.h"
#include "gui/frame_check.h"
#include "gui/window_registry.h"
#include "gui/screens/message_box.h"
#include "gui/window.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/options.h"
#include "platform/script.h"
#include "program/program_parts.h"
#include "tests/program/data_folder.h"

namespace fs = std::filesystem;

using tovali::test::Folder;
using tovali::test::PutBackFolder;
using tovali::test::ReadFolder;

namespace {

// ---- what the walk shares across its processes ----

// Kinds of findings; each has a word in the report.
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
  kFindingCount
};
const char* const kFindingNames[kFindingCount] = {
    "paint",        "text",        "focus",    "escape-answer", "escape-stays", "escape-ignored", "unreachable",
    "input-off-ring", "slow-settle", "dead-end", "crash",         "hang",         "not-reached"};

constexpr uint32_t kVisitedSlots = 1 << 16;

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
};

SharedWalk* g_shared = nullptr;
int g_reportFd = -1;

struct CrawlKey {
  const char* name;
  int32_t device;
};
std::vector<CrawlKey> g_keys;

struct Settings {
  std::string resDir;
  std::string work;
  std::map<std::string, std::string> fixtures;
  uint32_t depth = 3;
  std::string only;
  // Further start states, made by the test's script (the games' results
  // and best three from the runs the games' scenarios keep).
  std::string startsFile;
  // Looks for the controls no key reaches (the costliest look: a process
  // per control and key).
  bool reach = true;
  // Every kind fails by default: each is a fault a player meets.
  std::set<Finding> failOn{kPaint,          kText,       kFocus,       kEscapeAnswer, kEscapeStays,
                           kEscapeIgnored,  kUnreachable, kInputOffRing, kSlowSettle,  kDeadEnd,
                           kCrash,          kHang,       kNotReached};
};
Settings g_settings;

// One line of the report, written whole so lines of parent and child never
// mix.
void Emit(const std::string& line) {
  std::string text = line + "\n";
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = write(g_reportFd, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

// ---- the state the player is in ----

std::string ClassName(const CeWnd* wnd) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*wnd).name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name != nullptr ? name : typeid(*wnd).name();
  std::free(name);
  return result;
}

std::string Describe(const CeWnd* wnd) {
  if (wnd == nullptr) return "none";
  return ClassName(wnd) + "#" + std::to_string(wnd->m_dwId);
}

// What the trace said last, by kind: the screen, the trainer's message or
// panel, the game's state.
struct Traced {
  std::string menu = "-";
  std::string trainer = "-";
  std::string shell = "-";
  std::vector<std::string> presses;
};
Traced g_traced;

void TakeTrace() {
  for (const std::string& line : EDebugCapturedLines()) {
    if (line.rfind("trace: ", 0) != 0) continue;
    const std::string what = line.substr(7);
    if (what.rfind("menu ", 0) == 0) {
      g_traced.menu = what.substr(5);
    } else if (what.rfind("trainer ", 0) == 0 || what.rfind("panel ", 0) == 0) {
      g_traced.trainer = what;
    } else if (what.rfind("shell ", 0) == 0) {
      g_traced.shell = what.substr(6);
    } else if (what.rfind("press ", 0) == 0) {
      g_traced.presses.push_back(what.substr(6));
    }
  }
  EDebugClearCapture();
}

CTrainerMsgBox* ShownTrainerBox() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || !IsValidWnd(trainer)) return nullptr;
  CTrainerMsgBox& box = trainer->MsgBox();
  return box.IsShown() && box.IsShownRecursively() ? &box : nullptr;
}

// The box the player answers: a message box on top of the modal stack, else
// the trainer's shown message or panel.
CeWnd* OpenBox() {
  CeWnd* top = GetModalTop();
  if (top != nullptr && dynamic_cast<CeMessageBox*>(top) != nullptr && top->IsShownRecursively()) return top;
  return ShownTrainerBox();
}

struct State {
  std::string key;   // identity
  std::string box;   // the open box, empty when none
  bool ended = false;
};

State CurrentState(EHeadless& driver) {
  State state;
  if (!driver.IsRunning()) {
    state.key = "ended";
    state.ended = true;
    return state;
  }
  std::ostringstream out;
  out << "menu " << g_traced.menu << " | shell " << g_traced.shell;
  if (CTrainerMsgBox* trainer = ShownTrainerBox()) {
    out << " | " << g_traced.trainer;
    state.box = g_traced.trainer;
    (void)trainer;
  }
  efcArray<CeWnd*, CeWnd*> modal;
  GetModalStack(&modal);
  for (int32_t i = 0; i < modal.GetSize(); ++i) {
    if (modal[i] != nullptr && modal[i]->IsShownRecursively()) out << " | modal " << Describe(modal[i]);
  }
  if (CeWnd* top = GetModalTop(); top != nullptr && dynamic_cast<CeMessageBox*>(top) != nullptr) {
    state.box = Describe(top);
  }
  static const int32_t select = EDeviceKeyFromName("Return");
  out << " | keys " << Describe(GetKeyTarget(select));
  state.key = out.str();
  return state;
}

bool Busy() {
  CTrainerMsgBox* box = ShownTrainerBox();
  return box != nullptr && box->IsSliding();
}

// ---- the check of every frame ----

// Collects the check mode's faults of the frames since the last take,
// each once.
class CrawlChecker : public EFrameChecker {
 public:
  void Configure(bool paint, bool text, bool focus) override { GetFrameCheck().Configure(paint, text, focus); }
  void KeyPressed() override { GetFrameCheck().KeyPressed(); }
  void AfterFrame(const E2DSurface& screen, uint64_t frame) override {
    if (!active_ || GetRootWnd() == nullptr) return;
    for (const SFrameFault& fault : GetFrameCheck().Inspect(GetRootWnd(), screen)) {
      if (seen_.insert(std::to_string(fault.part) + fault.what).second) {
        faults_.push_back(Fault{fault.part, fault.what, frame});
      }
    }
  }
  uint64_t FaultCount() const override { return 0; }
  void ReportSummary() override {}

  struct Fault {
    SFrameFault::Part part;
    std::string what;
    uint64_t frame;
  };
  void SetActive(bool active) { active_ = active; }
  std::vector<Fault> Take() {
    std::vector<Fault> taken;
    taken.swap(faults_);
    return taken;
  }

 private:
  bool active_ = false;
  // Faults already shown on the way here are not found again further on.
  std::set<std::string> seen_;
  std::vector<Fault> faults_;
};

CrawlChecker g_checker;

// How a step settled: the frames it took, and whether the state still
// changed when the cap was reached.
struct Settled {
  int frames = 0;
  bool stillChanging = false;
  std::string lastChange;  // the state the last change led to
};

// Frames without a change that end a step, the least frames a step runs,
// and the most: about two seconds, past any response the program delays on
// purpose (a box sliding in, a wrong answer shown before the next board).
constexpr int kQuietFrames = 4;
constexpr int kLeastFrames = 6;
constexpr int kSettleCap = 60;

// Runs frames until the tree is quiet: the state (screen, boxes, the window
// the keys reach) unchanged, nothing sliding and nothing repainted for a few
// frames. A delayed response repaints on its way (a button's press, a fade,
// a box sliding), so the step waits for it instead of ending after a fixed
// count. What is steadily animated (a clock, a caret, a timer bar) repaints
// the same rectangle again and again: a rectangle repainted a third time in
// one settle no longer keeps the step waiting. Moving pictures (a ball
// rolling, pieces falling) may run into the cap; only a state that still
// changes there is slow, never pixels alone.
Settled Settle(EHeadless& driver) {
  Settled settled;
  std::string last = CurrentState(driver).key;
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, int> repainted;
  int quiet = 0;
  int lastChange = -1;
  for (int frame = 0; frame < kSettleCap && driver.IsRunning(); ++frame) {
    const uint32_t presents = driver.PresentCount();
    driver.RunFrame();
    TakeTrace();
    settled.frames = frame + 1;
    bool painted = false;
    if (driver.PresentCount() != presents) {
      for (const ERect& area : driver.LastPresentedAreas()) {
        if (++repainted[{area.left, area.top, area.right, area.bottom}] <= 2) painted = true;
      }
    }
    const std::string now = CurrentState(driver).key;
    const bool same = now == last && !Busy();
    if (now != last) {
      lastChange = frame;
      settled.lastChange = now;
    }
    quiet = same && !painted ? quiet + 1 : 0;
    last = now;
    if (frame + 1 >= kLeastFrames && quiet >= kQuietFrames) return settled;
  }
  settled.stillChanging = driver.IsRunning() && lastChange >= kSettleCap - 2 * kQuietFrames;
  return settled;
}

// ---- the walk ----

struct Walk {
  std::string start;
  std::string path;    // key names, blank-separated
  std::string script;  // the same as script lines: "FRAME key NAME; ..."
};

uint64_t HashOf(const std::string& text);

// True the first time this finding's words are seen in the walk.
bool FirstReport(Finding finding, const std::string& words) {
  const uint64_t hash = HashOf(std::to_string(finding) + words);
  for (uint32_t i = 0; i < kVisitedSlots; ++i) {
    uint64_t& slot = g_shared->reported[(hash + i) & (kVisitedSlots - 1)];
    if (slot == hash) return false;
    if (slot == 0) {
      slot = hash;
      return true;
    }
  }
  return true;
}

// `words` tell findings apart; `what` may add where this one was met (a
// frame number, the state).
void Report(Finding finding, const Walk& walk, const std::string& what, const std::string& words = {}) {
  if (!FirstReport(finding, words.empty() ? what : words)) {
    ++g_shared->repeats;
    return;
  }
  ++g_shared->findings[finding];
  Emit(std::string("crawl: ") + kFindingNames[finding] + ": start " + walk.start + ": keys [" +
       (walk.path.empty() ? std::string("-") : walk.path) + "]: " + what +
       (walk.script.empty() ? std::string() : "\n  replay: " + walk.script));
}

uint64_t HashOf(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash != 0 ? hash : 1;
}

// Marks the state seen at `depth`; true when it is new or now reached
// sooner than before (worth walking on from).
void NoteScreen() {
  const int32_t screen = std::atoi(g_traced.menu.c_str());
  for (uint32_t i = 0; i < g_shared->screenCount; ++i) {
    if (g_shared->screens[i] == screen) return;
  }
  if (g_shared->screenCount < 64) g_shared->screens[g_shared->screenCount++] = screen;
}

bool Visit(const std::string& key, uint32_t depth) {
  NoteScreen();
  const uint64_t hash = HashOf(key);
  for (uint32_t i = 0; i < kVisitedSlots; ++i) {
    const uint32_t slot = static_cast<uint32_t>((hash + i) & (kVisitedSlots - 1));
    if (g_shared->hash[slot] == 0) {
      g_shared->hash[slot] = hash;
      g_shared->depth[slot] = depth + 1;
      ++g_shared->states;
      return true;
    }
    if (g_shared->hash[slot] == hash) {
      if (g_shared->depth[slot] <= depth + 1) return false;
      g_shared->depth[slot] = depth + 1;
      return true;
    }
  }
  return false;
}

// Words of an answer that must never be Escape's: going on, agreeing, or
// destroying something.
bool ForwardCaption(const std::string& caption, bool twoButtons) {
  static const char* const kForward[] = {"Yes", "Next", "Delete", "Remove", "Reset", "Erase", "Overwrite", "Start"};
  for (const char* word : kForward) {
    if (caption == word) return true;
  }
  return twoButtons && caption == "OK";
}

// The captions of the open box's answers.
std::vector<std::string> Answers() {
  std::vector<std::string> answers;
  auto add = [&answers](CeButton* button) {
    if (button == nullptr || !IsValidWnd(button) || !button->IsShownRecursively()) return;
    CString caption;
    button->GetText(caption);
    answers.push_back(CUtf8String(caption).GetText());
  };
  CeWnd* box = OpenBox();
  if (auto* message = dynamic_cast<CeMessageBox*>(box)) {
    add(&message->FirstButton());
    if (message->GetKind() != MB_OK) add(&message->SecondButton());
  } else if (auto* trainer = dynamic_cast<CTrainerMsgBox*>(box)) {
    add(trainer->GetLeftButton());
    add(trainer->GetRightButton());
  }
  return answers;
}

// ---- the controls of a state ----

// The state without the window the keys reach: where the player is,
// whichever control holds the focus there.
std::string PlaceOf(const std::string& stateKey) { return stateKey.substr(0, stateKey.rfind(" | keys ")); }

bool HoldsButton(const CeWnd* wnd) {
  for (int32_t i = 0; i < wnd->GetChildCount(); ++i) {
    const CeWnd* child = wnd->GetChild(i);
    if (dynamic_cast<const CeButton*>(child) != nullptr || HoldsButton(child)) return true;
  }
  return false;
}

// A control the keys are meant to reach. Not: a bar that holds buttons (its
// buttons are the controls; behind a box they take no focus), a list's
// scroll bar (the list's arrows scroll it) and the on-screen keyboard (the
// pen's only: the keys type on the real keyboard).
bool KeysControl(CeWnd* wnd) {
  if (wnd->IsFocusable() == 0 || !wnd->IsShownRecursively() || HoldsButton(wnd)) return false;
  const std::string name = ClassName(wnd);
  return name != "CeScrollBar" && name != "CeKeyboard";
}

void CollectControls(CeWnd* wnd, std::vector<CeWnd*>* out) {
  if (!IsValidWnd(wnd) || wnd->m_bShown == 0 || wnd->m_bCreated == 0) return;
  if (KeysControl(wnd) && std::find(out->begin(), out->end(), wnd) == out->end()) {
    out->push_back(wnd);
  }
  for (int32_t i = 0; i < wnd->GetChildCount(); ++i) CollectControls(wnd->GetChild(i), out);
}

// The visible controls that can take the focus in what is on top: the
// window the keys go to first (the active one, else the top of the modal
// stack) and the areas of its tab order, as the check mode's focus part
// counts them.
std::vector<CeWnd*> ControlsOnTop() {
  std::vector<CeWnd*> controls;
  CeWnd* holder = GetActiveWnd();
  if (holder == nullptr) holder = GetModalTop();
  if (!IsValidWnd(holder) || !holder->IsShownRecursively()) return controls;
  for (int32_t i = 0; i < holder->GetChildCount(); ++i) CollectControls(holder->GetChild(i), &controls);
  efcArray<CeWnd*, CeWnd*> stops;
  for (int32_t i = 0; i < holder->GetTabStops(&stops); ++i) {
    if (stops[i]->IsShownRecursively()) CollectControls(stops[i], &controls);
  }
  return controls;
}

std::string CaptionOf(CeWnd* wnd) {
  auto* button = dynamic_cast<CeButton*>(wnd);
  if (button == nullptr) return {};
  CString caption;
  button->GetText(caption);
  return CUtf8String(caption).GetText();
}

// The controls of a screen that lead back: a button captioned Back (or
// "Back to ..."), Cancel, No, Close or Resume, and the top bar's play button
// while a game is paused (it resumes; it has a picture, no caption). The
// framework keeps no role for a button, so the captions (the shipped
// English texts) tell. A lone OK backs out of a box (escape-stays judges
// boxes); on a screen it goes on (the first start's name entry has no way
// back), so it is no way back here.
std::vector<std::string> WaysBack(const std::vector<CeWnd*>& controls) {
  static const char* const kBack[] = {"Back", "Cancel", "No", "Close", "Resume"};
  std::vector<std::string> ways;
  for (CeWnd* control : controls) {
    if (dynamic_cast<CeButton*>(control) == nullptr) continue;
    const std::string caption = CaptionOf(control);
    // "Back to <screen>" names where Back goes.
    const bool back = std::any_of(std::begin(kBack), std::end(kBack), [&caption](const char* word) { return caption == word; }) ||
                      caption.rfind("Back to ", 0) == 0;
    if (back) ways.push_back(Describe(control) + " \"" + caption + "\"");
  }
  CTrainerWnd* trainer = GetTrainer();
  if (trainer != nullptr && IsValidWnd(trainer) && trainer->TopWnd().IsPaused()) {
    CeButton* pause = trainer->TopWnd().GetPlayButton();
    if (pause != nullptr && std::find(controls.begin(), controls.end(), pause) != controls.end()) {
      ways.push_back(Describe(pause) + " (resumes the paused game)");
    }
  }
  return ways;
}

bool FirstTimeAt(uint64_t* slots, uint32_t count, const std::string& text) {
  const uint64_t hash = HashOf(text);
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t& slot = slots[(hash + i) % count];
    if (slot == hash) return false;
    if (slot == 0) {
      slot = hash;
      return true;
    }
  }
  return false;
}

const char* const kAreaKeys[] = {"Tab", "Shift+Tab", "Up", "Down", "Left", "Right"};

// True the first time `wnd` is reached in the place being looked at. The
// processes of one look fork from one state, so a window has the same
// address in each of them.
bool NewlyReached(const CeWnd* wnd) {
  const uint64_t address = reinterpret_cast<uintptr_t>(wnd);
  for (uint32_t i = 0; i < g_shared->reachedCount; ++i) {
    if (g_shared->reached[i] == address) return false;
  }
  if (g_shared->reachedCount >= std::size(g_shared->reached)) return false;
  g_shared->reached[g_shared->reachedCount++] = address;
  return true;
}

// In a process whose focus is on a control newly reached: each area key
// and arrow in a child of its own, which walks on from a control that no
// process reached before. Keys are pressed as a player presses them, from
// the focus they reached it by, since a list or a board keeps where its
// arrows go on from.
void ReachFrom(EHeadless& driver, const std::string& place) {
  static const int32_t select = EDeviceKeyFromName("Return");
  for (const char* name : kAreaKeys) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      driver.Key(EDeviceKeyFromName(name));
      for (int i = 0; i < 3 && driver.IsRunning(); ++i) driver.RunFrame();
      TakeTrace();
      // A key that leaves the place (a list's arrow that opens a row's
      // message, a board's move that ends the game, a screen that moves on
      // by itself) leaves the look without an answer.
      if (!driver.IsRunning() || PlaceOf(CurrentState(driver).key) != place) {
        g_shared->reachLeftPlace = 1;
        _exit(0);
      }
      CeWnd* to = GetKeyTarget(select);
      if (to != nullptr && NewlyReached(to)) ReachFrom(driver, place);
      std::fflush(nullptr);
      _exit(0);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
  }
}

// In a child: the controls on top that no sequence of area keys and arrows
// reaches from the focus the state holds (Return and Escape left out: they
// act rather than move).
std::vector<std::string> UnreachableControls(EHeadless& driver, const std::string& place) {
  static const int32_t select = EDeviceKeyFromName("Return");
  const std::vector<CeWnd*> controls = ControlsOnTop();
  CeWnd* first = GetKeyTarget(select);
  if (controls.size() < 2 || first == nullptr) return {};
  g_checker.SetActive(false);
  g_shared->reachedCount = 0;
  g_shared->reachLeftPlace = 0;
  NewlyReached(first);
  ReachFrom(driver, place);
  if (g_shared->reachLeftPlace != 0) return {};
  std::vector<CeWnd*> reached;
  for (uint32_t i = 0; i < g_shared->reachedCount; ++i) {
    reached.push_back(reinterpret_cast<CeWnd*>(static_cast<uintptr_t>(g_shared->reached[i])));
  }
  std::vector<std::string> missed;
  for (CeWnd* control : controls) {
    // A list is reached with its rows, and a board with the game window
    // that takes its keys; a button is reached only itself (a game's answer
    // inside its game window is no part of the board).
    const bool button = dynamic_cast<CeButton*>(control) != nullptr;
    const bool met = std::any_of(reached.begin(), reached.end(), [control, button](CeWnd* target) {
      return IsValidWnd(target) &&
             (target == control || IsWithinWnd(target, control) || (!button && IsWithinWnd(control, target)));
    });
    if (!met) {
      const std::string caption = CaptionOf(control);
      missed.push_back(Describe(control) + (caption.empty() ? std::string() : " \"" + caption + "\""));
    }
  }
  return missed;
}

void Explore(EHeadless& driver, const State& here, Walk walk, uint32_t depth);

std::string JoinedPlain(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
  return text;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "\"" : ", \"") + word + "\"";
  return text;
}

// In the child: press the key, judge the step, and walk on from a new
// state. The exit status says whether the state changed (1) or not (0).
[[noreturn]] void Step(EHeadless& driver, const State& here, const CrawlKey& key, Walk walk, uint32_t depth) {
  alarm(60);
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
  if (settled.stillChanging) {
    Report(kSlowSettle, walk,
           "the state still changed after " + std::to_string(settled.frames) + " frames (last to " +
               settled.lastChange + ", from " + here.key + ")",
           PlaceOf(here.key) + key.name);
  }
  if (!waysBack.empty() && g_traced.presses.empty() && there.key == here.key) {
    Report(kEscapeIgnored, walk, "Escape changed nothing while " + JoinedPlain(waysBack) + " lead back (in " + here.key + ")",
           PlaceOf(here.key));
  }
  for (const CrawlChecker::Fault& fault : g_checker.Take()) {
    Report(fault.part == SFrameFault::kPaint ? kPaint : fault.part == SFrameFault::kText ? kText : kFocus, walk,
           "frame " + std::to_string(fault.frame) + ": " + fault.what + " (then in " + there.key + ")", fault.what);
  }
  if (std::strcmp(key.name, "Escape") == 0 && !here.box.empty()) {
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

// True when `here` gives way to another state with no key pressed, within
// a few seconds: a screen that plays out on its own with the input off
// (the calendar after a day's training counts it up, then shows a fact) is
// on its way somewhere, not a dead end, however many keys it ignores.
bool MovesOnByItself(EHeadless& driver, const State& here) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    alarm(60);
    g_checker.SetActive(false);
    for (int frame = 0; frame < 150 && driver.IsRunning(); ++frame) {
      driver.RunFrame();
      TakeTrace();
      if (CurrentState(driver).key != here.key) _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// In the state `here`: each key in a child of its own, from the same
// frame and the same files.
void Explore(EHeadless& driver, const State& here, Walk walk, uint32_t depth) {
  ESaver::WaitAll();
  const std::string data = EGetProcessOptions().dataDir;
  const Folder folder = ReadFolder(data);
  bool anyChange = false;
  for (const CrawlKey& key : g_keys) {
    PutBackFolder(data, folder);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) Step(driver, here, key, walk, depth);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
      Emit("crawl: cannot fork: " + std::string(std::strerror(errno)));
      continue;
    }
    Walk taken = walk;
    taken.path += (taken.path.empty() ? "" : " ") + std::string(key.name);
    taken.script += (taken.script.empty() ? "" : "; ") + std::to_string(driver.Frame() + 1) + " key " + key.name;
    if (WIFSIGNALED(status)) {
      if (WTERMSIG(status) == SIGALRM) {
        Report(kHang, taken, "no state within a minute (in " + here.key + ")");
      } else {
        Report(kCrash, taken, std::string("the program died of ") + strsignal(WTERMSIG(status)) + " (from " +
                                  here.key + ")");
      }
      anyChange = true;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 1) {
      anyChange = true;
    }
  }
  // A state that no key changes is the dead end's and the ring's to judge:
  // its controls are out of reach of every key alike.
  if (anyChange && g_settings.reach) {
    if (FirstTimeAt(g_shared->places, 4096, PlaceOf(here.key))) {
      PutBackFolder(data, folder);
      std::fflush(nullptr);
      const pid_t child = fork();
      if (child == 0) {
        alarm(60);
        for (const std::string& control : UnreachableControls(driver, PlaceOf(here.key))) {
          Report(kUnreachable, walk, "no area key or arrow reaches " + control + " (in " + here.key + ")",
                 PlaceOf(here.key) + control);
        }
        std::fflush(nullptr);
        _exit(0);
      }
      int status = 0;
      if (child > 0) waitpid(child, &status, 0);
    }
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

// ---- start states ----

struct StartState {
  const char* name;
  const char* fixture;  // a data folder the scenario script made
  const char* script;   // reaches the state; frames count from the start
  uint32_t frames;      // frames the script runs before the walk
  const char* expect;   // a text the state reached must hold
  // At most this many keys deep (0: the run's depth). A state whose
  // neighbours other starts walk already, such as a game's help message,
  // is walked one key deep to keep the run's time.
  uint32_t depth = 0;
  // The random seed: a script that plays a game to its end plays the
  // boards one seed deals.
  uint32_t seed = 1;
};

#include "key_crawl_starts.inc"

// Every screen the program has, for the list of those the crawl missed.
constexpr int32_t kScreens[] = {IDM_INTRO,    IDM_DIPLOMA, IDM_FIRST_START,    IDM_BRAIN_MARK,
                                IDM_BRAIN_TRAIN, IDM_CALENDAR, IDM_GRAPHICS,     IDM_FACTS,
                                IDM_AWARDS_LIST, IDM_PROFILES, IDM_HIGHSCORES};

// The program started in this process on a copy of the fixture, the script
// run, the walk made; never returns.
[[noreturn]] void CrawlFrom(const StartState& start) {
  const std::string folder = g_settings.work + "/" + start.name;
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder + "/data");
  fs::permissions(folder + "/data", fs::perms::owner_all, error);
  const std::string fixture = g_settings.fixtures[start.fixture];
  if (!fixture.empty()) fs::copy(fixture, folder + "/data", fs::copy_options::recursive, error);
  {
    std::ofstream out(folder + "/start.txt");
    out << start.script;
  }
  EProcessOptions& options = EGetProcessOptions();
  options = EProcessOptions{};
  options.headless = true;
  options.resDir = g_settings.resDir;
  options.dataDir = folder + "/data";
  options.trace = true;
  options.offline = true;
  options.hasSeed = true;
  options.seed = start.seed;
  EResetFolders();
  EDebugSetEcho(false);
  InstallProgramParts();
  std::vector<EScriptCommand> script;
  std::string problem;
  Walk walk{start.name, "", ""};
  if (!EParseScript(start.script, start.name, &script, &problem)) {
    Report(kNotReached, walk, problem);
    _exit(0);
  }
  EHeadless driver{std::unique_ptr<ClassEdge>(CreateApplication())};
  driver.AddScript(std::move(script));
  g_checker.Configure(true, true, true);
  driver.SetFrameChecker(&g_checker);
  alarm(120);
  if (driver.Start() != 0) {
    Report(kNotReached, walk, "the program did not start");
    _exit(0);
  }
  while (driver.IsRunning() && driver.Frame() < start.frames) {
    driver.RunFrame();
    TakeTrace();
  }
  Settle(driver);
  alarm(0);
  // What the way here showed is the scenarios' to judge; the walk judges
  // its own steps.
  g_checker.SetActive(true);
  g_checker.Take();
  const State here = CurrentState(driver);
  if (here.ended || here.key.find(start.expect) == std::string::npos) {
    Report(kNotReached, walk, "the script reached " + here.key + ", not " + start.expect);
    _exit(0);
  }
  if (start.depth != 0) g_settings.depth = std::min(start.depth, g_settings.depth);
  // The replay of a finding needs the seed the start's boards were dealt by.
  const std::string seed = start.seed == 1 ? std::string() : " (--seed " + std::to_string(start.seed) + ")";
  Emit("crawl: start " + std::string(start.name) + seed + ": " + here.key);
  Visit(here.key, 0);
  Explore(driver, here, walk, 0);
  std::fflush(nullptr);
  _exit(0);
}

// The start states of a file, one a line, fields split by tabs: name,
// fixture, frames, expected text, depth, seed, and the script with ';'
// between its lines. The texts live as long as the process.
bool ReadStarts(const std::string& path, std::vector<StartState>* starts) {
  static std::vector<std::unique_ptr<std::string[]>> texts;
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    if (fields.size() != 7) return false;
    std::replace(fields[6].begin(), fields[6].end(), ';', '\n');
    auto& kept = texts.emplace_back(new std::string[4]{fields[0], fields[1], fields[6], fields[3]});
    StartState start{kept[0].c_str(), kept[1].c_str(), kept[2].c_str(),
                     static_cast<uint32_t>(std::strtoul(fields[2].c_str(), nullptr, 10)), kept[3].c_str()};
    start.depth = static_cast<uint32_t>(std::strtoul(fields[4].c_str(), nullptr, 10));
    start.seed = static_cast<uint32_t>(std::strtoul(fields[5].c_str(), nullptr, 10));
    starts->push_back(start);
  }
  return true;
}

bool ParseArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--res-dir") {
      if (!value(&g_settings.resDir)) return false;
    } else if (arg == "--work") {
      if (!value(&g_settings.work)) return false;
    } else if (arg == "--fixture") {
      if (!value(&text) || text.find('=') == std::string::npos) return false;
      g_settings.fixtures[text.substr(0, text.find('='))] = text.substr(text.find('=') + 1);
    } else if (arg == "--depth") {
      if (!value(&text)) return false;
      g_settings.depth = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    } else if (arg == "--skip-unreachable") {
      g_settings.reach = false;
    } else if (arg == "--starts") {
      if (!value(&g_settings.startsFile)) return false;
    } else if (arg == "--only") {
      if (!value(&g_settings.only)) return false;
    } else if (arg == "--fail-on") {
      if (!value(&text)) return false;
      g_settings.failOn.clear();
      std::stringstream words(text);
      std::string word;
      while (std::getline(words, word, ',')) {
        for (int f = 0; f < kFindingCount; ++f) {
          if (word == kFindingNames[f]) g_settings.failOn.insert(static_cast<Finding>(f));
        }
      }
    } else {
      return false;
    }
  }
  return !g_settings.resDir.empty() && !g_settings.work.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseArguments(argc, argv)) {
    std::fprintf(stderr,
                 "usage: %s --res-dir DIR --work DIR [--fixture NAME=DIR]... [--depth N] [--only START]\n"
                 "          [--starts FILE] [--skip-unreachable] [--fail-on KIND[,KIND]]\n",
                 argv[0]);
    return 2;
  }
  for (const char* name : {"Tab", "Shift+Tab", "Up", "Down", "Left", "Right", "Return", "Escape"}) {
    g_keys.push_back({name, EDeviceKeyFromName(name)});
  }
  g_reportFd = STDOUT_FILENO;
  void* mapped = mmap(nullptr, sizeof(SharedWalk), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    std::perror("key crawl: mmap");
    return 1;
  }
  g_shared = static_cast<SharedWalk*>(mapped);
  uint64_t states = 0;
  uint64_t transitions = 0;
  uint64_t findings[kFindingCount] = {};
  uint32_t starts = 0;
  uint64_t repeats = 0;
  std::set<int32_t> screens;
  std::vector<StartState> startStates(std::begin(kStartStates), std::end(kStartStates));
  if (!g_settings.startsFile.empty() && !ReadStarts(g_settings.startsFile, &startStates)) {
    std::fprintf(stderr, "key crawl: cannot read the start states of %s\n", g_settings.startsFile.c_str());
    return 2;
  }
  for (const StartState& start : startStates) {
    if (!g_settings.only.empty() && g_settings.only != start.name) continue;
    std::memset(g_shared, 0, sizeof(SharedWalk));
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) CrawlFrom(start);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      Walk walk{start.name, "", ""};
      Report(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? kHang : kCrash, walk,
             "the way to the start state ended with status " + std::to_string(status));
    }
    ++starts;
    states += g_shared->states;
    transitions += g_shared->transitions;
    repeats += g_shared->repeats;
    screens.insert(g_shared->screens, g_shared->screens + g_shared->screenCount);
    for (int f = 0; f < kFindingCount; ++f) findings[f] += g_shared->findings[f];
  }
  std::string counts;
  uint64_t failing = 0;
  for (int f = 0; f < kFindingCount; ++f) {
    counts += std::string(f == 0 ? "" : ", ") + kFindingNames[f] + " " + std::to_string(findings[f]);
    if (g_settings.failOn.count(static_cast<Finding>(f)) != 0) failing += findings[f];
  }
  std::printf("crawl: %llu states, %llu transitions, %u start states\n", static_cast<unsigned long long>(states),
              static_cast<unsigned long long>(transitions), starts);
  std::printf("crawl: findings: %s (each once a start state; met again %llu times)\n", counts.c_str(),
              static_cast<unsigned long long>(repeats));
  std::string reached;
  std::string missed;
  for (int32_t screen : kScreens) {
    (screens.count(screen) != 0 ? reached : missed) += " " + std::to_string(screen);
  }
  std::printf("crawl: screens reached:%s; not reached:%s\n", reached.c_str(), missed.empty() ? " none" : missed.c_str());
  std::string failOn;
  for (Finding f : g_settings.failOn) failOn += std::string(failOn.empty() ? "" : ",") + kFindingNames[f];
  std::printf("crawl: %llu finding(s) of the kinds that fail the run (%s)\n", static_cast<unsigned long long>(failing),
              failOn.c_str());
  return failing == 0 ? 0 : 1;
}
