// The text entry resources as the build ships them: the shared edit box
// section with its field and blinking caret, and the name dialog's keyboard
// section with its rows of keys.
#ifdef TOVALI_CONTROLS_TEST_RES_DIR

#include <set>
#include <string>

#include "gui/controls/edit_box.h"
#include "gui/controls/keyboard.h"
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

// The name dialog's keyboard: every key lies where its row says, so a tap at
// a key's middle presses that key, and together the two sets offer what a
// name or a login is made of.
TEST_F(KeyboardResourcesTest, NameDialogKeyboardHasLetterDigitAndFunctionRows) {
  AddShippedLayout(resid::SCREENS_LAYOUT, L"screens");
  CeKeyboard keyboard;
  ASSERT_EQ(keyboard.LoadLayoutByName(1, nullptr, &root(), 0, "keybaord_keys", &layout_), 0);
  EXPECT_EQ(keyboard.m_nSetCount, 2);
  EXPECT_EQ(keyboard.m_sprPicture.GetFrameCount(), 2);
  EXPECT_EQ(keyboard.GetWidth(), 460);
  ASSERT_EQ(keyboard.m_arrLines.size(), 5u);

  const int32_t keysPerRow[5] = {10, 10, 10, 10, 4};
  for (int32_t set = 0; set < 2; ++set) {
    std::set<int32_t> codes;
    for (size_t row = 0; row < keyboard.m_arrLines.size(); ++row) {
      const SKeyLine& line = *keyboard.m_arrLines[row];
      EXPECT_EQ(line.setCount, 2) << row;
      EXPECT_EQ(line.rect, (efcRect{0, 58 * static_cast<int32_t>(row), 460, 58 * static_cast<int32_t>(row) + 58}))
          << row;
      ASSERT_EQ(static_cast<int32_t>(line.sets[set].size()), keysPerRow[row]) << row << " " << set;
      for (const SKey& key : line.sets[set]) {
        ASSERT_NE(key.type, nullptr) << row;
        keyboard.m_nSet = set;
        // The middle of a key, so neighbours sharing an edge do not count.
        ASSERT_EQ(keyboard.HitTest(line.rect.left + key.x + key.type->width / 2, line.rect.top + 29), 0);
        EXPECT_EQ(keyboard.m_nPressedCode, key.code) << "row " << row << " set " << set;
        keyboard.m_bPressed = 0;
        SetCapture(nullptr);
        codes.insert(key.code);
      }
    }
    for (int32_t c = '0'; c <= '9'; ++c) EXPECT_TRUE(codes.count(c)) << static_cast<char>(c);
    const int32_t first = set == 0 ? 'a' : 'A';
    for (int32_t c = first; c < first + 26; ++c) EXPECT_TRUE(codes.count(c)) << static_cast<char>(c);
    // "@" and "." for the publishing services' logins (mail addresses).
    for (int32_t c : {int32_t{'-'}, int32_t{'_'}, int32_t{' '}, int32_t{'@'}, int32_t{'.'}, CE_KB_ENTER, CE_KB_SHIFT}) {
      EXPECT_TRUE(codes.count(c)) << c;
    }
  }
}

}  // namespace
}  // namespace tovali::test

#endif  // TOVALI_CONTROLS_TEST_RES_DIR
