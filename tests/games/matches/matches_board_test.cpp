// Matches' board model: decoding and folding, the solution check with
// mirrors and quarter turns, tries, editing, selection and cursor, saved
// boards.
#include "games/matches/matches_board.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/result_codes.h"
#include "tests/games/game_fixtures.h"

using tovali::test::EditableSection;
using tovali::test::EmptyProfile;
using tovali::test::LayoutFromText;
using tovali::test::ScriptedRandom;

namespace {

// A 13-character row with the given characters at the given columns.
std::string Row(std::map<int, char> cells) {
  // Columns run 0 to 12, so Row({{5, '-'}}) gives five dots, a dash and seven dots. The map holds
  // each column once, so each cell is written at most once.
  std::string row(13, '.');
  for (auto [x, c] : cells) row[x] = c;
  return row;
}

// "matches_d0_lev_1" with start rows and extra keys as written.
std::string Level(const std::string& keys) { return "[matches_d0_lev_1]\n" + keys; }

// One unit square with its corners at (4, 4) and (6, 6).
const std::string kSquare = "b4 = " + Row({{5, '-'}}) + "\nb5 = " + Row({{4, '|'}, {6, '|'}}) + "\nb6 = " +
                            Row({{5, '-'}}) + "\n";

// layout is declared before board, so it is built first and board can be given layout.get().
// Members are destroyed in reverse order, so the board goes before the layout it reads.
struct BoardFixture {
  explicit BoardFixture(const std::string& levelText, std::vector<int32_t> draws = {0}, bool smartScroll = false)
      : layout(LayoutFromText(levelText)) {
    SMatchesBoardOptions options;
    // One tries count per difficulty. The tests expect MovesLeft 3 at difficulty 0, and 0 when
    // asked for difficulty 9, which is past the end of this table.
    options.maxMoves = {3, 5, 7};
    options.smartScroll = smartScroll;
    // The scripted draws feed InsertMatch. The tests expect draw 0 to give direction 0 and draw
    // 18350 to give direction 7.
    board = std::make_unique<MatchesBoard>(layout.get(), options, ScriptedRandom(std::move(draws)));
  }
  std::unique_ptr<CeIniParser> layout;
  std::unique_ptr<MatchesBoard> board;
};

// Places the only match of a board.
void PlaceOnly(MatchesBoard& board, int32_t x, int32_t y, int32_t direction) {
  // Empties the board one match at a time. DelMatch is set to 1 before each removal, so the
  // level's own delete allowance never stops the loop.
  while (!board.Items().empty()) {
    board.GrabForPen(0);
    board.DelMatch = 1;
    board.RemoveSelected();
  }
  // One add is allowed. InsertMatch leaves the new match selected, so the position and the turns
  // that follow act on it.
  board.AddMatch = 1;
  board.InsertMatch();
  // RotateRight steps the direction up by one and wraps from 7 to 0, as
  // TurningAndMovingTheSelection shows. The turning loop below therefore ends within seven turns
  // for any target from 0 to 7.
  board.SetSelectedPos(x, y);
  while (board.Items()[0].direction != direction) board.RotateRight();
}

}  // namespace

// Without heads, a direction and its opposite (four apart) share one code: 0 and 4 give 0, 1 and 5
// give 1, 2 and 6 give 2, and 3 and 7 both give 7. FoldDirection must agree with the headless
// decode for every valid code.
TEST(MatchesBoard, DecodingAndFolding) {
  struct Case {
    char c;
    int32_t withHeads, withoutHeads;
  };
  // '^' and '|' both decode to 0. '.' and any unknown character give -1 in both modes, so
  // FoldDirection is only checked on codes 0 to 7.
  const Case cases[] = {{'^', 0, 0}, {'|', 0, 0}, {'/', 1, 1}, {'-', 2, 2}, {'>', 2, 2}, {'(', 3, 7},
                        {'v', 4, 0}, {')', 5, 1}, {'<', 6, 2}, {'\\', 7, 7}, {'.', -1, -1}, {'x', -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeMatchChar(c.c, false), c.withHeads) << c.c;
    EXPECT_EQ(DecodeMatchChar(c.c, true), c.withoutHeads) << c.c;
    if (c.withHeads >= 0) {
      EXPECT_EQ(FoldDirection(c.withHeads), c.withoutHeads) << c.c;
    }
  }
}

// kSquare's four matches with a solution row holding only the top side. The level need not be
// solvable to load.
TEST(MatchesBoard, LevelStartsWithTheFigureAndTheCursorOnItsFirstMatch) {
  BoardFixture f(Level(kSquare + "add = 2\nmips = 3\ntask = matches_task_square\ns0_4 = " + Row({{5, '-'}}) + "\n"));
  ASSERT_EQ(f.board->InitLevel(0, 1), 0);
  ASSERT_EQ(f.board->Items().size(), 4u);
  // Items come ordered by row, then by column: (5, 4) first, then (4, 5), (6, 5) and (5, 6).
  EXPECT_EQ(f.board->Items()[0].x, 5) << "reading order";
  EXPECT_EQ(f.board->Items()[1].direction, 0);
  EXPECT_EQ(f.board->MovesLeft, 3);
  EXPECT_EQ(f.board->mips, 3);
  EXPECT_EQ(f.board->BtnAddOrDelMatches, 1);
  EXPECT_EQ(f.board->Level()->task, "matches_task_square");
  EXPECT_FALSE(f.board->HasSelection());
  EXPECT_EQ(f.board->Cursor(), (efcPoint{5, 4}));

  // The same square with smartScroll on. (6, 6) is the middle of the 0 to 12 grid.
  BoardFixture smart(Level(kSquare + "s0_4 = " + Row({{5, '-'}}) + "\n"), {0}, true);
  ASSERT_EQ(smart.board->InitLevel(0, 1), 0);
  EXPECT_EQ(smart.board->Cursor(), (efcPoint{6, 6})) << "a scrolling board starts in the middle";
}

TEST(MatchesBoard, LevelsThatDoNotDecodeAreDroppedWhole) {
  struct Case {
    const char* what;
    std::string level;
  };
  // Each level breaks one rule: only lev_2 exists while lev_1 is asked for; a start row has 14
  // characters; a solution row has 3; solution_count is 2 with one solution row given; no s-key at
  // all; a negative count.
  const Case cases[] = {
      {"section missing", "[matches_d0_lev_2]\nb0 = " + Row({}) + "\n"},
      {"start row too long", Level("b0 = " + Row({}) + "-\ns0_0 = " + Row({}) + "\n")},
      {"solution row too short", Level(kSquare + "s0_0 = ...\n")},
      {"solution counted but not given", Level(kSquare + "solution_count = 2\ns0_4 = " + Row({{5, '-'}}) + "\n")},
      {"no solution at all", Level(kSquare)},
      {"negative solution count", Level(kSquare + "solution_count = -3\n")},
  };
  // A fresh board for each case, so nothing left from an earlier level can hide a half-loaded one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardFixture f(c.level);
    EXPECT_EQ(f.board->InitLevel(0, 1), CE_E_NOTFOUND);
    EXPECT_TRUE(f.board->Items().empty()) << "never half-loaded";
    EXPECT_EQ(f.board->CheckSolution(), CE_E_LAYOUT);
    EXPECT_EQ(f.board->MovesDone, 1) << "the accept is counted all the same";
  }
}

// With coordinates 0 to 12, a quarter turn sends (x, y) to (12 - y, x): (1, 0) goes to (12, 1) and
// horizontal 2 becomes vertical 0. Three turns give (y, 12 - x) = (0, 11). The left-right mirror
// gives (11, 0), the top-bottom mirror (1, 12) and the half turn (11, 12).
TEST(MatchesBoard, CheckWithMirrorsAndTurns) {
  // One horizontal match at (1, 0); its images under the turns and mirrors.
  const std::string solution = "s0_0 = " + Row({{1, '-'}}) + "\n";
  struct Case {
    const char* what;
    const char* limits;
    int32_t x, y, direction;
    bool accepted;
  };
  // limits is the s0_no_mirror value. In these cases "123" and "321" both remove every turn, and a
  // lone "2" still lets the half turn through.
  const Case cases[] = {
      {"unchanged", nullptr, 1, 0, 2, true},
      {"a quarter turn", nullptr, 12, 1, 0, true},
      {"three quarter turns", nullptr, 0, 11, 0, true},
      {"translated: positions are absolute", nullptr, 2, 0, 2, false},
      {"all turns removed: no quarter turn", "123", 12, 1, 0, false},
      {"all turns removed: the left-right mirror stays", "321", 11, 0, 2, true},
      {"all turns removed: the top-bottom mirror stays", "123", 1, 12, 2, true},
      {"one digit: 0, 90 and 180 degrees", "2", 11, 12, 2, true},
      {"one digit: not 270 degrees", "2", 0, 11, 0, false},
      {"x blocks the left-right mirror", "x123", 11, 0, 2, false},
      {"x keeps the top-bottom mirror", "X123", 1, 12, 2, true},
      {"y blocks the top-bottom mirror", "y123", 1, 12, 2, false},
      {"y keeps the left-right mirror", "Y123", 11, 0, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string keys = "b0 = " + Row({{1, '-'}}) + "\n" + solution;
    // Without limits no s0_no_mirror key is written, so every turn and mirror applies.
    if (c.limits) keys += std::string("s0_no_mirror = ") + c.limits + "\n";
    BoardFixture f(Level(keys));
    ASSERT_EQ(f.board->InitLevel(0, 1), 0);
    // PlaceOnly drops the start match and puts one match at the case's position, so only that
    // image is judged.
    PlaceOnly(*f.board, c.x, c.y, c.direction);
    EXPECT_EQ(f.board->CheckSolution(), c.accepted ? MG_LEVEL_DONE : 0);
  }
}

// The test_derection key, spelled as the level format has it, switches heads on. Both "1" and
// "yes" turn it on in these cases.
TEST(MatchesBoard, HeadsCountOnlyWhenTheLevelSaysSo) {
  struct Case {
    const char* what;
    const char* keys;
    int32_t x, y, direction;
    bool accepted;
  };
  // '^' is placed at (6, 3). '>' at (3, 6) and '/' at (3, 3) come with all turns removed, so only
  // mirrors can match them.
  const std::string up = "s0_3 = " + Row({{6, '^'}}) + "\n";
  const std::string right = "s0_6 = " + Row({{3, '>'}}) + "\ns0_no_mirror = 123\n";
  const std::string upRight = "s0_3 = " + Row({{3, '/'}}) + "\ns0_no_mirror = 123\n";
  // 'v' is code 4, which folds to 0 like '^' when heads do not count.
  const Case cases[] = {
      {"'v' for '^' without heads", "", 6, 3, 4, true},
      {"'v' for '^' with heads", "test_derection = 1\n", 6, 3, 4, false},
      {"'^' for '^' with heads", "test_derection = 1\n", 6, 3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardFixture f(Level("b0 = " + Row({{0, '-'}}) + "\n" + up + c.keys));
    ASSERT_EQ(f.board->InitLevel(0, 1), 0);
    PlaceOnly(*f.board, c.x, c.y, c.direction);
    EXPECT_EQ(f.board->CheckSolution(), c.accepted ? MG_LEVEL_DONE : 0);
  }
  // A mirror turns the head too: '>' mirrored left-right points left, '/'
  // mirrored top-bottom points down-right.
  const Case mirrors[] = {
      {"'>' mirrored left-right is '<'", "", 9, 6, 6, true},
      {"'>' mirrored left-right is not '>'", "", 9, 6, 2, false},
  };
  // The left-right mirror sends (3, 6) to (12 - 3, 6) = (9, 6). '<' is code 6 and '>' is code 2.
  for (const Case& c : mirrors) {
    SCOPED_TRACE(c.what);
    BoardFixture f(Level("b0 = " + Row({{0, '-'}}) + "\ntest_derection = yes\n" + right));
    ASSERT_EQ(f.board->InitLevel(0, 1), 0);
    PlaceOnly(*f.board, c.x, c.y, c.direction);
    EXPECT_EQ(f.board->CheckSolution(), c.accepted ? MG_LEVEL_DONE : 0);
  }
  // The top-bottom mirror sends (3, 3) to (3, 12 - 3) = (3, 9). '(' is code 3 and '/' is code 1.
  BoardFixture f(Level("b0 = " + Row({{0, '-'}}) + "\ntest_derection = 1\n" + upRight));
  ASSERT_EQ(f.board->InitLevel(0, 1), 0);
  PlaceOnly(*f.board, 3, 9, 3);
  EXPECT_EQ(f.board->CheckSolution(), MG_LEVEL_DONE) << "'/' mirrored top-bottom is '('";
}

TEST(MatchesBoard, SlantedMatchesKeepTheirSlantThroughMirrorsAndTurns) {
  // A half square: legs at (4, 5) and (5, 6), the slanted side "\" across
  // the square's middle (5, 5). Its images must slant the other way after a
  // mirror or a quarter turn, and the same way after a half turn.
  const std::string triangle = "s0_5 = " + Row({{4, '|'}, {5, '\\'}}) + "\ns0_6 = " + Row({{5, '-'}}) + "\n";
  struct Case {
    const char* what;
    std::map<std::pair<int, int>, char> board;
    bool accepted;
  };
  // '\\' is 7 and '(' is 3, which folds to 7 too; '/' is 1. A quarter turn (12 - y, x) takes (4,
  // 5), (5, 5) and (5, 6) to (7, 4), (7, 5) and (6, 5), swapping '|' and '-'. The half turn takes
  // them to (8, 7), (7, 7) and (7, 6).
  const Case cases[] = {
      {"as listed", {{{4, 5}, '|'}, {{5, 5}, '\\'}, {{5, 6}, '-'}}, true},
      {"as listed, the slant pointing the other way", {{{4, 5}, '|'}, {{5, 5}, '('}, {{5, 6}, '-'}}, true},
      {"left-right mirror", {{{8, 5}, '|'}, {{7, 5}, '/'}, {{7, 6}, '-'}}, true},
      {"left-right mirror with the slant kept", {{{8, 5}, '|'}, {{7, 5}, '\\'}, {{7, 6}, '-'}}, false},
      {"top-bottom mirror", {{{4, 7}, '|'}, {{5, 7}, '/'}, {{5, 6}, '-'}}, true},
      {"a quarter turn", {{{7, 4}, '-'}, {{7, 5}, '/'}, {{6, 5}, '|'}}, true},
      {"a quarter turn with the slant kept", {{{7, 4}, '-'}, {{7, 5}, '\\'}, {{6, 5}, '|'}}, false},
      {"a half turn", {{{8, 7}, '|'}, {{7, 7}, '\\'}, {{7, 6}, '-'}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Groups the cells by row. std::map keeps rows and columns sorted, so the b-keys come out in
    // ascending y.
    std::map<int, std::map<int, char>> rows;
    for (const auto& [at, ch] : c.board) rows[at.second][at.first] = ch;
    std::string start;
    for (const auto& [y, cells] : rows) start += "b" + std::to_string(y) + " = " + Row(cells) + "\n";
    // No add, del or limits keys are written, so the board is checked exactly as loaded.
    BoardFixture f(Level(start + triangle));
    ASSERT_EQ(f.board->InitLevel(0, 1), 0);
    ASSERT_EQ(f.board->Items().size(), 3u);
    EXPECT_EQ(f.board->CheckSolution(), c.accepted ? MG_LEVEL_DONE : 0);
  }
}

TEST(MatchesBoard, TwoMatchesOnOnePositionCountOnce) {
  // The solution's bottom side is '/' at (5, 6), where kSquare has '-', so the start board does
  // not solve it.
  BoardFixture f(Level(kSquare + "del = 1\n" + "s0_4 = " + Row({{5, '-'}}) + "\ns0_5 = " +
                       Row({{4, '|'}, {6, '|'}}) + "\ns0_6 = " + Row({{5, '/'}}) + "\n"));
  ASSERT_EQ(f.board->InitLevel(0, 1), 0);
  // Put the second horizontal match on the first, then a diagonal at (5, 6).
  f.board->GrabForPen(3);
  f.board->SetSelectedPos(5, 4);
  f.board->AddMatch = 1;
  f.board->InsertMatch();
  // InsertMatch appends, so Items().back() is the new match, turned until it reads as '/', code 1.
  f.board->SetSelectedPos(5, 6);
  while (f.board->Items().back().direction != 1) f.board->RotateRight();
  EXPECT_EQ(f.board->CheckSolution(), MG_LEVEL_DONE);
  // The later match on a position decides.
  f.board->GrabForPen(0);
  f.board->RotateRight();
  EXPECT_EQ(f.board->CheckSolution(), MG_LEVEL_DONE) << "the first match at (5, 4) is hidden by the later one";
}

TEST(MatchesBoard, TriesResetAndCounters) {
  // The only solution is one match at (0, 0), which nothing here builds, so every check fails.
  BoardFixture f(Level(kSquare + "s0_0 = " + Row({{0, '-'}}) + "\n"));
  ASSERT_EQ(f.board->InitLevel(0, 1), 0);
  EXPECT_EQ(f.board->CheckSolution(), 0);
  EXPECT_TRUE(f.board->LastCheckWasWrong());
  f.board->GrabForPen(0);
  // Moves the top side from (5, 4) to (2, 4). LoadLevel(true) below puts it back.
  f.board->MoveSelected(-3, 0);
  EXPECT_EQ(f.board->CheckSolution(), 0);
  ASSERT_EQ(f.board->LoadLevel(true), 0);
  EXPECT_EQ(f.board->Items()[0].x, 5) << "the start figure is back";
  EXPECT_EQ(f.board->ResetCount, 1);
  EXPECT_EQ(f.board->MovesWrong, 2) << "a reset gives no try back";
  EXPECT_EQ(f.board->CheckSolution(), MG_NO_MORE_MOVES) << "the third failed accept of three";
  EXPECT_EQ(f.board->MovesDone, 3);

  BoardFixture solved(Level(kSquare + "s0_4 = " + Row({{5, '-'}}) + "\ns0_5 = " + Row({{4, '|'}, {6, '|'}}) +
                            "\ns0_6 = " + Row({{5, '-'}}) + "\n"));
  ASSERT_EQ(solved.board->InitLevel(0, 1), 0);
  // Two wrong checks are already recorded, so this check uses the last of three tries.
  solved.board->MovesWrong = 2;
  EXPECT_EQ(solved.board->CheckSolution(), MG_LEVEL_DONE) << "a solved board wins whatever the count";

  BoardFixture outside(Level(kSquare + "s0_0 = " + Row({{0, '-'}}) + "\n"));
  // Difficulty 9 has no entry in the three-value maxMoves table. InitLevel is expected to fail and
  // MovesLeft to stay 0.
  ASSERT_EQ(outside.board->InitLevel(9, 1), CE_E_NOTFOUND);
  EXPECT_EQ(outside.board->MovesLeft, 0) << "a difficulty beyond the tries table";
}

TEST(MatchesBoard, InsertedMatchesKeepOffTheOuterRing) {
  // A corner match selected: the nearest free position is on the ring, so
  // the search starts again from the middle.
  BoardFixture f(Level("b0 = " + Row({{0, '-'}}) + "\nadd = 2\ns0_0 = " + Row({}) + "\n"), {0, 18350});
  ASSERT_EQ(f.board->InitLevel(0, 1), 0);
  f.board->GrabForPen(0);
  ASSERT_TRUE(f.board->InsertMatch());
  // (6, 6) is the middle of the 0 to 12 grid, where the search restarts.
  EXPECT_EQ(f.board->Items()[1].x, 6);
  EXPECT_EQ(f.board->Items()[1].y, 6);
  EXPECT_EQ(f.board->Items()[1].direction, 0) << "draw 0";
  EXPECT_EQ(f.board->SelectedIndex(), 1);
  EXPECT_EQ(f.board->Items()[1].flags, kMatchHighlighted);
  EXPECT_EQ(f.board->Items()[0].flags, 0) << "the old selection loses its highlight";
  // The selection is now the match at (6, 6). Its nearest free position, taken in reading order,
  // is (6, 5).
  ASSERT_TRUE(f.board->InsertMatch());
  EXPECT_EQ(f.board->Items()[2].direction, 7) << "draw 18350 x 100 / 262136 = 7";
  EXPECT_EQ(f.board->Items()[2].x, 6) << "the free position nearest the selection, first in reading order";
  EXPECT_EQ(f.board->Items()[2].y, 5);
  EXPECT_FALSE(f.board->CanAdd()) << "two adds of two";
  EXPECT_FALSE(f.board->InsertMatch());
  // After two inserts DelMatch is expected to be 2, and after one removal AddMatch goes back to 1.
  EXPECT_EQ(f.board->DelMatch, 2);
  for (const SMatchesItem& item : f.board->Items()) {
    // Item 0 is the start match on the corner (0, 0), so it is skipped by address.
    if (&item == &f.board->Items()[0]) continue;
    EXPECT_TRUE(item.x > 0 && item.x < 12 && item.y > 0 && item.y < 12);
  }
  EXPECT_TRUE(f.board->RemoveSelected());
  EXPECT_EQ(f.board->AddMatch, 1);
  EXPECT_FALSE(f.board->CanDelete()) << "nothing selected after a removal";
}

TEST(MatchesBoard, DrawsPastSevenFoldIntoUp) {
  const struct {
    int32_t draw, code;
  } cases[] = {{0, 0}, {2621, 0}, {2622, 1}, {18349, 6}, {18350, 7}, {20972, 0}, {32767, 0}};
  for (auto c : cases) {
    // add = 1 allows one insert, and the single scripted draw sets its direction.
    BoardFixture f(Level(kSquare + "add = 1\ns0_0 = " + Row({}) + "\n"), {c.draw});
    ASSERT_EQ(f.board->InitLevel(0, 1), 0);
    ASSERT_TRUE(f.board->InsertMatch());
    EXPECT_EQ(f.board->Items().back().direction, c.code) << c.draw;
  }
}

TEST(MatchesBoard, TurningAndMovingTheSelection) {
  BoardFixture f(Level(kSquare + "s0_0 = " + Row({}) + "\n"));
  ASSERT_EQ(f.board->InitLevel(0, 1), 0);
  EXPECT_FALSE(f.board->RotateRight()) << "nothing selected";
  f.board->GrabForPen(1);  // '|' at (4, 5)
  // RotateLeft takes 0 to 7, and the two RotateRight calls take 7 through 0 to 1.
  f.board->RotateLeft();
  EXPECT_EQ(f.board->Items()[1].direction, 7);
  f.board->RotateRight();
  f.board->RotateRight();
  EXPECT_EQ(f.board->Items()[1].direction, 1);
  // From (4, 5) the move would reach (-6, 25). Each coordinate is clamped into 0 to 12 on its own,
  // giving (0, 12), and true reports that the match moved.
  EXPECT_TRUE(f.board->MoveSelected(-10, 20));
  EXPECT_EQ(f.board->Items()[1].x, 0) << "clamped";
  EXPECT_EQ(f.board->Items()[1].y, 12);
  // Both steps clamp back to (0, 12), so nothing changes and false is returned.
  EXPECT_FALSE(f.board->MoveSelected(-1, 1)) << "already in the corner";
  EXPECT_EQ(f.board->MovesDone, 0) << "editing is no move";
}

TEST(MatchesBoard, SelectNextReadsRowByRowAndWraps) {
  // Item 0 is '|' at (9, 2) and item 1 is '-' at (1, 7). add = 1 allows the insert that becomes
  // item 2.
  BoardFixture f(Level("b2 = " + Row({{9, '|'}}) + "\nb7 = " + Row({{1, '-'}}) + "\nadd = 1\ns0_0 = " + Row({}) +
                       "\n"));
  ASSERT_EQ(f.board->InitLevel(0, 1), 0);
  // A later match on (1, 7) is the one chosen there.
  f.board->InsertMatch();
  // Item 2 now shares (1, 7) with item 1.
  f.board->SetSelectedPos(1, 7);
  // No match follows (1, 7) in reading order, so the search wraps to the top.
  f.board->SelectNext();
  EXPECT_EQ(f.board->SelectedIndex(), 0) << "(9, 2) after wrapping past (12, 12)";
  f.board->SelectNext();
  EXPECT_EQ(f.board->SelectedIndex(), 2) << "the latest of the two on (1, 7)";
  EXPECT_EQ(f.board->Items()[2].flags, kMatchHighlighted);
  EXPECT_EQ(f.board->Items()[0].flags, 0);
}

TEST(MatchesBoard, KeyboardOnlyFlow) {
  BoardFixture f(Level(kSquare + "s0_0 = " + Row({}) + "\n"));
  ASSERT_EQ(f.board->InitLevel(0, 1), 0);
  EXPECT_TRUE(f.board->CursorShown()) << "on the first match, before any key";
  EXPECT_EQ(f.board->Cursor(), (efcPoint{5, 4}));
  f.board->Arrow(0, 1);  // cursor from (5, 4) down to the empty centre
  EXPECT_TRUE(f.board->CursorShown());
  EXPECT_EQ(f.board->Cursor(), (efcPoint{5, 5}));
  // Cursor to (4, 5), where the left side '|' lies.
  f.board->Arrow(-1, 0);
  f.board->ToggleSelection();
  ASSERT_EQ(f.board->SelectedIndex(), 1) << "the '|' under the cursor";
  EXPECT_FALSE(f.board->CursorShown());
  // With a selection, each arrow moves the match, here from x 4 to x 2.
  f.board->Arrow(-1, 0);
  f.board->Arrow(-1, 0);
  EXPECT_EQ(f.board->Items()[1].x, 2) << "arrows move the match now";
  f.board->ToggleSelection();
  EXPECT_FALSE(f.board->HasSelection());
  EXPECT_EQ(f.board->Cursor(), (efcPoint{2, 5})) << "the cursor stays where the match was dropped";
  EXPECT_EQ(f.board->Items()[1].flags, 0);
}

TEST(MatchesBoard, PenPicksTheEarliestHitAfterTheSelection) {
  BoardFixture f(Level(kSquare + "s0_0 = " + Row({}) + "\n"));
  ASSERT_EQ(f.board->InitLevel(0, 1), 0);
  const auto hitsAll = [](const SMatchesItem&) { return true; };
  // With nothing selected the search starts at item 0, so a predicate that hits everything returns
  // 0.
  EXPECT_EQ(f.board->PickHit(hitsAll), 0);
  f.board->GrabForPen(2);
  EXPECT_EQ(f.board->PickHit(hitsAll), 2) << "the selection is tested first";
  EXPECT_EQ(f.board->Items()[2].flags, 0) << "highlighted only at pen up";
  f.board->SetSelectedHighlight(true);
  EXPECT_EQ(f.board->Items()[2].flags, kMatchHighlighted);
  // Item 2 at (6, 5) fails y == 6, so the search goes on past it and finds item 3, the bottom side
  // at (5, 6).
  EXPECT_EQ(f.board->PickHit([](const SMatchesItem& m) { return m.y == 6; }), 3);
  f.board->ReleaseForPen();
  EXPECT_FALSE(f.board->HasSelection());
  EXPECT_EQ(f.board->Cursor(), (efcPoint{6, 5}));

  // With 30 by 30 cells, the expected values fit rounding point / 30 to the nearest cell with
  // halves going up: 15 / 30 = 0.5 gives 1, 44 / 30 ≈ 1.47 gives 1, 45 / 30 = 1.5 gives 2, and -14
  // gives 0.
  const struct {
    efcPoint point;
    efcPoint snapped;
  } snaps[] = {{{14, 0}, {0, 0}}, {{15, 29}, {1, 1}}, {{44, 45}, {1, 2}}, {{-14, 0}, {0, 0}}};
  for (auto s : snaps) EXPECT_EQ(MatchesBoard::SnapToGrid(s.point, efcSize{30, 30}), s.snapped) << s.point.x;
}

TEST(MatchesBoard, SavedBoardRoundTrips) {
  // Loaded in reading order: (2, 3) '-' code 2, (8, 3) '/' code 1, and (4, 9) 'v' code 4.
  const std::string level = Level("b3 = " + Row({{2, '-'}, {8, '/'}}) + "\nb9 = " + Row({{4, 'v'}}) +
                                  "\nadd = 1\nmips = 4\ns0_0 = " + Row({}) + "\n");
  BoardFixture f(level, {0}, true);
  ASSERT_EQ(f.board->InitLevel(0, 1), 0);
  f.board->GrabForPen(1);
  f.board->SetSelectedHighlight(true);
  // The solution is an empty board, so this check is wrong and MovesWrong is 1 when saved.
  f.board->CheckSolution();
  auto store = EmptyProfile();
  SIniSectionInfo* saved = EditableSection(*store, "save_mg_manager");
  ASSERT_EQ(f.board->SaveState(saved), 1);
  // match_1 holds item 1 as x 8, y 3, direction 1, then one more field.
  EXPECT_STREQ(saved->GetValue("match_1"), "8 3 1 1");
  EXPECT_STREQ(saved->GetValue("SelectedItemIndex"), "1");

  // This board never ran InitLevel, so LoadState alone must bring back the items, counters, mips
  // and level.
  BoardFixture smart(level, {0}, true);
  ASSERT_EQ(smart.board->LoadState(saved), 1);
  ASSERT_EQ(smart.board->Items().size(), 3u);
  EXPECT_EQ(smart.board->Items()[2].direction, 4);
  EXPECT_EQ(smart.board->SelectedIndex(), 1);
  EXPECT_EQ(smart.board->MovesWrong, 1);
  EXPECT_EQ(smart.board->mips, 4);
  EXPECT_EQ(smart.board->CheckSolution(), 0) << "the level is there to check against";

  // The same save with smartScroll off: the restored selection moves on from item 1 to item 2.
  BoardFixture keyboard(level);
  ASSERT_EQ(keyboard.board->LoadState(saved), 1);
  EXPECT_EQ(keyboard.board->SelectedIndex(), 2) << "keyboard play moves on to the next match";

  // A missing record is skipped; later matches move up.
  saved->DeleteKey("match_0");
  // With match_0 gone, the '-' at (2, 3) is lost and the '/' at (8, 3) becomes item 0.
  ASSERT_EQ(keyboard.board->LoadState(saved), 1);
  EXPECT_EQ(keyboard.board->Items().size(), 2u);
  EXPECT_EQ(keyboard.board->Items()[0].x, 8);
}

TEST(MatchesBoard, DamagedSavedBoardsAreRefused) {
  const std::string level = Level(kSquare + "s0_0 = " + Row({}) + "\n");
  struct Damage {
    const char* key;
    const char* value;
  };
  // x 13 and y -1 leave the 0 to 12 grid and direction 8 leaves 0 to 7. Level 7 has no section in
  // this layout.
  const Damage damages[] = {
      {"match_0", "13 0 2 0"},   {"match_0", "0 -1 2 0"},      {"match_0", "0 0 8 0"},
      {"matches_count", "-1"},   {"matches_count", "99999999"}, {"MovesWrong", "-2"},
      {"BtnAddOrDelMatches", "5"}, {"m_nLevelNum", "7"},        {"m_nDifficulty", "-1"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(std::string(d.key) + " = " + d.value);
    BoardFixture f(level);
    ASSERT_EQ(f.board->InitLevel(0, 1), 0);
    auto store = EmptyProfile();
    SIniSectionInfo* saved = EditableSection(*store, "save_mg_manager");
    f.board->SaveState(saved);
    // The old key is removed first, then the damaged value is set in its place.
    saved->DeleteKey(d.key);
    saved->SetValue(d.key, d.value);
    f.board->GrabForPen(0);
    // Moves item 0 from (5, 4) to (5, 0), so a partial load would show against the saved board.
    f.board->MoveSelected(0, -4);
    EXPECT_EQ(f.board->LoadState(saved), CE_E_FAIL);
    EXPECT_EQ(f.board->Items()[0].y, 0) << "the running board is kept";
  }
  BoardFixture f(level);
  // With no section, LoadState returns 0 rather than CE_E_FAIL.
  EXPECT_EQ(f.board->LoadState(nullptr), 0);
}
