// The trainer's box: the stack of shown entries, alternate texts and links,
// placeholders, the top bar's help button, panels that cannot be built,
// layout heights and button placement, sliding and the decision to slide,
// keys, and closing at once.
#include "app/trainer_msgbox.h"

#include <algorithm>
#include <string>

#include "foundation/result_codes.h"
#include "platform/debug.h"
#include "platform/audio.h"
#include "platform/memory.h"
#include "resources/sound.h"
#include "resources/localizer.h"
#include "tests/app/trainer_test_support.h"

namespace tovali::test {
namespace {

using TrainerMsgBoxTest = TrainerTest;

// Showing the entry already on top changes nothing. Showing another slot pushes it and puts its
// text in the scroller. Each HideMsg pops one entry and restores the one below. After the last pop
// the box stays shown until a tick ends its slide out.
TEST_F(TrainerMsgBoxTest, ANewMessageGoesOverTheOldOneWhichComesBackOnHide) {
  MakeTrainer();
  Prepare(0, "text_a");
  Prepare(2, "text_b");
  box().ShowMsg(0);
  // The second ShowMsg(0) finds slot 0 already on top and leaves the stack at one entry.
  box().ShowMsg(0);
  EXPECT_EQ(box().GetStackSize(), 1) << "the entry on top is not pushed again";
  box().ShowMsg(2);
  ASSERT_EQ(box().GetStackSize(), 2);
  EXPECT_EQ(FirstItemText(), L"Second");

  box().HideMsg();
  EXPECT_EQ(box().GetStackSize(), 1);
  EXPECT_EQ(box().GetTopEntry(), 0);
  // The placeholder is still raw here because no @SCORE value was added for slot 0.
  EXPECT_EQ(FirstItemText(), L"First @SCORE");
  EXPECT_TRUE(box().IsShown());

  box().HideMsg();
  // One tick is enough to finish hiding in this fixture. Before it, IsShown would still be true.
  Tick(1);
  EXPECT_FALSE(box().IsShown()) << "the last entry slides out";
  EXPECT_EQ(box().GetStackSize(), 0);
  // The slot's shown counter goes back to zero once the box has closed.
  EXPECT_EQ(box().GetSlot(0)->shown, 0);
  EXPECT_EQ(trainer_->m_rcWnd, trainer_->GetSavedRect()) << "the trainer shrinks back";
  EXPECT_NE(GetModalTop(), trainer_.get());
}

// Showing stretches the trainer to the screen's bottom, makes it the modal top and pauses the game
// and then the menu, in that order.
TEST_F(TrainerMsgBoxTest, ShowingCoversTheScreenAndPausesGameAndMenu) {
  MakeTrainer();
  Prepare(0, "text_a");
  // Clearing the recorded host calls first means only the calls made by this ShowMsg are compared.
  host_.calls.clear();
  box().ShowMsg(0);
  EXPECT_EQ(trainer_->m_rcWnd.bottom, kScreenHeight);
  EXPECT_EQ(GetModalTop(), trainer_.get());
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"PauseGame", "PauseMenu"}));
  Tick(1);
  // The calls are cleared again so that only the hide's calls are counted.
  host_.calls.clear();
  box().HideMsg();
  Tick(1);
  ASSERT_GE(host_.calls.size(), 2u);
  // The game was running before the show, so the hide must not pause it. The last call made is the
  // menu's resume.
  EXPECT_EQ(host_.Count("PauseGame"), 0) << "the state before the show was running";
  EXPECT_EQ(host_.calls.back(), "ResumeMenu");
}

// A section set with the last argument 1 replaces the slot's text for the next show only. After
// that show the slot's own text returns.
TEST_F(TrainerMsgBoxTest, AnAlternateSectionIsShownOnce) {
  MakeTrainer();
  Prepare(0, "text_a");
  // Prepare gave slot 0 "text_a". This call stacks "text_b" on top as the one-time alternate.
  box().SetMsgText(0, Section("text_b"), 1);
  box().ShowMsg(0);
  EXPECT_EQ(FirstItemText(), L"Second");
  box().HideMsg();
  Tick(1);
  box().ShowMsg(0);
  EXPECT_EQ(FirstItemText(), L"First @SCORE");
}

// A link whose text starts with '^' is sent to the root window as a command string, carrying the
// same pointer. A link naming a known section replaces the shown text in place, and an unknown
// name is ignored.
TEST_F(TrainerMsgBoxTest, LinksSendCommandsOrOpenASectionInPlace) {
  MakeTrainer();
  Prepare(0, "text_a");
  box().ShowMsg(0);
  rootWnd().messages.clear();
  const char command[] = "^publish_btn";
  // The link text travels as the message's pointer-sized parameter, so the root receives the very
  // same address.
  SendMessage(&box(), CEM_LINK, nullptr, reinterpret_cast<intptr_t>(command));
  ASSERT_EQ(rootWnd().Codes(), std::vector<int32_t>{MSG_COMMAND_STRING});
  EXPECT_EQ(rootWnd().messages[0].p, reinterpret_cast<intptr_t>(command));

  const char unknown[] = "no_such_section";
  SendMessage(&box(), CEM_LINK, nullptr, reinterpret_cast<intptr_t>(unknown));
  // The unknown section leaves the first item's text as it was.
  EXPECT_EQ(FirstItemText(), L"First @SCORE");

  const char section[] = "text_b";
  SendMessage(&box(), CEM_LINK, nullptr, reinterpret_cast<intptr_t>(section));
  EXPECT_EQ(FirstItemText(), L"Second");
  EXPECT_EQ(box().GetStackSize(), 1) << "the linked text replaces the shown one";
  box().HideMsg();
  Tick(1);
  EXPECT_FALSE(box().IsShown());
}

// A message refreshed in place (emptied and shown again with the same text,
// new values filled in, as the login editor after the keyboard) keeps the
// focus on the control it was on, built again with its id; another text
// opens on its forward button, as every message does.
TEST_F(TrainerMsgBoxTest, AMessageRefreshedInPlaceKeepsTheFocusOnItsControl) {
  // The lambda rebuilds slot 0 from scratch each time: it empties the slot, adds both placeholder
  // values, sets the text and a centred closing OK, shows the slot and runs one frame so the
  // controls exist before the focus is checked.
  MakeTrainer();
  auto fill = [this](const char* section, const wchar_t* password) {
    box().ClearMsg(0);
    box().AddMsgParam(0, L"@LOGIN", L"ann", -1);
    box().AddMsgParam(0, L"@PASSWORD", password, -1);
    Prepare(0, section);
    box().SetMsgBackBtn(0, 1, nullptr, L"OK", 1, 0, ETrainerButtonRole::kCloses);
    box().ShowMsg(0);
    Frame();
  };
  fill("text_fields", L"");
  CeScrollWnd* scroller = box().GetScroller();
  // The password field is the second item, so its id is one above the first item id.
  CeWnd* password = scroller->FindItemById(CE_SW_FIRST_ITEM_ID + 1);
  ASSERT_NE(password, nullptr);
  ASSERT_EQ(GetFocusWnd(), box().GetRightButton()) << "a message opens on its forward button";
  // Focus must first enter the scroller's tab stop before the scroller can hand it to one of its
  // own items.
  trainer_->EnterTabStop(scroller);
  ASSERT_TRUE(scroller->TakeFocusFor(password));
  ASSERT_EQ(GetFocusWnd(), password);

  // Same section, new password value: the field is built again, so its window may differ. The test
  // looks it up by id again instead of reusing the old pointer.
  fill("text_fields", L"********");
  CeWnd* again = scroller->FindItemById(CE_SW_FIRST_ITEM_ID + 1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetFocusWnd(), again) << "the same field, built again";

  // A different section does not carry the focus over, so the message opens on its forward button.
  fill("text_a", L"");
  EXPECT_EQ(GetFocusWnd(), box().GetRightButton()) << "another text";
}

// The fourth argument of AddMsgParam is the font code that the item holding the placeholder takes
// on. Here 7 becomes the text item's m_nFontCode.
TEST_F(TrainerMsgBoxTest, PlaceholdersAreReplacedAndTheirFontApplied) {
  MakeTrainer();
  Prepare(0, "text_a");
  box().AddMsgParam(0, L"@SCORE", L"42", 7);
  box().ShowMsg(0);
  EXPECT_EQ(FirstItemText(), L"First 42");
  auto* item = static_cast<CeText*>(box().GetScroller()->GetItem(0));
  EXPECT_EQ(item->m_nFontCode, 7);
}

TEST_F(TrainerMsgBoxTest, TextsAndCaptionsAreTranslatedBeforeTheirPlaceholdersAreFilled) {
  // Keys of this test only, so the process-wide language table stays as
  // other tests expect it.
  const std::u16string language = u"trainer_test_hello|Hello @NAME!\r\ntrainer_test_go|Go on\r\n";
  // The buffer holds the UTF-16 text plus a terminating zero, which is why it takes (size + 1) * 2
  // bytes.
  auto* text = static_cast<char16_t*>(EMemAlloc(static_cast<uint32_t>((language.size() + 1) * 2)));
  std::copy(language.begin(), language.end(), text);
  text[language.size()] = 0;
  ASSERT_NE(GetLocalizer(0), nullptr);
  // The length passed is in bytes and leaves out the terminator.
  GetLocalizer(0)->ParseLanguageText(text, static_cast<int32_t>(language.size() * 2));
  // The section's only item has a translation key as its value, not text to show.
  Layout(R"(
[greeting]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = trainer_test_hello
)");
  MakeTrainer();
  box().ClearMsg(0);
  box().SetMsgText(0, Section("greeting"), 0);
  box().AddMsgParam(0, L"@NAME", L"Ann", -1);
  box().SetMsgNextBtn(0, 1, nullptr, L"trainer_test_go", 0, 1, ETrainerButtonRole::kForward);
  box().ShowMsg(0);
  // The key must be translated first: "Hello @NAME!" then has @NAME replaced by "Ann". The caption
  // key "trainer_test_go" likewise comes back as "Go on".
  EXPECT_EQ(FirstItemText(), L"Hello Ann!");
  CString caption;
  box().GetRightButton()->GetText(caption);
  EXPECT_EQ(caption, CString(L"Go on"));
}

// Each button answers its own target window. The message's p is the id given for that button (4242
// for next, 4343 for back), and n is the button that was pressed.
TEST_F(TrainerMsgBoxTest, ButtonsAnswerTheirTargetWithTheSlotsId) {
  MakeTrainer();
  OwnerWnd target;
  target.Create(77, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
  // The extra Prepare arguments set the forward button's target and id, as the p checked below
  // shows.
  Prepare(0, "text_a", &target, 4242);
  box().SetMsgBackBtn(0, 1, &target, nullptr, 4343, 0, ETrainerButtonRole::kGoesBack);
  box().ShowMsg(0);
  // The tick lets the box settle before its buttons are pressed.
  Tick(1);
  SendMessage(&box(), CEM_COMMAND, box().GetRightButton(), MSG_TRAINER_NEXT);
  SendMessage(&box(), CEM_COMMAND, box().GetLeftButton(), MSG_TRAINER_BACK);
  ASSERT_EQ(target.Codes(), (std::vector<int32_t>{MSG_TRAINER_NEXT, MSG_TRAINER_BACK}));
  EXPECT_EQ(target.messages[0].p, 4242);
  EXPECT_EQ(target.messages[0].n, reinterpret_cast<intptr_t>(box().GetRightButton()));
  EXPECT_EQ(target.messages[1].p, 4343);
}

// The top bar's help button is enabled exactly when slot 1 has a text and either the box is closed
// or slot 1 itself is the entry shown. A pressed button is not touched by these updates.
TEST_F(TrainerMsgBoxTest, HelpButtonFollowsSlotOne) {
  MakeTrainer();
  CeButton* help = top().GetHelpButton();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->GetState(), CE_BS_DISABLED) << "no help before a game offers it";

  box().SetMsgText(1, Section("help_text"), 0);
  EXPECT_EQ(help->GetState(), CE_BS_NORMAL);
  box().SetMsgText(0, Section("text_a"), 0);
  // Setting slot 0's text disables help again, even though slot 1 still has a text.
  EXPECT_EQ(help->GetState(), CE_BS_DISABLED) << "another slot's text";
  box().ShowMsg(1);
  EXPECT_EQ(help->GetState(), CE_BS_NORMAL) << "slot 1 itself shown";
  box().ShowMsg(0);
  EXPECT_EQ(help->GetState(), CE_BS_DISABLED) << "another entry shown";
  // Two hides empty the stack: slot 0 first, then slot 1.
  box().HideMsg();
  box().HideMsg();
  Tick(1);
  EXPECT_EQ(help->GetState(), CE_BS_NORMAL) << "box closed, slot 1 has a text";

  // SetState's second argument is 0 in both calls, and the state read back is the one that was
  // set.
  help->SetState(CE_BS_PRESSED, 0);
  box().ClearMsg(1);
  EXPECT_EQ(help->GetState(), CE_BS_PRESSED) << "a pressed button is left alone";
  help->SetState(CE_BS_NORMAL, 0);
  box().ClearMsg(1);
  EXPECT_EQ(help->GetState(), CE_BS_DISABLED);
}

// Valid slot numbers run from 0 to 3. Larger numbers make every call below a no-op: the slot reads
// as empty, no slot pointer is returned and nothing is shown.
TEST_F(TrainerMsgBoxTest, SlotNumbersAboveThreeAreIgnored) {
  MakeTrainer();
  box().SetMsgText(4, Section("text_a"), 0);
  box().AddMsgParam(7, L"@A", L"b", -1);
  EXPECT_TRUE(box().IsMsgEmpty(4));
  EXPECT_EQ(box().GetSlot(4), nullptr);
  box().ShowMsg(4);
  EXPECT_FALSE(box().IsShown());
  EXPECT_EQ(box().GetStackSize(), 0);
}

// None of these panel kinds has a factory registered at this point, so showing any of them pushes
// nothing and shows nothing. Each one writes a message to the debug log.
TEST_F(TrainerMsgBoxTest, PanelsThatCannotBeBuilt) {
  MakeTrainer();
  // The capture is cleared first so the search below only sees output from this loop.
  EDebugClearCapture();
  for (int32_t kind : {TP_SELECT_PROFILE, TP_OPTIONS, TP_RESULTS, TP_AWARDS, TP_PROFILE_ACTIONS, TP_PUBLISH}) {
    box().ShowMsg(kind);
    EXPECT_FALSE(box().IsShown()) << kind << ": not part of this program, nothing shown";
    EXPECT_EQ(box().GetStackSize(), 0) << kind;
  }
  EXPECT_NE(EDebugCaptured().find("panel -2 is not available"), std::string::npos);

  // The extra menu without its section fails to build: the kind is still
  // pushed and the box shows an empty scroller.
  box().ShowMsg(TP_EX_MENU);
  EXPECT_TRUE(box().IsShown());
  EXPECT_EQ(box().GetTopEntry(), TP_EX_MENU);
  // The failed build leaves the scroller with no items at all.
  EXPECT_EQ(box().GetScroller()->GetItemCount(), 0);
  box().HideMsg();
  Tick(1);
  EXPECT_FALSE(box().IsShown());
}

// A panel of any kind whose buttons are what it states, not what the kind's
// own panel would have.
class StatingPanel : public CeWnd, public CTrainerPanel {
 public:
  // Each test sets both static fields before it registers the panel, because they outlive any
  // single test.
  static inline CeWnd* backTarget = nullptr;
  static inline bool builds = true;

  CeWnd* Window() override { return this; }
  // Returning 0 when builds is false is how a test makes the panel fail to build.
  int32_t CreateControls(CeScrollWnd*, const STrainerMsgSlot&) override { return builds ? 1 : 0; }
  void AdjustLayout() override {}
  // Only a back button is stated, aimed at backTarget. showsSlot0 asks the box to count slot 0 as
  // shown.
  STrainerPanelButtons StateButtons(CeWnd*, const STrainerMsgSlot&) override {
    STrainerPanelButtons buttons;
    buttons.back = TrainerButton(L"Back", ETrainerButtonRole::kGoesBack, backTarget, 0);
    buttons.showsSlot0 = true;
    return buttons;
  }
};

// With a factory registered for TP_AWARDS, the box builds the panel and uses the buttons it
// states. The result is a back button only, whose command goes to the test's target.
TEST_F(TrainerMsgBoxTest, APanelStatesItsOwnButtons) {
  MakeTrainer();
  OwnerWnd target;
  target.Create(77, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
  StatingPanel::backTarget = &target;
  StatingPanel::builds = true;
  // The factory ignores its argument and returns a new StatingPanel each time the kind is shown.
  RegisterTrainerPanel(TP_AWARDS, [](int32_t) -> CTrainerPanel* { return new StatingPanel; });
  box().ShowMsg(TP_AWARDS);
  ASSERT_NE(box().GetPanelWindow(), nullptr);
  EXPECT_TRUE(box().GetLeftButton()->m_bShown);
  EXPECT_FALSE(box().GetRightButton()->m_bShown) << "the awards' own OK is not the box's to add";
  // The slot's counter becomes 1 because the panel set showsSlot0.
  EXPECT_EQ(box().GetSlot(0)->shown, 1);
  SendMessage(&box(), CEM_COMMAND, box().GetLeftButton(), MSG_TRAINER_BACK);
  EXPECT_EQ(target.Codes(), std::vector<int32_t>{MSG_TRAINER_BACK});
}

// Even when the panel fails to build, the buttons already in place stay: slot 0's Next is still
// shown and no Back appears. Slot 0 is still counted as shown once.
TEST_F(TrainerMsgBoxTest, APanelThatFailsKeepsTheButtonsYetCountsSlotZeroShown) {
  MakeTrainer();
  Prepare(0, "text_a");
  // Showing and hiding slot 0 first leaves its shown counter at zero, so the 1 checked at the end
  // comes only from the failed panel.
  box().ShowMsg(0);
  box().HideMsg();
  Tick(1);
  ASSERT_EQ(box().GetSlot(0)->shown, 0);
  StatingPanel::backTarget = nullptr;
  StatingPanel::builds = false;
  RegisterTrainerPanel(TP_RESULTS, [](int32_t) -> CTrainerPanel* { return new StatingPanel; });
  box().ShowMsg(TP_RESULTS);
  EXPECT_EQ(box().GetPanelWindow(), nullptr);
  EXPECT_TRUE(box().GetRightButton()->m_bShown) << "slot 0's Next stays";
  EXPECT_FALSE(box().GetLeftButton()->m_bShown);
  EXPECT_EQ(box().GetSlot(0)->shown, 1);
}

// Pressing the right button under the extra menu pops the menu and returns to the message beneath
// it. The message's target gets nothing.
TEST_F(TrainerMsgBoxTest, TheRightButtonUnderTheExtraMenuHidesWithoutAnswering) {
  MakeTrainer();
  OwnerWnd target;
  target.Create(77, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
  Prepare(0, "text_a", &target, 1);
  box().ShowMsg(0);
  box().ShowMsg(TP_EX_MENU);
  SendMessage(&box(), CEM_COMMAND, box().GetRightButton(), MSG_TRAINER_NEXT);
  EXPECT_TRUE(target.messages.empty());
  EXPECT_EQ(box().GetTopEntry(), 0) << "the message under the menu comes back";
}

// The scroller's height is kept between 60 and 300. Inside that range it is the content height
// plus one, and the width narrows from 400 to 380 when the scroll bar is needed.
TEST_F(TrainerMsgBoxTest, ScrollerHeightFollowsTheContent) {
  struct Case {
    const char* section;
    int32_t height;
    int32_t width;
    bool bar;
  };
  // min_max_scroll_size: 380 with the bar, 400 without, heights 60 .. 300.
  const Case cases[] = {
      {"text_a", 60, 400, false},   // 40 high: the minimum
      {"text_b", 101, 400, false},  // 100 high: content + 1
      {"text_tall", 300, 380, true},
  };
  MakeTrainer();
  for (const Case& c : cases) {
    Prepare(0, c.section);
    box().ShowMsg(0);
    Tick(1);
    CeScrollWnd* scroller = box().GetScroller();
    EXPECT_EQ(scroller->GetHeight(), c.height) << c.section;
    EXPECT_EQ(scroller->GetWidth(), c.width) << c.section;
    EXPECT_EQ(box().GetUpArrow()->m_bShown != 0, c.bar) << c.section;
    EXPECT_EQ(box().GetBarBackImage()->m_bShown != 0, c.bar) << c.section;
    // A text built for the wide scroller is built again for the narrow one.
    EXPECT_EQ(scroller->GetItem(0)->GetWidth(), c.width) << c.section;
    // The buttons sit on the first odd line at least 6 pixels below.
    int32_t y = 2 * ((scroller->m_rcWnd.bottom + 6) / 2) + 1;
    EXPECT_EQ(box().GetRightButton()->m_rcWnd.top, y) << c.section;
    // The box ends 5 pixels below its buttons.
    EXPECT_EQ(box().GetHeight(), box().GetRightButton()->m_rcWnd.bottom + 5) << c.section;
    // Clearing the slot and closing at once make the next case start from an empty, closed box.
    box().ClearMsg(0);
    box().CloseMsgBoxNow();
  }
}

// Without any list keys, the scroller takes the pattern's default speeds, the default selection
// frame colour, no item sound, the box's up-arrow id and the box's scroll bar.
TEST_F(TrainerMsgBoxTest, ScrollerTakesTheListKeysOfTheBoxSection) {
  // Bare section: the pattern's defaults, the list's own selection colour.
  MakeTrainer();
  CeScrollWnd* scroller = box().GetScroller();
  ASSERT_NE(scroller, nullptr);
  EXPECT_EQ(scroller->m_speedV.firstStep, 2);
  EXPECT_EQ(scroller->m_speedV.fastStep, 10);
  // A default-constructed scroller supplies the expected selection colour, so the test does not
  // hard-code it.
  EXPECT_EQ(scroller->m_clrSelFrame, CeScrollWnd().m_clrSelFrame);
  EXPECT_EQ(scroller->m_pItemSound, nullptr);
  EXPECT_EQ(scroller->m_aArrowId[0], IDC_TRAINER_SCROLL_UP);
  EXPECT_EQ(scroller->m_apBar[0], box().GetScrollBar());

  // The old trainer is destroyed, its queued windows flushed and the layout freed, so that
  // MakeTrainer reads the extra keys into a fresh layout.
  trainer_.reset();
  FlushDestroyQueue();
  layout_.FreeAll();
  MakeTrainer(
      "scroller_wnd_scroll_speed = 4 12 20 90\nscroller_bar_back = 11006 2 0 0\nscroller_bar_back_rect = 2 0 16 100\n"
      "scroller_wnd_BtnSoundRCID = 40001\n");
  scroller = box().GetScroller();
  // The four speed values fill firstStep, fastStep, framesBeforeFast and maxFrames, in that order.
  EXPECT_EQ(scroller->m_speedV.firstStep, 4);
  EXPECT_EQ(scroller->m_speedV.fastStep, 12);
  EXPECT_EQ(scroller->m_speedV.framesBeforeFast, 20);
  EXPECT_EQ(scroller->m_speedV.maxFrames, 90);
  // The bar back rect is read as x, y, width, height: 2 0 16 100 becomes the track {2, 0, 18,
  // 100}.
  EXPECT_EQ(box().GetScrollBar()->m_rcTrack, (efcRect{2, 0, 18, 100}));
  EXPECT_NE(scroller->m_pItemSound, nullptr);
}

// The box's arrows are the pen's way through a text too long for it. Each
// tap scrolls a step, a quarter of the view as Up and Down do (held
// scrolling alone would move a tap by a pixel or two), also when the
// release comes in the press's frame, as a click in a window does; the
// other arrow brings back the very picture the text left. Held on, an arrow
// goes on past its step at the held speed.
TEST_F(TrainerMsgBoxTest, EachTapOfAnArrowScrollsTheTextAStepAndTheOtherBringsItBack) {
  // The box needs two frames after it is shown before the arrows are drawn and can be tapped.
  MakeTrainer();
  Prepare(0, "text_tall");
  box().ShowMsg(0);
  Frame(2);
  CeScrollWnd* scroller = box().GetScroller();
  ASSERT_TRUE(box().GetDownArrow()->m_bShown);
  // A step is a quarter of the scroller's height: for the 300-high tall text it is 75.
  const int32_t step = scroller->GetHeight() / 4;
  ASSERT_GT(step, 2);
  auto boxPicture = [this] {
    std::vector<ECOLOR> pixels;
    // The picture covers the box's 320 rows from its top at 96, across the full 480-pixel width.
    for (int32_t y = 96; y < 96 + 320; ++y) {
      for (int32_t x = 0; x < 480; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  };
  auto settle = [this, scroller] {
    // Frames run while a scroll is still pending, up to 60. One more frame then draws the final
    // position.
    for (int32_t frames = 0; frames < 60 && scroller->m_bScrollRequested; ++frames) Frame();
    Frame();
  };
  const std::vector<ECOLOR> start = boxPicture();
  // The arrows' rectangles in the layout, under the box's top at 96.
  const efcPoint down{450, 96 + 115};
  const efcPoint up{450, 96 + 5};
  struct Case {
    const char* what;
    efcPoint arrow;
    int32_t pos;
  };
  const Case cases[] = {
      {"down a step", down, step},
      {"down another", down, 2 * step},
      {"up a step", up, step},
      {"up to the top", up, 0},
      {"up at the top stays", up, 0},
  };
  // The picture matches the starting one only when the position is back at 0. This shows that the
  // up arrow undoes exactly what the down arrow did.
  for (const Case& c : cases) {
    Tap(c.arrow.x, c.arrow.y);
    settle();
    EXPECT_EQ(scroller->GetScrollInfo(0)->pos, c.pos) << c.what;
    EXPECT_EQ(boxPicture() == start, c.pos == 0) << c.what;
  }

  PenDown(down.x, down.y);
  // Twenty held frames carry the text further than one step would.
  Frame(20);
  const int32_t held = scroller->GetScrollInfo(0)->pos;
  EXPECT_GT(held, step) << "held on past its step";
  PenUp(down.x, down.y);
  settle();
  EXPECT_EQ(scroller->GetScrollInfo(0)->pos, held) << "and no further once released";
}

// Presses of Down and Up and taps of the arrows that come while a step runs
// each aim a step beyond where the text is going, whichever way: every one
// counts, however quickly it follows the one before.
TEST_F(TrainerMsgBoxTest, TapsAndKeysInsideOneStepAddUp) {
  // Each key press or tap made while a step is still running aims one step beyond that step's
  // goal, whichever way it points.
  MakeTrainer();
  Prepare(0, "text_tall");
  box().ShowMsg(0);
  Frame(2);
  CeScrollWnd* scroller = box().GetScroller();
  const int32_t step = scroller->GetHeight() / 4;
  ASSERT_GT(step, 2);
  auto settle = [this, scroller] {
    for (int32_t frames = 0; frames < 60 && scroller->m_bScrollRequested; ++frames) Frame();
    Frame();
  };
  // Up from the answer goes into the text; then the keys step it.
  ASSERT_EQ(trainer_->OnKeyDown(CE_KEY_UP), 1);
  ASSERT_EQ(GetFocusWnd(), scroller);
  scroller->OnKeyDown(CE_KEY_DOWN);
  Frame();
  // After one frame the first step is still under way, so the second Down is pressed in the middle
  // of it.
  ASSERT_LT(scroller->GetScrollInfo(0)->pos, step) << "the first step runs";
  scroller->OnKeyDown(CE_KEY_DOWN);
  settle();
  EXPECT_EQ(scroller->GetScrollInfo(0)->pos, 2 * step) << "two Downs, one a frame into the step";
  scroller->OnKeyDown(CE_KEY_UP);
  scroller->OnKeyDown(CE_KEY_UP);
  settle();
  EXPECT_EQ(scroller->GetScrollInfo(0)->pos, 0) << "two Ups in one frame";
  // The text ends within its third step: a Down pressed after the one that
  // goes there, before the text is there, goes on to the answer.
  ASSERT_LT(scroller->GetScrollInfo(0)->max, 3 * step);
  for (int32_t press = 0; press < 3; ++press) scroller->OnKeyDown(CE_KEY_DOWN);
  // The three Downs made in one frame still leave the focus in the scroller.
  EXPECT_EQ(GetFocusWnd(), scroller);
  scroller->OnKeyDown(CE_KEY_DOWN);
  EXPECT_EQ(GetFocusWnd(), box().GetRightButton()) << "four Downs in one frame";
  settle();
  // Up brings the focus back into the scroller before it is scrolled back to the top.
  ASSERT_EQ(trainer_->OnKeyDown(CE_KEY_UP), 1);
  for (int32_t press = 0; press < 3; ++press) scroller->OnKeyDown(CE_KEY_UP);
  settle();
  ASSERT_EQ(scroller->GetScrollInfo(0)->pos, 0);

  const efcPoint down{450, 96 + 115};
  const efcPoint up{450, 96 + 5};
  Tap(down.x, down.y);
  Frame();
  ASSERT_LT(scroller->GetScrollInfo(0)->pos, step) << "the first step runs";
  Tap(down.x, down.y);
  settle();
  EXPECT_EQ(scroller->GetScrollInfo(0)->pos, 2 * step) << "two taps, one a frame into the step";
  Tap(up.x, up.y);
  Tap(up.x, up.y);
  Tap(down.x, down.y);
  settle();
  // From 2 * step, two Ups and one Down add up to a single step up.
  EXPECT_EQ(scroller->GetScrollInfo(0)->pos, step) << "three taps in one frame";
}

// With 2btn_mode on, the box switches to its pair of buttons only when both the back and next
// buttons are shown and neither is centred. Every other combination keeps the normal buttons.
TEST_F(TrainerMsgBoxTest, TwoButtonModeNeedsBothButtonsAndNoCentring) {
  struct Case {
    int32_t back;
    int32_t next;
    int32_t backCenter;
    int32_t nextCenter;
    bool twoButton;
  };
  const Case cases[] = {
      {1, 1, 0, 0, true}, {1, 1, 1, 0, false}, {1, 1, 0, 1, false}, {0, 1, 0, 0, false}, {1, 0, 0, 0, false}};
  MakeTrainer("2btn_mode = 1");
  for (const Case& c : cases) {
    box().ClearMsg(0);
    box().SetMsgText(0, Section("text_a"), 0);
    // The arguments after the shown flag are target, caption and id, then the centring flag and
    // the role.
    box().SetMsgBackBtn(0, c.back, nullptr, nullptr, 0, c.backCenter, ETrainerButtonRole::kGoesBack);
    box().SetMsgNextBtn(0, c.next, nullptr, nullptr, 0, c.nextCenter, ETrainerButtonRole::kForward);
    box().ShowMsg(0);
    // In two-button mode the right button is the pair's second button, not a normal one.
    EXPECT_EQ(box().GetRightButton() == box().GetTwoButtonModeButton(1), c.twoButton)
        << c.back << c.next << c.backCenter << c.nextCenter;
    if (c.twoButton) {
      // The pair meets in the middle of the box.
      EXPECT_EQ(box().GetLeftButton()->m_rcWnd.right, 240);
      EXPECT_EQ(box().GetRightButton()->m_rcWnd.left, 240);
      EXPECT_FALSE(box().GetNormalButton(1)->m_bShown);
    }
    box().CloseMsgBoxNow();
  }
}

// Two buttons of equal width split the free space into three equal gaps. A lone centred button
// sits in the middle. Example: a width of 480 with buttons of 100 gives gaps of 93, a left edge of
// 93 and a right button at 286.
TEST_F(TrainerMsgBoxTest, ButtonsShareTheWidthInThirdsOrCentre) {
  MakeTrainer();
  box().SetMsgText(0, Section("text_a"), 0);
  box().SetMsgBackBtn(0, 1, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  box().SetMsgNextBtn(0, 1, nullptr, nullptr, 0, 0, ETrainerButtonRole::kForward);
  box().ShowMsg(0);
  CeButton* left = box().GetLeftButton();
  CeButton* right = box().GetRightButton();
  // Both buttons are given the width of the larger one, which the third computed below depends on.
  ASSERT_EQ(left->GetWidth(), right->GetWidth()) << "both take the larger size";
  int32_t third = (box().GetWidth() - 2 * left->GetWidth()) / 3;
  EXPECT_EQ(left->m_rcWnd.left, third);
  EXPECT_EQ(right->m_rcWnd.left, 2 * third + left->GetWidth());
  box().CloseMsgBoxNow();

  // Closing at once keeps the slot's content, so it is cleared before the second layout.
  box().ClearMsg(0);
  box().SetMsgText(0, Section("text_a"), 0);
  box().SetMsgNextBtn(0, 1, nullptr, L"OK", 0, 1, ETrainerButtonRole::kCloses);
  box().ShowMsg(0);
  EXPECT_FALSE(box().GetLeftButton()->m_bShown);
  // For example, a 100-wide button in a 480-wide box starts at 190.
  EXPECT_EQ(right->m_rcWnd.left, (box().GetWidth() - right->GetWidth()) / 2) << "a single centred button";
}

// When sliding has been ruled out, the speed reads kNoSlide even though the layout asks for 100.
// Showing and hiding each finish on the first tick, as SettleBox's count shows.
TEST_F(TrainerMsgBoxTest, WithoutSlidingShowAndHideEndOnTheFirstTick) {
  MakeTrainer("slide_speed = 100");
  EXPECT_EQ(box().GetSlideSpeed(), CTrainerMsgBox::kNoSlide) << "the device decided: no sliding";
  Prepare(0, "text_a");
  box().ShowMsg(0);
  EXPECT_EQ(SettleBox(), 1);
  EXPECT_EQ(box().m_rcWnd.top, box().GetRestTop());
  box().HideMsg();
  EXPECT_EQ(SettleBox(), 1);
  EXPECT_FALSE(box().IsShown());
}

// A sliding box starts just above its resting place and ignores the pen (stylus mode 0) until it
// comes to rest. Sliding out returns it to its resting top, ready for the next show.
TEST_F(TrainerMsgBoxTest, SlidingInAndOutTakesSeveralTicksWithoutPenInput) {
  MakeSlidingTrainer("slide_speed = 20");
  Prepare(0, "text_a");
  box().ShowMsg(0);
  EXPECT_EQ(box().m_rcWnd.bottom, box().GetRestTop()) << "starts above its place, under the bar";
  EXPECT_EQ(box().m_nStylusMode, 0);
  Tick(1);
  EXPECT_TRUE(box().IsSliding());
  // SettleBox counts more than one tick here, so the slide really took several.
  EXPECT_GT(SettleBox(), 1);
  EXPECT_EQ(box().m_rcWnd.top, box().GetRestTop());
  EXPECT_EQ(box().m_nStylusMode, 1);
  box().HideMsg();
  EXPECT_GT(SettleBox(), 1);
  EXPECT_FALSE(box().IsShown());
  EXPECT_EQ(box().m_rcWnd.top, box().GetRestTop()) << "back at its place for the next show";
}

// A new entry starts its slide from the old box's bottom edge. It moves up when the new box is
// shorter, down when it is taller, and not at all when the heights are equal.
TEST_F(TrainerMsgBoxTest, AReplacingEntrySlidesFromTheOldBottomEdge) {
  struct Case {
    const char* second;
    int32_t sign;  // of the speed: up (-1), down (+1), none (0)
  };
  const Case cases[] = {{"text_a", -1}, {"text_tall", 1}, {"text_c", 0}};
  MakeSlidingTrainer();
  for (const Case& c : cases) {
    Prepare(0, "text_b");
    box().ShowMsg(0);
    SettleBox();
    int32_t oldBottom = box().m_rcWnd.bottom;
    Prepare(2, c.second);
    box().ShowMsg(2);
    EXPECT_EQ(box().m_rcWnd.bottom, oldBottom) << c.second;
    // The comparison expression turns the speed into its sign: -1, 0 or +1.
    EXPECT_EQ((box().GetSpeed() > 0) - (box().GetSpeed() < 0), c.sign) << c.second;
    if (c.sign == 0) {
      Tick(1);
      EXPECT_FALSE(box().IsSliding()) << "the same height ends on the first tick";
    }
    // Every case must come to rest at its place before the box is closed for the next one.
    SettleBox();
    EXPECT_EQ(box().m_rcWnd.top, box().GetRestTop()) << c.second;
    box().CloseMsgBoxNow();
  }
}

// The show and hide sounds, played through a recording audio back end.
class TrainerSoundTest : public TrainerTest {
 protected:
  // A recording audio back end is installed, and the two sound resources are put under their ids
  // before the pictures are opened. The speaker must open successfully before it is handed to the
  // sound layer.
  void SetUp() override {
    TrainerTest::SetUp();
    ESetAudioBackend(&audio_);
    pictures_[kShowSound] = "RIFF" + std::string(40, 's');
    pictures_[kHideSound] = "RIFF" + std::string(40, 'h');
    OpenPictures();
    SetSoundResources(&GetAppContext().m_Resource);
    ASSERT_EQ(speaker_.Open(22050, 16, 0, 0, 0), 0);
    SetSoundSpeaker(&speaker_);
  }
  // The base teardown runs first, and the sound caches, the speaker and the audio back end are
  // released after it.
  void TearDown() override {
    TrainerTest::TearDown();
    FreeSoundCaches();
    SetSoundSpeaker(nullptr);
    SetSoundResources(nullptr);
    speaker_.Close();
    ESetAudioBackend(nullptr);
  }
  static constexpr uint32_t kShowSound = 11010;
  static constexpr uint32_t kHideSound = 11011;
  // These ids are the same as kShowSound and kHideSound, so the box finds the sounds registered in
  // SetUp.
  static constexpr const char* kSoundKeys = "show_sound = 11010\nhide_sound = 11011\nslide_speed = 20";
  EFakeAudioBackend audio_;
  hssSpeaker speaker_;
};

// A slide's sound plays on its first moving tick, not when ShowMsg is called, and only once per
// slide.
TEST_F(TrainerSoundTest, SlidesPlayTheirSoundOnTheFirstMovingTick) {
  MakeSlidingTrainer(kSoundKeys);
  Prepare(0, "text_a");
  audio_.ClearCalls();
  box().ShowMsg(0);
  EXPECT_EQ(audio_.CountCalls("play"), 0);
  Tick(1);
  EXPECT_EQ(audio_.CountCalls("play"), 1) << "the show sound";
  SettleBox();
  EXPECT_EQ(audio_.CountCalls("play"), 1) << "once per slide";
  audio_.Finish(-1);
  box().HideMsg();
  Tick(1);
  EXPECT_EQ(audio_.CountCalls("play"), 2) << "the hide sound";
}

// In a trainer that does not slide, the show and the hide each end on their first tick, so neither
// sound ever plays.
TEST_F(TrainerSoundTest, SlidesEndingOnTheirFirstTickPlayNothing) {
  MakeTrainer(kSoundKeys);
  Prepare(0, "text_a");
  audio_.ClearCalls();
  box().ShowMsg(0);
  Tick(1);
  box().HideMsg();
  Tick(1);
  EXPECT_FALSE(box().IsShown());
  EXPECT_EQ(audio_.CountCalls("play"), 0);
}

// The decision is undecided at the start. The first finished slide sets it from the frame rate: 14
// fps turns sliding off (0) and 15 keeps it on (1).
TEST_F(TrainerMsgBoxTest, TheFirstFinishedSlideDecidesOnceByTheFrameRate) {
  struct Case {
    int32_t fps;
    int32_t decision;
  };
  const Case cases[] = {{14, 0}, {15, 1}};
  for (const Case& c : cases) {
    // The host fields are reset on every pass because each pass builds a new trainer that must
    // decide again.
    host_.allowSlide = -1;
    host_.fps = c.fps;
    MakeTrainer();
    EXPECT_EQ(box().GetSlideSpeed(), 100);
    Prepare(0, "text_a");
    box().ShowMsg(0);
    SettleBox();
    EXPECT_EQ(box().GetSlidingDecision(), c.decision) << c.fps;
    EXPECT_EQ(box().GetSlideSpeed(), c.decision ? 100 : CTrainerMsgBox::kNoSlide) << c.fps;
    // The frame rate is flipped to the other side of the threshold. An unchanged decision then
    // shows that it was not measured a second time.
    host_.fps = c.decision ? 1 : 60;
    box().HideMsg();
    SettleBox();
    EXPECT_EQ(box().GetSlidingDecision(), c.decision) << "never measured again";
    trainer_.reset();
  }
}

// Clearing the slot while it slides in empties the slot and the stack, but the text already built
// stays in the scroller.
TEST_F(TrainerMsgBoxTest, ClearingTheShownSlotWhileSlidingKeepsItsContent) {
  MakeSlidingTrainer("slide_speed = 20");
  Prepare(0, "text_a");
  box().ShowMsg(0);
  Tick(1);
  ASSERT_TRUE(box().IsSliding());
  box().ClearMsg(0);
  EXPECT_EQ(FirstItemText(), L"First @SCORE");
  EXPECT_TRUE(box().IsMsgEmpty(0));
  EXPECT_EQ(box().GetStackSize(), 0);
}

// With nothing focused, Down, Right and next-area keys all land on the right button. A fresh
// trainer is made for each key.
TEST_F(TrainerMsgBoxTest, KeysWithoutFocusGoToTheRightButtonFirst) {
  for (int32_t key : {CE_KEY_DOWN, CE_KEY_RIGHT, CE_KEY_NEXT_AREA}) {
    MakeTrainer();
    Prepare(0, "text_a");
    box().SetMsgBackBtn(0, 1, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
    box().ShowMsg(0);
    Tick(1);
    // The focus is removed and the right button made focusable, so the key has to choose where the
    // focus goes.
    SetFocus(nullptr);
    box().GetRightButton()->m_bFocusable = 1;
    EXPECT_EQ(box().OnKeyDown(key), 1);
    EXPECT_EQ(GetFocusWnd(), box().GetRightButton()) << key;
    trainer_.reset();
  }
}

// Showing no next button leaves only the left one, and every direction key then focuses it.
TEST_F(TrainerMsgBoxTest, ABoxWithOnlyALeftButtonTakesTheKeysToIt) {
  // As About: its only button on the left, nothing of the box focused.
  for (int32_t key : {CE_KEY_DOWN, CE_KEY_RIGHT, CE_KEY_NEXT_AREA, CE_KEY_UP, CE_KEY_LEFT}) {
    MakeTrainer();
    box().ClearMsg(2);
    box().SetMsgText(2, Section("text_a"), 0);
    box().SetMsgBackBtn(2, 1, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
    box().SetMsgNextBtn(2, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kForward);
    box().ShowMsg(2);
    Tick(1);
    SetFocus(nullptr);
    box().GetLeftButton()->m_bFocusable = 1;
    ASSERT_FALSE(box().GetRightButton()->m_bShown);
    EXPECT_EQ(box().OnKeyDown(key), 1);
    EXPECT_EQ(GetFocusWnd(), box().GetLeftButton()) << key;
    trainer_.reset();
  }
}

// The box opens with its forward button focused, so the first Return
// answers it: Next or OK, and No where Yes would destroy something (the
// questions put it on the right); a box with only a left button focuses it.
TEST_F(TrainerMsgBoxTest, ABoxOpensWithItsForwardButtonFocused) {
  // The first Return is answered by the button that has the focus. The right button sends
  // MSG_TRAINER_NEXT even when it refuses, and a box with only a left button sends
  // MSG_TRAINER_BACK.
  struct Case {
    const char* what;
    BoxButton left;
    BoxButton right;
    int32_t answer;  // what the first Return sends
  };
  using enum ETrainerButtonRole;
  // The logical keys the application maps at its start.
  SetDefaultKeyMap(GetFrameworkKeys());
  const Case cases[] = {
      {"a game's step", {L"Back", kGoesBack}, {L"Next", kForward}, MSG_TRAINER_NEXT},
      {"the delete question", {L"Yes", kForward}, {L"No", kRefuses}, MSG_TRAINER_NEXT},
      {"a fact", kHidden, {L"OK", kCloses}, MSG_TRAINER_NEXT},
      {"About", {L"OK", kCloses}, kHidden, MSG_TRAINER_BACK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnerWnd target;
    ShowWithButtons(target, c.left, c.right);
    EXPECT_EQ(GetFocusWnd(), c.answer == MSG_TRAINER_NEXT ? box().GetRightButton() : box().GetLeftButton());
    // The box must be at rest before Return, because its buttons ignore keys while it slides.
    SettleBox();
    rootWnd().RouteKeyDown(EKEY_RETURN);
    // The press goes down through the root window and comes up through the routed key-up, as a
    // real keystroke would.
    RouteKeyUp(EKEY_RETURN);
    EXPECT_EQ(target.Count(MSG_TRAINER_NEXT), c.answer == MSG_TRAINER_NEXT ? 1 : 0);
    EXPECT_EQ(target.Count(MSG_TRAINER_BACK), c.answer == MSG_TRAINER_BACK ? 1 : 0);
    trainer_.reset();
  }
}

// A focused button refuses keys while the box slides in, and accepts them once the box is at rest.
TEST_F(TrainerMsgBoxTest, ButtonsTakeKeysOnlyOnceTheBoxRests) {
  MakeSlidingTrainer("slide_speed = 20");
  Prepare(0, "text_a");
  box().ShowMsg(0);
  Tick(1);
  ASSERT_TRUE(box().IsSliding());
  CeButton* next = box().GetRightButton();
  next->m_bFocusable = 1;
  SetFocus(next);
  // A select pressed while the box still slides in answers nothing, down or up.
  EXPECT_FALSE(next->AcceptsKeys(5, EKEY_RETURN, 0));
  SettleBox();
  EXPECT_TRUE(next->AcceptsKeys(5, EKEY_RETURN, 0)) << "at rest the next press counts";
}

// BackOut refuses while the box is sliding. At rest it sends the message's back command with the
// back button's id, 4343, to its target.
TEST_F(TrainerMsgBoxTest, EscapeBacksOutWithTheMessagesBackOnceTheBoxRests) {
  OwnerWnd target;
  ShowSlidingWithBack(target);
  Tick(1);
  EXPECT_FALSE(box().BackOut()) << "still sliding in";
  SettleBox();
  EXPECT_TRUE(box().BackOut());
  ASSERT_EQ(target.Codes(), (std::vector<int32_t>{MSG_TRAINER_BACK}));
  EXPECT_EQ(target.messages[0].p, 4343);

  // Without a Back (the results' way) Escape leaves the message up.
  Prepare(0, "text_a", &target, 4242);
  // The back button's shown flag is 0 here, so there is no Back for BackOut to press, and no
  // second message arrives.
  box().SetMsgBackBtn(0, 0, &target, nullptr, 4343, 0, ETrainerButtonRole::kGoesBack);
  box().ShowMsg(0);
  SettleBox();
  EXPECT_FALSE(box().BackOut());
  EXPECT_EQ(target.Codes().size(), 1u);
}

// CloseMsgBoxNow empties the stack and resumes both the game and the menu, even though a pause
// from before the message was remembered. The slots keep their contents.
TEST_F(TrainerMsgBoxTest, ClosingAtOnceResumesGameAndMenuWhateverWasRemembered) {
  MakeTrainer();
  box().SetMsgHelpFlag(1, 1);  // a game that offers help while it runs can be paused
  top().SetPaused(1, 0);       // the player paused the game before the message
  Prepare(0, "text_a");
  box().ShowMsg(0);
  // The box remembered that the game was already paused before the message was shown.
  EXPECT_EQ(top().GetRememberedPause(), 1);
  host_.calls.clear();
  box().CloseMsgBoxNow();
  EXPECT_FALSE(box().IsShown());
  EXPECT_EQ(box().GetStackSize(), 0);
  EXPECT_GE(host_.Count("ResumeGame"), 1);
  EXPECT_GE(host_.Count("ResumeMenu"), 1);
  EXPECT_FALSE(box().IsMsgEmpty(0)) << "the slots keep their contents";
}

// A box section without BackTileRCID still makes a box, but one with no scroller. Every show, hide
// and close call then leaves it hidden.
TEST_F(TrainerMsgBoxTest, ABoxWithoutItsBackTileExistsWithoutChildren) {
  Layout(R"(
[trainer_wnd]
rect = 0 0 480 96
games_back = 11002
back_img = 11001
[trainer_msgbox]
rect = 0 96 480 200
[text_a]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = First
)");
  // The trainer is built straight from this minimal layout, without MakeTrainer.
  trainer_ = std::make_unique<CTrainerWnd>();
  ASSERT_EQ(trainer_->CreateFromLayout(IDW_TRAINER, nullptr, &rootWnd(), 0), 0);
  EXPECT_FALSE(box().IsShown());
  EXPECT_EQ(box().GetScroller(), nullptr);
  box().SetMsgText(0, Section("text_a"), 0);
  box().SetMsgNextBtn(0, 1, nullptr, nullptr, 0, 1, ETrainerButtonRole::kForward);
  box().ShowMsg(0);
  Frame(1);
  box().HideMsg();
  Frame(1);
  box().ShowMsg(TP_EX_MENU);
  box().CloseMsgBoxNow();
  EXPECT_FALSE(box().IsShown());
}

// With no box section at all, the trainer is still created. Its box shows nothing, never grows the
// trainer, never takes the modal top and leaves no snapshot.
TEST_F(TrainerMsgBoxTest, ATrainerWhoseBoxCouldNotBeMadeShowsNothing) {
  Layout(R"(
[trainer_wnd]
rect = 0 0 480 96
games_back = 11002
back_img = 11001
[text_a]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = First
)");
  trainer_ = std::make_unique<CTrainerWnd>();
  // The trainer's creation returns 0 even though its box could not be made.
  ASSERT_EQ(trainer_->CreateFromLayout(IDW_TRAINER, nullptr, &rootWnd(), 0), 0) << "the box's failure is not the trainer's";
  box().SetMsgText(0, Section("text_a"), 0);
  box().ShowMsg(0);
  Frame(1);
  EXPECT_FALSE(box().IsShown());
  EXPECT_EQ(trainer_->m_rcWnd, trainer_->GetSavedRect());
  EXPECT_NE(GetModalTop(), trainer_.get());
  box().HideMsg();
  box().CloseMsgBoxNow();
  Frame(1);
  EXPECT_FALSE(trainer_->HasSnapshot());
}

// Creating a box fails with CE_E_LAYOUT when there is no layout at all. It fails the same way when
// the box section has a back tile but no rect.
TEST_F(TrainerMsgBoxTest, CreationNeedsResourcesTheSectionAndItsRect) {
  CTrainerMsgBox noLayout;
  EXPECT_EQ(noLayout.CreateFromLayout(IDW_TRAINER_BOX, nullptr, &rootWnd(), 0), CE_E_LAYOUT);
  Layout("[trainer_msgbox]\nBackTileRCID = 11003\n");
  CTrainerMsgBox noRect;
  EXPECT_EQ(noRect.CreateFromLayout(IDW_TRAINER_BOX, nullptr, &rootWnd(), 0), CE_E_LAYOUT);
}

}  // namespace
}  // namespace tovali::test
