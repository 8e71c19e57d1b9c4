// Geometry's windows on the headless fixture: a run played by pen through
// the phases of each figure to the result in the run record, the bar's
// display states, the select key in the remember phase, and saved runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "games/geometry/geometry_windows.h"
#include "tests/games/common/game_window_support.h"
#include "tools/art/ebm_writer.h"

namespace tovali::test {
namespace {

constexpr uint32_t kBack = 13101;
constexpr uint32_t kItem = 13102;
constexpr int32_t kWndTop = 96;

// One triangle; unturned on the 200 x 200 field it lies at (100, 10),
// (190, 190), (10, 190). One second to remember, two figures a run.
const char* kLayout = R"(
[geometry_wnd]
rect = 0 96 480 608
back_img = 13101
[geometry_game_field]
rect = 0 0 200 200
fig_done_accept_timer = 2
base_fig_item = 13102
base_fig_line_color = 0 0 255 0
base_fig_line_thick = 3
diff_max_time = 3 1 1 1
questions_count = 3 2 2 2
time_penalty_arr = 3 -1 -1 -1
[geometry_bottom]
rect = 0 400 480 100
[geometry_timer_txt]
text_rect = 0 0 100 40
text = ^%d:%02d
[geometry_results_bot_txt]
text_rect = 0 0 280 80
text = ^%ls / %ls
[geometry_skip_btn]
rect = 300 0 100 50
[geometry_ok_next_btn]
rect = 300 0 100 50
[geometry_tipo_in_draw_bot_txt]
text_rect = 0 0 280 80
text = ^hint
[geometry_remember_fig_txt]
text_rect = 0 210 200 20
text = ^remember
[geometry_draw_fig_txt]
text_rect = 0 210 200 20
text = ^draw
[geometry_edit_fig_txt]
text_rect = 0 210 200 20
text = ^edit
[geometry_compare_fig_txt]
text_rect = 0 210 200 20
text = ^compare
[geometry_fig_d0]
item_count = 1
field_size = 100 100
0_fig = 3 50 0 100 100 0 100
[geometry_fig_d1]
item_count = 1
0_fig = 65
[geometry_fig_d2]
item_count = 1
0_fig = 3 50 0 100 100 0 100
[geometry_results_data]
res_count = 2
res_1_percents = 3 50 50 50
res_1_points = 3 10 10 10
res_1_name = ^low
res_2_percents = 3 100 100 100
res_2_points = 3 100 100 100
res_2_name = ^high
)";

const efcPoint kCorners[] = {{100, 10}, {190, 190}, {10, 190}};

class GeometryWindowTest : public GameWindowTest<CGeometry_GameWnd> {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    AddPicture(kBack, 480, 608, 0x00EEEEEE);
    AddPicture(kItem, 6, 6, 0x00FF0000);
    OpenPictures();
    MakeTrainer();
    GamesLayout(kLayout);
  }
  void AddPicture(uint32_t id, uint32_t w, uint32_t h, uint32_t colour) {
    std::vector<uint8_t> bytes = art::MakeEbm("32_", art::RgbaImage(w, h, colour | 0xFF000000u));
    pictures_[id] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void Make(int32_t difficulty = 0) {
    ASSERT_EQ(CreateGame(IDW_GEOMETRY_GAME_WND, [] { return 0; }, [](int32_t lo, int32_t) { return lo; }), 0);
    info_ = SMiniGameInfo{};
    info_.Difficulty = difficulty;
    ASSERT_EQ(game_->SetGameInfo(&info_), 0);
    Activate(game_.get());
    SetFocus(game_.get());
  }
  void TapCorners(int dx = 0) {
    for (const efcPoint& p : kCorners) Tap(p.x + dx, p.y + kWndTop);
  }
  void OkNext() { game_->Bar()->ProcessMessage(CEM_COMMAND, nullptr, MSG_GEOMETRY_DONE); }
  CGeometryModel& Model() { return game_->Field()->Model(); }

};

TEST_F(GeometryWindowTest, ARunByPenGoesThroughEveryPhaseToTheResult) {
  Make();
  EXPECT_EQ(game_->Phase(), 30);
  EXPECT_TRUE(game_->PhaseText(0).m_bShown);
  ASSERT_EQ(Model().Model().size(), 3u);
  EXPECT_EQ(Model().Model()[0], kCorners[0]);
  // The model shows in the remember phase: its vertex picture is painted.
  Frame();
  EXPECT_EQ(Pixel(kCorners[1].x - 1, kCorners[1].y + kWndTop - 1) & 0xFFFFFF, 0xFF0000u);

  // The remember phase ends by itself on its 31st tick (the frame was one).
  Tick(29);
  EXPECT_EQ(game_->Phase(), 0);
  Tick(1);
  EXPECT_EQ(game_->Phase(), kGeometryPhaseDraw);
  EXPECT_TRUE(game_->Bar()->HintText().m_bShown);

  // Three taps on the corners; the drawing is complete when the pen lifts
  // from the last, and the edit phase starts two ticks later.
  TapCorners();
  EXPECT_EQ(game_->Phase(), kGeometryPhaseDraw);
  Tick(2);
  EXPECT_EQ(game_->Phase(), kGeometryPhaseEdit);
  EXPECT_TRUE(game_->Bar()->OkNextButton().m_bShown);
  EXPECT_TRUE(game_->PhaseText(2).m_bShown);

  OkNext();
  EXPECT_EQ(game_->Phase(), kGeometryPhaseCompare);
  EXPECT_EQ(Model().m_oFigureAccuracyPercentArr, std::vector<int32_t>{100});
  EXPECT_TRUE(game_->Bar()->ResultText().m_bShown);
  EXPECT_EQ(game_->Bar()->ResultLine().Find(L"high / 100"), 0);

  // The next figure: skipped at once by the select key, drawn shifted (the
  // same angles) but with one corner dragged away in the edit phase.
  OkNext();
  EXPECT_EQ(game_->Phase(), 30);
  EXPECT_TRUE(game_->Bar()->ResultLine().IsEmpty()) << "the remember phase empties the result line";
  EXPECT_EQ(game_->OnKeyDown(5), 1);
  EXPECT_EQ(game_->Phase(), kGeometryPhaseDraw);
  TapCorners(-5);
  Tick(2);
  ASSERT_EQ(game_->Phase(), kGeometryPhaseEdit);
  PenDown(kCorners[0].x - 5, kCorners[0].y + kWndTop);
  PenMove(60, kWndTop + 100);
  PenUp(60, kWndTop + 100);
  EXPECT_EQ(Model().Drawing()[0], (efcPoint{60, 100}));
  OkNext();
  const int32_t second = Model().m_oFigureAccuracyPercentArr.back();
  EXPECT_LT(second, 100);
  const int32_t played = static_cast<int32_t>(game_->m_dwTimer);
  OkNext();
  // The last ok/next ends the run: the figures' points less a point a second.
  const int32_t secondPoints = second <= 50 ? 10 : 100;
  EXPECT_EQ(info_.PlayerDistance, 100 + secondPoints);
  EXPECT_EQ(info_.PlayerTime, played / 30);
  EXPECT_EQ(info_.PlayerScore, 100 + secondPoints - played / 30);
}

TEST_F(GeometryWindowTest, FiguresAreFinishedByKeysAlone) {
  EKeyAssignments keys;
  EInputState::GetDefaultKeys(&keys);
  SetDefaultKeyMap(keys);
  MapKey(keys.key[kKeyEntryFirstGameKey], 9);
  Make();
  CeButton& ok = game_->Bar()->OkNextButton();
  for (int32_t figure = 1; figure <= 2; ++figure) {
    SCOPED_TRACE("figure " + std::to_string(figure));
    for (int32_t i = 0; i < 100 && game_->Phase() >= 0; ++i) Tick(1);
    ASSERT_EQ(game_->Phase(), kGeometryPhaseDraw);
    TapCorners();
    Tick(2);
    ASSERT_EQ(game_->Phase(), kGeometryPhaseEdit);
    // One press of the next-area key: OK, not the trainer's buttons first.
    KeyPress(keys.key[kKeyEntryFirstGameKey]);
    EXPECT_EQ(GetFocusWnd(), &ok);
    // Return on the ringed OK is OK's, not the drawing's.
    KeyPress(EKEY_RETURN);
    ASSERT_EQ(game_->Phase(), kGeometryPhaseCompare);
    KeyPress(EKEY_RETURN);
  }
}

// Each phase has its one place for the keys, shown by its look: Skip while
// the figure shows, the board's cursor (before any arrow) while a drawing is
// made, OK/Next on the comparison; a tap on the field in the comparison
// does not leave the keys on the bare game window. Focus outside the game
// (the trainer's top bar) stays there whatever the phase.
TEST_F(GeometryWindowTest, EveryPhaseKeepsTheKeysWhereTheyActWithItsLook) {
  Make();
  CGeometry_GameMenuBottom& bar = *game_->Bar();
  Frame();
  EXPECT_EQ(GetFocusWnd(), &bar.SkipButton()) << "showing";
  EXPECT_EQ(game_->IsFocusable(), 0) << "Tab passes the board while the figure shows";
  EXPECT_EQ(game_->OnKeyDown(5), 1);  // Skip
  Frame();
  ASSERT_EQ(game_->Phase(), kGeometryPhaseDraw);
  EXPECT_EQ(GetFocusWnd(), game_.get()) << "drawing";
  EXPECT_TRUE(game_->Field()->Drawing().CursorActive()) << "the cursor shows before any arrow";
  EXPECT_EQ(WholeRepaintDifference(), "");
  TapCorners();
  Tick(2);
  ASSERT_EQ(game_->Phase(), kGeometryPhaseEdit);
  OkNext();
  Frame();
  ASSERT_EQ(game_->Phase(), kGeometryPhaseCompare);
  EXPECT_EQ(GetFocusWnd(), &bar.OkNextButton()) << "comparing";
  Tap(kCorners[0].x, kCorners[0].y + kWndTop);
  Frame();
  EXPECT_EQ(GetFocusWnd(), &bar.OkNextButton()) << "a tap on the compared figure";
  OkNext();
  Frame();
  ASSERT_GE(game_->Phase(), 0);
  EXPECT_EQ(GetFocusWnd(), &bar.SkipButton()) << "the next figure shows";

  SetFocus(recRoot_.get());  // walking the top bar
  for (int32_t i = 0; i < 40 && game_->Phase() >= 0; ++i) Frame();
  ASSERT_EQ(game_->Phase(), kGeometryPhaseDraw);
  EXPECT_EQ(GetFocusWnd(), recRoot_.get()) << "the draw phase does not take the top bar's keys";
}

TEST_F(GeometryWindowTest, BarShowsThePhasesControls) {
  Make();
  CGeometry_GameMenuBottom& bar = *game_->Bar();
  const struct {
    int32_t value;
    bool time, skip, hint, okNext, result;
  } cases[] = {{75, true, true, false, false, false},
               {-1, false, false, true, false, false},
               {-2, false, false, false, true, false},
               {-3, false, false, false, true, true},
               {0, true, true, false, false, false}};
  for (const auto& c : cases) {
    bar.SetTime(c.value);
    EXPECT_EQ(bar.TimeText().m_bShown != 0, c.time) << c.value;
    EXPECT_EQ(bar.SkipButton().m_bShown != 0, c.skip) << c.value;
    EXPECT_EQ(bar.HintText().m_bShown != 0, c.hint) << c.value;
    EXPECT_EQ(bar.OkNextButton().m_bShown != 0, c.okNext) << c.value;
    EXPECT_EQ(bar.ResultText().m_bShown != 0, c.result) << c.value;
  }
  bar.SetTime(75);
  EXPECT_EQ(bar.TimeText().m_strText.Find(L"1:15"), 0);

  // A press while another window is active only gives the game its place.
  game_->OnKeyDown(5);
  Activate(nullptr);
  OkNext();
  EXPECT_EQ(game_->Phase(), kGeometryPhaseDraw);
  EXPECT_EQ(GetActiveWnd(), game_.get());
}

TEST_F(GeometryWindowTest, SelectSkipsOnlyWhileTicksAreLeft) {
  Make();
  Tick(30);
  ASSERT_EQ(game_->Phase(), 0);
  EXPECT_EQ(game_->OnKeyDown(5), 0);
  EXPECT_EQ(game_->Phase(), 0);
  // Keys in the draw phase reach the field: the cursor places a vertex.
  Tick(1);
  EXPECT_EQ(game_->OnKeyDown(4), 1);
  game_->OnKeyUp(4);
  EXPECT_EQ(game_->OnKeyDown(5), 1);
  EXPECT_EQ(Model().Drawing().size(), 1u);
  EXPECT_EQ(game_->m_dwTimer, 31u) << "the clock counts every phase";
}

TEST_F(GeometryWindowTest, RestoredRunKeepsItsAccuraciesAndDamageIsRefused) {
  Make();
  Model().m_oFigureAccuracyPercentArr = {70};
  game_->m_dwTimer = 900;
  SIniSectionInfo* saved = AddProfileSection("saved");
  ASSERT_EQ(game_->SaveGameState(saved), 1);

  Make();
  ASSERT_EQ(game_->LoadGameState(saved), 1);
  EXPECT_EQ(Model().m_oFigureAccuracyPercentArr, std::vector<int32_t>{70});
  EXPECT_EQ(Model().GetFiguresLeft(), 1);
  EXPECT_EQ(game_->m_dwTimer, 900u);
  EXPECT_EQ(game_->Phase(), 30) << "a new figure's remember phase";
  EXPECT_EQ(Model().Model().size(), 3u);

  SIniSectionInfo* damaged = AddProfileSection("damaged");
  damaged->SetInt("m_nDifficulty", 0);
  damaged->SetIntList("m_oFigureAccuracyPercentArr", efcArray<int32_t, int32_t>());
  damaged->SetInt("m_nCurFigureAccuracyPercent", 1000);
  EXPECT_EQ(game_->LoadGameState(damaged), 0);
  // Refused whole: a fresh level of the run's difficulty.
  EXPECT_TRUE(Model().m_oFigureAccuracyPercentArr.empty());
  EXPECT_EQ(game_->m_dwTimer, 0u);
  ASSERT_EQ(game_->LoadGameState(saved), 1);
  SIniSectionInfo* badDifficulty = AddProfileSection("bad_difficulty");
  badDifficulty->SetInt("m_nDifficulty", 7);
  EXPECT_EQ(game_->LoadGameState(badDifficulty), 0);
  EXPECT_TRUE(Model().m_oFigureAccuracyPercentArr.empty());
  EXPECT_EQ(game_->m_dwTimer, 0u);

  // The window's keys: the run's own difficulty (a medium figure set priced
  // as easy showed lines that did not add up), the clock up to its longest,
  // the run's one level. Past any, a fresh run of the run's difficulty.
  struct Key {
    const char* key;
    int32_t value;
    bool restored;
  } keys[] = {
      {"m_nDifficulty", 0, true},         {"m_nDifficulty", 2, false},
      {"m_dwTimer", kMostTimerTicks, true}, {"m_dwTimer", kMostTimerTicks + 1, false},
      {"m_nLevelNum", 1, true},           {"m_nLevelNum", 2, false},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(std::string(k.key) + " = " + std::to_string(k.value));
    Make();
    const int32_t kept = saved->GetInt(k.key, 0);
    saved->ReplaceInt(k.key, k.value);
    EXPECT_EQ(game_->LoadGameState(saved), k.restored ? 1 : 0);
    EXPECT_EQ(Model().m_oFigureAccuracyPercentArr, k.restored ? std::vector<int32_t>{70} : std::vector<int32_t>{});
    EXPECT_EQ(game_->m_nDifficulty, 0);
    saved->ReplaceInt(k.key, kept);
  }
}

TEST_F(GeometryWindowTest, DamagedFiguresNeverLeaveTheRunWaiting) {
  // The medium figure's point list is damaged: nothing to redraw, so the
  // draw phase passes by itself and the figure compares 0.
  Make(1);
  EXPECT_TRUE(Model().Model().empty());
  EXPECT_EQ(game_->OnKeyDown(5), 1);
  Tick(1);
  EXPECT_EQ(game_->Phase(), kGeometryPhaseEdit);
  OkNext();
  EXPECT_EQ(Model().m_oFigureAccuracyPercentArr, std::vector<int32_t>{0});

  // Without figures at a difficulty the window is not created at all.
  game_.reset();
  GetGamesIni().FreeAll();
  std::string layout = kLayout;
  const std::string one = "[geometry_fig_d2]\nitem_count = 1";
  layout.replace(layout.find(one), one.size(), "[geometry_fig_d2]\nitem_count = 0");
  GamesLayout(layout);
  CGeometry_GameWnd bare([] { return 0; }, [](int32_t lo, int32_t) { return lo; });
  EXPECT_EQ(bare.Create(IDW_GEOMETRY_GAME_WND, efcRect{0, kWndTop, 480, 800}, recRoot_.get(), 0), CE_E_LAYOUT);
}

// The phase line over the field, as the shipped layout, pictures and font
// draw it: a line that fits once stands in the middle of the card drawn for
// two, not at its top (4 px above it, 22 below).
class GeometryShippedLookTest : public BuiltGameWindowTest<CMiniGame_BaseWnd> {
 protected:
  void SetUp() override {
    BuiltGameWindowTest::SetUp();
    LoadLayouts();
  }
};

TEST_F(GeometryShippedLookTest, EachPhaseLineStandsInTheMiddleOfItsCard) {
  std::string error;
  const std::unique_ptr<CeIniParser> shell = BuiltLayoutSet("Shell_R_480x800.erc", &error);
  ASSERT_NE(shell, nullptr) << error;
  // The font from the shipped archive alone: the fixture's pictures take
  // ids of their own.
  CeResource shellArchive;
  ASSERT_GE(shellArchive.AddArchive(Wide(BuiltArchivePath("Shell_R_480x800.erc")).c_str(), 0), 0);
  store_.SetResources(&shellArchive);
  ASSERT_EQ(store_.DefineFont(3, shell->FindSection("font_text"), 1), 0);
  info_ = SMiniGameInfo{};
  info_.ID = GID_GEOMETRY;
  info_.MGID = MakeMGID(GID_GEOMETRY, 0);
  info_.MGFlags = MGF_FREE_PLAY;
  auto* geometry = new CGeometry_GameWnd;
  game_ = geometry;
  ASSERT_EQ(geometry->Create(IDW_GEOMETRY_GAME_WND, efcRect{0, 0, 480, 704}, host_.get(), CE_WF_TOPMOST_HIT), 0);
  geometry->SetGameInfo(&info_);
  Frame(1);
  const char* const sections[4] = {"geometry_remember_fig_txt", "geometry_draw_fig_txt", "geometry_edit_fig_txt",
                                   "geometry_compare_fig_txt"};
  const efcRect window = geometry->GetScreenRect();
  const auto capture = [this](const efcRect& area) {
    std::vector<ECOLOR> pixels;
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  };
  for (int32_t phase = 0; phase < 4; ++phase) {
    SCOPED_TRACE(sections[phase]);
    efcRect card{};
    ASSERT_TRUE(GetGamesIni().FindSection(sections[phase])->GetRect("text_rect", &card));
    card = efcRect{window.left + card.left, window.top + card.top, window.left + card.right, window.top + card.bottom};
    for (int32_t k = 0; k < 4; ++k) geometry->PhaseText(k).Show(k == phase ? 1 : 0);
    Frame(0);
    const std::vector<ECOLOR> shown = capture(card);
    geometry->PhaseText(phase).Show(0);
    Frame(0);
    const std::vector<ECOLOR> hidden = capture(card);
    int32_t top = INT32_MAX, bottom = INT32_MIN;
    size_t at = 0;
    for (int32_t y = card.top; y < card.bottom; ++y) {
      for (int32_t x = card.left; x < card.right; ++x, ++at) {
        if (shown[at] == hidden[at]) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
    ASSERT_LT(top, bottom) << "the line shows in its card";
    const int32_t above = top - card.top;
    const int32_t below = card.bottom - bottom;
    EXPECT_LE(std::abs(above - below), 4) << above << " px above the line's ink, " << below << " below";
  }
}

}  // namespace
}  // namespace tovali::test
