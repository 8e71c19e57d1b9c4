// Numbers' windows on the headless fixture: a board played to its end and
// the result, the accept lock and key repeat, the cursor and target shown
// only while the game holds the keys, the floating score text, the task
// text, and a run saved and restored (a damaged one starting afresh).
#include <gtest/gtest.h>

#include <string>

#include "resources/ini_parser.h"
#include "tests/games/numbers/numbers_window_support.h"
#include "tests/games/section_fixture.h"

namespace tovali::test {
namespace {

using NumbersWindows = NumbersWindowTest;

// One 7 below the easy start cell (4, 2).
constexpr std::initializer_list<const char*> kOneSeven = {
    "#########", "#########", "#-------#", "#---7---#", "#-------#", "#-------#", "#-------#", "#########", "#########"};

// A copy of a saved run to edit, in a store of its own.
SIniSectionInfo* CopyOf(const SIniSectionInfo& section, CeIniParser& store) {
  SIniSectionInfo* copy = EmptySection(store);
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = 0; (offset = section.EnumKeys(&key, &value, offset)) != -1;) copy->SetValue(key, value);
  return copy;
}

TEST_F(NumbersWindows, ClearingTheBoardWritesTheResultAndFinishes) {
  MakeGame(0);
  LayBoard(kOneSeven);
  Board().SetTargetDigit(3);
  Tick(150);
  EXPECT_EQ(game_->OnKeyDown(5), 1);  // 7 is not 3: a wrong move
  EXPECT_EQ(Board().m_nMovesWrong, 1);
  EXPECT_EQ(Finished(), 0);
  Tick(3);
  Board().SetTargetDigit(7);
  game_->OnKeyDown(5);
  ASSERT_EQ(Finished(), 1);
  EXPECT_EQ(info_.PlayerTime, 5);
  EXPECT_EQ(info_.param[0], 1);
  EXPECT_EQ(info_.param[1], 1);
  EXPECT_EQ(info_.param[2], 1);
  EXPECT_EQ(info_.PlayerDistance, 10 - 5);
  EXPECT_EQ(info_.PlayerScore, 10 - 5 + 5 * -1);
}

TEST_F(NumbersWindows, SelectTwiceWithinTwoTicksAcceptsOnceAndArrowsRepeat) {
  MakeGame(0);
  LayBoard(kOneSeven);
  Board().SetTargetDigit(3);
  game_->OnKeyDown(5);
  game_->OnKeyDown(5);
  EXPECT_EQ(Board().m_nMovesWrong, 1);
  Tick(1);
  game_->OnKeyDown(5);
  EXPECT_EQ(Board().m_nMovesWrong, 1) << "one tick on, the press still bounces";
  Tick(1);
  game_->OnKeyDown(5);
  EXPECT_EQ(Board().m_nMovesWrong, 2);
  Tick(2);
  Tap(370, 96 + 500 + 40);  // the bar's accept button
  EXPECT_EQ(Board().m_nMovesWrong, 3);

  game_->OnKeyDown(4);
  EXPECT_EQ(Board().Cursor(), (efcPoint{5, 2}));
  Tick(10);
  EXPECT_EQ(Board().Cursor(), (efcPoint{5, 2}));
  Tick(1);
  EXPECT_EQ(Board().Cursor(), (efcPoint{6, 2})) << "11 ticks after the press";
  Tick(6);
  EXPECT_EQ(Board().Cursor(), (efcPoint{7, 2})) << "then every 6";
  game_->OnKeyUp(4);
  Tick(20);
  EXPECT_EQ(Board().Cursor(), (efcPoint{7, 2}));
}

TEST_F(NumbersWindows, CursorAndTargetShowOnlyWhileTheGameHoldsTheKeysAndThePenGivesThemBack) {
  MakeGame(0);
  LayBoard(kOneSeven);
  Field().Invalidate();
  Frame();
  const efcPoint start = CellCentre(4, 2);
  EXPECT_NE(Pixel(start.x, start.y), NumbersFrameColor(10)) << "the target digit is drawn at the cursor";

  Activate(recRoot_.get());
  const int32_t level = Board().TargetCell().level;
  Frame(4);
  EXPECT_EQ(Pixel(start.x, start.y), NumbersFrameColor(10));
  EXPECT_EQ(Board().TargetCell().level, level) << "no blinking while another window is active";

  const efcPoint free = CellCentre(2, 5);
  PenDown(free.x, free.y);
  EXPECT_EQ(GetActiveWnd(), game_.get());
  EXPECT_EQ(GetFocusWnd(), game_.get());
  EXPECT_EQ(Board().Cursor(), (efcPoint{2, 5}));
  PenMove(CellCentre(4, 3).x, CellCentre(4, 3).y);  // a digit: the nearest free cell
  PenUp(CellCentre(4, 3).x, CellCentre(4, 3).y);
  EXPECT_EQ(Board().Cursor(), (efcPoint{3, 3}));
  EXPECT_EQ(Board().m_nMovesDone + Board().m_nMovesWrong, 0) << "the pen never plays";
}

TEST_F(NumbersWindows, ScoreTextShowsItsSignOnItsOwnTileInsideTheField) {
  // Hard: no good points in the table (it has two entries), wrong -7.
  MakeGame(2);
  LayBoard({"--------7", "--------3", "---------", "---------", "---------", "---------", "---------", "---------",
            "---------"});
  Board().MoveCursorToCell(8, 2);
  Board().SetTargetDigit(5);
  game_->OnKeyDown(5);
  const CFloatingScoreText& text = Field().ScoreText();
  ASSERT_TRUE(text.IsShown());
  EXPECT_TRUE(text.ShowsLoss());
  EXPECT_EQ(Board().m_nTotalScores, -7);
  EXPECT_EQ(text.Place().right, 270) << "moved left to stay inside";
  EXPECT_GE(text.Place().left, 0);
  Frame();
  const efcRect& place = text.Place();
  const uint32_t shown = Pixel(kFieldLeft + place.left + 2, kFieldTop + place.bottom - 3);
  EXPECT_GT(shown & 0xFF, (shown >> 16) & 0xFF) << "orange over the cell, not blue";
  EXPECT_EQ(shown, ERgb(255, 128, 0)) << "solid from its first frame: the cell beneath does not show through";

  Tick(3);
  Board().SetTargetDigit(3);
  game_->OnKeyDown(5);
  ASSERT_EQ(Board().m_nMovesDone, 1);
  EXPECT_TRUE(text.IsShown());
  EXPECT_FALSE(text.ShowsLoss()) << "a gain of 0 shows \"0\" on the gain tile";
  EXPECT_EQ(Board().m_nTotalScores, -7);
  Tick(3);
  EXPECT_EQ(text.Opacity(), 250) << "rises to the top";
  // The digits stand in a light ring, readable over any cell.
  Frame(0);
  int32_t ring = 0;
  for (int32_t y = text.Place().top; y < text.Place().bottom; ++y) {
    for (int32_t x = text.Place().left; x < text.Place().right; ++x) {
      const uint32_t pixel = Pixel(kFieldLeft + x, kFieldTop + y);
      if ((pixel & 0xFF) >= 245 && ((pixel >> 8) & 0xFF) >= 245 && ((pixel >> 16) & 0xFF) >= 245) ++ring;
    }
  }
  EXPECT_GT(ring, 4);
  // On its way out it stays solid until it goes: the target digit blinking
  // in the cursor's cell beneath must not read as one of its digits.
  Tick(2);
  ASSERT_TRUE(text.IsShown());
  EXPECT_LT(text.Opacity(), 250);
  Frame(0);
  EXPECT_EQ(Pixel(kFieldLeft + text.Place().left + 2, kFieldTop + text.Place().bottom - 3), ERgb(0, 0, 255));
  Tick(4);
  EXPECT_FALSE(text.IsShown()) << "and goes";
}

TEST_F(NumbersWindows, TaskTextNamesTheSumsThatReachTheTarget) {
  MakeGame(0);
  Board().SetTargetDigit(7);
  Bar().UpdateTask(&Field());
  EXPECT_EQ(std::wstring(Bar().TaskText().m_strText.GetString()), L"Sums 7, 17, 27");
}

TEST_F(NumbersWindows, RunIsRestoredAsSavedAndARefusedOneStartsAFreshBoardOfTheRunsDifficulty) {
  MakeGame(1);
  Tick(95);
  SIniSectionInfo* section = AddProfileSection("save_mg_manager");
  ASSERT_EQ(game_->SaveGameState(section), 1);
  const int32_t target = Board().GetTargetDigit();
  ResetGame();

  MakeGame(1);
  ASSERT_EQ(game_->LoadGameState(section), 1);
  EXPECT_EQ(game_->m_nDifficulty, 1);
  EXPECT_EQ(game_->m_dwTimer, 95u);
  EXPECT_EQ(Board().GetTargetDigit(), target);
  EXPECT_EQ(Board().Cursor(), (efcPoint{4, 1}));
  EXPECT_EQ(Board().DigitsLeft(), 25);
  const std::wstring sums = std::to_wstring(target) + L", " + std::to_wstring(target + 10);
  EXPECT_NE(std::wstring(Bar().TaskText().m_strText.GetString()).find(sums), std::wstring::npos);
  ResetGame();

  // An easy run refused, whatever its save claims: a fresh easy board (15
  // digits), priced as the easy variant's results panel prices it.
  struct Case {
    const char* what;
    int32_t savedDifficulty;
    const char* row3;
  } cases[] = {
      {"a damaged board saved as hard", 2, "#1x23456#"},
      {"a difficulty past hard", 7, nullptr},
      {"a sound board of another variant", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CeIniParser store;
    SIniSectionInfo* saved = CopyOf(*section, store);
    saved->DeleteKey("m_nDifficulty");
    saved->SetInt("m_nDifficulty", c.savedDifficulty);
    if (c.row3 != nullptr) {
      saved->DeleteKey("cur_field_3");
      saved->SetValue("cur_field_3", c.row3);
    }
    MakeGame(0);
    EXPECT_EQ(game_->LoadGameState(saved), 0);
    EXPECT_EQ(game_->m_nDifficulty, 0);
    EXPECT_EQ(Board().m_nDifficulty, 0);
    EXPECT_EQ(Board().DigitsLeft(), 15) << "a new easy board";
    EXPECT_EQ(game_->m_dwTimer, 0u);
    ResetGame();
  }

  // The window's own keys: the clock stops at its longest, and a run plays
  // its one level. Past either, a fresh board of the run's difficulty.
  struct Key {
    const char* key;
    int32_t value;
    bool restored;
  } keys[] = {
      {"m_dwTimer", kMostTimerTicks, true},
      {"m_dwTimer", kMostTimerTicks + 1, false},
      {"m_nLevelNum", 1, true},
      {"m_nLevelNum", 2, false},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(std::string(k.key) + " = " + std::to_string(k.value));
    CeIniParser store;
    SIniSectionInfo* saved = CopyOf(*section, store);
    saved->ReplaceInt(k.key, k.value);
    MakeGame(1);
    EXPECT_EQ(game_->LoadGameState(saved), k.restored ? 1 : 0);
    EXPECT_EQ(game_->m_dwTimer, k.restored && std::string(k.key) == "m_dwTimer" ? static_cast<uint32_t>(k.value)
                                : (k.restored ? 95u : 0u));
    ResetGame();
  }

  // A run saved without its difficulty is the run's own: a medium board, not
  // an easy one priced as medium.
  CeIniParser store;
  SIniSectionInfo* saved = CopyOf(*section, store);
  saved->DeleteKey("m_nDifficulty");
  MakeGame(1);
  EXPECT_EQ(game_->LoadGameState(saved), 1);
  EXPECT_EQ(Board().m_nDifficulty, 1);
  EXPECT_EQ(Board().DigitsLeft(), 25);
}

}  // namespace
}  // namespace tovali::test
