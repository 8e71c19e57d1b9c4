// MS's game window: the tuning it reads, the result it writes, the pause
// before the game finishes, the keys it routes, and a run saved and
// restored at every point a player may leave it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/games/ms/ms_window_support.h"

namespace tovali::test {
namespace {

using MSGameTest = MSWindowTest;

constexpr std::initializer_list<const char*> kEasyBoard = {
    "*......", ".......", ".......", ".......", ".......", "......*", "*....**"};

TEST_F(MSGameTest, ClearedEasyBoardScoresAsTheRulesSay) {
  MakeGame(0);
  Board(kEasyBoard);
  Tick(60 * 30);
  TapCell(2, 3);  // the flood opens every safe cell: 49 - 5 = 44
  ASSERT_TRUE(Play().IsOver());
  EXPECT_EQ(info_.PlayerScore, 44 * 500 - 60 * 10);
  EXPECT_EQ(info_.PlayerScore, 21400);
  EXPECT_EQ(info_.PlayerDistance, 21400);
  EXPECT_EQ(info_.PlayerTime, 60);
  EXPECT_EQ(info_.param[0], 44);
  EXPECT_EQ(info_.param[1], 0);
  for (int32_t row = 0; row < 7; ++row) {
    for (int32_t column = 0; column < 7; ++column)
      EXPECT_TRUE(Play().Field().IsOpened(row, column));
  }
}

TEST_F(MSGameTest, TuningComesFromTheWindowSection) {
  MakeGame(
      1, "g_nMedXFieldSize = 12\ng_nMedBombsOnField = 20\ng_nMedEmptyCellCxf = 7\nMS_PAUSE = 0\n");
  EXPECT_EQ(Play().Field().Width(), 12);
  EXPECT_EQ(Play().Field().Height(), 10);
  EXPECT_EQ(Play().Field().m_nBombsCount, 20);
  EXPECT_EQ(Play().m_nRightCfx, 7);
  EXPECT_EQ(Play().m_nWrongCfx, -1200) << "a missing key keeps the default";
  Board({"*...........", "............", "............", "............", "............",
         "............", "............", "............", "............", "............"});
  TapCell(5, 5);
  ASSERT_TRUE(Play().IsOver());
  Tick();  // a pause of 0 or less counts as one tick
  EXPECT_EQ(Finished(), 1);
}

TEST_F(MSGameTest, GameFinishesWhenThePauseAfterTheResultRunsOut) {
  struct Case {
    const char* pause;
    int32_t ticks;
  } cases[] = {{"MS_PAUSE = 1\n", 1}, {"", 60}};
  for (const Case& c : cases) {
    MakeGame(0, c.pause);
    Board(kEasyBoard);
    TapCell(2, 3);
    ASSERT_TRUE(Play().IsOver());
    const int32_t score = info_.PlayerScore;
    Tick(c.ticks - 1);
    EXPECT_EQ(Finished(), 0) << c.ticks;
    Tick();
    EXPECT_EQ(Finished(), 1) << c.ticks;
    EXPECT_EQ(info_.PlayerScore, score) << "the clock ran on, the result stays";
    recRoot_->messages.clear();
    ResetGame();
  }
}

TEST_F(MSGameTest, KeysReachTheFieldOnlyWhileItOrTheWindowHoldsTheFocus) {
  MakeGame(0);
  EXPECT_EQ(GetFocusWnd(), &Field());
  game_->OnKeyDown(1);
  EXPECT_TRUE(Field().Theme().CursorShown());
  EXPECT_EQ(game_->OnKeyDown(9), 1);  // on to the next tab stop: a button
  EXPECT_NE(GetFocusWnd(), &Field());
  EXPECT_FALSE(Field().Theme().CursorShown());
  const SMSCellPos before = Field().Theme().View().Cursor();
  EXPECT_EQ(game_->OnKeyDown(5), 0);
  EXPECT_EQ(game_->OnKeyDown(2), 1);
  EXPECT_EQ(Field().Theme().View().Cursor(), before);
  EXPECT_EQ(game_->OnRawKeyDown(1, 0), 0);

  // A pen on the bar leaves the keys with the game window: the board takes
  // them back at once and shows its cursor where it stood.
  SetFocus(nullptr);
  Frame();
  EXPECT_EQ(GetFocusWnd(), &Field());
  EXPECT_TRUE(Field().Theme().CursorShown());
  EXPECT_EQ(Field().Theme().View().Cursor(), before);
  EXPECT_EQ(FocusLookFault(), "");
  EXPECT_EQ(WholeRepaintDifference(), "");
}

// A run saved at each point a player may leave it, restored into a new
// game window as the shell does it (a fresh level first, then the load).
TEST_F(MSGameTest, RunIsRestoredWhereverItWasSaved) {
  enum class Point { kBeforeFirstTap, kMidGame, kDuringPause };
  for (Point point : {Point::kBeforeFirstTap, Point::kMidGame, Point::kDuringPause}) {
    MakeGame(0);
    if (point != Point::kBeforeFirstTap) Board(kEasyBoard);
    Tick(45);
    if (point == Point::kMidGame) {
      Bar().SetFlagMode();
      TapCell(0, 0);
      Bar().SetOpenMode();
      TapCell(6, 6);
      Bar().SetFlagMode();
    }
    if (point == Point::kDuringPause) {
      TapCell(2, 3);
      Tick(20);
    }
    SIniSectionInfo* section = AddProfileSection("save_mg_manager");
    ASSERT_EQ(game_->SaveGameState(section), 1);
    std::vector<int32_t> cells;
    for (int32_t row = 0; row < 7; ++row) {
      for (int32_t column = 0; column < 7; ++column)
        cells.push_back(Play().Field().Cell(row, column).flags);
    }
    const int32_t firstClick = Play().bFirstClick;
    const int32_t flagMode = Play().m_bFlagMode;
    const int32_t seconds = Play().m_nPlayTime;
    const int32_t right = Play().m_nRightAnswersCount;
    ResetGame();

    MakeGame(0);
    ASSERT_EQ(game_->LoadGameState(section), 1);
    const CMSField& field = Play().Field();
    EXPECT_EQ(Play().bFirstClick, firstClick);
    EXPECT_EQ(Play().m_nPlayTime, seconds);
    EXPECT_EQ(Play().m_nRightAnswersCount, right);
    EXPECT_EQ(Play().m_bFlagMode, flagMode);
    EXPECT_EQ(Bar().FieldCheckBox().m_bShown != 0, flagMode != 0) << "the pair shows the mode";
    for (int32_t row = 0; row < 7; ++row) {
      for (int32_t column = 0; column < 7; ++column)
        EXPECT_EQ(field.Cell(row, column).flags, cells[row * 7 + column]);
    }
    EXPECT_EQ(field.BombsToPlace(), point == Point::kBeforeFirstTap);
    if (point == Point::kDuringPause) {
      Tick(39);
      EXPECT_EQ(Finished(), 0);
      Tick();
      EXPECT_EQ(Finished(), 1) << "the pause goes on from where it was saved";
    } else {
      Frame();
      EXPECT_TRUE(Field().Theme().CursorShown()) << "the restored board shows its cursor from its first frame";
      EXPECT_EQ(FocusLookFault(), "");
      EXPECT_EQ(WholeRepaintDifference(), "");
      Bar().SetOpenMode();
      TapCell(3, 3);
      EXPECT_GT(Play().m_nRightAnswersCount, right) << "play goes on";
    }
    recRoot_->messages.clear();
    ResetGame();
    GetAppContext().m_Profile.FreeAll();
    profileFile_ = GetAppContext().m_Profile.NewFile(1, -1);
  }
}

// A refused run starts a fresh board of the run's own difficulty (its
// variant's, which prices the results panel), whatever the save claimed.
TEST_F(MSGameTest, ARefusedRunGivesAFreshBoardOfTheRunsOwnDifficulty) {
  struct Case {
    const char* what;
    int32_t saved;
    const char* cells;
  } cases[] = {
      {"a damaged board of another variant", 2, "2 1 0 1 0"},
      {"a damaged board of the run's own", 1, "2 1 0 1 0"},
      {"one past hard, the board sound", 3, nullptr},
      {"another variant's, the board sound", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeGame(1);
    SIniSectionInfo* section = AddProfileSection("save_mg_manager");
    section->Clear();
    ASSERT_EQ(game_->SaveGameState(section), 1);
    section->DeleteKey("m_nDifficulty");
    section->SetInt("m_nDifficulty", c.saved);
    if (c.cells != nullptr) {
      section->DeleteKey("ms_saved_field");
      section->SetValue("ms_saved_field", c.cells);
    }
    EXPECT_EQ(game_->LoadGameState(section), 1);
    EXPECT_EQ(game_->m_nDifficulty, 1);
    EXPECT_EQ(Play().m_nDifficulty, 1);
    EXPECT_EQ(Play().Field().Width(), 10);
    EXPECT_EQ(Play().bFirstClick, 1);
    EXPECT_TRUE(Play().Field().BombsToPlace());
    ResetGame();
  }
  MakeGame(1);
  EXPECT_EQ(game_->LoadGameState(nullptr), 0);
}

}  // namespace
}  // namespace tovali::test
