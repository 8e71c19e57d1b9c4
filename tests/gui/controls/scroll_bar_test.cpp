// The scroll bar: thumb sizes from the scroll state, the pen on the thumb and
// the track, following the list, hiding when there is nothing to scroll.
#include "gui/controls/scroll_bar.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/gui/controls/controls_test_support.h"
#include "tests/gui/controls/scroll_test_support.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

constexpr int32_t kBarId = 77;

class ScrollBarTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // Windows are made after the fixture's reset, so the registry knows them.
    root_ = std::make_unique<MessageLogWnd>();
    bar_ = std::make_unique<CeScrollBar>();
    ASSERT_EQ(root_->Open(nullptr, efcRect{0, 0, kScreenWidth, kScreenHeight}), 0);
  }
  void TearDown() override {
    bar_.reset();
    root_.reset();
    GuiFixture::TearDown();
  }
  // A 20 x 200 vertical bar at (100, 100) that reports to the root.
  void OpenBar(uint32_t flags = 0xa0002, efcRect rect = efcRect{100, 100, 120, 300}) {
    ASSERT_EQ(bar_->Create(kBarId, rect, root_.get(), flags), 0);
  }
  void Configure(int32_t max, int32_t pos = 0, int32_t page = 200) {
    SScrollInfo info;
    info.max = max;
    info.pos = pos;
    info.page = page;
    info.total = max + page;
    SendMessage(bar_.get(), CEM_SET_SCROLL_INFO, &info, 1);
  }
  std::vector<SentMessage> Reports() const { return root_->Of(CEM_SCROLL_POS); }

  std::unique_ptr<MessageLogWnd> root_;
  std::unique_ptr<CeScrollBar> bar_;
};

TEST_F(ScrollBarTest, ThumbSizeAndRatioFollowTheRange) {
  struct Case {
    const char* what;
    int32_t max;
    int32_t pos;
    efcRect thumb;
  };
  const Case cases[] = {
      {"no range: empty thumb", 0, 0, {0, 0, 0, 0}},
      {"long range: minimum thumb, scaled start", 1000, 500, {0, 95, 20, 105}},
      {"short range: thumb is the rest of the track", 50, 0, {0, 0, 20, 150}},
      {"short range at its end", 50, 50, {0, 50, 20, 200}},
      // Around the range where the rest of the track is just the minimum.
      {"range leaving exactly the minimum, at its end", 190, 190, {0, 190, 20, 200}},
      {"one unit more: the minimum thumb ends on the track's end", 191, 191, {0, 190, 20, 200}},
      {"one unit less: one pixel longer than the minimum", 189, 0, {0, 0, 20, 11}},
  };
  OpenBar();
  for (const Case& c : cases) {
    Configure(c.max, c.pos);
    EXPECT_EQ(bar_->m_rcThumb, c.thumb) << c.what;
  }
  Configure(1000);
  EXPECT_FLOAT_EQ(bar_->m_fPixelsPerUnit, 0.19f);
  Configure(50);
  EXPECT_FLOAT_EQ(bar_->m_fPixelsPerUnit, 1.0f);
}

TEST_F(ScrollBarTest, DraggingTheThumbToTheEndReportsTheWholeRange) {
  OpenBar();
  Configure(1000, 500);
  ASSERT_EQ(PenDown(110, 200), 0);  // inside the thumb (195 .. 205 on screen)
  EXPECT_EQ(bar_->m_nThumbState, CE_SB_THUMB_PRESSED);
  EXPECT_EQ(GetCaptureWnd(), bar_.get());
  PenMove(110, 295);  // grab 5 px into the thumb: start 190
  ASSERT_FALSE(Reports().empty());
  EXPECT_EQ(Reports().back().p, 1000);
  EXPECT_EQ(Reports().back().n, kBarId);
  PenMove(110, 900);  // far below: held at the end, nothing new to report
  EXPECT_EQ(Reports().back().p, 1000);
  EXPECT_EQ(bar_->m_rcThumb.bottom, 200);
  PenUp(110, 900);
  EXPECT_EQ(bar_->m_nThumbState, CE_SB_THUMB_NORMAL);
  EXPECT_EQ(GetCaptureWnd(), nullptr);
}

TEST_F(ScrollBarTest, TapOnTheTrackMovesTheThumbThereAndReportsAtOnce) {
  OpenBar();
  Configure(1000, 0);
  PenDown(110, 100 + 150);
  EXPECT_EQ(bar_->m_rcThumb.top, 150);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].p, 150 * 1000 / 190);
  PenUp(110, 250);

  PenDown(110, 100 + 199);  // near the end: the thumb stops at the end
  EXPECT_EQ(bar_->m_rcThumb.bottom, 200);
  EXPECT_EQ(Reports().back().p, 1000);
}

TEST_F(ScrollBarTest, PositionFromTheListMovesTheThumbSilently) {
  OpenBar();
  Configure(1000, 0);
  SendMessage(bar_.get(), CEM_SET_SCROLL_POS, reinterpret_cast<void*>(intptr_t{0}), 1);
  SendMessage(bar_.get(), CEM_SET_SCROLL_POS, reinterpret_cast<void*>(intptr_t{1000}), 1);
  EXPECT_EQ(bar_->m_rcThumb.top, 190);
  EXPECT_EQ(bar_->m_si.pos, 1000);
  SendMessage(bar_.get(), CEM_SET_SCROLL_POS, reinterpret_cast<void*>(intptr_t{5000}), 1);
  EXPECT_EQ(bar_->m_rcThumb.bottom, 200) << "kept inside the track";
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ScrollBarTest, NothingToScrollMakesTheBarInactiveOrHidden) {
  OpenBar(0xa0002);
  Configure(0);
  EXPECT_FALSE(bar_->IsActive());
  EXPECT_NE(bar_->OnStylusDown(efcPoint{5, 5}, nullptr), 0) << "the pen passes an inactive bar";
  EXPECT_TRUE(bar_->m_bShown);

  CeScrollBar hiding;
  ASSERT_EQ(hiding.Create(kBarId + 1, efcRect{200, 100, 220, 300}, root_.get(), 0x1a0002), 0);
  SScrollInfo none;
  hiding.SetScrollInfo(none);
  EXPECT_FALSE(hiding.m_bShown);
  SScrollInfo some;
  some.max = 300;
  hiding.SetScrollInfo(some);
  EXPECT_TRUE(hiding.m_bShown);
  EXPECT_TRUE(hiding.IsActive());
}

// A track shorter than the shortest thumb would give a zero or negative
// ratio: the thumb fills the track and the pen cannot pick positions.
TEST_F(ScrollBarTest, TrackShorterThanTheMinimumThumbHasNothingToDrag) {
  OpenBar(0xa0002, efcRect{100, 100, 120, 108});
  Configure(1000, 400);
  EXPECT_EQ(bar_->m_rcThumb, (efcRect{0, 0, 20, 8}));
  EXPECT_FALSE(bar_->CanDrag());
  PenDown(110, 104);
  PenMove(110, 500);
  PenUp(110, 500);
  EXPECT_TRUE(Reports().empty());
  SendMessage(bar_.get(), CEM_SET_SCROLL_POS, reinterpret_cast<void*>(intptr_t{700}), 1);
  EXPECT_EQ(bar_->m_si.pos, 700);
  EXPECT_EQ(bar_->m_rcThumb, (efcRect{0, 0, 20, 8}));
}

TEST_F(ScrollBarTest, HorizontalBarMeasuresAlongItsWidth) {
  OpenBar(0x40002, efcRect{0, 0, 200, 20});
  EXPECT_EQ(bar_->m_bVertical, 0);
  Configure(50, 25);
  EXPECT_EQ(bar_->m_rcThumb, (efcRect{25, 0, 175, 20}));
}

// Thumb and track pictures from an archive.
class ScrollBarPictureTest : public ControlsTest {
 protected:
  static constexpr uint32_t kThumb565 = 10001;
  static constexpr uint32_t kThumb32 = 10002;
  static constexpr uint32_t kSlicedTrack = 10003;
  void SetUp() override {
    ControlsTest::SetUp();
    // A 16-bit thumb keeps magenta as 0xF81F, which reads back as no exact
    // magenta: only a comparison in the frame's own format finds its hole.
    art::RgbaImage thumb(20, 40, art::Rgba(40, 80, 120));
    thumb.At(0, 0) = art::kMagenta | 0xFF000000u;
    const std::vector<uint8_t> bytes = art::MakeEbm("565", thumb);
    pictures_[kThumb565] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    AddPicture(kThumb32, 20, 40, 1, true);
    AddSlicedPicture(kSlicedTrack, 10, 4, 20);
    OpenPictures();
    owner_ = std::make_unique<MessageLogWnd>();
    ASSERT_EQ(owner_->Open(&root(), efcRect{0, 0, kScreenWidth, kScreenHeight}), 0);
  }
  void TearDown() override {
    owner_.reset();
    ControlsTest::TearDown();
  }
  std::unique_ptr<MessageLogWnd> owner_;
};

TEST_F(ScrollBarPictureTest, TheShapeTestFindsTheThumbsHoleInAnyPictureFormat) {
  for (uint32_t picture : {kThumb565, kThumb32}) {
    SCOPED_TRACE(picture);
    CeScrollBar bar;
    ASSERT_EQ(bar.Create(kBarId, efcRect{100, 100, 120, 300}, owner_.get(), 0xa0002 | CE_SB_SHAPE_HIT), 0);
    ASSERT_EQ(bar.SetThumbImage(CE_SB_THUMB_NORMAL, picture, 0), 1);
    SScrollInfo info;
    info.max = 1000;
    info.page = 200;
    info.total = 1200;
    SendMessage(&bar, CEM_SET_SCROLL_INFO, &info, 1);
    const efcRect thumb = bar.m_rcThumb;
    EXPECT_EQ(bar.OnStylusDown(efcPoint{thumb.left, thumb.top}, nullptr), CE_E_FAIL) << "the hole lets the pen through";
    EXPECT_EQ(GetCaptureWnd(), nullptr);
    EXPECT_EQ(bar.OnStylusDown(efcPoint{thumb.left + 5, thumb.top + 5}, nullptr), 0) << "the picture takes it";
    bar.OnStylusUp(efcPoint{thumb.left + 5, thumb.top + 5}, nullptr);
  }
}

TEST_F(ScrollBarPictureTest, ATrackPictureThatCannotBeLoadedIsRefused) {
  CeScrollBar bar;
  ASSERT_EQ(bar.Create(kBarId, efcRect{100, 100, 120, 300}, owner_.get(), 0xa0002), 0);
  EXPECT_EQ(bar.SetTrackImage(10999, nullptr, 2), 0);
  EXPECT_EQ(bar.SetTrackImage(0, nullptr, 2), 0);
  EXPECT_EQ(bar.SetTrackImage(kThumb32, nullptr, 0), 1);
}

// A list's layout names the track picture but not where it lies: the track
// runs the whole bar, stretched, and its guide line is never drawn.
TEST_F(ScrollBarPictureTest, AnUnplacedSlicedTrackFillsTheBar) {
  CeScrollBar bar;
  ASSERT_EQ(bar.Create(kBarId, efcRect{100, 100, 300, 120}, owner_.get(), CE_SB_HORIZONTAL), 0);
  ASSERT_EQ(bar.SetTrackImage(kSlicedTrack, nullptr, 1), 1);
  Frame();
  const ECOLOR track = ERgb(30, 110, 120);
  EXPECT_EQ(Pixel(100, 100), track) << "the guide line is drawn";
  EXPECT_EQ(Pixel(200, 110), track) << "the track is not stretched";
  EXPECT_EQ(Pixel(299, 119), track);
}

// A track says there is more to see: a list's bar with nothing to scroll
// shows none, and shows it again (repainted) once there is something.
TEST_F(ScrollBarPictureTest, ATrackShowsOnlyWhileThereIsSomethingToScroll) {
  CeScrollBar bar;
  ASSERT_EQ(bar.Create(kBarId, efcRect{100, 100, 300, 120}, owner_.get(), CE_SB_HORIZONTAL | CE_SB_AUTO_INACTIVE), 0);
  ASSERT_EQ(bar.SetTrackImage(kSlicedTrack, nullptr, 1), 1);
  const ECOLOR track = ERgb(30, 110, 120);
  SScrollInfo none;
  SendMessage(&bar, CEM_SET_SCROLL_INFO, &none, 1);
  Frame();
  EXPECT_NE(Pixel(299, 119), track) << "a track with nothing to scroll";
  SScrollInfo some;
  some.max = 1000;
  some.page = 200;
  some.total = 1200;
  SendMessage(&bar, CEM_SET_SCROLL_INFO, &some, 1);
  Frame();
  EXPECT_EQ(Pixel(299, 119), track) << "no track, or one never repainted, where there is something to scroll";
  // Nothing here paints a ground: the old track is wiped by hand, and the
  // repaint must not draw it again.
  SendMessage(&bar, CEM_SET_SCROLL_INFO, &none, 1);
  Screen()->FillRect(nullptr, ERgb(0, 0, 0));
  Frame();
  EXPECT_NE(Pixel(299, 119), track) << "the track stays after the list shrank";
}

}  // namespace
}  // namespace tovali::test
