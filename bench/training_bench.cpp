// The daily training screen and the calendar in the whole program, headless,
// on the build's archives: a full repaint of the training screen listing
// twelve games, a change of the chosen game, and a rebuilt calendar month
// with a training on every day.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/main_wnd.h"
#include "app/menu_manager.h"
#include "app/profiles.h"
#include "app/trainer_wnd.h"
#include "bench/bench_support.h"
#include "bench/headless_program.h"
#include "gui/display.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "gui/window_registry.h"
#include "platform/application.h"
#include "platform/headless.h"
#include "platform/memory.h"
#include "platform/options.h"
#include "program/program_parts.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "tools/respack/record_image.h"
#include "training/brain_train_wnd.h"
#include "training/calendar_wnd.h"
#include "training/minigames_manager.h"

namespace {

void ResetWorld() { tovali::bench::ResetProgramWorld(); }

// Twelve games, each opened at easy, in place of the registry the build
// ships (the games join it one by one).
std::string TwelveGames() {
  std::string registry = "[mini_games]\ndef_opened_gmid_arr = 12";
  std::string sections;
  for (int id = 101; id <= 112; ++id) {
    registry += " " + std::to_string(id * 10);
    sections += "[g" + std::to_string(id) + "]\nmg_id = " + std::to_string(id * 10) + "\nID = " +
                std::to_string(id) + "\ndiff = 0\nname = Game " + std::to_string(id) + "\nshort_name = Game " +
                std::to_string(id) + "\nlevel_up_param = 100 500 4 0\n";
  }
  registry += "\ntotal_games_count = 12\n";
  for (int id = 101; id <= 112; ++id) registry += "game = g" + std::to_string(id) + "\n";
  return registry + sections;
}

bool UseTwelveGames() {
  tovali::respack::IniDocument document;
  std::string image, error;
  if (!tovali::respack::ParseIniText(TwelveGames().c_str(), nullptr, &document, &error)) return false;
  if (!tovali::respack::BuildRecordImage(document, {}, &image, &error)) return false;
  auto* copy = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(image.size())));
  std::memcpy(copy, image.data(), image.size());
  return GetGamesIni().AddFileFromMemory(copy, static_cast<int32_t>(image.size()), L"bench", 255) >= 0;
}

// The program with a player on the given screen, settled.
std::unique_ptr<EHeadless> ProgramOn(benchmark::State& state, int32_t menuId) {
  ResetWorld();
  tovali::bench::UseBenchFolders(TOVALI_TRAINING_BENCH_RES_DIR, "/tmp/tovali_training_bench_XXXXXX");
  InstallProgramParts();
  GetGamesIni().FreeAll();
  // Read before the shipped games layout, so its registry is the one found.
  const bool twelve = UseTwelveGames();
  auto driver = std::make_unique<EHeadless>(std::unique_ptr<ClassEdge>(CreateApplication()));
  if (!twelve || driver->Start() != 0 || g_pMainWnd == nullptr) {
    state.SkipWithError("the program did not start (are the archives built?)");
    return nullptr;
  }
  driver->RunFrames(40);
  GetActiveUser().name = L"Bench";
  const int32_t loaded = g_pMainWnd->LoadUserSettings(1, 1);
  if (loaded < 0) {
    state.SkipWithError("no profile could be made");
    return nullptr;
  }
  if (SIniSectionInfo* dates = FindOrAddProfileSection(g_pMainWnd->GetProfileFileIndex(), "bt_hdate")) {
    for (int day = 1; day <= 31; ++day) dates->SetValue(std::to_string(20090300 + day).c_str(), "2 1");
  }
  g_pMainWnd->ActivateMenu(menuId, 0);
  driver->RunFrames(120);
  // What is measured is the screen, not the dimmed ground under a message.
  if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().CloseMsgBoxNow();
  driver->RunFrames(10);
  return driver;
}

void Finish(std::unique_ptr<EHeadless> driver) {
  if (driver) driver->Finish();
  driver.reset();
  ResetWorld();
}

void FrameAfter(EHeadless& driver) { driver.App()->OnNextFrame(driver.Display(), E_HEADLESS_FRAME_MS); }

void TrainingScreenFullRepaint(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 2000);
  std::unique_ptr<EHeadless> driver = ProgramOn(state, IDM_BRAIN_TRAIN);
  if (!driver) return;
  auto* screen = dynamic_cast<CBrainTrainMenuWnd*>(g_pMenuManager->GetCurrentMenu());
  if (screen == nullptr || screen->GetItemCount() != 12) {
    state.SkipWithError("the training screen with twelve games is not shown");
    Finish(std::move(driver));
    return;
  }
  for (auto _ : state) {
    if (CeWnd* root = GetRootWnd()) root->Invalidate();
    FrameAfter(*driver);
  }
  Finish(std::move(driver));
}
BENCHMARK(TrainingScreenFullRepaint)->Unit(benchmark::kMicrosecond);

void TrainingScreenSelectionChange(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 2000);
  std::unique_ptr<EHeadless> driver = ProgramOn(state, IDM_BRAIN_TRAIN);
  if (!driver) return;
  auto* screen = dynamic_cast<CBrainTrainMenuWnd*>(g_pMenuManager->GetCurrentMenu());
  if (screen == nullptr) {
    state.SkipWithError("the training screen is not shown");
    Finish(std::move(driver));
    return;
  }
  int32_t index = 0;
  for (auto _ : state) {
    screen->SelectGameItem(index, 0);
    index = (index + 1) % 12;
    FrameAfter(*driver);
  }
  Finish(std::move(driver));
}
BENCHMARK(TrainingScreenSelectionChange)->Unit(benchmark::kMicrosecond);

void CalendarFullMonth(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 2000);
  std::unique_ptr<EHeadless> driver = ProgramOn(state, IDM_CALENDAR);
  if (!driver) return;
  auto* calendar = dynamic_cast<CCalendarMenuWnd*>(g_pMenuManager->GetCurrentMenu());
  if (calendar == nullptr || calendar->DayButtons().size() != 31) {
    state.SkipWithError("the calendar with a training on every day is not shown");
    Finish(std::move(driver));
    return;
  }
  for (auto _ : state) {
    calendar->BuildMonthPage(calendar->GetMonthIndex());
    FrameAfter(*driver);
  }
  Finish(std::move(driver));
}
BENCHMARK(CalendarFullMonth)->Unit(benchmark::kMicrosecond);

}  // namespace
