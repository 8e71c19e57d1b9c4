// The second form of the daily training screen on the shared headless
// fixture: the index graph drawn from the training history, the cards of
// the column, locked starts, publishing the latest value and the road after
// a completed day; and the shipped layout of the form built from the
// archives.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/menu_manager.h"
#include "app/trainer_host.h"
#include "foundation/narrow_string.h"
#include "gui/controls/image.h"
#include "platform/clock.h"
#include "platform/debug.h"
#include "platform/memory.h"
#include "resources/game_settings.h"
#include "resources/localizer.h"
#include "resources/res_file.h"
#include "tests/app/shell_test_support.h"
#include "tests/games/common/minigame_test_support.h"
#include "training/brain_train2_wnd.h"
#include "training/results_records.h"

namespace tovali::test {
namespace {

constexpr uint32_t kCardBack = 12001;
constexpr uint32_t kTrainMark = 12002;
constexpr uint32_t kGraphBack = 12003;
constexpr uint32_t kPoint = 12004;

// Three games: 901 and 903 opened at easy, 902 locked until three level-ups.
std::string ThreeGames(int32_t count = 3) {
  std::string text = "[mini_games]\ndef_opened_gmid_arr = 2 9010 9030\ntotal_games_count = 3\n";
  const char* names[] = {"a", "b", "c"};
  for (int32_t i = 0; i < count; ++i) text += std::string("game = ") + names[i] + "_easy\n";
  for (int32_t i = 0; i < count; ++i) {
    const std::string id = std::to_string(901 + i);
    text += std::string("[") + names[i] + "_easy]\nmg_id = " + id + "0\nID = " + id +
            "\ndiff = 0\nname = Game " + id + "\nshort_name = G" + id +
            "\nlevel_up_param = 5 10 4 " + (i == 1 ? "3" : "0") + "\n";
  }
  return text;
}

// Two games the shipped hints name (AntHead 101, CR 102), each with an icon.
constexpr const char* kHintedGames = R"([mini_games]
def_opened_gmid_arr = 2 1010 1020
total_games_count = 2
game = ant_easy
game = cr_easy
[ant_easy]
mg_id = 1010
ID = 101
diff = 0
short_name = AntHead
level_up_param = 5 10 4 0
icon_img = 12002
[cr_easy]
mg_id = 1020
ID = 102
diff = 0
short_name = CR
level_up_param = 5 10 4 0
icon_img = 12002
)";

// One entry of a built archive, loaded as the program loads it.
void LoadShippedEntry(const char* archive, const char* name, const char* tag, void** buffer, uint32_t* size) {
  const std::string path = std::string(TOVALI_TEST_RES_DIR) + archive;
  CeResFile file;
  ASSERT_EQ(file.Open(std::wstring(path.begin(), path.end()).c_str(), 0), 1) << path;
  ASSERT_EQ(file.LoadByName(name, tag, buffer, size), 1) << name;
}

void AddShippedLayout(const char* archive, const char* name, CeIniParser& parser) {
  void* buffer = nullptr;
  uint32_t size = 0;
  LoadShippedEntry(archive, name, "INI", &buffer, &size);
  ASSERT_GE(parser.AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", 3), 0)
      << name;
  parser.LinkParents(-1);
}

constexpr const char* kTrainScreen = R"(
[b_train2_wnd]
rect = 0 96 480 704
modal = 0
center = 0
scroller_wnd_rect = 10 40 420 600
train_in_progress = %d of %d
train_in_complete = Complete
add_height_to_game_item = 4
btn_start_offset = 6
brain_power_param = 0 0 10 0
dif_0 = Easy
mg_back_top_img = 12001 12001 0 0
mg_back_cent_img = 12001 12001 0 0
mg_back_bott_img = 12001 12001 0 0
mark_game_l_rect = 150 10 10 10
mark_game_l_img = 12002 0 0 0
lev_lock_text = Later
lev_lock_rect = 40 10 100 20
publish_brain_power_to_web = My @SCORES in @APP_NAME
[b_train_game_cent_btn]
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
[b_train_game_top_btn]
parent = b_train_game_cent_btn
[b_train_game_bott_btn]
parent = b_train_game_cent_btn
[b_train_index_graphic]
rect = 0 0 200 100
back_img = 12003 0 0 0
mash_count_x_y = 7 5
min_max_param = 5 0 100 0
out_rect = 20 10 160 80
mash_rect = 10 0 0 0
line_color = 255 0 0 0
line_thick = 2
y_axis_text_font = 0
y_axis_text_rect = 0 10 20 16
index_text = Index @VALUE
index_text_na = No index yet
[b_train_graphic_press_btn]
rel_ID = 11004 0 0 0
[b_train_locked_game]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = @GAME needs @TIMES
[b_train_training_nothing_publish]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Nothing
[interesting_fact_trainer]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = @FACT
)";

class BrainTrain2Test : public MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    ASSERT_TRUE(EFakeClock::SetNow(2026, 12, 14, 12, 0, 0));
    pictures_.clear();
    AddPicture(kCardBack, 200, 60);
    AddPicture(kTrainMark, 10, 10);
    AddPicture(kGraphBack, 200, 100);
    AddPicture(kPoint, 4, 4);
    OpenPictures();
    MakeManager(ThreeGames());
    host_.games = manager_.get();
    ShellLayout(kTrainScreen);
    // The form's messages are the shipped ones, in English: the screen's
    // own sections above come first and keep the test's geometry.
    AddShippedLayout("Shell_R_480x800.erc", "TRAINING2_LAYOUT", GetShellIni());
    AddShippedLayout("Shell_R_480x800.erc", "CONTROLS_LAYOUT", GetShellIni());
    void* english = nullptr;
    uint32_t size = 0;
    LoadShippedEntry("languages.erc", "EN_TXT", "TXT", &english, &size);
    ASSERT_NE(GetLocalizer(0), nullptr);
    ASSERT_EQ(GetLocalizer(0)->ParseLanguageText(english, static_cast<int32_t>(size) + 2), 1);
  }
  void TearDown() override {
    screen_.reset();
    host_.games = nullptr;
    RegisterMenuScreen(IDM_DIPLOMA, nullptr);
    RegisterTrainerPanel(TP_PUBLISH, nullptr);
    MiniGameTest::TearDown();
  }
  CBrainTrain2MenuWnd* Make() {
    screen_ = std::make_unique<CBrainTrain2MenuWnd>();
    EXPECT_EQ(screen_->Create(IDM_BRAIN_TRAIN, efcRect{0, 96, 480, 800}, recRoot_.get(), 0), 0);
    screen_->Show(1);
    screen_->SetMenuParam(0);
    return screen_.get();
  }
  // A history of trainings with these Vizaz Izaze values (d1 first).
  void History(const std::vector<int32_t>& values) {
    SIniSectionInfo* history = AddProfileSection("bt_history");
    for (size_t i = 0; i < values.size(); ++i) {
      const std::string key = "d" + std::to_string(i + 1);
      history->SetValue(key.c_str(), ("20261201 2 " + std::to_string(values[i]) + " 0").c_str());
    }
    history->SetInt("last_tr_num", static_cast<int32_t>(values.size()));
  }
  const char* ShownSection() {
    const STrainerMsgSlot* slot = box().GetSlot(0);
    return slot && slot->section ? slot->section->name : "";
  }
  std::wstring Replacement(const wchar_t* from) {
    for (const SScrollReplacer& r : box().GetSlot(0)->replacers) {
      if (std::wstring(r.from.GetString()) == from) return r.to.GetString();
    }
    return L"<none>";
  }
  static void Answer(CeWnd* screen, intptr_t id) {
    screen->ProcessMessage(MSG_TRAINER_NEXT, reinterpret_cast<void*>(id), 0);
  }
  // Reddish pixels (the curve's colour, anti-aliased) in the plotting area.
  static bool HasCurve(const CeGLSprite& sprite) {
    for (int32_t y = 10; y < 90; ++y) {
      for (int32_t x = 20; x < 180; ++x) {
        const ECOLOR pixel = sprite.GetPixel(x, y, 0);
        if ((pixel & 0xFF) > 160 && ((pixel >> 8) & 0xFF) < 70) return true;
      }
    }
    return false;
  }
  // What the box shows: its texts, in order, joined by line breaks, and the
  // links of its buttons and the pictures of its images.
  struct BoxContent {
    std::vector<std::wstring> texts;
    std::wstring joined;
    std::vector<std::string> links;
    std::vector<uint32_t> pictures;
  };
  BoxContent Shown() {
    BoxContent content;
    CeScrollWnd* scroller = box().GetScroller();
    for (int32_t i = 0; scroller != nullptr && i < scroller->GetItemCount(); ++i) {
      CeWnd* item = scroller->GetItem(i);
      if (!IsValidWnd(item)) continue;
      if (item->m_nClassType == CE_TYPE_TEXT) {
        content.texts.push_back(static_cast<CeText*>(item)->m_strText.GetString());
        content.joined += content.texts.back() + L"\n";
      } else if (item->m_nClassType == CE_TYPE_IMAGE) {
        content.pictures.push_back(static_cast<CeImage*>(item)->m_dwResId);
      } else if (!item->m_strLink.IsEmpty()) {
        content.links.push_back(CUtf8String(item->m_strLink).GetText());
      }
    }
    return content;
  }
  static std::wstring English(const wchar_t* key) { return TranslateText(key).GetString(); }
  // Plays each playable game of the day once, in list order, to the end of
  // the day.
  void CompleteTheDay() {
    for (int32_t record = 0; record < screen_->Plan().GetCount() && !screen_->IsAllDone(); ++record) {
      if (!screen_->Plan().GetItem(record)->Playable()) continue;
      screen_->ProcessMessage(CEM_COMMAND, nullptr, IDC_BT_FIRST_GAME + record);
      screen_->SetMenuParam(MGR_SCORED);
    }
    ASSERT_TRUE(screen_->IsAllDone());
  }
  std::string LayoutOf(int32_t id) {
    CeWnd* item = screen_->Scroller().FindItemById(id);
    return item ? item->m_strLayoutSection.GetText() : "(none)";
  }

  FakeShell& shell_ = host_;
  std::unique_ptr<CBrainTrain2MenuWnd> screen_;
};

TEST_F(BrainTrain2Test, IndexGraphShowsTheLastTrainingsOnARoundedScale) {
  // out_rect 20..180 with a margin of 10: 140 px between the outer values.
  struct Case {
    const char* what;
    std::vector<int32_t> history;
    std::vector<int32_t> shown;
    bool scrolling;
    int32_t x0, dx;
    std::vector<int32_t> labels;
    const wchar_t* text;
    bool curve;
  } cases[] = {
      // clang-format off
      {"no history", {}, {0}, false, 30, 70, {}, L"No index yet", false},
      {"three trainings", {12, 30, 37}, {0, 12, 30, 37}, false, 30, 46, {40, 30, 20, 10, 0}, L"Index 37", true},
      // The range widens until five labels fall on whole steps.
      {"ten trainings", {5, 5, 5, 5, 5, 10, 20, 30, 40, 50}, {5, 5, 5, 10, 20, 30, 40, 50}, true, 30 - 23, 23,
       {60, 45, 30, 15, 0}, L"Index 50", true},
      {"all zero", {0, 0, 0}, {0, 0, 0, 0}, false, 30, 46, {0, 0, 0, 0, 0}, L"Index 0", false},
      // clang-format on
  };
  for (const Case& c : cases) {
    GetAppContext().m_Profile.FreeAll();
    GetAppContext().m_Profile.NewFile(1, -1);
    if (!c.history.empty()) History(c.history);
    Make();
    const SIndexGraphView& view = screen_->GetIndexGraph();
    EXPECT_EQ(view.graph.shown, c.shown) << c.what;
    EXPECT_EQ(view.graph.scrolling, c.scrolling) << c.what;
    EXPECT_EQ(view.x0, c.x0) << c.what;
    EXPECT_EQ(view.dx, c.dx) << c.what;
    EXPECT_EQ(view.graph.labels, c.labels) << c.what;
    EXPECT_STREQ(view.text.GetString(), c.text) << c.what;
    // The curve's colour in the graph's picture.
    auto* image = static_cast<CeImage*>(screen_->Scroller().FindItemById(IDC_BT_INDEX_IMAGE));
    ASSERT_NE(image, nullptr) << c.what;
    EXPECT_EQ(HasCurve(image->m_spr), c.curve) << c.what;
    // The column begins under the graph.
    EXPECT_EQ(screen_->Scroller().FindItemById(IDC_BT_FIRST_CARD + 1)->m_rcWnd.top, 6 + 100)
        << c.what;
    // The picture drawn on is the screen's own: a new load is clean.
    CeGLSprite fresh;
    ASSERT_EQ(fresh.LoadFromResource(kGraphBack), 0);
    EXPECT_FALSE(HasCurve(fresh)) << c.what;
    screen_.reset();
  }
}

TEST_F(BrainTrain2Test, IndexValuesComeFromTheTrainingRecordsWithinTheirRange) {
  SIniSectionInfo* history = AddProfileSection("bt_history");
  history->SetValue("d1", "20261201 2");       // the first form's record
  history->SetValue("g1_1", "9010 120 0 40");  // a game's result, not a training
  history->SetValue("d2", "20261202 2 -5 0");
  history->SetValue("d3", "20261203 2 2147483647 0");
  history->SetValue("d4", "20261204 2 41 0");
  EXPECT_EQ(IndexGraphValues(history), (std::vector<int32_t>{0, 0, 0, 20000, 41}));
  EXPECT_EQ(IndexGraphValues(nullptr), (std::vector<int32_t>{0}));
  // A damaged record still gives a graph.
  Make();
  EXPECT_EQ(screen_->GetIndexGraph().graph.shown.back(), 41);
}

TEST_F(BrainTrain2Test, CardsTakeTopMiddleAndBottomShapesAndAMissingPictureLeavesAGap) {
  Make();
  // Playable 901 and 903 first, the locked 902 last.
  EXPECT_EQ(LayoutOf(IDC_BT_FIRST_GAME + 0), "b_train_game_top_btn");
  EXPECT_EQ(LayoutOf(IDC_BT_FIRST_GAME + 2), "b_train_game_cent_btn");
  EXPECT_EQ(LayoutOf(IDC_BT_FIRST_GAME + 1), "b_train_game_bott_btn");
  EXPECT_EQ(screen_->GetItemCount(), 3);
  const int32_t top = screen_->Scroller().FindItemById(IDC_BT_FIRST_CARD + 1)->m_rcWnd.top;
  EXPECT_EQ(screen_->Scroller().FindItemById(IDC_BT_FIRST_CARD + 3)->m_rcWnd.top,
            top + 2 * (60 + 4));
  // The locked text is drawn on the locked card only, and never into the
  // cached picture.
  auto* locked = static_cast<CeImage*>(screen_->Scroller().FindItemById(IDC_BT_FIRST_CARD + 3));
  auto* open = static_cast<CeImage*>(screen_->Scroller().FindItemById(IDC_BT_FIRST_CARD + 1));
  EXPECT_NE(locked->m_spr.GetPixel(42, 15, 0), open->m_spr.GetPixel(42, 15, 0));
  CeGLSprite fresh;
  ASSERT_EQ(fresh.LoadFromResource(kCardBack), 0);
  EXPECT_EQ(fresh.GetPixel(42, 15, 0), fresh.GetPixel(1, 1, 0));
  screen_.reset();

  // Without the middle picture that card is left out; the last one follows
  // the first instead of jumping back to the top.
  std::string layout = kTrainScreen;
  layout.replace(layout.find("mg_back_cent_img = 12001 12001"), 30, "mg_back_cent_img = 0 0");
  GetShellIni().FreeAll();
  ShellLayout(layout);
  Make();
  EXPECT_EQ(screen_->Scroller().FindItemById(IDC_BT_FIRST_CARD + 2), nullptr);
  EXPECT_EQ(screen_->Scroller().FindItemById(IDC_BT_FIRST_CARD + 3)->m_rcWnd.top, top + 60 + 4);
  EXPECT_EQ(screen_->GetItemCount(), 2);
  screen_.reset();

  // A single game: its card is the top one.
  MakeManager(ThreeGames(1));
  host_.games = manager_.get();
  GetAppContext().m_Profile.FreeAll();
  GetAppContext().m_Profile.NewFile(1, -1);
  Make();
  EXPECT_EQ(LayoutOf(IDC_BT_FIRST_GAME), "b_train_game_top_btn");
}

// The cards' level bar takes its cell count from the form's section: one
// past its bound is named when the cards are drawn, as on the first form.
TEST_F(BrainTrain2Test, ADamagedLevelBarCountIsNamed) {
  for (const char* count : {"1000", "-3"}) {
    SCOPED_TRACE(count);
    std::string layout = kTrainScreen;
    layout.insert(layout.find("dif_0 = Easy\n"), std::string("lev_dif_item_count = ") + count + "\n");
    GetShellIni().FreeAll();
    ShellLayout(layout);
    EDebugClearCapture();
    Make();
    const std::string named = std::string("[b_train2_wnd] lev_dif_item_count: ") + count + " is outside 0..100";
    EXPECT_NE(EDebugCaptured().find(named), std::string::npos) << EDebugCaptured();
    screen_.reset();
  }
}

TEST_F(BrainTrain2Test, ALockedCardNamesTheLevelUpsStillNeededAndStartsNothing) {
  Make();
  for (auto [counter, times] : {std::pair{0, L"3"}, std::pair{7, L"1"}}) {
    manager_->SetLevelUpCounter(counter);
    screen_->ProcessMessage(CEM_COMMAND, nullptr, IDC_BT_FIRST_GAME + 1);
    EXPECT_STREQ(ShownSection(), "b_train_locked_game");
    EXPECT_EQ(Replacement(L"@TIMES"), times) << counter;
    EXPECT_EQ(Replacement(L"@GAME"), L"G902");
  }
  EXPECT_TRUE(shell_.starts.empty());
  // A playable card starts its game in training.
  screen_->ProcessMessage(CEM_COMMAND, nullptr, IDC_BT_FIRST_GAME + 2);
  ASSERT_EQ(shell_.starts.size(), 1u);
  EXPECT_EQ(shell_.starts[0], (std::pair<uint32_t, uint32_t>{9030, MGF_TRAINING}));
}

TEST_F(BrainTrain2Test, TheGraphPublishesTheLatestValueOrSaysThereIsNothing) {
  auto app = std::make_unique<CAppCore>();
  ASSERT_GE(app->Settings().GetParser().NewFile(1, -1), 0);
  // Without a publishing panel the graph is only a picture.
  Make();
  EXPECT_EQ(screen_->Scroller().FindItemById(IDC_BT_INDEX_GRAPH), nullptr);
  screen_.reset();

  RegisterTrainerPanel(TP_PUBLISH, [](int32_t) -> CTrainerPanel* { return nullptr; });
  Make();
  ASSERT_NE(screen_->Scroller().FindItemById(IDC_BT_INDEX_GRAPH), nullptr);
  screen_->ProcessMessage(CEM_COMMAND, nullptr, IDC_BT_INDEX_GRAPH);
  EXPECT_STREQ(ShownSection(), "b_train_training_nothing_publish");
  SPublishRequest request;
  EXPECT_FALSE(ReadPublishRequest(app->Settings(), &request));
  screen_.reset();

  // A first-form record among them has no value; the latest one is sent.
  SIniSectionInfo* history = AddProfileSection("bt_history");
  history->SetValue("d1", "20261201 2");
  history->SetValue("g1_1", "9010 120 0 40 10 0 0 0");
  history->SetValue("d2", "20261202 2 37 0");
  history->SetInt("last_tr_num", 2);
  Make();
  EXPECT_EQ(screen_->GetIndexGraph().graph.shown, (std::vector<int32_t>{0, 0, 37}));
  screen_->ProcessMessage(CEM_COMMAND, nullptr, IDC_BT_INDEX_GRAPH);
  ASSERT_TRUE(ReadPublishRequest(app->Settings(), &request));
  EXPECT_EQ(request.type, PUBLISH_TRAINING);
  EXPECT_EQ(request.mgid, 0u);
  EXPECT_EQ(request.score, 37);
  EXPECT_EQ(request.id, 2000u);
  EXPECT_STREQ(request.msg.GetString(), L"My 37 in Tovali");
  screen_.reset();
  app.reset();
}

TEST_F(BrainTrain2Test, ACompletedDayLeadsThroughTheFactToTheDiplomaOrAFreshScreen) {
  struct Case {
    const char* what;
    bool allFactsOpened;
    bool diplomaDue;
    std::pair<int32_t, int32_t> menu;
  } cases[] = {
      {"a fact, then the training screen again", false, false, {IDM_BRAIN_TRAIN, 0}},
      {"every fact opened: straight to the diploma", true, true, {IDM_DIPLOMA, DIPLOMA_BT}},
  };
  for (const Case& c : cases) {
    GetAppContext().m_Profile.FreeAll();
    GetAppContext().m_Profile.NewFile(1, -1);
    shell_.menus.clear();
    ShellLayout(
        "[interesting_facts]\ncount = 5\n4 = Fourth \u00ABfact\u00BB \u2014 true\nall_facts = "
        "All\n");
    if (c.allFactsOpened)
      AddProfileSection("interesting_facts")->SetBool("all_facts_opened_1_1", 1);
    if (c.diplomaDue) {
      RegisterMenuScreen(IDM_DIPLOMA, [](int32_t, bool) -> CeMenuWnd* { return nullptr; });
      SIniSectionInfo* diploma = AddProfileSection("all_done_diploma");
      for (int32_t id : {901, 902, 903}) diploma->SetInt("all_done", id);
    }
    Make();
    for (int32_t record : {0, 2}) {
      screen_->ProcessMessage(CEM_COMMAND, nullptr, IDC_BT_FIRST_GAME + record);
      screen_->SetMenuParam(MGR_SCORED);
    }
    ASSERT_TRUE(screen_->IsAllDone()) << c.what;
    EXPECT_STREQ(ShownSection(), "b_train2_all_done") << c.what;
    EXPECT_NE(Replacement(L"@SCORE"), L"<none>") << c.what;
    Answer(screen_.get(), CMD_BT_ALL_DONE);
    if (!c.allFactsOpened) {
      EXPECT_STREQ(ShownSection(), "interesting_fact_trainer") << c.what;
      EXPECT_EQ(Replacement(L"@FACT"), L"Fourth \"fact\" - true") << c.what;
      Answer(screen_.get(), CMD_BT_FACT_OK);
    }
    ASSERT_EQ(shell_.menus.size(), 1u) << c.what;
    EXPECT_EQ(shell_.menus[0], c.menu) << c.what;
    const SIniSectionInfo* plan = GetAppContext().m_Profile.FindSection("brain_train");
    EXPECT_EQ(plan->GetInt("calendar_shown", 0), 1) << c.what;
    screen_.reset();
    RegisterMenuScreen(IDM_DIPLOMA, nullptr);
  }
}

// The form's own help and start of a day, as they ship: no Start button
// to press, no placeholder left raw, and the day's hint with its game's icon.
TEST_F(BrainTrain2Test, TheHelpAndTheStartOfADayAreTheFormsOwnShippedTexts) {
  manager_.reset();
  GetGamesIni().FreeAll();
  AddShippedLayout("Games_R_480x800.erc", "HINTS_LAYOUT", GetGamesIni());
  MakeManager(kHintedGames, false);
  host_.games = manager_.get();
  Make();

  ASSERT_STREQ(ShownSection(), "b_train2_start_new_train");
  BoxContent start = Shown();
  EXPECT_EQ(start.joined.find(L'@'), std::wstring::npos) << start.joined;
  ASSERT_GE(start.texts.size(), 4u) << start.joined;
  EXPECT_EQ(start.texts[0], English(L"bt2_start_title"));
  std::wstring count = English(L"bt2_start_text");
  count.replace(count.find(L"@GM_COUNT"), 9, L"2");
  EXPECT_EQ(start.texts[1], count);
  EXPECT_EQ(start.texts[2], English(L"bt2_hint_title"));
  // The hint names the game the screen remembered choosing.
  efcArray<int32_t, int32_t> last;
  ASSERT_TRUE(GetAppContext().m_Profile.FindSection("bt_hints")->GetIntList("last", &last));
  ASSERT_GE(last.GetSize(), 1);
  EXPECT_EQ(start.texts[3], English(last[0] == 101 ? L"hint_anthead" : L"hint_cr")) << last[0];
  EXPECT_EQ(start.pictures, (std::vector<uint32_t>{kTrainMark})) << "the game's icon";

  box().CloseMsgBoxNow();
  ASSERT_FALSE(box().IsMsgEmpty(1));
  box().ShowMsg(1);
  const BoxContent help = Shown();
  ASSERT_GE(help.texts.size(), 2u);
  EXPECT_EQ(help.texts[1], English(L"bt2_help_text"));
  EXPECT_EQ(help.joined.find(L"Start"), std::wstring::npos) << "this form has no Start button: " << help.joined;
}

// The end of a day, as it ships: the day's Vizaz Izaze, no calendar (this
// form opens none), and the publish link only where publishing is in the
// game.
TEST_F(BrainTrain2Test, TheDayCompleteMessageGivesTheValueAndOffersToPublishIt) {
  auto app = std::make_unique<CAppCore>();
  ASSERT_GE(app->Settings().GetParser().NewFile(1, -1), 0);
  for (bool publishing : {true, false}) {
    SCOPED_TRACE(publishing ? "publishing" : "no publishing");
    GetAppContext().m_Profile.FreeAll();
    GetAppContext().m_Profile.NewFile(1, -1);
    TrainerPanelMaker panel = nullptr;
    if (publishing) panel = [](int32_t) -> CTrainerPanel* { return nullptr; };
    RegisterTrainerPanel(TP_PUBLISH, panel);
    Make();
    CompleteTheDay();
    ASSERT_STREQ(ShownSection(), "b_train2_all_done");
    const std::wstring value = Replacement(L"@SCORE");
    ASSERT_NE(value, L"<none>");
    const BoxContent done = Shown();
    std::wstring text = English(L"bt2_all_done_text");
    text.replace(text.find(L"@SCORE"), 6, value);
    EXPECT_NE(done.joined.find(text), std::wstring::npos) << done.joined;
    EXPECT_EQ(done.joined.find(L'@'), std::wstring::npos) << done.joined;
    EXPECT_EQ(done.joined.find(L"calendar"), std::wstring::npos) << done.joined;
    EXPECT_EQ(done.links, publishing ? std::vector<std::string>{"^publish_btn"} : std::vector<std::string>{});
    screen_.reset();
  }
  app.reset();
}

}  // namespace
}  // namespace tovali::test
