// The push button: pen presses, cancelling, clicks, double taps, the select
// key and mapped keys, the deferred click, disabled and single-sprite
// buttons, key mapping from layouts and sizing.
#include "gui/controls/button.h"

#include <vector>

#include "foundation/result_codes.h"
#include "tests/gui/controls/controls_test_support.h"

namespace tovali::test {
namespace {

constexpr uint32_t kDisabled = 10001;
constexpr uint32_t kAppearing = 10002;
constexpr uint32_t kNormal = 10003;
constexpr uint32_t kPressed = 10004;
constexpr uint32_t kSliced = 10005;
constexpr int32_t kEnter = 13;

class ButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ownerWnd_ = std::make_unique<OwnerWnd>();
    ownerWnd_->Create(50, efcRect{0, 0, kScreenWidth, kScreenHeight}, &root(), 0);
    AddPicture(kDisabled, 60, 30);
    AddPicture(kAppearing, 60, 30, 3);
    AddPicture(kNormal, 60, 30);
    AddPicture(kPressed, 60, 30, 3);
    AddSlicedPicture(kSliced, 10, 20, 30);
    OpenPictures();
  }
  void TearDown() override {
    ownerWnd_.reset();
    ControlsTest::TearDown();
  }
  // A 60 x 30 button at (100, 100) of the owner.
  void Open(CeButton& button, uint32_t flags = 0, const SAnimRecord* anim = nullptr) {
    const uint32_t ids[4] = {kDisabled, 0, kNormal, kPressed};
    ASSERT_EQ(button.Create(7, efcRect{100, 100, 160, 130}, &owner(), flags, ids, anim), 0);
    ASSERT_EQ(button.GetState(), CE_BS_NORMAL);
    button.m_bFocusable = 1;
  }
  int32_t DoubleTap(int32_t x, int32_t y) {
    SStylusEvent event{x, y};
    return root().RouteStylusDouble(efcPoint{x, y}, &event);
  }

  // Made after the fixture's reset, so the live-window registry knows it.
  std::unique_ptr<OwnerWnd> ownerWnd_;
  OwnerWnd& owner() { return *ownerWnd_; }
};

TEST_F(ButtonTest, PressThenMoveOffCancelsBeyondFivePixels) {
  struct Case {
    int32_t beyond;
    std::vector<int32_t> messages;
    int32_t stateAfterMove;
  };
  const Case cases[] = {{6, {CEM_PRESSED}, CE_BS_NORMAL}, {5, {CEM_PRESSED, CEM_RELEASED, CEM_COMMAND}, CE_BS_PRESSED}};
  for (const Case& c : cases) {
    owner().messages.clear();
    CeButton button;
    Open(button);
    PenDown(130, 115);
    EXPECT_EQ(button.GetState(), CE_BS_PRESSED);
    EXPECT_EQ(GetCaptureWnd(), &button);
    PenMove(160 + c.beyond, 115);
    EXPECT_EQ(button.GetState(), c.stateAfterMove) << c.beyond;
    PenUp(160 + c.beyond, 115);
    EXPECT_EQ(owner().Codes(), c.messages) << c.beyond;
    EXPECT_EQ(button.GetState(), CE_BS_NORMAL);
    EXPECT_EQ(GetCaptureWnd(), nullptr);
  }
}

TEST_F(ButtonTest, ClickOnReleaseTakesAPenLiftedOnItWithoutItsPress) {
  // A pen pressed elsewhere and lifted on the button: only such a button clicks.
  struct Case {
    uint32_t flags;
    std::vector<int32_t> messages;
  };
  const Case cases[] = {{0, {}}, {CE_BTN_CLICK_ON_RELEASE, {CEM_RELEASED, CEM_COMMAND}}};
  for (const Case& c : cases) {
    owner().messages.clear();
    CeButton button;
    Open(button, c.flags);
    SStylusEvent event{130, 115};
    const int32_t answer = button.OnStylusUp(efcPoint{30, 15}, &event);
    EXPECT_EQ(answer, c.flags ? 0 : CE_PEN_NOT_TAKEN) << c.flags;
    EXPECT_EQ(owner().Codes(), c.messages) << c.flags;
    EXPECT_EQ(button.GetState(), CE_BS_NORMAL);
  }
}

TEST_F(ButtonTest, AChangeOfStateRepaintsTheButton) {
  CeButton button;
  Open(button);
  for (int32_t state : {CE_BS_PRESSED, CE_BS_NORMAL, CE_BS_DISABLED}) {
    root().m_DirtyRects.SetSize(0);
    button.SetState(state, 1);
    const efcRect* rects = nullptr;
    const int32_t count = root().GetDirtyRects(&rects);
    ASSERT_EQ(count, 1) << state;
    EXPECT_EQ(rects[0], (efcRect{100, 100, 160, 130})) << state;
  }
}

TEST_F(ButtonTest, ClickOrderOfPenDoubleTapAndKeys) {
  CeButton button;
  Open(button, CE_BTN_KEY_COMMAND);
  Tap(130, 115);
  EXPECT_EQ(owner().Codes(), (std::vector<int32_t>{CEM_PRESSED, CEM_RELEASED, CEM_COMMAND}));
  EXPECT_EQ(owner().messages[0].n, 7);
  EXPECT_EQ(owner().messages[0].p, reinterpret_cast<intptr_t>(&button));

  owner().messages.clear();
  DoubleTap(130, 115);
  EXPECT_EQ(owner().Codes(), (std::vector<int32_t>{CEM_COMMAND}));

  owner().messages.clear();
  MapKey(kEnter, 5);
  ASSERT_NE(SetFocus(&button), 0);
  KeyDown(kEnter);
  EXPECT_EQ(owner().Codes(), (std::vector<int32_t>{CEM_PRESSED}));
  EXPECT_EQ(button.GetState(), CE_BS_PRESSED);
  KeyUp(kEnter);
  EXPECT_EQ(owner().Codes(),
            (std::vector<int32_t>{CEM_PRESSED, CEM_RELEASED, CEM_COMMAND, CEM_KEY_COMMAND}));
}

// A release acts only for a press the button took itself: a press that went
// down elsewhere and moved the focus here ends on nothing.
TEST_F(ButtonTest, AReleaseActsOnlyForAPressTheButtonTook) {
  CeButton button;
  Open(button, CE_BTN_KEY_COMMAND);
  EXPECT_EQ(button.OnKeyUp(CE_KEY_SELECT), CE_KEY_TAKEN);
  EXPECT_TRUE(owner().Codes().empty());
  button.OnKeyDown(CE_KEY_SELECT);
  button.OnKeyUp(CE_KEY_SELECT);
  button.OnKeyUp(CE_KEY_SELECT);
  EXPECT_EQ(owner().Codes(),
            (std::vector<int32_t>{CEM_PRESSED, CEM_RELEASED, CEM_COMMAND, CEM_KEY_COMMAND}));
}

TEST_F(ButtonTest, MappedKeyWorksOnlyInNormalAndPressedStates) {
  CeButton button;
  Open(button);
  ASSERT_EQ(button.SetMappedKey('5', L"5", 0, 0, -1), 1);
  ASSERT_NE(button.GetKeyLabel(), nullptr);
  KeyPress('5');
  EXPECT_EQ(owner().Codes(), (std::vector<int32_t>{CEM_PRESSED, CEM_RELEASED, CEM_COMMAND}));

  owner().messages.clear();
  button.SetState(CE_BS_DISABLED, 1);
  KeyPress('5');
  EXPECT_TRUE(owner().messages.empty());

  // Key 0 removes the mapping and its label.
  EXPECT_EQ(button.SetMappedKey(0, L"", 0, 0, -1), 1);
  EXPECT_EQ(button.GetKeyLabel(), nullptr);
  EXPECT_EQ(button.SetMappedKey('5', nullptr, 0, 0, -1), 0);
}

TEST_F(ButtonTest, DeferredClickFiresOnceAtTheEndOfThePressedAnimation) {
  // Three frames, a frame every second tick, played once.
  const SAnimRecord once{0, 1, 1, -1};
  for (bool liftFirst : {true, false}) {
    owner().messages.clear();
    CeButton button;
    Open(button, CE_BTN_DEFERRED_CLICK, &once);
    PenDown(130, 115);
    if (liftFirst) PenUp(130, 115);
    EXPECT_EQ(owner().Codes(), (std::vector<int32_t>{CEM_PRESSED})) << liftFirst;
    Tick(20);
    if (!liftFirst) PenUp(130, 115);
    Tick(20);
    EXPECT_EQ(owner().Codes(), (std::vector<int32_t>{CEM_PRESSED, CEM_RELEASED, CEM_COMMAND})) << liftFirst;
    EXPECT_EQ(button.GetState(), CE_BS_NORMAL);
  }
}

TEST_F(ButtonTest, CancelledPressNeverClicksLater) {
  const SAnimRecord once{0, 1, 1, -1};
  CeButton button;
  Open(button, CE_BTN_DEFERRED_CLICK, &once);
  PenDown(130, 115);
  PenMove(300, 115);
  PenUp(300, 115);
  Tick(20);
  EXPECT_EQ(owner().Codes(), (std::vector<int32_t>{CEM_PRESSED}));
}

TEST_F(ButtonTest, FocusSwitchesTheCaptionFontAndBack) {
  CeButton button;
  Open(button);
  button.SetText(L"OK", 0x0201);
  ASSERT_NE(button.GetCaption(), nullptr);
  ASSERT_NE(SetFocus(&button), 0);
  EXPECT_EQ(button.GetCaption()->m_nFontCode, 0x1201);
  // A new text while focused (the next question's value on an answer card)
  // keeps the focus colour, and the plain font still comes back after.
  button.SetText(L"42", -1);
  EXPECT_EQ(button.GetCaption()->m_nFontCode, 0x1201);
  button.SetText(L"43", 0x0203);
  EXPECT_EQ(button.GetCaption()->m_nFontCode, 0x1203);
  SetFocus(nullptr);
  EXPECT_EQ(button.GetCaption()->m_nFontCode, 0x0203);
  // Neither a disabled nor an appearing button takes the focus.
  button.SetState(CE_BS_DISABLED, 1);
  EXPECT_EQ(SetFocus(&button), 0);
  // One focused while it appeared (a new question's answer card) puts the
  // focus caption on as it arrives.
  button.SetState(CE_BS_APPEARING, 1);
  EXPECT_EQ(SetFocus(&button), 0);
  EXPECT_EQ(button.GetCaption()->m_nFontCode, 0x0203);
  button.SetState(CE_BS_NORMAL, 1);
  EXPECT_EQ(button.GetCaption()->m_nFontCode, 0x1203);
  SetFocus(nullptr);
  EXPECT_EQ(button.GetCaption()->m_nFontCode, 0x0203);
}

// A window that turns its keys off (an animation with the input off) shuts
// them off for the focused button inside it: no key presses it, and its
// focus look (the ring, the caption's focus colour) waits until they act.
TEST_F(ButtonTest, AButtonInAWindowWithItsKeysOffShowsNoFocusAndTakesNoKey) {
  CeButton button;
  Open(button);
  button.SetText(L"OK", 0x0201);
  MapKey(kEnter, 5);
  ASSERT_NE(SetFocus(&button), 0);
  ASSERT_TRUE(ShowsKeyFocus(&button));
  owner().m_bKeysEnabled = 0;
  Tick();
  EXPECT_FALSE(ShowsKeyFocus(&button));
  EXPECT_EQ(GetFocusWnd(), &button) << "the focus stays where it rests";
  EXPECT_EQ(button.GetCaption()->m_nFontCode, 0x0201);
  owner().messages.clear();
  KeyPress(kEnter);
  Tick(5);
  EXPECT_TRUE(owner().Codes().empty()) << "no key acts behind a look that is not there";
  EXPECT_EQ(button.GetState(), CE_BS_NORMAL);

  owner().m_bKeysEnabled = 1;
  Tick();
  EXPECT_TRUE(ShowsKeyFocus(&button));
  EXPECT_EQ(button.GetCaption()->m_nFontCode, 0x1201);
  KeyPress(kEnter);
  Tick(5);
  EXPECT_EQ(owner().Codes(), (std::vector<int32_t>{CEM_PRESSED, CEM_RELEASED, CEM_COMMAND}));
  SetFocus(nullptr);
  EXPECT_EQ(button.GetCaption()->m_nFontCode, 0x0201);
}

TEST_F(ButtonTest, AnimationEndMessageCarriesTheState) {
  const SAnimRecord once{0, 1, 0, -1};
  CeButton button;
  Open(button, CE_BTN_ANIM_END_MSG, &once);
  owner().messages.clear();
  PenDown(130, 115);
  Tick(10);
  ASSERT_FALSE(owner().messages.empty());
  const OwnerWnd::Message& end = owner().messages.back();
  EXPECT_EQ(end.message, CEM_STATE_ANIM_END);
  EXPECT_EQ(end.p, CE_BS_PRESSED);
  EXPECT_EQ(end.n, 7);
}

TEST_F(ButtonTest, DisabledButtonIgnoresPenAndFocus) {
  CeButton button;
  Open(button);
  button.SetState(CE_BS_DISABLED, 1);
  Tap(130, 115);
  EXPECT_TRUE(owner().messages.empty());
  EXPECT_EQ(GetCaptureWnd(), nullptr);
  EXPECT_EQ(button.IsFocusable(), 0);
  button.SetState(7, 1);
  EXPECT_EQ(button.GetState(), CE_BS_DISABLED);
}

TEST_F(ButtonTest, SingleSpriteHoldsOnlyTheCurrentImage) {
  CeButton button;
  Open(button, CE_BTN_SINGLE_SPRITE);
  auto loaded = [&]() {
    std::vector<int32_t> states;
    for (int32_t i = 0; i < 4; ++i) {
      if (button.GetStateRecord(i)->m_bLoaded) states.push_back(i);
    }
    return states;
  };
  EXPECT_EQ(loaded(), (std::vector<int32_t>{CE_BS_NORMAL}));
  button.SetState(CE_BS_DISABLED, 1);
  EXPECT_EQ(loaded(), (std::vector<int32_t>{CE_BS_DISABLED}));
  button.SetState(CE_BS_NORMAL, 1);
  EXPECT_EQ(loaded(), (std::vector<int32_t>{CE_BS_NORMAL}));
  EXPECT_EQ(button.GetStateRecord(4), nullptr);
}

TEST_F(ButtonTest, PlainFramesDrawWithoutImages) {
  CeButton button;
  const uint32_t none[4] = {0, 0, 0, 0};
  ASSERT_EQ(button.Create(7, efcRect{10, 10, 40, 30}, &owner(), CE_BTN_PLAIN_FRAMES, none, nullptr), 0);
  Frame();
  EXPECT_EQ(Pixel(20, 20), ERgb(0x80, 0x80, 0x80));
  EXPECT_EQ(Pixel(10, 10), ERgb(0, 0, 0));
}

TEST_F(ButtonTest, KeyMappingFromTheLayout) {
  Layout(R"(
[star]
rect = 0 0 60 30
rel_ID = 10003 0 0 0
map_text = *
map_param = w 2 3 0x10
[hash_number]
rect = 0 0 60 30
rel_ID = 10003 0 0 0
map_text = #
map_param = 35 4 5 6
[digit]
rect = 0 0 60 30
rel_ID = 10003 0 0 0
map_text = 5 jkl
def_map_param = 9 0 0 0
[no_label]
rect = 0 0 60 30
rel_ID = 10003 0 0 0
map_text = 7
def_map_param = -1 0 0 0
[no_text]
rect = 0 0 60 30
rel_ID = 10003 0 0 0
map_param = 42 0 0 0
)");
  struct Case {
    const char* section;
    int32_t key;
    bool label;
    int32_t dx, dy, font;
  };
  const Case cases[] = {
      {"star", '*', true, 2, 3, 0x10},  // the letter form reads its offsets and font too
      {"hash_number", '#', true, 4, 5, 6},
      {"digit", '5', true, 0, 0, 0},
      {"no_label", '7', false, 0, 0, 0},
      {"no_text", 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CeButton button;
    ASSERT_EQ(button.LoadLayout(7, nullptr, &owner(), CE_BTN_MAP_KEYS, Section(c.section)), 0) << c.section;
    EXPECT_EQ(button.m_nMappedKey, c.key) << c.section;
    EXPECT_EQ(button.GetKeyLabel() != nullptr, c.label) << c.section;
    EXPECT_EQ(button.m_nKeyLabelDx, c.dx) << c.section;
    EXPECT_EQ(button.m_nKeyLabelDy, c.dy) << c.section;
    EXPECT_EQ(button.m_nKeyLabelFont, c.font) << c.section;
  }
}

TEST_F(ButtonTest, AppearingAnimationEndsInNormalOnlyWhenPlayedOnce) {
  Layout(R"(
[looping]
rect = 0 0 0 0
app_ID = 10002 0 0 0
rel_ID = 10003 0 0 0
[once]
rect = 0 0 0 0
app_ID = 10002 0 0 0
rel_ID = 10003 0 0 0
animpar = 0 1 1 -1
)");
  CeButton looping;
  ASSERT_EQ(looping.LoadLayout(1, nullptr, &owner(), 0, Section("looping")), 0);
  CeButton once;
  ASSERT_EQ(once.LoadLayout(2, nullptr, &owner(), 0, Section("once")), 0);
  EXPECT_EQ(once.GetWidth(), 60);  // an empty rectangle takes the image's size
  EXPECT_EQ(once.GetHeight(), 30);
  Tick(100);
  EXPECT_EQ(looping.GetState(), CE_BS_APPEARING);
  EXPECT_EQ(once.GetState(), CE_BS_NORMAL);
  // Stuck appearing: the pen goes on to the windows behind.
  SStylusEvent event{5, 5};
  EXPECT_EQ(looping.OnStylusDown(efcPoint{5, 5}, &event), static_cast<int32_t>(CE_E_FAIL));
}

TEST_F(ButtonTest, MissingSectionLeavesTheButtonUncreated) {
  Layout("[empty]\n");
  CeButton button;
  EXPECT_EQ(button.LoadLayout(1, nullptr, &owner(), 0, nullptr), 4);
  EXPECT_EQ(button.LoadLayout(1, nullptr, &owner(), 0, Section("empty")), 4);
  EXPECT_EQ(button.LoadLayoutByName(1, nullptr, &owner(), 0, "empty", nullptr), 4);
  EXPECT_FALSE(button.IsCreated());
}

TEST_F(ButtonTest, SizingThroughSlicesAndLimits) {
  Layout(R"(
[plain]
rect = 0 0 60 30
rel_ID = 10003 0 0 0
tile_size_up = 30 0 0 0
[sliced]
rect = 0 0 40 30
rel_ID = 10005 1 0 0
tile_size_up = 30 0 100 0
[capped]
rect = 0 0 40 30
rel_ID = 10005 1 0 0
tile_size_up = 30 0 50 0
[percent]
rect = 0 0 40 30
rel_ID = 10005 1 0 0
tile_size_up = 400 0 -50 0
)");
  struct Case {
    const char* section;
    int32_t width;
  };
  const Case cases[] = {
      {"plain", 60},     // no sliced state: tile_size_up does not grow it
      {"sliced", 80},    // 40 + 30 = 70, rounded up to caps and whole middles
      {"capped", 60},    // limited to 50 first, then rounded up
      {"percent", 240},  // limited to half the 480-pixel parent
  };
  for (const Case& c : cases) {
    CeButton button;
    ASSERT_EQ(button.LoadLayout(1, nullptr, &owner(), 0, Section(c.section)), 0) << c.section;
    EXPECT_EQ(button.GetWidth(), c.width) << c.section;
  }
  CeButton plain;
  ASSERT_EQ(plain.LoadLayout(1, nullptr, &owner(), 0, Section("plain")), 0);
  plain.Resize(200, 200);
  EXPECT_EQ(plain.GetWidth(), 60);
}

TEST_F(ButtonTest, CaptionFollowsTheTextAndDiesWithTheButton) {
  const size_t before = LiveWndCount();
  {
    CeButton button;
    Open(button);
    button.SetText(L"OK", 0);
    ASSERT_NE(button.GetCaption(), nullptr);
    EXPECT_EQ(button.GetCaption()->GetWidth(), 2 * kGlyph);
    // Centred on the 60 x 30 button.
    EXPECT_EQ(button.GetCaption()->m_rcWnd.left, 20);
    CString text;
    button.GetText(text);
    EXPECT_EQ(text, CString(L"OK"));
    button.SetText(L"", 0);
    EXPECT_EQ(button.GetCaption(), nullptr);
    button.SetText(L"AGAIN", 0);
  }
  EXPECT_EQ(LiveWndCount(), before);
}

// Two buttons made as wide as each other from outside (the trainer box's OK
// beside its Cancel) keep their captions centred: the narrower one's caption
// does not stay where its own width put it. A move alone leaves it be.
TEST_F(ButtonTest, ACaptionStaysCentredWhenTheButtonIsSizedFromOutside) {
  CeButton button;
  Open(button);
  button.SetText(L"OK", 0);
  ASSERT_NE(button.GetCaption(), nullptr);
  const efcRect wider{button.m_rcWnd.left, button.m_rcWnd.top, button.m_rcWnd.left + 140,
                      button.m_rcWnd.bottom + 10};
  button.SetWindowRect(&wider);
  const efcRect& caption = button.GetCaption()->m_rcWnd;
  EXPECT_EQ(caption.left + caption.right, 140) << "centred across the new width";
  EXPECT_EQ(caption.top + caption.bottom, button.GetHeight()) << "and the new height";
  const efcRect before = caption;
  button.MoveWindow(button.m_rcWnd.left + 7, button.m_rcWnd.top + 3);
  EXPECT_EQ(button.GetCaption()->m_rcWnd, before);
}

// A button whose caption is given in code (a player's name) keeps the font its
// layout or the layout's parent names, through every later caption.
TEST_F(ButtonTest, CaptionSetInCodeKeepsTheLayoutFont) {
  Layout(R"(
[base]
rel_ID = 10003 0 0 0
text_font = 1
[named_later]
parent = base
rect = 0 0 60 30
)");
  layout_.LinkParents(255);
  CeButton button;
  ASSERT_EQ(button.LoadLayout(7, nullptr, &owner(), 0, Section("named_later")), 0);
  for (const wchar_t* name : {L"Ann", L"Bob"}) {
    button.SetText(name, -1);
    ASSERT_NE(button.GetCaption(), nullptr);
    EXPECT_EQ(button.GetCaption()->m_nFontCode, 1);
  }
}

}  // namespace
}  // namespace tovali::test
