// The edit box: which characters pass the filter, the limits in characters
// and pixels, the editing keys, the messages and their order, the caret by
// pen and the blink.
#include "gui/controls/edit_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/font.h"
#include "tests/gui/controls/scroll_test_support.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

constexpr int32_t kBoxId = 12;

TEST(EditFilter, AcceptsTheCharactersOfEachFilter) {
  struct Case {
    const char* what;
    uint32_t filter;
    int32_t character;
    bool accepted;
  };
  const Case cases[] = {
      {"names: letter", CE_EDIT_NAMES, 'q', true},
      {"names: minus", CE_EDIT_NAMES, '-', true},
      {"names: underscore", CE_EDIT_NAMES, '_', true},
      {"names: at sign", CE_EDIT_NAMES, '@', true},
      {"names: question mark ends the block", CE_EDIT_NAMES, '?', true},
      {"names: a-umlaut", CE_EDIT_NAMES, 0xE4, false},
      {"names: hash", CE_EDIT_NAMES, '#', false},
      {"names: control character", CE_EDIT_NAMES, 9, false},
      {"all: anything printable", CE_EDIT_ALL, 0x20AC, true},
      {"all: still no control characters", CE_EDIT_ALL, 0x10009, false},
      {"digits only: digit", CE_EDIT_DIGITS, '7', true},
      {"digits only: letter", CE_EDIT_DIGITS, 'x', false},
      {"letters: letter", CE_EDIT_LETTERS, 'x', true},
      {"letters: blank", CE_EDIT_LETTERS, ' ', false},
      {"letters and space: blank", CE_EDIT_LETTERS | CE_EDIT_SPACE, ' ', true},
      {"symbols: hash", CE_EDIT_SYMBOLS, '#', true},
      {"symbols: digit", CE_EDIT_SYMBOLS, '1', false},
      // Beyond a byte, the C library's letter test would read out of bounds.
      {"letters: emoji beyond 16 bits", CE_EDIT_LETTERS, 0x1F600, false},
      {"symbols: emoji beyond 16 bits", CE_EDIT_SYMBOLS, 0x1F600, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditFilterAccepts(c.filter, c.character), c.accepted) << c.what;
  }
}

class EditBoxTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    root_ = std::make_unique<MessageLogWnd>();
    box_ = std::make_unique<CeEditBox>();
    ASSERT_EQ(root_->Open(nullptr, efcRect{0, 0, kScreenWidth, kScreenHeight}), 0);
    ASSERT_EQ(box_->Create(kBoxId, efcRect{10, 10, 410, 50}, root_.get(), 0x10, 0, CE_EDIT_NAMES, 0, 0, 15), 0);
    SetFocus(box_.get());
  }
  void TearDown() override {
    box_.reset();
    root_.reset();
    GuiFixture::TearDown();
  }
  std::wstring Text() const { return box_->m_strText.GetString(); }
  void Type(const std::wstring& text) {
    for (wchar_t c : text) Char(static_cast<int32_t>(c));
  }
  int32_t Width(const wchar_t* text) {
    int32_t width = 0;
    GetBuiltinFont0()->GetTextWidth(text, &width);
    return width;
  }

  std::unique_ptr<MessageLogWnd> root_;
  std::unique_ptr<CeEditBox> box_;
};

TEST_F(EditBoxTest, TypingInsertsAtTheCaretAndReportsChangeBeforeKey) {
  Type(L"ac");
  box_->SetCursorPos(1);
  root_->messages.clear();
  Char('b');
  EXPECT_EQ(Text(), L"abc");
  EXPECT_EQ(box_->GetCursorPos(), 2);
  EXPECT_EQ(root_->Numbers(), (std::vector<int32_t>{CEM_EDIT_CHANGED, CEM_EDIT_KEY}));
  EXPECT_EQ(root_->messages[0].p, reinterpret_cast<intptr_t>(box_.get()));
  EXPECT_EQ(root_->messages[1].p, 'b');
  EXPECT_EQ(root_->messages[1].n, kBoxId);
}

TEST_F(EditBoxTest, RefusedCharacterSendsOnlyTheKey) {
  Type(L"ab");
  root_->messages.clear();
  Char(0xE4);
  Char('#');
  EXPECT_EQ(Text(), L"ab");
  EXPECT_EQ(root_->Numbers(), (std::vector<int32_t>{CEM_EDIT_KEY, CEM_EDIT_KEY}));
}

TEST_F(EditBoxTest, FullBoxRefusesInsertButOverwritesBeforeTheLimit) {
  box_->SetMaxLength(3, 0);
  Type(L"abcd");
  EXPECT_EQ(Text(), L"abc");
  box_->OnRawKeyDown(CE_RAW_OVERWRITE, 0);
  box_->SetCursorPos(1);
  Char('X');
  EXPECT_EQ(Text(), L"aXc");
  EXPECT_EQ(box_->GetCursorPos(), 2);
  box_->SetCursorPos(3);
  Char('Y');
  EXPECT_EQ(Text(), L"aXc") << "the caret stands at the limit";
}

TEST_F(EditBoxTest, PixelLimitAllowsNarrowLettersUpToTheWidthOfWs) {
  ASSERT_LT(Width(L"i"), Width(L"W")) << "the default font must have narrow letters for this test";
  box_->SetMaxLength(8, 1);
  EXPECT_EQ(box_->m_nMaxLength, 24);
  EXPECT_EQ(box_->m_nMaxPixelWidth, Width(L"WWWWWWWW"));
  Type(L"WWWWWWWW");
  EXPECT_EQ(Text(), L"WWWWWWWW");
  box_->SetCursorPos(4);
  root_->messages.clear();
  Char('W');
  EXPECT_EQ(Text(), L"WWWWWWWW");
  EXPECT_EQ(box_->GetCursorPos(), 4);
  EXPECT_EQ(root_->Numbers(), (std::vector<int32_t>{CEM_EDIT_KEY}));

  box_->SetText(L"");
  Type(std::wstring(30, L'i'));
  EXPECT_LE(box_->m_strText.GetLength(), 24);
  EXPECT_LE(Width(box_->m_strText.GetString()), box_->m_nMaxPixelWidth);

  box_->SetText(L"WWWWWWWWWWi");
  EXPECT_EQ(Text(), L"WWWWWWWW") << "a set text keeps its longest prefix that fits";

  // The default font has no letters beyond ASCII: each is drawn as '#', and
  // the prefix kept is the one whose '#'s fit.
  const std::wstring name = L"Zo\u00EB \u0141\u20AC\u0141\u20AC\u0141\u20AC\u0141\u20AC\u0141\u20AC";
  std::wstring drawn = name;
  for (wchar_t& c : drawn) c = c > L'~' ? L'#' : c;
  ASSERT_GT(Width(drawn.c_str()), box_->m_nMaxPixelWidth);
  box_->SetText(name.c_str());
  ASSERT_LT(Text().size(), name.size());
  EXPECT_EQ(Width(drawn.substr(0, Text().size()).c_str()), Width(Text().c_str()));
  EXPECT_LE(Width(drawn.substr(0, Text().size()).c_str()), box_->m_nMaxPixelWidth);
  EXPECT_GT(Width(drawn.substr(0, Text().size() + 1).c_str()), box_->m_nMaxPixelWidth) << "and no shorter";
}

TEST_F(EditBoxTest, SetTextCutsToTheLimitAndKeepsTheCaretInside) {
  box_->SetMaxLength(4, 0);
  Type(L"ab");
  box_->SetText(L"abcdefg");
  EXPECT_EQ(Text(), L"abcd");
  EXPECT_EQ(box_->GetCursorPos(), 2);
  box_->SetCursorPos(4);
  box_->SetText(L"x");
  EXPECT_EQ(box_->GetCursorPos(), 1);
}

TEST_F(EditBoxTest, EditingKeysMoveTheCaretAndDelete) {
  struct Case {
    const char* what;
    int32_t caret;
    int32_t rawClass;
    const wchar_t* text;
    int32_t caretAfter;
    bool changed;
  };
  const Case cases[] = {
      {"left", 2, CE_RAW_LEFT, L"abc", 1, false},
      {"left at the start", 0, CE_RAW_LEFT, L"abc", 0, false},
      {"right at the end", 3, CE_RAW_RIGHT, L"abc", 3, false},
      {"backspace", 2, CE_RAW_BACKSPACE, L"ac", 1, true},
      {"escape deletes backwards too", 3, CE_RAW_ESCAPE, L"ab", 2, true},
      {"backspace at the start", 0, CE_RAW_BACKSPACE, L"abc", 0, false},
      {"delete", 1, CE_RAW_DELETE, L"ac", 1, true},
      {"delete at the end", 3, CE_RAW_DELETE, L"abc", 3, false},
      {"any other key", 1, 6, L"abc", 1, false},
  };
  for (const Case& c : cases) {
    box_->SetText(L"abc");
    box_->SetCursorPos(c.caret);
    root_->messages.clear();
    EXPECT_EQ(box_->OnRawKeyDown(c.rawClass, 555), 1) << c.what;
    EXPECT_EQ(Text(), c.text) << c.what;
    EXPECT_EQ(box_->GetCursorPos(), c.caretAfter) << c.what;
    std::vector<int32_t> expected{CEM_EDIT_KEY};
    if (c.changed) expected.push_back(CEM_EDIT_CHANGED);
    EXPECT_EQ(root_->Numbers(), expected) << c.what;
    EXPECT_EQ(root_->messages[0].p, 555) << c.what << ": the device key is reported";
  }
}

TEST_F(EditBoxTest, MessagesGoToTheNotifyTargetWhenThereIsOne) {
  MessageLogWnd target;
  ASSERT_EQ(target.Open(root_.get(), efcRect{0, 0, 1, 1}), 0);
  box_->m_pNotify = &target;
  Char('a');
  EXPECT_TRUE(root_->messages.empty());
  EXPECT_EQ(target.Numbers(), (std::vector<int32_t>{CEM_EDIT_CHANGED, CEM_EDIT_KEY}));
  box_->m_pNotify = nullptr;
}

TEST_F(EditBoxTest, PenPlacesTheCaretBetweenCharactersAndTakesTheFocus) {
  SetFocus(nullptr);
  box_->SetText(L"abcd");
  const int32_t ab = Width(L"ab");
  Tap(10 + 0, 30);
  EXPECT_EQ(GetFocusWnd(), box_.get());
  EXPECT_EQ(box_->GetCursorPos(), 0);
  Tap(10 + ab, 30);
  EXPECT_EQ(box_->GetCursorPos(), 2);
  Tap(10 + 390, 30);
  EXPECT_EQ(box_->GetCursorPos(), 4);
}

TEST_F(EditBoxTest, LineCaretIsShownOneTickLongerThanHidden) {
  box_->m_nBlinkPeriod = 3;
  box_->m_nBlinkCount = 3;
  std::string shown;
  for (int i = 0; i < 14; ++i) {
    shown += box_->m_nBlinkCount >= 0 ? '#' : '.';
    box_->OnTimer(33);
  }
  EXPECT_EQ(shown, "####...####...");
}

// A blink repaints the caret's column alone, not the box or the screen
// behind it, and the caret does go out.
TEST_F(EditBoxTest, ABlinkRepaintsOnlyTheCaretsColumn) {
  Type(L"ab");
  Frame();
  const int32_t caretX = 10 + Width(L"ab");
  const ECOLOR shown = Pixel(caretX, 30);
  box_->m_nBlinkCount = 0;  // the next tick hides the caret
  box_->OnTimer(33);
  const efcRect* rects = nullptr;
  ASSERT_EQ(GetRootWnd()->GetDirtyRects(&rects), 1);
  EXPECT_EQ(rects[0], (efcRect{caretX, 10, caretX + 1, 50}));
  Frame(0);
  EXPECT_NE(Pixel(caretX, 30), shown) << "the caret went out";
  EXPECT_EQ(Pixel(caretX, 30), Pixel(caretX + 40, 30)) << "the box shows where it was";
}

// The caret belongs to the focus: it goes out in the frame the focus
// leaves and comes back in the frame it returns, not at the next blink.
TEST_F(EditBoxTest, TheCaretFollowsTheFocusAtOnce) {
  Type(L"ab");
  Frame();
  for (CeWnd* focus : {static_cast<CeWnd*>(root_.get()), static_cast<CeWnd*>(box_.get())}) {
    SetFocus(focus);
    Frame(0);
    EXPECT_EQ(WholeRepaintDifference(), "") << (focus == box_.get() ? "focus back" : "focus away");
  }
}

// Left and Right move the caret on the screen in the frame they are pressed.
TEST_F(EditBoxTest, TheArrowsMoveTheCaretOnScreenAtOnce) {
  Type(L"abc");
  Frame();
  for (int32_t rawClass : {CE_RAW_LEFT, CE_RAW_LEFT, CE_RAW_RIGHT}) {
    box_->OnRawKeyDown(rawClass, 0);
    Frame(0);
    EXPECT_EQ(WholeRepaintDifference(), "") << "caret at " << box_->m_nCaretPos;
  }
}

// An edit repaints the columns from the change to the end of the text and
// the caret, not the box: a typed letter at the end, one typed and one
// deleted in the middle, and a deletion at the end, each frame equal to a
// full repaint.
TEST_F(EditBoxTest, AnEditRepaintsFromTheChangeOnAndTheFrameIsWhole) {
  Type(L"abcd");
  Frame();
  struct Step {
    const char* what;
    int32_t caret;       // before the edit
    int32_t character;   // typed; 0: the raw key below
    int32_t rawClass;
    const wchar_t* from;  // the text before the change, whose width the repaint starts at
  };
  const Step steps[] = {
      {"typed at the end", 4, 'e', 0, L"abcd"},
      {"typed in the middle", 2, 'x', 0, L"ab"},
      {"backspace in the middle", 3, 0, CE_RAW_BACKSPACE, L"ab"},
      {"delete in the middle", 1, 0, CE_RAW_DELETE, L"a"},
      {"backspace at the end", -1, 0, CE_RAW_BACKSPACE, L"acd"},
  };
  for (const Step& step : steps) {
    box_->SetCursorPos(step.caret);
    Frame(0);
    if (step.character != 0) {
      Char(step.character);
    } else {
      box_->OnRawKeyDown(step.rawClass, 0);
    }
    const efcRect* rects = nullptr;
    ASSERT_EQ(GetRootWnd()->GetDirtyRects(&rects), 1) << step.what;
    EXPECT_EQ(rects[0].left, 10 + Width(step.from)) << step.what;
    EXPECT_LT(rects[0].right, 410) << step.what << ": not the whole box";
    Frame(0);
    EXPECT_EQ(WholeRepaintDifference(), "") << step.what << ", text " << std::string(Text().begin(), Text().end());
  }
  EXPECT_EQ(Text(), L"acd");
}

}  // namespace
}  // namespace tovali::test
