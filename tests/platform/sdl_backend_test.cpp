// The desktop back end under SDL's dummy video driver (no display needed):
// the window opens, frames are paced by the clock, scripted input reaches the
// application through the same dispatch, and the screenshot shows the frame.
#include "platform/sdl_backend.h"

#include <gtest/gtest.h>

#include <span>

#include "platform/image_decode.h"
#include "platform/process.h"
#include "platform/run_loop.h"
#include "tests/support/temp_dir.h"

namespace {

// From the cases, the scale is the smaller of width/480 and height/800, never above 1 and never
// below 0.1. An unknown desktop size of 0 gives 1. For example, 1366 x 728 gives 728 / 800 = 0.91,
// because the width ratio is above 1.
TEST(SdlBackendTest, WindowScaleFitsTheDesktop) {
  struct Case {
    int usableWidth, usableHeight;
    double scale;
    const char* why;
  };
  const Case cases[] = {
      {1920, 1200, 1.0, "fits: never enlarged"},
      {1366, 728, 0.91, "height limits"},
      {400, 2000, 400.0 / 480, "width limits"},
      {10, 10, 0.1, "never below a tenth"},
      {0, 0, 1.0, "unknown desktop"},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EFitWindowScale(480, 800, c.usableWidth, c.usableHeight), c.scale, 1e-9) << c.why;
  }
}

// The fill colour that both sessions check for in their saved pictures.
constexpr ECOLOR kScreenGreen = ERgb(0, 200, 0);

// Fills the screen green and marks pen presses white; counts its frames.
class PaintApp : public ClassEdge {
 public:
  // Static, because the process creates the app through the factory and the test has no other
  // handle on that instance.
  static inline int frames = 0;
  static inline int downs = 0;
  int32_t OnDisplayOpen(int32_t, EScreenDevice* display) override {
    display->GetBackSurface()->FillRect(nullptr, kScreenGreen);
    return 0;
  }
  int32_t OnNextFrame(EScreenDevice*, uint32_t) override {
    ++frames;
    return 0;
  }
  // Paints an 8 x 8 white square around each press, which the screenshot then finds at the tapped
  // point.
  void OnStylusDown(int32_t x, int32_t y) override {
    ++downs;
    ERect r{x - 4, y - 4, x + 4, y + 4};
    GetDisplay()->GetBackSurface()->FillRect(&r, ERgb(255, 255, 255));
  }
};

ClassEdge* MakePaintApp() { return new PaintApp(); }

TEST(SdlBackendTest, DummyVideoRunsAScriptedSession) {
  // The environment must pick the dummy driver before the test runs.
  ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "dummy");
  // Half size, scaled nearest and then linearly (--smooth).
  for (bool smooth : {false, true}) {
    SCOPED_TRACE(smooth ? "smooth" : "nearest");
    std::string shot = tovali::test::TempPath(smooth ? "sdl_smooth.png" : "sdl.png");
    std::string script = tovali::test::WriteTempFile("sdl.txt", "2 tap 30 40\n4 shot " + shot + "\n");
    // Five frames, the script, and a window at half scale.
    std::vector<std::string> args = {"tovali", "--frames", "5", "--script", script, "--scale", "0.5"};
    if (smooth) args.push_back("--smooth");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    PaintApp::frames = 0;
    PaintApp::downs = 0;
    EXPECT_EQ(ERunProcessWith(static_cast<int>(args.size()), argv.data(), &MakePaintApp), 0);
    // Exactly five frames ran, and the tap on frame 2 gave one pen press.
    EXPECT_EQ(PaintApp::frames, 5);
    EXPECT_EQ(PaintApp::downs, 1);

    std::string bytes = tovali::test::ReadFile(shot);
    EDecodedImage image;
    ASSERT_EQ(EDecodePng(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &image), 0);
    // The logical screen, whatever the window's scale.
    ASSERT_EQ(image.width, 480u);
    ASSERT_EQ(image.height, 800u);
    EXPECT_EQ(image.pixels[0] & 0xFFFFFF, kScreenGreen);
    // Row-major index of the tapped point (30, 40), which the press painted white.
    EXPECT_EQ(image.pixels[40 * 480 + 30] & 0xFFFFFF, ERgb(255, 255, 255));
  }
}

TEST(SdlBackendTest, OrientationTurnResizesTheWindow) {
  EProcessOptions options;
  std::unique_ptr<EBackend> backend = ECreateSdlBackend(options);
  struct Turner : ClassEdge {
    int changes = 0;
    void OnDisplayChange(EScreenDevice*) override { ++changes; }
  };
  auto owned = std::make_unique<Turner>();
  Turner* app = owned.get();
  ERunLoop loop(*backend, std::move(owned));
  ASSERT_EQ(loop.Start(), 0);
  // Turning to landscape swaps the sides to 800 x 480 and reports one display change to the app.
  loop.Display()->SetOrientation(E_ORIENTATION_LANDSCAPE);
  EXPECT_EQ(loop.Display()->GetWidth(), 800u);
  EXPECT_EQ(loop.Display()->GetHeight(), 480u);
  EXPECT_EQ(app->changes, 1);
  loop.Run(2);
  loop.Display()->GetBackSurface()->FillRect(nullptr, kScreenGreen);
  loop.Display()->Present();
  std::string shot = tovali::test::TempPath("wide.png");
  std::string error;
  ASSERT_TRUE(backend->SavePresentedPng(shot, &error)) << error;
  loop.Finish();
  std::string bytes = tovali::test::ReadFile(shot);
  EDecodedImage image;
  ASSERT_EQ(EDecodePng(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &image), 0);
  EXPECT_EQ(image.width, 800u);
  // The bottom-right pixel (799, 479) is green, so the saved picture covers the whole turned
  // screen.
  EXPECT_EQ(image.pixels[479 * 800 + 799] & 0xFFFFFF, kScreenGreen);
}

}  // namespace
