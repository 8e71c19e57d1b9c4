// The helpers every control shares: relative layout sizes, and the one way
// every control releases and restores its pictures.
#include "gui/controls/control_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gui/controls/button.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/image.h"
#include "gui/controls/keyboard.h"
#include "gui/controls/scroll_bar.h"
#include "gui/controls/slider_bar.h"
#include "gui/window.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

class ControlSupportTest : public GuiFixture {};

TEST_F(ControlSupportTest, NegativeSizesBecomeEdgesAtAPercentageOfTheWindow) {
  CeWnd parent;
  // The parent's 30, 50 offset never appears in the results below, so the resolved edges are in
  // the parent's own coordinates and only its size matters.
  ASSERT_EQ(parent.Create(1, efcRect{30, 50, 510, 850}, nullptr, 0), 0);  // 480 x 800
  struct Case {
    const char* shows;
    efcRect rect;
    efcRect expected;
  };
  // The size is right minus left, or bottom minus top, so a negative edge is read through the
  // origin: in the first case -80 - 20 = -100, the right edge at 100 percent of 480; in the last,
  // -40 - 10 = -50 gives 240 wide and 400 high.
  const Case cases[] = {
      {"width -100 ends at the full width whatever x is", {20, 10, -80, 40}, {20, 10, 480, 40}},
      {"x 0 and width -50 gives half the width", {0, 0, -50, 30}, {0, 0, 240, 30}},
      {"more than 100 percent counts as 100", {20, 0, -130, 30}, {20, 0, 480, 30}},
      {"height -25 ends at a quarter of the height", {0, 100, 60, 75}, {0, 100, 60, 200}},
      {"both at once", {10, 10, -40, -40}, {10, 10, 240, 400}},
      {"sizes of 0 or more stay", {5, 6, 105, 206}, {5, 6, 105, 206}},
  };
  for (const Case& c : cases) {
    efcRect rect = c.rect;
    ResolveRelativeRect(rect, &parent);
    EXPECT_EQ(rect, c.expected) << c.shows;
  }
  // Without a parent window there is nothing to measure against, so the negative size is left as
  // it is.
  efcRect rect{20, 10, -80, 40};
  ResolveRelativeRect(rect, nullptr);
  EXPECT_EQ(rect, (efcRect{20, 10, -80, 40})) << "no window, no change";
}

using ControlPictureTest = ControlsTest;

constexpr uint32_t kStrip = 3001;

// A released picture comes back where it was: same frame, same animation,
// same slices; a copied picture and one never loaded are left alone.
TEST_F(ControlPictureTest, ARestoredPictureCarriesOnWhereItWas) {
  // Four frames of 8 x 8 let the test tell a restored strip, with its frame count and current
  // frame, from a freshly loaded one.
  AddPicture(kStrip, 8, 8, 4);
  OpenPictures();
  CeGLSprite sprite;
  ASSERT_TRUE(LoadControlPicture(sprite, kStrip));
  sprite.SetAnimation(1, 5, 1, 0, -1, 0);
  sprite.SetFrame(2);

  // Restore reports true only when it actually reloads frames, and Release only when it frees
  // some, so a second call of either returns false.
  EXPECT_FALSE(RestoreControlPicture(sprite, kStrip)) << "it still has its frames";
  EXPECT_TRUE(ReleaseControlPicture(sprite, kStrip));
  EXPECT_EQ(sprite.GetFrameCount(), 0);
  EXPECT_FALSE(ReleaseControlPicture(sprite, kStrip)) << "nothing left to free";
  ASSERT_TRUE(RestoreControlPicture(sprite, kStrip));
  EXPECT_EQ(sprite.GetFrameCount(), 4);
  EXPECT_EQ(sprite.GetCurrentFrame(), 2);
  // Only the first two outputs of GetAnimation are checked; null skips the others.
  int32_t playing = 0, ticks = 0;
  sprite.GetAnimation(&playing, &ticks, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(ticks, 5);

  // A copy shares the source's frames, so releasing it under kCopiedPicture must not free them or
  // the source would lose its picture.
  CeGLSprite copy;
  ASSERT_EQ(copy.Assign(sprite), 0);
  EXPECT_FALSE(ReleaseControlPicture(copy, kCopiedPicture));
  EXPECT_EQ(copy.GetFrameCount(), 4) << "a copied picture's frames belong to its source";
  CeGLSprite none;
  EXPECT_FALSE(RestoreControlPicture(none, 0));
  EXPECT_FALSE(LoadControlPicture(none, 999)) << "an id no archive holds";
}

// Every control that shows pictures frees them on the release message and
// has them back, repainted, on the restore message.
TEST_F(ControlPictureTest, EveryControlReleasesAndRestoresItsPictures) {
  AddPicture(kStrip, 8, 8, 2);
  OpenPictures();
  // Each case pairs a factory with an accessor that returns the sprite by reference, so the same
  // sprite can be read again after each message.
  struct Case {
    const char* control;
    std::function<CeWnd*()> make;
    std::function<const CeGLSprite&()> picture;
  };
  CeButton button;
  CeSliderBar slider;
  CeScrollBar bar;
  CeImage image;
  CeEditBox edit;
  CeKeyboard keyboard;
  // Every picture slot uses the two-frame strip, so each control's restored sprite must show
  // exactly 2 frames.
  const uint32_t ids[4] = {kStrip, kStrip, kStrip, kStrip};
  const uint32_t thumbs[3] = {kStrip, kStrip, kStrip};
  const Case cases[] = {
      {"button",
       [&] {
         button.Create(1, efcRect{0, 0, 40, 20}, &root(), 0, ids, nullptr);
         return &button;
       },
       [&]() -> const CeGLSprite& { return button.m_aState[button.m_nState].m_spr; }},
      {"slider",
       [&] {
         slider.Create(2, efcRect{0, 30, 100, 40}, &root(), CE_SLIDER_HORIZONTAL, kStrip, thumbs, nullptr);
         return &slider;
       },
       [&]() -> const CeGLSprite& { return slider.m_Track.m_spr; }},
      {"scroll bar",
       [&] {
         bar.Create(3, efcRect{0, 50, 20, 250}, &root(), 0xa0002);
         bar.SetTrackImage(kStrip, nullptr, 0);
         return &bar;
       },
       [&]() -> const CeGLSprite& { return bar.m_sprTrack; }},
      {"image",
       [&] {
         image.Create(4, efcRect{50, 0, 60, 10}, &root(), 0, kStrip, 3);
         return &image;
       },
       [&]() -> const CeGLSprite& { return image.m_spr; }},
      {"edit box",
       [&] {
         edit.Create(5, efcRect{100, 0, 200, 20}, &root(), 0, 0, CE_EDIT_ALL, kStrip, kStrip, 10);
         return &edit;
       },
       [&]() -> const CeGLSprite& { return edit.m_sprBack; }},
      {"keyboard",
       [&] {
         keyboard.Create(6, efcRect{0, 300, 100, 400}, &root(), 0, kStrip, 1);
         return &keyboard;
       },
       [&]() -> const CeGLSprite& { return keyboard.m_sprPicture; }},
  };
  // Controls are made inside the loop, one case at a time, after the archive is open, so their
  // pictures load from it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    CeWnd* control = c.make();
    ASSERT_GT(c.picture().GetFrameCount(), 0);
    // The current frame is recorded before the release so the restore can be checked to land on
    // the same frame rather than frame 0.
    const int32_t frame = c.picture().GetCurrentFrame();
    control->ProcessMessage(CEM_RELEASE_GFX, nullptr, 0);
    EXPECT_EQ(c.picture().GetFrameCount(), 0);
    // A frame is drawn while the pictures are released, so each control paints once with no frames
    // loaded before they come back.
    Frame();
    control->ProcessMessage(CEM_RESTORE_GFX, nullptr, 0);
    EXPECT_EQ(c.picture().GetFrameCount(), 2);
    EXPECT_EQ(c.picture().GetCurrentFrame(), frame);
    EXPECT_GT(Frame(0), 0) << "the restored picture is painted";
  }
}

}  // namespace
}  // namespace tovali::test
