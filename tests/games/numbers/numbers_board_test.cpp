// Numbers' board: the boards of each difficulty, the move rule and its
// points, the target choice (a right move always exists), the cursor by keys
// and pen, vanishing digits, and the saved keys with the boards they refuse.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "games/numbers/numbers_board.h"
#include "tests/games/results_check.h"
#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

namespace tovali::test {
namespace {

using EKind = SNumbersMove::EKind;

// A board drawn as 9 rows: '#' outside, '-' free, digits.
void LayBoard(CNumbers_Board& board, std::initializer_list<const char*> rows) {
  board.ResetCells();
  int32_t row = 0;
  for (const char* line : rows) {
    for (int32_t column = 0; column < kNumbersSide; ++column) {
      const char c = line[column];
      board.Cell(column, row).value = c == '-' ? kNumbersFree : (c == '#' ? kNumbersOutside : c - '0');
    }
    ++row;
  }
}

std::string Rows(const CNumbers_Board& board) {
  std::string text;
  for (int32_t row = 0; row < kNumbersSide; ++row) {
    for (int32_t column = 0; column < kNumbersSide; ++column) {
      const SNumbersCell& cell = board.Cell(column, row);
      text += cell.IsFree() ? '-' : (cell.IsOnBoard() ? static_cast<char>('0' + cell.value) : '#');
    }
    text += '\n';
  }
  return text;
}

class NumbersBoardTest : public ::testing::Test {
 protected:
  NumbersBoardTest() : board_(random_.Source()) {}
  // The point tables of the tests: good 10/20/30, wrong -5/-6/-7.
  void ReadPoints(const std::string& extra = "") {
    layout_ = std::make_unique<CeIniParser>();
    board_.ReadLayout(SectionFromText(*layout_,
                                      "[numbers_game_field]\npoints_good_move_arr = 3 10 20 30\n"
                                      "points_wrong_move_arr = 3 -5 -6 -7\ntime_penalty_arr = 2 -1 -2\n"
                                      "number_disappear_speed = -4\n" +
                                          extra,
                                      "numbers_game_field"));
  }
  TestRandom random_;
  CNumbers_Board board_;
  std::unique_ptr<CeIniParser> layout_;
};

TEST_F(NumbersBoardTest, NewBoardsFillEachDifficultysRectangleInsideARingOfFreeCells) {
  struct Case {
    int32_t difficulty;
    int32_t left, top, right, bottom;  // the free area, inclusive
    int32_t digits;
    efcPoint start;
  } cases[] = {{0, 1, 2, 7, 6, 15, {4, 2}}, {1, 1, 1, 7, 7, 25, {4, 1}}, {2, 0, 0, 8, 8, 49, {4, 0}}};
  for (const Case& c : cases) {
    board_.InitLevel(c.difficulty);
    EXPECT_EQ(board_.DigitsLeft(), c.digits) << c.difficulty;
    for (int32_t row = 0; row < kNumbersSide; ++row) {
      for (int32_t column = 0; column < kNumbersSide; ++column) {
        const SNumbersCell& cell = board_.Cell(column, row);
        const bool inArea = column >= c.left && column <= c.right && row >= c.top && row <= c.bottom;
        const bool inner = column > c.left && column < c.right && row > c.top && row < c.bottom;
        EXPECT_EQ(cell.IsOnBoard(), inArea) << c.difficulty << " " << column << "," << row;
        EXPECT_EQ(cell.IsCountedDigit(), inner) << c.difficulty << " " << column << "," << row;
      }
    }
    EXPECT_EQ(board_.FindNextItem(), 0);
    EXPECT_EQ(board_.Cursor(), c.start) << "the middle of the top free row";
    EXPECT_EQ(board_.m_nMovesLeft, 100000);
  }
}

TEST_F(NumbersBoardTest, TheLargestDrawIsAZeroNotATen) {
  random_.Script({32767, 0, 16384});
  board_.InitLevel(0);
  EXPECT_EQ(board_.Cell(2, 3).value, 0);
  EXPECT_EQ(board_.Cell(3, 3).value, 0);
  EXPECT_EQ(board_.Cell(4, 3).value, 5);
}

// A 7 next to the free centre cell (4, 4), and other digits where the table
// says; target and expected outcome per row.
TEST_F(NumbersBoardTest, AMoveIsRightWhenTheNeighboursAddUpToTheTargetModuloTen) {
  ReadPoints();
  struct Case {
    const char* name;
    std::initializer_list<const char*> rows;
    int32_t difficulty;
    int32_t target;
    EKind kind;
    int32_t points;
    int32_t removed;
  } cases[] = {
      {"one 7", {"#########", "#########", "#########", "###---###", "###-7-###", "###---###", "#########",
                 "#########", "#########"}, 0, 7, EKind::kRight, 10, 1},
      {"8 + 9 = 17", {"#########", "#########", "#########", "###8--###", "###--9###", "###---###", "#########",
                      "#########", "#########"}, 0, 7, EKind::kRight, 20, 2},
      {"8 + 8 = 16", {"#########", "#########", "#########", "###8--###", "###--8###", "###---###", "#########",
                      "#########", "#########"}, 0, 7, EKind::kWrong, -5, 0},
      {"three on medium", {"#########", "#########", "#########", "###123###", "###---###", "###---###",
                           "#########", "#########", "#########"}, 1, 6, EKind::kRight, 60, 3},
      {"a zero counts", {"#########", "#########", "#########", "###0--###", "###--5###", "###---###",
                         "#########", "#########", "#########"}, 0, 5, EKind::kRight, 20, 2},
      {"nothing around", {"#########", "#########", "#########", "---------", "---------", "---------",
                          "#########", "#########", "1########"}, 0, 1, EKind::kRefused, 0, 0},
  };
  for (const Case& c : cases) {
    board_.InitLevel(c.difficulty);
    LayBoard(board_, c.rows);
    board_.MoveCursorToCell(4, 4);
    board_.SetTargetDigit(c.target);
    const int32_t before = board_.DigitsLeft();
    const SNumbersMove move = board_.MakeMove();
    EXPECT_EQ(move.kind, c.kind) << c.name;
    EXPECT_EQ(move.points, c.points) << c.name;
    EXPECT_EQ(board_.m_nTotalScores, c.points) << c.name;
    EXPECT_EQ(board_.m_nRemovedNumbersCount, c.removed) << c.name;
    EXPECT_EQ(board_.DigitsLeft(), before - c.removed) << c.name;
    EXPECT_EQ(board_.m_nMovesDone, c.kind == EKind::kRight ? 1 : 0) << c.name;
    EXPECT_EQ(board_.m_nMovesWrong, c.kind == EKind::kWrong ? 1 : 0) << c.name;
    if (c.kind == EKind::kRight) {
      EXPECT_TRUE(board_.Cell(4, 4).IsVanishing()) << "the placed digit vanishes too";
      EXPECT_EQ(board_.Cell(4, 4).value, c.target);
    }
  }
}

TEST_F(NumbersBoardTest, ARightMoveAlwaysExistsAndTheBoardCanBeCleared) {
  // Whatever the seed and difficulty, the target fits a free cell; playing
  // such cells clears the board, reported before the last digits are gone.
  ReadPoints();
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    TestRandom random(seed);
    CNumbers_Board board(random.Source());
    board.InitLevel(static_cast<int32_t>(seed % 3));
    int32_t next = board.FindNextItem();
    int32_t moves = 0;
    while (next == 0 && moves < 200) {
      bool placed = false;
      for (int32_t row = 0; row < kNumbersSide && !placed; ++row) {
        for (int32_t column = 0; column < kNumbersSide && !placed; ++column) {
          if (!board.Cell(column, row).IsFree()) continue;
          int32_t sum = 0;
          int32_t count = 0;
          for (int32_t r = row - 1; r <= row + 1; ++r) {
            for (int32_t c = column - 1; c <= column + 1; ++c) {
              if (r < 0 || c < 0 || r >= kNumbersSide || c >= kNumbersSide) continue;
              if (board.Cell(c, r).IsCountedDigit()) {
                sum += board.Cell(c, r).value;
                ++count;
              }
            }
          }
          if (count == 0 || sum % 10 != board.GetTargetDigit()) continue;
          board.MoveCursorToCell(column, row);
          ASSERT_EQ(board.MakeMove().kind, EKind::kRight) << seed;
          placed = true;
        }
      }
      ASSERT_TRUE(placed) << "seed " << seed << " target " << board.GetTargetDigit() << "\n" << Rows(board);
      ++moves;
      next = board.FindNextItem();
    }
    EXPECT_EQ(next, kNumbersBoardCleared) << seed;
    EXPECT_FALSE(board.HasCursor());
    EXPECT_TRUE(board.TickCells()) << "the last digits are still vanishing";
  }
}

TEST_F(NumbersBoardTest, LoneNonZeroNeighboursLeaveTheWholeListToDrawFrom) {
  // Every candidate sees exactly one digit: the easy-digit step would drop
  // them all, so it is undone and any of the four digits can come.
  std::set<int32_t> drawn;
  for (int32_t draw : {0, 8191, 16383, 24575, 32767}) {
    board_.InitLevel(2);
    LayBoard(board_, {"1-------2", "---------", "---------", "---------", "---------", "---------", "---------",
                      "---------", "3-------4"});
    random_.Script({draw});
    board_.ChooseTargetDigit();
    drawn.insert(board_.GetTargetDigit());
  }
  EXPECT_EQ(drawn, (std::set<int32_t>{1, 2, 3, 4}));
}

TEST_F(NumbersBoardTest, ObviousDigitsGoFirstAndHardBoardsAvoidDigitsThatFitManyCells) {
  // Four cells see the 5 5 pair (10: digit 0), two see the 3 4 pair (7);
  // the other candidates see one digit alone and are dropped first. Hard
  // boards then drop the 0, which fits three cells or more.
  struct Case {
    int32_t difficulty;
    std::set<int32_t> digits;
  } cases[] = {{1, {0, 7}}, {2, {7}}};
  for (const Case& c : cases) {
    std::set<int32_t> drawn;
    for (int32_t draw : {0, 16000, 32767}) {
      board_.InitLevel(c.difficulty);
      LayBoard(board_, {"---------", "-55------", "---------", "---------", "---------", "---------", "------3--",
                        "-------4-", "---------"});
      random_.Script({draw});
      board_.ChooseTargetDigit();
      drawn.insert(board_.GetTargetDigit());
    }
    EXPECT_EQ(drawn, c.digits) << c.difficulty;
  }
}

// Each step of the target choice decides on a board of its own: every
// digit a draw can give is collected.
TEST_F(NumbersBoardTest, EachStepOfTheTargetChoiceNarrowsTheDigits) {
  struct Case {
    const char* what;
    int32_t difficulty;
    std::initializer_list<const char*> rows;
    std::set<int32_t> digits;
  } cases[] = {
      // The cells that see two digits or more are kept; the lone 1 and 9
      // are dropped.
      {"the depth step keeps the cells with most digits around",
       1,
       {"---------", "---------", "---------", "---------", "---------", "-------5-", "---------", "--41---9-",
        "---------"},
       {4, 5}},
      // A 0 beside one other digit makes that digit obvious: 8 goes.
      {"an obvious zero's digit goes",
       1,
       {"---------", "---------", "---3-----", "---------", "---------", "---------", "---------", "---80----",
        "---------"},
       {3}},
      // 3 fits exactly three cells: too many for hard.
      {"hard drops a digit that fits three cells",
       2,
       {"---------", "---------", "---------", "---------", "---------", "---7-21--", "---------", "---------",
        "---------"},
       {3, 9}},
      // 9 fits two cells: hard keeps it beside the 1 and drops the 5, which
      // fits four. (Dropping the 9 too would leave one digit, undo the step
      // and let the 5 back.)
      {"hard keeps a digit that fits two cells",
       2,
       {"---------", "---------", "---------", "---------", "----2----", "---3-----", "--2------", "-7---8---",
        "---------"},
       {1, 9}},
  };
  for (const Case& c : cases) {
    std::set<int32_t> drawn;
    for (int32_t draw = 0; draw <= 32767; draw += 128) {
      board_.InitLevel(c.difficulty);
      LayBoard(board_, c.rows);
      random_.Script({draw});
      board_.ChooseTargetDigit();
      drawn.insert(board_.GetTargetDigit());
    }
    EXPECT_EQ(drawn, c.digits) << c.what;
  }
}

TEST_F(NumbersBoardTest, KeysWalkTheLineWithWrapAndPenFindsTheNearestFreeCell) {
  board_.InitLevel(0);
  LayBoard(board_, {"#########", "#########", "-1-1111-#", "#1111111#", "#1111111#", "#1111111#", "#-------#",
                    "#########", "#########"});
  board_.MoveCursorToCell(2, 2);
  ASSERT_EQ(board_.Cursor(), (efcPoint{2, 2}));
  struct Step {
    int32_t dx, dy;
    efcPoint expected;
  } steps[] = {{1, 0, {7, 2}}, {1, 0, {0, 2}}, {0, 1, {0, 2}}, {-1, 0, {7, 2}}, {0, 1, {7, 6}}, {0, 1, {7, 2}}};
  for (const Step& s : steps) {
    board_.MoveCursor(s.dx, s.dy);
    EXPECT_EQ(board_.Cursor(), s.expected) << s.dx << "," << s.dy;
  }
  EXPECT_FALSE(board_.MoveCursor(0, 0));
  board_.MoveCursorToCell(4, 4);  // a digit: the nearest free cell
  EXPECT_EQ(board_.Cursor(), (efcPoint{4, 6}));
  board_.MoveCursorToCell(40, 40);
  EXPECT_EQ(board_.Cursor(), (efcPoint{7, 6}));
}

TEST_F(NumbersBoardTest, VanishingDigitsShrinkToNothingAndFreeTheirCells) {
  ReadPoints();
  board_.SetDigitSize(20, 24);
  board_.InitLevel(0);
  LayBoard(board_, {"#########", "#########", "#########", "###---###", "###-7-###", "###---###", "#########",
                    "#########", "#########"});
  board_.MoveCursorToCell(4, 3);
  board_.SetTargetDigit(7);
  ASSERT_EQ(board_.MakeMove().kind, EKind::kRight);
  // 4 pixels a side per tick, gone at half the narrower side (10): 3 ticks.
  EXPECT_TRUE(board_.TickCells());
  EXPECT_TRUE(board_.TickCells());
  EXPECT_EQ(board_.Cell(4, 4).level, 8);
  EXPECT_FALSE(board_.TickCells());
  EXPECT_EQ(board_.Cell(4, 4).value, kNumbersFree);
  EXPECT_FALSE(board_.Cell(4, 3).IsVanishing());
}

TEST_F(NumbersBoardTest, SavedBoardComesBackWithVanishingDigitsAsFreeCells) {
  ReadPoints("help_anim = 1 2 3 4 5 6 7 8\n");
  random_ = TestRandom(7);
  board_.InitLevel(1);
  board_.FindNextItem();
  board_.MoveCursorToCell(1, 3);
  board_.MakeMove();
  board_.MoveCursorToCell(4, 1);
  CeIniParser store;
  SIniSectionInfo* saved = EmptySection(store);
  ASSERT_EQ(board_.SaveState(saved), 1);
  saved->SetInt("m_nDifficulty", 1);
  const std::string rows = Rows(board_);
  EXPECT_STREQ(saved->GetValue("cur_field_1"), "#########");
  EXPECT_STREQ(saved->GetValue("m_oHelpAnumParam"), "1 2 3 4 5 6 7 8");

  TestRandom other(99);
  CNumbers_Board loaded(other.Source());
  // The running score is worked out from the counters at the layout's prices.
  loaded.ReadLayout(layout_->FindSection("numbers_game_field"));
  ASSERT_EQ(loaded.LoadState(saved), 0);
  EXPECT_EQ(Rows(loaded), rows);
  EXPECT_EQ(loaded.Cursor(), (efcPoint{4, 1}));
  EXPECT_EQ(loaded.GetTargetDigit(), board_.GetTargetDigit());
  EXPECT_EQ(loaded.m_nMovesWrong + loaded.m_nMovesDone, 1);
  EXPECT_EQ(loaded.m_nTotalScores, board_.m_nTotalScores);
  EXPECT_EQ(loaded.m_nDifficulty, 1);
  for (int32_t row = 0; row < kNumbersSide; ++row) {
    for (int32_t column = 0; column < kNumbersSide; ++column) EXPECT_FALSE(loaded.Cell(column, row).IsVanishing());
  }
}

TEST_F(NumbersBoardTest, ADamagedSavedBoardIsRefusedAndLeavesTheBoardAsItWas) {
  board_.InitLevel(0);
  board_.FindNextItem();
  CeIniParser store;
  SIniSectionInfo* good = EmptySection(store);
  ASSERT_EQ(board_.SaveState(good), 1);
  const std::string before = Rows(board_);
  struct Case {
    const char* name;
    const char* key;
    const char* value;  // null: the key is removed
  } cases[] = {
      {"short row", "cur_field_4", "#1234567"},
      {"long row", "cur_field_4", "#12345678#"},
      {"letter", "cur_field_5", "#12x4567#"},
      {"missing row", "cur_field_9", nullptr},
      {"target above 9", "m_oNextItemNum", "12"},
      {"difficulty", "m_nDifficulty", "5"},
      {"negative count", "m_nMovesDone", "-1"},
      {"cursor on a digit", "m_oNextItemXY", "3 4"},
      {"cursor off the board", "m_oNextItemXY", "9 0"},
      {"cursor not numbers", "m_oNextItemXY", "a b"},
      {"no digit", "cur_field_4", "#-------#"},
      // Digits where no level lays them could never be removed.
      {"a digit outside the board", "cur_field_1", "######3##"},
      {"a digit on the board's edge", "cur_field_3", "#3------#"},
      {"a free cell outside the board", "cur_field_2", "-########"},
      // An easy board lays 15 digits.
      {"more digits removed than the board laid", "m_nRemovedNumbersCount", "16"},
      {"far more digits removed", "m_nRemovedNumbersCount", "99999"},
      {"more right moves than digits removed", "m_nMovesDone", "1"},
      {"more moves left than a level gives", "m_nMovesLeft", "100001"},
  };
  for (const Case& c : cases) {
    CeIniParser copyStore;
    SIniSectionInfo* saved = EmptySection(copyStore);
    const char* key = nullptr;
    const char* value = nullptr;
    for (int offset = 0; (offset = good->EnumKeys(&key, &value, offset)) != -1;) {
      if (std::string(key) != c.key) saved->SetValue(key, value);
    }
    if (std::string(c.name) == "no digit") {
      for (const char* row : {"cur_field_3", "cur_field_5", "cur_field_6"}) {
        saved->DeleteKey(row);
        saved->SetValue(row, "#-------#");
      }
    }
    if (c.value != nullptr) saved->SetValue(c.key, c.value);
    const char* problem = nullptr;
    EXPECT_EQ(board_.LoadState(saved, &problem), CE_E_FAIL) << c.name;
    EXPECT_NE(problem, nullptr) << c.name;
    EXPECT_EQ(Rows(board_), before) << c.name;
  }
  // At the bounds the board loads.
  CeIniParser boundStore;
  SIniSectionInfo* bound = EmptySection(boundStore);
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = 0; (offset = good->EnumKeys(&key, &value, offset)) != -1;) {
    const std::string name = key;
    if (name != "m_nRemovedNumbersCount" && name != "m_nMovesDone" && name != "m_nMovesLeft") bound->SetValue(key, value);
  }
  bound->SetValue("m_nRemovedNumbersCount", "15");
  bound->SetValue("m_nMovesDone", "15");
  bound->SetValue("m_nMovesLeft", "99985");
  EXPECT_EQ(board_.LoadState(bound), 0);
  EXPECT_EQ(board_.m_nRemovedNumbersCount, 15);
}

// Every value a saved run holds, at the most a real easy run reaches and
// one past it, on the shipped prices: at the bound the run comes back and,
// played out, shows a panel that adds up; past it the run is refused naming
// the key and the board stays as it was. The running score is no bound of
// its own: it is worked out from the counters, whatever the save says.
TEST_F(NumbersBoardTest, EverySavedValueHoldsUpToWhatARunReachesAndNoFurther) {
  struct Row {
    const char* what;
    const char* key;
    int32_t value;
    bool restored;
  } rows[] = {
      // The total was believed: -2147482454 under lines summing to 1495.
      {"a running score at the top of the range", "m_nTotalScores", 2147483647, true},
      {"a running score below none", "m_nTotalScores", -99999, true},
      // A -9999900 line over a total that left it out.
      {"many wrong moves", "m_nMovesWrong", 99999, true},
      {"a wrong move every frame the clock counts", "m_nMovesWrong", kMostRunMoves, true},
      {"more wrong moves than frames", "m_nMovesWrong", kMostRunMoves + 1, false},
      {"every laid digit removed", "m_nRemovedNumbersCount", 15, true},
      {"more digits removed than laid", "m_nRemovedNumbersCount", 16, false},
      {"moves left as the right moves leave them", "m_nMovesLeft", 99999, true},
      {"a move left that a right move used", "m_nMovesLeft", 100000, false},
      {"the last target digit", "m_oNextItemNum", 9, true},
      {"a target past the digits", "m_oNextItemNum", 10, false},
      {"the run's difficulty", "m_nDifficulty", 0, true},
      {"a difficulty past hard", "m_nDifficulty", 3, false},
  };
  const SIniSectionInfo* prices = ShippedGamesSection("numbers_game_field");
  ASSERT_NE(prices, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TestRandom random(4);
    CNumbers_Board played(random.Source());
    played.ReadLayout(prices);
    played.InitLevel(0);
    ASSERT_EQ(played.FindNextItem(), 0);
    for (int32_t cell = 0; cell < kNumbersSide * kNumbersSide && played.m_nMovesDone == 0; ++cell) {
      if (!played.Cell(cell % kNumbersSide, cell / kNumbersSide).IsFree()) continue;
      played.MoveCursorToCell(cell % kNumbersSide, cell / kNumbersSide);
      played.MakeMove();
    }
    ASSERT_EQ(played.m_nMovesDone, 1);
    CeIniParser store;
    SIniSectionInfo* saved = EmptySection(store);
    ASSERT_EQ(played.SaveState(saved), 1);
    saved->ReplaceInt(row.key, row.value);

    TestRandom other(6);
    CNumbers_Board board(other.Source());
    board.ReadLayout(prices);
    board.InitLevel(0);
    const std::string fresh = Rows(board);
    const char* problem = nullptr;
    if (!row.restored) {
      EXPECT_EQ(board.LoadState(saved, &problem), CE_E_FAIL);
      EXPECT_STREQ(problem, row.key);
      EXPECT_EQ(Rows(board), fresh);
      continue;
    }
    ASSERT_EQ(board.LoadState(saved, &problem), 0) << (problem != nullptr ? problem : "");
    for (int32_t move = 0; move < 20 && board.FindNextItem() == 0; ++move) {
      for (int32_t cell = 0; cell < kNumbersSide * kNumbersSide; ++cell) {
        if (!board.Cell(cell % kNumbersSide, cell / kNumbersSide).IsFree()) continue;
        board.MoveCursorToCell(cell % kNumbersSide, cell / kNumbersSide);
        if (board.MakeMove().kind == EKind::kRight) break;
      }
      while (board.TickCells()) {
      }
    }
    ExpectPanelAddsUp("numbers_show_results", board.Result(kMostPlaySeconds), 0);
  }
}

}  // namespace
}  // namespace tovali::test
