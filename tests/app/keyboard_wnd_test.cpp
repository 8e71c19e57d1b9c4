// The name-entry dialog: the name rules, what the opener hears and when, the
// Enter keys, the button placement and the sections it cannot do without;
// and, on the real shell, many taps that leave nothing behind.
#include "app/keyboard_wnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app_ids.h"
#include "app/application.h"
#include "gui/sprite.h"
#include "gui/window_registry.h"
#include "platform/input.h"
#include "tests/app/shell_test_support.h"
#include "tests/gui/controls/controls_test_support.h"

namespace {

using tovali::test::ControlsTest;

constexpr uint32_t kOkPicture = 12001;
constexpr uint32_t kCancelPicture = 12002;

using tovali::test::ShellLayout;

// The dialog 400 wide at (40, 100); the keyboard's two rows of 40 x 40 keys
// at the bottom: a b c Enter, then space and backspace.
std::string DialogLayout(const std::string& dialogKeys = "", bool keys = true) {
  std::string text = R"(
[keyb_wnd]
rect = 40 100 400 500
center = 0
modal = 0
text_head = Your name
text_login_head = Login
edit_rect = 20 60 300 40
max_letters_in_name = 8
)" + dialogKeys + R"(
[keyb_head_txt]
rect = 20 10 300 20
[keyb_ok_btn]
rect = 0 420 100 40
rel_ID = 12001 0 0 0
pres_ID = 12001 0 0 0
[keyb_cancel_btn]
rect = 200 420 120 40
rel_ID = 12002 0 0 0
pres_ID = 12002 0 0 0
)";
  if (keys) {
    text += R"(
[keybaord_keys]
rect = 0 300 400 80
lang_count = 1
type_count = 1
key_type_1 = 40 40 0 0 0 0 0 0
line_count = 2
line_0_xy = 0 0
line_0_chars_0 = 4 1$a1$b1$c1xE
line_1_xy = 0 40
line_1_chars_0 = 2 1xS1xB
)";
  }
  return text;
}

// The opener: writes down each answer with the dialog's text at that moment.
class Opener : public tovali::test::OwnerWnd {
 public:
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override {
    if (message == MSG_KEYBOARD_OK || message == MSG_KEYBOARD_CANCEL) {
      auto* dialog = static_cast<CeWnd*>(p);
      answers.push_back({message, dialog->m_strText.GetString(), n, dialog->m_bShown != 0});
    }
    return OwnerWnd::ProcessMessage(message, p, n);
  }
  struct Answer {
    int32_t message;
    std::wstring text;
    intptr_t id;
    bool shownWhileAnswering;
  };
  std::vector<Answer> answers;
};

class KeyboardWndTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    AddPicture(kOkPicture, 100, 40);
    AddPicture(kCancelPicture, 120, 40);
    OpenPictures();
    SetRootWnd(&root());
    PushModal(nullptr);
    opener_ = std::make_unique<Opener>();
    opener_->Create(2, efcRect{0, 0, 10, 10}, &root(), 0);
  }
  void TearDown() override {
    FlushDestroyQueue();
    if (IsValidWnd(dialog_)) delete dialog_;
    opener_.reset();
    GetShellIni().FreeAll();
    ControlsTest::TearDown();
  }
  // Opens a dialog as the openers do; the answer of CreateFromLayout.
  int32_t Open(const std::string& layout, const wchar_t* initial = L"", bool nameMode = true,
               const char* headKey = "text_head") {
    GetShellIni().FreeAll();
    ShellLayout(layout);
    dialog_ = new CKeyboardWnd;
    dialog_->m_strText = initial;
    dialog_->SetNameMode(nameMode);
    dialog_->SetHeadTextKey(headKey);
    const int32_t result = dialog_->CreateFromLayout(IDW_KEYBOARD_NAME, nullptr, &root(), 0);
    dialog_->m_pNotify = opener_.get();
    return result;
  }
  void Type(const wchar_t* text) { dialog_->GetEditBox()->SetText(text); }
  void PressOk() { dialog_->OnCommand(MSG_KEYBOARD_OK, nullptr); }
  std::wstring EditText() { return dialog_->GetEditBox()->m_strText.GetString(); }

  CKeyboardWnd* dialog_ = nullptr;
  std::unique_ptr<Opener> opener_;
};

TEST(NameRules, TrimBlanksAndKeepPrintableAscii) {
  struct {
    const wchar_t* typed;
    bool accepted;
    const wchar_t* result;
  } const cases[] = {
      {L"Ann", true, L"Ann"},
      {L"  Ann \t", true, L"Ann"},
      {L"Ann Lee", true, L"Ann Lee"},
      {L"", false, L"Unknown"},
      {L" \t ", false, L"Unknown"},
      {L"Zo\u00eb", false, L"Zo"},
      {L" \u00e9 ", false, L""},
      {L"a~\x7f", true, L"a~\x7f"},
  };
  for (const auto& c : cases) {
    CString text(c.typed);
    EXPECT_EQ(ApplyNameRules(&text), c.accepted) << "'" << c.typed << "'";
    EXPECT_STREQ(text.GetString(), c.result) << "'" << c.typed << "'";
  }
}

TEST_F(KeyboardWndTest, AcceptedNameIsReadDuringTheAnswerAndTheDialogGoesAfterwards) {
  ASSERT_EQ(Open(DialogLayout()), 0);
  EXPECT_STREQ(dialog_->GetHeadText()->m_strText.GetString(), L"Your name");
  EXPECT_EQ(GetFocusWnd(), dialog_->GetEditBox());
  Type(L" Ann Lee");
  PressOk();
  ASSERT_EQ(opener_->answers.size(), 1u);
  EXPECT_EQ(opener_->answers[0].message, MSG_KEYBOARD_OK);
  EXPECT_EQ(opener_->answers[0].text, L"Ann Lee");
  EXPECT_EQ(opener_->answers[0].id, IDW_KEYBOARD_NAME);
  EXPECT_FALSE(opener_->answers[0].shownWhileAnswering);
  EXPECT_TRUE(IsValidWnd(dialog_)) << "destroyed on a later tick, not inside the answer";
  PressOk();
  EXPECT_EQ(opener_->answers.size(), 1u) << "a closing dialog answers once";
  Tick(1);
  EXPECT_FALSE(IsValidWnd(dialog_));
}

TEST_F(KeyboardWndTest, CorrectedNamesAreShownBeforeTheyAreAccepted) {
  struct {
    const wchar_t* typed;
    const wchar_t* shown;
  } const cases[] = {{L"   ", L"Unknown"}, {L"Zo\u00eb", L"Zo"}};
  for (const auto& c : cases) {
    opener_->answers.clear();
    ASSERT_EQ(Open(DialogLayout()), 0);
    Type(c.typed);
    PressOk();
    EXPECT_TRUE(opener_->answers.empty()) << "first OK only corrects";
    EXPECT_EQ(EditText(), c.shown);
    EXPECT_TRUE(dialog_->m_bShown);
    PressOk();
    ASSERT_EQ(opener_->answers.size(), 1u);
    EXPECT_EQ(opener_->answers[0].text, c.shown);
    Tick(1);
  }
}

TEST_F(KeyboardWndTest, LoginAndPasswordAreTakenExactlyAsTyped) {
  ASSERT_EQ(Open(DialogLayout("max_letters_in_name = 30\n"), L"", false, "text_login_head"), 0);
  EXPECT_STREQ(dialog_->GetHeadText()->m_strText.GetString(), L"Login");
  Type(L" j\u00e9 ");
  PressOk();
  ASSERT_EQ(opener_->answers.size(), 1u);
  EXPECT_EQ(opener_->answers[0].text, L" j\u00e9 ");
}

TEST_F(KeyboardWndTest, EnterConfirmsOnTheNextTick) {
  EKeyAssignments keys = GetFrameworkKeys();
  keys.key[kKeyEntrySecondSelect] = 13;
  SetFrameworkKeys(keys);
  struct {
    const char* what;
    int32_t character;
  } const enters[] = {{"the keyboard's Enter", CE_KB_ENTER}, {"the second select key", 13}};
  for (const auto& e : enters) {
    opener_->answers.clear();
    ASSERT_EQ(Open(DialogLayout()), 0);
    Type(L"Bo");
    Char(e.character);
    EXPECT_TRUE(opener_->answers.empty()) << e.what;
    Tick(1);
    ASSERT_EQ(opener_->answers.size(), 1u) << e.what;
    EXPECT_EQ(opener_->answers[0].text, L"Bo") << e.what;
    Tick(1);
  }
  opener_->answers.clear();
  ASSERT_EQ(Open(DialogLayout()), 0);
  Char('x');
  Tick(2);
  EXPECT_TRUE(opener_->answers.empty()) << "an ordinary character only types";
}

TEST_F(KeyboardWndTest, ButtonsAreSpreadCentredOrDisabled) {
  ASSERT_EQ(Open(DialogLayout()), 0);
  EXPECT_EQ(dialog_->GetOkButton()->m_rcWnd.left, 60);
  EXPECT_EQ(dialog_->GetOkButton()->m_rcWnd.right, 160);
  EXPECT_EQ(dialog_->GetCancelButton()->m_rcWnd.left, 220);
  EXPECT_EQ(dialog_->GetCancelButton()->m_rcWnd.right, 340);
  dialog_->ShowButtons(1, 0);
  EXPECT_FALSE(dialog_->GetCancelButton()->m_bShown);
  EXPECT_EQ(dialog_->GetOkButton()->m_rcWnd.left, 150) << "alone: centred";
  delete dialog_;

  ASSERT_EQ(Open(DialogLayout("no_btn_center = 1\n")), 0);
  dialog_->ShowButtons(1, 0);
  CeButton* cancel = dialog_->GetCancelButton();
  EXPECT_TRUE(cancel->m_bShown);
  EXPECT_EQ(cancel->GetState(), 0);
  CString caption;
  cancel->GetText(caption);
  EXPECT_TRUE(caption.IsEmpty());
  EXPECT_EQ(cancel->m_rcWnd.left, 200) << "left where the layout put it";
}

// The dialog shades the screen behind it: where it opens, where a window
// behind repaints a part of itself, and the shade goes with the dialog.
TEST_F(KeyboardWndTest, TheShadeBehindTheDialogIsWhatAWholeRepaintDraws) {
  tovali::test::ProbeWnd behind("behind");
  ASSERT_EQ(behind.Open(&root(), efcRect{0, 0, kScreenWidth, kScreenHeight}), 0);
  behind.fill = true;
  behind.fillColor = ERgb(200, 200, 200);
  Frame();
  ASSERT_EQ(Open(DialogLayout("back_overshadow_transp = 128\nback_overshadow_color = 0 0 0 0\n")), 0);
  Frame();
  EXPECT_EQ(WholeRepaintDifference(), "") << "opened";
  const efcRect corner{0, 700, 40, 740};
  behind.Invalidate(&corner);
  Frame();
  EXPECT_EQ(WholeRepaintDifference(), "") << "a corner behind repainted";
  dialog_->OnCommand(MSG_KEYBOARD_CANCEL, nullptr);
  Frame();
  EXPECT_EQ(WholeRepaintDifference(), "") << "closed";
}

TEST_F(KeyboardWndTest, CancelAnswersWithTheTextUnchanged) {
  ASSERT_EQ(Open(DialogLayout(), L"Old"), 0);
  Type(L"New");
  dialog_->OnCommand(MSG_KEYBOARD_CANCEL, nullptr);
  ASSERT_EQ(opener_->answers.size(), 1u);
  EXPECT_EQ(opener_->answers[0].message, MSG_KEYBOARD_CANCEL);
  EXPECT_EQ(opener_->answers[0].text, L"Old");
}

TEST_F(KeyboardWndTest, MissingSectionsFailTheOpening) {
  EXPECT_NE(Open(DialogLayout("", false)), 0) << "no keys: the dialog could never be closed";
  delete dialog_;
  EXPECT_NE(Open("[other]\nx = 1\n"), 0);
}

TEST_F(KeyboardWndTest, WithoutAnEditBoxTheNameBecomesUnknown) {
  std::string layout = DialogLayout();
  layout.replace(layout.find("edit_rect"), std::strlen("edit_rect"), "no_edit");
  ASSERT_EQ(Open(layout, L"Typed"), 0);
  EXPECT_EQ(dialog_->GetEditBox(), nullptr);
  PressOk();
  EXPECT_TRUE(opener_->answers.empty());
  PressOk();
  ASSERT_EQ(opener_->answers.size(), 1u);
  EXPECT_EQ(opener_->answers[0].text, L"Unknown");
}

// The first start's name entry on the real shell, kept open and tapped
// many times: a tap repaints what it changed and leaves nothing behind, so
// the hundredth round of taps costs what the first did.
class NameEntryTapsTest : public tovali::test::ShellTest {
 protected:
  // Two rows of 40 x 40 keys: a b c Enter, then shift, space, backspace;
  // a pressed key stays dark for three paints after the pen leaves it.
  static constexpr const char* kTapKeys = R"(
[keybaord_keys]
rect = 0 300 400 80
lang_count = 1
type_count = 1
key_type_1 = 40 40 0 0 0 0 0 0
line_count = 2
line_0_xy = 0 0
line_0_chars_0 = 4 1$a1$b1$c1xE
line_0_chars_1 = 4 1$A1$B1$C1xE
line_1_xy = 0 40
line_1_chars_0 = 3 1x^1xS1xB
line_1_chars_1 = 3 1x^1xS1xB
press_key_min_frames = 3
)";

  void SetUp() override {
    ShellTest::SetUp();
    MakeMain(true, kTapKeys);
    Tick(30);
    PressNext();
    entry_ = NameEntry();
    ASSERT_NE(entry_, nullptr);
    keys_ = entry_->GetKeyboard().GetScreenRect();
    for (int32_t i = 0; i < 30; ++i) Repaint();
  }

  // One frame; the rectangles it repainted.
  std::vector<efcRect> Repaint() {
    Tick(1);
    const efcRect* rects = nullptr;
    const int32_t count = GetRootWnd()->GetDirtyRects(&rects);
    std::vector<efcRect> repainted(rects, rects + count);
    Frame(0);
    longestList_ = std::max(longestList_, count);
    for (const efcRect& r : repainted) area_ += int64_t{r.right - r.left} * (r.bottom - r.top);
    return repainted;
  }
  // A key by its row and place, pressed and lifted a frame later.
  void TapKey(int32_t row, int32_t key, std::vector<std::vector<efcRect>>* frames) {
    const int32_t x = keys_.left + 40 * key + 20;
    const int32_t y = keys_.top + 40 * row + 20;
    PenDown(x, y);
    frames->push_back(Repaint());
    PenUp(x, y);
    for (int32_t i = 0; i < 5; ++i) frames->push_back(Repaint());
  }
  // The same taps from the same empty name and caret: letters, a capital,
  // a space, each taken back; then the field.
  std::vector<std::vector<efcRect>> Round() {
    CeEditBox* field = entry_->GetEditBox();
    field->SetText(L"");
    for (int32_t i = 0; i < 10; ++i) Repaint();
    field->m_nBlinkCount = field->m_nBlinkPeriod;
    std::vector<std::vector<efcRect>> frames;
    const int32_t taps[][2] = {{0, 0}, {0, 1}, {1, 0}, {0, 2}, {1, 1}, {1, 2}, {1, 2}, {1, 2}, {1, 2}};
    for (const auto& tap : taps) TapKey(tap[0], tap[1], &frames);
    const efcRect box = field->GetScreenRect();
    Tap((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    for (int32_t i = 0; i < 5; ++i) frames.push_back(Repaint());
    return frames;
  }
  // Every kind of tap the entry takes: keys (Enter aside), the dimmed
  // screen around the dialog, a slide across the keys, a long press, and OK
  // on an empty name, which answers "Unknown" and stays.
  void TapEverything(int32_t i) {
    std::vector<std::vector<efcRect>> frames;
    TapKey(i % 2, i % 3, &frames);
    TapKey(1, (i + 1) % 3, &frames);
    Tap(keys_.left + 10, 20);
    Repaint();
    PenDown(keys_.left + 5, keys_.top + 20);
    for (int32_t x = 5; x < 120; x += 20) {
      PenMove(keys_.left + x, keys_.top + 20);
      Repaint();
    }
    PenUp(keys_.left + 105, keys_.top + 20);
    PenDown(keys_.left + 60, keys_.top + 60);
    for (int32_t f = 0; f < 12; ++f) Repaint();
    PenUp(keys_.left + 60, keys_.top + 60);
    entry_->GetEditBox()->SetText(L"");
    const efcRect ok = entry_->GetOkButton()->GetScreenRect();
    Tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    Repaint();
  }

  CKeyboardWnd* entry_ = nullptr;
  efcRect keys_{};
  int32_t longestList_ = 0;
  int64_t area_ = 0;
};

TEST_F(NameEntryTapsTest, ManyTapsLeaveTheWindowsAndTheRepaintsAsTheyWere) {
  const size_t windows = LiveWndCount();
  const int32_t pictures = CeGLSprite::GetCacheSize();
  const std::vector<std::vector<efcRect>> first = Round();

  // Two halves of 60 rounds of six taps: the second half's frames
  // repaint no more, in no more rectangles, than the first half's.
  struct Half {
    int32_t longestList;
    int64_t area;
  } halves[2];
  for (Half& half : halves) {
    longestList_ = 0;
    area_ = 0;
    for (int32_t i = 0; i < 60; ++i) {
      TapEverything(i);
      ASSERT_EQ(NameEntry(), entry_) << "the entry stays open";
      ASSERT_EQ(LiveWndCount(), windows) << "round " << i;
    }
    half = {longestList_, area_};
  }
  EXPECT_LE(halves[1].longestList, halves[0].longestList) << "the dirty list grows with the taps";
  EXPECT_LE(halves[1].area, halves[0].area + halves[0].area / 50) << "the frames repaint more with the taps";

  EXPECT_EQ(Round(), first) << "the same taps repaint the same rectangles";
  EXPECT_EQ(LiveWndCount(), windows);
  EXPECT_EQ(CeGLSprite::GetCacheSize(), pictures);
}

}  // namespace
