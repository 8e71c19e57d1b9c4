// RB's windows on the headless fixture: a run played by keys and pen to its
// result, a lost try with its wrong-move frame, the direction arrows that
// fade in at rest, the run saved and restored mid-level, and a layout
// without levels refused at creation.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "games/rb/rb_game_bar.h"
#include "games/rb/rb_game_field.h"
#include "games/rb/rb_game_wnd.h"
#include "tests/games/common/game_window_support.h"
#include "tools/art/ebm_writer.h"
#include "games/common/game_tuning.h"

namespace tovali::test {
namespace {

constexpr uint32_t kTiles = 13001;
constexpr uint32_t kBall = 13002;
constexpr uint32_t kPointer = 13003;
constexpr uint32_t kArrow = 13004;
constexpr uint32_t kBack = 13005;

// A 5 x 4 board of 24-pixel cells at the game window's top-left corner: the
// ball starts at row 1, column 0; a right-pointing one-way cell at the row's
// end lets it out. Two such levels make an easy run.
std::string RBLayout(const std::string& extra = "", bool withLevels = true) {
  std::string text = R"(
[rb_help]
item_count = 0
[rb_show_results]
items_count = 0
[rb_game_wnd]
rect = 0 96 480 704
back_img_rect = 0 0 480 704
back_img = 13005
field_width = 5
field_height = 4
[rb_gmb_bottom]
rect = 0 616 480 88
[rb_game_filed]
rect = 0 0 120 96
wrong_move_time = 3
wrong_move_rect = 0 0 120 96
wrong_move_color = 255 0 0 0
wrong_move_thick = 2
[rb_field_tile]
img = 13001
emptyBlockOffset = 0
filledBlockOffset = 1
[rb_ball]
img = 13002
[rb_pointers]
left_img = 13003
right_img = 13003
up_img = 13003
down_img = 13003
[rb_arrows]
arrows_show_delay = 5
up_img = 13004
down_img = 13004
left_img = 13004
right_img = 13004
arrows_opacity_step = 64
)" + extra;
  if (!withLevels) return text;
  return text + R"(
[rb_levels]
easy = 2
[rb_lev_0]
m_nFieldsCount = 2
[rb_lev_l0_0]
rbrow_1 = .....
rbrow_2 = *...>
rbrow_3 = ..+..
rbrow_4 = .....
max_score = 1100
[rb_lev_l0_1]
rbrow_1 = .....
rbrow_2 = *...>
rbrow_3 = ..+..
rbrow_4 = .....
max_score = 1100
)";
}

class RBGameTest : public GameWindowTest<CRBGameWnd> {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    AddPictures();
    OpenPictures();
  }
  virtual void AddPictures() {
    AddPicture(kTiles, 24, 24, 2);
    AddPicture(kBall, 24, 24);
    AddPicture(kPointer, 24, 24);
    AddPicture(kArrow, 16, 16);
    AddPicture(kBack, 480, 704);
  }
  void MakeGame(const std::string& extra = "", const std::string& pointerKeys = "") {
    MakeTrainer();
    std::string layout = RBLayout(extra);
    layout.insert(layout.find("down_img = 13003\n") + std::strlen("down_img = 13003\n"), pointerKeys);
    GamesLayout(layout);
    ASSERT_EQ(CreateGame(IDW_RB_GAME), 0);
    info_.Difficulty = 0;
    // A flag an earlier run left in the record: this run must not pass it on.
    info_.PlayerFlags = PF_FORCE_LEVEL_DOWN;
    ASSERT_EQ(game_->SetGameInfo(&info_), 0);
    ASSERT_NE(game_->Play(), nullptr);
  }
  CRBGame& Play() { return *game_->Play(); }
};

TEST_F(RBGameTest, RunPlayedByKeysAndPenEndsWithTheLevelsPointsLessTheLostTries) {
  MakeGame();
  // Up from row 1 leaves the field over the top edge: a try lost.
  EXPECT_EQ(game_->OnKeyDown(1), 1);
  for (int32_t i = 0; i < 20 && Play().m_nWrongAnswersCount == 0; ++i) Tick();
  EXPECT_EQ(Play().m_nWrongAnswersCount, 1);
  EXPECT_TRUE(game_->Field()->WrongMove().IsShown());
  Tick(20);
  EXPECT_EQ(Play().Field()->m_Ball.x, 0) << "the ball is back at its start";
  EXPECT_EQ(Play().Field()->m_Ball.y, 24);
  // Right along the row into the one-way cell: solved.
  EXPECT_EQ(game_->OnKeyDown(4), 1);
  Tick(20);
  EXPECT_EQ(Play().m_nFieldsCount, 1) << "the second level is playing";
  EXPECT_EQ(Play().m_nPlayScore, 1100);
  // The pen to the right of the ball (screen y = 96 + field y) pushes right.
  Tap(100, 96 + 30);
  Tick(20);
  EXPECT_EQ(Finished(), 1);
  EXPECT_EQ(info_.PlayerDistance, 2200);
  EXPECT_EQ(info_.PlayerScore, 2200 - 200);
  EXPECT_EQ(info_.param[0], 1);
  EXPECT_EQ(info_.PlayerTime, 0);
  EXPECT_EQ(info_.PlayerFlags & PF_FORCE_LEVEL_DOWN, 0u) << "an earlier run's flag is not passed on";
}

TEST_F(RBGameTest, PenBelowTheBoardPushesOnlyWithinTheLayoutsMargin) {
  std::string layout = RBLayout();
  layout.replace(layout.find("wrong_move_time"), 0, "stylus_size_up_rect = 0 0 0 20\n");
  MakeTrainer();
  GamesLayout(layout);
  ASSERT_EQ(CreateGame(IDW_RB_GAME), 0);
  ASSERT_EQ(game_->SetGameInfo(&info_), 0);
  // Under the ball's column, below the board (screen y = 96 + 96): within
  // the 20-pixel bottom margin the pen pushes the ball down off the field.
  Tap(12, 96 + 96 + 10);
  Tick(20);
  EXPECT_EQ(Play().m_nWrongAnswersCount, 1);
  Tap(12, 96 + 96 + 30);
  Tick(20);
  EXPECT_EQ(Play().m_nWrongAnswersCount, 1) << "beyond the margin the board takes no pen";
}

TEST_F(RBGameTest, LostLevelStillAddsItsPointsAndEndsTheRun) {
  MakeGame();
  for (int32_t i = 0; i < 10 && Play().m_nFieldsCount == 2; ++i) {
    game_->OnKeyDown(1);
    Tick(20);
  }
  EXPECT_EQ(Play().m_nFieldsCount, 1) << "the tenth lost try ends the level";
  EXPECT_EQ(Play().m_nPlayScore, 1100) << "a lost level adds its points all the same";
  EXPECT_EQ(Play().m_nWrongAnswersCount, 9) << "the last try is lost, not answered wrongly";
}

TEST_F(RBGameTest, DirectionArrowsFadeInAfterTheDelayAtRest) {
  MakeGame();
  Tick(4);
  EXPECT_FALSE(Play().ArrowsShown());
  Tick(1);
  EXPECT_TRUE(Play().ArrowsShown());
  Tick(8);
  EXPECT_EQ(Play().ArrowOpacity(), 255);
  // A key hides them until the ball rests for the delay again.
  game_->OnKeyDown(5);
  EXPECT_FALSE(Play().ArrowsShown());
}

TEST_F(RBGameTest, KeysReachTheBoardOnlyWhileItOrTheWindowHoldsTheFocus) {
  MakeGame();
  SetFocus(nullptr);
  EXPECT_EQ(game_->OnKeyDown(4), 1);
  EXPECT_FALSE(Play().Field()->IsAtRest());
}

// The ball is the board's cursor: it shows where the keys go before the
// arrows' delay, while it rolls, and after the focus went to nothing.
TEST_F(RBGameTest, TheBallShowsWhereTheKeysGoFromTheBoardsFirstFrame) {
  MakeGame();
  Frame();
  EXPECT_EQ(GetFocusWnd(), game_->Field());
  EXPECT_FALSE(Play().ArrowsShown());
  EXPECT_EQ(FocusLookFault(), "");
  game_->OnKeyDown(4);
  Frame();
  EXPECT_FALSE(Play().Field()->IsAtRest());
  EXPECT_EQ(FocusLookFault(), "") << "rolling";
  SetFocus(nullptr);  // as a pen on the bar leaves it
  Frame();
  EXPECT_EQ(GetFocusWnd(), game_->Field()) << "the board takes the keys back";
  EXPECT_EQ(FocusLookFault(), "");
}

TEST_F(RBGameTest, RunSavedMidLevelIsRestoredWithItsLevelBallAndCounters) {
  MakeGame();
  game_->OnKeyDown(1);
  Tick(20);
  game_->OnKeyDown(4);
  Tick(3);  // rolling along the row
  SIniSectionInfo* saved = AddProfileSection("rb_saved");
  ASSERT_EQ(game_->SaveGameState(saved), 1);
  const SRBBall ball = Play().Field()->m_Ball;
  const int32_t level = Play().Levels().m_nCurLevArrIdx;

  game_.reset();
  trainer_.reset();
  FlushDestroyQueue();
  GetGamesIni().FreeAll();
  ResetGameTuning();
  MakeGame();
  ASSERT_EQ(game_->LoadGameState(saved), 1);
  EXPECT_EQ(Play().Levels().m_nCurLevArrIdx, level);
  EXPECT_EQ(Play().Field()->m_Ball.x, ball.x);
  EXPECT_EQ(Play().Field()->m_Ball.dx, ball.dx);
  EXPECT_EQ(Play().Field()->m_nTryesLeft, 9);
  EXPECT_EQ(Play().m_nWrongAnswersCount, 1);
  Frame();
  EXPECT_EQ(GetFocusWnd(), game_->Field());
  EXPECT_EQ(FocusLookFault(), "") << "the restored board shows where the keys go from its first frame";
  Tick(20);
  EXPECT_EQ(Play().m_nPlayScore, 1100) << "the restored roll finishes the level";
}

// A refused run goes on at a level of the run's own difficulty (easy here),
// whatever difficulty the save claimed.
TEST_F(RBGameTest, ARefusedSavedRunStartsANewLevelOfTheRunsDifficulty) {
  struct Case {
    const char* what;
    const char* key;
    const char* value;
  } cases[] = {
      {"a level that does not exist", "m_sCurLevName", "rb_lev_l0_77"},
      {"a difficulty past hard", "m_nDifficulty", "7"},
      {"another variant's difficulty", "m_nDifficulty", "1"},
      {"more tries left than a level gives", "m_nTryesLeft", "99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeGame();
    SIniSectionInfo* saved = AddProfileSection("rb_saved");
    saved->Clear();
    ASSERT_EQ(game_->SaveGameState(saved), 1);
    saved->DeleteKey(c.key);
    saved->SetValue(c.key, c.value);
    ASSERT_EQ(game_->LoadGameState(saved), 1);
    EXPECT_EQ(game_->m_nDifficulty, 0);
    EXPECT_EQ(Play().m_nDifficulty, 0);
    ASSERT_NE(Play().Field(), nullptr);
    EXPECT_EQ(Play().Field()->m_Ball.y, 24);
    EXPECT_LE(Play().Field()->m_nTryesLeft, 10);
    ResetGame();
  }
}

// Pictures of plain, different colours: tiles smaller than the cells, and
// arrow cells of two frames.
class RBThemeTest : public RBGameTest {
 protected:
  void AddPictures() override {
    AddStrip(kTiles, 16, 16, {art::Rgba(0, 200, 0), art::Rgba(0, 0, 200)});
    AddStrip(kBall, 24, 24, {art::Rgba(250, 250, 250)});
    AddStrip(kPointer, 24, 24, {art::Rgba(200, 0, 0), art::Rgba(200, 200, 0)});
    AddStrip(kArrow, 16, 16, {art::Rgba(0, 0, 0)});
    AddStrip(kBack, 480, 704, {art::Rgba(100, 100, 100)});
  }
  void AddStrip(uint32_t id, uint32_t w, uint32_t h, const std::vector<uint32_t>& colours) {
    std::vector<art::RgbaImage> images;
    for (uint32_t colour : colours) images.emplace_back(w, h, colour);
    std::vector<uint8_t> bytes =
        images.size() == 1 ? art::MakeEbm("32_", images[0]) : art::MakeStrip("32_", images, art::kMagenta);
    pictures_[id] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
};

TEST_F(RBThemeTest, ArrowCellsAnimateAndTilesLieOneCellApart) {
  // 16-pixel tiles in 24-pixel cells; the arrow cells change frame every
  // second tick.
  MakeGame("", "animation = 1 1 1 0\ncellSize = 24 24\n");
  Frame(1);
  // The field lies at the screen's (0, 96). The one-way cell is column 4 of
  // row 1; between the tiles of columns 1 and 2 the background shows.
  const ECOLOR back = Pixel(470, 700);
  EXPECT_EQ(Pixel(44, 96 + 4), back) << "a tile of 16 pixels ends 8 pixels before the next cell";
  EXPECT_NE(Pixel(50, 96 + 4), back) << "the next tile starts at the next cell";
  const ECOLOR tile = Pixel(50, 96 + 4);
  std::set<ECOLOR> arrowColours;
  for (int32_t i = 0; i < 4; ++i) {
    const ECOLOR arrow = Pixel(4 * 24 + 20, 96 + 24 + 20);
    EXPECT_NE(arrow, tile) << "the arrow cell is drawn over its tile at its cell";
    arrowColours.insert(arrow);
    Frame(1);
  }
  EXPECT_EQ(arrowColours.size(), 2u) << "the arrow cell runs through its two frames";
}

// The shipped board and pictures, as a pen player meets them: the ball set
// on a cell with a way out on every side, rested until its four arrows
// have faded in; then a tap on every pixel each arrow shows rolls the ball
// that way.
class RBShippedPenTest : public BuiltGameWindowTest<CMiniGame_BaseWnd> {
 protected:
  void SetUp() override {
    BuiltGameWindowTest::SetUp();
    LoadLayouts();
  }
};

TEST_F(RBShippedPenTest, ATapOnEachArrowWhereItShowsRollsTheBallThatWay) {
  info_ = SMiniGameInfo{};
  info_.ID = GID_RB;
  info_.MGID = MakeMGID(GID_RB, 0);
  info_.MGFlags = MGF_FREE_PLAY;
  auto* rb = new CRBGameWnd;
  game_ = rb;
  ASSERT_EQ(rb->Create(IDW_RB_GAME, efcRect{0, 0, 480, 704}, host_.get(), CE_WF_TOPMOST_HIT), 0);
  rb->SetGameInfo(&info_);
  Activate(rb);
  SetFocus(rb);
  Frame(1);
  CRBGame& play = *rb->Play();
  CRBField& field = *play.Field();
  const efcPoint cell = play.Run().g_RBCellSize;
  auto open = [&field](int32_t row, int32_t column) {
    return row >= 0 && column >= 0 && row < field.Height() && column < field.Width() &&
           field.GetCell(row, column) == RB_CELL_EMPTY;
  };
  bool placed = false;
  for (int32_t row = 1; row + 1 < field.Height() && !placed; ++row) {
    for (int32_t column = 1; column + 1 < field.Width() && !placed; ++column) {
      if (!open(row, column) || !open(row - 1, column) || !open(row + 1, column) || !open(row, column - 1) ||
          !open(row, column + 1)) {
        continue;
      }
      field.m_Ball.x = column * cell.x;
      field.m_Ball.y = row * cell.y;
      placed = true;
    }
  }
  ASSERT_TRUE(placed) << "the level has an open cell with open neighbours";
  for (int32_t i = 0; i < 300 && !(play.ArrowsShown() && play.ArrowOpacity() >= 255); ++i) Frame(1);
  ASSERT_TRUE(play.ArrowsShown());
  Frame(1);

  // What the arrows show: the screen with them against the screen without.
  const efcRect board = rb->Field()->GetScreenRect();
  std::vector<ECOLOR> shown;
  for (int32_t y = board.top; y < board.bottom; ++y) {
    for (int32_t x = board.left; x < board.right; ++x) shown.push_back(Pixel(x, y));
  }
  play.OnOtherKey();
  rb->Field()->Invalidate();
  Frame(1);
  // Each arrow shows in the cell it points to (all four empty: no arrow
  // cell's picture moves there).
  struct Way {
    const char* name;
    int32_t dx, dy;
    int32_t pixels = 0;
    int32_t wrong = 0;
  } ways[] = {{"up", 0, -1}, {"down", 0, 1}, {"left", -1, 0}, {"right", 1, 0}};
  const SRBBall resting = field.m_Ball;
  for (Way& way : ways) {
    const int32_t left = board.left + resting.x + way.dx * cell.x;
    const int32_t top = board.top + resting.y + way.dy * cell.y;
    for (int32_t y = top; y < top + cell.y; ++y) {
      for (int32_t x = left; x < left + cell.x; ++x) {
        const size_t at = static_cast<size_t>(y - board.top) * (board.right - board.left) + (x - board.left);
        if (shown[at] == Pixel(x, y)) continue;
        ++way.pixels;
        Tap(x, y);
        const int32_t dx = field.m_Ball.dx > 0 ? 1 : field.m_Ball.dx < 0 ? -1 : 0;
        const int32_t dy = field.m_Ball.dy > 0 ? 1 : field.m_Ball.dy < 0 ? -1 : 0;
        if (dx != way.dx || dy != way.dy) ++way.wrong;
        field.m_Ball = resting;
      }
    }
  }
  for (const Way& way : ways) {
    EXPECT_GT(way.pixels, 0) << "the " << way.name << " arrow shows";
    EXPECT_EQ(way.wrong, 0) << way.wrong << " of the " << way.pixels << " pixels of the " << way.name
                            << " arrow roll the ball another way";
  }
}

TEST_F(RBGameTest, LayoutWithoutLevelsIsRefusedAtCreation) {
  MakeTrainer();
  GamesLayout(RBLayout("", false));
  EXPECT_NE(CreateGame(IDW_RB_GAME), 0);
}

}  // namespace
}  // namespace tovali::test
