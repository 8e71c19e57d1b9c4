// The text entry resources as the build ships them: the shared edit box
// section with its field and blinking caret, and the name dialog's keyboard
// section with its rows of keys.
#ifdef TOVALI_CONTROLS_TEST_RES_DIR

#include <string>

#include "gui/controls/edit_box.h"
#include "resource_ids.h"
#include "tests/gui/controls/controls_test_support.h"

namespace tovali::test {
namespace {

class KeyboardResourcesTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    const std::string path = std::string(TOVALI_CONTROLS_TEST_RES_DIR) + "Shell_R_480x800.erc";
    ASSERT_GE(GetAppContext().m_Resource.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0), 0);
  }
  void AddShippedLayout(uint32_t id, const wchar_t* name) {
    void* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(GetAppContext().m_Resource.GetResourceData(id, &data, &size));
    ASSERT_GE(layout_.AddFileFromMemory(static_cast<uint8_t*>(data), static_cast<int32_t>(size), name, 255), 0);
  }
};

TEST_F(KeyboardResourcesTest, SharedEditBoxSectionGivesFieldAndBlinkingCaret) {
  AddShippedLayout(resid::LISTS_KEYBOARD_LAYOUT, L"lists");
  Layout(R"([some_name_field]
parent = ctl_edit_box
rect = 36 68 403 56
)");
  layout_.LinkParents(255);
  CeEditBox box;
  ASSERT_EQ(box.LoadLayout(1, nullptr, &root(), 0, Section("some_name_field")), 0);
  EXPECT_GT(box.m_sprBack.GetFrameCount(), 0);
  // 24 px ends and an 8 px middle: the field grows to whole middle tiles.
  EXPECT_EQ(box.GetWidth(), 408);
  EXPECT_EQ(box.GetHeight(), 56);
  EXPECT_EQ(box.m_rcText, (efcRect{16, 14, 224, 42}));
  EXPECT_EQ(box.m_nFontCode, 3);
  EXPECT_EQ(box.m_sprCaret.GetFrameCount(), 2);
}

}  // namespace
}  // namespace tovali::test

#endif  // TOVALI_CONTROLS_TEST_RES_DIR
