// The key crawl: the whole program, headless, is brought to each start state
// of a table (a data folder and a script that reaches a screen, a panel, a
// box or a game's state), and from there every key a player has (Tab,
// Shift+Tab, the arrows, Return, Escape) is pressed in turn, walking every
// state it reaches breadth by depth up to a small depth. A state is what the
// player is in: the screen, the trainer's message or panel, the game's state,
// the boxes up and the window the keys reach.
//
// Each step is judged: the frames it shows must pass the check mode's paint,
// text and focus checks; Escape on a box must close it and never answer Yes,
// Next or a destroying button; a state that no key leaves is a dead end; and
// the program must neither crash nor hang. Every finding names the start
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
#include <typeinfo>
#include <vector>

#include "app/app_ids.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/narrow_string.h"
#include "gui/frame_check.h"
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

namespace fs = std::filesystem;

namespace {

// ---- what the walk shares across its processes ----

// Kinds of findings; each has a word in the report.
enum Finding { kPaint, kText, kFocus, kEscapeAnswer, kEscapeStays, kDeadEnd, kCrash, kHang, kNotReached, kFindingCount };
const char* const kFindingNames[kFindingCount] = {"paint", "text", "focus", "escape-answer", "escape-stays",
                                                  "dead-end", "crash", "hang", "not-reached"};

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
  // Every kind fails by default: each is a fault a player meets.
  std::set<Finding> failOn{kPaint,   kText,  kFocus, kEscapeAnswer, kEscapeStays,
                           kDeadEnd, kCrash, kHang,  kNotReached};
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

// Runs frames until the state has held for a few frames and nothing slides;
// false when the program ended.
void Settle(EHeadless& driver) {
  std::string last;
  int steady = 0;
  for (int frame = 0; frame < 90 && driver.IsRunning(); ++frame) {
    driver.RunFrame();
    TakeTrace();
    const std::string now = CurrentState(driver).key;
    steady = now == last && !Busy() ? steady + 1 : 0;
    last = now;
    if (frame >= 5 && steady >= 3) return;
  }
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

using Folder = std::map<std::string, std::string>;

Folder ReadFolder(const std::string& dir) {
  Folder folder;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(dir, error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    folder[fs::relative(entry.path(), dir).string()] = bytes.str();
  }
  return folder;
}

void PutBackFolder(const std::string& dir, const Folder& folder) {
  std::error_code error;
  std::vector<fs::path> extra;
  for (const auto& entry : fs::recursive_directory_iterator(dir, error)) {
    if (entry.is_regular_file() && folder.count(fs::relative(entry.path(), dir).string()) == 0) {
      extra.push_back(entry.path());
    }
  }
  for (const fs::path& path : extra) fs::remove(path, error);
  const Folder now = ReadFolder(dir);
  for (const auto& [name, bytes] : folder) {
    auto found = now.find(name);
    if (found != now.end() && found->second == bytes) continue;
    std::ofstream out(fs::path(dir) / name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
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

void Explore(EHeadless& driver, const State& here, Walk walk, uint32_t depth);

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
  walk.path += (walk.path.empty() ? "" : " ") + std::string(key.name);
  walk.script += (walk.script.empty() ? "" : "; ") + std::to_string(driver.Frame() + 1) + " key " + key.name;
  g_traced.presses.clear();
  driver.Key(key.device);
  Settle(driver);
  const State there = CurrentState(driver);
  ++g_shared->transitions;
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
  PutBackFolder(data, folder);
  if (!anyChange && !MovesOnByItself(driver, here)) Report(kDeadEnd, walk, "no key leaves " + here.key);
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
                 "          [--fail-on KIND[,KIND]]\n",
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
  for (const StartState& start : kStartStates) {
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
