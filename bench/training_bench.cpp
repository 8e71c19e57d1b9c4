// The daily training screen and the calendar in the whole program, headless,
// on the build's archives: a full repaint of the training screen listing
// twelve games, a change of the chosen game, a rebuilt calendar month with a
// training on every day, a full repaint of the second form's column (twelve
// cards under the index graph of 1000 trainings) and of the awards list of
// twelve games; and a frame of the training list scrolling beside one of the
// Top lists scrolling, the screen that list leads to.
#include <algorithm>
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
#include "tests/support/headless_program.h"
#include "gui/display.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "gui/window_registry.h"
#include "online/highscores_wnd.h"
#include "platform/application.h"
#include "platform/headless.h"
#include "platform/memory.h"
#include "platform/options.h"
#include "program/program_parts.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "tools/respack/record_image.h"
#include "resources/res_file.h"
#include "training/awards_list_wnd.h"
#include "training/brain_train2_wnd.h"
#include "training/brain_train_wnd.h"
#include "training/calendar_wnd.h"
#include "training/minigames_manager.h"

namespace {

void ResetWorld() { tovali::test::ResetProgramWorld(); }

// Twelve games, each opened at easy and with a hard variant (the awards
// list's rows), in place of the registry the build ships.
std::string TwelveGames() {
  std::string registry = "[mini_games]\ndef_opened_gmid_arr = 12";
  std::string sections;
  for (int id = 101; id <= 112; ++id) {
    registry += " " + std::to_string(id * 10);
    for (int diff : {0, 2}) {
      sections += "[g" + std::to_string(id) + "_" + std::to_string(diff) + "]\nmg_id = " +
                  std::to_string(id * 10 + diff) + "\nID = " + std::to_string(id) + "\ndiff = " +
                  std::to_string(diff) + "\nname = Game " + std::to_string(id) + "\nshort_name = Game " +
                  std::to_string(id) + "\nlevel_up_param = 100 500 4 0\n";
    }
  }
  registry += "\ntotal_games_count = 12\n";
  for (int id = 101; id <= 112; ++id) {
    for (int diff : {0, 2}) registry += "game = g" + std::to_string(id) + "_" + std::to_string(diff) + "\n";
  }
  return registry + sections;
}

// The second training form's layout file, which the build ships unlisted:
// read before the shell set, so the menu manager picks that form.
bool UseSecondForm() {
  const std::string path = std::string(TOVALI_TRAINING_BENCH_RES_DIR) + "Shell_R_480x800.erc";
  CeResFile archive;
  if (archive.Open(std::wstring(path.begin(), path.end()).c_str(), 0) != 1) return false;
  void* buffer = nullptr;
  uint32_t size = 0;
  if (archive.LoadByName("TRAINING2_LAYOUT", "INI", &buffer, &size) != 1) return false;
  if (GetShellIni().AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"bench", 3) >= 0) {
    return true;
  }
  EMemFree(buffer);
  return false;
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
std::unique_ptr<EHeadless> ProgramOn(benchmark::State& state, int32_t menuId, bool secondForm = false,
                                     int32_t trainings = 0) {
  ResetWorld();
  tovali::test::UseProgramFolders(TOVALI_TRAINING_BENCH_RES_DIR, "/tmp/tovali_training_bench_XXXXXX");
  InstallProgramParts();
  GetGamesIni().FreeAll();
  GetShellIni().FreeAll();
  // Read before the shipped games layout, so its registry is the one found.
  const bool twelve = UseTwelveGames() && (!secondForm || UseSecondForm());
  auto driver = std::make_unique<EHeadless>(std::unique_ptr<ClassEdge>(CreateApplication()));
  if (!twelve || driver->Start() != 0 || tovali::test::ProgramMainWnd() == nullptr) {
    state.SkipWithError("the program did not start (are the archives built?)");
    return nullptr;
  }
  driver->RunFrames(40);
  GetActiveUser().name = L"Bench";
  // An earlier case of this process left its player in the same data folder.
  const int32_t loaded = tovali::test::ProgramMainWnd()->LoadUserSettings(NextProfileIndex(), 1);
  if (loaded < 0) {
    state.SkipWithError("no profile could be made");
    return nullptr;
  }
  if (SIniSectionInfo* dates = FindOrAddProfileSection(tovali::test::ProgramMainWnd()->GetProfileFileIndex(), "bt_hdate")) {
    for (int day = 1; day <= 31; ++day) dates->SetValue(std::to_string(20090300 + day).c_str(), "2 1");
  }
  if (trainings > 0) {
    if (SIniSectionInfo* history = FindOrAddProfileSection(tovali::test::ProgramMainWnd()->GetProfileFileIndex(), "bt_history")) {
      for (int number = 1; number <= trainings; ++number) {
        const std::string record = "20090301 2 " + std::to_string(number * 37 % 100) + " 0";
        history->SetValue(("d" + std::to_string(number)).c_str(), record.c_str());
      }
      history->SetInt("last_tr_num", trainings);
    }
  }
  tovali::test::ProgramMainWnd()->ActivateMenu(menuId, 0);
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

// A full repaint of the screen the program shows, once it is a `Screen`
// holding `items` items.
template <class Screen>
void FullRepaint(benchmark::State& state, std::unique_ptr<EHeadless> driver, int32_t items, const char* what) {
  if (!driver) return;
  auto* screen = dynamic_cast<Screen*>(tovali::test::ProgramMainWnd()->MenuManager()->GetCurrentMenu());
  if (screen == nullptr || screen->Scroller().GetItemCount() < items) {
    state.SkipWithError(what);
    Finish(std::move(driver));
    return;
  }
  for (auto _ : state) {
    if (CeWnd* root = GetRootWnd()) root->Invalidate();
    FrameAfter(*driver);
  }
  Finish(std::move(driver));
}

void TrainingScreenFullRepaint(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 2000);
  FullRepaint<CBrainTrainMenuWnd>(state, ProgramOn(state, IDM_BRAIN_TRAIN), 12,
                                  "the training screen with twelve games is not shown");
}
BENCHMARK(TrainingScreenFullRepaint)->Unit(benchmark::kMicrosecond);

void TrainingScreenSelectionChange(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 2000);
  std::unique_ptr<EHeadless> driver = ProgramOn(state, IDM_BRAIN_TRAIN);
  if (!driver) return;
  auto* screen = dynamic_cast<CBrainTrainMenuWnd*>(tovali::test::ProgramMainWnd()->MenuManager()->GetCurrentMenu());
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
  auto* calendar = dynamic_cast<CCalendarMenuWnd*>(tovali::test::ProgramMainWnd()->MenuManager()->GetCurrentMenu());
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

void SecondFormFullRepaint(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 1800);
  // The graph's picture and button, twelve cards and their buttons.
  FullRepaint<CBrainTrain2MenuWnd>(state, ProgramOn(state, IDM_BRAIN_TRAIN, true, 1000), 1 + 24,
                                   "the second form with twelve cards is not shown");
}
BENCHMARK(SecondFormFullRepaint)->Unit(benchmark::kMicrosecond);

void AwardsListFullRepaint(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 2000);
  // Two certificate blocks of three items, the games' card and twelve rows.
  FullRepaint<CAwardsListMenuWnd>(state, ProgramOn(state, IDM_AWARDS_LIST), 6 + 1 + 12,
                                  "the awards list of twelve games is not shown");
}
BENCHMARK(AwardsListFullRepaint)->Unit(benchmark::kMicrosecond);

// One frame of a list scrolling: the list moved a few pixels on, down to its
// end and back up, then the frame that shows it. What a player pays for on
// every frame of a drag or of an arrow held.
constexpr int32_t kScrollStep = 6;

// Kept out of line, so that an instruction count can be taken of it alone
// (valgrind --tool=callgrind --toggle-collect='*ScrollFrame(*').
[[gnu::noinline]] void ScrollFrame(EHeadless& driver, CeScrollWnd& list, int32_t* direction) {
  const SScrollInfo* info = list.GetScrollInfo(0);
  const int32_t last = std::max(info->min, info->max - info->page);
  if (info->pos + *direction > last || info->pos + *direction < info->min) *direction = -*direction;
  list.SetScrollPos(0, info->pos + *direction);
  FrameAfter(driver);
}

void ScrollFrames(benchmark::State& state, std::unique_ptr<EHeadless> driver, CeScrollWnd* list, const char* what) {
  if (!driver) return;
  if (list == nullptr || !list->CanScroll(0)) {
    state.SkipWithError(what);
    Finish(std::move(driver));
    return;
  }
  int32_t direction = kScrollStep;
  for (auto _ : state) ScrollFrame(*driver, *list, &direction);
  Finish(std::move(driver));
}

void TrainingListScrollFrame(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 400);
  std::unique_ptr<EHeadless> driver = ProgramOn(state, IDM_BRAIN_TRAIN);
  auto* screen =
      driver ? dynamic_cast<CBrainTrainMenuWnd*>(tovali::test::ProgramMainWnd()->MenuManager()->GetCurrentMenu())
             : nullptr;
  ScrollFrames(state, std::move(driver), screen != nullptr ? &screen->Scroller() : nullptr,
               "the training list of twelve games does not scroll");
}
BENCHMARK(TrainingListScrollFrame)->Unit(benchmark::kMicrosecond);

// The Top lists paint their whole background on every frame as the training
// list does, and more rows: about 4.1 M instructions a frame against the
// training list's 2.7 M (it was 18 to 24 M while the background was
// converted to the screen's layout on each paint).
void TopListsScrollFrame(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 800);
  std::unique_ptr<EHeadless> driver = ProgramOn(state, IDM_HIGHSCORES);
  auto* screen =
      driver ? dynamic_cast<CHighscoresMenuWnd*>(tovali::test::ProgramMainWnd()->MenuManager()->GetCurrentMenu())
             : nullptr;
  ScrollFrames(state, std::move(driver), screen != nullptr ? &screen->List() : nullptr,
               "the Top lists of twelve games do not scroll");
}
BENCHMARK(TopListsScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
