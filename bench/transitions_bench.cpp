// Screen changes of the whole program, headless, on the build's archives:
// the worst frame of each, in the CPU time of the thread that runs the
// frames, against half a 33 ms frame (a loaded machine must still keep its
// 30 ticks a second). The steady frames around a change are far inside the
// budget; what drops frames is the change itself: the first start's name,
// the intro's hand-over, and for every shipped game its start from the
// training screen, the trainer's help and ready messages, a saved run
// restored, and its end through the results message and panel.
//
// The whole walk runs once, on the first case; every case then reports its
// own worst frame.
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/main_wnd.h"
#include "app/profiles.h"
#include "app/shell.h"
#include "app/trainer_wnd.h"
#include "bench/bench_support.h"
#include "bench/headless_program.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "program/program_parts.h"
#include "training/minigame_base_wnd.h"
#include "training/minigame_info.h"
#include "training/minigames_manager.h"

namespace {

// Half a frame: no screen change may cost more, whatever its figure today.
constexpr double kFrameBudgetUs = 16000;

// Each change's budget sits about three times above its worst frame measured
// on a loaded machine, so that a change that grew shows; a change above half
// a frame today keeps the half frame as its budget and reports the miss.
struct GameBudgetsMs {
  int id;
  double start, messages, restore, end;
};
constexpr GameBudgetsMs kGameBudgetsMs[] = {
    {101, 16, 16, 10, 16}, {102, 4, 10, 16, 13}, {103, 11, 16, 16, 14}, {105, 4, 16, 16, 15},
    {106, 9, 16, 11, 15},  {107, 4, 16, 16, 13}, {108, 13, 16, 11, 16}, {109, 4, 16, 16, 13},
    {110, 6, 16, 12, 14},  {111, 16, 16, 16, 11}, {112, 16, 16, 11, 15}, {114, 12, 12, 12, 15},
};

// "Kind/id" names a game's change; the others keep the half frame.
double BudgetUs(const std::string& name) {
  const size_t slash = name.find('/');
  if (slash == std::string::npos) return kFrameBudgetUs;
  const int id = std::atoi(name.c_str() + slash + 1);
  const std::string kind(name, 0, slash);
  for (const GameBudgetsMs& game : kGameBudgetsMs) {
    if (game.id != id) continue;
    const double ms = kind == "Start"             ? game.start
                      : kind == "TrainerMessages" ? game.messages
                      : kind == "Restore"         ? game.restore
                                                  : game.end;
    return std::min(kFrameBudgetUs, ms * 1000);
  }
  return kFrameBudgetUs;
}

double ThreadCpuUs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Worst frame per case name; -1 when the case could not be reached.
std::map<std::string, double>& Worst() {
  static std::map<std::string, double> worst;
  return worst;
}

// Runs frames and keeps the worst of them under `name`; `before` runs at the
// start of the first frame's measurement (the press that causes the change).
void Measure(EHeadless& driver, const std::string& name, uint64_t frames, const std::function<void()>& before = {}) {
  double& worst = Worst()[name];
  for (uint64_t i = 0; i < frames && driver.IsRunning(); ++i) {
    const double start = ThreadCpuUs();
    if (i == 0 && before) before();
    driver.RunFrame();
    worst = std::max(worst, ThreadCpuUs() - start);
  }
}

// A message's buttons take the keys once an arrow has put the focus on one
// (Next first): one answer, and the frames that follow it.
void Answer(EHeadless& driver, const std::string& name) {
  driver.Key(EKEY_DOWN);
  driver.Key(EKEY_RETURN, driver.Frame() + 4);
  Measure(driver, name, 24);
}

std::unique_ptr<EHeadless> StartProgram() {
  return tovali::bench::StartHeadlessProgram(TOVALI_APP_BENCH_RES_DIR, "/tmp/tovali_transitions_bench_XXXXXX");
}

void FinishProgram(std::unique_ptr<EHeadless> driver) { tovali::bench::FinishHeadlessProgram(std::move(driver)); }

// A new player's first steps, as the first-start scenario walks them.
void WalkFirstStart() {
  std::unique_ptr<EHeadless> driver = StartProgram();
  if (driver == nullptr) return;
  driver->RunFrames(2);
  driver->Tap(240, 700, 3);
  Measure(*driver, "IntroHandOver", 12);
  driver->Tap(337, 372, driver->Frame() + 1);
  Measure(*driver, "FirstStart_NameEntryOpens", 10);
  driver->TypeText(u"Ann");
  driver->Key(EKEY_RETURN, driver->Frame() + 8);
  Measure(*driver, "FirstStart_NameAccepted", 40);
  FinishProgram(std::move(driver));
}

void BackToTraining(EHeadless& driver) {
  if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().CloseMsgBoxNow();
  GetShell().ActivateMenu(IDM_BRAIN_TRAIN, 0);
  driver.RunFrames(40);
  if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().CloseMsgBoxNow();
  driver.RunFrames(10);
}

CMiniGame_BaseWnd* RunningGame() {
  CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  return manager != nullptr ? manager->GetGameWnd() : nullptr;
}

// One game from the training screen through its messages into play, a
// saved run restored, and its end through the results back to the list.
void WalkGame(EHeadless& driver, uint32_t mgid, const std::string& id) {
  CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  Measure(driver, "Start/" + id, 30, [mgid] { GetShell().StartMiniGame(mgid, MGF_TRAINING); });
  if (RunningGame() == nullptr) {
    Worst()["Start/" + id] = -1;
    return;
  }
  for (int round = 0; round < 6 && RunningGame() != nullptr && RunningGame()->GetGameState() != GS_PLAY; ++round) {
    Answer(driver, "TrainerMessages/" + id);
  }
  driver.RunFrames(30);
  manager->SaveGame();
  manager->CloseGame();
  driver.RunFrames(5);
  Measure(driver, "Restore/" + id, 30, [manager] { manager->RestoreGame(); });
  driver.RunFrames(30);
  if (CMiniGame_BaseWnd* game = RunningGame()) {
    Measure(driver, "End/" + id, 24, [game] { game->NextGameState(GS_RESULTS); });
    for (int round = 0; round < 8; ++round) Answer(driver, "End/" + id);
  }
  BackToTraining(driver);
}

void WalkGames() {
  std::unique_ptr<EHeadless> driver = StartProgram();
  if (driver == nullptr || tovali::bench::ProgramMainWnd() == nullptr) return;
  driver->RunFrames(40);
  GetActiveUser().name = L"Bench";
  // The first-start walk left its player in the same data folder.
  if (tovali::bench::ProgramMainWnd()->LoadUserSettings(NextProfileIndex(), 1) < 0) {
    FinishProgram(std::move(driver));
    return;
  }
  BackToTraining(*driver);
  CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  std::set<uint32_t> seen;
  for (int32_t i = 0; manager != nullptr && manager->GetGame(i) != nullptr; ++i) {
    const SMiniGameDescription* game = manager->GetGame(i);
    if (!seen.insert(game->ID).second) continue;
    WalkGame(*driver, game->mg_id, std::to_string(game->ID));
  }
  FinishProgram(std::move(driver));
}

void WalkOnce() {
  static bool walked = false;
  if (walked) return;
  walked = true;
  WalkFirstStart();
  WalkGames();
}

void Report(benchmark::State& state, const std::string& name) {
  WalkOnce();
  for (auto _ : state) {
  }
  auto found = Worst().find(name);
  if (found == Worst().end() || found->second < 0) {
    state.SkipWithError("this screen change was not reached");
    return;
  }
  tovali::bench::SetBudgetMicroseconds(state, BudgetUs(name));
  tovali::bench::SetMeasuredMicroseconds(state, found->second);
}

// The cases are registered before the archives are read, one per shipped
// game of the budget table (res/layout); a game missing from the build
// reports an error.
const bool kRegistered = [] {
  std::vector<std::string> names = {"IntroHandOver", "FirstStart_NameEntryOpens", "FirstStart_NameAccepted"};
  for (const char* kind : {"Start", "TrainerMessages", "Restore", "End"}) {
    for (const GameBudgetsMs& game : kGameBudgetsMs) names.push_back(std::string(kind) + "/" + std::to_string(game.id));
  }
  for (const std::string& name : names) {
    benchmark::RegisterBenchmark(("WorstFrame/" + name).c_str(),
                                 [name](benchmark::State& state) { Report(state, name); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
