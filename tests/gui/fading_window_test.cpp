// The fading window: clamping, refusal while running, the timing of linear
// and eased fades, and the picture drawn with the current opacity.
#include <memory>

#include "gui/fading_window.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

// Adds up ended animations through OnAnimationEnd and, when fill is set, paints its whole window
// white, so a fade's opacity can be read off the black root below it.
class CountingFade : public CeWnd_Animate {
 public:
  int32_t ends = 0;
  bool fill = false;
  void OnAnimationEnd(int32_t ended) override { ends += ended; }
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    if (!fill) return;
    ERect area{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&area, ERgb(255, 255, 255));
  }
};

class FadingWindowTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    root_ = std::make_unique<ProbeWnd>("root");
    root_->Open(nullptr, {0, 0, 480, 800});
    root_->fill = true;
    root_->fillColor = ERgb(0, 0, 0);
    fade_ = std::make_unique<CountingFade>();
    fade_->Create(1, {100, 100, 200, 200}, root_.get(), 0);
  }
  void TearDown() override {
    // The fade window was created as a child of root_, so it is destroyed first, while its parent
    // still exists.
    fade_.reset();
    root_.reset();
    GuiFixture::TearDown();
  }

  // Ticks until the fade ends; the number of ticks it took.
  int32_t TicksToEnd(int32_t limit = 1000) {
    // Counts from 1, so the result is the tick on which IsFading turned false; -1 means the fade
    // was still running after limit ticks.
    for (int32_t tick = 1; tick <= limit; ++tick) {
      Tick();
      if (!fade_->IsFading()) return tick;
    }
    return -1;
  }

  std::unique_ptr<ProbeWnd> root_;
  std::unique_ptr<CountingFade> fade_;
};

TEST_F(FadingWindowTest, StartAndEndAreClampedAndFramesAreAtLeastOne) {
  // Frames 0 becomes 1, start 300 becomes 255 and end -20 becomes 0, so the one step is 0 - 255 =
  // -255.
  EXPECT_EQ(fade_->StartFade(0, 300, -20, CeWnd_Animate::kEaseLinear), 1);
  EXPECT_EQ(fade_->GetStartAlpha(), 255);
  EXPECT_EQ(fade_->GetEndAlpha(), 0);
  EXPECT_EQ(fade_->GetFrames(), 1);
  EXPECT_EQ(fade_->GetStep(), -255);
}

TEST_F(FadingWindowTest, EqualStartAndEndEndAtOnce) {
  // Start and end are both 255: the start still succeeds, but OnAnimationEnd runs at once and the
  // effect flag is already cleared.
  EXPECT_EQ(fade_->StartFade(10, 300, 255, CeWnd_Animate::kEaseLinear), 1);
  EXPECT_EQ(fade_->ends, 1);
  EXPECT_FALSE(fade_->IsFading());
  EXPECT_EQ(fade_->m_bEffect, 0);
}

TEST_F(FadingWindowTest, ASecondStartIsRefusedWhileTheQueryAnswersRunning) {
  // kQuery answers 1 while a fade runs and 0 otherwise. A start during a fade returns 0, and the
  // running step stays 255 / 10 = 25.
  EXPECT_EQ(fade_->StartFade(10, 0, 255, CeWnd_Animate::kQuery), 0);
  ASSERT_EQ(fade_->StartFade(10, 0, 255, CeWnd_Animate::kEaseLinear), 1);
  EXPECT_EQ(fade_->StartFade(5, 255, 0, CeWnd_Animate::kEaseLinear), 0);
  EXPECT_EQ(fade_->StartFade(5, 255, 0, CeWnd_Animate::kQuery), 1);
  EXPECT_EQ(fade_->GetStep(), 25);
}

TEST_F(FadingWindowTest, FadeTiming) {
  struct Case {
    const char* what;
    int32_t frames, start, end, easing;
    int32_t step;
    int32_t ticks;
  };
  // Linear steps are (end - start) / frames, truncated: 255 / 10 = 25 reaches 250 after ten ticks,
  // so 255 on the eleventh. 5 / 10 = 0 is raised to 1, which takes five ticks.
  const Case cases[] = {
      {"linear 0 to 255 over 10 steps by 25, ends at tick 11", 10, 0, 255, 0, 25, 11},
      {"linear 0 to 5 over 10 steps by at least 1", 10, 0, 5, 0, 1, 5},
      {"linear down", 5, 255, 0, 0, -51, 5},
      {"quadratic reaches the end after its frames", 10, 0, 200, 1, 1, 11},
      {"cubic down", 4, 200, 0, 2, -1, 5},
      {"unknown easing fades linearly", 10, 0, 255, 7, 25, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh window per case, so ends starts at 0 and no earlier fade is still running.
    fade_ = std::make_unique<CountingFade>();
    fade_->Create(1, {100, 100, 200, 200}, root_.get(), 0);
    ASSERT_EQ(fade_->StartFade(c.frames, c.start, c.end, c.easing), 1);
    EXPECT_EQ(fade_->GetStep(), c.step);
    EXPECT_EQ(TicksToEnd(), c.ticks);
    EXPECT_EQ(fade_->ends, 1);
    EXPECT_EQ(fade_->m_bEffect, 0);
  }
}

TEST_F(FadingWindowTest, TheSubtreeIsDrawnWithTheCurrentOpacityOverTheBackground) {
  fade_->fill = true;
  ProbeWnd child("child");
  child.Open(fade_.get(), {10, 10, 20, 20});
  child.fill = true;
  child.fillColor = ERgb(0, 0, 255);
  ASSERT_EQ(fade_->StartFade(10, 0, 255, CeWnd_Animate::kEaseLinear), 1);
  // At opacity 25 of 255 over black, white gives a red near 25. Inside the child the blue is faded
  // the same way and no red shows.
  Frame();  // first tick: alpha 25
  ECOLOR faded = Pixel(150, 150);
  EXPECT_GT(ERed(faded), 15u);
  EXPECT_LT(ERed(faded), 35u);
  EXPECT_GT(EBlue(Pixel(115, 115)), 15u);
  EXPECT_EQ(ERed(Pixel(115, 115)), 0u);
  ASSERT_NE(fade_->GetPicture(), nullptr);
  EXPECT_EQ(fade_->GetPicture()->GetPixel(50, 50), ERgb(255, 255, 255));
  // Ten more ticks pass the eleventh, where the fade ends.
  Frame(10);  // the fade has ended: painted normally again, picture gone
  EXPECT_EQ(Pixel(150, 150), ERgb(255, 255, 255));
  EXPECT_EQ(fade_->GetPicture(), nullptr);
}

}  // namespace
}  // namespace tovali::test
