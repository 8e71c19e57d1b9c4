// The assessment screen, the first start and the statistics graphs on the
// shared headless fixture, with the fake game's registry and a recording
// stand-in for the main window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/error_box.h"
#include "app/trainer_host.h"
#include "app/menu_manager.h"
#include "platform/clock.h"
#include "tests/app/shell_test_support.h"
#include "tests/games/common/minigame_test_support.h"
#include "training/brain_mark_wnd.h"
#include "training/first_start_wnd.h"
#include "training/graphics_wnd.h"
#include "training/results_records.h"

namespace tovali::test {
namespace {

constexpr const char* kMarkScreens = R"(
[b_mark_wnd]
rect = 0 96 480 704
modal = 0
center = 0
head_text = Test
max_brain_mark = 1000
status_count = 2
status1_param = 0 50 0 0
status1_name = Low
status1_text = Keep going
status2_param = 51 100 0 0
status2_name = Top
status2_text = Great
[b_mark_progress_txt]
text_rect = 0 0 400 30
text = Mark %d
[b_mark_status_txt]
text_rect = 0 40 400 30
text = Status %ls
[b_mark_status_info]
text_rect = 0 80 400 60
[b_mark_start_btn]
rect = 40 600 400 72
rel_ID = 11004 0 0 0
[b_mark_fs_bt_start_btn]
rect = 40 600 400 72
rel_ID = 11004 0 0 0
[b_mark_lists]
list_count = 1
1_list = 3 0 9010 9011
[b_mark_pnt_tables]
901 = 2 0 0 100 1000
[b_mark_help]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Help
[b_mark_trainer_begin]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Begin
[b_mark_trainer_begin_again]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Again
[b_mark_trainer_end]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Mark @BM
[f_start_wnd]
rect = 0 96 480 704
modal = 0
center = 0
[f_start_tr_1]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Welcome
[f_start_bm_abort]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Skipped
[graphics_wnd]
rect = 0 96 480 704
modal = 0
center = 0
back_rect = 0 0 480 600
year_font = 0
scores_font = 0
year_rect = 0 0 480 30
month_1 = January
month_12 = December
graph_rect = 40 40 400 330
)";

class AssessmentScreensTest : public MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    ASSERT_TRUE(EFakeClock::SetNow(2026, 12, 14, 12, 0, 0));
    MakeManager();
    host_.games = manager_.get();
    ShellLayout(kMarkScreens);
  }
  void TearDown() override {
    screen_.reset();
    host_.games = nullptr;
    RegisterMenuScreen(IDM_DIPLOMA, nullptr);
    GetAppContext().SetFirstStart(false);
    MiniGameTest::TearDown();
  }
  template <class Screen>
  Screen* Make(int32_t id) {
    screen_.reset();
    auto* screen = new Screen;
    screen_.reset(screen);
    EXPECT_EQ(screen->Create(id, efcRect{0, 96, 480, 800}, recRoot_.get(), 0), 0);
    screen->Show(1);
    screen->UpdateHeadText();
    return screen;
  }
  CBrainMarkMenuWnd* Assessment(int32_t param = 0) {
    auto* screen = Make<CBrainMarkMenuWnd>(IDM_BRAIN_MARK);
    screen->SetMenuParam(param);
    return screen;
  }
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
  static int32_t KeyCount(const char* section) {
    const SIniSectionInfo* s = GetAppContext().m_Profile.FindSection(section);
    int32_t count = 0;
    const char* key = nullptr;
    for (int offset = s ? s->EnumKeys(&key, nullptr, 0) : -1; offset > 0; offset = s->EnumKeys(&key, nullptr, offset)) {
      ++count;
    }
    return count;
  }
  // What the manager leaves after a game of the assessment.
  void GameResult(int32_t mgid, int32_t score) {
    SIniSectionInfo* runs = ProfileSection("brain_mark");
    ASSERT_NE(runs, nullptr);
    const std::string value = std::to_string(mgid) + " " + std::to_string(score) + " 0 0 0 0 1 1";
    runs->SetValue("901_res", value.c_str());
  }

  FakeShell& shell_ = host_;
  std::unique_ptr<CeMenuWnd> screen_;
};

TEST_F(AssessmentScreensTest, AnAssessmentRunsToItsMarkAndARestartDoesNotRecordItTwice) {
  CBrainMarkMenuWnd* screen = Assessment();
  screen->OnCommand(CMD_BM_START, nullptr);
  EXPECT_STREQ(ShownSection(), "b_mark_trainer_begin");
  Answer(screen, MSG_TRAINER_NEXT, CMD_BM_BEGIN_NEXT);
  ASSERT_EQ(shell_.starts.size(), 1u);
  EXPECT_EQ(shell_.starts[0], (std::pair<uint32_t, uint32_t>{9010, MGF_BRAIN_MARK}));
  EXPECT_EQ(Value("brain_mark", "GameState"), "2");

  // Both entries are game 901: its one result ends the list and counts for
  // both. 50 of 100 is 500 of 1000 points: mark 50.
  GameResult(9010, 50);
  screen->SetMenuParam(MGR_SCORED);
  EXPECT_STREQ(ShownSection(), "b_mark_trainer_end");
  EXPECT_EQ(Value("brain_mark", "PlayerBM"), "50");
  EXPECT_EQ(Value("last_bm", "res"), "20261214 50 1 1");
  EXPECT_EQ(Value("bm_history", "res_20261214"), "20261214 50 1 1");
  EXPECT_EQ(shell_.saves, 1);
  EXPECT_FALSE(screen->IsStartAllowed());

  // A restart while the end message is pending: the same mark, written once.
  screen = Make<CBrainMarkMenuWnd>(IDM_BRAIN_MARK);
  screen->SetMenuParam(MGR_SCORED);
  EXPECT_STREQ(ShownSection(), "b_mark_trainer_end");
  EXPECT_EQ(KeyCount("bm_history"), 1);
  EXPECT_EQ(shell_.saves, 1);

  Answer(screen, MSG_TRAINER_NEXT, CMD_BM_END_NEXT);
  EXPECT_EQ(ProfileSection("brain_mark"), nullptr);
  EXPECT_EQ(screen->GetMark(), 50);
  EXPECT_EQ(screen->GetStatusName(), CString(L"Low"));
  EXPECT_TRUE(screen->IsStartAllowed());
  // The second test of the day is offered as another one.
  screen->OnCommand(CMD_BM_START, nullptr);
  EXPECT_STREQ(ShownSection(), "b_mark_trainer_begin_again");
  EXPECT_EQ(screen->GetMarkCount(), 1);
}

// The mark shows only once the save that keeps it is on the disk, also
// when the run's end comes back to the screen a second time meanwhile (the
// mark then already in the profile in memory, not yet on the disk).
TEST_F(AssessmentScreensTest, TheMarkShowsOnlyOnceItIsSavedHoweverOftenTheRunsEndComesBack) {
  CBrainMarkMenuWnd* screen = Assessment();
  Answer(screen, MSG_TRAINER_NEXT, CMD_BM_BEGIN_NEXT);
  GameResult(9010, 50);
  shell_.holdSaves = true;
  screen->SetMenuParam(MGR_SCORED);
  EXPECT_EQ(Value("brain_mark", "PlayerBM"), "50");
  EXPECT_STRNE(ShownSection(), "b_mark_trainer_end") << "shown before it is saved";
  screen->SetMenuParam(MGR_SCORED);
  EXPECT_STRNE(ShownSection(), "b_mark_trainer_end") << "shown before it is saved, the second time";
  EXPECT_FALSE(screen->IsStartAllowed());
  EXPECT_EQ(shell_.saves, 1);
  shell_.FinishSaves();
  EXPECT_STREQ(ShownSection(), "b_mark_trainer_end");
  EXPECT_EQ(KeyCount("bm_history"), 1);
}

TEST_F(AssessmentScreensTest, EachPublishedTestCarriesItsOwnNumber) {
  // The request lives in the application's settings; the button needs a panel.
  auto app = std::make_unique<CAppCore>();
  ASSERT_GE(app->Settings().GetParser().NewFile(1, -1), 0);
  RegisterTrainerPanel(TP_PUBLISH, [](int32_t) -> CTrainerPanel* { return nullptr; });
  // 20 of 100 lies low on the flat-ended curve: mark 10.
  for (const auto& [score, mark, id] : {std::tuple{50, 50, 1u}, std::tuple{20, 10, 2u}}) {
    CBrainMarkMenuWnd* screen = Assessment();
    screen->OnCommand(CMD_BM_START, nullptr);
    Answer(screen, MSG_TRAINER_NEXT, CMD_BM_BEGIN_NEXT);
    GameResult(9010, score);
    screen->SetMenuParam(MGR_SCORED);
    Answer(screen, MSG_TRAINER_NEXT, CMD_BM_END_NEXT);
    screen->OnCommand(CMD_BM_PUBLISH, nullptr);
    SPublishRequest request;
    ASSERT_TRUE(ReadPublishRequest(app->Settings(), &request));
    EXPECT_EQ(request.type, PUBLISH_ASSESSMENT);
    EXPECT_EQ(request.mgid, 0u);
    EXPECT_EQ(request.score, mark);
    EXPECT_EQ(request.id, id) << "a second test published the same day is a new request";
  }
  screen_.reset();
}

TEST_F(AssessmentScreensTest, AnAbortDiscardsTheTestAndAFailedStartLeavesNothingRunning) {
  CBrainMarkMenuWnd* screen = Assessment();
  Answer(screen, MSG_TRAINER_NEXT, CMD_BM_BEGIN_NEXT);
  screen->SetMenuParam(MGR_ABORTED);
  EXPECT_EQ(ProfileSection("brain_mark"), nullptr);
  EXPECT_EQ(ProfileSection("last_bm"), nullptr);
  EXPECT_EQ(screen->GetMarkCount(), 0);

  shell_.startResult = CE_E_FAIL;
  Answer(screen, MSG_TRAINER_NEXT, CMD_BM_BEGIN_NEXT);
  EXPECT_EQ(ProfileSection("brain_mark"), nullptr);
  CeWnd* box = FindWndById(IDW_NOTICE_BOX);
  EXPECT_NE(box, nullptr) << "the player is told";
  delete box;  // nobody answered it
  ASSERT_FALSE(shell_.menus.empty());
  EXPECT_EQ(shell_.menus.back(), (std::pair<int32_t, int32_t>{IDM_BRAIN_TRAIN, 0}));
}

TEST_F(AssessmentScreensTest, TheTopBandOpensTheDiplomaOnceAndOnlyWithADiplomaScreen) {
  AddProfileSection("last_bm")->SetValue("res", "20261214 90 3 1");
  CBrainMarkMenuWnd* screen = Assessment();
  EXPECT_EQ(screen->GetDiplomaCountdown(), -1) << "no diploma screen in the build";

  RegisterMenuScreen(IDM_DIPLOMA, [](int32_t, bool) -> CeMenuWnd* { return nullptr; });
  screen = Assessment();
  EXPECT_EQ(screen->GetDiplomaCountdown(), CBrainMarkMenuWnd::kDiplomaDelayTicks);
  EXPECT_EQ(screen->m_nStylusMode, 0) << "no input while it counts down";
  for (int32_t tick = 0; tick < 20; ++tick) screen->OnTimer(33);
  int32_t opened = 0;
  for (const auto& menu : shell_.menus) opened += menu == std::pair<int32_t, int32_t>{IDM_DIPLOMA, DIPLOMA_BM};
  EXPECT_EQ(opened, 1);

  AddProfileSection("all_done_diploma")->SetBool("bm_dimploma", 1);
  screen = Assessment();
  EXPECT_EQ(screen->GetDiplomaCountdown(), -1) << "seen already";
}

TEST_F(AssessmentScreensTest, TheFirstStartGuidesIntoTheTestAndHandsOverAfterASkip) {
  EXPECT_FALSE(GetAppContext().IsFirstStart());
  auto* first = Make<CFirstStartWnd>(IDM_FIRST_START);
  EXPECT_TRUE(GetAppContext().IsFirstStart());
  first->SetMenuParam(0);
  EXPECT_STREQ(ShownSection(), "f_start_tr_1");
  EXPECT_TRUE(box().IsMsgEmpty(1)) << "no help during the first start";

  Answer(first, MSG_TRAINER_NEXT, CMD_BM_BEGIN_NEXT);
  ASSERT_EQ(shell_.starts.size(), 1u);
  // The save holding the record is all a restart may find (the program can
  // end before it saves again): it must hold the skip's state, not the
  // parameter that records the skip.
  host_.menuParam = MGR_ABORTED;
  std::vector<std::pair<int32_t, std::string>> saved;
  shell_.onSave = [&] {
    saved.emplace_back(host_.menuParam, Value("brain_mark", "GameState") + " " + Value("last_bm", "res"));
  };
  first->SetMenuParam(MGR_ABORTED);
  shell_.onSave = nullptr;
  EXPECT_STREQ(ShownSection(), "f_start_bm_abort");
  EXPECT_EQ(Value("last_bm", "res"), "20261214 0 2 1") << "the list's two entries in the count's place";
  EXPECT_EQ(Value("bm_history", "res"), "20261214 0 2 1");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], (std::pair<int32_t, std::string>{0, "9 20261214 0 2 1"}));
  EXPECT_TRUE(GetAppContext().IsFirstStart());

  // A restart shows the skip again without recording it twice.
  first = Make<CFirstStartWnd>(IDM_FIRST_START);
  first->SetMenuParam(0);
  EXPECT_STREQ(ShownSection(), "f_start_bm_abort");
  EXPECT_EQ(KeyCount("bm_history"), 1);

  Answer(first, MSG_TRAINER_NEXT, CMD_FS_NEXT);
  EXPECT_FALSE(GetAppContext().IsFirstStart());
  EXPECT_EQ(ProfileSection("brain_mark"), nullptr);
  ASSERT_FALSE(shell_.menus.empty());
  EXPECT_EQ(shell_.menus.back(), (std::pair<int32_t, int32_t>{IDM_BRAIN_MARK, BRAIN_MARK_FIRST_START}));

  // The assessment screen then leads to the daily training.
  CBrainMarkMenuWnd* screen = Assessment(BRAIN_MARK_FIRST_START);
  ASSERT_NE(screen->GetStartButton(), nullptr);
  screen->OnCommand(CMD_BM_GO_TRAINING, nullptr);
  EXPECT_EQ(shell_.menus.back(), (std::pair<int32_t, int32_t>{IDM_BRAIN_TRAIN, 0}));
}

TEST_F(AssessmentScreensTest, AFirstStartCompletedShowsTheMarkThenHandsOver) {
  auto* first = Make<CFirstStartWnd>(IDM_FIRST_START);
  first->SetMenuParam(0);
  Answer(first, MSG_TRAINER_NEXT, CMD_BM_BEGIN_NEXT);
  GameResult(9010, 100);
  first->SetMenuParam(MGR_SCORED);
  EXPECT_STREQ(ShownSection(), "b_mark_trainer_end");
  EXPECT_TRUE(box().IsMsgEmpty(1));
  // The first start's section names no maximum: 1000 of 10000 points.
  EXPECT_EQ(Value("last_bm", "res"), "20261214 10 1 1");
  EXPECT_TRUE(GetAppContext().IsFirstStart()) << "set until the hand-over";
  first->OnTimer(33);
  EXPECT_STREQ(ShownSection(), "b_mark_trainer_end") << "no game runs, but the test is over";
  Answer(first, MSG_TRAINER_NEXT, CMD_BM_END_NEXT);
  EXPECT_FALSE(GetAppContext().IsFirstStart());
  EXPECT_EQ(shell_.menus.back(), (std::pair<int32_t, int32_t>{IDM_BRAIN_MARK, BRAIN_MARK_FIRST_START}));
}

TEST_F(AssessmentScreensTest, AFirstStartRestoredWithoutItsGameWelcomesThePlayerAgain) {
  SIniSectionInfo* runs = AddProfileSection("brain_mark");
  runs->SetValue("cur_bm_list", "3 0 9010 9011");
  runs->SetInt("cur_bm_list_index_id", 1);
  runs->SetInt("GameState", 2);
  runs->SetValue("901_res", "9010 100 0 0 0 0 1 1");

  // The game came back with the screen: the screen stays out of its way.
  ASSERT_EQ(manager_->StartGame(9011, MGF_BRAIN_MARK), 0);
  auto* first = Make<CFirstStartWnd>(IDM_FIRST_START);
  first->SetMenuParam(0);
  first->OnTimer(33);
  EXPECT_EQ(first->GetState(), 2);
  EXPECT_STRNE(ShownSection(), "f_start_tr_1");

  // It did not (gone, or no longer in the build): the welcome, then a fresh test.
  manager_->CloseGame();
  first->OnTimer(33);
  EXPECT_EQ(first->GetState(), 1);
  EXPECT_STREQ(ShownSection(), "f_start_tr_1");
  EXPECT_EQ(Value("brain_mark", "GameState"), "1");
  EXPECT_TRUE(GetAppContext().IsFirstStart());
  Answer(first, MSG_TRAINER_NEXT, CMD_BM_BEGIN_NEXT);
  ASSERT_EQ(shell_.starts.size(), 1u);
  EXPECT_EQ(shell_.starts[0].first, 9010u) << "the old results do not count";
  EXPECT_EQ(Value("brain_mark", "901_res"), "(none)");
}

TEST_F(AssessmentScreensTest, TheGraphsShowTheMonthsMarksAndPageOverTheYearsEnd) {
  AddProfileSection("bm_history")->SetValue("res_20261210", "20261210 100 1 1");
  auto* graphs = Make<CGraphicsMenuWnd>(IDM_GRAPHICS);
  ASSERT_EQ(graphs->GetMonthIndex(), 2026 * 12 + 12);
  EXPECT_EQ(graphs->GetMonthName(), CString(L"December"));
  ASSERT_EQ(graphs->LastGraph().points.size(), 1u);
  EXPECT_EQ(graphs->LastGraph().lines.size(), 5u);
  graphs->OnCommand(CMD_GR_NEXT_MONTH, nullptr);
  EXPECT_EQ(graphs->GetMonthName(), CString(L"January"));
  EXPECT_TRUE(graphs->LastGraph().points.empty());
  graphs->OnCommand(CMD_GR_PREV_MONTH, nullptr);
  graphs->OnCommand(CMD_GR_PREV_MONTH, nullptr);
  EXPECT_EQ(graphs->GetMonthIndex(), 2026 * 12 + 11);
  graphs->OnCommand(CMD_GR_BACK_TO_BM, nullptr);
  EXPECT_EQ(shell_.menus.back(), (std::pair<int32_t, int32_t>{IDM_BRAIN_MARK, 0}));
}

TEST_F(AssessmentScreensTest, TheGraphOfAVariantsLogShowsItsBestScoreOfEachDay) {
  // The log as the game leaves it: training runs played on several days.
  // A run without points leaves the day open, so the variant counts twice.
  struct Run {
    int32_t day;  // of the month
    int32_t month;
    int32_t score;
  } runs[] = {{30, 11, 900}, {3, 12, 0}, {3, 12, 40}, {9, 12, 250}};
  for (const Run& run : runs) {
    ASSERT_TRUE(EFakeClock::SetNow(2026, run.month, run.day, 12, 0, 0));
    // Each day starts with an empty day's record, as a new plan leaves it.
    SIniSectionInfo* day = ProfileSection("brain_train");
    if (day == nullptr) day = AddProfileSection("brain_train");
    day->Clear();
    Play(9010, MGF_TRAINING, run.score);
  }
  ASSERT_TRUE(EFakeClock::SetNow(2026, 12, 14, 12, 0, 0));
  AddProfileSection("bm_history")->SetValue("res_20261210", "20261210 77 1 1");
  SIniSectionInfo* chosen = AddProfileSection("stat_graph");
  chosen->SetUInt("MGID", 9010);

  auto* graphs = Make<CGraphicsMenuWnd>(IDM_GRAPHICS);
  std::vector<std::pair<int32_t, int32_t>> points;
  for (const SMonthPoint& point : graphs->LastGraph().points) points.emplace_back(point.date, point.value);
  EXPECT_EQ(points, (std::vector<std::pair<int32_t, int32_t>>{{20261203, 40}, {20261209, 250}}))
      << "the log's scores, not the marks; November's run stays out";
  EXPECT_EQ(graphs->LastGraph().top, 250);
  const CeText* head = trainer_->TopWnd().GetHeadText();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->m_strText, CString(L"Fake game easy")) << "the caption names the variant";
  graphs->OnCommand(CMD_GR_PREV_MONTH, nullptr);
  ASSERT_EQ(graphs->LastGraph().points.size(), 1u);
  EXPECT_EQ(graphs->LastGraph().points[0].value, 900);

  // A variant the registry does not hold: an empty month on the default scale.
  chosen->Clear();
  chosen->SetUInt("MGID", 4242);
  graphs = Make<CGraphicsMenuWnd>(IDM_GRAPHICS);
  EXPECT_TRUE(graphs->LastGraph().points.empty());
  EXPECT_EQ(graphs->LastGraph().lines.size(), 5u);
}

TEST_F(AssessmentScreensTest, ARestartMidTestPlaysTheGameLeftAndTheMarkCountsEveryEntry) {
  // Game 901 is done; 101 (no point table: its raw score) is left.
  SIniSectionInfo* runs = AddProfileSection("brain_mark");
  runs->SetValue("cur_bm_list", "3 0 9010 1011");
  runs->SetInt("cur_bm_list_index_id", 1);
  runs->SetInt("GameState", 2);
  runs->SetValue("901_res", "9010 50 0 0 0 0 1 1");
  CBrainMarkMenuWnd* screen = Make<CBrainMarkMenuWnd>(IDM_BRAIN_MARK);
  screen->SetMenuParam(MGR_SCORED);
  ASSERT_EQ(shell_.starts.size(), 1u);
  EXPECT_EQ(shell_.starts[0], (std::pair<uint32_t, uint32_t>{1011, MGF_BRAIN_MARK}));
  EXPECT_EQ(screen->GetState(), 2);
  EXPECT_EQ(ProfileSection("bm_history"), nullptr);

  // 500 points and 0 over two entries of 1000: mark 25.
  ProfileSection("brain_mark")->SetValue("101_res", "1011 0 0 0 0 0 1 1");
  screen->SetMenuParam(MGR_SCORED);
  EXPECT_STREQ(ShownSection(), "b_mark_trainer_end");
  EXPECT_EQ(Value("last_bm", "res"), "20261214 25 1 1");
}

TEST_F(AssessmentScreensTest, ResultsWithoutATestAreAnErrorAndBackDiscardsTheBeginning) {
  CBrainMarkMenuWnd* screen = Assessment();
  screen->SetMenuParam(MGR_SCORED);
  CeWnd* notice = FindWndById(IDW_NOTICE_BOX);
  EXPECT_NE(notice, nullptr) << "the player is told";
  delete notice;
  ASSERT_FALSE(shell_.menus.empty());
  EXPECT_EQ(shell_.menus.back(), (std::pair<int32_t, int32_t>{IDM_BRAIN_TRAIN, 0}));
  EXPECT_TRUE(shell_.starts.empty());

  // A test left behind is dropped by Back of the begin dialog.
  AddProfileSection("brain_mark")->SetInt("GameState", 1);
  screen = Assessment();
  screen->OnCommand(CMD_BM_START, nullptr);
  Answer(screen, MSG_TRAINER_BACK, CMD_BM_BEGIN_BACK);
  EXPECT_EQ(ProfileSection("brain_mark"), nullptr);
  EXPECT_TRUE(box().IsMsgEmpty(0));
  EXPECT_TRUE(shell_.starts.empty());
}

TEST_F(AssessmentScreensTest, AfterTheFirstStartTheMainButtonLeadsToTheTrainingAndTheTrainerIsShown) {
  trainer_->Show(0);
  Make<CFirstStartWnd>(IDM_FIRST_START)->SetMenuParam(0);
  EXPECT_TRUE(trainer_->m_bShown) << "the welcome needs the trainer";

  CBrainMarkMenuWnd* screen = Assessment(BRAIN_MARK_FIRST_START);
  EXPECT_EQ(screen->FindControl(CMD_BM_START), nullptr) << "the start button is replaced";
  const CeMenuWndCtrl* button = screen->FindControl(CMD_BM_GO_TRAINING);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->pWnd.Get(), screen->GetStartButton());
}

// History (the graphs) is in the keys' walk: History and Publish side by
// side, then Start below them, so Left from Publish reaches History, never
// the top bar.
TEST_F(AssessmentScreensTest, KeysWalkHistoryPublishAndStartInReadingOrder) {
  RegisterTrainerPanel(TP_PUBLISH, [](int32_t) -> CTrainerPanel* { return nullptr; });
  RegisterMenuScreen(IDM_GRAPHICS, [](int32_t, bool) -> CeMenuWnd* { return nullptr; });
  ShellLayout(R"(
[b_mark_b_open_graphic_btn]
rect = 16 496 220 56
rel_ID = 11004 0 0 0
[b_mark_publish_btn]
rect = 244 496 220 56
rel_ID = 11004 0 0 0
)");
  CBrainMarkMenuWnd* screen = Assessment(0);
  auto button = [&](int32_t command) -> CeWnd* {
    const CeMenuWndCtrl* entry = screen->FindControl(command);
    return entry ? entry->pWnd.Get() : nullptr;
  };
  CeWnd* history = button(CMD_BM_OPEN_GRAPHS);
  CeWnd* publish = button(CMD_BM_PUBLISH);
  ASSERT_NE(history, nullptr);
  ASSERT_NE(publish, nullptr);
  ASSERT_TRUE(history->IsFocusable()) << "the graphs are in this game";
  efcArray<CeWnd*, CeWnd*> stops;
  screen->GetTabStops(&stops);
  ASSERT_GE(stops.GetSize(), 3);
  const int32_t last = stops.GetSize() - 1;
  EXPECT_EQ(stops[last - 2], history);
  EXPECT_EQ(stops[last - 1], publish);
  EXPECT_EQ(stops[last], screen->GetStartButton());
  screen->FocusTabStop(publish, 1);
  screen->OnKeyDown(3);
  EXPECT_EQ(GetFocusWnd(), history) << "Left from Publish";
  RegisterMenuScreen(IDM_GRAPHICS, nullptr);
}

TEST_F(AssessmentScreensTest, ThePublishedTextNamesTheGameTheMarkAndTheBand) {
  auto app = std::make_unique<CAppCore>();
  ASSERT_GE(app->Settings().GetParser().NewFile(1, -1), 0);
  RegisterTrainerPanel(TP_PUBLISH, [](int32_t) -> CTrainerPanel* { return nullptr; });
  // The screen's section again, with a publish text.
  const std::string screens = kMarkScreens;
  const size_t from = screens.find("[b_mark_wnd]");
  const std::string section = screens.substr(from, screens.find("[b_mark_progress_txt]") - from);
  GetShellIni().RemoveSection(GetShellIni().FindSectionIndex("b_mark_wnd"));
  ShellLayout(section + "publish_bm_to_web = @APP_NAME: @PERCENT, @STATUS\n");
  AddProfileSection("last_bm")->SetValue("res", "20261214 42 3 1");
  CBrainMarkMenuWnd* screen = Assessment();
  screen->OnCommand(CMD_BM_PUBLISH, nullptr);
  SPublishRequest request;
  ASSERT_TRUE(ReadPublishRequest(app->Settings(), &request));
  EXPECT_EQ(std::wstring(request.msg.GetString()), L"Tovali: 42 %, Low");
  EXPECT_EQ(request.id, 3u);
  screen_.reset();
}

// The history graph drawn into a background: its grid, and the curve kept
// inside the plotting area even when the oldest shown point lies left of it.
TEST_F(AssessmentScreensTest, TheHistoryGraphDrawsItsGridAndKeepsTheCurveInsideItsArea) {
  ShellLayout(R"(
[test_mark_graph]
rect = 10 20 200 100
mash_count_x_y = 3 2
out_rect = 10 0 180 100
mash_max_min_out_y = 0 100 0 0
mash_rect = 0 0 40 100
line_color = 255 0 0 0
line_thick = 2
mash_lines_color = 0 255 0 0
mash_lines_thick = 1
[b_mark_border]
fill_color = 0 0 255 0
fill_rect = 0 0 10 10
)");
  CBrainMarkMenuWnd* screen = Assessment();
  // Without a picture the background is made plain, its frames painted on.
  ASSERT_GT(screen->Background().GetWidth(), 0u);
  EXPECT_NE(screen->Background().GetPixel(5, 5), 0u);
  const auto draw = [&](CeGLSurface* surface) {
    ASSERT_EQ(surface->Create(300, 200, E_PIXELFORMAT_XRGB), E_SURFACE_OK);
    surface->FillRect(nullptr, 0);
    screen->DrawMarkGraph("test_mark_graph", surface, 0, 0);
  };
  const auto red = [](ECOLOR pixel) { return (pixel & 0xFF) > 100 && ((pixel >> 8) & 0xFF) < 100; };
  const auto green = [](ECOLOR pixel) { return ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) < 60; };
  // Red pixels in columns [from, to).
  const auto curve = [&](const CeGLSurface& surface, int32_t from, int32_t to) {
    int32_t count = 0;
    for (int32_t y = 0; y < 200; ++y) {
      for (int32_t x = from; x < to; ++x) count += red(surface.GetPixel(x, y));
    }
    return count;
  };

  // No history: the grid at the plotting area's columns (10 + 10, then every 40), no curve.
  CeGLSurface empty;
  draw(&empty);
  EXPECT_TRUE(green(empty.GetPixel(20, 70)));
  EXPECT_TRUE(green(empty.GetPixel(60, 70)));
  EXPECT_FALSE(green(empty.GetPixel(40, 70)));
  EXPECT_EQ(curve(empty, 0, 300), 0);

  // Each record as an assessment leaves it: appended to the history and
  // the only one of "last_bm".
  SIniSectionInfo* history = AddProfileSection("bm_history");
  SIniSectionInfo* last = AddProfileSection("last_bm");
  const auto record = [&](const char* key, const char* value) {
    history->SetValue(key, value);
    last->Clear();
    last->SetValue("res", value);
  };

  // A skipped first test, as the first start records it: a single 0 is one
  // value with nothing put in front of it, so no curve and no point yet.
  record("res", "20261201 0 2 1");
  CeGLSurface skipped;
  draw(&skipped);
  EXPECT_EQ(curve(skipped, 0, 300), 0) << "a lone 0 draws nothing but the grid";
  // The next mark's line starts at the skip's 0 in the first column and
  // rises across it (a 0 put in front of the skip would lie flat along the
  // bottom there and rise only in the next column).
  record("res_20261202", "20261202 55 3 2");
  CeGLSurface rising;
  draw(&rising);
  int32_t midway = 0;
  for (int32_t y = 40; y < 100; ++y) {
    for (int32_t x = 30; x < 50; ++x) midway += red(rising.GetPixel(x, y));
  }
  EXPECT_GT(midway, 0) << "the line rises from the skip's 0 in the first column";

  // Five marks more in three columns: the graph scrolls, its first point
  // lies one column left of the area and its line enters from the area's
  // edge.
  for (const char* mark : {"10", "90", "20", "80", "30"}) {
    const std::string value = std::string("20261203 ") + mark + " 4 1";
    record("res_20261203", value.c_str());
  }
  CeGLSurface full;
  draw(&full);
  EXPECT_GT(curve(full, 20, 140), 0);
  EXPECT_EQ(curve(full, 0, 20), 0) << "nothing left of the plotting area";
  EXPECT_EQ(curve(full, 200, 300), 0) << "nothing right of it";
  ERect clip{};
  full.GetClipRect(&clip);
  EXPECT_EQ(clip.right - clip.left, 300) << "the clip is given back";
}

TEST_F(AssessmentScreensTest, ThePublishButtonMovesBelowTheGrowingStatusInfo) {
  RegisterTrainerPanel(TP_PUBLISH, [](int32_t) -> CTrainerPanel* { return nullptr; });
  ShellLayout("[b_mark_publish_btn]\nrect = 40 82 400 40\nrel_ID = 11004 0 0 0\n");
  AddProfileSection("last_bm")->SetValue("res", "20261214 42 3 1");
  CBrainMarkMenuWnd* screen = Assessment();
  const CeMenuWndCtrl* publish = screen->FindControl(CMD_BM_PUBLISH);
  ASSERT_NE(publish, nullptr);
  // The info starts at 80 and is as high as its text.
  const efcRect button = publish->pWnd.Get()->m_rcWnd;
  EXPECT_GT(button.top, 82) << "moved below the info, not left over it";
  EXPECT_EQ(button.bottom - button.top, 40) << "it keeps its height";
}

}  // namespace
}  // namespace tovali::test
