// The Sudoku game window and shell on the headless fixture: the waiting
// picture and the level set up on the next tick, a solved board scored and
// finished, the bought pencil marks, mistakes, keys, the tuning kept across
// runs, and a game saved and restored without a new puzzle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/common/saved_counters.h"
#include "gui/screens/message_box.h"
#include "platform/debug.h"
#include "tests/games/results_check.h"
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
  EXPECT_EQ(FocusLookFault(), "") << "the card that takes the keys is the one look";
  EXPECT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitShown);
  Tap(CellCenter(0, 2).x, CellCenter(0, 2).y);
  EXPECT_EQ(Theme().m_Selection, Cell(4, 4)) << "the pen is held off";
  Frame();
  EXPECT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitDone);
  EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle);
  EXPECT_EQ(GetFocusWnd(), &Board());
  EXPECT_NE(Pixel(240, 400), 0x030201u) << "the board shows in the frame that set it up";
  EXPECT_TRUE(Theme().m_bCursorShown) << "and its cursor with it";
  EXPECT_EQ(FocusLookFault(), "");
  Tap(CellCenter(0, 2).x, CellCenter(0, 2).y);
  EXPECT_EQ(Theme().m_Selection, Cell(0, 2));
}

TEST_F(SudokuGameWndTest, WithoutAWaitingPictureTheLevelStartsOnTheFirstTick) {
  ASSERT_NO_FATAL_FAILURE(MakeGame(3, {{"sudoku_wait_picture", ""}}));
  Tick();
  EXPECT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitDone);
  EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle);
}

TEST_F(SudokuGameWndTest, ABankThatFailsGivesAGeneratedPuzzleAtLeastAsHardAsMedium) {
  // The shipped rules: medium asks for 10 slicing placements and 13
  // singles at least; the rows past it ask for nothing.
  const std::string any = "rule1max = 81\nrule2max = 81\nrule3max = 81\nrule4max = 81\nrule5max = 81\n";
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2, {{"2_puzzle1", "difficulty = 2\npattern_value = 000\n"},
                                              {"diflev_0", "rule1min = 37\nrule1max = 50\n"},
                                              {"diflev_1", "rule1min = 10\nrule1max = 40\nrule2min = 13\nrule2max = 40\n"},
                                              {"diflev_2", any}}));
  Puzzle().m_CellsField.CountOpen();
  EXPECT_GE(Puzzle().m_CellsField.m_nOpenCount, 23) << "as many open cells as a medium puzzle has at least";
  EXPECT_LT(Puzzle().m_CellsField.m_nOpenCount, 81) << "a board with givens, not an empty one";
  EXPECT_TRUE(sudoku_test::IsCompleteGrid(Puzzle().m_OriginalField));
  EXPECT_EQ(game_->m_nDifficulty, 2) << "scored as the hard run it is";
}

// An easy or medium generation that fails deals a bank puzzle: the board is
// never left empty, and the run keeps its difficulty. Easy's row here has a
// range upside down; medium has no row, which cannot tell it apart.
TEST_F(SudokuGameWndTest, AFailedEasyOrMediumGenerationDealsABankPuzzle) {
  for (int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    ASSERT_NO_FATAL_FAILURE(MakePlayingGame(kind, {{"diflev_0", "rule1min = 50\nrule1max = 36\n"}}));
    EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle);
    EXPECT_TRUE(sudoku_test::IsCompleteGrid(Puzzle().m_OriginalField));
    EXPECT_EQ(game_->m_nDifficulty, kind);
    ResetGame();
  }
}

// A generation runs a slice of its steps a tick behind the waiting picture:
// the game takes no key and its clock stands until the puzzle is whole.
// Here medium asks for more singles than a board has cells, so every
// attempt is made and fails, and the bank's puzzle comes after them.
TEST_F(SudokuGameWndTest, AGenerationRunsOverTicksBehindTheWaitingPicture) {
  ASSERT_NO_FATAL_FAILURE(MakeGame(1, {{"diflev_0", "rule1min = 37\nrule1max = 50\n"},
                                       {"diflev_1", "rule2min = 82\nrule2max = 90\n"}}));
  Frame();
  Tick();
  ASSERT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitMaking);
  Tick(3);
  Frame();
  EXPECT_EQ(Pixel(240, 400), 0x030201u) << "the waiting picture stays";
  Tap(CellCenter(0, 2).x, CellCenter(0, 2).y);
  EXPECT_EQ(game_->OnKeyDown(2), CE_KEY_TAKEN);
  EXPECT_EQ(Theme().m_Selection, Cell(4, 4)) << "the pen or a key reached the board";
  EXPECT_GT(TickWhileMaking(), 50) << "every attempt in one frame";
  ASSERT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitDone);
  EXPECT_EQ(Bar().m_nPlayTime, 0) << "the clock ran while the puzzle was made";
  EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle);
  EXPECT_EQ(GetFocusWnd(), &Board());
  Frame();
  EXPECT_NE(Pixel(240, 400), 0x030201u) << "the board shows from the next frame";
}

// The program closed behind the waiting picture saves a whole puzzle, which
// the next start takes back as it is; the window that saved it plays it.
// Medium's row here is never met, so the making outlasts the first tick and
// the save deals the bank's puzzle after the last attempt.
TEST_F(SudokuGameWndTest, ARunSavedWhileItsPuzzleIsMadeComesBackWhole) {
  const Sections rules = {{"diflev_0", "rule1min = 37\nrule1max = 50\n"},
                          {"diflev_1", "rule2min = 82\nrule2max = 90\n"}};
  ASSERT_NO_FATAL_FAILURE(MakeGame(1, rules));
  Frame();
  Tick();
  ASSERT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitMaking);
  SIniSectionInfo* saved = AddProfileSection("saved_game");
  ASSERT_EQ(game_->SaveGameState(saved), 1);
  EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle);
  EXPECT_TRUE(sudoku_test::IsCompleteGrid(Puzzle().m_OriginalField));
  EXPECT_EQ(TickWhileMaking(), 1) << "play begins on the next tick";
  EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle);

  ResetGame();
  ASSERT_NO_FATAL_FAILURE(MakeGame(1, rules));
  ASSERT_EQ(game_->LoadGameState(saved), 0);
  EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle);
  EXPECT_EQ(Bar().m_nPlayTime, 0);
}

// The program closed in the first frames of play, behind the waiting
// picture before the level is dealt, saves a run with no puzzle and the
// bar's fresh zeros: the next start brings it back there, says nothing, and
// deals the level as a fresh run does. Only those zeros come back so: a run
// before its level that claims a limit, a step or a second was never played.
TEST_F(SudokuGameWndTest, ARunSavedBeforeItsLevelIsDealtComesBackBehindThePicture) {
  // Every kind saves the same keys before its level: generated and bank ones.
  for (int32_t kind = 0; kind <= kSudokuLastKind; ++kind) {
    SCOPED_TRACE(kind);
    ASSERT_NO_FATAL_FAILURE(MakeGame(kind));
    Frame();
    SIniSectionInfo* early = AddProfileSection("early_game");
    early->Clear();
    ASSERT_EQ(game_->SaveGameState(early), 1);
    ResetGame();
    ResetGameTuning();
    ASSERT_NO_FATAL_FAILURE(MakeGame(kind));
    EDebugClearCapture();
    EXPECT_EQ(game_->LoadGameState(early), 0);
    EXPECT_EQ(EDebugCaptured(), "");
    EXPECT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitPending);
    ResetGame();
    ResetGameTuning();
  }

  ASSERT_NO_FATAL_FAILURE(MakeGame(2));
  Frame();
  ASSERT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitShown);
  SIniSectionInfo* saved = AddProfileSection("saved_game");
  ASSERT_EQ(game_->SaveGameState(saved), 1);
  ASSERT_EQ(saved->GetInt("GetGameMode()", -1), 0);
  ASSERT_EQ(saved->GetInt("m_nMistakesAll", -1), 0);

  ResetGame();
  ASSERT_NO_FATAL_FAILURE(MakeGame(2));
  EDebugClearCapture();
  ASSERT_EQ(game_->LoadGameState(saved), 0);
  EXPECT_EQ(EDebugCaptured(), "");
  EXPECT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitPending);
  Frame();
  EXPECT_EQ(Pixel(240, 400), 0x030201u) << "the waiting picture, as the run was left";
  Tick();
  TickWhileMaking();
  EXPECT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitDone);
  EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle);
  EXPECT_EQ(Bar().m_nMistakesAll, kSudokuMistakeLimit);
  EXPECT_EQ(GetFocusWnd(), &Board());

  const struct {
    const char* key;
    int32_t value;
  } played[] = {{"m_nMistakesAll", kSudokuMistakeLimit}, {"m_nMistakesLeft", 1}, {"m_nSteps", 1},
                {"m_nPlayTime", 3},  {"m_nPMCheatUsed", 1}, {"m_dwPencilOn", 1}};
  for (const auto& c : played) {
    SCOPED_TRACE(c.key);
    SIniSectionInfo* claimed = AddProfileSection("claimed_game");
    claimed->Clear();
    const char* key = nullptr;
    const char* value = nullptr;
    for (int offset = saved->EnumKeys(&key, &value, 0); offset > 0; offset = saved->EnumKeys(&key, &value, offset)) {
      claimed->SetString(key, CString(value));
    }
    claimed->DeleteKey(c.key);
    claimed->SetInt(c.key, c.value);
    ResetGame();
    ASSERT_NO_FATAL_FAILURE(MakeGame(2));
    EXPECT_EQ(game_->LoadGameState(claimed), CE_E_FAIL);
    EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle) << "a fresh level";
  }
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

TEST_F(SudokuGameWndTest, TheMistakeThatReachesTheLimitLosesTheRun) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  Bar().m_nMistakesAll = 2;
  Theme().m_Selection = Cell(0, 2);
  Board().SetDigit(1);  // wrong
  Tick();
  EXPECT_EQ(Bar().m_nMistakesLeft, 1);
  EXPECT_EQ(game_->m_nGameOverFlag, 0) << "one below the limit plays on";
  Theme().m_Selection = Cell(0, 3);
  Board().SetDigit(1);  // wrong again: the limit
  EXPECT_EQ(Bar().m_nMistakesLeft, 2);
  EXPECT_EQ(game_->m_nGameOverFlag, -1);
  EXPECT_EQ(info_.PlayerScore, -1);
  Tick(2);
  EXPECT_EQ(Finished(), 1);
}

TEST_F(SudokuGameWndTest, ARestoredRunKeepsItsBoughtFillsAndPaysForThem) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  PressOneTimeFill();
  ASSERT_NO_FATAL_FAILURE(AnswerCostBox(IDYES));
  SIniSectionInfo* saved = AddProfileSection("saved_game");
  ASSERT_EQ(game_->SaveGameState(saved), 1);
  ResetGame();
  ResetGameTuning();
  ASSERT_NO_FATAL_FAILURE(MakeGame(2));
  ASSERT_EQ(game_->LoadGameState(saved), 0);
  EXPECT_EQ(game_->m_nPMCheatUsed, 1);
  Bar().m_nPlayTime = 600;
  const efcPoint last = FillAllButOne();
  Theme().m_Selection = last;
  Board().SetDigit(SolutionAt(last.y, last.x));
  Tick();
  EXPECT_EQ(info_.PlayerScore, 40000 - 6000 - 2400);
  EXPECT_EQ(info_.param[1], 1);
}

// Every counter at the most a real hard run reaches comes back, and the
// solved run's results panel adds up: the clock stops at its longest, steps
// are one a frame, mistakes stop one short of the limit, fills at the most
// the panel counts.
TEST_F(SudokuGameWndTest, ARunAtTheBoundsOfEveryCounterIsRestoredAndItsPanelAddsUp) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  SIniSectionInfo* saved = AddProfileSection("saved_game");
  ASSERT_EQ(game_->SaveGameState(saved), 1);
  const struct {
    const char* key;
    int32_t value;
  } bounds[] = {{"m_nPlayTime", kMostPlaySeconds - 1}, {"m_nSteps", kMostRunMoves},
                {"m_nMistakesLeft", kSudokuMistakeLimit - 1}, {"m_nPMCheatUsed", 99999},
                {"g_dwValidationResult", 1}};
  for (const auto& bound : bounds) saved->ReplaceInt(bound.key, bound.value);
  ResetGame();
  ResetGameTuning();
  ASSERT_NO_FATAL_FAILURE(MakeGame(2));
  ASSERT_EQ(game_->LoadGameState(saved), 0);
  Tick(90);
  EXPECT_EQ(Bar().m_nPlayTime, kMostPlaySeconds) << "the clock stops at its longest";
  const efcPoint last = FillAllButOne();
  Theme().m_Selection = last;
  Board().SetDigit(SolutionAt(last.y, last.x));
  Tick();
  ASSERT_EQ(info_.param[kSudokuMistakes], kSudokuMistakeLimit - 1);
  ExpectPanelAddsUp("sudoku_show_results", info_, 2);
}

// One rule for a saved run that fails any check: refused whole, and a new
// level of the run's own kind (never the saved one) starts with fresh
// counters.
TEST_F(SudokuGameWndTest, ASavedRunThatFailsACheckIsRefusedWhole) {
  struct Case {
    const char* what;
    const char* key;
    int32_t value;
    int32_t runKind;
    int32_t freshKind;
  } cases[] = {
      {"a kind no board is set up for", "m_nDifficulty", 7, 2, 2},
      {"a negative kind", "m_nDifficulty", -1, 2, 2},
      {"another variant's kind", "m_nDifficulty", 3, 2, 2},
      {"a negative play time", "m_nPlayTime", -5, 2, 2},
      {"a mistake limit of 0", "m_nMistakesAll", 0, 2, 2},
      {"mistakes already at the limit", "m_nMistakesLeft", kSudokuMistakeLimit, 2, 2},
      {"negative mistakes", "m_nMistakesLeft", -1, 2, 2},
      {"a negative count of bought fills", "m_nPMCheatUsed", -1, 2, 2},
      {"the same on a run of the last kind", "m_nPMCheatUsed", -1, 3, 3},
      {"more bought fills than the results line counts", "m_nPMCheatUsed", 100000, 2, 2},
      {"bought fills in a kind whose bar sells none", "m_nPMCheatUsed", 1, 3, 3},
      // The clock wrapped once it passed 2147483647 and the run scored as if
      // it had taken a second.
      {"a play time at the top of the range", "m_nPlayTime", 2147483647, 2, 2},
      {"a play time past the longest the clock counts", "m_nPlayTime", kMostPlaySeconds + 1, 1, 1},
      {"more digits set than frames played", "m_nSteps", kMostRunMoves + 1, 2, 2},
      {"a mistake limit past the level's", "m_nMistakesAll", kSudokuMistakeLimit + 1, 2, 2},
      {"a pencil neither on nor off", "m_dwPencilOn", 2, 2, 2},
      {"a game mode no level starts", "GetGameMode()", 2, 2, 2},
      {"automatic marks neither on nor off", "g_dwAutoPencilmarks", 2, 2, 2},
      {"wrong values neither shown nor hidden", "g_dwShowWrongValues", -1, 2, 2},
      {"a validation result no check writes", "g_dwValidationResult", 5, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(MakePlayingGame(c.runKind));
    Theme().m_Selection = Cell(0, 2);
    Board().SetDigit(1);  // a mistake and a step the refused run must not bring back
    Tick(64);
    SIniSectionInfo* saved = AddProfileSection("saved_game");
    saved->Clear();
    ASSERT_EQ(game_->SaveGameState(saved), 1);
    saved->DeleteKey(c.key);
    saved->SetInt(c.key, c.value);
    ResetGame();
    ResetGameTuning();
    ASSERT_NO_FATAL_FAILURE(MakeGame(c.runKind));
    EXPECT_EQ(game_->LoadGameState(saved), CE_E_FAIL);
    EXPECT_EQ(game_->m_nDifficulty, c.freshKind);
    EXPECT_EQ(sudoku_test::Values(Puzzle().m_CellsField), sudoku_test::kPuzzle) << "a fresh level";
    EXPECT_EQ(Bar().m_nMistakesAll, kSudokuMistakeLimit);
    EXPECT_EQ(Bar().m_nMistakesLeft, 0);
    EXPECT_EQ(Bar().m_nPlayTime, 0);
    EXPECT_EQ(Bar().m_nSteps, 0);
    EXPECT_EQ(game_->m_nPMCheatUsed, 0);
    ResetGame();
  }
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

// The bar is an area of its own: the arrows walk its digits and tools by
// where they stand and never leave it (for the board, whose cursor takes
// them there, nor for the trainer's buttons); Tab leads on to the top bar,
// Shift+Tab back to the board, and from the board Tab enters the bar at its
// first digit.
TEST_F(SudokuGameWndTest, ArrowsStayInTheBarAndTheAreaKeysLeadToTheBoardAndTheTopBar) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  CSudokuGameMenuBottom& bar = Bar();
  auto digit = [&bar](int32_t i) -> CeWnd* { return bar.Digits()[static_cast<size_t>(i)].get(); };
  CeWnd* pencil = &bar.PencilBox();
  CeWnd* eraser = &bar.Eraser();
  struct Step {
    CeWnd* from;
    int32_t code;
    CeWnd* to;
  };
  const Step steps[] = {
      {digit(1), CE_KEY_RIGHT, digit(2)}, {digit(1), CE_KEY_LEFT, digit(0)}, {digit(8), CE_KEY_RIGHT, digit(8)},
      {digit(0), CE_KEY_UP, digit(0)},    {digit(0), CE_KEY_DOWN, pencil},  {pencil, CE_KEY_RIGHT, eraser},
      {eraser, CE_KEY_UP, digit(3)},      {pencil, CE_KEY_DOWN, pencil},
      {digit(4), CE_KEY_PREVIOUS_AREA, &Board()}, {&Board(), CE_KEY_NEXT_AREA, digit(0)},
  };
  for (const Step& step : steps) {
    game_->FocusTabStop(step.from, 1);
    ASSERT_EQ(game_->OnKeyDown(step.code), 1);
    EXPECT_EQ(GetFocusWnd(), step.to) << "key " << step.code;
  }
  game_->FocusTabStop(digit(4), 1);
  ASSERT_EQ(game_->OnKeyDown(CE_KEY_NEXT_AREA), 1);
  ASSERT_NE(GetFocusWnd(), nullptr);
  ASSERT_NE(GetTrainer(), nullptr);
  EXPECT_EQ(GetFocusWnd()->GetParent(), &GetTrainer()->TopWnd()) << "the top bar";
}

// Select on a cell hands the keys to the digit pad while the cell stays
// chosen: from there the area keys still reach the top bar and come back
// (the trainer's buttons are in the game window's order, which hears them).
TEST_F(SudokuGameWndTest, AfterSelectOnACellTheAreaKeysStillReachTheTopBar) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  ASSERT_NE(GetTrainer(), nullptr);
  CeWnd* digit1 = Bar().Digits()[0].get();
  const auto onTopBar = [] {
    return GetFocusWnd() != nullptr && GetFocusWnd()->GetParent() == &GetTrainer()->TopWnd();
  };
  game_->FocusBoard();
  ASSERT_EQ(game_->OnKeyDown(CE_KEY_SELECT), 1);
  EXPECT_EQ(GetFocusWnd(), digit1) << "Select on a cell goes on to the digit 1";
  ASSERT_EQ(game_->OnKeyDown(CE_KEY_NEXT_AREA), 1);
  EXPECT_TRUE(onTopBar()) << "Tab from the digit pad";
  ASSERT_EQ(game_->OnKeyDown(CE_KEY_PREVIOUS_AREA), 1);
  EXPECT_EQ(GetFocusWnd(), digit1) << "Shift+Tab from the top bar";
  ASSERT_EQ(game_->OnKeyDown(CE_KEY_PREVIOUS_AREA), 1);
  EXPECT_EQ(GetFocusWnd(), &Board()) << "Shift+Tab from the digit pad";
  ASSERT_EQ(game_->OnKeyDown(CE_KEY_PREVIOUS_AREA), 1);
  EXPECT_TRUE(onTopBar()) << "Shift+Tab from the board";
  ASSERT_EQ(game_->OnKeyDown(CE_KEY_NEXT_AREA), 1);
  EXPECT_EQ(GetFocusWnd(), &Board()) << "Tab from the top bar";
}

TEST_F(SudokuGameWndTest, KeysWalkTheTabOrderAwayFromTheBoardAndKeyEightTogglesThePencil) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2));
  game_->FocusTabStop(Bar().Digits()[1].get(), 1);
  EXPECT_EQ(game_->OnKeyDown(CE_KEY_RIGHT), 1);
  EXPECT_EQ(GetFocusWnd(), Bar().Digits()[2].get());
  EXPECT_EQ(game_->OnKeyDown(CE_KEY_LEFT), 1);
  EXPECT_EQ(GetFocusWnd(), Bar().Digits()[1].get());
  EXPECT_EQ(game_->OnKeyDown(CE_KEY_SELECT), 0) << "Select belongs to the focused control";
  EXPECT_EQ(game_->OnKeyDown(CE_KEY_SECOND), 1);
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
  ResetGameTuning();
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
  ResetGameTuning();
  ASSERT_NO_FATAL_FAILURE(MakeGame(2, {{"2_global", ""}, {"2_puzzle1", ""}}));
  ASSERT_EQ(game_->LoadGameState(saved), 0);
  Frame();
  EXPECT_EQ(game_->m_nWaitState, CSudokuGameWnd::kWaitRestored);
  EXPECT_TRUE(Theme().m_bCursorShown) << "the restored board shows its cursor from its first frame";
  EXPECT_EQ(FocusLookFault(), "");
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
