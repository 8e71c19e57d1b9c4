// The on-screen keyboard: key rows from a layout, shift and caps lock, the
// language key, pressing by pen, and typing into a focused edit box.
#include "gui/controls/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "foundation/result_codes.h"
#include "gui/controls/edit_box.h"
#include "resources/ini_parser.h"
#include "tests/gui/controls/scroll_test_support.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

// A white root, so that a darkened key shows in the pixels.
class WhiteRootWnd : public MessageLogWnd {
 public:
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    ERect area{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&area, ERgb(255, 255, 255));
  }
};

class KeyboardTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    root_ = std::make_unique<WhiteRootWnd>();
    keyboard_ = std::make_unique<CeKeyboard>();
    edit_ = std::make_unique<CeEditBox>();
    ASSERT_EQ(root_->Open(nullptr, efcRect{0, 0, kScreenWidth, kScreenHeight}), 0);
    ASSERT_EQ(edit_->Create(5, efcRect{0, 0, 400, 40}, root_.get(), 0, 0, CE_EDIT_ALL, 0, 0, 15), 0);
  }
  void TearDown() override {
    keyboard_.reset();
    edit_.reset();
    root_.reset();
    GuiFixture::TearDown();
  }
  // Keys 40 x 40; row 0 at (0, 500): a b shift caps lang; row 1 at (0, 540).
  int32_t Load(std::initializer_list<std::pair<const char*, const char*>> extra = {}, const char* langs = "2") {
    const int file = parser_.NewFile(0, -1);
    SIniSectionInfo* s = parser_.GetSection(parser_.AddSection(file, "keybaord_keys", 4096));
    const std::pair<const char*, const char*> keys[] = {
        {"rect", "0 500 480 100"},
        {"lang_count", langs},
        {"type_count", "2"},
        {"key_type_1", "40 40 0 0 0 0 0 0"},
        {"key_type_2", "80 40 0 0 0 0 0 0"},
        {"line_count", "2"},
        {"line_0_xy", "0 0"},
        {"line_0_chars_0", "5 1$a1$b1x^1xC1x*"},
        {"line_0_chars_1", "5 1$A1$B1x^1xC1x*"},
        {"line_0_chars_2", "5 1$x1$y1x^1xC1x*"},
        {"line_0_chars_3", "5 1$X1$Y1x^1xC1x*"},
        {"line_1_xy", "0 40"},
        {"line_1_chars_0", "3 2xS1xB1$&"},
    };
    for (const auto& [key, value] : keys) s->SetValue(key, value);
    for (const auto& [key, value] : extra) s->ReplaceValue(key, value);
    return keyboard_->LoadLayoutByName(8, nullptr, root_.get(), 0, "keybaord_keys", &parser_);
  }
  // Taps the n-th key of row 0 (keys 40 wide, keyboard at y 500).
  void TapKey(int32_t n, int32_t row = 0) { Tap(n * 40 + 20, 500 + row * 40 + 20); }
  std::wstring Text() const { return edit_->m_strText.GetString(); }

  std::unique_ptr<MessageLogWnd> root_;
  std::unique_ptr<CeKeyboard> keyboard_;
  std::unique_ptr<CeEditBox> edit_;
  CeIniParser parser_;
};

TEST_F(KeyboardTest, KeyTextsReadTheStatedNumberOfKeys) {
  ASSERT_EQ(Load(), 0);
  struct Case {
    const char* what;
    const char* text;
    bool usesSet;
    size_t keys;
  };
  const Case cases[] = {
      {"three stated, five listed", "3 1$a1$b1$c1$d1$e", true, 3},
      {"blanks between keys", "2 1$a \t 1$b", true, 2},
      {"count 0 leaves the set free", "0 1$a", false, 0},
      {"empty text leaves the set free", "", false, 0},
      {"a key cut short ends the text", "4 1$a1$", true, 1},
      {"no blank after the count: the set stays empty", "3", true, 0},
      {"hexadecimal count", "0x2 1$a1$b1$c", true, 2},
  };
  for (const Case& c : cases) {
    std::vector<SKey> keys;
    EXPECT_EQ(keyboard_->ParseKeys(c.text, &keys), c.usesSet) << c.what;
    EXPECT_EQ(keys.size(), c.keys) << c.what;
  }
  std::vector<SKey> keys;
  keyboard_->ParseKeys("3 1$a7$b1xE", &keys);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].code, 'a');
  EXPECT_EQ(keys[1].type, nullptr) << "type 7 beyond type_count 2";
  EXPECT_EQ(keys[2].code, CE_KB_ENTER);
}

TEST_F(KeyboardTest, RowsPlaceKeysByTheirWidths) {
  ASSERT_EQ(Load(), 0);
  ASSERT_EQ(keyboard_->m_arrLines.size(), 2u);
  const SKeyLine& row1 = *keyboard_->m_arrLines[1];
  EXPECT_EQ(row1.rect, (efcRect{0, 40, 160, 80}));
  ASSERT_EQ(row1.setCount, 1);
  EXPECT_EQ(row1.sets[0][1].x, 80);
  EXPECT_EQ(row1.sets[0][2].x, 120);
}

TEST_F(KeyboardTest, ShiftTypesOneCapitalAndCapsShiftOneSmallLetter) {
  ASSERT_EQ(Load(), 0);
  SetFocus(edit_.get());
  TapKey(0);
  TapKey(2);  // shift
  TapKey(0);
  TapKey(0);
  EXPECT_EQ(Text(), L"aAa");
  TapKey(3);  // caps
  TapKey(1);
  TapKey(2);  // shift under caps: one small letter
  TapKey(1);
  TapKey(1);
  EXPECT_EQ(Text(), L"aAaBbB");
  EXPECT_EQ(keyboard_->m_nSet, 1);
}

TEST_F(KeyboardTest, LanguageKeyWrapsOverTheCharacterSets) {
  struct Case {
    const char* langs;
    int32_t sets;
    int32_t afterOnePress;
  };
  for (const Case c : {Case{"1", 2, 0}, Case{"2", 4, 2}, Case{"3", 4, 2}, Case{"0", 2, 0}, Case{"-4", 2, 0},
                       Case{"2000000000", 4, 2}}) {
    keyboard_ = std::make_unique<CeKeyboard>();
    parser_.FreeAll();
    ASSERT_EQ(Load({}, c.langs), 0) << c.langs;
    EXPECT_EQ(keyboard_->m_nSetCount, c.sets) << "lang_count " << c.langs;
    TapKey(4);
    EXPECT_EQ(keyboard_->m_nSet, c.afterOnePress) << "lang_count " << c.langs;
  }
}

TEST_F(KeyboardTest, SlidingMovesThePressOrDropsIt) {
  ASSERT_EQ(Load(), 0);
  SetFocus(edit_.get());
  PenDown(20, 520);
  PenMove(60, 520);  // onto b
  PenUp(60, 520);
  EXPECT_EQ(Text(), L"b");
  PenDown(20, 520);
  PenMove(20, 700);  // off every key
  PenMove(20, 520);  // back: the press does not come back
  PenUp(20, 520);
  EXPECT_EQ(Text(), L"b");
}

TEST_F(KeyboardTest, DeviceKeysEditAndACharacterWithAnArrowCodeActsAsTheArrow) {
  ASSERT_EQ(Load(), 0);
  SetFocus(edit_.get());
  TapKey(0);
  TapKey(1);
  Tap(100, 560);  // backspace
  EXPECT_EQ(Text(), L"a");
  TapKey(1);
  Tap(140, 560);  // "$&": the framework's left key is 38, the code of '&'
  EXPECT_EQ(Text(), L"ab");
  EXPECT_EQ(edit_->GetCursorPos(), 1);
  Tap(20, 560);  // the wide space key
  EXPECT_EQ(Text(), L"a b");
}

TEST_F(KeyboardTest, TappedKeyStaysDarkForTheMinimumPaints) {
  ASSERT_EQ(Load({{"press_key_min_frames", "3"}}), 0);
  keyboard_->SetKeyCapture(nullptr, nullptr);
  EXPECT_EQ(keyboard_->m_style.pressMinPaints, 3);
  Frame();
  const ECOLOR white = ERgb(255, 255, 255);
  ASSERT_EQ(Pixel(20, 520), white);
  TapKey(0);
  std::string frames;  // one letter a frame: d dark, w white, ? anything else
  for (int32_t i = 0; i < 6; ++i) {
    Frame();
    const ECOLOR key = Pixel(20, 520);
    frames += key == white ? 'w' : (key == ERgb(127, 127, 127) || key == ERgb(128, 128, 128)) ? 'd' : '?';
    EXPECT_EQ(Pixel(60, 520), white) << "the next key stays light";
    // The press and the release came before one frame, as a window's click
    // does: every frame still equals a whole repaint, the last dark one too.
    EXPECT_EQ(WholeRepaintDifference(), "") << "frame " << i + 1;
  }
  EXPECT_EQ(frames, "dddwww");
}

TEST_F(KeyboardTest, ATypedCharacterRepaintsItsKeyAndACaseChangeTheKeyboard) {
  ASSERT_EQ(Load(), 0);
  SetFocus(edit_.get());
  const efcRect keyboard{0, 500, 480, 600};
  struct Case {
    const char* what;
    int32_t key;
    efcRect repainted;
  } cases[] = {
      {"a letter: its key", 0, {0, 500, 40, 540}},
      {"another letter: its key", 1, {40, 500, 80, 540}},
      {"shift: every key shows the other case", 2, keyboard},
      {"the letter after shift turns the case back", 0, keyboard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame();
    PenDown(c.key * 40 + 20, 520);
    Frame();
    PenUp(c.key * 40 + 20, 520);
    // The dirty rectangles that reach into the keyboard, as one bounding box.
    const efcRect* rects = nullptr;
    efcRect repainted{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t i = 0, n = root_->GetDirtyRects(&rects); i < n; ++i) {
      const efcRect& r = rects[i];
      if (r.right <= keyboard.left || r.left >= keyboard.right || r.bottom <= keyboard.top ||
          r.top >= keyboard.bottom) {
        continue;
      }
      repainted = efcRect{std::min(repainted.left, r.left), std::min(repainted.top, r.top),
                          std::max(repainted.right, r.right), std::max(repainted.bottom, r.bottom)};
    }
    EXPECT_EQ(repainted, c.repainted);
  }
  EXPECT_EQ(Text(), L"abA");
}

TEST_F(KeyboardTest, DeviceKeyOneChangesCaseLikeCapsLock) {
  ASSERT_EQ(Load(), 0);
  SetFocus(edit_.get());
  keyboard_->SetKeyCapture(edit_.get(), nullptr);
  EXPECT_EQ(keyboard_->OnRawKeyDown(263, 1), 1);
  EXPECT_EQ(keyboard_->m_bCaps, 1);
  EXPECT_EQ(keyboard_->m_nSet, 1);
  TapKey(0);
  TapKey(1);
  EXPECT_EQ(Text(), L"AB");
  keyboard_->OnRawKeyDown(263, 1);
  EXPECT_EQ(keyboard_->m_bCaps, 0);
  TapKey(0);
  EXPECT_EQ(Text(), L"ABa");
}

TEST_F(KeyboardTest, ReloadingReplacesTheRows) {
  ASSERT_EQ(Load(), 0);
  keyboard_->ReloadLayout(0);
  EXPECT_EQ(keyboard_->m_arrLines.size(), 2u);
  EXPECT_EQ(keyboard_->m_arrTypes.size(), 2u);
  EXPECT_EQ(keyboard_->m_arrLines[0]->sets[0].size(), 5u);
  EXPECT_EQ(keyboard_->LoadLayoutByName(8, nullptr, root_.get(), 0, "missing", &parser_), CE_E_LAYOUT);
  EXPECT_EQ(keyboard_->LoadLayoutByName(8, nullptr, root_.get(), 0, "keybaord_keys", nullptr), 4);
}

// The counts of types and rows go no further than those the section lists:
// a damaged count builds the keyboard at once, not two billion empty rows.
// A small overshoot comes first and stops the test: were the bound gone,
// it fails here at once, where two billion would first fill the memory.
TEST_F(KeyboardTest, ACountPastTheListedTypesAndRowsBuildsOnlyThose) {
  ASSERT_EQ(Load({}), 0);
  for (const char* key : {"type_count", "line_count"}) {
    for (const char* count : {"40", "2147483647"}) {
      SCOPED_TRACE(std::string(key) + " = " + count);
      parser_.FreeAll();
      ASSERT_EQ(Load({{key, count}}), 0);
      ASSERT_EQ(keyboard_->m_arrLines.size(), 2u);
      ASSERT_EQ(keyboard_->m_arrTypes.size(), 2u);
    }
  }
}

TEST_F(KeyboardTest, HiddenKeyboardTakesNoTaps) {
  ASSERT_EQ(Load(), 0);
  keyboard_->Show(0);
  EXPECT_EQ(keyboard_->HitTest(20, 20), CE_E_FAIL);
  EXPECT_EQ(keyboard_->OnKeyRelease(), CE_E_FAIL);
}

}  // namespace
}  // namespace tovali::test
