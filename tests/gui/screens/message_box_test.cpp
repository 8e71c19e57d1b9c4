// The message box: kinds and results, both builds and their geometry, focus
// cycling, the show sound, dimming, and closing after the answer.
#include "gui/screens/message_box.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "gui/font.h"
#include "gui/font_store.h"
#include "gui/controls/control_support.h"
#include "gui/sprite.h"
#include "platform/audio.h"
#include "resources/localizer.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/screens/screen_test_support.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

using tovali::art::Rgba;

// Archive ids that kBoxLayout names: the background tile, the splitter image and the show sound.
constexpr uint32_t kBackId = 1001;
constexpr uint32_t kSplitterId = 1002;
constexpr uint32_t kShowSoundId = 1010;

// Receives the box's answers; optionally runs a check inside the handler.
class Receiver : public CeWnd {
 public:
  // For a result message, n is the answer code and p the box. onResult runs before the return, so
  // a test can read the box while it is answering. Any other message is logged and left unhandled.
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override {
    if (message == CEM_MSGBOX_RESULT) {
      results.push_back(static_cast<int32_t>(n));
      box = static_cast<CeMessageBox*>(p);
      if (onResult) onResult(box);
      return CE_MSG_HANDLED;
    }
    others.push_back(message);
    return CE_MSG_NOT_HANDLED;
  }
  std::vector<int32_t> results;
  std::vector<int32_t> others;
  CeMessageBox* box = nullptr;
  std::function<void(CeMessageBox*)> onResult;
};

// Records the first rectangle the box is created with.
class RecordingBox : public CeMessageBox {
 public:
  // Each call stores its rectangle before passing it on; PlainBuildGeometry makes one call and
  // reads it before the box resizes itself.
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override {
    firstRect = rect;
    return CeMessageBox::Create(id, rect, parent, flags);
  }
  efcRect firstRect;
};

// "message_box" names sub-sections for the head, the body, the splitter, the check box and its
// label, and the button, plus two offsets and the show sound. "message_box_back" adds a background
// tile. The no_buttons and empty_buttons sections give no usable button. The last three button
// sections vary map_param: absent, first value a letter, and first value negative.
const char kBoxLayout[] =
    "[message_box]\n"
    "head_text = mb_head\n"
    "text_text = mb_text\n"
    "splitter = mb_splitter\n"
    "check_box_text = mb_check_text\n"
    "check_box = mb_check\n"
    "btn = mb_btn\n"
    "text_to_btn_offset = 10\n"
    "btn_to_border_offset = 12\n"
    "show_sound = 1010\n"
    "[message_box_back]\n"
    "BackTileRCID = 1001\n"
    "btn = mb_btn\n"
    "[message_box_no_buttons]\n"
    "head_text = mb_head\n"
    "text_text = mb_text\n"
    "[message_box_empty_buttons]\n"
    "btn = mb_empty\n"
    "[mb_empty]\n"
    "[mb_head]\n"
    "text_rect = 0 4 100 20\n"
    "[mb_text]\n"
    "text_rect = 10 30 340 20\n"
    "[mb_splitter]\n"
    "image_rect = 10 5 340 2\n"
    "image = 1002\n"
    "[mb_check_text]\n"
    "text_rect = 60 0 200 20\n"
    "[mb_check]\n"
    "rect = 20 10 30 30\n"
    "[mb_btn]\n"
    "rect = 0 0 100 40\n"
    "map_param = 0 3 4 0\n"
    "[message_box_unmapped]\n"
    "btn = mb_btn_unmapped\n"
    "[mb_btn_unmapped]\n"
    "rect = 0 0 100 40\n"
    "[message_box_letter_map]\n"
    "btn = mb_btn_letter_map\n"
    "[mb_btn_letter_map]\n"
    "rect = 0 0 100 40\n"
    "map_param = w 5 6 0\n"
    "[message_box_unlabelled]\n"
    "btn = mb_btn_unlabelled\n"
    "[mb_btn_unlabelled]\n"
    "rect = 0 0 100 40\n"
    "map_param = -1 5 6 0\n";

class MessageBoxTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // The back picture is 300 columns wide plus a guide column, with 20-row caps and middle, as
    // LayoutBuildTakesTheBackgroundsSize relies on.
    ASSERT_TRUE(OpenArchive({PictureEntry(kBackId, SlicedPicture(300, 60, Rgba(250, 250, 250), false, {0, 20, 40})),
                             PictureEntry(kSplitterId, tovali::art::RgbaImage(340, 2, Rgba(0, 0, 200))),
                             SoundEntry(kShowSoundId)}));
    ASSERT_TRUE(AddLayoutText(layout_, kBoxLayout));
    ASSERT_EQ(speaker_.Open(22050, 16, 0, 0, 0), 0);
    SetSoundSpeaker(&speaker_);
    SetSoundResources(&GetAppContext().m_Resource);
    // The box's texts use the built-in font; its height fixes the row heights checked by the plain
    // build.
    fonts_.SetDefaultFont(GetBuiltinFont0());
    GetAppContext().m_pFontStore = &fonts_;
    fontHeight_ = FontHeight(GetBuiltinFont0());
    root_ = std::make_unique<ProbeWnd>("root");
    root_->Open(nullptr, {0, 0, 480, 800});
    receiver_ = std::make_unique<Receiver>();
    receiver_->Create(9, {0, 0, 1, 1}, root_.get(), 0);
  }
  // After the owned boxes go, FlushDestroyQueue runs the deletions that auto-closing boxes left
  // for the next tick, before their receiver and root are destroyed.
  void TearDown() override {
    boxes_.clear();
    FlushDestroyQueue();
    receiver_.reset();
    root_.reset();
    GetAppContext().m_pFontStore = nullptr;
    SetSoundSpeaker(nullptr);
    SetSoundResources(nullptr);
    FreeSoundCaches();
    speaker_.Close();
    GetAppContext().m_Resource.RemoveAll();
    GuiFixture::TearDown();
  }

  // A box the test owns (not auto-closing), answering to the receiver.
  CeMessageBox* NewBox() {
    // An owned box keeps m_bAutoClose at 0, so answering never deletes it.
    boxes_.push_back(std::make_unique<CeMessageBox>());
    return boxes_.back().get();
  }
  const SIniSectionInfo* Section(const char* name) { return layout_.FindSection(name); }
  // Sends the command a button would send: button 0 is the first button with IDC_MSGBOX_FIRST, any
  // other value the second button with IDC_MSGBOX_SECOND.
  void Answer(CeMessageBox* box, int32_t button) {
    SendMessage(box, CEM_COMMAND, button == 0 ? &box->FirstButton() : &box->SecondButton(),
                button == 0 ? IDC_MSGBOX_FIRST : IDC_MSGBOX_SECOND);
  }
  EFakeAudioBackend& Audio() { return static_cast<EFakeAudioBackend&>(EGetAudioBackend()); }

  CeIniParser layout_;
  hssSpeaker speaker_;
  CeFontStore fonts_;
  int32_t fontHeight_ = 0;
  std::unique_ptr<ProbeWnd> root_;
  std::unique_ptr<Receiver> receiver_;
  std::vector<std::unique_ptr<CeMessageBox>> boxes_;
};

// When several kind bits are set, the kind earlier in the order OK, OK-Cancel, Retry-Cancel,
// Yes-No, Metric-US wins. A word without the common bit reduces to MB_OK, as 0x800000 does.
TEST(MessageBoxKindTest, KindWordsReduceInTheirOrder) {
  struct Case {
    const char* what;
    uint32_t word;
    uint32_t kind;
  };
  const Case cases[] = {
      {"OK", MB_OK, MB_OK},
      {"the common bit alone", 0x2000000, MB_OK},
      {"no bits at all", 0, MB_OK},
      {"OK and Cancel", MB_OKCANCEL, MB_OKCANCEL},
      {"OK-Cancel and Retry-Cancel bits", MB_OKCANCEL | MB_RETRYCANCEL, MB_OKCANCEL},
      {"Retry and Yes-No bits", MB_RETRYCANCEL | MB_YESNO, MB_RETRYCANCEL},
      {"Yes-No and Metric-US bits", MB_YESNO | MB_METRICUS, MB_YESNO},
      {"Metric-US", MB_METRICUS, MB_METRICUS},
      {"Yes-No bits without the common bit", 0x800000, MB_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReduceMessageBoxKind(c.word), c.kind);
  }
}

// Each kind shows its captions and answers with its codes; Metric-US answers with IDYES and IDNO,
// and MB_OK makes no second button.
TEST_F(MessageBoxTest, EveryKindAnswersWithItsCodes) {
  struct Case {
    uint32_t kind;
    const wchar_t* first;
    const wchar_t* second;
    int32_t firstResult, secondResult;
  };
  const Case cases[] = {
      {MB_OK, L"OK", nullptr, IDOK, 0},
      {MB_OKCANCEL, L"OK", L"Cancel", IDOK, IDCANCEL},
      {MB_RETRYCANCEL, L"Retry", L"Cancel", IDRETRY, IDCANCEL},
      {MB_YESNO, L"Yes", L"No", IDYES, IDNO},
      {MB_METRICUS, L"Metric", L"US", IDYES, IDNO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    CeMessageBox* box = NewBox();
    ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", c.kind), 0);
    // With a notify target set after creation, answers go to the receiver instead of the parent.
    box->m_pNotify = receiver_.get();
    CString caption;
    box->FirstButton().GetText(caption);
    EXPECT_EQ(caption, CString(c.first));
    receiver_->results.clear();
    Answer(box, 0);
    if (c.second != nullptr) {
      box->SecondButton().GetText(caption);
      EXPECT_EQ(caption, CString(c.second));
      Answer(box, 1);
      EXPECT_EQ(receiver_->results, (std::vector<int32_t>{c.firstResult, c.secondResult}));
    } else {
      EXPECT_FALSE(box->SecondButton().IsCreated());
      EXPECT_EQ(receiver_->results, (std::vector<int32_t>{c.firstResult}));
    }
    EXPECT_EQ(receiver_->box, box);
  }
}

// No target is set, so the result message goes to the parent; the second answer of Yes-No arrives
// as IDNO.
TEST_F(MessageBoxTest, WithoutNotifyTargetTheParentHearsTheAnswer) {
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_YESNO), 0);
  EXPECT_EQ(box->GetParent(), root_.get());
  Answer(box, 1);
  EXPECT_EQ(root_->lastMessage, CEM_MSGBOX_RESULT);
  EXPECT_EQ(root_->lastN, IDNO);
}

// Without auto-close the box stays created, shown and modal, so the same answer can be given
// twice.
TEST_F(MessageBoxTest, WithoutAutoCloseTheBoxStaysAndAnswersAgain) {
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_OKCANCEL), 0);
  box->m_pNotify = receiver_.get();
  EXPECT_EQ(box->m_bAutoClose, 0);
  Answer(box, 0);
  Answer(box, 0);
  EXPECT_EQ(receiver_->results, (std::vector<int32_t>{IDOK, IDOK}));
  EXPECT_TRUE(box->IsCreated());
  EXPECT_EQ(box->m_bShown, 1);
  EXPECT_EQ(GetModalTop(), box);
}

// The owner reads the box and its check box inside the result handler; the
// box goes only at the next tick.
TEST_F(MessageBoxTest, AutoCloseLeavesTheBoxReadableDuringTheAnswer) {
  // Created with new because an auto-closing box is deleted through the destroy queue, not by a
  // test-owned pointer.
  auto* box = new CeMessageBox;
  box->m_strCheckBoxText = L"Remember";
  ASSERT_EQ(box->LoadLayout(20225, L"Head", L"Body", MB_YESNO, Section("message_box")), 0);
  box->m_CheckBox.SetCheck(1);
  box->m_pNotify = receiver_.get();
  box->m_bAutoClose = 1;
  int32_t seenId = 0, seenCheck = -1, seenShown = -1;
  receiver_->onResult = [&](CeMessageBox* answered) {
    seenId = answered->m_dwId;
    seenCheck = answered->m_CheckBox.GetCheck();
    seenShown = answered->m_bShown;
  };
  Frame();
  // Through the button itself: the pen presses and releases it.
  const efcRect button = box->FirstButton().GetScreenRect();
  Tap((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  EXPECT_EQ(receiver_->results, (std::vector<int32_t>{IDYES}));
  EXPECT_EQ(seenId, 20225);
  EXPECT_EQ(seenCheck, 1);
  EXPECT_EQ(seenShown, 1);
  // Once answered, the box is hidden, no longer created and no longer the modal top, yet the
  // object stays valid until the next Tick runs the queued deletion.
  ASSERT_TRUE(IsValidWnd(box));
  EXPECT_EQ(box->m_bShown, 0);
  EXPECT_FALSE(box->IsCreated());
  EXPECT_NE(GetModalTop(), box);
  Tick();
  EXPECT_FALSE(IsValidWnd(box));
}

// The handler deletes the box during its own auto-close. The command survives this and queues
// nothing further. A null sender still counts as an answer, because the id decides.
TEST_F(MessageBoxTest, AnOwnerThatDeletesTheBoxInItsHandlerIsSurvived) {
  auto* box = new CeMessageBox;
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_OK), 0);
  box->m_pNotify = receiver_.get();
  box->m_bAutoClose = 1;
  receiver_->onResult = [](CeMessageBox* answered) { answered->DeleteWnd(); };
  EXPECT_EQ(SendMessage(box, CEM_COMMAND, nullptr, IDC_MSGBOX_FIRST), CE_MSG_HANDLED);
  EXPECT_FALSE(IsValidWnd(box));
  EXPECT_EQ(GetDestroyQueueCount(), 0);
}

// CEM_PRESSED and the unknown command id 5 are not answers: they go on to the notify target and
// come back unhandled.
TEST_F(MessageBoxTest, OtherMessagesGoToTheNotifyTarget) {
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_OK), 0);
  box->m_pNotify = receiver_.get();
  EXPECT_EQ(SendMessage(box, CEM_PRESSED, &box->FirstButton(), IDC_MSGBOX_FIRST), CE_MSG_NOT_HANDLED);
  EXPECT_EQ(SendMessage(box, CEM_COMMAND, nullptr, 5), CE_MSG_NOT_HANDLED);
  EXPECT_EQ(receiver_->others, (std::vector<int32_t>{CEM_PRESSED, CEM_COMMAND}));
  EXPECT_TRUE(receiver_->results.empty());
}

// On a 480 x 800 root the box starts 432 x 266; the two buttons split the
// body width less 6 into equal halves with one pixel between them.
TEST_F(MessageBoxTest, PlainBuildGeometry) {
  // A RecordingBox held in boxes_ and cast back, so the test can see the first rectangle.
  boxes_.push_back(std::make_unique<RecordingBox>());
  auto* box = static_cast<RecordingBox*>(boxes_.back().get());
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_OKCANCEL), 0);
  EXPECT_EQ(box->firstRect, (efcRect{0, 0, 432, 266}));
  EXPECT_EQ(box->m_nLayer, CE_LAYER_MESSAGE_BOX);
  EXPECT_EQ(box->m_nClassType, CE_TYPE_MESSAGEBOX);
  EXPECT_NE(box->m_dwCreateFlags & CE_WF_TOPMOST_HIT, 0u);
  EXPECT_EQ(GetModalTop(), box);

  // With font height h: the head band is 431 wide, the body starts 3 below the head, and the
  // buttons sit at the body's bottom with height h. The buttons split 432-6 = 426 into 213 each,
  // 2..215 and 216..429, with one pixel between. The box is cb+h+5 tall, and (480-432)/2 = 24
  // centres it horizontally.
  const int32_t h = fontHeight_;
  ASSERT_GT(h, 0);
  const int32_t headBottom = box->HeadText().m_rcWnd.bottom;
  EXPECT_EQ(box->HeadBand(), (efcRect{0, 0, 431, headBottom}));
  EXPECT_EQ(box->BodyText().m_rcWnd.top, headBottom + 3);
  const int32_t cb = box->BodyText().m_rcWnd.bottom;
  EXPECT_EQ(box->FirstButton().m_rcWnd, (efcRect{2, cb, 215, cb + h}));
  EXPECT_EQ(box->SecondButton().m_rcWnd, (efcRect{216, cb, 429, cb + h}));
  EXPECT_NE(box->FirstButton().m_dwCreateFlags & CE_BTN_PLAIN_FRAMES, 0u);
  EXPECT_EQ(box->GetWidth(), 432);
  EXPECT_EQ(box->GetHeight(), cb + h + 5);
  EXPECT_EQ(box->m_rcWnd.left, 24) << "centred on the root";
  EXPECT_EQ(box->m_rcWnd.top, 400 - box->GetHeight() / 2);
}

// The box's font has no letters beyond ASCII and draws each as '#': a head
// naming a player with such letters is centred by the width it is drawn in,
// and the body's path is wrapped into rows that each stay inside the box as
// drawn (the diploma's confirmation of a saved link).
TEST_F(MessageBoxTest, LettersTheFontLacksAreCentredAndWrappedAsDrawn) {
  const std::wstring name = L"Zo\u00EB \u0141\u20AC";
  const std::wstring said = L"Saved as /home/" + name + L"/.local/share/kestrotovali/KestroTQ " + name +
                            L" Certificate 1.url";
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, name.c_str(), said.c_str(), MB_OK), 0);
  // Replaces every letter above '~' with '#' and measures the result, which is the width the font
  // actually draws.
  auto drawnWidth = [](std::wstring text) {
    for (wchar_t& c : text) c = c > L'~' ? L'#' : c;
    int32_t width = 0;
    GetBuiltinFont0()->GetTextWidth(text.c_str(), &width);
    return width;
  };
  const CeText& head = box->HeadText();
  EXPECT_EQ(head.GetWidth(), drawnWidth(name));
  EXPECT_EQ(head.m_rcWnd.left, (box->GetWidth() - head.GetWidth()) / 2);

  const CeText& body = box->BodyText();
  ASSERT_GT(body.GetRowCount(), 1);
  std::wstring kept;
  for (int32_t i = 0; i < body.GetRowCount(); ++i) {
    const std::wstring row = body.GetRow(i).GetString();
    EXPECT_LE(drawnWidth(row), body.GetWidth()) << "row " << i;
    kept += row;
  }
  // Spaces are dropped from both strings, since wrapping may move or drop them at a break; the
  // remaining letters must match one for one.
  std::wstring unbroken = said;
  std::erase(unbroken, L' ');
  std::erase(kept, L' ');
  EXPECT_EQ(kept, unbroken) << "nothing of the path is lost";
}

// A null head and an empty body create neither text, but the band keeps one font row. The buttons
// start at h+3+2h, and the single OK button spans 2..428, the full 432-6 width.
TEST_F(MessageBoxTest, PlainBuildWithoutHeadOrBody) {
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, nullptr, L"", MB_OK), 0);
  const int32_t h = fontHeight_;
  EXPECT_FALSE(box->HeadText().IsCreated());
  EXPECT_FALSE(box->BodyText().IsCreated());
  EXPECT_EQ(box->HeadBand(), (efcRect{0, 0, 431, h})) << "the band keeps the head font's height";
  const int32_t cb = h + 3 + 2 * h;
  EXPECT_EQ(box->FirstButton().m_rcWnd, (efcRect{2, cb, 428, cb + h}));
  EXPECT_EQ(box->SecondButton().GetParent(), nullptr);
}

// The layout build is 360 wide (three quarters of 480) and centred at (480-360)/2 = 60. Each
// part's layout rect is offset by the bottom of the part above: the splitter's 5..7 by the body,
// and the check box's top 10 by the splitter. text_to_btn_offset (10) sets the buttons below the
// label, and btn_to_border_offset (12) is the margin below them. The gap is (360-2w)/3.
TEST_F(MessageBoxTest, LayoutBuildPlacesContentThenButtons) {
  CeMessageBox* box = NewBox();
  box->m_strCheckBoxText = L"Remember";
  ASSERT_EQ(box->LoadLayout(77, L"Head", L"Body", MB_YESNO, Section("message_box")), 0);
  EXPECT_EQ(box->GetWidth(), 360) << "three quarters of the root";
  const int32_t bodyBottom = box->BodyText().m_rcWnd.bottom;
  EXPECT_EQ(box->m_Splitter.m_rcWnd, (efcRect{10, 5 + bodyBottom, 350, 7 + bodyBottom}));
  const int32_t splitterBottom = box->m_Splitter.m_rcWnd.bottom;
  EXPECT_EQ(box->m_CheckBox.m_rcWnd.top, 10 + splitterBottom);
  const efcRect& check = box->m_CheckBox.m_rcWnd;
  const efcRect& label = box->m_CheckBoxLabel.m_rcWnd;
  EXPECT_NEAR((label.top + label.bottom) / 2, (check.top + check.bottom) / 2, 1) << "label centred on the box";
  // Buttons: below the label's bottom plus the offset, side by side with
  // equal gaps.
  const efcRect& first = box->FirstButton().m_rcWnd;
  const efcRect& second = box->SecondButton().m_rcWnd;
  EXPECT_EQ(first.top, label.bottom + 10);
  EXPECT_EQ(second.top, first.top);
  const int32_t w = first.right - first.left;
  EXPECT_EQ(second.right - second.left, w);
  const int32_t gap = (360 - 2 * w) / 3;
  EXPECT_EQ(first.left, gap);
  EXPECT_EQ(second.left, 2 * gap + w);
  EXPECT_EQ(box->GetHeight(), first.bottom + 12);
  // Head text centred across the box; box centred on the root.
  const efcRect& head = box->HeadText().m_rcWnd;
  EXPECT_NEAR(head.left + (head.right - head.left) / 2, 180, 1);
  EXPECT_EQ(box->m_rcWnd.left, 60);
  // Mapped keys from "map_param".
  EXPECT_EQ(box->FirstButton().m_nMappedKey, '1');
  EXPECT_EQ(box->SecondButton().m_nMappedKey, '2');
  ASSERT_NE(box->FirstButton().GetKeyLabel(), nullptr);
  EXPECT_EQ(box->FirstButton().GetKeyLabel()->m_strText, CString(L"1."));
}

// The digit keys answer a box exactly when its button section has
// "map_param", in either of its forms; the label takes the offsets given.
// The first value names no key for the box (its buttons are 1 and 2), so
// even a negative one keeps the labels.
TEST_F(MessageBoxTest, ButtonSectionsMapParamDecidesTheDigitKeys) {
  struct Case {
    const char* what;
    const char* section;
    int32_t firstKey;
    int32_t labelDx;
    int32_t labelDy;
    bool labelled;
  };
  // The second and third values of map_param become the label offsets. Neither a letter nor -1 as
  // the first value changes the keys 1 and 2. Without map_param there is no key and no label.
  const Case cases[] = {
      {"numbers", "message_box", '1', 3, 4, true},
      {"key written as a letter", "message_box_letter_map", '1', 5, 6, true},
      {"negative first value: still 1 and 2, labelled", "message_box_unlabelled", '1', 5, 6, true},
      {"no map_param", "message_box_unmapped", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CeMessageBox* box = NewBox();
    ASSERT_EQ(box->LoadLayout(77, nullptr, nullptr, MB_YESNO, Section(c.section)), 0);
    EXPECT_EQ(box->FirstButton().m_nMappedKey, c.firstKey);
    EXPECT_EQ(box->SecondButton().m_nMappedKey, c.firstKey == 0 ? 0 : '2');
    EXPECT_EQ(box->FirstButton().m_nKeyLabelDx, c.labelDx);
    EXPECT_EQ(box->FirstButton().m_nKeyLabelDy, c.labelDy);
    EXPECT_EQ(box->FirstButton().GetKeyLabel() != nullptr, c.labelled);
    EXPECT_EQ(box->SecondButton().GetKeyLabel() != nullptr, c.labelled);
    // The key reaches the box wherever the focus is, and only when mapped.
    const size_t before = receiver_->results.size();
    box->m_pNotify = receiver_.get();
    // The key goes through the global key path rather than OnKeyDown, and it produces one answer
    // only when the keys are mapped.
    KeyPress('1');
    EXPECT_EQ(receiver_->results.size() - before, c.firstKey == 0 ? 0u : 1u);
    // Each box is destroyed before the next case, so only the new box can answer the next '1'.
    box->Destroy(0);
  }
}

// The box dims the picture beneath it once: repainting one of its buttons
// dims the repainted part and leaves the rest of the screen as it was.
TEST_F(MessageBoxTest, RepaintingPartOfTheBoxDimsOnlyThatPart) {
  // Root grey 200 becomes 100 at the corner after the first frame; repainting only the button
  // leaves that pixel alone.
  root_->fill = true;
  root_->fillColor = ERgb(200, 200, 200);
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_OK), 0);
  Frame();
  const ECOLOR corner = Pixel(2, 2);
  ASSERT_EQ(corner, ERgb(100, 100, 100)) << "dimmed by half once";
  box->FirstButton().Invalidate();
  Frame(0);
  EXPECT_EQ(Pixel(2, 2), corner) << "a pixel that was not repainted is not dimmed again";
}

// A clock behind the box repaints only its own rectangle every second; the
// box lies elsewhere, and the clock must come out shaded all the same.
TEST_F(MessageBoxTest, AWindowBehindRepaintingItselfStaysDimmed) {
  // The clock's 240 is dimmed to 120 and the root's 200 to 100; after the clock repaints, both
  // values stay the same.
  root_->fill = true;
  root_->fillColor = ERgb(200, 200, 200);
  ProbeWnd clock("clock");
  clock.fill = true;
  clock.fillColor = ERgb(240, 240, 240);
  ASSERT_EQ(clock.Open(root_.get(), {10, 10, 90, 30}), 0);
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_OK), 0);
  ASSERT_GT(box->GetScreenRect().top, 30) << "the box lies clear of the clock";
  Frame();
  const ECOLOR shaded = Pixel(20, 20);
  ASSERT_EQ(shaded, ERgb(120, 120, 120));
  clock.Invalidate();
  Frame(0);
  EXPECT_EQ(Pixel(20, 20), shaded) << "the clock's own repaint is shaded like the rest";
  EXPECT_EQ(Pixel(5, 5), ERgb(100, 100, 100)) << "and nothing around it is shaded twice";
}

// The width is the picture's 300 columns without the guide column. The height is two 20-row caps
// plus whole 20-row middles, tall enough to cover the buttons.
TEST_F(MessageBoxTest, LayoutBuildTakesTheBackgroundsSize) {
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->LoadLayout(77, nullptr, nullptr, MB_OK, Section("message_box_back")), 0);
  ASSERT_NE(box->m_pBackSprite, nullptr);
  EXPECT_EQ(box->GetWidth(), 300) << "the image's width less its guide column";
  // Caps of 20 rows each, middles of 20: the height is rounded up to whole
  // middle tiles.
  EXPECT_EQ((box->GetHeight() - 40) % 20, 0);
  EXPECT_GE(box->GetHeight(), box->FirstButton().m_rcWnd.bottom);
}

TEST_F(MessageBoxTest, LayoutBuildRefusals) {
  CeMessageBox* box = NewBox();
  const size_t windows = LiveWndCount();
  // A null section and a section with no box keys both return 4. Sections whose button cannot be
  // built return CE_E_LAYOUT. In every case the box stays uncreated, is not modal and leaves no
  // windows behind.
  EXPECT_EQ(box->LoadLayout(77, L"Head", L"Body", MB_OK, nullptr), 4);
  EXPECT_EQ(box->LoadLayout(77, L"Head", L"Body", MB_OK, Section("mb_empty")), 4);
  // A box nobody could close is never shown.
  EXPECT_EQ(box->LoadLayout(77, L"Head", L"Body", MB_OK, Section("message_box_no_buttons")), CE_E_LAYOUT);
  EXPECT_EQ(box->LoadLayout(77, L"Head", L"Body", MB_OK, Section("message_box_empty_buttons")), CE_E_LAYOUT);
  EXPECT_FALSE(box->IsCreated());
  EXPECT_EQ(GetModalTop(), nullptr);
  EXPECT_EQ(LiveWndCount(), windows);
}

TEST_F(MessageBoxTest, NoRootNoBox) {
  // With the receiver and the root gone there is no root window, so both builds return CE_E_FAIL
  // and create nothing, not even a button.
  receiver_.reset();
  root_.reset();
  ASSERT_EQ(GetRootWnd(), nullptr);
  CeMessageBox plain, layout;
  EXPECT_EQ(plain.CreateBox(77, L"Head", L"Body", MB_OK), CE_E_FAIL);
  EXPECT_EQ(layout.LoadLayout(77, L"Head", L"Body", MB_OK, Section("message_box")), CE_E_FAIL);
  EXPECT_FALSE(plain.IsCreated());
  EXPECT_FALSE(layout.IsCreated());
  EXPECT_FALSE(layout.FirstButton().IsCreated());
}

TEST_F(MessageBoxTest, TextsAndCaptionsAreTranslated) {
  // Each line of the block is a "key|translation" pair. The length passed is in bytes and leaves
  // out the terminator. The captions and the head are looked up in it.
  const std::u16string text = u"Yes|Oui\nNo|Non\ngreeting|Bonjour\n";
  auto* block = static_cast<char16_t*>(EMemAlloc(static_cast<uint32_t>((text.size() + 1) * 2)));
  std::memcpy(block, text.c_str(), (text.size() + 1) * 2);
  ASSERT_NE(GetLocalizer(0), nullptr);
  GetLocalizer(0)->ParseLanguageText(block, static_cast<int32_t>(text.size() * 2));
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, L"greeting", L"greeting", MB_YESNO), 0);
  CString caption;
  box->FirstButton().GetText(caption);
  EXPECT_EQ(caption, CString(L"Oui"));
  box->SecondButton().GetText(caption);
  EXPECT_EQ(caption, CString(L"Non"));
  EXPECT_EQ(box->HeadText().m_strText, CString(L"Bonjour"));
}

// The box's answers lie side by side: Left and Right move between them, and
// nothing leads out of the box.
TEST_F(MessageBoxTest, DirectionKeysMoveBetweenTheAnswers) {
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_YESNO), 0);
  CeWnd* first = &box->FirstButton();
  CeWnd* second = &box->SecondButton();
  struct Step {
    int32_t code;
    int32_t result;
    CeWnd* focus;
  };
  // CreateBox focuses the first answer. Right reaches the second and stays there, and Down stays
  // too. Left comes back and stays, and Up stays. NEXT_AREA is consumed without moving, while
  // THIRD and SELECT return 0.
  EXPECT_EQ(GetFocusWnd(), first) << "the box opens with its first answer focused";
  const Step steps[] = {{CE_KEY_RIGHT, 1, second}, {CE_KEY_RIGHT, 1, second},     {CE_KEY_DOWN, 1, second},
                        {CE_KEY_LEFT, 1, first},   {CE_KEY_LEFT, 1, first},       {CE_KEY_UP, 1, first},
                        {CE_KEY_NEXT_AREA, 1, first}, {CE_KEY_THIRD, 0, first}, {CE_KEY_SELECT, 0, first}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.code);
    EXPECT_EQ(box->OnKeyDown(s.code), s.result);
    EXPECT_EQ(GetFocusWnd(), s.focus);
  }
}

// The check box above the answers is reached by Up, and left by Down.
TEST_F(MessageBoxTest, TheCheckBoxAboveTheAnswersIsReachedByArrows) {
  CeMessageBox* box = NewBox();
  box->m_strCheckBoxText = L"Remember";
  ASSERT_EQ(box->LoadLayout(77, L"Head", L"Body", MB_OKCANCEL, Section("message_box")), 0);
  std::vector<CeWnd*> seen;
  // With the layout's check box present, Right reaches the second answer, Up the check box, and
  // Down from the check box lands on the first answer.
  for (int32_t code : {CE_KEY_RIGHT, CE_KEY_UP, CE_KEY_DOWN}) {
    box->OnKeyDown(code);
    seen.push_back(GetFocusWnd());
  }
  EXPECT_EQ(seen, (std::vector<CeWnd*>{&box->SecondButton(), &box->m_CheckBox, &box->FirstButton()}));
}

// The focus stays in the box while it is up: the focus it found, or one a
// screen behind asks for meanwhile, is given back when the box goes.
TEST_F(MessageBoxTest, TheFocusStaysInTheBoxAndComesBackWhenItGoes) {
  ProbeWnd behindA("a"), behindB("b");
  behindA.Open(root_.get(), {0, 0, 10, 10});
  behindB.Open(root_.get(), {0, 20, 10, 30});
  // The box remembers this focus at creation and gives it back when it is destroyed.
  SetFocus(&behindA);
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_YESNO), 0);
  EXPECT_EQ(GetFocusWnd(), &box->FirstButton());
  ::Destroy(box, 0);
  EXPECT_EQ(GetFocusWnd(), &behindA) << "the focus the box found";

  box = NewBox();
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_YESNO), 0);
  // A focus request made while the box is up is held back and replaces the remembered focus.
  SetFocus(&behindB);
  EXPECT_EQ(GetFocusWnd(), &box->FirstButton()) << "a window behind waits";
  EXPECT_EQ(box->OnKeyDown(CE_KEY_RIGHT), 1);
  EXPECT_EQ(GetFocusWnd(), &box->SecondButton());
  ::Destroy(box, 0);
  EXPECT_EQ(GetFocusWnd(), &behindB) << "the focus asked for meanwhile";
}

// Escape answers a box opened from the second of two buttons: the focus goes
// back to that second button, not to the first control of the screen.
TEST_F(MessageBoxTest, EscapeGivesTheFocusBackToTheControlThatOpenedTheBox) {
  // Focus starts on `second`. BackOut answers Yes-No with IDNO, returns true, and gives the focus
  // back to `second`; the next frame does not move it.
  ProbeWnd first("first"), second("second");
  first.Open(root_.get(), {0, 0, 10, 10});
  second.Open(root_.get(), {20, 0, 30, 10});
  SetFocus(&second);
  auto* box = new CeMessageBox;
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_YESNO), 0);
  box->m_pNotify = receiver_.get();
  box->m_bAutoClose = 1;
  Frame();
  ASSERT_TRUE(GetFocusWnd() == &box->FirstButton() || GetFocusWnd() == &box->SecondButton());
  ASSERT_TRUE(box->BackOut());
  EXPECT_EQ(receiver_->results, (std::vector<int32_t>{IDNO}));
  EXPECT_EQ(GetFocusWnd(), &second);
  Frame();
  EXPECT_EQ(GetFocusWnd(), &second) << "the settling of a lost focus leaves it there";
}

// An answer that held the focus and went away leaves the box's keys on
// the answer it opened on by the next tick, not on nothing.
TEST_F(MessageBoxTest, TheFocusLostWithAnAnswerComesBackToTheFirstAnswer) {
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_YESNO), 0);
  ASSERT_EQ(box->OnKeyDown(CE_KEY_RIGHT), 1);
  ASSERT_EQ(GetFocusWnd(), &box->SecondButton());
  // Destroying the focused answer leaves no focus; the next Tick puts it on the first answer.
  box->SecondButton().Destroy(0);
  EXPECT_EQ(GetFocusWnd(), nullptr);
  Tick();
  EXPECT_EQ(GetFocusWnd(), &box->FirstButton());
}

TEST_F(MessageBoxTest, DisabledFirstButtonPassesTheFocusOn) {
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_YESNO), 0);
  // With the first answer disabled and the focus cleared, Right lands on the second answer.
  box->FirstButton().SetState(CE_BS_DISABLED, 0);
  SetFocus(nullptr);
  EXPECT_EQ(box->OnKeyDown(CE_KEY_RIGHT), 1);
  EXPECT_EQ(GetFocusWnd(), &box->SecondButton());
}

TEST_F(MessageBoxTest, ShowSoundPlaysOnTheFirstTickOnly) {
  CeMessageBox* box = NewBox();
  // The show sound loads from the layout and plays at volume 50 on the first Tick. After the fake
  // playback ends, three more ticks add no second play call.
  ASSERT_EQ(box->LoadLayout(77, L"Head", L"Body", MB_OK, Section("message_box")), 0);
  ASSERT_TRUE(box->m_sndShow.IsLoaded());
  Audio().ClearCalls();
  Tick();
  EXPECT_TRUE(box->m_sndShow.IsPlaying());
  EXPECT_EQ(box->m_sndShow.GetVolume(1), 50);
  Audio().Finish(-1);
  Tick(3);
  EXPECT_EQ(Audio().CountCalls("play"), 1);

  CeMessageBox* plain = NewBox();
  ASSERT_EQ(plain->CreateBox(78, L"Head", L"Body", MB_OK), 0);
  EXPECT_FALSE(plain->m_sndShow.IsLoaded()) << "a plain box has no sound";
}

TEST_F(MessageBoxTest, PaintDimsEverythingAndDrawsThePlainBox) {
  // Root grey 200 is dimmed to about 100. Inside the box, the bottom-left pixel is the black
  // outline, next to it is the frame colour, and near the top is the head band colour.
  root_->fill = true;
  root_->fillColor = ERgb(200, 200, 200);
  CeMessageBox* box = NewBox();
  ASSERT_EQ(box->CreateBox(77, nullptr, nullptr, MB_OK), 0);
  Frame();
  const ECOLOR outside = Pixel(5, 5);
  EXPECT_NEAR(static_cast<int>(ERed(outside)), 100, 2) << "dimmed by half";
  const efcRect r = box->GetScreenRect();
  EXPECT_EQ(Pixel(r.left, r.bottom - 1), 0u) << "outline";
  EXPECT_EQ(Pixel(r.left + 1, r.bottom - 2), ERgb(0x94, 0x9E, 0xBD));
  EXPECT_EQ(Pixel(r.left + 1, r.top + 1), ERgb(0xBC, 0xC6, 0xE5)) << "head band";
}

TEST_F(MessageBoxTest, DestroyingTheBoxRepaintsWhatWasDimmed) {
  // Deleting the box after a frame marks the whole 480 x 800 root dirty in one rect, since the
  // dimming covered all of it.
  auto* box = new CeMessageBox;
  ASSERT_EQ(box->CreateBox(77, L"Head", L"Body", MB_OK), 0);
  Frame();
  box->DeleteWnd();
  const efcRect* rects = nullptr;
  ASSERT_EQ(root_->GetDirtyRects(&rects), 1);
  EXPECT_EQ(rects[0], (efcRect{0, 0, 480, 800}));
}

}  // namespace
}  // namespace tovali::test
