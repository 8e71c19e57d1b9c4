// The daily training screen, the calendar and the interesting facts on the
// shared headless fixture, with a registry of three games (one locked) and a
// recording stand-in for the main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/menu_manager.h"
#include "platform/clock.h"
#include "platform/debug.h"
#include "tests/app/shell_test_support.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/common/minigame_test_support.h"
#include "training/brain_train_wnd.h"
#include "training/calendar_wnd.h"
#include "training/facts_wnd.h"

namespace tovali::test {
namespace {

// Three games: 901 and 903 opened at easy, 902 locked until three level-ups.
std::string ThreeNamedGames() {
  return R"([mini_games]
def_opened_gmid_arr = 2 9010 9030
total_games_count = 3
game = a_easy
game = b_easy
game = c_easy
[a_easy]
mg_id = 9010
ID = 901
diff = 0
name = Alpha easy
short_name = Alpha
level_up_param = 5 10 4 0
logo_img = 11004
[b_easy]
mg_id = 9020
ID = 902
diff = 0
name = Beta easy
short_name = Beta
level_up_param = 5 10 4 3
[c_easy]
mg_id = 9030
ID = 903
diff = 0
name = Gamma easy
short_name = Gamma
level_up_param = 5 10 4 0
)";
}

constexpr const char* kTrainScreens = R"(
[b_train_wnd]
rect = 0 96 480 704
modal = 0
center = 0
scroller_wnd_rect = 10 40 200 500
train_in_progress = %d of %d
train_in_complete = Complete
add_height_to_game_item = 4
dif_0 = Easy
dif_1 = Medium
lev_dif_item_rect = 250 300 40 24
lev_dif_item_count = 5
mg_logo_rect = 300 400 40 40
head_text = Training
[b_train_train_train_text]
text_rect = 10 4 400 30
[b_train_new_training_btn]
rect = 250 600 100 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
[b_train_b_mark_tab]
rect = 0 650 100 40
rel_ID = 11004 0 0 0
dis_ID = 11004 0 0 0
[b_train_b_train_tab]
rect = 100 650 100 40
rel_ID = 11004 0 0 0
dis_ID = 11004 0 0 0
[b_train_mtab_my_diary]
rect = 200 650 100 40
rel_ID = 11004 0 0 0
dis_ID = 11004 0 0 0
[b_train_mtab_settings]
rect = 300 650 100 40
rel_ID = 11004 0 0 0
dis_ID = 11004 0 0 0
[b_train_start_game_btn]
rect = 250 500 100 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
[b_train_difficulty_text]
text_rect = 250 100 200 20
text = Level %ls
[b_train_results_text]
text_rect = 250 130 200 40
text = %ls / %ls
[b_train_blocked_game_text]
text_rect = 250 100 200 60
text = Needs %d
[b_train_game_btn]
rect = 0 0 200 50
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
[b_train_done_game_btn]
parent = b_train_game_btn
[b_train_blocked_game_btn]
parent = b_train_game_btn
[b_train_create_new_train]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = A new day?
[b_train_start_new_train]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = @GM_COUNT games
[b_train_all_done]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Done
[b_train_quick_play_msg]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Again?
[b_train_training_compl_msg]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Complete, again?
[calendar_wnd]
rect = 0 96 480 704
modal = 0
center = 0
day_rect = 10 100 60 50
delay_in_bt_mode = 3
text_font = 0
year_rect = 0 40 480 30
month_12 = December
day_name_rect = 10 100 60 50
tr_count_FontID = 0
tr_count_rect = 30 2 58 20
[calendar_day_btn]
rect = 0 0 60 50
rel_ID = 11004 0 0 0
[calendar_day_tick_btn]
parent = calendar_day_btn
[calendar_left_btn]
rect = 0 0 40 40
rel_ID = 11004 0 0 0
[calendar_right_btn]
rect = 440 0 40 40
rel_ID = 11004 0 0 0
[calendar_trainer_info]
1_type = 1 1 0 0 -1 40 0 0
1_value = %d %ls %d
2_type = 1 1 0 0 -1 40 0 0
2_value = Training %d
3_type = 1 1 0 0 -1 40 0 0
4_type = 1 1 0 0 -1 40 0 0
short_points = 1
[interesting_fact_trainer]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = @FACT
[int_fact_wnd]
rect = 0 96 480 704
modal = 0
center = 0
scroller_wnd_rect = 10 10 400 600
top_cent_bottom_btn = 1
crop_text_letters = 20
[int_fact_top_back_img]
image_rect = 0 0 400 80
image = 11004
[int_fact_cent1_back_img]
image_rect = 0 0 400 80
image = 11004
[int_fact_cent2_back_img]
image_rect = 0 0 400 80
image = 11004
[int_fact_bott1_back_img]
image_rect = 0 0 400 80
image = 11004
[int_fact_bott2_back_img]
image_rect = 0 0 400 80
image = 11004
[int_fact_top_btn]
rel_ID = 11004 0 0 0
[int_fact_cent_btn]
rel_ID = 11004 0 0 0
[int_fact_bott_btn]
rel_ID = 11004 0 0 0
[int_fact_num_txt]
text_rect = 0 0 40 20
text = %d.
[int_fact_fact_txt]
text_rect = 40 0 360 60
)";

class TrainingScreensTest : public MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    ASSERT_TRUE(EFakeClock::SetNow(2026, 12, 14, 12, 0, 0));
    MakeManager(ThreeNamedGames());
    host_.games = manager_.get();
    ShellLayout(kTrainScreens);
  }
  void TearDown() override {
    screen_.reset();
    host_.games = nullptr;
    for (int32_t id : {IDM_DIPLOMA, IDM_BRAIN_MARK}) RegisterMenuScreen(id, nullptr);
    MiniGameTest::TearDown();
  }
  template <class Screen>
  Screen* Make() {
    auto* screen = new Screen;
    screen_.reset(screen);
    EXPECT_EQ(screen->Create(IDM_BRAIN_TRAIN, efcRect{0, 96, 480, 800}, recRoot_.get(), 0), 0);
    screen->Show(1);  // as the menu host shows it
    return screen;
  }
  CBrainTrainMenuWnd* Training() {
    auto* screen = Make<CBrainTrainMenuWnd>();
    screen->SetMenuParam(0);
    return screen;
  }
  // The trainer's answer to one of the screen's buttons.
  static void Answer(CeWnd* screen, int32_t message, intptr_t id) {
    screen->ProcessMessage(message, reinterpret_cast<void*>(id), 0);
  }
  const char* ShownSection() {
    const STrainerMsgSlot* slot = box().GetSlot(0);
    return slot && slot->section ? slot->section->name : "";
  }
  static std::string Value(const char* section, const char* key) {
    const SIniSectionInfo* s = GetAppContext().m_Profile.FindSection(section);
    const char* v = s ? s->GetValue(key) : nullptr;
    return v ? v : "(none)";
  }

  FakeShell& shell_ = host_;
  std::unique_ptr<CeMenuWnd> screen_;
};

TEST_F(TrainingScreensTest, PlayableGamesComeFirstAndALockedGameCannotStart) {
  CBrainTrainMenuWnd* screen = Training();
  EXPECT_STREQ(ShownSection(), "b_train_start_new_train") << "a new day greets the player";
  EXPECT_EQ(Value("brain_train", "date"), "20261214");
  CeScrollWnd& list = screen->Scroller();
  ASSERT_EQ(screen->GetItemCount(), 3);
  std::vector<int32_t> order;
  for (int32_t i = 0; i < 3; ++i) order.push_back(list.GetItem(i)->m_dwId);
  EXPECT_EQ(order, (std::vector<int32_t>{2000, 2002, 2001}));

  // The locked game: no start, the locked line counts the level-ups still
  // needed (at least one, even when the counter has passed the number).
  ASSERT_EQ(screen->SelectGameItem(1, 0), 1);
  CeMenuWndCtrl* start = screen->FindControl(CMD_BT_START_GAME);
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->pWnd->m_bShown);
  auto lockedLine = [&] {
    for (int32_t i = 0; i < screen->GetChildCount(); ++i) {
      CeWnd* child = screen->GetChild(i);
      if (child->m_bShown && std::wstring(child->m_strText.GetString()).rfind(L"Needs", 0) == 0) {
        return std::wstring(child->m_strText.GetString());
      }
    }
    return std::wstring(L"(hidden)");
  };
  EXPECT_EQ(lockedLine(), L"Needs 3");
  manager_->SetLevelUpCounter(7);
  screen->SelectGameItem(1, 0);
  EXPECT_EQ(lockedLine(), L"Needs 1");
  screen->ProcessMessage(CEM_KEY_COMMAND, nullptr, 2001);
  EXPECT_TRUE(shell_.starts.empty());

  // A playable game shows its start button; the key command starts it.
  screen->ProcessMessage(CEM_KEY_COMMAND, nullptr, 2000);
  ASSERT_EQ(shell_.starts.size(), 1u);
  EXPECT_EQ(shell_.starts[0], (std::pair<uint32_t, uint32_t>{9010, MGF_TRAINING}));
  EXPECT_EQ(Value("bt_load_mg", "MGID"), "9010");
}

// The chosen game's logo is drawn at the layout's rectangle, which the
// layout writes as x y w h like every other one.
TEST_F(TrainingScreensTest, TheChosenGamesLogoIsDrawnAtItsPlace) {
  CBrainTrainMenuWnd* screen = Training();
  ASSERT_EQ(screen->SelectGameItem(0, 0), 1);
  const CeGLSurface& back = screen->Background();
  const ECOLOR plain = back.GetPixel(299, 420);
  for (auto [x, y] : {std::pair{300, 400}, std::pair{339, 439}, std::pair{320, 420}}) {
    EXPECT_NE(back.GetPixel(x, y), plain) << x << "," << y;
  }
  EXPECT_EQ(back.GetPixel(340, 420), plain) << "the logo keeps its own size";
  EXPECT_EQ(back.GetPixel(320, 399), plain);
}

// Yesterday's unfinished plan: the question offers Yes and No from the
// start; No keeps the old plan, Yes makes today's.
TEST_F(TrainingScreensTest, AnUnfinishedEarlierDayAsksYesOrNo) {
  SIniSectionInfo* plan = AddProfileSection("brain_train");
  plan->SetValue("date", "20261213");
  plan->SetInt("train_items_count", 2);
  plan->SetInt("done_counter", 1);
  plan->SetValue("done_1_mgid", "9010");
  CBrainTrainMenuWnd* screen = Training();
  EXPECT_STREQ(ShownSection(), "b_train_create_new_train");
  auto caption = [](CeButton* button) {
    CString text;
    if (button != nullptr && button->m_bShown) button->GetText(text);
    return std::wstring(text.GetString());
  };
  EXPECT_EQ(caption(box().GetLeftButton()), L"Yes");
  EXPECT_EQ(caption(box().GetRightButton()), L"No");
  Answer(screen, MSG_TRAINER_NEXT, CMD_BT_NO);
  EXPECT_EQ(Value("brain_train", "date"), "20261213");
  EXPECT_EQ(screen->Plan().DoneCount(), 1);
  Answer(screen, MSG_TRAINER_BACK, CMD_BT_YES);
  EXPECT_EQ(Value("brain_train", "date"), "20261214");
  EXPECT_EQ(screen->Plan().DoneCount(), 0);
}

TEST_F(TrainingScreensTest, AGameThatCannotStartLeavesNoRunWaiting) {
  CBrainTrainMenuWnd* screen = Training();
  shell_.startResult = CE_E_FAIL;
  screen->SelectGameItem(2, 0);
  screen->OnCommand(CMD_BT_START_GAME, nullptr);
  ASSERT_EQ(shell_.starts.size(), 1u);
  EXPECT_EQ(GetAppContext().m_Profile.FindSection("bt_load_mg"), nullptr);
  EXPECT_EQ(screen->GetSelIndex(), 2) << "the chosen game stays chosen";
  // A later reactivation counts nothing.
  screen->SetMenuParam(MGR_SCORED);
  EXPECT_EQ(screen->Plan().DoneCount(), 0);
}

TEST_F(TrainingScreensTest, TabsToScreensNotInTheGameAreDisabled) {
  CBrainTrainMenuWnd* screen = Training();
  auto state = [&](int32_t command) {
    CeMenuWndCtrl* entry = screen->FindControl(command);
    return entry ? static_cast<CeButton*>(entry->pWnd.Get())->GetState() : -1;
  };
  EXPECT_EQ(state(CMD_BT_TAB_MARK), 0);
  EXPECT_EQ(state(CMD_BT_TAB_TRAIN), 0) << "the current screen's tab";
  EXPECT_EQ(state(CMD_BT_TAB_SETTINGS), 0);
  screen_.reset();
  RegisterMenuScreen(IDM_BRAIN_MARK, [](int32_t, bool) -> CeMenuWnd* { return nullptr; });
  screen = Training();
  EXPECT_EQ(state(CMD_BT_TAB_MARK), 2);
}

// Return on a game's row does what the start button does, so the button is
// the pen's alone: no key walks onto it (from the list, Right and Tab once
// found no way there and the button showed a focus no key could give).
TEST_F(TrainingScreensTest, TheStartButtonIsThePensAlone) {
  CBrainTrainMenuWnd* screen = Training();
  ASSERT_EQ(screen->SelectGameItem(0, 0), 1);
  CeMenuWndCtrl* start = screen->FindControl(CMD_BT_START_GAME);
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->pWnd->m_bShown) << "a playable game shows its start button";
  EXPECT_FALSE(start->pWnd->IsFocusable());
  efcArray<CeWnd*, CeWnd*> stops;
  for (int32_t i = 0; i < screen->GetTabStops(&stops); ++i) EXPECT_NE(stops[i], start->pWnd.Get());
  screen->OnCommand(CMD_BT_START_GAME, start);
  ASSERT_EQ(shell_.starts.size(), 1u) << "the pen still starts the game";
  EXPECT_EQ(shell_.starts[0], (std::pair<uint32_t, uint32_t>{9010, MGF_TRAINING}));
}

// The tabs at the screen's foot are in the keys' walk after the list, left to
// right; the screen's own tab is passed over. (The diary's graphs have no
// other way in.)
TEST_F(TrainingScreensTest, KeysWalkFromTheListOntoTheUsableTabs) {
  for (int32_t menu : {IDM_BRAIN_MARK, IDM_GRAPHICS, IDM_PROFILES}) {
    RegisterMenuScreen(menu, [](int32_t, bool) -> CeMenuWnd* { return nullptr; });
  }
  CBrainTrainMenuWnd* screen = Training();
  auto tab = [&](int32_t command) -> CeWnd* {
    CeMenuWndCtrl* entry = screen->FindControl(command);
    return entry ? entry->pWnd.Get() : nullptr;
  };
  efcArray<CeWnd*, CeWnd*> stops;
  screen->GetTabStops(&stops);
  ASSERT_GE(stops.GetSize(), 3);
  const int32_t last = stops.GetSize() - 1;
  EXPECT_EQ(stops[last - 2], tab(CMD_BT_TAB_MARK));
  EXPECT_EQ(stops[last - 1], tab(CMD_BT_TAB_DIARY));
  EXPECT_EQ(stops[last], tab(CMD_BT_TAB_SETTINGS));
  EXPECT_FALSE(tab(CMD_BT_TAB_TRAIN)->IsFocusable()) << "the screen's own tab is passed over";
  for (int32_t menu : {IDM_BRAIN_MARK, IDM_GRAPHICS, IDM_PROFILES}) RegisterMenuScreen(menu, nullptr);
}

TEST_F(TrainingScreensTest, ResultsCountOnceAndADoneGameAsksBeforeQuickPlay) {
  CBrainTrainMenuWnd* screen = Training();
  screen->SelectGameItem(0, 0);
  screen->OnCommand(CMD_BT_START_GAME, nullptr);
  // Aborted: only reselected, nothing counted or saved.
  screen->SetMenuParam(MGR_ABORTED);
  EXPECT_EQ(screen->Plan().DoneCount(), 0);
  EXPECT_EQ(screen->GetSelIndex(), 0);
  EXPECT_EQ(shell_.saves, 0);

  screen->SelectGameItem(0, 0);
  screen->OnCommand(CMD_BT_START_GAME, nullptr);
  screen->SetMenuParam(MGR_SCORED);
  EXPECT_EQ(screen->Plan().DoneCount(), 1);
  EXPECT_EQ(screen->Plan().GetItem(0)->done, 1);
  EXPECT_EQ(shell_.saves, 1);
  EXPECT_EQ(screen->m_nMenuParam, 0) << "a one-shot parameter";

  // Again on the done game: the player is asked first, then it goes as quick play.
  screen->SelectGameItem(0, 0);
  screen->OnCommand(CMD_BT_START_GAME, nullptr);
  EXPECT_STREQ(ShownSection(), "b_train_quick_play_msg");
  EXPECT_EQ(shell_.starts.size(), 2u);
  Answer(screen, MSG_TRAINER_NEXT, CMD_BT_PLAY_ANYWAY);
  ASSERT_EQ(shell_.starts.size(), 3u);
  EXPECT_EQ(shell_.starts[2], (std::pair<uint32_t, uint32_t>{9010, MGF_FREE_PLAY}));
  screen->SetMenuParam(MGR_SCORED);
  EXPECT_EQ(screen->Plan().DoneCount(), 1);
}

// The screen is hidden while a run ends and takes its result; once shown
// again the list has the keys, on the game just played, not the top bar. A
// message shown on the return (the day complete) keeps them.
TEST_F(TrainingScreensTest, BackFromAGameTheListTakesTheFocusOnceShown) {
  CBrainTrainMenuWnd* screen = Training();
  box().CloseMsgBoxNow();
  for (int32_t record : {0, 2}) {
    SCOPED_TRACE(record);
    screen->SelectGameItem(record, 0);
    screen->OnCommand(CMD_BT_START_GAME, nullptr);
    screen->Show(0);
    screen->SetMenuParam(MGR_SCORED);
    // No stop of the top bar keeps the focus; the day-complete message keeps
    // its answer focused.
    EXPECT_EQ(GetFocusWnd(), screen->IsAllDone() ? box().GetRightButton() : nullptr);
    screen->Show(1);
    Tick(1);
    ASSERT_NE(screen->GetSelItem(), nullptr);
    EXPECT_EQ(screen->GetSelIndex(), record);
    if (screen->IsAllDone()) {
      EXPECT_STREQ(ShownSection(), "b_train_all_done");
      EXPECT_NE(GetFocusWnd(), screen->GetSelItem()->button);
    } else {
      EXPECT_EQ(GetFocusWnd(), screen->GetSelItem()->button);
    }
  }
}

// The day's greeting opens while the screen is made and handed its
// parameter; choosing the list's first game then must not walk the trainer's
// tab position from the box's button back to the top bar, or the first arrow
// would put the focus on the exit button behind the box.
TEST_F(TrainingScreensTest, TheGreetingsButtonTakesTheFirstArrow) {
  CBrainTrainMenuWnd* screen = Training();
  ASSERT_TRUE(box().IsShown());
  CTrainerWnd* trainer = GetTrainer();
  ASSERT_NE(trainer, nullptr);
  CeWnd* next = box().GetRightButton();
  EXPECT_EQ(trainer->GetTabStop(trainer->m_nTabPos), next);
  screen->SetMenuParam(0);
  EXPECT_EQ(trainer->OnKeyDown(2), 1);
  EXPECT_EQ(GetFocusWnd(), next);
}

TEST_F(TrainingScreensTest, ACompleteDayLeadsToTheCalendarAndResetMakesANewPlan) {
  CBrainTrainMenuWnd* screen = Training();
  for (int32_t index : {0, 1}) {  // list indices 0 and 2 are the playable ones
    const int32_t record = index == 0 ? 0 : 2;
    screen->SelectGameItem(record, 0);
    screen->OnCommand(CMD_BT_START_GAME, nullptr);
    screen->SetMenuParam(MGR_SCORED);
  }
  EXPECT_TRUE(screen->IsAllDone());
  EXPECT_EQ(Value("brain_train", "all_done"), "1");
  EXPECT_EQ(Value("bt_history", "d1"), "20261214 2");
  EXPECT_STREQ(ShownSection(), "b_train_all_done");
  // Every start now asks first.
  screen->SelectGameItem(2, 0);
  screen->OnCommand(CMD_BT_START_GAME, nullptr);
  EXPECT_STREQ(ShownSection(), "b_train_training_compl_msg");

  Answer(screen, MSG_TRAINER_NEXT, CMD_BT_ALL_DONE);
  ASSERT_FALSE(shell_.menus.empty());
  EXPECT_EQ(shell_.menus.back(), (std::pair<int32_t, int32_t>{IDM_CALENDAR, CALENDAR_AFTER_TRAINING}));

  // A new training on the complete day: a fresh plan at once.
  screen->OnCommand(CMD_BT_NEW_TRAINING, nullptr);
  EXPECT_FALSE(screen->IsAllDone());
  EXPECT_EQ(screen->Plan().DoneCount(), 0);
  EXPECT_EQ(Value("brain_train", "date"), "20261214");
  EXPECT_STREQ(ShownSection(), "b_train_start_new_train");
}

TEST_F(TrainingScreensTest, QueuedLevelChangesComeBeforeTheCalendar) {
  CBrainTrainMenuWnd* screen = Training();
  AddProfileSection("new_level_up")->SetValue("level_up", "9020");
  ASSERT_EQ(manager_->HasLevelChanges(), 1);
  Answer(screen, MSG_TRAINER_NEXT, CMD_BT_ALL_DONE);
  // Each kind's Next comes back until the queue is committed.
  for (int32_t step = 0; step < 5 && shell_.menus.empty(); ++step) {
    Answer(screen, MSG_TRAINER_NEXT, CMD_BT_LEVEL_NEXT);
  }
  ASSERT_EQ(shell_.menus.size(), 1u);
  EXPECT_EQ(shell_.menus[0], (std::pair<int32_t, int32_t>{IDM_CALENDAR, CALENDAR_AFTER_TRAINING}));
}

TEST_F(TrainingScreensTest, LevelBarFollowsTheProgressTowardsTheNextLevel) {
  CBrainTrainMenuWnd* screen = Training();
  SIniSectionInfo* stats = AddProfileSection("stat_a_easy");
  struct Case {
    int32_t progress, full, half;
  } cases[] = {{2, 2, 1}, {4, 5, 0}, {9, 5, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    stats->Clear();
    stats->SetInt("dif_up_progress", c.progress);
    screen->SelectGameItem(0, 0);
    EXPECT_EQ(screen->GetLevelBar().full, c.full) << c.progress;
    EXPECT_EQ(screen->GetLevelBar().half, c.half) << c.progress;
  }
}

// The bar's cell count past its bound is damage: it is named, and the bar
// held to the most cells (or none) rather than drawn across the screen.
TEST_F(TrainingScreensTest, ADamagedLevelBarCountIsNamedAndHeld) {
  struct Case {
    const char* count;
    const char* named;
    int32_t full;  // cells of a bar at its end
  } cases[] = {
      {"1000", "[b_train_wnd] lev_dif_item_count: 1000 is outside 0..100; 100 is used", kMaxLevelBarCells},
      {"-3", "[b_train_wnd] lev_dif_item_count: -3 is outside 0..100; 0 is used", 0},
  };
  AddProfileSection("stat_a_easy")->SetInt("dif_up_progress", 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::string layout = kTrainScreens;
    const std::string written = "lev_dif_item_count = 5";
    layout.replace(layout.find(written), written.size(), std::string("lev_dif_item_count = ") + c.count);
    GetShellIni().FreeAll();
    ShellLayout(layout);
    CBrainTrainMenuWnd* screen = Training();
    EDebugClearCapture();
    screen->SelectGameItem(0, 0);
    EXPECT_NE(EDebugCaptured().find(c.named), std::string::npos) << EDebugCaptured();
    EXPECT_EQ(screen->GetLevelBar().full, c.full);
    EXPECT_EQ(screen->GetLevelBar().half, 0);
  }
}

// A history of two trainings on 14 December 2026, one with a game the
// registry no longer has.
void WriteHistory(SIniSectionInfo* history, SIniSectionInfo* dates) {
  history->SetValue("last_tr_num", "2");
  history->SetValue("d1", "20261214 1");
  history->SetValue("g1_1", "9010 120 0 40 10 0 0 0");
  history->SetValue("d2", "20261214 2");
  history->SetValue("g2_1", "9030 300 0 40 10 0 0 0");
  history->SetValue("g2_2", "1040 999 0 40 10 0 0 0");
  dates->SetValue("20261214", "2 1");
}

TEST_F(TrainingScreensTest, CalendarMarksTrainingDaysAndListsTheirTrainingsNewestFirst) {
  WriteHistory(AddProfileSection("bt_history"), AddProfileSection("bt_hdate"));
  auto* calendar = Make<CCalendarMenuWnd>();
  EXPECT_EQ(calendar->GetMonthIndex(), 2026 * 12 + 12);
  ASSERT_EQ(calendar->DayButtons().size(), 1u);
  CeButton* day = calendar->DayButtons()[0];
  EXPECT_EQ(day->m_dwId, IDC_CAL_DAY + 14);
  CString caption;
  day->GetText(caption);
  EXPECT_STREQ(caption.GetString(), L"14");
  // December 2026 starts on a Tuesday: day 14 is row 2, Monday.
  EXPECT_EQ(day->m_rcWnd.left, 10 + 60);
  EXPECT_EQ(day->m_rcWnd.top, 100 + 2 * 50);

  calendar->ProcessMessage(CEM_COMMAND, day, IDC_CAL_DAY + 14);
  EXPECT_STREQ(ShownSection(), "cal_trainer_info");
  EXPECT_EQ(Value("cal_trainer_info", "item_count"), "7") << "the game no longer in the registry is left out";
  EXPECT_EQ(Value("cal_trainer_info", "1_value"), "14 December 2026");
  EXPECT_EQ(Value("cal_trainer_info", "2_value"), "Training 2");
  EXPECT_EQ(Value("cal_trainer_info", "3_value"), "Gamma easy");
  EXPECT_EQ(Value("cal_trainer_info", "4_value"), "300");
  EXPECT_EQ(Value("cal_trainer_info", "5_value"), "Training 1");
  Answer(calendar, MSG_TRAINER_NEXT, CMD_CAL_DAY_INFO_OK);
  EXPECT_EQ(GetAppContext().m_Profile.FindSection("cal_trainer_info"), nullptr);

  // The arrows page without limit; January follows December.
  calendar->OnCommand(CMD_CAL_NEXT_MONTH, nullptr);
  EXPECT_EQ(calendar->GetMonthIndex(), 2027 * 12 + 1);
  EXPECT_TRUE(calendar->DayButtons().empty());
}

// A plain day's number is painted centred in its text cell, under its
// weekday as a training day's caption is on its button: judged on the
// month's painted ground (black here, the number light), where every
// day's ink must stand as far from its cell's left edge as from its right.
TEST_F(TrainingScreensTest, APlainDaysNumberIsPaintedCentredInItsCell) {
  auto* calendar = Make<CCalendarMenuWnd>();
  const CeGLSurface& ground = calendar->Background();
  ASSERT_GT(ground.GetWidth(), 0u);
  // "day_name_rect = 10 100 60 50"; December 2026 starts on a Tuesday.
  constexpr int32_t kLeft = 10, kTop = 100, kWidth = 60, kHeight = 50, kFirstColumn = 2;
  ASSERT_TRUE(calendar->DayButtons().empty()) << "no day was trained";
  std::string offCentre;
  for (int32_t day = 1; day <= 31; ++day) {
    const int32_t column = (kFirstColumn + day - 1) % 7;
    const int32_t row = (kFirstColumn + day - 1) / 7;
    const efcRect cell{kLeft + column * kWidth, kTop + row * kHeight, kLeft + (column + 1) * kWidth,
                       kTop + (row + 1) * kHeight};
    int32_t inkLeft = cell.right, inkRight = cell.left;
    for (int32_t y = cell.top; y < cell.bottom; ++y) {
      for (int32_t x = cell.left; x < cell.right; ++x) {
        if ((ground.GetPixel(x, y) & 0xFFFFFF) == 0) continue;
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x + 1);
      }
    }
    // A glyph's side bearings leave a pixel or two of play.
    if (inkLeft >= inkRight || std::abs((inkLeft - cell.left) - (cell.right - inkRight)) > 2) {
      offCentre += " " + std::to_string(day) + " (ink " + std::to_string(inkLeft) + ".." + std::to_string(inkRight) +
                   " in " + std::to_string(cell.left) + ".." + std::to_string(cell.right) + ")";
    }
  }
  EXPECT_EQ(offCentre, "") << "days whose number is not centred in its cell";
}

// Paging keeps the day buttons (relabelled, moved, given the new day's id)
// and repaints the month's panel only; each frame still equals a whole
// repaint, and the button holding the focus goes as before.
TEST_F(TrainingScreensTest, PagingRepaintsThePanelAndTakesOverTheDayButtons) {
  constexpr uint32_t kGround = 12031, kPanel = 12032, kTick = 12033;
  pictures_.clear();
  AddPicture(kGround, 480, 704);
  AddPicture(kPanel, 440, 420);
  AddPicture(kTick, 60, 50, 1, true);
  OpenPictures();
  GetShellIni().FreeAll();
  // Read first, so this calendar is the one found.
  ShellLayout("[calendar_wnd]\nrect = 0 96 480 704\nmodal = 0\ncenter = 0\nmain_backRCID = " +
              std::to_string(kGround) + "\nback = " + std::to_string(kPanel) + "\nback_rect = 10 30 440 420\n" +
              "tick_img = " + std::to_string(kTick) + " 0 0 0\nday_rect = 10 100 60 50\ntext_font = 0\n" +
              "year_rect = 0 40 480 30\nday_name_rect = 10 100 60 50\ntr_count_FontID = 0\n" +
              "tr_count_rect = 30 2 58 20\n");
  ShellLayout(kTrainScreens);
  SIniSectionInfo* dates = AddProfileSection("bt_hdate");
  for (const char* date : {"20261105", "20261106", "20261203", "20261214", "20261220", "20270101", "20270102",
                           "20270103", "20270104"}) {
    dates->SetValue(date, "1 1");
  }
  auto* calendar = Make<CCalendarMenuWnd>();
  const efcRect ground = calendar->OpaqueGround();
  EXPECT_TRUE(ground.left == 0 && ground.top == 0 && ground.right == calendar->GetWidth() &&
              ground.bottom == calendar->GetHeight())
      << "the whole screen";
  Frame();
  EXPECT_EQ(WholeRepaintDifference(), "");
  const std::vector<CeButton*> december = calendar->DayButtons();
  ASSERT_EQ(december.size(), 3u);

  struct Page {
    const char* what;
    int32_t command;
    std::vector<int32_t> days;
    size_t takenOver;  // how many of the page before's buttons it keeps
  } const pages[] = {
      {"November has fewer days: two kept, one destroyed", CMD_CAL_PREV_MONTH, {5, 6}, 2},
      {"December again: two kept, one made", CMD_CAL_NEXT_MONTH, {3, 14, 20}, 2},
      {"January has more days: three kept, one made", CMD_CAL_NEXT_MONTH, {1, 2, 3, 4}, 3},
  };
  const efcRect panel{10, 96 + 30, 10 + 440, 96 + 30 + 420};
  for (const Page& page : pages) {
    const std::vector<CeButton*> before = calendar->DayButtons();
    calendar->OnCommand(page.command, nullptr);
    const efcRect* dirty = nullptr;
    const int32_t count = GetRootWnd()->GetDirtyRects(&dirty);
    ASSERT_GT(count, 0) << page.what;
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_TRUE(dirty[i].left >= panel.left && dirty[i].top >= panel.top && dirty[i].right <= panel.right &&
                  dirty[i].bottom <= panel.bottom)
          << page.what << ": only the panel is repainted, not " << dirty[i].left << "," << dirty[i].top << " "
          << dirty[i].right << "," << dirty[i].bottom;
    }
    const std::vector<CeButton*>& days = calendar->DayButtons();
    ASSERT_EQ(days.size(), page.days.size()) << page.what;
    for (size_t k = 0; k < days.size(); ++k) {
      if (k < page.takenOver) {
        EXPECT_EQ(days[k], before[k]) << page.what << ": button " << k;
      }
      EXPECT_EQ(days[k]->m_dwId, IDC_CAL_DAY + page.days[k]) << page.what;
      CString caption;
      days[k]->GetText(caption);
      EXPECT_EQ(std::wstring(caption.GetString()), std::to_wstring(page.days[k])) << page.what;
      EXPECT_GE(calendar->IndexOfTabStop(days[k]), 0) << page.what;
    }
    Frame();
    for (size_t k = page.takenOver; k < before.size(); ++k) {
      EXPECT_FALSE(IsValidWnd(before[k])) << page.what << ": the button no day needs is gone";
    }
    EXPECT_EQ(WholeRepaintDifference(), "") << page.what;
  }
  // January 2027 starts on a Friday: the 3rd opens the second row.
  EXPECT_EQ(calendar->DayButtons()[2]->m_rcWnd.left, 10);
  EXPECT_EQ(calendar->DayButtons()[2]->m_rcWnd.top, 100 + 50);

  // The focused day is not handed on: it goes, and the focus with it.
  CeButton* focused = calendar->DayButtons()[0];
  ASSERT_NE(SetFocus(focused), 0);
  calendar->OnCommand(CMD_CAL_PREV_MONTH, nullptr);
  calendar->OnCommand(CMD_CAL_NEXT_MONTH, nullptr);
  Frame();
  EXPECT_FALSE(IsValidWnd(focused));
  EXPECT_NE(GetFocusWnd(), focused);
  EXPECT_EQ(calendar->DayButtons().size(), 4u);
  EXPECT_EQ(WholeRepaintDifference(), "");
}

// A training day's count and number as the shipped calendar paints them,
// with its own pictures and fonts, for every day of a month and counts of
// one to three digits. Beside its number a count read as one with it ("15"
// and "10" as "1510"): the two inks keep a clear gap, and the count keeps
// clear of the day's outline. The inks are told apart by painting the
// month again without the counts (the count's font left out), without the
// numbers (the buttons' captions emptied) and without the buttons.
TEST_F(TrainingScreensTest, EveryTrainingDaysCountStandsClearOfItsNumberAndOutline) {
  ASSERT_TRUE(AddBuiltArchives({"Shell_R_480x800.erc"}));
  // The fonts from the shipped archive alone: the fixture's pictures take
  // ids of their own.
  CeResource shellArchive;
  ASSERT_GE(shellArchive.AddArchive(Wide(BuiltArchivePath("Shell_R_480x800.erc")).c_str(), 0), 0);
  std::string error;
  const std::unique_ptr<CeIniParser> shipped = BuiltLayoutSet("Shell_R_480x800.erc", &error);
  ASSERT_NE(shipped, nullptr) << error;
  // The calendar's section with no font for the counts.
  std::string countless = "[calendar_wnd]\n";
  const SIniSectionInfo* calendarSection = shipped->FindSection("calendar_wnd");
  ASSERT_NE(calendarSection, nullptr);
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = 0; (offset = calendarSection->EnumKeys(&key, &value, offset)) != -1;) {
    countless += std::string(key) + " = " + (std::string(key) == "tr_count_FontID" ? "0" : value) + "\n";
  }
  enum Layer { kAll, kNoCounts, kNoCountsNorNumbers, kNoCountsNorButtons };
  const auto paint = [&](Layer layer, int32_t trainings) {
    screen_.reset();
    FlushDestroyQueue();
    GetShellIni().FreeAll();
    if (layer != kAll) ShellLayout(countless);
    std::string failed;
    EXPECT_TRUE(AddBuiltLayouts("Shell_R_480x800.erc", &GetShellIni(), &failed)) << failed;
    ShellLayout(kTrainScreens);
    store_.SetResources(&shellArchive);
    EXPECT_EQ(store_.DefineFont(3, GetShellIni().FindSection("font_text"), 1), 0);
    EXPECT_EQ(store_.DefineFont(10, GetShellIni().FindSection("font_small_font_numbers"), 1), 0);
    SIniSectionInfo* dates = AddProfileSection("bt_hdate");
    for (int32_t day = 1; day <= 31; ++day) {
      dates->SetValue(("202612" + std::string(day < 10 ? "0" : "") + std::to_string(day)).c_str(),
                      (std::to_string(trainings) + " 7").c_str());
    }
    auto* calendar = Make<CCalendarMenuWnd>();
    for (CeButton* button : calendar->DayButtons()) {
      if (layer == kNoCountsNorNumbers) button->SetText(L"", -1);
      if (layer == kNoCountsNorButtons) button->Show(0);
    }
    GetRootWnd()->Invalidate();
    Frame();
    std::vector<ECOLOR> pixels;
    for (int32_t y = 0; y < kScreenHeight; ++y) {
      for (int32_t x = 0; x < kScreenWidth; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  };
  struct Box {
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    void Add(int32_t x, int32_t y) {
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
    bool Empty() const { return right <= left; }
  };
  for (const int32_t trainings : {1, 9, 10, 99, 100, 999}) {
    SCOPED_TRACE(std::to_string(trainings) + " trainings a day");
    const std::vector<ECOLOR> all = paint(kAll, trainings);
    const std::vector<ECOLOR> noCounts = paint(kNoCounts, trainings);
    const std::vector<ECOLOR> bare = paint(kNoCountsNorNumbers, trainings);
    const std::vector<ECOLOR> unbuttoned = paint(kNoCountsNorButtons, trainings);
    auto* calendar = static_cast<CCalendarMenuWnd*>(screen_.get());
    ASSERT_EQ(calendar->DayButtons().size(), 31u);
    for (CeButton* button : calendar->DayButtons()) {
      const efcRect cell = button->GetScreenRect();
      const std::string day = "day " + std::to_string(button->m_dwId - IDC_CAL_DAY);
      Box count, number;
      std::vector<std::pair<int32_t, int32_t>> countInk;
      for (int32_t y = cell.top; y < cell.bottom; ++y) {
        for (int32_t x = cell.left; x < cell.right; ++x) {
          const size_t at = static_cast<size_t>(y) * kScreenWidth + x;
          if (all[at] != noCounts[at]) {
            count.Add(x, y);
            countInk.emplace_back(x, y);
          }
          if (noCounts[at] != bare[at]) number.Add(x, y);
        }
      }
      ASSERT_FALSE(count.Empty()) << day << ": its count shows";
      ASSERT_FALSE(number.Empty()) << day << ": its number shows";
      const int32_t across = std::max(count.left - number.right, number.left - count.right);
      const int32_t down = std::max(count.top - number.bottom, number.top - count.bottom);
      EXPECT_GE(std::max(across, down), 3)
          << day << ": its count's ink (" << count.left << "," << count.top << " to " << count.right << ","
          << count.bottom << ") comes within " << std::max(across, down) << " px of its number's ("
          << number.left << "," << number.top << " to " << number.right << "," << number.bottom << ")";
      // The outline is what the button draws besides its number.
      int32_t touching = 0;
      for (const auto& [x, y] : countInk) {
        for (int32_t ny = y - 1; ny <= y + 1; ++ny) {
          for (int32_t nx = x - 1; nx <= x + 1; ++nx) {
            const bool inCell = nx >= cell.left && nx < cell.right && ny >= cell.top && ny < cell.bottom;
            if (!inCell || bare[static_cast<size_t>(ny) * kScreenWidth + nx] !=
                               unbuttoned[static_cast<size_t>(ny) * kScreenWidth + nx]) {
              ++touching;
            }
          }
        }
      }
      EXPECT_EQ(touching, 0) << day << ": its count's ink touches the day's outline or leaves its cell";
    }
  }
}

TEST_F(TrainingScreensTest, AfterTrainingTheCountStepsUpThenTheFactThenTraining) {
  WriteHistory(AddProfileSection("bt_history"), AddProfileSection("bt_hdate"));
  AddProfileSection("brain_train")->SetValue("active_train", "20261214 2 2 0");
  AddProfileSection("interesting_facts")->SetInt("last_opened_fact_index", 3);
  ShellLayout("[interesting_facts]\ncount = 5\n4 = Fourth \u00ABfact\u00BB\n5 = Fifth\nall_facts = All\n");
  auto* calendar = Make<CCalendarMenuWnd>();
  calendar->SetMenuParam(CALENDAR_AFTER_TRAINING);
  EXPECT_TRUE(calendar->InAfterTrainingMode());
  EXPECT_EQ(calendar->m_bKeysEnabled, 0) << "no input while the day is marked";
  ASSERT_NE(calendar->GetAnimButton(), nullptr);
  EXPECT_EQ(calendar->GetShownActiveCount(), 1);
  // Commands are ignored meanwhile.
  calendar->OnCommand(CMD_CAL_PREV_MONTH, nullptr);
  EXPECT_EQ(calendar->GetMonthIndex(), 2026 * 12 + 12);
  // A control of the screen holding the focus shows no ring meanwhile, and
  // no key presses it: no key acts on the screen now.
  CeMenuWndCtrl* previous = calendar->FindControl(CMD_CAL_PREV_MONTH);
  ASSERT_NE(previous, nullptr);
  auto* arrow = static_cast<CeButton*>(previous->pWnd.Get());
  ASSERT_NE(SetFocus(arrow), 0);
  EXPECT_FALSE(ShowsKeyFocus(arrow));
  Frame();
  EXPECT_EQ(FocusLookFault(), "");
  KeyDown(GetFrameworkKeys().key[kKeyEntrySelect]);
  EXPECT_NE(arrow->GetState(), CE_BS_PRESSED) << "the select key pressed nothing";
  KeyUp(GetFrameworkKeys().key[kKeyEntrySelect]);

  Tick(3 + 1);
  EXPECT_EQ(calendar->GetShownActiveCount(), 2);
  Tick(CCalendarMenuWnd::kFactDelayTicks);
  EXPECT_STREQ(ShownSection(), "interesting_fact_trainer");
  EXPECT_EQ(Value("interesting_facts", "last_opened_fact_index"), "4");
  EXPECT_EQ(Value("brain_train", "calendar_shown"), "1");

  Answer(calendar, MSG_TRAINER_NEXT, CMD_CAL_FACT_OK);
  ASSERT_FALSE(shell_.menus.empty());
  EXPECT_EQ(shell_.menus.back(), (std::pair<int32_t, int32_t>{IDM_BRAIN_TRAIN, 0}))
      << "no diploma screen in the game yet: the training diploma is not due";
}

TEST_F(TrainingScreensTest, AfterTrainingEndsAtOnceWhenTheDayHasNoRecord) {
  AddProfileSection("brain_train")->SetValue("active_train", "20261214 2 2 0");
  auto* calendar = Make<CCalendarMenuWnd>();
  calendar->SetMenuParam(CALENDAR_AFTER_TRAINING);
  EXPECT_FALSE(calendar->InAfterTrainingMode());
  EXPECT_EQ(calendar->m_bKeysEnabled, 1);
  EXPECT_EQ(Value("brain_train", "calendar_shown"), "1");
}

TEST_F(TrainingScreensTest, EveryFactOpenedGoesStraightOnWithoutAFact) {
  WriteHistory(AddProfileSection("bt_history"), AddProfileSection("bt_hdate"));
  AddProfileSection("brain_train")->SetValue("active_train", "20261214 2 2 0");
  AddProfileSection("interesting_facts")->SetBool("all_facts_opened_1_1", 1);
  ShellLayout("[interesting_facts]\ncount = 1\n1 = One\n");
  // The diploma screen is in the game and every game is mastered.
  RegisterMenuScreen(IDM_DIPLOMA, [](int32_t, bool) -> CeMenuWnd* { return nullptr; });
  SIniSectionInfo* diploma = AddProfileSection("all_done_diploma");
  for (int32_t id : {901, 902, 903}) diploma->SetInt("all_done", id);
  auto* calendar = Make<CCalendarMenuWnd>();
  calendar->SetMenuParam(CALENDAR_AFTER_TRAINING);
  Tick(3 + 1 + CCalendarMenuWnd::kFactDelayTicks);
  EXPECT_STRNE(ShownSection(), "interesting_fact_trainer");
  ASSERT_FALSE(shell_.menus.empty());
  EXPECT_EQ(shell_.menus.back(), (std::pair<int32_t, int32_t>{IDM_DIPLOMA, DIPLOMA_BT}));
}

TEST_F(TrainingScreensTest, FactsListTheOpenedOnesInThreeParts) {
  struct Case {
    int32_t count;
    int32_t opened;  // -1: a new profile's three
    std::vector<std::string> backs;
  } cases[] = {
      {20, -1, {"int_fact_top_back_img", "int_fact_cent2_back_img", "int_fact_bott1_back_img"}},
      {2, -1, {"int_fact_top_back_img", "int_fact_bott2_back_img"}},
      {20, 1, {"int_fact_top_back_img"}},
      {20, 4, {"int_fact_top_back_img", "int_fact_cent2_back_img", "int_fact_cent1_back_img",
               "int_fact_bott2_back_img"}},
  };
  for (const Case& c : cases) {
    GetShellIni().FreeAll();
    ShellLayout(kTrainScreens);
    std::string facts = "[interesting_facts]\ncount = " + std::to_string(c.count) + "\nall_facts = All read\n";
    facts += "1 = A fact of thirty characters!\n2 = \n3 = \u00ABThree\u00BB \u2014 three\n4 = Four\n";
    ShellLayout(facts);
    GetAppContext().m_Profile.FreeAll();
    GetAppContext().m_Profile.NewFile(1, -1);
    SIniSectionInfo* opened = AddProfileSection("interesting_facts");
    if (c.opened >= 0) opened->SetInt("last_opened_fact_index", c.opened);
    auto* screen = Make<CInterestingFactsMenuWnd>();
    ASSERT_EQ(screen->GetItemCount(), static_cast<int32_t>(c.backs.size())) << c.count << " " << c.opened;
    for (size_t k = 0; k < c.backs.size(); ++k) {
      CeWnd* back = screen->Scroller().FindItemById(8000 + static_cast<int32_t>(k));
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(std::string(back->m_strLayoutSection.GetText()), c.backs[k]) << k;
    }
    if (c.backs.size() >= 3) {
      auto text = [&](int32_t k) { return std::wstring(screen->Scroller().FindItemById(6000 + k)->m_strText.GetString()); };
      EXPECT_EQ(text(0), L"A fact of thirty cha...");
      EXPECT_EQ(text(1), L"All read") << "an empty fact shows the closing text";
      EXPECT_EQ(text(2), L"\"Three\" - three");
      // Tapping shows the whole fact.
      screen->ProcessMessage(CEM_COMMAND, nullptr, 2000);
      EXPECT_STREQ(ShownSection(), "interesting_fact_trainer");
      Answer(screen, MSG_TRAINER_NEXT, CMD_FACT_OK);
    }
    screen_.reset();
  }
}

}  // namespace
}  // namespace tovali::test
