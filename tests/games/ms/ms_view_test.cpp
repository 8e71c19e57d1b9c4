// MS's view arithmetic: centring, hit tests on shared borders, zoomed drag
// bounds and taps, and the keyboard cursor.
#include "games/ms/ms_view.h"

#include <gtest/gtest.h>

#include "gui/key_codes.h"

namespace {

TEST(MSViewNormal, CentringTruncatesTowardZero) {
  struct Case {
    const char* name;
    int32_t windowWidth;
    int32_t originX;
  } cases[] = {{"window 5 px wider", 155, 2}, {"board 5 px wider", 145, -2}, {"exact", 150, 0}};
  for (const Case& c : cases) {
    CMSView view;
    view.SetCellSizes({30, 30}, {48, 48});
    EXPECT_EQ(view.PlaceNormal(0, 0, c.windowWidth, 150, 5, 5).x, c.originX) << c.name;
  }
  CMSView view;
  view.SetCellSizes({30, 20}, {48, 48});
  const efcPoint origin = view.PlaceNormal(10, 100, 480, 400, 15, 15);
  EXPECT_EQ(origin.x, 10 + (480 - 450) / 2);
  EXPECT_EQ(origin.y, 100 + (400 - 300) / 2);
}

TEST(MSViewNormal, HitTestBordersAndLongStrokes) {
  CMSView view;
  view.SetCellSizes({30, 30}, {48, 48});
  view.PlaceNormal(0, 0, 150, 150, 5, 5);  // origin (0, 0)
  struct Case {
    const char* name;
    efcPoint pen;
    SMSCellPos cell;
  } cases[] = {
      {"inside", {45, 75}, {2, 1}},
      {"shared border goes to the upper-left cell", {30, 30}, {0, 0}},
      {"right edge of the board", {150, 150}, {4, 4}},
      {"outside", {151, 10}, {-1, -1}},
      {"before the board", {-1, 10}, {-1, -1}},
  };
  for (const Case& c : cases) {
    view.BeginDrag(0, 0);
    // In the normal view the pen's travel never cancels a tap.
    view.Drag(200, 200, 5, 5);
    EXPECT_EQ(view.HitTest(c.pen.x, c.pen.y, c.pen, 5, 5), c.cell) << c.name;
  }
}

TEST(MSViewZoom, DragKeepsTheBoardNearTheView) {
  CMSView view;
  view.SetCellSizes({30, 30}, {48, 48});
  view.SetMaxBorderSpace(48);
  view.SetZoomRect({0, 0, 300, 300});
  view.ZoomOn();
  // A 15 x 15 board is 720 px: it may scroll between -(720 - 300 + 48) and 48.
  view.BeginDrag(100, 100);
  view.Drag(130, 100, 15, 15);  // right by 30
  EXPECT_EQ(view.Scroll().x, 30);
  view.Drag(160, 100, 15, 15);  // 60 would open a gap of M
  EXPECT_EQ(view.Scroll().x, 30);
  for (int32_t x = 160; x >= -800; x -= 10) view.Drag(x, 100, 15, 15);
  EXPECT_GT(view.Scroll().x + 720, 300 - 48) << "the far edge stays near the view";
  EXPECT_EQ(view.HitTest(0, 0, {0, 0}, 15, 15), SMSCellPos{}) << "a drag is not a tap";
}

TEST(MSViewZoom, ShortStrokeTapsTheZoomedCell) {
  CMSView view;
  view.SetCellSizes({30, 30}, {48, 48});
  view.SetMaxBorderSpace(48);
  view.SetZoomRect({20, 10, 320, 310});
  view.ZoomOn();
  view.BeginDrag(100, 100);
  view.Drag(105, 100, 15, 15);
  view.Drag(110, 100, 15, 15);  // 10 px in all: still a tap
  // Scrolled 10 right: cell (0, 0) spans x 30..78, y 10..58.
  EXPECT_EQ(view.Scroll().x, 10);
  EXPECT_EQ(view.HitTest(80, 20, {0, 0}, 15, 15), (SMSCellPos{0, 1}));
  view.ZoomOff();
  view.PlaceNormal(0, 0, 450, 450, 15, 15);
  view.BeginDrag(0, 0);
  EXPECT_EQ(view.HitTest(80, 20, {35, 35}, 15, 15), (SMSCellPos{1, 1})) << "normal view uses the event's pen";
}

TEST(MSViewCursor, FirstKeyPlacesThenKeysWrap) {
  CMSView view;
  EXPECT_EQ(view.MoveCursor(5, 7, 7), SMSCellPos{}) << "select without a cursor does nothing";
  EXPECT_EQ(view.MoveCursor(1, 7, 6), SMSCellPos{});
  EXPECT_EQ(view.Cursor(), (SMSCellPos{3, 3})) << "the first key only places it";
  struct Step {
    int32_t key;
    SMSCellPos after;
  } steps[] = {{1, {2, 3}}, {1, {1, 3}}, {1, {0, 3}}, {1, {5, 3}}, {2, {0, 3}},
               {4, {0, 4}}, {4, {0, 5}}, {4, {0, 6}}, {4, {0, 0}}, {3, {0, 6}}};
  for (const Step& step : steps) {
    view.MoveCursor(step.key, 7, 6);
    EXPECT_EQ(view.Cursor(), step.after) << step.key;
  }
  view.BeginDrag(0, 0);
  view.HitTest(0, 0, {0, 0}, 7, 6);
  EXPECT_FALSE(view.m_bCursorShown) << "a pen tap hides the cursor";
  EXPECT_EQ(view.MoveCursor(5, 7, 6), (SMSCellPos{0, 6}));
  EXPECT_TRUE(view.m_bCursorShown);
}

TEST(MSViewCursor, ShownCursorStaysWhereItStood) {
  CMSView view;
  EXPECT_TRUE(view.ShowCursor(7, 6));
  EXPECT_EQ(view.Cursor(), (SMSCellPos{3, 3})) << "never placed: the middle";
  EXPECT_FALSE(view.ShowCursor(7, 6)) << "already shown: nothing to repaint";
  view.MoveCursor(1, 7, 6);
  EXPECT_EQ(view.Cursor(), (SMSCellPos{2, 3})) << "the first key after showing moves it";
  view.BeginDrag(0, 0);
  view.HitTest(0, 0, {0, 0}, 7, 6);
  ASSERT_FALSE(view.m_bCursorShown);
  EXPECT_TRUE(view.ShowCursor(7, 6));
  EXPECT_EQ(view.Cursor(), (SMSCellPos{2, 3})) << "shown again where the pen left it";
}

}  // namespace

// In the zoomed view the keys' cursor always shows whole: an arrow past the
// view's edge scrolls the board the least that brings its cell in, zooming
// in brings a cursor placed off the view into it, and a drag that carries
// the cursor out moves it to the nearest cell still in view.
TEST(MSViewZoom, TheCursorsCellStaysInTheView) {
  CMSView view;
  view.SetCellSizes({30, 30}, {48, 48});
  view.SetMaxBorderSpace(24);
  const efcRect zoom{20, 10, 320, 310};  // six cells and a quarter each way
  view.SetZoomRect(zoom);
  const auto inView = [&] {
    const efcRect cell = view.ZoomedCursorRect();
    return cell.left >= zoom.left && cell.top >= zoom.top && cell.right <= zoom.right &&
           cell.bottom <= zoom.bottom;
  };
  view.MoveCursor(CE_KEY_RIGHT, 16, 16);  // placed in the middle, unzoomed
  view.ZoomOn();
  EXPECT_TRUE(inView()) << "zooming in scrolls to the cursor";
  const efcPoint centred = view.Scroll();
  view.MoveCursor(CE_KEY_LEFT, 16, 16);
  EXPECT_EQ(view.Scroll(), centred) << "a cell already in view scrolls nothing";
  for (int32_t i = 0; i < 7; ++i) {  // to the last row
    view.MoveCursor(CE_KEY_DOWN, 16, 16);
    EXPECT_TRUE(inView()) << "down " << i;
  }
  EXPECT_EQ(view.ZoomedCursorRect().bottom, zoom.bottom) << "the least scroll: the cell at the foot";
  view.BeginDrag(100, 100);
  view.Drag(100, 300, 16, 16);  // the board down by 200: the cursor's row leaves the view
  EXPECT_TRUE(inView()) << "the cursor comes along with the drag";
  EXPECT_EQ(view.Cursor().row, 10) << "the lowest row still whole in the view";
}
