// MS's minefield: placement around the first tap, bomb count bounds, flood
// opening, explosions, the finished test, the saved board and its refusals.
#include "games/ms/ms_field.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/result_codes.h"
#include "tests/games/ms/board_text.h"
#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

namespace {

using tovali::test::EmptySection;
using tovali::test::LayBoard;
using tovali::test::SectionFromText;
using tovali::test::TestRandom;

// A board drawn as text (board_text.h), with the flood's reports counted.
struct Board {
  // The members are built in declaration order. Declaring random and told first means both exist
  // when field's constructor takes the source and the callback.
  TestRandom random;
  int32_t told = 0;
  // The callback counts reports from the flood. In every case below, told equals the number of
  // opened cells less the tapped one; for example, 15 opened gives 14 told.
  CMSField field{random.Source(), [this] { ++told; }};

  explicit Board(std::initializer_list<const char*> rows) { LayBoard(field, rows); }

  // 'o' opened, '#' closed, per cell.
  std::string Opened() const {
    // The text goes row by row, each row ended by '/'. A closed 2 x 2 board reads "##/##/".
    std::string text;
    for (int32_t row = 0; row < field.Height(); ++row) {
      for (int32_t column = 0; column < field.Width(); ++column) text += field.IsOpened(row, column) ? 'o' : '#';
      text += '/';
    }
    return text;
  }
};

TEST(MSFieldPlacement, FirstTapBlockStaysFreeAndEveryBombIsPlaced) {
  struct Case {
    const char* name;
    int32_t row, column;
    // This is how many cells of the 3 x 3 block around the tap lie on the board: 4 at a corner, 6
    // on an edge and 9 inside.
    int32_t freeCells;  // block cells inside the board
  } cases[] = {{"corner", 0, 0, 4}, {"edge", 0, 3, 6}, {"middle", 3, 3, 9}, {"far corner", 6, 6, 4}};
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      TestRandom random(seed);
      CMSField field(random.Source());
      ASSERT_EQ(field.SetSize(7, 7), 0);
      // With exactly the cells outside the block as bombs, only one placement is possible. Any
      // bomb inside the block, or any cell left out, shows in the counts below.
      field.SetBombsCount(49 - c.freeCells);  // every cell outside the block
      field.PlaceBombs(c.row, c.column);
      int32_t bombs = 0;
      int32_t freeInBlock = 0;
      for (int32_t row = 0; row < 7; ++row) {
        for (int32_t column = 0; column < 7; ++column) {
          const bool inBlock = std::abs(row - c.row) <= 1 && std::abs(column - c.column) <= 1;
          bombs += field.IsBomb(row, column);
          if (inBlock) freeInBlock += !field.IsBomb(row, column);
        }
      }
      EXPECT_EQ(freeInBlock, c.freeCells) << c.name;
      EXPECT_EQ(bombs, 49 - c.freeCells) << c.name;
      EXPECT_EQ(field.m_nBombsCount, bombs) << c.name;
    }
  }
}

TEST(MSFieldPlacement, BombCountBounds) {
  struct Case {
    const char* name;
    int32_t rows, columns, asked, counted, placedAtMiddle;
  } cases[] = {
      {"easy asks 4, plays 5", 7, 7, 4, 5, 5},
      {"100 on 7x7 is capped at W x H - 1", 7, 7, 100, 48, 40},
      {"a 3x3 board has no room outside the block", 3, 3, 8, 8, 0},
      {"hard", 15, 15, 26, 26, 26},
  };
  // On a 7 x 7 board the cap is 49 - 1 = 48. A tap in the middle keeps its 9 block cells free,
  // which leaves room for only 40. On a 3 x 3 board the block covers all 9 cells, so no bombs are
  // placed.
  for (const Case& c : cases) {
    TestRandom random(7);
    CMSField field(random.Source());
    ASSERT_EQ(field.SetSize(c.rows, c.columns), 0);
    field.SetBombsCount(c.asked);
    EXPECT_EQ(field.m_nBombsCount, c.counted) << c.name;
    // The placement must end even when the layout asks more than fits.
    field.PlaceBombs(c.rows / 2, c.columns / 2);
    EXPECT_EQ(field.m_nBombsCount, c.placedAtMiddle) << c.name;
  }
}

TEST(MSFieldPlacement, SourceThatKeepsRefusingStillEnds) {
  // Always 0: every pass picks the first cells, which are the tapped block.
  CMSField field([] { return 0; });
  field.SetSize(7, 7);
  field.SetBombsCount(10);
  field.PlaceBombs(0, 0);
  int32_t bombs = 0;
  for (int32_t index = 0; index < 49; ++index) bombs += field.IsBomb(index / 7, index % 7);
  EXPECT_EQ(bombs, 10);
  // These four cells are the whole block of (0, 0). A source that always gives 0 must still leave
  // them empty and place all 10 bombs elsewhere.
  EXPECT_FALSE(field.IsBomb(0, 0) || field.IsBomb(1, 1) || field.IsBomb(0, 1) || field.IsBomb(1, 0));
}

TEST(MSFieldSize, RefusedSizesLeaveNoCells) {
  CMSField field([] { return 0; });
  // Both a negative side and a side one past kMSMaxSide fail. Afterwards the field has no cells,
  // so the count query returns -2 and opening fails.
  EXPECT_EQ(field.SetSize(-1, 5), CE_E_FAIL);
  EXPECT_EQ(field.SetSize(kMSMaxSide + 1, 5), CE_E_FAIL);
  EXPECT_EQ(field.GetCount(0, 0), -2);
  EXPECT_EQ(field.OpenCell(0, 0), CE_E_FAIL);
}

TEST(MSFieldOpen, FloodStopsAtNumbersFlagsAndBombs) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> rows;
    int32_t row, column;
    int result;
    // In this map '.' means a closed cell, the same as '#'. It marks the closed cells beyond a
    // flag and is rewritten below before comparing.
    const char* opened;
    int32_t told;
  } cases[] = {
      {"numbered cell opens alone", {"....", ".*..", "....", "...."}, 0, 0, 0, "o###/####/####/####/", 0},
      {"empty area and its numbered border",
       {"...*", "....", "....", "...."}, 3, 0, 0, "ooo#/oooo/oooo/oooo/", 14},
      {"a flag stops the flood, whatever it hides",
       {".F..", ".F..", ".F..", ".F.*"}, 0, 0, 0, "o#../o#../o#../o#../", 3},
      {"a flagged number on the flood's border stays closed",
       {"....", "....", "..F.", "...*"}, 0, 0, 0, "oooo/oooo/oo#o/ooo#/", 13},
      {"bomb explodes alone", {"*...", "....", "....", "...."}, 0, 0, MS_BOMB_EXPLODED, "o###/####/####/####/", 0},
      {"flagged cell is refused", {"F...", "....", "....", "...*"}, 0, 0, CE_E_FAIL, "####/####/####/####/", 0},
      {"outside is refused", {"....", "....", "....", "...*"}, 4, 0, CE_E_FAIL, "####/####/####/####/", 0},
  };
  for (const Case& c : cases) {
    Board board(c.rows);
    // Opening a flagged or off-board cell fails with nothing opened. A bomb returns
    // MS_BOMB_EXPLODED and opens only itself.
    EXPECT_EQ(board.field.OpenCell(c.row, c.column), c.result) << c.name;
    std::string expected = c.opened;
    for (char& ch : expected) ch = ch == '.' ? '#' : ch;
    EXPECT_EQ(board.Opened(), expected) << c.name;
    EXPECT_EQ(board.told, c.told) << c.name;
    // No case leaves any of the 16 cells marked, whatever OpenCell returned.
    for (int32_t index = 0; index < 16; ++index) EXPECT_FALSE(board.field.IsMarked(index / 4, index % 4)) << c.name;
  }
}

TEST(MSFieldOpen, OpenedCellIsRefusedAndExplosionsCountWithoutEnding) {
  Board board({"*..*", "....", "....", "...."});
  // The first explosion counts one destroyed bomb but leaves the board unfinished, because a
  // second bomb remains.
  EXPECT_EQ(board.field.OpenCell(0, 0), MS_BOMB_EXPLODED);
  EXPECT_TRUE(board.field.IsExploded(0, 0));
  EXPECT_EQ(board.field.m_nDestroyedBombsCount, 1);
  EXPECT_FALSE(board.field.IsFinished());
  // A cell that is already opened is refused, just as a flagged one is.
  EXPECT_EQ(board.field.OpenCell(0, 0), CE_E_FAIL);
  EXPECT_EQ(board.field.OpenCell(0, 3), MS_BOMB_EXPLODED);
  EXPECT_TRUE(board.field.IsFinished()) << "as many explosions as bombs ends the board";
}

TEST(MSFieldOpen, AllSafeCellsOpenFinishes) {
  Board board({"*...", "....", "....", "...."});
  // The only bomb is at (0, 0), so the zero area grown from (3, 3) reaches all 15 safe cells, and
  // that finishes the board.
  EXPECT_EQ(board.field.OpenCell(3, 3), 0);
  EXPECT_TRUE(board.field.IsFinished());
}

TEST(MSFieldOpen, LargeEmptyBoardFloodsIteratively) {
  TestRandom random;
  int32_t told = 0;
  CMSField field(random.Source(), [&told] { ++told; });
  ASSERT_EQ(field.SetSize(kMSMaxSide, kMSMaxSide), 0);
  // With one bomb in the far corner, every other cell is reachable through zeros. Opening (0, 0)
  // therefore opens N x N - 1 cells and reports N x N - 2 of them.
  field.SetBomb(kMSMaxSide - 1, kMSMaxSide - 1);
  field.m_nBombsCount = 1;
  field.ComputeCounts();
  EXPECT_EQ(field.OpenCell(0, 0), 0);
  EXPECT_EQ(told, kMSMaxSide * kMSMaxSide - 2);
  EXPECT_TRUE(field.IsFinished());
}

TEST(MSFieldFlags, SetAndClearKeepTheCounter) {
  Board board({"*...", "....", "....", "...."});
  board.field.SetFlag(1, 1);
  EXPECT_EQ(board.field.m_nFlagsOnFieldCount, 1);
  board.field.ClearFlag(1, 1);
  EXPECT_EQ(board.field.m_nFlagsOnFieldCount, 0);
  EXPECT_FALSE(board.field.IsFlagged(1, 1));
}

TEST(MSFieldSave, RoundTripKeepsCellsSizeAndCounters) {
  Board board({"*....", ".....", "..F..", "....*"});
  // Opening (0, 0) explodes a bomb, which gives a destroyed count of 1. Opening (3, 0) floods, so
  // the saved board mixes opened, exploded, flagged and closed cells.
  board.field.OpenCell(0, 0);
  board.field.OpenCell(3, 0);
  CeIniParser store;
  SIniSectionInfo* section = EmptySection(store);
  ASSERT_EQ(board.field.SaveState(section), 0);
  ASSERT_EQ(board.field.SaveState(section), 0) << "a second save replaces the keys";

  TestRandom random;
  CMSField loaded(random.Source());
  ASSERT_EQ(loaded.LoadState(section), 0);
  ASSERT_EQ(loaded.Width(), 5);
  ASSERT_EQ(loaded.Height(), 4);
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t column = 0; column < 5; ++column) {
      EXPECT_EQ(loaded.Cell(row, column).flags, board.field.Cell(row, column).flags);
      EXPECT_EQ(loaded.Cell(row, column).count, board.field.Cell(row, column).count);
    }
  }
  // The text had two bombs, one of them exploded, and one flag. These counters come back from the
  // saved keys along with the cells.
  EXPECT_EQ(loaded.m_nBombsCount, 2);
  EXPECT_EQ(loaded.m_nDestroyedBombsCount, 1);
  EXPECT_EQ(loaded.m_nFlagsOnFieldCount, 1);
}

TEST(MSFieldSave, BoardSavedBeforeFirstTapLoadsWithoutBombs) {
  TestRandom random;
  CMSField field(random.Source());
  field.SetSize(7, 7);
  // The request for 4 is raised to 5, as in BombCountBounds. No bombs are placed before a tap, so
  // the save holds an empty board.
  field.SetBombsCount(4);
  CeIniParser store;
  SIniSectionInfo* section = EmptySection(store);
  ASSERT_EQ(field.SaveState(section), 0);
  CMSField loaded(random.Source());
  ASSERT_EQ(loaded.LoadState(section), 0);
  EXPECT_EQ(loaded.m_nBombsCount, 5);
  // BombsToPlace is still true after the load, so placement can still follow the first tap.
  EXPECT_TRUE(loaded.BombsToPlace());
  loaded.PlaceBombs(3, 3);
  loaded.ComputeCounts();
  // The tapped cell returns 0 rather than an explosion, because placement kept its block free.
  EXPECT_EQ(loaded.OpenCell(3, 3), 0);
}

TEST(MSFieldSave, DamagedBoardsAreRefusedAndChangeNothing) {
  // A 2 x 3 board: bomb at (0, 0), (1, 2) opened.
  const std::string good = "FIELD_WIDTH=3\nFIELD_HEIGHT=2\nm_nBombsCount=1\nm_nDestroyedBombsCount=0\n"
                           "m_nFlagsOnFieldCount=0\n";
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
  } cases[] = {
      {"missing list", good, "ms_saved_field"},
      {"fewer points than cells", good + "ms_saved_field=5 2 0 0 1 0 0 0 1 0 1", "ms_saved_field"},
      {"count says 6, points cut short", good + "ms_saved_field=6 2 0 0 1 0 0 0 1 0 1", "ms_saved_field"},
      {"more points than cells", good + "ms_saved_field=7 2 0 0 1 0 0 0 1 0 1 1 0 0 0", "ms_saved_field"},
      {"flag bits outside the cell's", good + "ms_saved_field=6 2 0 0 1 0 0 0 1 0 1 0x10 0", "ms_saved_field"},
      {"unknown bit", good + "ms_saved_field=6 2 0 0 1 0 0 0 1 0 1 16 0", "ms_saved_field"},
      {"exploded without bomb", good + "ms_saved_field=6 2 0 0 1 0 0 0 1 0 1 9 0", "ms_saved_field"},
      {"count disagrees with bombs", good + "ms_saved_field=6 2 0 0 3 0 0 0 1 0 1 0 0", "ms_saved_field"},
      {"flag counter disagrees",
       "FIELD_WIDTH=3\nFIELD_HEIGHT=2\nm_nBombsCount=1\nm_nFlagsOnFieldCount=2\n"
       "ms_saved_field=6 2 0 0 1 0 0 0 1 0 1 1 0",
       "m_nFlagsOnFieldCount"},
      {"bomb counter disagrees after the first tap",
       "FIELD_WIDTH=3\nFIELD_HEIGHT=2\nm_nBombsCount=3\nms_saved_field=6 2 0 0 1 0 0 0 1 0 1 1 0", "m_nBombsCount"},
      {"size beyond bounds", "FIELD_WIDTH=100000\nFIELD_HEIGHT=100000\nms_saved_field=0", "FIELD_WIDTH"},
      {"negative size", "FIELD_WIDTH=-1\nFIELD_HEIGHT=-1\nms_saved_field=0", "FIELD_WIDTH"},
  };
  for (const Case& c : cases) {
    Board board({"*..", "..."});
    CeIniParser store;
    // The text is parsed and its save_mg_manager section returned. Most cases keep the sound
    // header and spoil only the list, while the last three spoil a counter or the size.
    const SIniSectionInfo* section = SectionFromText(store, "[save_mg_manager]\n" + c.text + "\n", "save_mg_manager");
    ASSERT_NE(section, nullptr) << c.name;
    // problem starts out null. A refused load must set it to the name of the key it blames.
    const char* problem = nullptr;
    EXPECT_EQ(board.field.LoadState(section, &problem), CE_E_FAIL) << c.name;
    EXPECT_STREQ(problem, c.problem) << c.name;
    // A refused load leaves the laid 3 x 2 board untouched: the width is still 3 and the bomb is
    // still at (0, 0).
    EXPECT_EQ(board.field.Width(), 3) << c.name;
    EXPECT_TRUE(board.field.IsBomb(0, 0)) << c.name;
  }
  Board board({"*..", "..."});
  // A null section is refused as well.
  EXPECT_EQ(board.field.LoadState(nullptr), CE_E_FAIL);
}

}  // namespace
