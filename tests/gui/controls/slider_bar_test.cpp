// The slider: range and value, one pixel per value on a fitting track,
// jumping, dragging, a range of one value, and messages passed to the parent.
#include "gui/controls/slider_bar.h"

#include <vector>

#include "gui/controls/scroll_info.h"
#include "tests/gui/controls/controls_test_support.h"

namespace tovali::test {
namespace {

class SliderBarTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ownerWnd_ = std::make_unique<OwnerWnd>();
    ownerWnd_->Create(50, efcRect{0, 0, kScreenWidth, kScreenHeight}, &root(), 0);
  }
  void TearDown() override {
    ownerWnd_.reset();
    ControlsTest::TearDown();
  }
  // A vertical slider with the plain thumb, 106 high at (100, 100): its
  // track is 100 pixels long.
  void Open(CeSliderBar& slider) {
    ASSERT_EQ(slider.Create(9, efcRect{100, 100, 120, 206}, ownerWnd_.get(), 0, 0, nullptr, nullptr), 0);
  }
  std::vector<intptr_t> Positions() const {
    std::vector<intptr_t> values;
    for (const auto& m : ownerWnd_->messages) {
      if (m.message == CEM_SLIDER_POS) values.push_back(m.p);
    }
    return values;
  }

  std::unique_ptr<OwnerWnd> ownerWnd_;
};

TEST_F(SliderBarTest, RangeInEitherOrder) {
  CeSliderBar slider;
  Open(slider);
  slider.SetRange(50, 10);
  EXPECT_EQ(slider.GetMin(), 10);
  EXPECT_EQ(slider.GetMax(), 50);
  EXPECT_EQ(slider.GetValue(), 10);
  EXPECT_FALSE(slider.SetValue(5));  // clamped to the lower bound: unchanged
  EXPECT_TRUE(slider.SetValue(99));
  EXPECT_EQ(slider.GetValue(), 50);
  EXPECT_TRUE(ownerWnd_->messages.empty());  // setting by code sends nothing
}

TEST_F(SliderBarTest, OnePixelPerValueOnAFittingTrack) {
  CeSliderBar slider;
  Open(slider);
  slider.SetRange(0, 100);
  for (int32_t value : {0, 1, 37, 100}) {
    slider.SetValue(value);
    EXPECT_EQ(slider.m_ptThumb.y, value);
    EXPECT_EQ(slider.m_ptThumb.x, 10);
  }
}

TEST_F(SliderBarTest, JumpTapPastTheEndSetsTheUpperBoundOnce) {
  CeSliderBar slider;
  Open(slider);
  slider.SetRange(0, 100);
  Tap(110, 205);
  EXPECT_EQ(slider.GetValue(), 100);
  EXPECT_EQ(Positions(), (std::vector<intptr_t>{100}));
  Tap(110, 205);
  EXPECT_EQ(Positions(), (std::vector<intptr_t>{100}));
}

TEST_F(SliderBarTest, DraggingTheThumb) {
  CeSliderBar slider;
  Open(slider);
  slider.SetRange(0, 100);
  slider.SetValue(20);
  PenDown(110, 122);  // on the thumb, 2 below its top
  EXPECT_EQ(slider.m_nThumbState, 2);
  PenMove(110, 152);
  PenMove(110, 400);  // far beyond: the upper bound
  PenUp(110, 400);
  EXPECT_EQ(Positions(), (std::vector<intptr_t>{50, 100}));
  EXPECT_EQ(slider.m_nThumbState, 1);
  EXPECT_EQ(GetCaptureWnd(), nullptr);
  EXPECT_EQ(ownerWnd_->Codes(), (std::vector<int32_t>{CEM_PRESSED, CEM_SLIDER_POS, CEM_SLIDER_POS, CEM_RELEASED,
                                                      CEM_COMMAND}));
}

TEST_F(SliderBarTest, ARangeOfOneValueDoesNotMove) {
  CeSliderBar slider;
  Open(slider);
  slider.SetRange(30, 30);
  EXPECT_EQ(slider.m_fScale, 0.0f);
  EXPECT_EQ(slider.m_ptThumb.y, 0);
  Tap(110, 180);
  PenDown(110, 102);
  PenMove(110, 180);
  PenUp(110, 180);
  EXPECT_EQ(slider.GetValue(), 30);
  EXPECT_TRUE(Positions().empty());
}

TEST_F(SliderBarTest, ValueChangesRepaintTheThumb) {
  CeSliderBar slider;
  Open(slider);
  slider.SetRange(0, 100);
  Frame();
  slider.SetValue(60);
  EXPECT_GT(Frame(0), 0);
  // The plain thumb of the normal state, outlined in white.
  EXPECT_EQ(Pixel(105, 160), ERgb(0xFF, 0xFF, 0xFF));
  slider.SetThumbState(2, 1);
  EXPECT_GT(Frame(0), 0);
  EXPECT_EQ(Pixel(105, 160), ERgb(0, 0, 0));
}

// At its upper bound a horizontal thumb ends on the slider's last column:
// painted there, taking the pen there, and painting nothing past it.
TEST_F(SliderBarTest, TheThumbAtTheUpperBoundEndsOnTheLastColumn) {
  CeSliderBar slider;
  // 106 wide, the plain thumb 6 wide: a track of 100 pixels.
  ASSERT_EQ(slider.Create(9, efcRect{100, 100, 206, 110}, ownerWnd_.get(), CE_SLIDER_HORIZONTAL, 0, nullptr, nullptr),
            0);
  ASSERT_EQ(slider.m_bVertical, 0);
  slider.SetRange(0, 100);
  Frame();
  const ECOLOR outside = Pixel(206, 105);
  slider.SetValue(100);
  EXPECT_GT(Frame(0), 0);
  EXPECT_EQ(Pixel(205, 105), ERgb(0xFF, 0xFF, 0xFF)) << "the thumb's outline on the last column";
  EXPECT_EQ(Pixel(200, 105), ERgb(0xFF, 0xFF, 0xFF)) << "and on its first";
  EXPECT_NE(Pixel(199, 105), ERgb(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(Pixel(206, 105), outside) << "nothing past the slider";
  PenDown(205, 105);
  EXPECT_EQ(slider.m_nThumbState, 2) << "the last column takes the pen";
  PenUp(205, 105);
  EXPECT_EQ(slider.GetValue(), 100);
}

TEST_F(SliderBarTest, RangeMessagesAndOtherMessagesGoToTheParent) {
  CeSliderBar slider;
  Open(slider);
  SScrollInfo info;
  info.min = 5;
  info.max = 25;
  info.pos = 12;
  EXPECT_EQ(slider.ProcessMessage(CEM_SET_SCROLL_INFO, &info, 0), 0);
  EXPECT_EQ(slider.GetValue(), 12);
  EXPECT_EQ(slider.ProcessMessage(CEM_SET_SCROLL_POS, reinterpret_cast<void*>(intptr_t{20}), 0), 0);
  EXPECT_EQ(slider.GetValue(), 20);
  EXPECT_EQ(slider.ProcessMessage(CEM_SLIDER_SET_SPAN, reinterpret_cast<void*>(intptr_t{40}), 0), 0);
  EXPECT_EQ(slider.GetMax(), 40);
  EXPECT_EQ(slider.ProcessMessage(CEM_SET_SCROLL_INFO, nullptr, 0), 0);
  EXPECT_TRUE(ownerWnd_->messages.empty());

  ownerWnd_->messages.clear();
  slider.ProcessMessage(1234, nullptr, 0);
  EXPECT_EQ(ownerWnd_->Codes(), (std::vector<int32_t>{1234}));
  // Releasing and restoring pictures is the slider's own business too.
  for (int32_t message : {CEM_RELEASE_GFX, CEM_RESTORE_GFX}) {
    ownerWnd_->messages.clear();
    slider.ProcessMessage(message, nullptr, 0);
    EXPECT_TRUE(ownerWnd_->Codes().empty()) << message;
  }
  // Hiding the slider hides the slider, not its parent.
  slider.ProcessMessage(CEM_SHOW, nullptr, 0);
  EXPECT_EQ(slider.m_bShown, 0);
  EXPECT_EQ(ownerWnd_->m_bShown, 1);
}

}  // namespace
}  // namespace tovali::test
