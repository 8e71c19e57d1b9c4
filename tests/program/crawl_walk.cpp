// The walk both crawls share (see crawl_walk.h).
#include "crawl_walk.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cxxabi.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>
#include <typeinfo>

#include "app/app_ids.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "crawl_judge_fixtures.h"
#include "crawl_judges.h"
#include "gui/screens/message_box.h"
#include "gui/window.h"
#include "gui/window_registry.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/options.h"
#include "platform/script.h"
#include "program/program_parts.h"
#include "tests/program/start_lines.h"

namespace fs = std::filesystem;

// Filled by TakeTrace from the captured trace lines and read by CurrentState; each forked child
// starts from its parent's copy.
Traced g_traced;
// Set by ParseArguments in the first process and inherited by every forked child; CrawlFrom
// narrows depth in the start's own process only.
CrawlSettings g_settings;

// PrintTotals compares these with the menu ids NoteScreen recorded, to list the screens no walk
// reached.
const int32_t kCrawlScreens[11] = {IDM_INTRO,       IDM_DIPLOMA,  IDM_FIRST_START, IDM_BRAIN_MARK,
                                   IDM_BRAIN_TRAIN, IDM_CALENDAR, IDM_GRAPHICS,    IDM_FACTS,
                                   IDM_AWARDS_LIST, IDM_PROFILES, IDM_HIGHSCORES};

// ---- the state the player is in ----

std::string ClassName(const CeWnd* wnd) {
  // The dynamic type's name, demangled; when demangling fails the raw typeid name is kept. `wnd`
  // must not be null.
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

void TakeTrace() {
  for (const std::string& line : EDebugCapturedLines()) {
    // Only lines starting with "trace: " count; a later line of a kind overrides an earlier one,
    // so each field holds the last word seen, while presses accumulate.
    if (line.rfind("trace: ", 0) != 0) continue;
    const std::string what = line.substr(7);
    if (what.rfind("menu ", 0) == 0) {
      g_traced.menu = what.substr(5);
    } else if (what.rfind("trainer ", 0) == 0 || what.rfind("panel ", 0) == 0) {
      // The trainer's text keeps its leading "trainer" or "panel" word, so the state key tells a
      // message from a panel.
      g_traced.trainer = what;
    } else if (what.rfind("shell ", 0) == 0) {
      g_traced.shell = what.substr(6);
    } else if (what.rfind("press ", 0) == 0) {
      g_traced.presses.push_back(what.substr(6));
    }
  }
  // Clearing means each captured line is taken once.
  EDebugClearCapture();
}

CTrainerMsgBox* ShownTrainerBox() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || !IsValidWnd(trainer)) return nullptr;
  CTrainerMsgBox& box = trainer->MsgBox();
  // Both the box's own shown flag and its shown-through-parents flag must hold.
  return box.IsShown() && box.IsShownRecursively() ? &box : nullptr;
}

CeWnd* OpenBox() {
  CeWnd* top = GetModalTop();
  // A message box on top of the modal stack wins over the trainer's box, and only when it and its
  // parents are shown.
  if (top != nullptr && dynamic_cast<CeMessageBox*>(top) != nullptr && top->IsShownRecursively()) return top;
  return ShownTrainerBox();
}

State CurrentState(EHeadless& driver) {
  State state;
  if (!driver.IsRunning()) {
    state.key = "ended";
    state.ended = true;
    return state;
  }
  // The parts are joined in a fixed order so equal states give equal keys, e.g. "menu 12 | shell -
  // | modal CeMessageBox#7 | keys CeButton#20".
  std::ostringstream out;
  out << "menu " << g_traced.menu << " | shell " << g_traced.shell;
  if (ShownTrainerBox() != nullptr) {
    out << " | " << g_traced.trainer;
    state.box = g_traced.trainer;
  }
  efcArray<CeWnd*, CeWnd*> modal;
  GetModalStack(&modal);
  for (int32_t i = 0; i < modal.GetSize(); ++i) {
    if (modal[i] != nullptr && modal[i]->IsShownRecursively()) out << " | modal " << Describe(modal[i]);
  }
  // A message box on the modal top replaces the trainer's text in `box`, whether it is shown or
  // not.
  if (CeWnd* top = GetModalTop(); top != nullptr && dynamic_cast<CeMessageBox*>(top) != nullptr) {
    state.box = Describe(top);
  }
  // The key code is looked up once per process; the state names the window a Return press would
  // reach, which is the focus the state holds.
  static const int32_t select = EDeviceKeyFromName("Return");
  out << " | keys " << Describe(GetKeyTarget(select));
  state.key = out.str();
  return state;
}

// Cuts at the last " | keys "; a key without one, such as "ended", comes back whole because rfind
// gives npos.
std::string PlaceOf(const std::string& stateKey) { return stateKey.substr(0, stateKey.rfind(" | keys ")); }

namespace {

bool Busy() {
  CTrainerMsgBox* box = ShownTrainerBox();
  // A sliding trainer box keeps a step from counting as quiet even when the key and the picture
  // hold still.
  return box != nullptr && box->IsSliding();
}

// Frames without a change that end a step, and the least frames a step runs.
constexpr int kQuietFrames = 4;
// Even a quiet tree runs this many frames before Settle returns.
constexpr int kLeastFrames = 6;

}  // namespace

// Runs frames until the tree is quiet: the state (screen, boxes, the window
// the keys reach) unchanged, nothing sliding and nothing repainted for a few
// frames. A delayed response repaints on its way (a button's press, a fade,
// a box sliding), so the step waits for it instead of ending after a fixed
// count. What is steadily animated (a clock, a caret, a timer bar) repaints
// the same rectangle again and again: a rectangle repainted a third time in
// one settle no longer keeps the step waiting. Moving pictures (a ball
// rolling, tiles falling) may run into the cap; only a state that still
// changes there is slow, never pixels alone.
Settled Settle(EHeadless& driver, const std::function<void(int frame)>& afterFrame) {
  Settled settled;
  std::string last = CurrentState(driver).key;
  // Counts how often each rectangle was presented in this settle; a third presentation of the same
  // rectangle no longer counts as painting.
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, int> repainted;
  int quiet = 0;
  int lastChange = -1;
  for (int frame = 0; frame < kSettleCap && driver.IsRunning(); ++frame) {
    // The counter is read before the frame, so the presented areas are looked at only when this
    // frame presented.
    const uint32_t presents = driver.PresentCount();
    driver.RunFrame();
    TakeTrace();
    settled.frames = frame + 1;
    if (afterFrame) afterFrame(settled.frames);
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
    // Quiet counts frames in a row with the same key, nothing sliding and no fresh painting; any
    // one of them failing resets it to 0.
    quiet = same && !painted ? quiet + 1 : 0;
    last = now;
    // With nothing changing, quiet reaches 4 at frame 3, but frame 5 (the sixth frame) is the
    // first that can return.
    if (frame + 1 >= kLeastFrames && quiet >= kQuietFrames) return settled;
  }
  // Slow only when the state key itself changed within the last eight frames of the cap (frame 52
  // or later of 0 to 59); repaints alone never set it, nor does a program that stopped.
  settled.stillChanging = driver.IsRunning() && lastChange >= kSettleCap - 2 * kQuietFrames;
  return settled;
}

namespace {

void NoteScreen() {
  // The menu id parsed from the trace text; the unset "-" parses as 0.
  const int32_t screen = std::atoi(g_traced.menu.c_str());
  for (uint32_t i = 0; i < g_shared->screenCount; ++i) {
    if (g_shared->screens[i] == screen) return;
  }
  // Beyond 64 screens, new ids are dropped without a word.
  if (g_shared->screenCount < 64) g_shared->screens[g_shared->screenCount++] = screen;
}

}  // namespace

bool Visit(const std::string& key, uint32_t depth) {
  // The screen is noted for every state met, old or new.
  NoteScreen();
  const uint64_t hash = HashOf(key);
  for (uint32_t i = 0; i < kVisitedSlots; ++i) {
    // Linear probing over a power-of-two table; HashOf never gives 0, so 0 marks a free slot.
    const uint32_t slot = static_cast<uint32_t>((hash + i) & (kVisitedSlots - 1));
    if (g_shared->hash[slot] == 0) {
      g_shared->hash[slot] = hash;
      g_shared->depth[slot] = depth + 1;
      ++g_shared->states;
      return true;
    }
    if (g_shared->hash[slot] == hash) {
      // Depth is stored plus one: a state seen at depth 2 (stored 3) and met again at depth 1 is
      // stored as 2 and walked on; met at depth 2 or deeper, it is not.
      if (g_shared->depth[slot] <= depth + 1) return false;
      g_shared->depth[slot] = depth + 1;
      return true;
    }
  }
  // A full table reports every unseen state as old.
  return false;
}

bool FirstTimeAt(uint64_t* slots, uint32_t count, const std::string& text) {
  const uint64_t hash = HashOf(text);
  for (uint32_t i = 0; i < count; ++i) {
    // Modulo rather than a mask, so count need not be a power of two; a count of 0 returns false
    // without touching slots.
    uint64_t& slot = slots[(hash + i) % count];
    if (slot == hash) return false;
    if (slot == 0) {
      slot = hash;
      return true;
    }
  }
  // Unlike FirstReport, a full table says the text was seen.
  return false;
}

bool MovesOnByItself(EHeadless& driver, const State& here) {
  // Flushed before the fork so the parent's buffered output is not copied into the child.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // The child looks at most 150 frames and dies by the alarm after a minute; the checker is off
    // so these frames are not judged.
    alarm(60);
    g_checker.SetActive(false);
    for (int frame = 0; frame < 150 && driver.IsRunning(); ++frame) {
      driver.RunFrame();
      TakeTrace();
      // Exit status 1 means the key changed with no input; 0 means it held, or the program
      // stopped.
      if (CurrentState(driver).key != here.key) _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  // A failed fork or wait, or a child killed by its alarm, counts as not moving on.
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// ---- a child for each input ----

ChildEnd RunChild(const std::string& data, const Folder& folder, const std::function<void()>& step, int* signal) {
  // The folder is restored in the parent before forking, so the child starts from the data the
  // state had, whatever an earlier sibling saved.
  PutBackFolder(data, folder);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // Bounded by the run's step time; a step that returns exits 0 and counts as unchanged, so a
    // step reports a change by calling _exit(1) itself.
    alarm(g_settings.stepSeconds);
    step();
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    // errno here comes from whichever of fork or waitpid failed.
    Emit("crawl: cannot fork: " + std::string(std::strerror(errno)));
    return ChildEnd::NotRun;
  }
  if (WIFSIGNALED(status)) {
    if (signal != nullptr) *signal = WTERMSIG(status);
    return WTERMSIG(status) == SIGALRM ? ChildEnd::Hung : ChildEnd::Crashed;
  }
  // Any exit status other than 1 counts as unchanged.
  return WIFEXITED(status) && WEXITSTATUS(status) == 1 ? ChildEnd::Changed : ChildEnd::Unchanged;
}

// ---- start states and the run ----

namespace {

#include "crawl_starts.inc"

// The program started in this process on a copy of the fixture, the script
// run, the walk made; never returns.
[[noreturn]] void CrawlFrom(const StartState& start, const WalkFrom& walkFrom) {
  const std::string folder = g_settings.work + "/" + start.name;
  // Each start gets its own folder under the work directory, with the named fixture and the
  // start's seed.
  StartHeadlessIn(folder, g_settings.fixtures[start.fixture], g_settings.resDir, start.seed);
  {
    // The start's script is left in the folder beside its data.
    std::ofstream out(folder + "/start.txt");
    out << start.script;
  }
  std::vector<EScriptCommand> script;
  std::string problem;
  Walk walk{start.name, "", ""};
  if (!EParseScript(start.script, start.name, &script, &problem)) {
    Report(kNotReached, walk, problem);
    // Exit status 0 after reporting, so the parent does not also count a crash.
    _exit(0);
  }
  EHeadless driver{std::unique_ptr<ClassEdge>(CreateApplication())};
  driver.AddScript(std::move(script));
  if (g_settings.looks) {
    g_checker.Configure(true, true, true);
    driver.SetFrameChecker(&g_checker);
  }
  // Starting and running the script get two minutes together; RunCrawl reports a kill by this
  // alarm as a hang.
  alarm(120);
  if (driver.Start() != 0) {
    Report(kNotReached, walk, "the program did not start");
    _exit(0);
  }
  while (driver.IsRunning() && driver.Frame() < start.frames) {
    driver.RunFrame();
    TakeTrace();
  }
  // A judge fixture's plant runs after the script and before the settle, so its changes are part
  // of the first state.
  if (start.plant != nullptr) start.plant();
  Settle(driver);
  alarm(0);
  // What the way here showed is the scenarios' to judge; the walk judges
  // its own steps.
  g_checker.SetActive(true);
  g_checker.Take();
  const State here = CurrentState(driver);
  // The start counts as reached only when the state key contains the expected text.
  if (here.ended || here.key.find(start.expect) == std::string::npos) {
    Report(kNotReached, walk, "the script reached " + here.key + ", not " + start.expect);
    _exit(0);
  }
  // A start's own depth can only lower the run's depth, and only in this start's process and its
  // children.
  if (start.depth != 0) g_settings.depth = std::min(start.depth, g_settings.depth);
  // The replay of a finding needs the seed the start's boards were dealt by.
  const std::string seed = start.seed == 1 ? std::string() : " (--seed " + std::to_string(start.seed) + ")";
  Emit("crawl: start " + std::string(start.name) + seed + ": " + here.key);
  // The start is recorded at depth 0 before the walk, so steps leading back to it are seen as old.
  Visit(here.key, 0);
  walkFrom(driver, here, walk);
  std::fflush(nullptr);
  _exit(0);
}

// The start states of a file, one a line, fields split by tabs: name,
// fixture, frames, expected text, depth, seed, and the script with ';'
// between its lines. The texts live as long as the process.
bool ReadStarts(const std::string& path, std::vector<StartState>* starts) {
  // The texts live in heap arrays that the static vector owns; growing the vector moves only the
  // owning pointers, so the c_str pointers given to StartState stay valid.
  static std::vector<std::unique_ptr<std::string[]>> texts;
  std::vector<std::vector<std::string>> lines;
  // Every line must have seven fields; field 6, the script, has its ';' turned into line breaks.
  if (!tovali::test::ReadTabLines(path, 7, &lines)) return false;
  for (std::vector<std::string>& fields : lines) {
    std::replace(fields[6].begin(), fields[6].end(), ';', '\n');
    auto& kept = texts.emplace_back(new std::string[4]{fields[0], fields[1], fields[6], fields[3]});
    StartState start{kept[0].c_str(), kept[1].c_str(), kept[2].c_str(),
                     static_cast<uint32_t>(std::strtoul(fields[2].c_str(), nullptr, 10)), kept[3].c_str()};
    // A depth or seed that does not parse becomes 0; depth 0 means the run's depth.
    start.depth = static_cast<uint32_t>(std::strtoul(fields[4].c_str(), nullptr, 10));
    start.seed = static_cast<uint32_t>(std::strtoul(fields[5].c_str(), nullptr, 10));
    // Read starts are appended after the built-in ones.
    starts->push_back(start);
  }
  return true;
}

bool ParseArguments(int argc, char** argv, const std::function<bool(const std::string& arg)>& extra) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the option's value; false when none is left.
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
      // Split on the first '=', so "a=b=c" maps fixture a to "b=c"; a repeated name overrides the
      // earlier one.
      g_settings.fixtures[text.substr(0, text.find('='))] = text.substr(text.find('=') + 1);
    } else if (arg == "--depth") {
      if (!value(&text)) return false;
      g_settings.depth = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    } else if (arg == "--skip-unreachable") {
      g_settings.reach = false;
    } else if (arg == "--skip-looks") {
      g_settings.looks = false;
    } else if (arg == "--starts") {
      if (!value(&g_settings.startsFile)) return false;
    } else if (arg == "--only") {
      if (!value(&g_settings.only)) return false;
    } else if (arg == "--judge-fixture") {
      if (!value(&g_settings.judgeFixture)) return false;
    } else if (arg == "--fail-on") {
      if (!value(&text)) return false;
      // The list replaces the default of every kind; an unknown or empty word, as in
      // "crash,,hang", fails the whole parse.
      g_settings.failOn.clear();
      std::stringstream words(text);
      std::string word;
      while (std::getline(words, word, ',')) {
        bool known = false;
        for (int f = 0; f < kFindingCount; ++f) {
          if (word == kFindingNames[f]) {
            g_settings.failOn.insert(static_cast<Finding>(f));
            known = true;
          }
        }
        if (!known) return false;
      }
    } else if (!extra || !extra(arg)) {
      return false;
    }
  }
  // --res-dir and --work are both required.
  return !g_settings.resDir.empty() && !g_settings.work.empty();
}

}  // namespace

int RunCrawl(int argc, char** argv, const char* name, const std::set<Finding>& kinds, const WalkFrom& walkFrom,
             const std::function<bool(const std::string& arg)>& extra) {
  g_settings.kinds = kinds;
  // By default every kind this crawl finds fails the run.
  g_settings.failOn = kinds;
  if (!ParseArguments(argc, argv, extra)) {
    std::fprintf(stderr,
                 "usage: %s --res-dir DIR --work DIR [--fixture NAME=DIR]... [--depth N] [--only START]\n"
                 "          [--starts FILE] [--skip-unreachable] [--skip-looks] [--fail-on KIND[,KIND]]\n"
                 "       %s --res-dir DIR --work DIR --judge-fixture NAME\n",
                 argv[0], argv[0]);
    // Status 2 for a usage error; a failed mapping below gives 1.
    return 2;
  }
  // Mapped shared and anonymous before any fork, so every descendant writes the same figures the
  // parent reads.
  void* mapped = mmap(nullptr, sizeof(SharedWalk), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    std::fprintf(stderr, "%s: mmap: %s\n", name, std::strerror(errno));
    return 1;
  }
  g_shared = static_cast<SharedWalk*>(mapped);
  std::vector<StartState> startStates(std::begin(kStartStates), std::end(kStartStates));
  if (!g_settings.judgeFixture.empty()) {
    // The fixture's start alone, walked by this crawl's own walk and judges.
    const JudgeFixture* fixture = FindJudgeFixture(g_settings.judgeFixture);
    if (fixture == nullptr) {
      std::fprintf(stderr, "%s: no judge fixture is called %s\n", name, g_settings.judgeFixture.c_str());
      return 2;
    }
    // The judge fixture replaces every start, the built-in ones included, and any starts file is
    // not read.
    startStates.assign(1, fixture->start);
    if (fixture->stepSeconds != 0) g_settings.stepSeconds = fixture->stepSeconds;
  } else if (!g_settings.startsFile.empty() && !ReadStarts(g_settings.startsFile, &startStates)) {
    std::fprintf(stderr, "%s: cannot read the start states of %s\n", name, g_settings.startsFile.c_str());
    return 2;
  }
  CrawlTotals totals;
  for (const StartState& start : startStates) {
    if (!g_settings.only.empty() && g_settings.only != start.name) continue;
    // Cleared for each start: visited states, reported findings and counts are each start's own,
    // which is why a finding is shown once per start.
    std::memset(g_shared, 0, sizeof(SharedWalk));
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) CrawlFrom(start, walkFrom);
    int status = 0;
    waitpid(child, &status, 0);
    // Any exit other than 0, a kill included, is reported here: an alarm signal as a hang,
    // anything else as a crash, with the raw wait status in the text.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      Walk walk{start.name, "", ""};
      Report(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? kHang : kCrash, walk,
             "the way to the start state ended with status " + std::to_string(status));
    }
    // Added after the report, so a failed start's hang or crash is in its totals.
    totals.Add(*g_shared);
  }
  return PrintTotals(totals, kinds, g_settings.failOn);
}
