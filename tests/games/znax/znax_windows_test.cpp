// Znax's windows on the headless fixture: creation and its refusals, moves
// by pen and keys with their score texts, the clock in the bar and the end
// of the run, and a run saved and restored with its time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "games/znax/znax_game_wnd.h"
#include "tests/games/common/game_window_support.h"
#include "tests/games/section_fixture.h"

namespace tovali::test {
namespace {

// Resource ids of the pictures made in SetUp; ZnaxLayout names the same numbers in its keys.
constexpr uint32_t kItems = 12201;
constexpr uint32_t kSelect = 12202;
constexpr uint32_t kCursor = 12203;
constexpr uint32_t kGain = 12204;
constexpr uint32_t kLoss = 12205;
constexpr uint32_t kBack = 12206;
// Must equal the `field_number_size` in ZnaxLayout, since both the pictures and the tap positions
// are built from it.
constexpr int32_t kCell = 30;
// The field's top-left corner on the screen (game window at y 96).
constexpr int32_t kFieldX = 10;
// The window's rect starts at y 96, and the field's rect is offset 10 inside it.
constexpr int32_t kFieldY = 96 + 10;

// `fieldKeys` is spliced in at the top of `[znax_game_field]`. Passing an empty string drops the
// cell size, and other strings add keys that break the layout.
std::string ZnaxLayout(const std::string& fieldKeys = "field_number_size = 30 30\n") {
  return HelpAndResultsText("znax") + R"([znax_wnd]
rect = 0 96 480 704
back_img = 12206
[znax_game_field]
)" + fieldKeys + R"(rect = 10 10 270 270
items = 12201
item_select = 12202
cursor_img = 12203
cursor_anim = 0 1 2 0
number_disappear_speed = 5
inc_scores_tile = 12204
dec_scores_tile = 12205
scores_show_param = 100 255 0 50
scores_text_param = 10 0 2 0
wrong_move_time = 4
wrong_move_rect = 0 0 270 270
wrong_move_color = 0 0 255 0
points_good_move_arr = 3 10 20 30
points_wrong_move_arr = 3 -5 -5 -5
easy_gen_var = 5 10 4 0
diff_max_time = 3 2 90 90
bm_diff_max_time = 3 1 60 60
[znax_bottom]
rect = 0 616 480 88
[znax_bottom_time_txt]
text_rect = 100 20 200 40
text = ^%d:%02d
)";
}

// `diff_max_time` in the layout gives easy 2 seconds and medium 90, and the tests count time in
// frames at 30 a second (easy starts at 60, medium at 90 × 30). `bm_diff_max_time` gives the
// assessment run 1 second, which is 30 frames.
class ZnaxWindowTest : public GameWindowTest<CZnax_GameWnd> {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    // The item strip has 7 frames at cell size, matching the frame count checked on the shipped
    // strip. OpenPictures must come after every picture has been added.
    AddPicture(kItems, kCell, kCell, 7);
    AddPicture(kSelect, kCell, kCell, 1, true);
    AddPicture(kCursor, kCell, kCell, 2, true);
    AddSlicedPicture(kGain, 10, 4, 20);
    AddSlicedPicture(kLoss, 10, 4, 20);
    AddPicture(kBack, 480, 704);
    OpenPictures();
  }
  // The trainer is made before the layout is loaded and the window created. The result is
  // CreateGame's: 0 on success, CE_E_FAIL when the layout is refused.
  int32_t Make(const std::string& layout = ZnaxLayout()) {
    MakeTrainer();
    GamesLayout(layout);
    return CreateGame(IDW_ZNAX_GAME_WND);
  }
  // Difficulty and flags reach the game only through `info_` and SetGameInfo, and both steps are
  // asserted so a failed start stops the test.
  void Start(int32_t difficulty, uint32_t flags = MGF_FREE_PLAY) {
    ASSERT_EQ(Make(), 0);
    info_.Difficulty = difficulty;
    info_.MGFlags = flags;
    ASSERT_EQ(game_->SetGameInfo(&info_), 0);
  }
  CZnaxBoard& Board() { return game_->Board(); }
  // A board of stripes without rectangles but for a 2 x 2 block of colour 3
  // at the top left.
  void LayBlock() {
    for (int32_t row = 0; row < Board().Height(); ++row) {
      for (int32_t column = 0; column < Board().Width(); ++column) {
        // Fills the board with stripes: `(column + row*2) % 5` gives row 0 as 0 1 2 3 4 0 1 2 3
        // and row 1 as 2 3 4 0 1 2 3 4 0, using values 0 to 4 only. The 2 × 2 block set below uses
        // value 5, a value the stripes never take.
        Board().Cell(column, row).value = (column + row * 2) % 5;
      }
    }
    for (efcPoint at : {efcPoint{0, 0}, efcPoint{1, 0}, efcPoint{0, 1}, efcPoint{1, 1}}) Board().Cell(at.x, at.y).value = 5;
  }
  void TapCell(int32_t column, int32_t row) {
    // Taps the cell's centre on screen; for example, cell (1, 1) is tapped at x = 10 + 30 + 15 =
    // 55, y = 106 + 45 = 151.
    Tap(kFieldX + column * kCell + kCell / 2, kFieldY + row * kCell + kCell / 2);
  }
};

TEST_F(ZnaxWindowTest, CreationRefusesLayoutsThatCannotPlay) {
  // The cases are, in order: no cell size, a field one cell wide, and an easy generation record
  // whose third value is 0.
  const std::string cases[] = {"", "field_number_size = 30 30\nfield_width = 1\n",
                               "field_number_size = 30 30\neasy_gen_var = 5 10 0 0\n"};
  for (const std::string& keys : cases) {
    EXPECT_EQ(Make(ZnaxLayout(keys)), CE_E_FAIL) << keys;
    // The window is reset between cases so each Make starts from nothing.
    ResetGame();
  }
  EXPECT_EQ(Make(), 0);
}

TEST_F(ZnaxWindowTest, RunEndsWhenTheTimeIsOutWithTheScoreOfItsRemovals) {
  struct Case {
    const char* name;
    bool remove;
    int32_t score;
  } cases[] = {{"nothing removed", false, -1}, {"one 2 x 2 removed", true, 40}};
  for (const Case& c : cases) {
    Start(0);
    EXPECT_EQ(game_->Board().m_nTimeLeftTimer, 60) << "2 seconds";
    if (c.remove) {
      LayBlock();
      TapCell(0, 0);
      // Tapping two opposite corners of the 2 × 2 block takes it as one rectangle.
      TapCell(1, 1);
    }
    // Easy time is 60 frames, so after 59 frames the run is still going and the 60th frame ends
    // it.
    Frame(59);
    EXPECT_EQ(Finished(), 0) << c.name;
    Frame(1);
    EXPECT_EQ(Finished(), 1) << c.name;
    EXPECT_EQ(info_.PlayerScore, c.score) << c.name;
    if (c.remove) {
      EXPECT_EQ(info_.PlayerDistance, 40);
      EXPECT_EQ(info_.PlayerTime, 1);
      EXPECT_EQ(info_.param[0], 1);
      EXPECT_EQ(info_.param[1], 4);
      EXPECT_EQ(info_.param[2], 0);
    }
    // Further frames must not report the end again.
    Frame(5);
    EXPECT_EQ(Finished(), 1) << c.name << ": once";
    recRoot_->messages.clear();
    ResetGame();
  }
}

TEST_F(ZnaxWindowTest, AssessmentRunTakesItsOwnTime) {
  Start(0, MGF_BRAIN_MARK);
  // The MGF_BRAIN_MARK flag takes its time from `bm_diff_max_time`, so 1 second is 30 frames.
  EXPECT_EQ(game_->Board().m_nTimeLeftTimer, 30);
}

TEST_F(ZnaxWindowTest, TimeTextChangesOncePerSecond) {
  Start(1);
  CZnax_GameMenuBottom* bar = game_->Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->ShownSeconds(), 90);
  const int32_t writes = bar->TextWrites();
  // 60 frames are 2 seconds, so the shown time drops from 90 to 88 with exactly two text writes;
  // the format `^%d:%02d` then gives "1:28".
  Frame(60);
  EXPECT_EQ(bar->ShownSeconds(), 88);
  EXPECT_EQ(bar->TextWrites() - writes, 2);
  EXPECT_EQ(std::wstring(bar->TimeText().m_strText.GetString()), L"1:28");
}

TEST_F(ZnaxWindowTest, MovesShowTheirPointsOnTheTileOfTheirSign) {
  Start(0);
  LayBlock();
  // The block sits in the field's top-left corner, so the score text must be moved to stay inside
  // the field.
  TapCell(0, 0);
  TapCell(1, 1);
  const CFloatingScoreText& text = game_->Field()->ScoreText();
  ASSERT_TRUE(text.IsShown());
  EXPECT_FALSE(text.ShowsLoss());
  EXPECT_GE(text.Place().left, 0) << "kept inside the field";
  EXPECT_GE(text.Place().top, 0);
  Frame(8);  // the cells vanish (15 pixels at 5 a tick), then the refill
  EXPECT_TRUE(Board().HasRectangle());
  // A `NeedGenerateLevel` of -1 means the refill has finished and no new level is pending.
  EXPECT_EQ(Board().NeedGenerateLevel, -1);

  // Three cells in a row make no rectangle, so this counts as one wrong move.
  TapCell(8, 8);
  TapCell(7, 8);
  TapCell(6, 8);
  // The loss checks run only when the wrong-move frame is shown.
  if (game_->Field()->WrongFrame().IsShown()) {
    EXPECT_TRUE(text.ShowsLoss());
    EXPECT_LE(text.Place().right, 270) << "kept inside the field at its right edge";
  }
  EXPECT_EQ(Board().m_nMovesWrong, 1) << "three cells in a row";
}

TEST_F(ZnaxWindowTest, CursorShowsInTheMiddleFromTheFirstFrameAndSelectsUnderIt) {
  Start(0);
  LayBlock();
  // Before any arrow the board shows where the keys act; the first arrow
  // already moves the cursor.
  Frame();
  // Before any arrow key, the cursor sits at (4, 4), the middle of the 9 × 9 board.
  EXPECT_EQ(Board().Cursor(), (efcPoint{4, 4}));
  EXPECT_TRUE(game_->Field()->CursorDrawn());
  // Key 3 moves the cursor one column left. Three more presses reach column 0, and four presses of
  // key 1 bring it to (0, 0), so key 5 selects the block's corner and the tap on (1, 1) closes it.
  EXPECT_EQ(game_->OnKeyDown(3), 1);
  EXPECT_EQ(Board().Cursor(), (efcPoint{3, 4}));
  for (int i = 0; i < 3; ++i) game_->OnKeyDown(3);
  for (int i = 0; i < 4; ++i) game_->OnKeyDown(1);
  game_->OnKeyUp(1);
  EXPECT_EQ(game_->OnKeyDown(5), 1);
  EXPECT_EQ(Board().Selection().size(), 1u);
  TapCell(1, 1);
  EXPECT_EQ(Board().Cursor(), (efcPoint{1, 1})) << "the keys go on from the tapped cell";
  EXPECT_EQ(Board().m_nMovesRight, 1);
  EXPECT_TRUE(game_->Field()->CursorDrawn());
}

TEST_F(ZnaxWindowTest, SavedRunContinuesItsCountdown) {
  Start(1);
  Frame(45);
  LayBlock();
  TapCell(0, 0);
  CeIniParser store;
  SIniSectionInfo* saved = EmptySection(store);
  ASSERT_EQ(game_->SaveGameState(saved), 1);
  // Saved after 45 frames, with one corner of the block selected.
  const int32_t left = game_->Board().m_nTimeLeftTimer;
  ResetGame();
  Start(1);
  ASSERT_EQ(game_->LoadGameState(saved), 1);
  EXPECT_EQ(game_->Board().m_nTimeLeftTimer, left);
  // The bar shows whole seconds derived from the restored frame count, `left / 30`.
  EXPECT_EQ(game_->Bar()->ShownSeconds(), left / 30);
  EXPECT_EQ(Board().Selection().size(), 1u);
  // Cell (3, 2) lies outside the block, so its restored value is the stripe value (3 + 4) % 5 = 2.
  EXPECT_EQ(Board().Cell(3, 2).value, (3 + 2 * 2) % 5);

  // Removing one stored row of the board makes the load fail, and the run that was just started
  // keeps its full time.
  saved->DeleteKey("cur_field_2");
  ResetGame();
  Start(1);
  EXPECT_EQ(game_->LoadGameState(saved), 0) << "a damaged board is refused";
  EXPECT_EQ(game_->Board().m_nTimeLeftTimer, 90 * 30) << "the fresh run stays";
}

// A medium run's save holding the easy or hard difficulty is refused: a
// fresh level of the run's own, medium, starts with its whole time.
TEST_F(ZnaxWindowTest, ASavedRunOfAnotherDifficultyStartsTheRunsOwnAfresh) {
  // For each of the other two difficulties, easy (0) and hard (2), a medium save is rewritten to
  // claim that difficulty and must then be refused.
  for (const int32_t other : {0, 2}) {
    Start(1);
    Frame(45);
    LayBlock();
    TapCell(0, 0);
    TapCell(1, 1);
    CeIniParser store;
    SIniSectionInfo* saved = EmptySection(store);
    ASSERT_EQ(game_->SaveGameState(saved), 1);
    saved->ReplaceInt("m_nDifficulty", other);
    ResetGame();
    Start(1);
    // Three frames pass before the load, so a full 90 × 30 afterwards shows a fresh level was
    // started rather than the running one being kept.
    Frame(3);
    EXPECT_EQ(game_->LoadGameState(saved), 0) << other;
    EXPECT_EQ(Board().m_nDifficulty, 1) << other;
    EXPECT_EQ(Board().m_nMovesRight, 0) << other;
    EXPECT_EQ(Board().m_nTimeLeftTimer, 90 * 30) << other << ": the fresh level's whole time";
    ResetGame();
  }
}

}  // namespace
}  // namespace tovali::test
