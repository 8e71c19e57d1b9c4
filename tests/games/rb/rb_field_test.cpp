// RB's level model: reading levels, the movement rule, tries, saved state.
#include "games/rb/rb_field.h"

#include <gtest/gtest.h>

#include "foundation/result_codes.h"
#include "tests/games/game_fixtures.h"

using tovali::test::EditableSection;
using tovali::test::EmptyProfile;
using tovali::test::LayoutFromText;

namespace {

// Ball positions are in pixels, so column n starts at x = n * 24. For example, a start in column 3
// puts the ball at x 72.
constexpr int32_t kCell = 24;

// The row text is wrapped in a [lev] section. The field is 18 columns wide and 22 rows high:
// GetCell(row, column) returns -1 at column 18 and at row 22.
struct FieldFixture {
  explicit FieldFixture(const std::string& rows, bool rotate = false, int32_t tries = 10) {
    // The cell size is set before LoadLevelRows because loading converts the start cell into the
    // ball's pixel position.
    run.g_RBCellSize = efcPoint{kCell, kCell};
    layout = LayoutFromText("[lev]\n" + rows);
    // The field is given the run by pointer. The members are destroyed in reverse order, so the
    // field goes before the layout and the run.
    field = std::make_unique<CRBField>(&run, 18, 22, tries);
    field->LoadLevelRows(layout->FindSection("lev"), rotate);
  }
  SRBRunState run;
  std::unique_ptr<CeIniParser> layout;
  std::unique_ptr<CRBField> field;
};

// Steps until the ball reports something other than rolling.
int32_t RollOut(CRBField& field, int* steps) {
  // `steps` counts the step that ended the roll, starting from 1. If the ball is still rolling
  // after 999 steps, the function returns RB_BALL_ROLLING with `steps` at 1000.
  for (*steps = 1; *steps < 1000; ++*steps) {
    int32_t move = field.MoveBall();
    if (move != RB_BALL_ROLLING) return move;
  }
  return RB_BALL_ROLLING;
}

}  // namespace

// In these rows '.' is empty, '+' is a block, '*' is the start and '>' is a right arrow. Here the
// start is at index 3, so the ball sits at x 3 * 24, y 0.
TEST(RBField, ReadsNormalAndRotatedRows) {
  FieldFixture normal("rbrow_1 = ..+*>...................XX\n");
  EXPECT_EQ(normal.field->GetCell(0, 2), RB_CELL_BLOCK);
  EXPECT_EQ(normal.field->GetCell(0, 3), RB_CELL_EMPTY) << "the start cell stays empty";
  EXPECT_EQ(normal.field->GetCell(0, 4), RB_CELL_ARROW_RIGHT);
  EXPECT_EQ(normal.field->m_Ball.x, 3 * kCell);
  EXPECT_EQ(normal.field->m_Ball.y, 0);
  EXPECT_EQ(normal.field->StartCount(), 1);

  // On its side: line k fills column W - k, arrows turn a quarter clockwise.
  FieldFixture rotated("rbrow_1 = *>\nrbrow_2 = .<^v+\nrbrow_18 = +\n", true);
  // rbrow_1 fills column 18 - 1 = 17, and index 0 of the line becomes row 0. The start '*'
  // therefore puts the ball at x 17 * 24, y 0.
  EXPECT_EQ(rotated.field->m_Ball.x, 17 * kCell);
  EXPECT_EQ(rotated.field->m_Ball.y, 0);
  // Turned a quarter clockwise, '>' becomes down, '<' becomes up, '^' becomes right and 'v'
  // becomes left. All of rbrow_2 lands in column 18 - 2 = 16.
  EXPECT_EQ(rotated.field->GetCell(1, 17), RB_CELL_ARROW_DOWN);
  EXPECT_EQ(rotated.field->GetCell(1, 16), RB_CELL_ARROW_UP);
  EXPECT_EQ(rotated.field->GetCell(2, 16), RB_CELL_ARROW_RIGHT);
  EXPECT_EQ(rotated.field->GetCell(3, 16), RB_CELL_ARROW_LEFT);
  EXPECT_EQ(rotated.field->GetCell(4, 16), RB_CELL_BLOCK);
  // rbrow_18 fills column 18 - 18 = 0, so its '+' is the block in the top-left cell.
  EXPECT_EQ(rotated.field->GetCell(0, 0), RB_CELL_BLOCK);
}

// With two starts the later one, at row 2 column 2, places the ball at (48, 48), and both starts
// are counted. With no start the ball keeps its initial (0, 0).
TEST(RBField, LastStartWinsAndNoStartKeepsTheBall) {
  FieldFixture two("rbrow_1 = *\nrbrow_3 = ..*\n");
  EXPECT_EQ(two.field->StartCount(), 2);
  EXPECT_EQ(two.field->m_Ball.x, 2 * kCell);
  EXPECT_EQ(two.field->m_Ball.y, 2 * kCell);

  FieldFixture none("rbrow_1 = ..+\n");
  EXPECT_EQ(none.field->m_Ball.x, 0);
  EXPECT_EQ(none.field->m_Ball.y, 0);
  EXPECT_EQ(none.field->StartCount(), 0);
}

// An index off either side of the grid, negative or past the end, reads as -1 rather than as any
// cell kind.
TEST(RBField, GetCellOutsideTheField) {
  FieldFixture f("rbrow_1 = +\n");
  EXPECT_EQ(f.field->GetCell(-1, 0), -1);
  EXPECT_EQ(f.field->GetCell(22, 0), -1);
  EXPECT_EQ(f.field->GetCell(0, 18), -1);
  EXPECT_EQ(f.field->GetCell(0, 0), RB_CELL_BLOCK);
}

// A width of 40 is cut to 26, and a height of 0 is raised to 1.
TEST(RBField, OversizedFieldIsClampedToTheGrid) {
  SRBRunState run;
  CRBField field(&run, 40, 0, 10);
  EXPECT_EQ(field.Width(), 26);
  EXPECT_EQ(field.Height(), 1);
}

// Every case pushes at 12 pixels a step. For example, the block case starts the ball at column 2
// (x 48) with the block at column 6 (x 144). After six steps the ball is at x 120, and 120 + 24
// reaches 144, so it stops at column 5.
TEST(RBField, MovementTable) {
  struct Case {
    const char* what;
    const char* rows;
    ERBDirection push;
    int32_t expectedMove;
    int expectedSteps;
    int32_t x, y;  // after the last step
  };
  const Case cases[] = {
      {"off the right edge at once: the probe column is W", "rbrow_1 = .................*\n",
       ERBDirection::kRight, RB_TRY_LOST, 1, 17 * kCell + 12, 0},
      {"left from column 0: inside after one step (-12 / 24 = 0), off at the second", "rbrow_1 = *\n",
       ERBDirection::kLeft, RB_TRY_LOST, 2, -24, 0},
      {"up from row 0 likewise truncates toward zero", "rbrow_1 = *\n", ERBDirection::kUp, RB_TRY_LOST, 2, 0,
       -24},
      {"stops in front of a block when x + 24 reaches 144", "rbrow_1 = ..*...+\n", ERBDirection::kRight,
       RB_BALL_STOPPED, 6, 5 * kCell, 0},
      {"a block below stops a ball rolling down on the row above", "rbrow_1 = *\nrbrow_2 = .\nrbrow_3 = +\n",
       ERBDirection::kDown, RB_BALL_STOPPED, 2, 0, kCell},
      {"an arrow entered along its direction lets the ball out", "rbrow_1 = *..>\n", ERBDirection::kRight,
       RB_BALL_EXITED, 4, -100, -100},
      {"an arrow met from its side stops the ball", "rbrow_1 = >..*\n", ERBDirection::kLeft, RB_BALL_STOPPED, 5,
       kCell, 0},
      {"an up arrow lets a ball rolling up out", "rbrow_1 = ^\nrbrow_2 = .\nrbrow_3 = *\n", ERBDirection::kUp,
       RB_BALL_EXITED, 3, -100, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldFixture f(c.rows);
    // A push succeeds only on a resting ball, and every fixture here starts at rest.
    ASSERT_TRUE(f.field->Push(c.push, 12, 12));
    int steps = 0;
    EXPECT_EQ(RollOut(*f.field, &steps), c.expectedMove);
    EXPECT_EQ(steps, c.expectedSteps);
    EXPECT_EQ(f.field->m_Ball.x, c.x);
    EXPECT_EQ(f.field->m_Ball.y, c.y);
    if (c.expectedMove == RB_BALL_STOPPED) {
      EXPECT_TRUE(f.field->IsAtRest());
    }
    // Only an exit sets the run's game-over flag to 1. A ball lost over an edge, with tries still
    // left, leaves the flag at 0.
    EXPECT_EQ(f.run.g_GameOverFlag, c.expectedMove == RB_BALL_EXITED ? 1 : 0);
    if (c.expectedMove == RB_BALL_EXITED) {
      // After an exit the ball is moved away to (-100, -100), but its speed is kept.
      EXPECT_NE(f.field->m_Ball.dx + f.field->m_Ball.dy, 0) << "speed unchanged";
    }
  }
}

namespace {

// A step's full outcome: what MoveBall returned, the ball after the step, the tries left and the
// run's game-over flag.
struct Step {
  int32_t move;
  SRBBall ball;
  int32_t tries;
  int32_t gameOver;
};

// One step as the rule gives it from scratch: a field that has never
// rolled, with the same level, cell size, ball and tries.
Step FreshStep(const SIniSectionInfo* level, const efcPoint& cellSize, const SRBBall& ball, int32_t tries) {
  SRBRunState run;
  run.g_RBCellSize = cellSize;
  CRBField fresh(&run, 18, 22, 10);
  fresh.LoadLevelRows(level, false);
  fresh.m_Ball = ball;
  fresh.m_nTryesLeft = tries;
  const int32_t move = fresh.MoveBall();
  return {move, fresh.m_Ball, fresh.m_nTryesLeft, run.g_GameOverFlag};
}

}  // namespace

TEST(RBField, EveryStepOfARollIsTheRulesFromScratch) {
  // A roll remembers the empty cells ahead of the ball to spare its steps
  // the search; whatever changes between two steps (the ball put elsewhere,
  // as the solver does, the cell size, the level), each step must still
  // give what a field that never rolled gives.
  const std::string kLevels =
      "[a]\n"
      "rbrow_1 = *...............+.\n"
      "rbrow_2 = ....<....^........\n"
      "rbrow_3 = ........+.......>.\n"
      "[b]\n"
      "rbrow_1 = *...+\n";
  // The change is made just before step 3, once a roll has already taken a few steps over level
  // "a".
  enum class EChange { kNone, kBallToAnotherRow, kCellSize, kOtherLevel };
  struct Case {
    const char* what;
    SRBBall start;
    ERBDirection push;
    int32_t speed;
    EChange change;  // after the third step
  };
  // At speed 7 the ball crosses cell borders part-way through a step. At speed 30 it passes more
  // than one cell in a single step.
  const Case cases[] = {
      {"along an open row to a block", {0, 0, 0, 0}, ERBDirection::kRight, 12, EChange::kNone},
      {"a speed the cell is no multiple of", {0, 0, 0, 0}, ERBDirection::kRight, 7, EChange::kNone},
      {"faster than a cell a step", {0, 0, 0, 0}, ERBDirection::kRight, 30, EChange::kNone},
      {"left over the field's edge, where cell 0 reaches a cell beyond it", {3 * kCell, 2 * kCell, 0, 0},
       ERBDirection::kLeft, 12, EChange::kNone},
      {"down onto an arrow met from its side", {9 * kCell, 0, 0, 0}, ERBDirection::kDown, 12, EChange::kNone},
      {"up and out through an arrow", {9 * kCell, 6 * kCell, 0, 0}, ERBDirection::kUp, 12, EChange::kNone},
      {"out through an arrow to the right", {9 * kCell, 2 * kCell, 0, 0}, ERBDirection::kRight, 12,
       EChange::kNone},
      {"the ball put on a row with a block ahead", {0, 0, 0, 0}, ERBDirection::kRight, 12,
       EChange::kBallToAnotherRow},
      {"the cell size changed", {0, 0, 0, 0}, ERBDirection::kRight, 12, EChange::kCellSize},
      {"another level with a block in the row, pushed the same way", {0, 0, 0, 0}, ERBDirection::kRight, 12,
       EChange::kOtherLevel},
  };
  auto layout = LayoutFromText(kLevels);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SRBRunState run;
    run.g_RBCellSize = efcPoint{kCell, kCell};
    CRBField field(&run, 18, 22, 10);
    const SIniSectionInfo* level = layout->FindSection("a");
    field.LoadLevelRows(level, false);
    field.m_Ball = c.start;
    ASSERT_TRUE(field.Push(c.push, c.speed, c.speed));
    int32_t move = RB_BALL_ROLLING;
    for (int32_t step = 0; step < 200 && move == RB_BALL_ROLLING; ++step) {
      // The change is made before the expected step is computed. The fresh field therefore sees
      // the same changed ball, cell size or level that the rolling field sees.
      if (step == 3) {
        switch (c.change) {
          case EChange::kNone: break;
          case EChange::kBallToAnotherRow: field.m_Ball.y = 2 * kCell; break;
          case EChange::kCellSize: run.g_RBCellSize = efcPoint{20, 20}; break;
          case EChange::kOtherLevel:
            level = layout->FindSection("b");
            field.LoadLevelRows(level, false);
            // Push succeeds only on a resting ball, so this ASSERT also shows that reloading level
            // "b" left the ball at rest on b's start, ready for a new push.
            ASSERT_TRUE(field.Push(c.push, c.speed, c.speed));
            break;
        }
      }
      // The expectation is taken from the state just before the real step, and then both results
      // are compared field by field.
      const Step expected = FreshStep(level, run.g_RBCellSize, field.m_Ball, field.m_nTryesLeft);
      move = field.MoveBall();
      ASSERT_EQ(move, expected.move) << "step " << step;
      ASSERT_EQ(field.m_Ball.x, expected.ball.x) << "step " << step;
      ASSERT_EQ(field.m_Ball.y, expected.ball.y) << "step " << step;
      ASSERT_EQ(field.m_Ball.dx, expected.ball.dx) << "step " << step;
      ASSERT_EQ(field.m_Ball.dy, expected.ball.dy) << "step " << step;
      ASSERT_EQ(field.m_nTryesLeft, expected.tries) << "step " << step;
      ASSERT_EQ(run.g_GameOverFlag, expected.gameOver) << "step " << step;
    }
    // A roll still going after 200 steps fails here, rather than looping without end.
    EXPECT_NE(move, RB_BALL_ROLLING) << "the roll ends";
  }
}

// With no push, every MoveBall reports RB_BALL_AT_REST and the ball stays at column 2 (x 48).
TEST(RBField, RestingBallAndMissingCellSizeMoveNothing) {
  FieldFixture f("rbrow_1 = ..*\n");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.field->MoveBall(), RB_BALL_AT_REST);
  EXPECT_EQ(f.field->m_Ball.x, 2 * kCell);

  f.field->Push(ERBDirection::kRight, 12, 12);
  EXPECT_FALSE(f.field->Push(ERBDirection::kDown, 12, 12)) << "a rolling ball takes no push";
  // A cell size of zero turns a rolling ball into a resting one. The next line checks that it is
  // reported at rest, not moved.
  f.run.g_RBCellSize = efcPoint{0, 0};
  EXPECT_EQ(f.field->MoveBall(), RB_BALL_AT_REST) << "no theme: the ball rests instead of dividing by zero";
  EXPECT_TRUE(f.field->IsAtRest());
}

// With one try, rolling up off row 0 takes two steps, as in the movement table, and uses up the
// last try.
TEST(RBField, TriesRunOutOnTheLastExitOverTheEdge) {
  FieldFixture one("rbrow_1 = *\n", false, 1);
  one.field->Push(ERBDirection::kUp, 12, 12);
  int steps = 0;
  EXPECT_EQ(RollOut(*one.field, &steps), RB_LAST_TRY_LOST);
  EXPECT_EQ(one.field->m_nTryesLeft, 0);

  FieldFixture ten("rbrow_1 = *\n", false, 10);
  // Reload returns 1 and puts the ball back on its start, but the try count is not restored. So
  // exits 1 to 9 each lose a try, and the tenth reports the last one.
  for (int i = 1; i <= 10; ++i) {
    ASSERT_EQ(ten.field->Reload(), 1);
    ten.field->Push(ERBDirection::kUp, 12, 12);
    EXPECT_EQ(RollOut(*ten.field, &steps), i < 10 ? RB_TRY_LOST : RB_LAST_TRY_LOST) << "exit " << i;
  }
  EXPECT_EQ(ten.field->m_Ball.x, 0) << "Reload puts the ball back on its start";
}

// CanRollToward is false at the field's edges and toward a '<' met from its side. It is true
// toward a '>' the ball would leave through and toward an open cell below.
TEST(RBField, DirectionArrowsPointWhereTheBallCanGo) {
  FieldFixture beside_exit("rbrow_1 = *>\n");
  EXPECT_FALSE(beside_exit.field->CanRollToward(ERBDirection::kUp)) << "top row";
  EXPECT_FALSE(beside_exit.field->CanRollToward(ERBDirection::kLeft)) << "left edge";
  EXPECT_TRUE(beside_exit.field->CanRollToward(ERBDirection::kRight)) << "a '>' to the right is a way out";
  EXPECT_TRUE(beside_exit.field->CanRollToward(ERBDirection::kDown));
  FieldFixture beside_wall("rbrow_1 = *<\n");
  EXPECT_FALSE(beside_wall.field->CanRollToward(ERBDirection::kRight)) << "a '<' to the right is a wall";
}

// The ball starts at column 2 (x 48). It is pushed down and steps once, to y 12, and the save
// writes "48 12". The restore goes into a level whose start is column 0, so the position, speed
// and tries all come from the save.
TEST(RBField, SavedStateRoundTripsAndDamageIsRefused) {
  FieldFixture f("rbrow_1 = ..*\n");
  f.field->m_nTryesLeft = 4;
  f.field->Push(ERBDirection::kDown, 12, 12);
  f.field->MoveBall();
  auto profile = EmptyProfile();
  SIniSectionInfo* saved = EditableSection(*profile, "save_mg_manager");
  ASSERT_EQ(f.field->SaveState(saved), 0);
  EXPECT_STREQ(saved->GetValue("ballpos"), "48 12");

  FieldFixture restored("rbrow_1 = *\n");
  ASSERT_EQ(restored.field->LoadState(saved), 0);
  EXPECT_EQ(restored.field->m_nTryesLeft, 4);
  EXPECT_EQ(restored.field->m_Ball.x, 48);
  EXPECT_EQ(restored.field->m_Ball.y, 12);
  EXPECT_EQ(restored.field->m_Ball.dy, 12);

  struct Damage {
    const char* what;
    const char* key;
    const char* value;
  };
  // Each damage case changes one key in a fresh save of f. The fixture's ball starts at (48, 12)
  // and is moving down.
  const Damage damages[] = {
      {"no try left", "m_nTryesLeft", "0"},
      {"moving both ways", "m_Ball.dx", "12"},
      {"ball far off the field", "ballpos", "9000 0"},
      {"resting ball over the left edge", "ballpos", "-12 0"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Each damaged copy gets its own section, named by its case text, and starts from a full save
    // of f.
    SIniSectionInfo* copy = EditableSection(*profile, d.what);
    f.field->SaveState(copy);
    // With dy removed the saved ball is at rest, which is the condition this case needs to be off
    // the left edge.
    if (std::string(d.what) == "resting ball over the left edge") copy->DeleteKey("m_Ball.dy");
    // The saved key is deleted before the damaged value is set, so the copy holds only the damaged
    // value for that key.
    copy->DeleteKey(d.key);
    copy->SetValue(d.key, d.value);
    FieldFixture target("rbrow_1 = ....*\n");
    // The target's own start is column 4 (x 96) with 10 tries. Both still being there after the
    // refusal shows that a refused load changes nothing.
    EXPECT_EQ(target.field->LoadState(copy), CE_E_FAIL);
    EXPECT_EQ(target.field->m_Ball.x, 4 * kCell) << "nothing changed";
    EXPECT_EQ(target.field->m_nTryesLeft, 10);
  }
  // A null section makes both calls fail.
  EXPECT_EQ(f.field->LoadState(nullptr), CE_E_FAIL);
  EXPECT_EQ(f.field->SaveState(nullptr), CE_E_FAIL);
}
