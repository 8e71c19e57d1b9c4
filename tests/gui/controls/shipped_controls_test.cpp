// The shared control art and sections as the build ships them: every state
// picture of the button, check box, radio button and slider loads from the
// shell archive, and the shared sections build working controls.
#ifdef TOVALI_CONTROLS_TEST_RES_DIR

#include <string>

#include "gui/controls/check_box.h"
#include "gui/controls/slider_bar.h"
#include "resource_ids.h"
#include "tests/gui/controls/controls_test_support.h"

namespace tovali::test {
namespace {

class ShippedControlsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    const std::string path = std::string(TOVALI_CONTROLS_TEST_RES_DIR) + "Shell_R_480x800.erc";
    ASSERT_GE(GetAppContext().m_Resource.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0), 0);
    void* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(GetAppContext().m_Resource.GetResourceData(resid::CONTROLS_LAYOUT, &data, &size));
    ASSERT_GE(layout_.AddFileFromMemory(static_cast<uint8_t*>(data), static_cast<int32_t>(size), L"controls", 255),
              0);
  }
};

TEST_F(ShippedControlsTest, SharedButtonStretchesToWholeSlices) {
  CeButton button;
  const efcRect rect{0, 0, 200, 56};
  ASSERT_EQ(button.LoadLayout(1, &rect, &root(), 0, Section("ctl_button")), 0);
  for (int32_t state : {CE_BS_DISABLED, CE_BS_NORMAL, CE_BS_PRESSED}) {
    EXPECT_EQ(button.GetStateRecord(state)->m_bLoaded, 1) << state;
    EXPECT_EQ(button.GetStateRecord(state)->m_nSliceMode, 1) << state;
  }
  EXPECT_GT(button.m_sprFocus.GetFrameCount(), 0);
  EXPECT_EQ(button.m_nSizedState, CE_BS_PRESSED);
  // 56-pixel caps and an 8-pixel middle: 200 + 48 is drawn as asked (a
  // wide middle tile would round it up past the screen's edge).
  EXPECT_EQ(button.GetWidth(), 248);
  EXPECT_EQ(button.GetHeight(), 56);
}

TEST_F(ShippedControlsTest, SharedCheckBoxAndRadioButtonStates) {
  for (const char* name : {"ctl_check_box", "ctl_radio_button"}) {
    CeCheckBox box;
    ASSERT_EQ(box.LoadLayout(1, nullptr, &root(), 0, Section(name)), 0) << name;
    EXPECT_EQ(box.GetWidth(), 40) << name;
    EXPECT_EQ(box.GetHeight(), 40) << name;
    for (int32_t state : {CE_BS_DISABLED, CE_BS_NORMAL, CE_BS_PRESSED}) {
      EXPECT_EQ(box.GetStateRecord(state)->m_bLoaded, 1) << name << " " << state;
    }
  }
}

TEST_F(ShippedControlsTest, SliderTrackAndThumbs) {
  CeSliderBar slider;
  const uint32_t thumbs[3] = {resid::IMG_CTL_SLIDER_THUMB_DISABLED, resid::IMG_CTL_SLIDER_THUMB_NORMAL,
                              resid::IMG_CTL_SLIDER_THUMB_PRESSED};
  ASSERT_EQ(slider.Create(1, efcRect{0, 0, 240, 32}, &root(), CE_SLIDER_HORIZONTAL, resid::IMG_CTL_SLIDER_TRACK,
                          thumbs, nullptr),
            0);
  EXPECT_EQ(slider.m_bPlainThumb, 0);
  EXPECT_EQ(slider.m_szThumb, (efcSize{20, 32}));
  EXPECT_EQ(slider.m_Track.m_bLoaded, 1);
  slider.SetRange(0, 22);
  EXPECT_EQ(slider.m_nTrackLength, 220);
}

}  // namespace
}  // namespace tovali::test

#endif  // TOVALI_CONTROLS_TEST_RES_DIR
