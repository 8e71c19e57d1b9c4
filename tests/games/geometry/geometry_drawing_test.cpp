// The player's drawing on Geometry's field: placing and dragging by pen, the
// keyboard cursor and its repeat, the edit phase's pick, and the countdown
// from a complete drawing to the "done" message.
#include "games/geometry/geometry_drawing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct DrawingFixture {
  explicit DrawingFixture(int32_t delay = 3, size_t vertices = 3)
      : model(nullptr, nullptr, nullptr, nullptr),
        drawing(&model, SGeometryDrawingOptions{efcSize{200, 100}, delay, 10, efcSize{5, 4}}) {
    model.Model().assign(vertices, efcPoint{0, 0});
    drawing.NewFigure();
  }
  void Tap(int32_t phase, efcPoint p) {
    drawing.PenDown(phase, p);
    drawing.PenUp(phase);
  }
  // Ticks until the done message; -1 when it never comes within the limit.
  int TicksToDone(int limit = 40) {
    for (int tick = 1; tick <= limit; ++tick) {
      if (drawing.Tick(kGeometryPhaseDraw, true) & kGeometrySendDone) return tick;
    }
    return -1;
  }
  CGeometryModel model;
  CGeometryDrawing drawing;
};

}  // namespace

TEST(GeometryDrawing, PenPlacesAndDragsUntilLiftedThenTheCountdownRuns) {
  DrawingFixture f(3);
  f.Tap(kGeometryPhaseDraw, efcPoint{10, 10});
  f.drawing.PenDown(kGeometryPhaseDraw, efcPoint{20, 20});
  EXPECT_EQ(f.drawing.Selected(), 1) << "a vertex being placed shows selected";
  EXPECT_TRUE(f.drawing.Dragging());
  f.drawing.PenMove(kGeometryPhaseDraw, efcPoint{500, -7});
  EXPECT_EQ(f.model.Drawing()[1], (efcPoint{199, 0})) << "dragged and clamped into the field";
  f.drawing.PenUp(kGeometryPhaseDraw);
  EXPECT_EQ(f.drawing.Selected(), -1);

  // The third vertex completes the drawing; the countdown starts when the
  // pen lifts, not when it touches.
  EXPECT_EQ(f.drawing.PenDown(kGeometryPhaseDraw, efcPoint{30, 30}) & kGeometryPlaySound, 0u);
  EXPECT_EQ(f.drawing.Countdown(), -1);
  EXPECT_NE(f.drawing.PenUp(kGeometryPhaseDraw) & kGeometryPlaySound, 0u);
  // Taps on a complete drawing place nothing and do not restart the count.
  f.drawing.Tick(kGeometryPhaseDraw, true);
  f.Tap(kGeometryPhaseDraw, efcPoint{40, 40});
  EXPECT_EQ(f.model.Drawing().size(), 3u);
  EXPECT_EQ(f.TicksToDone(), 2) << "the third tick after completion";
  EXPECT_EQ(f.TicksToDone(), -1) << "sent once";
}

TEST(GeometryDrawing, CountdownSendsOnTheDelaysTick) {
  for (int32_t delay : {1, 5, 15, 0, -3}) {
    DrawingFixture f(delay, 1);
    f.Tap(kGeometryPhaseDraw, efcPoint{5, 5});
    // A delay of 0 or less counts 1: the draw phase still ends.
    EXPECT_EQ(f.TicksToDone(), delay < 1 ? 1 : delay) << delay;
  }
}

TEST(GeometryDrawing, KeyboardCursorPlacesUnselectedVertices) {
  DrawingFixture f(2, 2);
  int32_t handled = 0;
  f.drawing.KeyDown(kGeometryPhaseDraw, 5, &handled);
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(f.model.Drawing().empty()) << "select before any arrow does nothing";

  f.drawing.KeyDown(kGeometryPhaseDraw, 4, &handled);  // right
  EXPECT_EQ(f.drawing.Cursor(), (efcPoint{105, 50}));
  f.drawing.KeyUp();
  f.drawing.KeyDown(kGeometryPhaseDraw, 5, &handled);
  ASSERT_EQ(f.model.Drawing().size(), 1u);
  EXPECT_EQ(f.drawing.Selected(), -1) << "a vertex placed by key is not shown selected";
  f.drawing.KeyDown(kGeometryPhaseDraw, 5, &handled);
  EXPECT_EQ(f.model.Drawing().size(), 1u) << "debounced";
  f.drawing.Tick(kGeometryPhaseDraw, true);
  f.drawing.Tick(kGeometryPhaseDraw, true);
  EXPECT_NE(f.drawing.KeyDown(kGeometryPhaseDraw, 5, &handled) & kGeometryPlaySound, 0u) << "complete by key";
  EXPECT_EQ(f.drawing.Countdown(), 2);

  // A pen touch takes the cursor where it touched; the keys go on from there.
  f.drawing.PenDown(kGeometryPhaseEdit, efcPoint{20, 30});
  EXPECT_TRUE(f.drawing.CursorActive());
  EXPECT_EQ(f.drawing.Cursor(), (efcPoint{20, 30}));
}

TEST(GeometryDrawing, HeldArrowRepeatsAtElevenSeventeenThenEveryTick) {
  DrawingFixture f;
  int32_t handled = 0;
  f.drawing.KeyDown(kGeometryPhaseDraw, 1, &handled);  // up: moves at the press
  std::vector<int> moves;
  for (int tick = 1; tick <= 20; ++tick) {
    if (f.drawing.Tick(kGeometryPhaseDraw, true) & kGeometryCursorMoved) moves.push_back(tick);
  }
  EXPECT_EQ(moves, (std::vector<int>{11, 17, 18, 19, 20}));
  f.drawing.KeyUp();
  EXPECT_EQ(f.drawing.Tick(kGeometryPhaseDraw, true) & kGeometryCursorMoved, 0u);
  // Without the focus the repeat waits.
  f.drawing.KeyDown(kGeometryPhaseDraw, 2, &handled);
  for (int tick = 1; tick <= 30; ++tick) EXPECT_EQ(f.drawing.Tick(kGeometryPhaseDraw, false), 0u);
}

TEST(GeometryDrawing, EditPicksTheEarlierVertexAndCarriesItByKeys) {
  DrawingFixture f;
  f.model.Drawing() = {{50, 50}, {55, 50}, {150, 80}};
  // Both first vertices lie within the radius of 10 from (53, 50).
  f.drawing.PenDown(kGeometryPhaseEdit, efcPoint{53, 50});
  EXPECT_EQ(f.drawing.Selected(), 0);
  f.drawing.PenMove(kGeometryPhaseEdit, efcPoint{60, 60});
  f.drawing.PenUp(kGeometryPhaseEdit);
  EXPECT_EQ(f.model.Drawing()[0], (efcPoint{60, 60}));
  EXPECT_EQ(f.drawing.Selected(), -1);
  // A touch far from every vertex picks nothing and moves nothing.
  f.drawing.PenDown(kGeometryPhaseEdit, efcPoint{10, 90});
  f.drawing.PenMove(kGeometryPhaseEdit, efcPoint{11, 91});
  EXPECT_EQ(f.model.Drawing()[0], (efcPoint{60, 60}));
  f.drawing.PenUp(kGeometryPhaseEdit);

  // By keys: the cursor, left where the pen last touched (10, 90), stands
  // on no vertex, so walk it onto (150, 80)'s reach and pick it up.
  EXPECT_EQ(f.drawing.Cursor(), (efcPoint{10, 90})) << "the cursor follows the pen";
  int32_t handled = 0;
  for (int i = 0; i < 28; ++i) f.drawing.KeyDown(kGeometryPhaseEdit, 4, &handled);
  for (int i = 0; i < 2; ++i) f.drawing.KeyDown(kGeometryPhaseEdit, 1, &handled);
  f.drawing.KeyUp();
  f.drawing.KeyDown(kGeometryPhaseEdit, 5, &handled);
  EXPECT_TRUE(f.drawing.Carrying());
  EXPECT_EQ(f.drawing.Cursor(), (efcPoint{150, 80})) << "the cursor jumps onto the picked vertex";
  f.drawing.KeyDown(kGeometryPhaseEdit, 3, &handled);  // left, carrying
  EXPECT_EQ(f.model.Drawing()[2], (efcPoint{145, 80}));
  f.drawing.Tick(kGeometryPhaseEdit, true);
  f.drawing.Tick(kGeometryPhaseEdit, true);
  f.drawing.KeyDown(kGeometryPhaseEdit, 5, &handled);
  EXPECT_FALSE(f.drawing.Carrying()) << "select puts it down";
  EXPECT_EQ(f.drawing.Selected(), -1);
}
