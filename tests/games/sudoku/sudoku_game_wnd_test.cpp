// The Sudoku game window and shell on the headless fixture: the waiting
// picture and the level set up on the next tick, a solved board scored and
// finished, the bought pencil marks, mistakes, keys, the tuning kept across
// runs, and a game saved and restored without a new puzzle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/screens/message_box.h"
#include "tests/games/sudoku/sudoku_window_support.h"

namespace tovali::test {
namespace {

class SudokuGameWndTest : public SudokuWindowTest {
 protected:
  // The cost box the bar's one-time button opened, answered.
  void AnswerCostBox(int32_t answer) {
    auto* box = static_cast<CeMessageBox*>(game_->CostBox());
    ASSERT_NE(box, nullptr);
    game_->ProcessMessage(CEM_MSGBOX_RESULT, box, answer);
    box->DeleteWnd();
    FlushDestroyQueue();
  }
  void PressOneTimeFill() { Bar().ProcessMessage(CEM_COMMAND, nullptr, CMD_SUDOKU_ONE_TIME_FILL); }
};

TEST_F(SudokuGameWndTest, TheWaitingPictureComesFirstAndTheLevelOnTheNextTick) {
  ASSERT_NO_FATAL_FAILURE(MakeGame(2));
  EXPECT_EQ(game_->OnKeyDown(2), 1);
  Tick();
  EXPECT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitPending) << "no level before the picture was seen";
  Frame();
  EXPECT_EQ(Pixel(240, 400), 0x030201u) << "the waiting picture covers the board";
  EXPECT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitShown);
  Tap(CellCenter(0, 2).x, CellCenter(0, 2).y);
  EXPECT_EQ(Theme().m_Selection, Cell(4, 4)) << "the pen is held off";
  Tick();
  EXPECT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitDone);
  EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle);
  EXPECT_EQ(GetFocusWnd(), &Board());
  Frame();
  EXPECT_NE(Pixel(240, 400), 0x030201u) << "the board shows from the next frame";
  Tap(CellCenter(0, 2).x, CellCenter(0, 2).y);
  EXPECT_EQ(Theme().m_Selection, Cell(0, 2));
}

TEST_F(SudokuGameWndTest, WithoutAWaitingPictureTheLevelStartsOnTheFirstTick) {
  ASSERT_NO_FATAL_FAILURE(MakeGame(3, {{"sudoku_wait_picture", ""}}));
  Tick();
  EXPECT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitDone);
  EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle);
}

TEST_F(SudokuGameWndTest, ABankThatFailsGivesAGeneratedPuzzleOfTheSameKind) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2, {{"2_puzzle1", "difficulty = 2\npattern_value = 000\n"}}));
  Puzzle().m_CellsField.CountOpen();
  EXPECT_GT(Puzzle().m_CellsField.m_nOpenCount, 0);
  EXPECT_LT(Puzzle().m_CellsField.m_nOpenCount, 81) << "a board with givens, not an empty one";
  EXPECT_TRUE(sudoku_test::IsCompleteGrid(Puzzle().m_OriginalField));
}

TEST_F(SudokuGameWndTest, ASolvedBoardIsScoredAndFinishedOnce) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  PressOneTimeFill();
  ASSERT_NO_FATAL_FAILURE(AnswerCostBox(IDYES));
  Bar().m_nPlayTime = 600;
  const efcPoint last = FillAllButOne();
  Bar().m_nMistakesLeft = 5;
  Theme().m_Selection = last;
  Board().SetDigit(SolutionAt(last.y, last.x));
  Tick();
  EXPECT_EQ(info_.PlayerScore, 40000 - 6000 - 4000 - 2400);
  EXPECT_EQ(info_.PlayerDistance, 40000);
  EXPECT_EQ(info_.PlayerTime, 600);
  EXPECT_EQ(info_.param[0], 5);
  EXPECT_EQ(info_.param[1], 1);
  EXPECT_EQ(info_.param[7], 0);
  Tick(3);
  EXPECT_EQ(Finished(), 1);
}

TEST_F(SudokuGameWndTest, EachYesBuysOneFillOfThePencilMarksAtItsShownCost) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  PressOneTimeFill();
  auto* box = static_cast<CeMessageBox*>(game_->CostBox());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(std::string(CUtf8String(box->BodyText().m_strText).GetText()), "It costs 2400 points");
  ASSERT_NO_FATAL_FAILURE(AnswerCostBox(IDNO));
  EXPECT_EQ(game_->m_nPMCheatUsed, 0);
  EXPECT_EQ(Puzzle().m_CellsField.GetCell(0, 2)->GetCandidateCount(), 0);
  for (int32_t i = 1; i <= 3; ++i) {
    PressOneTimeFill();
    ASSERT_NO_FATAL_FAILURE(AnswerCostBox(IDYES));
    EXPECT_EQ(game_->m_nPMCheatUsed, i);
  }
  // (0, 2): row 5 3 7, column 8 9, box 5 3 6 9 8 leave 1 2 4.
  EXPECT_EQ(Puzzle().m_CellsField.GetCell(0, 2)->GetCandidateCount(), 3);
}

TEST_F(SudokuGameWndTest, EitherAnswerToTheCostBoxGoesOnAtTheBoard) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  for (int32_t answer : {IDNO, IDYES}) {
    game_->FocusTabStop(&Bar().OneTimeFill(), 1);
    PressOneTimeFill();
    SetFocus(&static_cast<CeMessageBox*>(game_->CostBox())->FirstButton());
    ASSERT_NO_FATAL_FAILURE(AnswerCostBox(answer));
    EXPECT_EQ(GetFocusWnd(), &Board()) << "answer " << answer << ": the focus is where the cursor shows it";
  }
}

TEST_F(SudokuGameWndTest, ArrowsCycleOverTheBoardAndTheBarNeverOntoTheTrainer) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  std::vector<CeWnd*> order{&Board()};
  for (const auto& digit : Bar().Digits()) order.push_back(digit.get());
  for (CeWnd* tool : {static_cast<CeWnd*>(&Bar().PencilBox()), static_cast<CeWnd*>(&Bar().Eraser()),
                      static_cast<CeWnd*>(&Bar().OneTimeFill())}) {
    order.push_back(tool);
  }
  const auto count = static_cast<int32_t>(order.size());
  // Along the bar from one end to the other, then one more: the board, not
  // the trainer's buttons that share the tab order (the board keeps the
  // arrows for its cursor from there).
  for (int32_t key : {4, 2, 3, 1}) {
    const bool forward = key == 2 || key == 4;
    int32_t at = forward ? 1 : count - 1;
    game_->FocusTabStop(order[static_cast<size_t>(at)], 1);
    for (int32_t i = 1; i < count - 1; ++i) {
      ASSERT_EQ(game_->OnKeyDown(key), 1);
      at += forward ? 1 : -1;
      ASSERT_EQ(GetFocusWnd(), order[static_cast<size_t>(at)]) << "key " << key << " step " << i;
    }
    ASSERT_EQ(game_->OnKeyDown(key), 1);
    EXPECT_EQ(GetFocusWnd(), &Board()) << "key " << key << " past the bar's end";
  }
}

TEST_F(SudokuGameWndTest, KeysWalkTheTabOrderAwayFromTheBoardAndKeyEightTogglesThePencil) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  game_->FocusTabStop(Bar().Digits()[1].get(), 1);
  EXPECT_EQ(game_->OnKeyDown(4), 1);
  EXPECT_EQ(GetFocusWnd(), Bar().Digits()[2].get());
  EXPECT_EQ(game_->OnKeyDown(1), 1);
  EXPECT_EQ(GetFocusWnd(), Bar().Digits()[1].get());
  EXPECT_EQ(game_->OnKeyDown(5), 0) << "Select belongs to the focused control";
  EXPECT_EQ(game_->OnKeyDown(8), 1);
  EXPECT_TRUE(Theme().m_bPencilMode);
  EXPECT_EQ(GetFocusWnd(), &Board());
  EXPECT_EQ(Board().OnKeyDown(8), 0) << "the board leaves the pencil key to the game window";
  // In pencil mode a digit toggles a mark and counts no step.
  Theme().m_Selection = Cell(0, 2);
  Board().SetDigit(4);
  Tick();
  EXPECT_TRUE(Puzzle().m_CellsField.GetCell(0, 2)->HasCandidate(4));
  EXPECT_EQ(Bar().m_nSteps, 0);
}

TEST_F(SudokuGameWndTest, ATuningValueReadOnceStaysForLaterRuns) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(
      2, {{"sudoku_game_wnd", "rect = 0 96 480 704\nback_img_rect = 0 0 480 704\ng_nSudHardLevelCost = 50000\n"}}));
  ResetGame();
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  const efcPoint last = FillAllButOne();
  Theme().m_Selection = last;
  Board().SetDigit(SolutionAt(last.y, last.x));
  Tick();
  EXPECT_EQ(info_.PlayerDistance, 50000);
  ResetMiniGameTuning();
}

TEST_F(SudokuGameWndTest, ASavedGameComesBackWithoutANewPuzzle) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  Theme().m_Selection = Cell(0, 2);
  Board().SetDigit(1);  // wrong: a step and a mistake
  Tick();
  Theme().m_Selection = Cell(0, 3);
  Board().SetDigit(6);  // right
  game_->OnKeyDown(8);  // pencil on
  Theme().m_Selection = Cell(0, 5);
  Board().SetDigit(2);  // a pencil mark
  PressOneTimeFill();
  ASSERT_NO_FATAL_FAILURE(AnswerCostBox(IDNO));
  Tick(64);
  SIniSectionInfo* saved = AddProfileSection("saved_game");
  ASSERT_EQ(game_->SaveGameState(saved), 1);
  const std::string board = sudoku_test::Values(Puzzle().m_CellsField);

  // The next start has no bank at all: any new puzzle would have to differ.
  ResetGame();
  ResetMiniGameTuning();
  ASSERT_NO_FATAL_FAILURE(MakeGame(2, {{"2_global", ""}, {"2_puzzle1", ""}}));
  ASSERT_EQ(game_->LoadGameState(saved), 0);
  Frame();
  EXPECT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitRestored);
  Tick();
  EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), board);
  EXPECT_EQ(Puzzle().m_CellsField.GetCell(0, 2)->m_nState, SUDOKU_STATE_WRONG);
  EXPECT_TRUE(Puzzle().m_CellsField.GetCell(0, 5)->HasCandidate(2));
  EXPECT_EQ(Bar().m_nPlayTime, 2);
  EXPECT_EQ(Bar().m_nSteps, 2);
  EXPECT_EQ(Bar().m_nMistakesLeft, 1);
  EXPECT_EQ(game_->m_nPMCheatUsed, 0);
  EXPECT_TRUE(Theme().m_bPencilMode);
  EXPECT_EQ(Bar().PencilBox().GetState(), CE_BS_PRESSED);
  EXPECT_EQ(GetFocusWnd(), &Board());

  // A saved puzzle the board refuses: a new level of the saved kind.
  ResetGame();
  SIniSectionInfo* damaged = AddProfileSection("damaged_game");
  damaged->SetInt("m_nDifficulty", 3);
  damaged->SetInt("GetGameMode()", 1);
  damaged->SetString("m_OriginalField", CString(L"not a board"));
  ASSERT_NO_FATAL_FAILURE(MakeGame(3));
  EXPECT_EQ(game_->LoadGameState(damaged), CE_E_FAIL);
  EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle);
  EXPECT_EQ(game_->LoadGameState(nullptr), CE_E_FAIL);
}

}  // namespace
}  // namespace tovali::test
