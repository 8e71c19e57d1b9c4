// The image control: size from the picture, the end-of-animation message,
// three-slice placement, re-placing and pictures that cannot be found.
#include "gui/controls/image.h"

#include "foundation/result_codes.h"
#include "tests/gui/controls/controls_test_support.h"

namespace tovali::test {
namespace {

constexpr uint32_t kStill = 10001;
constexpr uint32_t kFrames = 10002;
constexpr uint32_t kSlicedImage = 10003;

class ImageTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ownerWnd_ = std::make_unique<OwnerWnd>();
    ownerWnd_->Create(50, efcRect{0, 0, kScreenWidth, kScreenHeight}, &root(), 0);
    // A 24 x 16 picture, one frame, which the "still" section places at 5, 6 without a size of its
    // own.
    AddPicture(kStill, 24, 16);
    // A 20 x 20 picture with three frames, which the animation tests step through by frame index 0
    // to 2.
    AddPicture(kFrames, 20, 20, 3);
    // A sliced picture, read in the tiled test as caps of 10 px and middles of 20 px.
    AddSlicedPicture(kSlicedImage, 10, 20, 12);
    OpenPictures();
    // Sections differ only in what the tests compare: the last animpar value -1 plays once and 0
    // loops, and "unknown" names picture 10999, which was never added.
    Layout(R"(
[still]
image_rect = 5 6 0 0
image = 10001
[once]
image = 10002
animpar = 0 1 1 -1
[looping]
image = 10002
animpar = 0 1 1 0
[speed_only]
image = 10002
image_speed = 1
[frames_still]
image = 10002
[speed_zero]
image = 10002
image_speed = 0
[tiled]
image_rect = 0 0 100 12
image = 10003
tile = 1
[unknown]
image_rect = 0 0 30 30
image = 10999
[centred]
image = 10001
center_on_xy = 100 50
)");
  }
  // The owner was created under the root, so it is destroyed before the base teardown runs.
  void TearDown() override {
    ownerWnd_.reset();
    ControlsTest::TearDown();
  }
  // Counts the end-of-animation messages the owner has recorded.
  int32_t EndMessages() const {
    return ownerWnd_->Count(CEM_IMAGE_ANIM_END);
  }

  std::unique_ptr<OwnerWnd> ownerWnd_;
};

TEST_F(ImageTest, WithoutARectangleTheImageTakesTheFrameSize) {
  CeImage image;
  ASSERT_EQ(image.LoadLayout(1, nullptr, ownerWnd_.get(), 0, Section("still")), 0);
  // A rectangle of size 0 0 takes the picture's size: 5 + 24 = 29 and 6 + 16 = 22.
  EXPECT_EQ(image.m_rcWnd, (efcRect{5, 6, 29, 22}));
  EXPECT_EQ(image.m_nStylusMode, 0);
  EXPECT_EQ(image.IsFocusable(), 0);

  CeImage centred;
  ASSERT_EQ(centred.LoadLayout(2, nullptr, ownerWnd_.get(), 0, Section("centred")), 0);
  // The 24 x 16 picture centred on 100, 50 gives 100 - 12 = 88 and 50 - 8 = 42.
  EXPECT_EQ(centred.m_rcWnd, (efcRect{88, 42, 112, 58}));
}

TEST_F(ImageTest, PlayOnceSendsTheEndMessageOnceAndStays) {
  CeImage once;
  ASSERT_EQ(once.LoadLayout(1, nullptr, ownerWnd_.get(), 0, Section("once")), 0);
  CeImage looping;
  ASSERT_EQ(looping.LoadLayout(2, nullptr, ownerWnd_.get(), 0, Section("looping")), 0);
  // Both controls animate, but only the play-once control reports: one message, whose n is its id
  // 1, and it stays on the last frame, 2.
  Tick(60);
  EXPECT_EQ(EndMessages(), 1);
  EXPECT_EQ(ownerWnd_->messages[0].n, 1);
  EXPECT_EQ(once.m_spr.GetCurrentFrame(), 2);
}

TEST_F(ImageTest, ASpeedWithoutARecordStillAnimates) {
  CeImage image;
  ASSERT_EQ(image.LoadLayout(1, nullptr, ownerWnd_.get(), 0, Section("speed_only")), 0);
  Tick(2);
  // A speed alone animates; after six ticks the frame is back at 0, so it wraps, and no end
  // message is sent.
  EXPECT_EQ(image.m_spr.GetCurrentFrame(), 1);
  Tick(4);
  EXPECT_EQ(image.m_spr.GetCurrentFrame(), 0);  // looping
  EXPECT_EQ(EndMessages(), 0);
}

// Without a speed, and with a speed of 0, a picture of several frames is a
// still picture.
TEST_F(ImageTest, APictureOfSeveralFramesWithoutSpeedOrRecordStandsStill) {
  for (const char* section : {"frames_still", "speed_zero"}) {
    CeImage image;
    ASSERT_EQ(image.LoadLayout(1, nullptr, ownerWnd_.get(), 0, Section(section)), 0);
    ASSERT_EQ(image.m_spr.GetFrameCount(), 3);
    for (int32_t tick = 0; tick < 5; ++tick) {
      Tick(1);
      EXPECT_EQ(image.m_spr.GetCurrentFrame(), 0) << section << " after tick " << tick + 1;
    }
  }
}

TEST_F(ImageTest, TiledImageTakesTheWidthOfWholeSlices) {
  CeImage image;
  ASSERT_EQ(image.LoadLayout(1, nullptr, ownerWnd_.get(), 0, Section("tiled")), 0);
  // Caps of 10 and middles of 20: 100 cannot be made; 20 + 20 x 4 can.
  EXPECT_EQ(image.GetWidth(), 100);
  // Re-placing a narrower rectangle still snaps back to whole slices.
  image.m_rcWnd.right = 95;
  image.UpdatePlacement();
  EXPECT_EQ(image.GetWidth(), 100);
}

TEST_F(ImageTest, ReloadLayoutReplacesWithoutASecondWindow) {
  CeImage image;
  ASSERT_EQ(image.LoadLayoutByName(1, nullptr, ownerWnd_.get(), 0, "still", &layout_), 0);
  // The rectangle is spoiled so that ReloadLayout has to restore it from the section found by
  // name; a child count of 1 shows no second window was made.
  image.m_rcWnd = efcRect{200, 200, 201, 201};
  image.ReloadLayout(0);
  EXPECT_EQ(image.m_rcWnd, (efcRect{5, 6, 29, 22}));
  EXPECT_EQ(ownerWnd_->GetChildCount(), 1);
  EXPECT_EQ(image.LoadLayoutByName(1, nullptr, ownerWnd_.get(), 0, "missing", &layout_), CE_E_LAYOUT);
}

TEST_F(ImageTest, UnknownPictureLeavesAnEmptyControl) {
  CeImage image;
  // An unknown picture still yields a created control, only with no frames.
  ASSERT_EQ(image.LoadLayout(1, nullptr, ownerWnd_.get(), 0, Section("unknown")), 0);
  EXPECT_TRUE(image.IsCreated());
  EXPECT_EQ(image.m_spr.GetFrameCount(), 0);
  // Both id 0 and an unknown id are refused with CE_E_LAYOUT.
  EXPECT_EQ(image.SetImage(0, nullptr, 0), CE_E_LAYOUT);
  EXPECT_EQ(image.SetImage(10999, nullptr, 0), CE_E_LAYOUT);
  Frame();  // draws nothing, and does not fail
  // A null section returns 4, not CE_E_LAYOUT.
  EXPECT_EQ(image.LoadLayout(1, nullptr, ownerWnd_.get(), 0, nullptr), 4);
}

TEST_F(ImageTest, GraphicsAreReleasedAndRestored) {
  CeImage image;
  ASSERT_EQ(image.Create(1, efcRect{0, 0, 0, 0}, ownerWnd_.get(), 0, kFrames, 2), 0);
  EXPECT_EQ(image.GetWidth(), 20);
  // Releasing empties the frames, and restoring loads all three again from the picture id.
  image.ProcessMessage(CEM_RELEASE_GFX, nullptr, 0);
  EXPECT_EQ(image.m_spr.GetFrameCount(), 0);
  image.ProcessMessage(CEM_RESTORE_GFX, nullptr, 0);
  EXPECT_EQ(image.m_spr.GetFrameCount(), 3);

  // Frames shared from a sprite are not ours to release.
  CeImage copy;
  // The copy shares the sprite's frames, so its own release leaves them in place.
  ASSERT_EQ(copy.CreateFromSprite(2, efcRect{0, 0, 0, 0}, ownerWnd_.get(), 0, image.m_spr), 0);
  copy.ProcessMessage(CEM_RELEASE_GFX, nullptr, 0);
  EXPECT_EQ(copy.m_spr.GetFrameCount(), 3);
}

}  // namespace
}  // namespace tovali::test
