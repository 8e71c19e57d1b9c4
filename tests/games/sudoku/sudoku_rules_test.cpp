// The difficulty rules and the generator.
#include "games/sudoku/sudoku_rules.h"

#include <gtest/gtest.h>

#include "games/sudoku/sudoku_puzzle.h"
#include "tests/games/sudoku/sudoku_test_support.h"

namespace {

std::string Level(int level, const std::string& keys) { return "[diflev_" + std::to_string(level) + "]\n" + keys; }

// Levels 0 and 1 as the game ships them (slicing alone; slicing and
// singles), and a level 2 that asks for a naked subset at least once.
CSudokuRules GameRules() {
  CSudokuRules rules;
  rules.SetRange(0, 1, 36, 50);
  rules.SetRange(1, 1, 10, 40);
  rules.SetRange(1, 2, 12, 40);
  for (int rule = 1; rule <= 5; ++rule) rules.SetRange(2, rule, 0, 81);
  rules.SetRange(2, 3, 1, 81);
  return rules;
}

// A row that allows every count, as the shipped rows past medium do: it
// cannot tell its level from the one below.
void AllowAnything(CSudokuRules* rules, int level) {
  for (int rule = 1; rule <= 5; ++rule) rules->SetRange(level, rule, 0, 81);
}

std::string BoxLayout(const CSudokuCart& board, int boxRow, int boxColumn) {
  std::string holes;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) holes += board.GetCell(3 * (boxRow - 1) + r, 3 * (boxColumn - 1) + c)->IsOpen() ? '1' : '0';
  }
  return holes;
}

// Whether the holes repeat, as they are or turned a half turn, in the
// partner boxes of one of the three symmetry types.
bool HasPatternSymmetry(const CSudokuCart& board) {
  const int pairs[3][4][4] = {
      {{1, 1, 1, 3}, {1, 2, 3, 2}, {3, 1, 3, 3}, {2, 1, 2, 3}},
      {{1, 1, 3, 3}, {1, 2, 3, 2}, {1, 3, 3, 1}, {2, 1, 2, 3}},
      {{1, 1, 3, 1}, {1, 2, 3, 2}, {1, 3, 3, 3}, {2, 1, 2, 3}},
  };
  for (const auto& type : pairs) {
    bool all = true;
    for (const auto& pair : type) {
      std::string place = BoxLayout(board, pair[0], pair[1]);
      std::string partner = BoxLayout(board, pair[2], pair[3]);
      all = all && (partner == place || partner == std::string(place.rbegin(), place.rend()));
    }
    if (all) return true;
  }
  return false;
}

}  // namespace

TEST(SudokuRules, RatingBoundsAreInclusive) {
  CSudokuRules rules;
  rules.SetRange(2, 1, 3, 5);
  rules.SetRange(2, 6, -1, 1);
  struct Case {
    int r1;
    int r5;
    int rated;
  };
  for (const Case& c : {Case{3, 0, 1}, Case{5, 0, 1}, Case{2, 0, 0}, Case{6, 0, 0}, Case{4, -1, 1}, Case{4, 2, 0}}) {
    CSudokuPuzzle puzzle;
    puzzle.SetCounters(c.r1, 0, 0, 0, 0, c.r5);
    EXPECT_EQ(rules.CheckRating(2, &puzzle), c.rated) << c.r1 << " " << c.r5;
  }
  CSudokuPuzzle puzzle;
  puzzle.SetCounters(4, 1, 0, 0, 0, 0);
  EXPECT_EQ(rules.CheckRating(2, &puzzle), 0) << "r2 above its range of 0";
  EXPECT_EQ(rules.CheckRating(6, nullptr), -2);
  EXPECT_EQ(rules.CheckRating(-1, nullptr), -2);
  EXPECT_EQ(rules.CheckRating(0, nullptr), -1);
}

TEST(SudokuRules, LoadingStopsAtTheFirstMissingLevel) {
  const std::string keys = "rule1min = 4\nrule1max = 9\nrule6max = 2\n";
  auto partial = sudoku_test::LayoutFromText(Level(0, keys) + Level(2, keys));
  CSudokuRules rules(partial.get());
  EXPECT_EQ(rules.LoadRules(partial.get()), 0);
  EXPECT_EQ(rules.GetMin(0, 1), 4);
  EXPECT_EQ(rules.GetMax(0, 1), 9);
  EXPECT_EQ(rules.GetMax(0, 6), 2);
  EXPECT_EQ(rules.GetMin(0, 6), 0) << "a missing key reads 0";
  for (int level = 1; level < 6; ++level) {
    for (int rule = 1; rule <= 6; ++rule) EXPECT_EQ(rules.GetMax(level, rule), 0) << level << " " << rule;
  }
  std::string all;
  for (int level = 0; level < 6; ++level) all += Level(level, keys);
  auto full = sudoku_test::LayoutFromText(all);
  CSudokuRules complete(full.get());
  EXPECT_EQ(complete.LoadRules(full.get()), 1);
  EXPECT_EQ(complete.GetMax(5, 1), 9);
}

TEST(SudokuGenerator, PuzzlesSolveAtTheirLevelWithSymmetricHoles) {
  const CSudokuRules rules = GameRules();
  sudoku_test::CTestRandom random(2024);
  for (int level : {0, 1, 2}) {
    for (int k = 0; k < (level == 2 ? 1 : 3); ++k) {
      SCOPED_TRACE(testing::Message() << "level " << level << " puzzle " << k);
      CSudokuPuzzle puzzle;
      puzzle.PushFrame();
      puzzle.PushFrame();
      ASSERT_EQ(GeneratePuzzle(&rules, level, &puzzle, random), 1);
      const CSudokuCart& board = puzzle.m_CellsField;
      EXPECT_EQ(puzzle.GetLevel(), level);
      EXPECT_EQ(puzzle.GetFrameCount(), 1);
      EXPECT_EQ(puzzle.GetFrame(0)->FormatCart(), board.FormatCart());
      EXPECT_TRUE(sudoku_test::IsCompleteGrid(puzzle.m_OriginalField));
      EXPECT_EQ(rules.CheckRating(level, &puzzle), 1);
      EXPECT_TRUE(sudoku_test::IsPuzzleOfLevel(rules, puzzle, level));
      EXPECT_TRUE(HasPatternSymmetry(board));
      for (int32_t i = 0; i < 81; ++i) {
        const CSudokuCell& cell = board.CellAt(i);
        EXPECT_EQ(cell.GetCandidateCount(), 0);
        if (!cell.IsOpen()) {
          EXPECT_EQ(cell.m_nValue, puzzle.m_OriginalField.CellAt(i).m_nValue);
        }
      }
      // Solvable at the level alone, without backtracking, to the solution.
      CSudokuPuzzle again;
      again.m_CellsField = board;
      EXPECT_EQ(again.SolveLevel(level), 1);
      EXPECT_EQ(sudoku_test::Values(again.m_CellsField), sudoku_test::Values(puzzle.m_OriginalField));
      EXPECT_EQ(board.r1 + board.r2, board.m_nOpenCount);
    }
  }
}

// The check the generator's tests judge its puzzles by: a board the level
// below finishes is not of the level, whatever a row that allows anything
// says of it.
TEST(SudokuGenerator, TheLevelCheckRefusesABoardOfALowerLevel) {
  CSudokuRules rules = GameRules();
  AllowAnything(&rules, 2);
  struct Case {
    const char* what;
    std::string board;
    int level;
  };
  std::string twoOpen = sudoku_test::kSolution;
  twoOpen[0] = twoOpen[80] = '0';
  const Case cases[] = {
      {"two open cells", twoOpen, 2},
      {"a puzzle singles finish", sudoku_test::kPuzzle, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSudokuPuzzle puzzle;
    puzzle.m_CellsField = sudoku_test::BoardOf(c.board.c_str());
    puzzle.m_OriginalField = sudoku_test::BoardOf(sudoku_test::kSolution);
    puzzle.SetLevel(c.level);
    CSudokuPuzzle rating;
    rating.m_CellsField = puzzle.m_CellsField;
    rating.SolveLevel(c.level);
    EXPECT_EQ(rules.CheckRating(c.level, &rating), 1) << "the row alone would take it";
    EXPECT_FALSE(sudoku_test::IsPuzzleOfLevel(rules, puzzle, c.level));
  }
}

// A row that cannot tell its level from the one below, or that no level
// solve can meet, is a failure at once: no step is tried, and the board is
// left empty, never given a board of another level.
TEST(SudokuGenerator, ARowThatCannotTellItsLevelApartFailsAtOnce) {
  struct Case {
    const char* what;
    int level;
    void (*change)(CSudokuRules*);
  } cases[] = {
      {"hard allowing anything", 2, [](CSudokuRules* r) { AllowAnything(r, 2); }},
      {"medium without singles", 1, [](CSudokuRules* r) { r->SetRange(1, 2, 0, 40); }},
      {"easy asking for singles", 0, [](CSudokuRules* r) { r->SetRange(0, 2, 1, 5); }},
      {"medium asking for subsets", 1, [](CSudokuRules* r) { r->SetRange(1, 3, 1, 5); }},
      {"a range upside down", 0, [](CSudokuRules* r) { r->SetRange(0, 1, 50, 36); }},
      {"backtracking, which the level solve never does", 3, [](CSudokuRules* r) { r->SetRange(3, 6, 1, 1); }},
      {"past the table", 6, [](CSudokuRules*) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSudokuRules rules = GameRules();
    c.change(&rules);
    EXPECT_FALSE(rules.TellsLevelApart(c.level));
    sudoku_test::CTestRandom random(9);
    CSudokuPuzzle puzzle;
    SSudokuGenerationStats stats;
    EXPECT_EQ(GeneratePuzzle(&rules, c.level, &puzzle, random, kSudokuDefaultAttempts, &stats), 0);
    EXPECT_EQ(stats.attempts, 0);
    EXPECT_EQ(puzzle.m_CellsField.m_nOpenCount, 81);
  }
  const CSudokuRules rules = GameRules();
  for (int level : {0, 1, 2}) EXPECT_TRUE(rules.TellsLevelApart(level)) << level;
}

// A level the generator cannot reach within its attempts is a failure, and
// the board it leaves is empty: never a puzzle of another level. A medium
// row asking for more singles than a board has cells is never met.
TEST(SudokuGenerator, ALevelNotReachedWithinTheAttemptsIsAFailure) {
  CSudokuRules rules;
  rules.SetRange(1, 2, 82, 90);
  sudoku_test::CTestRandom random(5);
  CSudokuPuzzle puzzle;
  puzzle.PushFrame();
  SSudokuGenerationStats stats;
  EXPECT_EQ(GeneratePuzzle(&rules, 1, &puzzle, random, 2, &stats), 0);
  EXPECT_EQ(stats.attempts, 2);
  EXPECT_EQ(stats.steps, 300);
  EXPECT_EQ(puzzle.m_CellsField.m_nOpenCount, 81);
  for (int32_t i = 0; i < 81; ++i) EXPECT_TRUE(puzzle.m_CellsField.CellAt(i).IsOpen()) << i;
  EXPECT_EQ(puzzle.GetFrameCount(), 0);

  EXPECT_EQ(GeneratePuzzle(&rules, 1, nullptr, random), 0);
  EXPECT_EQ(GeneratePuzzle(nullptr, 1, &puzzle, random), 0);
}

// A frame runs a slice of a generation: however it is sliced, the same
// seed makes the same puzzle, and between slices the puzzle holds the whole
// solution, never a half-made board.
TEST(SudokuGenerator, SlicesMakeThePuzzleOneRunMakes) {
  const CSudokuRules rules = GameRules();
  CSudokuPuzzle whole;
  CSudokuSeededRandom wholeRandom(41);
  SSudokuGenerationStats stats;
  ASSERT_EQ(GeneratePuzzle(&rules, 1, &whole, wholeRandom, kSudokuDefaultAttempts, &stats), 1);
  ASSERT_GT(stats.steps, 1);

  CSudokuPuzzle sliced;
  CSudokuSeededRandom slicedRandom(41);
  CSudokuGenerator generator(rules, 1, sliced, slicedRandom);
  int32_t slices = 0;
  while (generator.Run(1) == CSudokuGenerator::EState::Working) {
    ++slices;
    ASSERT_LE(slices, stats.steps) << "more slices than steps";
    sliced.m_CellsField.CountOpen();
    ASSERT_EQ(sliced.m_CellsField.m_nOpenCount, 0) << "a half-made board between slices";
  }
  EXPECT_EQ(generator.State(), CSudokuGenerator::EState::Done);
  EXPECT_EQ(generator.Stats().steps, stats.steps);
  EXPECT_EQ(sliced.m_CellsField.FormatCart(), whole.m_CellsField.FormatCart());
  EXPECT_EQ(generator.Run(1), CSudokuGenerator::EState::Done) << "a finished generation stays finished";
}

TEST(SudokuGenerator, SameSeedSamePuzzle) {
  const CSudokuRules rules = GameRules();
  CSudokuPuzzle first;
  CSudokuPuzzle second;
  CSudokuSeededRandom a(77);
  CSudokuSeededRandom b(77);
  GeneratePuzzle(&rules, 1, &first, a);
  GeneratePuzzle(&rules, 1, &second, b);
  EXPECT_EQ(first.m_CellsField.FormatCart(), second.m_CellsField.FormatCart());
}
