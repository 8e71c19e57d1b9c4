// CR's game window on the shared headless fixture with the shipped layouts
// and pictures: a whole run to its result, the show question's tries, pen and
// reveal, the bar's clock and skip, the how-much answers, saving during a
// question and restoring, and layout data that cannot make a run.
#include "games/cr/cr_game_wnd.h"

#include <gtest/gtest.h>

#include "foundation/result_codes.h"
#include "games/cr/cr_windows.h"
#include "gui/sprite.h"
#include "platform/debug.h"
#include "tests/games/cr/cr_window_support.h"
#include "tests/games/section_fixture.h"

using tovali::test::CRGameTest;
using tovali::test::EmptySection;

namespace {

// Random draws for one round of easy (2 forms, 2 colours, 1 state): the
// count, the forms, the colours, the state, then the kind.
void ScriptEasyRound(tovali::test::TestRandom& random, int32_t kind) { random.Script({1, 0, 0, 0, 0, 0, kind}); }
// The same for medium (3 forms, 3 colours, 2 states).
void ScriptMediumRound(tovali::test::TestRandom& random, int32_t kind) {
  random.Script({0, 0, 0, 0, 0, 0, 0, 0, 0, kind});
}

}  // namespace

TEST_F(CRGameTest, ARunOfRightAnswersScoresItsLevelCost) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  EXPECT_EQ(game_->Model().m_nShowCount, 2);
  EXPECT_EQ(game_->Model().m_nHowmuchCount, 1);
  for (int question = 0; question < 3 && Finished() == 0; ++question) {
    ASSERT_NE(game_->DemoField(), nullptr) << "a round starts by showing the objects";
    Skip();
    ASSERT_EQ(game_->DemoField(), nullptr) << "Skip ends the showing at once";
    EXPECT_FALSE(game_->Bottom()->TimeText().m_bShown);
    ASSERT_TRUE(game_->ShowField() != nullptr || game_->HowmuchField() != nullptr);
    AnswerRightly();
  }
  EXPECT_EQ(Finished(), 1);
  const int32_t right = info_.param[0];
  EXPECT_EQ(info_.param[1], 0);
  EXPECT_GE(right, 3);
  EXPECT_EQ(info_.param[6], 1000 / right / 10 * 10);
  EXPECT_EQ(info_.PlayerScore, right * info_.param[6]);
  EXPECT_EQ(info_.PlayerDistance, info_.PlayerScore);
  EXPECT_EQ(info_.PlayerTime, game_->Model().m_Clock.m_nPlayTime);
}

TEST_F(CRGameTest, TheWorkedExampleScores560) {
  LoadLayouts();
  // Two show questions, then the how-much question.
  ScriptEasyRound(random_, 0);
  ASSERT_NE(StartGame(0), nullptr);
  Skip();
  ScriptEasyRound(random_, 1);  // the next round's draws
  AnswerRightly();
  Skip();
  AnswerRightly();
  Skip();
  ASSERT_NE(game_->HowmuchField(), nullptr) << "the last question left is a how-much one";
  CCR_Clock& clock = game_->Model().m_Clock;
  clock.m_nRightAnswersCount = 3;
  clock.m_nWrongAnswersCount = 0;
  PressAnswer(false);
  PressAnswer(false);
  EXPECT_EQ(clock.m_nWrongAnswersCount, 2) << "each wrong count is counted; the question stays";
  EXPECT_NE(game_->HowmuchField(), nullptr);
  clock.m_nRightAnswersCount = 4;
  clock.m_nPlayTime = 37;
  PressAnswer(true);
  PressAnswer(true);
  PressAnswer(false);
  EXPECT_EQ(clock.m_nRightAnswersCount, 5) << "presses during the done delay change nothing";
  EXPECT_EQ(clock.m_nWrongAnswersCount, 2);
  EXPECT_EQ(Finished(), 0);
  Frame(GameTuning<SCRTuning>().doneShowTimer + 1);
  ASSERT_EQ(Finished(), 1);
  EXPECT_EQ(info_.PlayerScore, 560);
  EXPECT_EQ(info_.param[0], 5);
  EXPECT_EQ(info_.param[1], 2);
  EXPECT_EQ(info_.param[6], 140);
  EXPECT_EQ(info_.param[7], -70);
  EXPECT_EQ(info_.PlayerTime, clock.m_nPlayTime) << "seconds of the bar's clock";
  EXPECT_GE(info_.PlayerTime, 37);
}

TEST_F(CRGameTest, ShowQuestionTriesPenAndReveal) {
  LoadLayouts();
  // Kind 0 (form): every object of the target's form is asked for.
  ScriptEasyRound(random_, 0);
  ASSERT_NE(StartGame(0), nullptr);
  Skip();
  CCR_ShowField* field = game_->ShowField();
  ASSERT_NE(field, nullptr);
  CCR_Round& round = game_->Round();
  int32_t matching = 0, emptyCell = -1;
  for (int32_t cell = 0; cell < kCRCells; ++cell) {
    if (round.Cell(cell) == nullptr) {
      if (emptyCell < 0) emptyCell = cell;
    } else {
      EXPECT_EQ(round.Cell(cell)->m_bHidden, 1) << "every object is covered";
      matching += round.Meets(*round.Cell(cell)) ? 1 : 0;
    }
  }
  ASSERT_GE(matching, 1);
  EXPECT_EQ(field->Question().m_nTriesLeft, matching);
  EXPECT_TRUE(field->TriesText().m_bShown);

  // Just left of and above the grid picks nothing and costs nothing.
  const efcPoint first = CellCentre(0);
  Tap(first.x - g_CRCellSize.width / 2 - 3, first.y);
  Tap(first.x, first.y - g_CRCellSize.height / 2 - 3);
  EXPECT_EQ(field->Question().m_nTriesLeft, matching);
  EXPECT_EQ(round.Cell(0) != nullptr && round.Cell(0)->m_bWrong, false);

  CCR_Clock& clock = game_->Model().m_Clock;
  if (matching > 1) {
    TapCell(emptyCell);
    EXPECT_EQ(clock.m_nWrongAnswersCount, 1) << "an empty cell costs a try";
    TapCell(emptyCell);
    EXPECT_EQ(field->Question().m_nTriesLeft, matching - 1) << "and cannot be picked again";
  }
  AnswerShowQuestion();
  EXPECT_EQ(field->Question().m_bDone, 1);
  const int32_t right = clock.m_nRightAnswersCount;
  EXPECT_GE(right, 1);
  if (emptyCell >= 0) TapCell(emptyCell == 0 ? 29 : 0);
  EXPECT_EQ(clock.m_nRightAnswersCount + clock.m_nWrongAnswersCount, matching) << "input after the last try";

  Frame(GameTuning<SCRTuning>().doneShowTimer - 1);
  EXPECT_FALSE(field->NextButton().m_bShown);
  Frame(1);
  EXPECT_TRUE(field->NextButton().m_bShown) << "revealed after the done delay";
  EXPECT_FALSE(field->TriesText().m_bShown);
  for (int32_t cell = 0; cell < kCRCells; ++cell) {
    if (round.Cell(cell) != nullptr) {
      EXPECT_EQ(round.Cell(cell)->m_bHidden, 0);
    }
  }
  PressNext();
  EXPECT_EQ(game_->ShowField(), nullptr);
  EXPECT_EQ(game_->PendingWnd(), field) << "the finished field waits for the next tick";
  EXPECT_NE(game_->DemoField(), nullptr) << "the next round shows its objects";
  Frame(1);
  EXPECT_EQ(game_->PendingWnd(), nullptr);
  EXPECT_EQ(game_->Model().m_nShowCount, 1);
}

TEST_F(CRGameTest, BarCountsDownAndTheShowingEnds) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  CCRGameMenuBottom* bar = game_->Bottom();
  ASSERT_NE(bar, nullptr);
  EXPECT_STREQ(bar->TimeText().m_strText.GetMultiByte(), "00:05") << "easy shows its objects 5 seconds";
  Frame(30);
  EXPECT_EQ(game_->Model().m_Clock.m_nPlayTime, 1);
  EXPECT_STREQ(bar->TimeText().m_strText.GetMultiByte(), "00:04");
  Frame(4 * 30 - 1);
  EXPECT_NE(game_->DemoField(), nullptr);
  Frame(1);
  EXPECT_EQ(game_->DemoField(), nullptr) << "the countdown ended the showing";
  EXPECT_FALSE(bar->TimeText().m_bShown);
  EXPECT_FALSE(bar->SkipButton().m_bShown);
  EXPECT_TRUE(game_->ShowField() != nullptr || game_->HowmuchField() != nullptr);
  Frame(30);
  EXPECT_EQ(game_->Model().m_Clock.m_nPlayTime, 6) << "the clock runs through the question too";
}

TEST_F(CRGameTest, ATapOnTheShownObjectsEndsNothing) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  Tap(240, 96 + 250);
  Frame(1);
  EXPECT_NE(game_->DemoField(), nullptr);
  EXPECT_EQ(GetFocusWnd(), &game_->Bottom()->SkipButton()) << "the tap gives the keys back to the showing's Skip";
}

// The focus is where the keys act in every phase, with its look: never on
// the bare game window, and never taken from the trainer's top bar (here
// the window holding the game) by a phase that starts while the player
// walks it.
TEST_F(CRGameTest, TheKeysStayWhereThePlayerIsAndComeBackWhereTheyAct) {
  LoadLayouts();
  const int32_t kinds[] = {0, kCRFirstHowmuchKind};
  for (const int32_t kind : kinds) {
    ScriptEasyRound(random_, kind);
    ASSERT_NE(StartGame(0), nullptr);
    SetFocus(host_.get());
    Frame(5 * 30);  // easy's showing time
    ASSERT_EQ(game_->DemoField(), nullptr) << kind << ": the countdown ended the showing";
    EXPECT_EQ(GetFocusWnd(), host_.get()) << kind << ": the question does not take the top bar's keys";
    // Given back to the game (Tab, or the trainer after a pause), the keys
    // reach the question's own control.
    SetFocus(game_);
    if (kind == 0) {
      CCR_ShowField* field = game_->ShowField();
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(GetFocusWnd(), field) << "the grid";
      EXPECT_TRUE(field->Question().m_bCursorShown);
      // The tries used up, then off to the top bar while the answer shows:
      // the revealed grid's Next does not take the keys back.
      for (int32_t i = 0; i < kCRCells && !field->Question().m_bDone; ++i) {
        field->OnKeyDown(5);
        field->OnKeyDown(field->Question().m_nCursorCol == kCRColumns - 1 ? 2 : 4);
      }
      ASSERT_TRUE(field->Question().m_bDone);
      SetFocus(host_.get());
      Frame(GameTuning<SCRTuning>().doneShowTimer + 1);
      ASSERT_TRUE(field->NextButton().m_bShown);
      EXPECT_EQ(GetFocusWnd(), host_.get()) << "Next does not take the top bar's keys";
      SetFocus(game_);
      EXPECT_EQ(GetFocusWnd(), &field->NextButton());
    } else {
      ASSERT_NE(game_->HowmuchField(), nullptr);
      EXPECT_EQ(GetFocusWnd(), &game_->HowmuchField()->Button(0)) << "the first answer";
    }
    game_->DeleteWnd();
    game_ = nullptr;
    FlushDestroyQueue();
  }
}

// A pause in the how-much question takes the keys; Resume gives them back to
// the game window, which hands them on to the answer the player was on, so
// Return answers with it.
TEST_F(CRGameTest, ResumeInTheHowMuchQuestionComesBackToTheFocusedAnswer) {
  LoadLayouts();
  ScriptEasyRound(random_, kCRFirstHowmuchKind);
  ASSERT_NE(StartGame(0), nullptr);
  Skip();
  CCR_HowmuchField* field = game_->HowmuchField();
  ASSERT_NE(field, nullptr);
  ASSERT_GE(field->ButtonCount(), 3);
  EXPECT_EQ(GetFocusWnd(), &field->Button(0));
  SetFocus(&field->Button(2));  // walked there by the arrows
  Frame(1);
  SetFocus(host_.get());  // the pause card
  Frame(2);
  SetFocus(game_);  // Resume
  ASSERT_EQ(GetFocusWnd(), &field->Button(2));
  EKeyAssignments keys;
  EInputState::GetDefaultKeys(&keys);
  SetDefaultKeyMap(keys);
  const CCR_Clock& clock = game_->Model().m_Clock;
  const int32_t answers = clock.m_nRightAnswersCount + clock.m_nWrongAnswersCount;
  KeyPress(EKEY_RETURN);
  EXPECT_EQ(clock.m_nRightAnswersCount + clock.m_nWrongAnswersCount, answers + 1) << "Return answered";
  // A tapped answer keeps the keys too: the next arrow goes on from it.
  PressAnswer(false);
  EXPECT_NE(GetFocusWnd(), game_);
  EXPECT_EQ(GetFocusWnd()->GetParent(), field);
}

TEST_F(CRGameTest, APenPickOnTheGridLeavesTheCursorThere) {
  LoadLayouts();
  ScriptEasyRound(random_, 0);
  ASSERT_NE(StartGame(0), nullptr);
  Skip();
  CCR_ShowField* field = game_->ShowField();
  ASSERT_NE(field, nullptr);
  TapCell(13);
  EXPECT_EQ(GetFocusWnd(), field);
  EXPECT_TRUE(field->Question().m_bCursorShown) << "the grid still shows where the keys act";
  EXPECT_EQ(field->Question().m_nCursorRow, 2);
  EXPECT_EQ(field->Question().m_nCursorCol, 1);
}

TEST_F(CRGameTest, KeysMoveTheCursorAndPick) {
  LoadLayouts();
  ScriptEasyRound(random_, 0);
  ASSERT_NE(StartGame(0), nullptr);
  Skip();
  CCR_ShowField* field = game_->ShowField();
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(GetFocusWnd(), field);
  EXPECT_TRUE(field->Question().m_bCursorShown) << "the focused grid shows its cursor before any key";
  EXPECT_EQ(field->Question().m_nCursorRow, 2);
  EXPECT_EQ(field->Question().m_nCursorCol, 3);
  game_->OnKeyDown(4);
  EXPECT_EQ(field->Question().m_nCursorRow, 2);
  EXPECT_EQ(field->Question().m_nCursorCol, 4) << "the first key acts from row 2, column 3";
  game_->OnKeyDown(4);
  game_->OnKeyDown(4);
  EXPECT_EQ(field->Question().m_nCursorCol, 0) << "wraps round";
  game_->OnKeyUp(4);
  const int32_t tries = field->Question().m_nTriesLeft;
  game_->OnKeyDown(5);
  EXPECT_EQ(field->Question().m_nTriesLeft, tries - 1) << "select picks the cursor's cell";
}

// Two quick Returns on the ringed Skip, in one frame: each acts once. The
// first ends the showing and hands the keys to the grid, which shows its
// cursor at once; the second picks the cell under it.
TEST_F(CRGameTest, TwoReturnsOnSkipInOneFrameSkipAndPick) {
  LoadLayouts();
  ScriptEasyRound(random_, 0);
  ASSERT_NE(StartGame(0), nullptr);
  ASSERT_EQ(GetFocusWnd(), &game_->Bottom()->SkipButton());
  EKeyAssignments keys;
  EInputState::GetDefaultKeys(&keys);
  SetDefaultKeyMap(keys);
  KeyPress(EKEY_RETURN);
  CCR_ShowField* field = game_->ShowField();
  ASSERT_NE(field, nullptr) << "Skip ended the showing";
  ASSERT_EQ(GetFocusWnd(), field);
  EXPECT_TRUE(field->Question().m_bCursorShown) << "the grid shows where Return picks";
  const int32_t tries = field->Question().m_nTriesLeft;
  ASSERT_GT(tries, 0);
  KeyPress(EKEY_RETURN);
  EXPECT_EQ(field->Question().m_nTriesLeft, tries - 1) << "the second press picks";
}

// One Return on Skip, its press and release in frames of their own as a
// real keyboard gives them, acts once however they fall around the end of
// the showing: it ends the showing (or finds it ended by the clock) and
// never also picks a cell of the grid that took the keys.
TEST_F(CRGameTest, OneReturnOnSkipActsOnceAroundTheEndOfTheShowing) {
  LoadLayouts();
  EKeyAssignments keys;
  EInputState::GetDefaultKeys(&keys);
  SetDefaultKeyMap(keys);
  const int32_t showing = 5 * 30;  // easy's showing time in ticks
  const struct {
    const char* what;
    int32_t before;   // frames from the start to the press
    int32_t between;  // frames between press and release
  } rows[] = {
      {"pressed and released at once", 5, 0},
      {"held for a frame", 5, 1},
      {"held for a second", 5, 30},
      {"held over the end of the showing", showing - 3, 10},
      {"pressed in the showing's last frame", showing - 1, 1},
      {"released in the frame the showing ends", showing - 2, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ScriptEasyRound(random_, 0);
    ASSERT_NE(StartGame(0), nullptr);
    Frame(row.before);
    if (GetFocusWnd() != &game_->Bottom()->SkipButton()) {
      ADD_FAILURE() << "Skip holds the keys before the press";
    }
    KeyDown(EKEY_RETURN);
    Frame(row.between);
    KeyUp(EKEY_RETURN);
    Frame(1);
    CCR_ShowField* field = game_->ShowField();
    ASSERT_NE(field, nullptr) << "the showing ended";
    EXPECT_EQ(field->Question().m_nRightPicks + field->Question().m_nWrongPicks, 0) << "no cell picked";
    EXPECT_EQ(GetFocusWnd(), field);
    game_->DeleteWnd();
    game_ = nullptr;
    FlushDestroyQueue();
  }
}

TEST_F(CRGameTest, SaveDuringAShowQuestionAndRestore) {
  LoadLayouts();
  ScriptMediumRound(random_, 0);
  ASSERT_NE(StartGame(1), nullptr);
  // Both how-much questions were answered, one of them wrongly first.
  game_->Model().m_nHowmuchCount = 0;
  CCR_Clock& clock = game_->Model().m_Clock;
  clock.m_nRightAnswersCount = 2;
  clock.m_nWrongAnswersCount = 1;
  Skip();
  ASSERT_NE(game_->ShowField(), nullptr);
  CCR_Round& round = game_->Round();
  for (int32_t cell = 0; cell < kCRCells; ++cell) {
    if (round.Cell(cell) != nullptr && round.Meets(*round.Cell(cell))) {
      TapCell(cell);
      break;
    }
  }
  EXPECT_EQ(clock.m_nRightAnswersCount, 3);
  const int32_t playTime = clock.m_nPlayTime;

  CeIniParser store;
  SIniSectionInfo* section = EmptySection(store);
  ASSERT_EQ(game_->SaveGameState(section), 1);
  EXPECT_EQ(clock.m_nRightAnswersCount, 3) << "the running game keeps its picks";
  EXPECT_EQ(section->GetInt("m_nRightAnswersCount", -1), 2) << "the save leaves the open question out";
  EXPECT_EQ(section->GetInt("m_nShowCount", -1), 3);
  EXPECT_EQ(section->GetInt("m_nDifficulty", -1), 1);

  game_->DeleteWnd();
  game_ = nullptr;
  FlushDestroyQueue();
  ASSERT_NE(StartGame(1), nullptr);
  ASSERT_EQ(game_->LoadGameState(section), 1);
  EXPECT_EQ(game_->Model().m_Clock.m_nRightAnswersCount, 2);
  EXPECT_EQ(game_->Model().m_Clock.m_nWrongAnswersCount, 1);
  EXPECT_EQ(game_->Model().m_Clock.m_nPlayTime, playTime);
  EXPECT_EQ(game_->Model().m_nShowCount, 3) << "the open question is asked again";
  EXPECT_EQ(game_->Model().m_nHowmuchCount, 0);
  EXPECT_NE(game_->DemoField(), nullptr) << "a fresh round";
  EXPECT_STREQ(game_->Bottom()->TimeText().m_strText.GetMultiByte(), "00:05");
}

TEST_F(CRGameTest, SaveInTheDelayAfterARightHowMuchAnswerCountsItOnce) {
  LoadLayouts();
  ScriptEasyRound(random_, kCRFirstHowmuchKind);
  ASSERT_NE(StartGame(0), nullptr);
  Skip();
  ASSERT_NE(game_->HowmuchField(), nullptr);
  // Both show questions were answered: six right picks.
  game_->Model().m_nShowCount = 0;
  CCR_Clock& clock = game_->Model().m_Clock;
  clock.m_nRightAnswersCount = 6;
  PressAnswer(true);
  ASSERT_EQ(clock.m_nRightAnswersCount, 7);
  Frame(2);
  ASSERT_NE(game_->HowmuchField(), nullptr) << "saved while the done delay runs";
  const int32_t howmuchLeft = game_->Model().m_nHowmuchCount;

  CeIniParser store;
  SIniSectionInfo* section = EmptySection(store);
  ASSERT_EQ(game_->SaveGameState(section), 1);
  EXPECT_EQ(section->GetInt("m_nHowmuchCount", -1), howmuchLeft) << "the question is still open";
  EXPECT_EQ(section->GetInt("m_nRightAnswersCount", -1), 6) << "so its answer is not in the save";

  game_->DeleteWnd();
  game_ = nullptr;
  FlushDestroyQueue();
  ASSERT_NE(StartGame(0), nullptr);
  ASSERT_EQ(game_->LoadGameState(section), 1);
  EXPECT_EQ(game_->Model().m_Clock.m_nRightAnswersCount, 6);
  EXPECT_EQ(game_->Model().m_nHowmuchCount, howmuchLeft) << "asked again, to be counted once";
}

// The run's first question a how-much one, answered wrongly and saved before
// its right answer (the program closed there): the question is asked again,
// so its wrong answers are left out as an open show question's picks are,
// and the run comes back instead of being refused for wrong answers no
// closed question holds.
TEST_F(CRGameTest, WrongAnswersToAnOpenHowMuchQuestionAreLeftOutOfTheSave) {
  LoadLayouts();
  ScriptEasyRound(random_, kCRFirstHowmuchKind);
  ASSERT_NE(StartGame(0), nullptr);
  Skip();
  ASSERT_NE(game_->HowmuchField(), nullptr);
  CCR_Clock& clock = game_->Model().m_Clock;
  PressAnswer(false);
  Frame(2);
  PressAnswer(false);
  Frame(2);
  ASSERT_EQ(clock.m_nWrongAnswersCount, 2);
  const int32_t showLeft = game_->Model().m_nShowCount;
  const int32_t howmuchLeft = game_->Model().m_nHowmuchCount;

  CeIniParser store;
  SIniSectionInfo* section = EmptySection(store);
  ASSERT_EQ(game_->SaveGameState(section), 1);
  EXPECT_EQ(clock.m_nWrongAnswersCount, 2) << "the running game keeps its answers";
  EXPECT_EQ(section->GetInt("m_nWrongAnswersCount", -1), 0);

  game_->DeleteWnd();
  game_ = nullptr;
  FlushDestroyQueue();
  ASSERT_NE(StartGame(0), nullptr);
  EDebugClearCapture();
  ASSERT_EQ(game_->LoadGameState(section), 1);
  EXPECT_EQ(EDebugCaptured(), "");
  EXPECT_EQ(game_->Model().m_Clock.m_nWrongAnswersCount, 0);
  EXPECT_EQ(game_->Model().m_nShowCount, showLeft);
  EXPECT_EQ(game_->Model().m_nHowmuchCount, howmuchLeft) << "asked again";
}

TEST_F(CRGameTest, ADamagedSaveKeepsTheFreshStart) {
  LoadLayouts();
  ASSERT_NE(StartGame(0), nullptr);
  CeIniParser store;
  SIniSectionInfo* section = EmptySection(store);
  section->SetInt("m_nDifficulty", 9);
  section->SetInt("m_nShowCount", 1);
  EXPECT_EQ(game_->LoadGameState(section), 0);
  EXPECT_EQ(game_->Model().m_nDifficulty, 0);
  EXPECT_EQ(game_->Model().m_nShowCount, 2);
  EXPECT_NE(game_->DemoField(), nullptr);
}

// A sound save of another difficulty was not made by this run: the fresh
// start of the run's own difficulty stays.
TEST_F(CRGameTest, ASaveOfAnotherDifficultyKeepsTheFreshStartOfTheRuns) {
  LoadLayouts();
  ASSERT_NE(StartGame(1), nullptr);
  CeIniParser store;
  SIniSectionInfo* section = EmptySection(store);
  ASSERT_EQ(game_->SaveGameState(section), 1);
  ASSERT_EQ(section->GetInt("m_nDifficulty", -1), 1);
  game_->DeleteWnd();
  game_ = nullptr;
  FlushDestroyQueue();
  ASSERT_NE(StartGame(0), nullptr);
  EXPECT_EQ(game_->LoadGameState(section), 0);
  EXPECT_EQ(game_->Model().m_nDifficulty, 0);
  EXPECT_NE(game_->DemoField(), nullptr);
}

TEST_F(CRGameTest, AssessmentRunsPlayTheirOwnLevels) {
  LoadLayouts();
  ASSERT_NE(StartGame(1, MGF_BRAIN_MARK), nullptr);
  EXPECT_EQ(game_->Model().m_nDifficulty, 1);
  EXPECT_EQ(game_->Model().m_nShowCount, 2) << "cr_lev_4's counts";
  EXPECT_EQ(game_->Model().m_nHowmuchCount, 1);
  EXPECT_EQ(game_->Model().m_Level.MAX_OBJ_COUNT, 7);
}

TEST_F(CRGameTest, LayoutDataThatCannotMakeARunIsRefused) {
  struct Case {
    const char* shows;
    const char* section;
    std::map<std::string, std::string> changes;
  } cases[] = {
      {"MAX_OBJ_COUNT not above MIN_OBJ_COUNT", "cr_lev_2", {{"MAX_OBJ_COUNT", "4"}}},
      {"MAX_OBJ_COUNT above 31", "cr_lev_5", {{"MAX_OBJ_COUNT", "32"}}},
      {"no showing time", "cr_lev_1", {{"m_nDemoTime", "0"}}},
      {"no done delay", "cr_game_wnd", {{"g_nDoneShowTimer", "0"}}},
      {"a picture missing", "cr_figure_3", {{"state_2_col4_img", ""}}},
      {"a picture that is not there", "cr_figure_1", {{"state_1_col1_img", "39999"}}},
      {"no tile", "cr_demo_field", {{"tile_img", "-1"}}},
      {"no cursor picture", "cr_show_field", {{"sel_tile_img", "39997"}}},
      {"no background", "cr_game_wnd", {{"back_img", "39998"}}},
  };
  for (const Case& c : cases) {
    // The fixture's resources stay; only the layouts are made afresh.
    GetGamesIni().FreeAll();
    LoadLayouts(ShippedSection(c.section, c.changes));
    EXPECT_EQ(StartGame(0), nullptr) << c.shows;
    FlushDestroyQueue();
  }
  GetGamesIni().FreeAll();
  // Empty sections stand in for every answer card.
  LoadLayouts("[cr_howmuch_answer_btn1]\n[cr_howmuch_answer_btn2]\n[cr_howmuch_answer_btn3]\n[cr_howmuch_answer_btn4]\n");
  EXPECT_EQ(StartGame(0), nullptr) << "no answer card";
  FlushDestroyQueue();
  GetGamesIni().FreeAll();
  LoadLayouts();
  EXPECT_NE(StartGame(0), nullptr) << "the shipped data make a run";
}

// Decoding all the pictures when the game is made cost a dropped frame; a
// round decodes the few it shows.
TEST_F(CRGameTest, MakingTheGameChecksItsPicturesWithoutDecodingThem) {
  LoadLayouts();
  CCR_FigureLibrary figures;
  figures.Load(GetGamesIni());
  // Pictures an earlier test decoded would hide a decode here.
  CeGLSprite::ClearCache();
  const int32_t cached = CeGLSprite::GetCacheSize();
  EXPECT_EQ(CheckCRPictures(figures), nullptr);
  EXPECT_EQ(CeGLSprite::GetCacheSize(), cached);
}

TEST_F(CRGameTest, TheShellRunsCRFromItsTableRow) {
  LoadLayouts();
  std::unique_ptr<CMiniGame_BaseWnd> owned(MakeCRShell());
  CMiniGame_BaseWnd* shell = owned.release();
  ASSERT_EQ(shell->Create(GID_CR, efcRect{0, 0, 480, 704}, host_.get(), CE_WF_TOPMOST_HIT), 0);
  info_ = SMiniGameInfo{};
  info_.ID = GID_CR;
  info_.MGID = MakeMGID(GID_CR, 0);
  info_.MGFlags = MGF_FREE_PLAY;
  shell->SetGameInfo(&info_);
  shell->NextGameState(GS_PLAY);
  game_ = dynamic_cast<CCRGameWnd*>(shell->GetGameField());
  ASSERT_NE(game_, nullptr);
  EXPECT_EQ(game_->m_dwId, IDW_CR_GAME);
  while (Finished() == 0 && game_->Model().QuestionsLeft() > 0) {
    Skip();
    AnswerRightly();
    if (shell->GetGameState() != GS_PLAY) break;
  }
  // Without a trainer the results and the best three pass on: the run ends.
  EXPECT_EQ(Finished(), 1);
  EXPECT_GT(info_.PlayerScore, 0);
  game_ = nullptr;  // the shell's to destroy
  shell->DeleteWnd();
}

TEST_F(CRGameTest, TheShellEndsARunWhoseLayoutIsRefused) {
  LoadLayouts(ShippedSection("cr_lev_0", {{"MAX_OBJ_COUNT", "2"}}));
  CMiniGame_BaseWnd* shell = MakeCRShell();
  ASSERT_EQ(shell->Create(GID_CR, efcRect{0, 0, 480, 704}, host_.get(), CE_WF_TOPMOST_HIT), 0);
  info_ = SMiniGameInfo{};
  info_.ID = GID_CR;
  shell->SetGameInfo(&info_);
  shell->NextGameState(GS_PLAY);
  EXPECT_EQ(shell->GetGameField(), nullptr);
  EXPECT_EQ(Finished(), 1) << "the run ends (as aborted) instead of waiting for a game";
  shell->DeleteWnd();
}
