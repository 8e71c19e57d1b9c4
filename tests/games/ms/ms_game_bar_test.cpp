// MS's bottom bar: the mode pair, the zoom buttons, the clock and the mines
// left, as a player taps and plays.
#include <gtest/gtest.h>

#include "tests/games/ms/ms_window_support.h"

namespace tovali::test {
namespace {

using MSBarTest = MSWindowTest;

// The bar starts at y = 96 + 616 on the screen.
constexpr int32_t kBarTop = 96 + 616;

TEST_F(MSBarTest, ModePairSwitchesBetweenOpeningAndFlagging) {
  MakeGame(0);
  EXPECT_TRUE(Bar().FlagCheckBox().m_bShown);
  EXPECT_FALSE(Bar().FieldCheckBox().m_bShown);
  Tap(40, kBarTop + 40);  // the flag check box
  EXPECT_EQ(Play().m_bFlagMode, 1);
  EXPECT_TRUE(Bar().FieldCheckBox().m_bShown);
  EXPECT_FALSE(Bar().FlagCheckBox().m_bShown);
  Tick();
  EXPECT_EQ(Play().m_bFlagMode, 1) << "the hidden flag check box keeps the mode";
  Tap(40, kBarTop + 40);  // now the field check box
  Tick();
  EXPECT_EQ(Play().m_bFlagMode, 0);
  EXPECT_TRUE(Bar().FlagCheckBox().m_bShown);

  // Key 8 switches too, also in the zoomed view; a new level is in open mode.
  game_->ZoomIn();
  EXPECT_EQ(game_->OnKeyDown(8), 1);
  EXPECT_EQ(Play().m_bFlagMode, 1);
  EXPECT_TRUE(Field().Theme().IsZoomed());
  Tick();
  EXPECT_EQ(Play().m_bFlagMode, 1);
  game_->StartLevel(0, 0);
  EXPECT_EQ(Play().m_bFlagMode, 0);
  EXPECT_TRUE(Bar().FlagCheckBox().m_bShown);
}

TEST_F(MSBarTest, ZoomButtonsSwapAndAnyKeyLeavesTheZoom) {
  MakeGame(1);
  Tap(130, kBarTop + 40);
  EXPECT_TRUE(Field().Theme().IsZoomed());
  EXPECT_TRUE(Bar().UnzoomButton().m_bShown);
  EXPECT_FALSE(Bar().ZoomButton().m_bShown);
  game_->OnKeyDown(2);
  EXPECT_FALSE(Field().Theme().IsZoomed());
  EXPECT_TRUE(Bar().ZoomButton().m_bShown);
  EXPECT_FALSE(Field().Theme().CursorShown()) << "the key only left the zoom";
  Tap(130, kBarTop + 40);
  Tap(130, kBarTop + 40);
  EXPECT_FALSE(Field().Theme().IsZoomed());
}

TEST_F(MSBarTest, ClockAndMinesLeftFollowThePlay) {
  MakeGame(0);
  Board({"*.*....", ".......", ".......", ".......", ".......", ".......", "......."});
  Tick();
  EXPECT_TRUE(Bar().TimeText().m_strText == L"00:00:00");
  Tick(30);
  EXPECT_TRUE(Bar().TimeText().m_strText == L"00:00:01");
  EXPECT_TRUE(Bar().MinesText().m_strText == L"2") << "the bare number beside the bomb picture";
  Bar().SetFlagMode();
  TapCell(5, 5);
  TapCell(5, 6);
  TapCell(6, 6);
  Tick();
  EXPECT_TRUE(Bar().MinesText().m_strText == L"-1") << "more flags than bombs left";
  Bar().SetOpenMode();
  TapCell(0, 0);
  Tick();
  EXPECT_TRUE(Bar().MinesText().m_strText == L"-2");
  TapCell(0, 2);
  Tick();
  ASSERT_TRUE(Play().IsOver());
  EXPECT_TRUE(Bar().MinesText().m_strText == L"0") << "nothing left once play is over";
}

TEST_F(MSBarTest, DifficultyOutsideTheThreeScoresNothing) {
  MakeGame(5);
  EXPECT_EQ(Play().Field().Width(), -1) << "no board for an unknown difficulty";
  Play().m_nRightAnswersCount = 10;
  Play().m_nPlayTime = 100;
  EXPECT_EQ(Play().CalcScore(), 0);
}

}  // namespace
}  // namespace tovali::test
