// CR's play: the bar's clock and countdown, the show question's tries, picks
// and cursor, the how-much answer values, the score and the saved run.
#include "games/cr/cr_play.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/results_check.h"
#include "tests/games/section_fixture.h"

using tovali::test::EmptySection;
using tovali::test::SectionFromText;

namespace {

// A round made by hand: objects as (cell, form, colour, state).
struct Placed {
  // Cell is the grid index handed to PutBlank; form, colour and state are copied into the object
  // unchanged.
  int32_t cell, form, color, state;
};

// Calls Clear before placing anything, then sets the question's kind and the form, colour and
// state it asks about. Objects are placed exactly as listed, and no check is made that they fit
// the question.
void Fill(CCR_Round& round, std::initializer_list<Placed> objects, int32_t kind, int32_t form, int32_t color,
          int32_t state) {
  round.Clear();
  for (const Placed& p : objects) {
    // A blank slot first, then made into the object.
    CCR_FieldObject* object = round.PutBlank(p.cell);
    // Every hand-placed object starts unmarked, because the show question tests later read
    // m_bWrong to see which picks failed.
    object->m_bWrong = 0;
    object->m_nForm = p.form;
    object->m_nColor = p.color;
    object->m_nState = p.state;
  }
  round.m_nQuestType = kind;
  round.m_nQuestForm = form;
  round.m_nQuestColor = color;
  round.m_nQuestState = state;
}

// Levels 0, 1, 2 and 4 are complete. cr_lev_3 is absent and cr_lev_5 has MAX equal to MIN, so the
// run tests can reach the not-found and bad-layout results. Each level sets how many show and
// how-much questions a run asks, and its demo time.
const char* const kLevels =
    "[cr_lev_0]\nMIN_OBJ_COUNT = 2\nMAX_OBJ_COUNT = 4\nm_nShowCount = 2\nm_nHowmuchCount = 1\nm_nDemoTime = 5\n"
    "[cr_lev_1]\nMIN_OBJ_COUNT = 3\nMAX_OBJ_COUNT = 6\nm_nShowCount = 3\nm_nHowmuchCount = 2\nm_nDemoTime = 5\n"
    "[cr_lev_2]\nMIN_OBJ_COUNT = 4\nMAX_OBJ_COUNT = 8\nm_nShowCount = 3\nm_nHowmuchCount = 3\nm_nDemoTime = 6\n"
    "[cr_lev_4]\nMIN_OBJ_COUNT = 5\nMAX_OBJ_COUNT = 9\nm_nShowCount = 4\nm_nHowmuchCount = 2\nm_nDemoTime = 4\n"
    "[cr_lev_5]\nMIN_OBJ_COUNT = 5\nMAX_OBJ_COUNT = 5\n";

}  // namespace

// StartCountdown takes seconds, so 75 reads back as 1 minute 15. Tick's argument is ticks per
// second: play time gains one second every 30 ticks, and Tick returns true only on the tick where
// the countdown runs out.
TEST(CRClock, CountdownAndSeconds) {
  CCR_Clock clock;
  clock.StartCountdown(75);
  int32_t minutes = 0, seconds = 0;
  clock.Remaining(&minutes, &seconds);
  EXPECT_EQ(minutes, 1);
  EXPECT_EQ(seconds, 15);
  // tick / 30 is 0 for ticks 1-29, 1 at tick 30 and so on, so after 90 ticks three seconds have
  // passed and 72 of the 75 remain.
  for (int tick = 1; tick <= 90; ++tick) {
    EXPECT_FALSE(clock.Tick(30));
    EXPECT_EQ(clock.m_nPlayTime, tick / 30) << "the clock moves on ticks 30, 60, 90";
  }
  clock.Remaining(&minutes, &seconds);
  EXPECT_EQ(minutes * 60 + seconds, 72);
  // The showing phase ends exactly when the clock reaches its end.
  int ticks = 90;
  while (!clock.Tick(30)) ++ticks;
  // The loop counts only the ticks that returned false, and the final true tick is the + 1. The
  // end therefore lands on tick 75 x 30 = 2250, neither early nor late.
  EXPECT_EQ(ticks + 1, 75 * 30);
  EXPECT_EQ(clock.m_nPlayTime, 75);

  // A zero countdown still needs one Tick call before it reports its end.
  CCR_Clock zero;
  zero.StartCountdown(0);
  EXPECT_TRUE(zero.Tick(30)) << "no showing time ends at the next tick";
}

// Start covers every placed object and sets the tries to the number of objects that match. Kind 1
// compares colour alone, so the three colour-2 objects count. The form-1 object in cell 20 has
// colour 1 and does not count.
TEST(CRShowQuestion, TriesAreTheMatchingObjects) {
  CCR_Round round(nullptr, nullptr);
  CCR_Clock clock;
  // Kind 1: colour 2. Three objects of colour 2, one other, empty cells.
  Fill(round, {{0, 1, 2, 1}, {7, 2, 2, 1}, {14, 3, 2, 2}, {20, 1, 1, 1}}, 1, 1, 2, 1);
  CCR_ShowQuestion question;
  question.Start(&round, &clock);
  EXPECT_EQ(question.m_nTriesLeft, 3);
  for (int32_t i : {0, 7, 14, 20}) EXPECT_EQ(round.Cell(i)->m_bHidden, 1);

  // Select takes row and column on a grid six cells wide: (0, 1) is cell 1 and (3, 2) is cell 3 x
  // 6 + 2 = 20. A right pick uncovers its object.
  EXPECT_EQ(question.Select(0, 0), CCR_ShowQuestion::PICK_RIGHT);
  EXPECT_EQ(round.Cell(0)->m_bHidden, 0);
  EXPECT_EQ(question.Select(0, 0), CCR_ShowQuestion::PICK_NONE) << "a right cell twice costs one try";
  EXPECT_EQ(question.m_nTriesLeft, 2);

  // The empty cell gains a blank object carrying the wrong mark, which is why Cell(1) is no longer
  // null after the pick.
  EXPECT_EQ(question.Select(0, 1), CCR_ShowQuestion::PICK_WRONG) << "an empty cell costs a try";
  ASSERT_NE(round.Cell(1), nullptr);
  EXPECT_EQ(round.Cell(1)->m_bWrong, 1);
  EXPECT_EQ(question.Select(0, 1), CCR_ShowQuestion::PICK_NONE) << "and cannot be picked again";
  EXPECT_EQ(question.m_nTriesLeft, 1);

  // This pick spends the last of the three tries. The question is done, the non-matching object
  // stays covered, and the clock holds 1 right and 2 wrong.
  EXPECT_EQ(question.Select(3, 2), CCR_ShowQuestion::PICK_WRONG) << "a non-matching object";
  EXPECT_EQ(round.Cell(20)->m_bHidden, 1) << "stays covered";
  EXPECT_EQ(question.m_bDone, 1);
  EXPECT_EQ(question.Select(1, 1), CCR_ShowQuestion::PICK_NONE) << "input after the last try is ignored";
  EXPECT_EQ(clock.m_nRightAnswersCount, 1);
  EXPECT_EQ(clock.m_nWrongAnswersCount, 2);

  // RevealAll uncovers what is left but keeps the wrong marks, so the failed picks can still be
  // shown.
  question.RevealAll();
  for (int32_t i : {7, 14, 20}) EXPECT_EQ(round.Cell(i)->m_bHidden, 0);
  EXPECT_EQ(round.Cell(20)->m_bWrong, 1) << "the marks stay";

  question.UndoCounts();
  EXPECT_EQ(clock.m_nRightAnswersCount, 0);
  EXPECT_EQ(clock.m_nWrongAnswersCount, 0);
}

// Counts that were on the clock before Start survive UndoCounts: 4 + 1 right and 1 + 1 wrong go
// back to 4 and 1. Only this question's picks are taken back, and the counters are not zeroed.
// Select(4, 5) is cell 29, which is empty.
TEST(CRShowQuestion, UndoKeepsEarlierQuestionsCounts) {
  CCR_Round round(nullptr, nullptr);
  CCR_Clock clock;
  clock.m_nRightAnswersCount = 4;
  clock.m_nWrongAnswersCount = 1;
  Fill(round, {{0, 1, 1, 1}, {1, 1, 1, 1}}, 0, 1, 1, 1);
  CCR_ShowQuestion question;
  question.Start(&round, &clock);
  question.Select(0, 0);
  question.Select(4, 5);
  EXPECT_EQ(clock.m_nRightAnswersCount, 5);
  EXPECT_EQ(clock.m_nWrongAnswersCount, 2);
  question.UndoCounts();
  EXPECT_EQ(clock.m_nRightAnswersCount, 4);
  EXPECT_EQ(clock.m_nWrongAnswersCount, 1);
}

// CellAt maps a pen point to a cell of the 6 x 5 grid, given its origin (10, 20) and cell size 64
// x 48. The far edges, 10 + 6 x 64 and 20 + 5 x 48, lie outside the grid. For cell 13, x = 137
// gives column (137 - 10) / 64 = 1 and y = 163 gives row (163 - 20) / 48 = 2.
TEST(CRShowQuestion, PenPointsOutsideTheGridPickNothing) {
  struct Case {
    const char* shows;
    int32_t x, y;
    bool inside;
    int32_t row, column;
  } cases[] = {
      {"first cell", 10, 20, true, 0, 0},
      {"cell 13", 74 + 63, 116 + 47, true, 2, 1},
      {"just left of the grid", 9, 30, false, 0, 0},
      {"just above the grid", 30, 19, false, 0, 0},
      {"right of the last column", 10 + 6 * 64, 30, false, 0, 0},
      {"below the last row", 30, 20 + 5 * 48, false, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t row = -1, column = -1;
    EXPECT_EQ(CCR_ShowQuestion::CellAt(c.x, c.y, 10, 20, 64, 48, &row, &column), c.inside) << c.shows;
    if (c.inside) {
      EXPECT_EQ(row, c.row) << c.shows;
      EXPECT_EQ(column, c.column) << c.shows;
    }
  }
  int32_t row = 0, column = 0;
  // With a zero cell size no point lies in any cell.
  EXPECT_FALSE(CCR_ShowQuestion::CellAt(5, 5, 0, 0, 0, 0, &row, &column)) << "no cell size yet";
}

// Before any key is pressed the cursor is at row 2, column 3, which is cell 15 and holds a
// matching object. Key 5 picks, 4 moves right, 3 left, 1 up and 2 down, and each move wraps at the
// grid's edge: column 3 goes right to 4, 5 and then 0.
TEST(CRShowQuestion, CursorStartsInTheMiddleAndWraps) {
  CCR_Round round(nullptr, nullptr);
  CCR_Clock clock;
  Fill(round, {{2 * 6 + 3, 1, 1, 1}, {2 * 6 + 0, 1, 1, 1}, {29, 1, 1, 1}}, 0, 1, 1, 1);
  CCR_ShowQuestion question;
  question.Start(&round, &clock);
  EXPECT_EQ(question.CursorKey(5), CCR_ShowQuestion::PICK_RIGHT) << "the first key acts from row 2, column 3";
  for (int i = 0; i < 3; ++i) question.CursorKey(4);
  EXPECT_EQ(question.m_nCursorCol, 0) << "right from column 5 wraps to 0";
  EXPECT_EQ(question.CursorKey(5), CCR_ShowQuestion::PICK_RIGHT);
  question.CursorKey(1);
  question.CursorKey(1);
  question.CursorKey(1);
  EXPECT_EQ(question.m_nCursorRow, 4) << "up from row 0 wraps to 4";
  question.CursorKey(3);
  EXPECT_EQ(question.m_nCursorCol, 5);
  // After HideCursor, as after a pen tap, the next key first puts the cursor back at row 2, column
  // 3 and then moves it. Key 2 therefore lands on row 3 rather than moving on from row 4.
  question.HideCursor();
  question.CursorKey(2);
  EXPECT_EQ(question.m_nCursorRow, 3) << "after a pen tap the cursor is put back first";
  EXPECT_EQ(question.m_nCursorCol, 3);
}

// CRAnswerValues returns count choices and the index of the right one. Right 3 asked at position 1
// gives 2 to 5 with the right value second. Right 1 can only come first, wherever it was asked.
// Right 2 asked at position 3 lacks three smaller positive values, so the expected list 1, 2, 4, 5
// puts it second. A count of 0 gives no choices and index -1.
TEST(CRHowmuch, AnswerValues) {
  struct Case {
    int32_t right, count, position;
    std::vector<int32_t> values;
    int32_t rightIndex;
  } cases[] = {
      {3, 4, 1, {2, 3, 4, 5}, 1},
      {1, 4, 0, {1, 2, 3, 4}, 0},
      {1, 4, 3, {1, 2, 3, 4}, 0},
      {2, 4, 3, {1, 2, 4, 5}, 1},
      {5, 4, 3, {2, 3, 4, 5}, 3},
      {7, 2, 1, {6, 7}, 1},
  };
  for (const Case& c : cases) {
    int32_t rightIndex = -2;
    EXPECT_EQ(CRAnswerValues(c.right, c.count, c.position, &rightIndex), c.values)
        << "R " << c.right << " p " << c.position;
    EXPECT_EQ(rightIndex, c.rightIndex) << "R " << c.right << " p " << c.position;
  }
  int32_t rightIndex = 0;
  EXPECT_TRUE(CRAnswerValues(3, 0, 0, &rightIndex).empty());
  EXPECT_EQ(rightIndex, -1);
}

// The points per right answer are cost / answers, cut down to tens: 1000 / 7 = 142 gives 140. The
// points per wrong answer are the coefficient x 140 / 1000 = -7, times ten is -70. The score is 5
// x 140 - 2 x 70 = 560. With three answers, 1000 / 3 = 333 gives 330, and -16.5 becomes -16 and
// then -160. A positive coefficient yields the same negative points.
TEST(CRScore, PerAnswerPointsAndScore) {
  struct Case {
    const char* shows;
    int32_t cost, coefficient, right, wrong;
    SCRScore expected;
  } cases[] = {
      {"the worked example", 1000, -50, 5, 2, {140, -70, 560}},
      {"three answers truncate to tens", 1000, -50, 3, 0, {330, -160, 990}},
      {"a positive coefficient still costs", 1000, 50, 5, 2, {140, -70, 560}},
      {"no answers score nothing", 1000, -50, 0, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCRScore score = CalcCRScore(c.cost, c.coefficient, c.right, c.wrong);
    EXPECT_EQ(score.perRight, c.expected.perRight) << c.shows;
    EXPECT_EQ(score.perWrong, c.expected.perWrong) << c.shows;
    EXPECT_EQ(score.score, c.expected.score) << c.shows;
  }
}

// With the assessment flag, difficulty d runs cr_lev_d+3. Difficulty 1 takes cr_lev_4, with 4 show
// questions and demo time 4. Difficulty 0 would need the missing cr_lev_3, and difficulty 2 the
// invalid cr_lev_5. Without the flag, difficulty 3 fails outright.
TEST(CRRun, LevelsByDifficultyAndAssessment) {
  CeIniParser layouts;
  SectionFromText(layouts, kLevels, "cr_lev_0");
  CCR_GameModel game(&layouts);
  ASSERT_EQ(game.StartRun(1, true), 0);
  EXPECT_EQ(game.m_nDifficulty, 1) << "the assessment's level 4, saved as difficulty 1";
  EXPECT_EQ(game.m_nShowCount, 4);
  EXPECT_EQ(game.m_Level.m_nDemoTime, 4);
  EXPECT_EQ(game.StartRun(0, true), CE_E_NOTFOUND) << "no cr_lev_3";
  EXPECT_EQ(game.StartRun(2, true), CE_E_LAYOUT) << "cr_lev_5's MAX is not above MIN";
  EXPECT_EQ(game.StartRun(3, false), CE_E_FAIL);

  // Answered takes whether the question was a show one and returns true once the level's questions
  // are used up. cr_lev_0 asks two show questions and one how-much question, so the third call
  // ends the run.
  ASSERT_EQ(game.StartRun(0, false), 0);
  EXPECT_FALSE(game.Answered(true));
  EXPECT_FALSE(game.Answered(false));
  EXPECT_TRUE(game.Answered(true)) << "two show and one how-much question";
}

// The tuning's cost and coefficient at index 2 apply to a difficulty-2 run. Result puts the right
// and wrong counts in params 0 and 1 and the per-answer points in params 6 and 7.
TEST(CRRun, ResultUsesTheDifficultysTuning) {
  CeIniParser layouts;
  SectionFromText(layouts, kLevels, "cr_lev_0");
  SCRTuning tuning;
  tuning.levelCost[2] = 2000;
  tuning.wrongCfx[2] = -100;
  CCR_GameModel game(&layouts, tuning);
  ASSERT_EQ(game.StartRun(2, false), 0);
  game.m_Clock.m_nRightAnswersCount = 5;
  game.m_Clock.m_nWrongAnswersCount = 2;
  game.m_Clock.m_nPlayTime = 83;
  SRunResult result = game.Result();
  // 2000 / 7 = 285 -> 280; -100 x 280 / 1000 = -28 -> -280.
  EXPECT_EQ(result.param[6], 280);
  EXPECT_EQ(result.param[7], -280);
  // 5 x 280 - 2 x 280 = 840, and the distance field repeats the score.
  EXPECT_EQ(result.PlayerScore, 5 * 280 - 2 * 280);
  EXPECT_EQ(result.PlayerDistance, result.PlayerScore);
  EXPECT_EQ(result.PlayerTime, 83) << "seconds of the bar's clock";
  EXPECT_EQ(result.param[0], 5);
  EXPECT_EQ(result.param[1], 2);
}

// cr_lev_1 asks 3 show and 2 how-much questions. After one of each is answered, the counts are 2
// and 1. The save is made in the middle of a show question after UndoCounts, so the clock keeps
// only the answers of finished questions: the right pick and the wrong pick in empty cell 14 are
// both taken back.
TEST(CRRun, SaveDuringAShowQuestionAndRestore) {
  CeIniParser layouts;
  SectionFromText(layouts, kLevels, "cr_lev_0");
  CCR_GameModel game(&layouts);
  ASSERT_EQ(game.StartRun(1, false), 0);
  game.Answered(false);
  game.Answered(true);
  game.m_Clock.m_nRightAnswersCount = 2;
  game.m_Clock.m_nPlayTime = 40;

  CCR_Round round(nullptr, nullptr);
  Fill(round, {{0, 1, 1, 1}, {1, 1, 1, 1}}, 0, 1, 1, 1);
  CCR_ShowQuestion question;
  question.Start(&round, &game.m_Clock);
  question.Select(0, 0);
  question.Select(2, 2);
  question.UndoCounts();  // as the game window saves

  CeIniParser store;
  SIniSectionInfo* section = EmptySection(store);
  // SaveGameState and LoadGameState return 1 when they succeed.
  ASSERT_EQ(game.SaveGameState(section), 1);
  CCR_GameModel restored(&layouts);
  // LoadGameState is called on a run already started at the saved difficulty. A MIN of 3 after the
  // restore shows that cr_lev_1 stays in use.
  ASSERT_EQ(restored.StartRun(1, false), 0) << "the run's own level runs when its save is restored";
  ASSERT_EQ(restored.LoadGameState(section, false), 1);
  EXPECT_EQ(restored.m_nDifficulty, 1);
  EXPECT_EQ(restored.m_nShowCount, 2) << "the open question is asked again";
  EXPECT_EQ(restored.m_nHowmuchCount, 1);
  EXPECT_EQ(restored.m_Clock.m_nRightAnswersCount, 2);
  EXPECT_EQ(restored.m_Clock.m_nWrongAnswersCount, 0);
  EXPECT_EQ(restored.m_Clock.m_nPlayTime, 40);
  EXPECT_EQ(restored.m_Level.MIN_OBJ_COUNT, 3);
}

// Each save is loaded into a run started at difficulty 2, which is cr_lev_2 with 3 show and 3
// how-much questions, after 12 seconds of play. A refused load returns CE_E_FAIL, sets the problem
// text and leaves the difficulty, show count and clock as they were.
TEST(CRRun, DamagedSavesAreRefusedAndChangeNothing) {
  struct Case {
    const char* shows;
    const char* saved;
  } cases[] = {
      {"difficulty out of range", "m_nDifficulty = 7\nm_nShowCount = 1\nm_nHowmuchCount = 1\n"},
      {"negative difficulty", "m_nDifficulty = -1\nm_nShowCount = 1\n"},
      {"more show questions than the level", "m_nDifficulty = 0\nm_nShowCount = 9\nm_nHowmuchCount = 1\n"},
      {"negative count", "m_nDifficulty = 0\nm_nShowCount = 1\nm_nHowmuchCount = -1\n"},
      {"no question left", "m_nDifficulty = 0\nm_nShowCount = 0\nm_nHowmuchCount = 0\n"},
      {"negative counter", "m_nDifficulty = 0\nm_nShowCount = 1\nm_nRightAnswersCount = -3\n"},
      {"negative clock", "m_nDifficulty = 0\nm_nShowCount = 1\nm_nPlayTime = -3\n"},
      {"another difficulty than the run's", "m_nDifficulty = 1\nm_nShowCount = 1\nm_nHowmuchCount = 1\n"},
      {"a clock past the longest a run counts", "m_nDifficulty = 2\nm_nShowCount = 1\nm_nPlayTime = 86400\n"},
      // Nothing answered yet: no answer counted.
      {"right answers before any question", "m_nDifficulty = 2\nm_nShowCount = 3\nm_nHowmuchCount = 3\n"
                                            "m_nRightAnswersCount = 1\n"},
      {"wrong answers before any question", "m_nDifficulty = 2\nm_nShowCount = 3\nm_nHowmuchCount = 3\n"
                                            "m_nWrongAnswersCount = 1\n"},
      // A how-much question ends with its right answer.
      {"fewer right answers than how-much questions answered",
       "m_nDifficulty = 2\nm_nShowCount = 3\nm_nHowmuchCount = 1\nm_nRightAnswersCount = 1\n"},
      // One show question answered: a pick per cell at most.
      {"more picks than a show question's cells", "m_nDifficulty = 2\nm_nShowCount = 2\nm_nHowmuchCount = 3\n"
                                                  "m_nRightAnswersCount = 20\nm_nWrongAnswersCount = 11\n"},
  };
  for (const Case& c : cases) {
    CeIniParser layouts;
    SectionFromText(layouts, kLevels, "cr_lev_0");
    CCR_GameModel game(&layouts);
    ASSERT_EQ(game.StartRun(2, false), 0);
    game.m_Clock.m_nPlayTime = 12;
    CeIniParser store;
    const SIniSectionInfo* section = SectionFromText(store, std::string("[save_mg_manager]\n") + c.saved,
                                                     "save_mg_manager");
    ASSERT_NE(section, nullptr);
    const char* problem = nullptr;
    EXPECT_EQ(game.LoadGameState(section, false, &problem), CE_E_FAIL) << c.shows;
    EXPECT_NE(problem, nullptr) << c.shows;
    EXPECT_EQ(game.m_nDifficulty, 2) << c.shows;
    EXPECT_EQ(game.m_nShowCount, 3) << c.shows;
    EXPECT_EQ(game.m_Clock.m_nPlayTime, 12) << c.shows;
  }
  // A null section loads nothing and returns 0 instead of CE_E_FAIL.
  CeIniParser layouts;
  CCR_GameModel game(&layouts);
  EXPECT_EQ(game.LoadGameState(nullptr, false), 0);
}

// Every value a saved run holds, at the most a real easy run reaches and
// one past it, over a run that answered one of its two show questions
// (three right picks, a wrong one): at the bound the run comes back and,
// its questions answered, shows a panel that adds up; past it the run is
// refused naming the key, and the fresh run of its difficulty stays.
TEST(CRRun, EverySavedValueHoldsUpToWhatARunReachesAndNoFurther) {
  // Every row starts from a real save of a difficulty-0 run and overwrites only its own keys. Each
  // bound is therefore tested against a save that is valid in every other respect.
  std::string error;
  const std::unique_ptr<CeIniParser> layouts = tovali::test::BuiltGamesLayout(&error);
  ASSERT_NE(layouts, nullptr) << error;
  struct Row {
    std::vector<std::pair<const char*, int32_t>> keys;
    const char* refused;  // the key named, or null: restored
  } rows[] = {
      {{{"m_nPlayTime", kMostPlaySeconds}}, nullptr},
      {{{"m_nPlayTime", kMostPlaySeconds + 1}}, "m_nPlayTime"},
      // A show question's picks share its tries, one a cell of 30.
      {{{"m_nRightAnswersCount", 30}, {"m_nWrongAnswersCount", 0}}, nullptr},
      {{{"m_nRightAnswersCount", 31}}, "m_nRightAnswersCount"},
      {{{"m_nRightAnswersCount", 20}, {"m_nWrongAnswersCount", 10}}, nullptr},
      {{{"m_nRightAnswersCount", 20}, {"m_nWrongAnswersCount", 11}}, "m_nWrongAnswersCount"},
      // The how-much question answered too: its right answer, wrong ones a frame at most.
      {{{"m_nHowmuchCount", 0}, {"m_nWrongAnswersCount", kMostRunMoves}}, nullptr},
      {{{"m_nHowmuchCount", 0}, {"m_nWrongAnswersCount", kMostRunMoves + 1}}, "m_nWrongAnswersCount"},
      {{{"m_nHowmuchCount", 0}, {"m_nRightAnswersCount", 0}}, "m_nRightAnswersCount"},
      {{{"m_nShowCount", 3}}, "m_nShowCount"},
      {{{"m_nDifficulty", 2}}, "m_nDifficulty is not the run's"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.keys[0].first) + " = " + std::to_string(row.keys[0].second));
    CCR_GameModel played(layouts.get());
    // Answered(true) leaves 1 show and 1 how-much question in the save. The clock's 3 right and 1
    // wrong picks fit within one show question's 30 cells.
    ASSERT_EQ(played.StartRun(0, false), 0);
    played.Answered(true);
    played.m_Clock.m_nRightAnswersCount = 3;
    played.m_Clock.m_nWrongAnswersCount = 1;
    played.m_Clock.m_nPlayTime = 40;
    CeIniParser store;
    SIniSectionInfo* saved = EmptySection(store);
    ASSERT_EQ(played.SaveGameState(saved), 1);
    // ReplaceInt writes each row's value over the saved one.
    for (const auto& [key, value] : row.keys) saved->ReplaceInt(key, value);

    CCR_GameModel run(layouts.get());
    ASSERT_EQ(run.StartRun(0, false), 0);
    const char* problem = nullptr;
    if (row.refused != nullptr) {
      EXPECT_EQ(run.LoadGameState(saved, false, &problem), CE_E_FAIL);
      EXPECT_STREQ(problem, row.refused);
      // A refused load leaves the run as StartRun(0, false) made it, with difficulty 0 and two
      // show questions.
      EXPECT_EQ(run.m_nDifficulty, 0);
      EXPECT_EQ(run.m_nShowCount, 2) << "the fresh run stays";
      continue;
    }
    ASSERT_EQ(run.LoadGameState(saved, false, &problem), 1) << (problem != nullptr ? problem : "");
    bool over = false;
    // A restored run is played to its end by counting one right answer per question. Answered is
    // told whether a show question is still left, so the final Result must pass the panel check.
    while (!over) {
      const bool show = run.m_nShowCount > 0;
      run.m_Clock.CountRight();
      over = run.Answered(show);
    }
    tovali::test::ExpectPanelAddsUp("cr_show_results", run.Result(), 0);
  }
}
