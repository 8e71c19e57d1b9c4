// The Sudoku data the build ships in the games archive: every bank puzzle
// loads as a whole board of its level, a fixed sample re-solves to one
// solution of its class with the technique counts the bank gives it (the bank
// builder re-solves them all before a bank is committed), and the rules table generates the game's two levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "games/sudoku/sudoku_puzzle.h"
#include "games/sudoku/sudoku_rules.h"
#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "resources/res_file.h"
#include "tests/games/sudoku/sudoku_test_support.h"

namespace {

// The games layout set as the program assembles it: every entry the
// archive's manifest lists with "ino".
void LoadGamesLayout(CeIniParser* layouts) {
  const std::string path = std::string(TOVALI_TEST_RES_DIR) + "Games_R_480x800.erc";
  std::wstring wide(path.begin(), path.end());
  CeResFile reader;
  ASSERT_EQ(reader.Open(wide.c_str(), 0), 1);
  uint32_t first = 0;
  uint32_t last = 0;
  reader.GetIdRange(&first, &last);
  auto add = [&](uint32_t id, CeIniParser& parser) {
    void* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(reader.LoadById(id, &buffer, &size));
    if (parser.AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", 3) < 0) {
      EMemFree(buffer);
      FAIL() << "entry " << id << " is no layout";
    }
  };
  CeIniParser manifest;
  add(first, manifest);
  const SIniSectionInfo* main = manifest.FindSection("main");
  ASSERT_NE(main, nullptr);
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = 0; (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
    if (std::string(key) == "ino") add(static_cast<uint32_t>(std::strtoul(value, nullptr, 10)), *layouts);
  }
}

int BankCount(const CeIniParser& layouts, int level) {
  const SIniSectionInfo* global = layouts.FindSection((std::to_string(level) + "_global").c_str());
  return global ? global->GetInt("puzzles_count", 0) : 0;
}

}  // namespace

TEST(ShippedSudoku, EveryBankPuzzleLoadsAsAWholeBoardOfItsLevel) {
  CeIniParser layouts;
  ASSERT_NO_FATAL_FAILURE(LoadGamesLayout(&layouts));
  for (int level = 2; level <= 3; ++level) {
    SCOPED_TRACE(level);
    const int count = BankCount(layouts, level);
    EXPECT_GE(count, 100);
    EXPECT_LE(count, 200);
    for (int number = 1; number <= count; ++number) {
      const std::string name = std::to_string(level) + "_puzzle" + std::to_string(number);
      const SIniSectionInfo* entry = layouts.FindSection(name.c_str());
      ASSERT_NE(entry, nullptr) << name;
      EXPECT_EQ(entry->GetInt("difficulty", -1), level) << name;
      CSudokuCart board;
      EXPECT_EQ(board.LoadFromSection(entry), 0) << name;
      EXPECT_GT(board.m_nOpenCount, 0) << name;
    }
  }
}

TEST(ShippedSudoku, ASampleOfTheBankResolvesToOneSolutionOfItsClass) {
  CeIniParser layouts;
  ASSERT_NO_FATAL_FAILURE(LoadGamesLayout(&layouts));
  sudoku_test::CTestRandom random;
  for (int level = 2; level <= 3; ++level) {
    const int count = BankCount(layouts, level);
    ASSERT_GT(count, 0);
    // Ten puzzles spread over the bank, the same ones every run.
    for (int k = 0; k < 10; ++k) {
      const int number = 1 + k * count / 10;
      SCOPED_TRACE(testing::Message() << level << "_puzzle" << number);
      CSudokuPuzzle puzzle;
      ASSERT_EQ(puzzle.LoadBankPuzzle(&layouts, level, number, random), 0);
      EXPECT_TRUE(sudoku_test::IsCompleteGrid(puzzle.m_OriginalField));
      const CSudokuCart givens = puzzle.m_CellsField;
      EXPECT_EQ(puzzle.SolveLevel(1), 0) << "slicing and singles do not finish it";
      puzzle.m_CellsField = givens;
      EXPECT_EQ(puzzle.SolveLevel(2), level == 2 ? 1 : 0);
      puzzle.m_CellsField = givens;
      EXPECT_EQ(puzzle.SolveFull(), 1);
      EXPECT_EQ(puzzle.m_CellsField.r5, level == 3 ? 1 : 0);

      // The entry's counters are those of the full solve of its givens as
      // written: the order the techniques are tried in decides them, and
      // with them a puzzle's rating.
      const SIniSectionInfo* entry =
          layouts.FindSection((std::to_string(level) + "_puzzle" + std::to_string(number)).c_str());
      ASSERT_NE(entry, nullptr);
      CSudokuPuzzle raw;
      ASSERT_EQ(raw.m_CellsField.LoadFromSection(entry), 0);
      raw.m_CellsField.ClearCounters();
      ASSERT_EQ(raw.SolveFull(), 1);
      const CSudokuCart& solved = raw.m_CellsField;
      const int32_t counted[6] = {solved.r1, solved.r2, solved.r31, solved.r32, solved.r4, solved.r5};
      const char* const keys[6] = {"r1", "r2", "r31", "r32", "r4", "r5"};
      for (int c = 0; c < 6; ++c) EXPECT_EQ(counted[c], entry->GetInt(keys[c], -1)) << keys[c];
    }
  }
}

TEST(ShippedSudoku, TheRulesTableGeneratesTheGamesLevels) {
  CeIniParser layouts;
  ASSERT_NO_FATAL_FAILURE(LoadGamesLayout(&layouts));
  CSudokuRules rules(&layouts);
  EXPECT_EQ(rules.LoadRules(&layouts), 1) << "all six levels are present";
  CSudokuSeededRandom random(31);
  for (int level : {0, 1}) {
    EXPECT_TRUE(rules.TellsLevelApart(level)) << level;
    for (int k = 0; k < 3; ++k) {
      CSudokuPuzzle puzzle;
      EXPECT_EQ(GeneratePuzzle(&rules, level, &puzzle, random), 1) << level;
      EXPECT_TRUE(sudoku_test::IsPuzzleOfLevel(rules, puzzle, level)) << level;
    }
  }
  // Past medium the rows describe the bank's classes, which no row can tell
  // apart for the generator: it answers at once with a failure and an empty
  // board, never with a board of another level.
  for (int level : {2, 3, 4, 5}) {
    CSudokuPuzzle puzzle;
    SSudokuGenerationStats stats;
    EXPECT_EQ(GeneratePuzzle(&rules, level, &puzzle, random, kSudokuDefaultAttempts, &stats), 0) << level;
    EXPECT_EQ(stats.steps, 0) << level;
    EXPECT_EQ(puzzle.m_CellsField.m_nOpenCount, 81) << level;
  }
}
