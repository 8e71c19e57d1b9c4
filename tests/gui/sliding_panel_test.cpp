// The sliding panel: edge easing and timing, items, messages handed to the
// parent and taps on the see-through background.
#include <cstring>
#include <memory>
#include <string>

#include "gui/sliding_panel.h"
#include "platform/memory.h"
#include "resources/app_context.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"
#include "tests/support/temp_dir.h"
#include "tools/respack/archive_writer.h"

namespace tovali::test {
namespace {

// A 4 x 2 24-bit BMP: the left half magenta (the colour key), the right white.
std::string KeyedBmp() {
  // Each row is 4 pixels x 3 bytes = 12 bytes, already a multiple of 4, so no padding is needed.
  // The file is 54 + 24 = 78 bytes.
  const int width = 4, height = 2, row = 12;
  std::string bmp(54 + row * height, '\0');
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&bmp[at], &v, 2); };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<uint32_t>(bmp.size()));
  // Pixel data starts at 54, after the 14-byte file header and the 40-byte info header whose size
  // is written at 14.
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  // A positive height means rows are stored bottom-up. Both rows are the same here, so the order
  // does not matter.
  put32(22, height);
  put16(26, 1);
  put16(28, 24);
  put32(34, row * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* p = reinterpret_cast<unsigned char*>(&bmp[54 + y * row + x * 3]);
      // Full blue and red with zero green gives the magenta key for x 0 and 1. With full green, x
      // 2 and 3 are white.
      bool key = x < 2;
      p[0] = 255;              // blue
      p[1] = key ? 0 : 255;    // green
      p[2] = 255;              // red
    }
  }
  return bmp;
}

class SlidingPanelTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // The root logs into log_. The panel is only constructed here, and each test creates it.
    root_ = std::make_unique<ProbeWnd>("root", &log_);
    root_->Open(nullptr, {0, 0, 480, 800});
    panel_ = std::make_unique<CeMovableMenu>();
  }
  void TearDown() override {
    // The panel goes before its parent root.
    panel_.reset();
    root_.reset();
    GuiFixture::TearDown();
  }

  std::vector<std::string> log_;
  std::unique_ptr<ProbeWnd> root_;
  std::unique_ptr<CeMovableMenu> panel_;
};

TEST_F(SlidingPanelTest, OnlyTheBottomEdgeMovesFastestAtTheStart) {
  ASSERT_EQ(panel_->CreatePanel(1, {0, 0, 200, 300}, root_.get(), 0, 0), 0);
  // The slide shrinks the panel from 300 to 100 high at speed 10.
  panel_->SetSlide({0, 0, 200, 300}, {0, 0, 200, 100}, 10, 1, 1);
  panel_->SlideToTarget(1);
  ASSERT_TRUE(panel_->IsRunning());
  std::vector<int32_t> bottoms;
  // At most 40 frames, so a slide that never ends fails instead of hanging.
  for (int frame = 0; frame < 40 && panel_->IsRunning(); ++frame) {
    Frame();
    const efcRect& current = panel_->GetCurrentRect();
    EXPECT_EQ(current.left, 0);
    EXPECT_EQ(current.top, 0);
    EXPECT_EQ(current.right, 200);
    bottoms.push_back(current.bottom);
  }
  EXPECT_FALSE(panel_->IsRunning());
  EXPECT_TRUE(panel_->IsAtTarget());
  EXPECT_EQ(panel_->m_rcWnd, (efcRect{0, 0, 200, 100}));
  // About twenty steps of the easing (the last ones truncate to the target
  // early), then the frame that finds nothing left to move.
  ASSERT_GE(bottoms.size(), 15u);
  ASSERT_LE(bottoms.size(), 21u);
  EXPECT_EQ(bottoms.back(), 100);
  // Bottoms never rise, the first step is larger than the second, and an early step is larger than
  // a later one. The easing slows as it nears the target.
  for (size_t i = 1; i < bottoms.size(); ++i) EXPECT_LE(bottoms[i], bottoms[i - 1]);
  EXPECT_GT(300 - bottoms[0], bottoms[0] - bottoms[1]);
  EXPECT_GT(bottoms[0] - bottoms[1], bottoms[10] - bottoms[11]);

  // And back, edge by edge towards F.
  panel_->SlideBack(1);
  for (int frame = 0; frame < 40 && panel_->IsRunning(); ++frame) Frame();
  EXPECT_FALSE(panel_->IsAtTarget());
  EXPECT_EQ(panel_->m_rcWnd, (efcRect{0, 0, 200, 300}));
}

TEST_F(SlidingPanelTest, TheSlideTakesAsManyFramesWhateverElseRepaints) {
  ASSERT_EQ(panel_->CreatePanel(1, {0, 0, 200, 300}, root_.get(), 0, 0), 0);
  panel_->SetSlide({0, 0, 200, 300}, {0, 0, 200, 100}, 10, 1, 1);
  std::vector<int32_t> frames;
  // Zero, one and three extra dirty rectangles per frame must not change how many frames the slide
  // takes.
  for (int32_t others : {0, 1, 3}) {
    // SlideBack(0) jumps back without animating (see the next test), so every run starts from the
    // same 300-high rectangle.
    panel_->SlideBack(0);
    panel_->SlideToTarget(1);
    int32_t count = 0;
    for (; count < 60 && panel_->IsRunning(); ++count) {
      // Areas apart from the panel and from each other: one dirty rectangle each.
      for (int32_t i = 0; i < others; ++i) {
        // Each rectangle is 10 x 10 at x 300, to the right of the 200-wide panel, and 50 apart
        // vertically.
        const efcRect other{300, 400 + 50 * i, 310, 410 + 50 * i};
        root_->Invalidate(&other);
      }
      Frame();
    }
    frames.push_back(count);
  }
  EXPECT_EQ(frames[1], frames[0]);
  EXPECT_EQ(frames[2], frames[0]);
}

TEST_F(SlidingPanelTest, SlidesInTheWrongStateDoNothingAndJumpsLandAtOnce) {
  panel_->CreatePanel(1, {0, 0, 200, 300}, root_.get(), 0, 0);
  // A speed of 0 counts as 1 instead of dividing by zero.
  panel_->SetSlide({0, 0, 200, 300}, {0, 0, 200, 100}, 0, 1, 1);
  panel_->SlideBack(0);
  EXPECT_FALSE(panel_->IsAtTarget());
  // A slide without animation lands on the target at once.
  panel_->SlideToTarget(0);
  EXPECT_TRUE(panel_->IsAtTarget());
  EXPECT_EQ(panel_->m_rcWnd, (efcRect{0, 0, 200, 100}));
  // Already at the target, an animated slide does not start.
  panel_->SlideToTarget(1);
  EXPECT_FALSE(panel_->IsRunning());
  panel_->SlideBack(0);
  EXPECT_EQ(panel_->m_rcWnd, (efcRect{0, 0, 200, 300}));
}

TEST_F(SlidingPanelTest, ItemsAreOwnedAndFoundById) {
  panel_->CreatePanel(1, {0, 0, 200, 300}, root_.get(), 0, 0);
  // A null item is refused with 512.
  EXPECT_EQ(panel_->AddItem(nullptr), 512);
  auto* item = new ProbeWnd("item");
  item->Open(panel_.get(), {0, 0, 10, 10}, 0, 0, 5);
  EXPECT_EQ(panel_->AddItem(item), 0);
  // Adding the same item again succeeds, but the count stays at one.
  EXPECT_EQ(panel_->AddItem(item), 0);
  EXPECT_EQ(panel_->GetItemCount(), 1);
  EXPECT_EQ(panel_->FindItem(5), item);
  EXPECT_EQ(panel_->RemoveItem(6), CE_MSG_NO_TARGET);
  // Removing an item deletes it and takes it out of the panel's children.
  EXPECT_EQ(panel_->RemoveItem(5), 0);
  EXPECT_FALSE(IsValidWnd(item));
  EXPECT_EQ(panel_->GetChildCount(), 0);
  auto* kept = new ProbeWnd("kept");
  kept->Open(panel_.get(), {0, 0, 10, 10});
  panel_->AddItem(kept);
  panel_.reset();  // deletes its remaining items
  EXPECT_FALSE(IsValidWnd(kept));
}

TEST_F(SlidingPanelTest, MessagesGoToTheParent) {
  panel_->CreatePanel(1, {0, 0, 200, 300}, root_.get(), 0, 0);
  // The root answers with messageResult. Getting 0 back, with lastMessage 20010, shows the panel
  // passed the message up.
  root_->messageResult = 0;
  EXPECT_EQ(SendMessage(panel_.get(), 20010, nullptr, 4), 0);
  EXPECT_EQ(root_->lastMessage, 20010);
}

TEST_F(SlidingPanelTest, ABackgroundIsLoadedByItsResourceId) {
  respack::ArchivePlan plan;
  // Each entry gives an id, its bytes, a type and a name.
  plan.entries.push_back({10000, "[main]", "INI", "manifest"});
  plan.entries.push_back({10001, KeyedBmp(), "BMP", "PANEL"});
  std::string bytes, error;
  ASSERT_TRUE(respack::BuildArchive(plan, &bytes, &error)) << error;
  const std::string path = WriteTempFile("Panel_R_480x800.erc", bytes);
  ASSERT_GE(GetAppContext().m_Resource.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0), 0);

  // kShapeTest is on and the background is resource 10001, the keyed BMP, sized to the panel's 4 x
  // 2.
  ASSERT_EQ(panel_->CreatePanel(1, {0, 0, 4, 2}, root_.get(), CeMovableMenu::kShapeTest, 10001), 0);
  ASSERT_NE(panel_->GetBackground(), nullptr);
  EXPECT_EQ(panel_->GetBackground()->GetFrameCount(), 1);
  // Point (0,1) lies on the magenta half.
  PenUp(0, 1);  // the key half: the tap reaches the parent
  EXPECT_EQ(root_->lastMessage, CEM_PANEL_TAPPED);

  // An id the archive does not hold leaves the panel without a background.
  auto missing = std::make_unique<CeMovableMenu>();
  // An unknown background id still lets the panel be created.
  ASSERT_EQ(missing->CreatePanel(2, {0, 0, 4, 2}, root_.get(), 0, 10002), 0);
  EXPECT_EQ(missing->GetBackground(), nullptr);
  // Removes the archive, so later tests do not see it.
  GetAppContext().m_Resource.RemoveAll();
}

TEST_F(SlidingPanelTest, ATapOnTheBackgroundKeyIsReportedWithTheShapeTestOnly) {
  std::string bmp = KeyedBmp();
  CeGLSprite sprite;
  // The bytes go into an EMemAlloc buffer, the kind of buffer LoadImage gets from archive loads
  // elsewhere in these tests.
  void* buffer = EMemAlloc(static_cast<uint32_t>(bmp.size()));
  std::memcpy(buffer, bmp.data(), bmp.size());
  ASSERT_EQ(sprite.LoadImage(buffer, static_cast<uint32_t>(bmp.size()), 0, 0), 0);
  // Runs once with no flags and once with kShapeTest.
  for (uint32_t flags : {0u, static_cast<uint32_t>(CeMovableMenu::kShapeTest)}) {
    SCOPED_TRACE(flags);
    auto panel = std::make_unique<CeMovableMenu>();
    ASSERT_EQ(panel->CreateWithImage(3, {0, 0, 4, 2}, root_.get(), flags, &sprite), 0);
    ASSERT_NE(panel->GetBackground(), nullptr);
    root_->lastMessage = 0;
    // A tap on white is never reported.
    PenUp(3, 1);  // white
    EXPECT_EQ(root_->lastMessage, 0);
    PenUp(0, 1);  // key
    // A tap on the key is reported only with kShapeTest.
    EXPECT_EQ(root_->lastMessage, flags ? CEM_PANEL_TAPPED : 0);
    if (flags) {
      // The report carries the panel's id, 3.
      EXPECT_EQ(root_->lastN, 3);
    }
  }
}

}  // namespace
}  // namespace tovali::test
