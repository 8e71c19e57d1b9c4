// Znax's board: the rectangle search, the selection steps with their points
// and the pen's assistance, the cap on large rectangles, vanishing cells and
// the refill, generation that always leaves a rectangle, the layout checks
// and the saved board.
#include "games/znax/znax_board.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "resources/ini_parser.h"
#include "tests/games/results_check.h"
#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

namespace {

using tovali::test::EmptySection;
using tovali::test::SectionFromText;
using tovali::test::TestRandom;

constexpr int32_t kCell = 20;

// Prepends the section header and the scoring arrays to a test's keys; the cases below expect 10
// points a cell and -5 a wrong move at difficulty 0, and 20 a cell at difficulty 1.
std::string Field(const std::string& keys) {
  return "[znax_game_field]\npoints_good_move_arr = 3 10 20 30\npoints_wrong_move_arr = 3 -5 -6 -7\n"
         "number_disappear_speed = 5\n" + keys;
}

// Members are built in declaration order (store, random, board), so the random source exists
// before the board takes it, and the board is destroyed before the generator its source refers to.
struct Board {
  explicit Board(const std::string& keys = "", uint32_t seed = 5, int32_t difficulty = 0)
      : random(seed), board(random.Source()) {
    // The section lives inside `store`, which outlives the board.
    const SIniSectionInfo* section = SectionFromText(store, Field(keys), "znax_game_field");
    std::string problem;
    // A refused layout fails the test and prints the problem text the board reports.
    EXPECT_EQ(board.ReadLayout(section, &problem), 0) << problem;
    // Tap and the pen cases compute pixel points from this 20-pixel cell, so a cell's centre is at
    // column * 20 + 10.
    board.SetCellSize(kCell, kCell);
    // Lays out a generated level from the seeded draws; the tests then overwrite the cells they
    // care about.
    board.InitLevel(difficulty);
  }
  // Rows of digits ('-' empty) from the top; the rest of the board keeps
  // what it holds.
  void Lay(std::initializer_list<const char*> rows) {
    // Each string is one row, read by column, so "3-3" sets (0, row) and (2, row) to 3 and empties
    // (1, row); columns past the string's end keep their values.
    int32_t row = 0;
    for (const char* text : rows) {
      for (int32_t column = 0; text[column] != '\0'; ++column) {
        board.Cell(column, row).value = text[column] == '-' ? kZnaxEmpty : text[column] - '0';
      }
      ++row;
    }
  }
  // A board of stripes with no rectangle anywhere, then the rows given.
  void LayOnly(std::initializer_list<const char*> rows) {
    // Fills every cell with (column + 2 * row) % 5 before the given rows are laid over it, so the
    // test's cells sit on the same values whatever the seed generated.
    for (int32_t row = 0; row < board.Height(); ++row) {
      for (int32_t column = 0; column < board.Width(); ++column) {
        board.Cell(column, row).value = (column + row * 2) % 5;  // no equal corners
      }
    }
    Lay(rows);
  }
  SZnaxMove Tap(int32_t column, int32_t row) {
    // Presses at the cell's centre pixel with the last argument 0; the pen cases pass 1 there to
    // get snapping.
    return board.MakeMove(column, row, efcPoint{column * kCell + kCell / 2, row * kCell + kCell / 2}, 0);
  }
  // Counts the cells flagged vanishing over the board's current Width x Height.
  int32_t Vanishing() const {
    int32_t count = 0;
    for (int32_t row = 0; row < board.Height(); ++row) {
      for (int32_t column = 0; column < board.Width(); ++column) count += board.Cell(column, row).vanishing ? 1 : 0;
    }
    return count;
  }

  CeIniParser store;
  TestRandom random;
  CZnaxBoard board;
};

TEST(ZnaxBoard, SearchFindsEveryRectangleOfOneColourAnySize) {
  // The grid is filled with empty cells first, so only the 5 x 4 corner laid below can hold
  // colours.
  CZnaxBoard::Grid grid;
  std::memset(grid, kZnaxEmpty, sizeof grid);
  const char* rows[] = {"1-1-1", "-----", "1-1-2", "--3-3"};
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t column = 0; column < 5; ++column) {
      const char c = rows[row][column];
      // The grid is column-major: cell (column, row) sits at column * kZnaxMaxSide + row.
      grid[column * kZnaxMaxSide + row] = static_cast<uint8_t>(c == '-' ? kZnaxEmpty : c - '0');
    }
  }
  std::vector<SZnaxFindRect> found;
  CZnaxBoard::FindRectangles(grid, &found, 5, 4);
  ASSERT_EQ(found.size(), 1u) << "the 2 and the 3s make none; empty cells never do";
  EXPECT_EQ(found[0].x1, 0);
  EXPECT_EQ(found[0].x2, 2);
  // Area counts every cell inside the 3 x 3 rectangle, not just its four corners.
  EXPECT_EQ(found[0].area, 9);
  EXPECT_EQ(found[0].colour, 1);
}

TEST(ZnaxBoard, SelectionStepsMarkRemoveOrCountWrong) {
  struct Case {
    const char* name;
    std::vector<efcPoint> taps;
    SZnaxMove::Kind last;
    int32_t points;
    int32_t vanishing;
  } cases[] = {
      {"opposite corners remove at once", {{0, 0}, {2, 3}}, SZnaxMove::kRemoved, 12 * 10, 12},
      {"other corners differ", {{0, 0}, {4, 3}}, SZnaxMove::kWrong, -5, 0},
      {"three in a row", {{0, 0}, {1, 0}, {2, 0}}, SZnaxMove::kWrong, -5, 0},
      {"three corners then the fourth", {{0, 0}, {2, 0}, {0, 3}, {2, 3}}, SZnaxMove::kRemoved, 120, 12},
      {"two in a column wait", {{0, 0}, {0, 3}}, SZnaxMove::kMarked, 0, 0},
      {"tapped again: no penalty", {{0, 0}, {0, 0}}, SZnaxMove::kDeselected, 0, 0},
      {"an empty cell", {{6, 0}}, SZnaxMove::kWrong, -5, 0},
  };
  // Each case starts from a fresh board, so the score, wrong-move count and selection begin at
  // zero.
  for (const Case& c : cases) {
    Board b;
    // Row 0 ends in an empty (6, 0) and row 3 holds a 1 at (4, 3) under a 3 at (4, 0), giving the
    // empty-cell and differing-corner cases; the 3 x 4 block scores 12 * 10 = 120.
    b.LayOnly({"111331-", "111---", "111---", "111-1"});  // a 3 x 4 block of 1 at the left
    SZnaxMove move;
    for (const efcPoint& at : c.taps) move = b.Tap(at.x, at.y);
    EXPECT_EQ(move.kind, c.last) << c.name;
    EXPECT_EQ(move.points, c.points) << c.name;
    EXPECT_EQ(b.board.m_nTotalScores, c.points) << c.name;
    EXPECT_EQ(b.Vanishing(), c.vanishing) << c.name;
    // Only a removal or a wrong move clears the selection; a marked or deselected step leaves
    // cells waiting.
    if (c.last == SZnaxMove::kRemoved || c.last == SZnaxMove::kWrong) {
      EXPECT_TRUE(b.board.Selection().empty()) << c.name;
    }
    EXPECT_EQ(b.board.m_nMovesWrong, c.last == SZnaxMove::kWrong ? 1 : 0) << c.name;
  }
}

TEST(ZnaxBoard, RectangleOverHalfTheBoardCountsHalfItsExtraCells) {
  Board b;
  // Fills the whole 9 x 9 board with one colour so the corners (0, 0) and (8, 8) span all 81
  // cells.
  for (int32_t row = 0; row < 9; ++row) {
    for (int32_t column = 0; column < 9; ++column) b.board.Cell(column, row).value = 2;
  }
  ASSERT_EQ(b.Tap(0, 0).kind, SZnaxMove::kMarked);
  const SZnaxMove move = b.Tap(8, 8);
  EXPECT_EQ(move.kind, SZnaxMove::kRemoved);
  // Cells past 40 (half of 81, rounded down) count half: 40 + 41 / 2 = 60.
  EXPECT_EQ(move.cells, 40 + (81 - 40) / 2);
  EXPECT_EQ(b.board.m_nRemovedZnaxCount, 60);
  EXPECT_EQ(b.board.NeedGenerateLevel, 81) << "every cell vanishes though the count is capped";
}

TEST(ZnaxBoard, PenBesideAMissingCornerSnapsToIt) {
  struct Case {
    const char* name;
    efcPoint tap;  // the cell under the pen
    efcPoint pen;  // pixels
    bool removed;
  } cases[] = {
      {"one cell right of the corner, near its edge", {3, 3}, {3 * kCell + 2, 3 * kCell + 10}, true},
      {"one cell right, beyond a cell side from its centre", {3, 3}, {3 * kCell + 19, 3 * kCell + 10}, false},
      {"two cells away", {4, 3}, {4 * kCell + 10, 3 * kCell + 10}, false},
  };
  for (const Case& c : cases) {
    Board b;
    // (2, 3) holds a 1, so the missing fourth corner of the three tapped below is valid.
    b.LayOnly({"1-1--", "-----", "-----", "1-1---"});
    b.Tap(0, 0);
    b.Tap(2, 0);
    // The third corner is pressed through MakeMove with the pen flag 1 at its centre pixel (10,
    // 70), leaving (2, 3) to complete.
    b.board.MakeMove(0, 3, efcPoint{10, 3 * kCell + 10}, 1);
    // The missing corner's centre is at x = 50; the first pen is 12 pixels from it and snaps, the
    // second 29 pixels, more than a cell side of 20, and does not.
    const SZnaxMove move = b.board.MakeMove(c.tap.x, c.tap.y, c.pen, 1);
    EXPECT_EQ(move.kind == SZnaxMove::kRemoved, c.removed) << c.name;
  }
}

TEST(ZnaxBoard, RefillComesTheTickAfterTheLastCellVanishedAndMovesWaitForIt) {
  Board b;
  b.LayOnly({"3-3", "3-3"});
  ASSERT_EQ(b.Tap(0, 0).kind, SZnaxMove::kMarked);
  // Only the four 3s vanish; the empty middle column of the 3 x 2 rectangle adds none.
  ASSERT_EQ(b.Tap(2, 1).kind, SZnaxMove::kRemoved);
  EXPECT_EQ(b.board.NeedGenerateLevel, 4);
  // While NeedGenerateLevel is positive, cells are vanishing and presses are ignored.
  EXPECT_EQ(b.Tap(5, 5).kind, SZnaxMove::kIgnored) << "no move while cells vanish";
  b.board.Tick();  // level 5 of a 20-pixel cell
  b.board.Tick();  // 10: gone
  EXPECT_EQ(b.board.NeedGenerateLevel, 0);
  EXPECT_EQ(b.board.Cell(0, 0).value, kZnaxEmpty);
  b.board.Tick();
  // The sequence is: a positive count while cells vanish, 0 when the refill is due, then -1 after
  // the refill.
  EXPECT_EQ(b.board.NeedGenerateLevel, -1);
  EXPECT_NE(b.board.Cell(0, 0).value, kZnaxEmpty) << "refilled";
  EXPECT_TRUE(b.board.HasRectangle());
}

// An arrow moves the cursor one cell, round the edge, whatever the cell
// holds: the cells of a removal still vanishing and those it left empty
// before the refill are stepped on like any other.
TEST(ZnaxBoard, ArrowsStepOneCellOverRemovedCellsToo) {
  Board b;
  b.LayOnly({"3-3", "3-3"});
  // The wrap below depends on a width of 9: from (2, 1) three steps left pass (1, 1) and (0, 1)
  // and wrap to (8, 1).
  ASSERT_EQ(b.board.Width(), 9);
  ASSERT_EQ(b.Tap(0, 0).kind, SZnaxMove::kMarked);
  ASSERT_EQ(b.Tap(2, 1).kind, SZnaxMove::kRemoved);
  b.board.PutCursor(0, 0);
  b.board.MoveCursor(1, 0);
  EXPECT_EQ(b.board.Cursor(), (efcPoint{1, 0})) << "onto the empty (1, 0)";
  b.board.MoveCursor(1, 0);
  EXPECT_EQ(b.board.Cursor(), (efcPoint{2, 0})) << "onto the vanishing (2, 0)";
  b.board.MoveCursor(0, 1);
  b.board.MoveCursor(-1, 0);
  b.board.MoveCursor(-1, 0);
  b.board.MoveCursor(-1, 0);
  EXPECT_EQ(b.board.Cursor(), (efcPoint{8, 1})) << "round the edge from the removal's corner";
}

TEST(ZnaxBoard, GeneratedAndRefilledBoardsAlwaysHoldARectangle) {
  // Every record is tried with each size and twelve seeds, 180 boards in all; only the generator's
  // output is checked, not what the record fields mean.
  const char* records[] = {"5 10 4 0", "5 10 3 4", "3 6 6 6", "1 1 6 99", "0 0 1 0"};
  const char* sizes[] = {"", "field_width = 2\nfield_height = 2\n", "field_width = 16\nfield_height = 3\n"};
  for (const char* record : records) {
    for (const char* size : sizes) {
      for (uint32_t seed = 1; seed <= 12; ++seed) {
        Board b(std::string(size) + "easy_gen_var = " + record + "\n", seed);
        ASSERT_TRUE(b.board.HasRectangle()) << record << " / " << size << seed;
        // Empty a corner band and refill, as after a removal.
        for (int32_t column = 0; column < b.board.Width(); ++column) b.board.Cell(column, 0).value = kZnaxEmpty;
        // Refills row 0, emptied above, as a refill after a removal would.
        b.board.GenerateLevel(0);
        ASSERT_TRUE(b.board.HasRectangle()) << record << " / " << size << seed;
        for (int32_t row = 0; row < b.board.Height(); ++row) {
          for (int32_t column = 0; column < b.board.Width(); ++column) {
            const int32_t value = b.board.Cell(column, row).value;
            ASSERT_GE(value, 0);
            // Every cell holds a colour index below the record's colour count.
            ASSERT_LT(value, b.board.GenVar(0).colours) << "only the record's colours";
          }
        }
      }
    }
  }
}

TEST(ZnaxBoard, LayoutThatCannotMakeABoardIsRefused) {
  const char* bad[] = {"field_width = 1\n", "field_height = 17\n", "med_gen_var = 4 8 0 4\n"};
  for (const char* keys : bad) {
    CeIniParser store;
    TestRandom random;
    CZnaxBoard board(random.Source());
    std::string problem;
    // Each layout here is expected to be refused with CE_E_LAYOUT and a non-empty explanation.
    EXPECT_EQ(board.ReadLayout(SectionFromText(store, Field(keys), "znax_game_field"), &problem), CE_E_LAYOUT)
        << keys;
    EXPECT_FALSE(problem.empty());
  }
}

TEST(ZnaxBoard, TimeComesFromTheRunKindsList) {
  struct Case {
    bool assessment;
    int32_t difficulty;
    int32_t seconds;
  } cases[] = {{false, 1, 80}, {true, 1, 50}, {true, 2, 120}};
  for (const Case& c : cases) {
    // Each list starts with its count, then one time per difficulty.
    Board b("diff_max_time = 3 90 80 70\nbm_diff_max_time = 2 60 50\n");
    // Normal runs read diff_max_time and assessment runs bm_diff_max_time; difficulty 2 lies past
    // the assessment list's two values and is expected at 120 s.
    b.board.SetAssessmentRun(c.assessment);
    b.board.InitLevel(c.difficulty);
    // Ticks are seconds times the 30 ticks a second passed in: 80 s gives 2400.
    EXPECT_EQ(b.board.GetTimeLimitTicks(30), c.seconds * 30);
  }
}

TEST(ZnaxBoard, SavedBoardRestoresAndADueRefillHappensAtOnce) {
  // At difficulty 1 the four removed 4s score 4 * 20 = 80.
  Board b("", 5, 1);
  b.LayOnly({"4-4", "4-4"});
  b.Tap(0, 0);
  b.Tap(2, 1);
  b.Tap(5, 5);  // ignored: cells vanish
  CeIniParser store;
  SIniSectionInfo* saved = EmptySection(store);
  ASSERT_EQ(b.board.SaveState(saved), 1);
  saved->SetInt("m_nDifficulty", 1);
  EXPECT_EQ(std::string(saved->GetValue("cur_field_1")).substr(0, 3), "---") << "vanishing cells are saved empty";

  // A different seed than the saved board's, so a matching (4, 4) shows the cell came from the
  // save rather than from generation.
  Board restored("", 9, 1);
  ASSERT_EQ(restored.board.LoadState(saved), 1);
  EXPECT_EQ(restored.board.m_nDifficulty, 1);
  EXPECT_EQ(restored.board.m_nMovesRight, 1);
  EXPECT_EQ(restored.board.m_nTotalScores, 80) << "four cells at medium's 20";
  // -1 shows the refill that was under way at save time ran during loading.
  EXPECT_EQ(restored.board.NeedGenerateLevel, -1);
  EXPECT_NE(restored.board.Cell(0, 0).value, kZnaxEmpty) << "the refill that was due";
  EXPECT_EQ(restored.board.Cell(4, 4).value, b.board.Cell(4, 4).value);

  // The same with the refill already due (0) rather than under way.
  saved->DeleteKey("NeedGenerateLevel");
  // 0 marks the refill as due rather than under way; loading is expected to run it at once all the
  // same.
  saved->SetInt("NeedGenerateLevel", 0);
  Board again("", 11, 1);
  ASSERT_EQ(again.board.LoadState(saved), 1);
  EXPECT_NE(again.board.Cell(0, 0).value, kZnaxEmpty);
}

TEST(ZnaxBoard, DamagedSavedBoardIsRefusedAndChangesNothing) {
  struct Case {
    const char* name;
    const char* key;
    const char* value;
  } cases[] = {
      {"row too short", "cur_field_3", "01234"},
      {"row too long", "cur_field_3", "0123401234"},
      {"colour out of range", "cur_field_2", "012345670"},
      {"no row", "cur_field_9", nullptr},
      {"selected cell outside", "sel_items_xy_0", "9 0"},
      {"too many selected", "sel_items_count", "4"},
      {"difficulty out of range", "m_nDifficulty", "3"},
      {"another difficulty than the run's", "m_nDifficulty", "2"},
      {"negative counter", "m_nMovesWrong", "-2"},
      // The default time, 120 s of 30 ticks: a move a tick at most.
      {"more time left than the run has", "m_nTimeLeftTimer", "3601"},
      {"more removals than ticks", "m_nMovesRight", "3601"},
      {"more wrong moves than ticks", "m_nMovesWrong", "3601"},
      {"fewer cells than a removal takes", "m_nRemovedZnaxCount", "3"},
      {"cells removed without a removal", "m_nMovesRight", "0"},
      {"more cells than the removal can take", "m_nRemovedZnaxCount", "61"},
      {"more cells vanishing than the board has", "NeedGenerateLevel", "82"},
  };
  // One removal of four cells, and the first cell of a new selection.
  Board b;
  // One removal, three ticks (two to vanish, one to refill), then a marked cell, so the save holds
  // counters, a refilled board and one selected cell.
  b.LayOnly({"4-4", "4-4"});
  b.Tap(0, 0);
  b.Tap(2, 1);
  for (int32_t tick = 0; tick < 3; ++tick) b.board.Tick();
  ASSERT_EQ(b.Tap(0, 0).kind, SZnaxMove::kMarked);
  for (const Case& c : cases) {
    CeIniParser store;
    SIniSectionInfo* saved = EmptySection(store);
    b.board.SaveState(saved);
    saved->DeleteKey(c.key);
    if (c.value != nullptr) saved->SetValue(c.key, c.value);
    // A target with another seed; (4, 4) is compared before and after to show a refused load
    // leaves the board unchanged.
    Board target("", 3);
    const int32_t before = target.board.Cell(4, 4).value;
    const char* problem = nullptr;
    EXPECT_EQ(target.board.LoadState(saved, &problem), CE_E_FAIL) << c.name;
    EXPECT_NE(problem, nullptr) << c.name;
    // A damaged save must leave the target's cells untouched.
    EXPECT_EQ(target.board.Cell(4, 4).value, before) << c.name;
  }
  CeIniParser store;
  SIniSectionInfo* saved = EmptySection(store);
  b.board.SaveState(saved);
  Board target("", 3);
  // The unaltered save loads, so each refusal above comes from the key that case changed.
  EXPECT_EQ(target.board.LoadState(saved), 1) << "undamaged, the save loads";
}

// A board of the shipped layout (9 x 9 cells, 90 seconds of 30 ticks) at a
// run's difficulty, with the saved run `keys` over a fresh board's save.
struct ShippedRun {
  // Saves a fresh board and then overwrites chosen keys, so every other key stays a value a real
  // board wrote.
  ShippedRun(int32_t difficulty, const std::vector<std::pair<const char*, int32_t>>& keys)
      : random(5), board(random.Source()) {
    // Uses the shipped layout rather than the test's Field text.
    EXPECT_EQ(board.ReadLayout(tovali::test::ShippedGamesSection("znax_game_field"), nullptr), 0);
    board.SetCellSize(52, 52);
    // 30 ticks a second: 90 s gives the 2700-tick bound in the rows below.
    board.InitLevel(difficulty, 30);
    // `saved` points into `store`, which lives as long as this run.
    saved = EmptySection(store);
    board.SaveState(saved);
    saved->ReplaceInt("m_nDifficulty", difficulty);
    for (const auto& [key, value] : keys) saved->ReplaceInt(key, value);
  }
  TestRandom random;
  CZnaxBoard board;
  CeIniParser store;
  SIniSectionInfo* saved = nullptr;
};

// Every value a saved run holds, at the most a real easy run reaches and
// one past it (over two removals of four cells and a wrong move): at the
// bound the run comes back and, played to the end of its time, shows a
// panel that adds up; past it the run is refused naming the key, and the
// fresh level of the run's difficulty stays.
TEST(ZnaxBoard, EverySavedValueHoldsUpToWhatARunReachesAndNoFurther) {
  // The base: two removals of four cells (8), one wrong move and 1200 ticks left, a run the bounds
  // below are checked around.
  const std::vector<std::pair<const char*, int32_t>> base = {
      {"m_nMovesRight", 2}, {"m_nRemovedZnaxCount", 8}, {"m_nMovesWrong", 1}, {"m_nTimeLeftTimer", 1200}};
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, int32_t>> keys;
    const char* refused;  // the key named, or null: restored
  } rows[] = {
      {"the whole time left", {{"m_nTimeLeftTimer", 2700}}, nullptr},
      {"more time left than the run has", {{"m_nTimeLeftTimer", 2701}}, "m_nTimeLeftTimer"},
      {"time left below none", {{"m_nTimeLeftTimer", -1}}, "m_nTimeLeftTimer"},
      {"a removal every tick", {{"m_nMovesRight", 2700}, {"m_nRemovedZnaxCount", 10800}}, nullptr},
      {"more removals than ticks", {{"m_nMovesRight", 2701}, {"m_nRemovedZnaxCount", 10804}}, "m_nMovesRight"},
      {"a wrong move every tick", {{"m_nMovesWrong", 2700}}, nullptr},
      {"more wrong moves than ticks", {{"m_nMovesWrong", 2701}}, "m_nMovesWrong"},
      // Of a rectangle past half the board's 81 cells half the rest counts.
      {"two removals of the most cells", {{"m_nRemovedZnaxCount", 120}}, nullptr},
      {"more cells than two removals take", {{"m_nRemovedZnaxCount", 121}}, "m_nRemovedZnaxCount"},
      {"fewer cells than two removals take", {{"m_nRemovedZnaxCount", 7}}, "m_nRemovedZnaxCount"},
      {"every cell vanishing", {{"NeedGenerateLevel", 81}}, nullptr},
      {"more cells vanishing than the board has", {{"NeedGenerateLevel", 82}}, "NeedGenerateLevel"},
      {"three cells waiting", {{"sel_items_count", 3}}, nullptr},
      {"four cells waiting", {{"sel_items_count", 4}}, "sel_items_count"},
      {"a total no move made, worked out anew", {{"m_nTotalScores", 2147483647}}, nullptr},
      {"the hard difficulty in an easy run", {{"m_nDifficulty", 2}}, "m_nDifficulty is not the run's"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::pair<const char*, int32_t>> keys = base;
    keys.insert(keys.end(), row.keys.begin(), row.keys.end());
    // `saved` is written by one board and loaded into a fresh board `run` made with the same seed.
    ShippedRun saved(0, keys);
    ShippedRun run(0, {});
    const int32_t freshLeft = run.board.m_nTimeLeftTimer;
    const char* problem = nullptr;
    if (row.refused != nullptr) {
      EXPECT_EQ(run.board.LoadState(saved.saved, &problem), CE_E_FAIL);
      EXPECT_STREQ(problem, row.refused);
      EXPECT_EQ(run.board.m_nDifficulty, 0);
      EXPECT_EQ(run.board.m_nTimeLeftTimer, freshLeft) << "the fresh level stays";
      continue;
    }
    ASSERT_EQ(run.board.LoadState(saved.saved, &problem), 1) << (problem != nullptr ? problem : "");
    // Runs at most the 2700 ticks of the run's time, plus one, advancing both the board and its
    // clock until the run ends.
    for (int32_t tick = 0; tick <= 2700 && !run.board.IsOver(); ++tick) {
      run.board.Tick();
      run.board.TickClock();
    }
    ASSERT_TRUE(run.board.IsOver());
    const SRunResult result = run.board.Result();
    // The score is expected to follow from the result's own counters: 10 per removed cell and -20
    // per wrong move at difficulty 0.
    EXPECT_EQ(result.PlayerScore, result.param[kZnaxRemoved] * 10 + result.param[kZnaxMovesWrong] * -20);
    tovali::test::ExpectPanelAddsUp("znax_show_results", result, 0);
  }

  // The row: an easy or hard difficulty saved in a medium run
  // scored at the saved level while the panel priced at the run's.
  for (const int32_t saved : {0, 2}) {
    // A save made at difficulty 0 or 2 loaded into a medium run is refused, and the medium run
    // keeps difficulty 1.
    ShippedRun other(saved, base);
    ShippedRun medium(1, {});
    const char* problem = nullptr;
    EXPECT_EQ(medium.board.LoadState(other.saved, &problem), CE_E_FAIL) << saved;
    EXPECT_STREQ(problem, "m_nDifficulty is not the run's");
    EXPECT_EQ(medium.board.m_nDifficulty, 1) << saved;
  }
}

}  // namespace
