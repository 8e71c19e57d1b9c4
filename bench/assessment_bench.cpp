// The assessment screen and the graphs in the whole program, headless, on the
// build's archives, for a player with a thousand assessments: the history
// graph drawn into the cached background, a month of the graphs rebuilt, and
// a full repaint of the assessment screen.
#include <memory>
#include <string>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/main_wnd.h"
#include "app/menu_manager.h"
#include "app/profiles.h"
#include "app/trainer_wnd.h"
#include "bench/bench_support.h"
#include "tests/support/headless_program.h"
#include "gui/window.h"
#include "platform/headless.h"
#include "program/program_parts.h"
#include "resources/ini_parser.h"
#include "training/brain_mark_wnd.h"
#include "training/graphics_wnd.h"

namespace {

// A thousand marks, the last ones in March 2009 (the headless clock's month).
void AddHistory(int32_t profileFile) {
  SIniSectionInfo* history = FindOrAddProfileSection(profileFile, "bm_history");
  SIniSectionInfo* last = FindOrAddProfileSection(profileFile, "last_bm");
  if (history == nullptr || last == nullptr) return;
  for (int32_t i = 0; i < 1000; ++i) {
    // Dates cycle through the 28 days of March, so keys repeat: i = 0 and i = 28 both write
    // res_20090301.
    const int32_t date = 20090301 + i % 28;
    // The record is the date, a score of 10 + (i * 7) % 90 (always 10 to 99), the count i + 1, and
    // 1; for i = 13 that gives "20090314 11 14 1".
    const std::string record = std::to_string(date) + " " + std::to_string(10 + i * 7 % 90) + " " +
                               std::to_string(i + 1) + " 1";
    history->SetValue(("res_" + std::to_string(date)).c_str(), record.c_str());
  }
  // The last mark agrees with the final day and count the loop wrote.
  last->SetValue("res", "20090328 77 1000 1");
}

// Starts the whole program headless, makes a fresh profile, fills its history and opens the given
// menu; on any failure it marks the case skipped and returns null.
std::unique_ptr<EHeadless> ProgramOn(benchmark::State& state, int32_t menuId) {
  tovali::test::ResetProgramWorld();
  tovali::test::UseProgramFolders(TOVALI_ASSESSMENT_BENCH_RES_DIR, "/tmp/tovali_assessment_bench_XXXXXX");
  InstallProgramParts();
  auto driver = std::make_unique<EHeadless>(std::unique_ptr<ClassEdge>(CreateApplication()));
  if (driver->Start() != 0 || tovali::test::ProgramMainWnd() == nullptr) {
    state.SkipWithError("the program did not start (are the archives built?)");
    return nullptr;
  }
  driver->RunFrames(40);
  GetActiveUser().name = L"Bench";
  // An earlier case of this process left its player in the same data folder.
  if (tovali::test::ProgramMainWnd()->LoadUserSettings(NextProfileIndex(), 1) < 0) {
    state.SkipWithError("no profile could be made");
    return nullptr;
  }
  // The history is written before the menu opens, so the screen has a thousand marks to read when
  // it is built.
  AddHistory(tovali::test::ProgramMainWnd()->GetProfileFileIndex());
  tovali::test::ProgramMainWnd()->ActivateMenu(menuId, 0);
  driver->RunFrames(60);
  // Any message box the trainer holds is closed at once, and ten more frames follow before
  // measuring.
  if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().CloseMsgBoxNow();
  driver->RunFrames(10);
  return driver;
}

// Takes ownership of the driver; a null driver only resets the program world.
void Finish(std::unique_ptr<EHeadless> driver) {
  if (driver) driver->Finish();
  driver.reset();
  tovali::test::ResetProgramWorld();
}

// Drives exactly one frame of the fixed headless length through the application.
void FrameAfter(EHeadless& driver) { driver.App()->OnNextFrame(driver.Display(), E_HEADLESS_FRAME_MS); }

void AssessmentHistoryGraph(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 2000);
  std::unique_ptr<EHeadless> driver = ProgramOn(state, IDM_BRAIN_MARK);
  if (!driver) return;
  // The cast gives null when the current menu is not the assessment screen, which is then skipped.
  auto* screen = dynamic_cast<CBrainMarkMenuWnd*>(tovali::test::ProgramMainWnd()->MenuManager()->GetCurrentMenu());
  if (screen == nullptr) {
    state.SkipWithError("the assessment screen is not shown");
    Finish(std::move(driver));
    return;
  }
  for (auto _ : state) {
    // Each iteration redraws the cached background, then the mark status over it.
    screen->PrepareBackground();
    screen->UpdateMarkStatus();
  }
  Finish(std::move(driver));
}
BENCHMARK(AssessmentHistoryGraph)->Unit(benchmark::kMicrosecond);

void AssessmentFullRepaint(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 1500);
  std::unique_ptr<EHeadless> driver = ProgramOn(state, IDM_BRAIN_MARK);
  if (!driver) return;
  for (auto _ : state) {
    // Invalidating the root makes every frame repaint the whole screen, not only what changed.
    if (CeWnd* root = GetRootWnd()) root->Invalidate();
    FrameAfter(*driver);
  }
  Finish(std::move(driver));
}
BENCHMARK(AssessmentFullRepaint)->Unit(benchmark::kMicrosecond);

void GraphsMonth(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 400);
  std::unique_ptr<EHeadless> driver = ProgramOn(state, IDM_GRAPHICS);
  if (!driver) return;
  auto* graphs = dynamic_cast<CGraphicsMenuWnd*>(tovali::test::ProgramMainWnd()->MenuManager()->GetCurrentMenu());
  // Without points in the last graph, the month of marks did not reach the graphs screen.
  if (graphs == nullptr || graphs->LastGraph().points.empty()) {
    state.SkipWithError("the graphs with a month of marks are not shown");
    Finish(std::move(driver));
    return;
  }
  // Rebuilds the graph of the month currently shown, each iteration.
  for (auto _ : state) graphs->BuildMonthGraph(graphs->GetMonthIndex());
  Finish(std::move(driver));
}
BENCHMARK(GraphsMonth)->Unit(benchmark::kMicrosecond);

}  // namespace
