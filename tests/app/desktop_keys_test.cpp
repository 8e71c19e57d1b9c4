// The desktop's own keys as the application hands them on: Tab is the
// next-area key and nothing else, and Escape backs out of the message box or the
// trainer's box on top, as the pen's Back, Cancel or No would, and resumes
// a paused game as its play button would.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/error_box.h"
#include "gui/screens/message_box.h"
#include "platform/input.h"
#include "tests/app/trainer_test_support.h"

namespace tovali::test {
namespace {

// The application with a current window and nothing else: its key handling
// alone, without a start on the archives.
class KeyRoutingApp : public CMyApp {
 public:
  explicit KeyRoutingApp(CeWnd* current) { m_pCurrentWnd = current; }
};

// A focusable window that writes down the raw keys it hears.
class KeyProbe : public CeWnd {
 public:
  int32_t OnRawKeyDown(int32_t, int32_t deviceKey) override {
    downs.push_back(deviceKey);
    events.push_back(-deviceKey);
    return 1;
  }
  int32_t OnRawKeyUp(int32_t, int32_t deviceKey) override {
    ups.push_back(deviceKey);
    return 1;
  }
  int32_t OnChar(int32_t character, int32_t) override {
    events.push_back(character);
    return 1;
  }
  int32_t OnStylusDown(efcPoint, const SStylusEvent*) override {
    ++taps;
    return 0;
  }
  int32_t OnStylusUp(efcPoint, const SStylusEvent*) override {
    ++taps;
    return 0;
  }
  std::vector<int32_t> downs;
  std::vector<int32_t> ups;
  // The characters it hears, and (negated) the raw keys, in order.
  std::vector<int32_t> events;
  int32_t taps = 0;
};

class DesktopKeysTest : public TrainerTest {
 protected:
  // A trainer's message and the button Escape must press.
  struct EscapeCase {
    const char* what;
    BoxButton left;
    BoxButton right;
    int32_t answer;  // MSG_TRAINER_BACK (left), MSG_TRAINER_NEXT (right) or 0 (none)
  };
  // Each message shown, at rest, then Escape pressed as the program takes it.
  void ExpectEscapeAnswers(const EscapeCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const EscapeCase& c = cases[i];
      SCOPED_TRACE(c.what);
      OwnerWnd target;
      ShowWithButtons(target, c.left, c.right);
      SettleBox();
      KeyRoutingApp app(&rootWnd());
      app.OnKeyDown(EKEY_ESCAPE, nullptr);
      EXPECT_EQ(target.Count(MSG_TRAINER_BACK), c.answer == MSG_TRAINER_BACK ? 1 : 0);
      EXPECT_EQ(target.Count(MSG_TRAINER_NEXT), c.answer == MSG_TRAINER_NEXT ? 1 : 0);
      trainer_.reset();
    }
  }
};

// Tab reaches the focus as a key of its own, which the program maps to the
// next area as it maps the handheld's Z: a window that answers the letter
// (IV's browsing) never hears Tab as it. Its release matches its press.
TEST_F(DesktopKeysTest, TabReachesTheFocusAsItsOwnKeyForTheNextArea) {
  InstallProgramKeys();
  const int32_t z = GetFrameworkKeys().key[kKeyEntryFirstGameKey];
  ASSERT_NE(z, EKEY_TAB);
  EXPECT_EQ(GetKeyCode(EKEY_TAB), CE_KEY_NEXT_AREA);
  EXPECT_EQ(GetKeyCode(z), CE_KEY_NEXT_AREA) << "the handheld's next-area key stays one";
  KeyProbe probe;
  probe.Create(5, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
  SetFocus(&probe);
  KeyRoutingApp app(&rootWnd());
  for (int32_t key : {static_cast<int32_t>(EKEY_TAB), z, static_cast<int32_t>(EKEY_DOWN)}) {
    app.OnKeyDown(key, nullptr);
    app.OnKeyUp(key, nullptr);
  }
  const std::vector<int32_t> heard{EKEY_TAB, z, EKEY_DOWN};
  EXPECT_EQ(probe.downs, heard);
  EXPECT_EQ(probe.ups, heard) << "a release must match its press, or the key stays held";
}

// Shift+Tab is a key of its own (the previous-area key): its release
// matches its press, and in a text field it moves on as Tab does instead of
// typing.
TEST_F(DesktopKeysTest, ShiftTabReachesATextFieldAsAKey) {
  KeyProbe field;
  field.Create(5, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
  field.m_nClassType = CE_TYPE_EDITBOX;
  SetFocus(&field);
  KeyRoutingApp app(&rootWnd());
  app.OnKeyDown(EKEY_BACK_TAB, nullptr);
  app.OnKeyUp(EKEY_BACK_TAB, nullptr);
  EXPECT_EQ(field.downs, std::vector<int32_t>{EKEY_BACK_TAB});
  EXPECT_EQ(field.ups, std::vector<int32_t>{EKEY_BACK_TAB});
}

// In a text field the letters are text: Z (the next-area key), X, C, digits,
// a space and signs reach it only as the characters that follow them; Tab
// still moves on, and the editing and walking keys still arrive.
TEST_F(DesktopKeysTest, InATextFieldLettersTypeAndTabMovesOn) {
  KeyProbe field;
  field.Create(5, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
  field.m_nClassType = CE_TYPE_EDITBOX;
  SetFocus(&field);
  KeyRoutingApp app(&rootWnd());
  const int32_t typed[] = {'Z', 'X', 'C', 'A', '5', ' ', '-', EKEY_PERCENT, EKEY_LEFT_PAREN};
  for (int32_t key : typed) {
    app.OnKeyDown(key, nullptr);
    app.OnKeyUp(key, nullptr);
  }
  EXPECT_TRUE(field.downs.empty()) << "no typed key acts as a key";
  const int32_t keys[] = {EKEY_TAB, EKEY_BACKSPACE, EKEY_LEFT, EKEY_DOWN, EKEY_RETURN};
  for (int32_t key : keys) {
    app.OnKeyDown(key, nullptr);
    app.OnKeyUp(key, nullptr);
  }
  const std::vector<int32_t> heard{EKEY_TAB, EKEY_BACKSPACE, EKEY_LEFT, EKEY_DOWN, EKEY_RETURN};
  EXPECT_EQ(field.downs, heard);
  EXPECT_EQ(field.ups, heard);

  field.m_nClassType = 0;
  field.downs.clear();
  app.OnKeyDown('Z', nullptr);
  EXPECT_EQ(field.downs, std::vector<int32_t>{'Z'}) << "elsewhere Z is a key (the next-area key)";
}

// The queue hands out one typed character a frame, while keys act at once:
// letters typed in the same frame as the Return behind them must still reach
// the field before it, or the name is accepted short.
TEST_F(DesktopKeysTest, CharactersTypedBeforeAKeyReachTheFieldFirst) {
  KeyProbe field;
  field.Create(5, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
  field.m_nClassType = CE_TYPE_EDITBOX;
  SetFocus(&field);
  KeyRoutingApp app(&rootWnd());
  for (const char16_t c : u"Zoe") {
    if (c != 0) app.GetInput()->PushChar(c, c);
  }
  app.OnKeyDown(EKEY_RETURN, nullptr);
  const std::vector<int32_t> heard{'Z', 'o', 'e', -EKEY_RETURN};
  EXPECT_EQ(field.events, heard);
  EXPECT_EQ(app.GetInput()->PendingChars(), 0u);
}

// Each kind of box answers Escape with its backing-out button; the notify
// target hears the answer, and the window behind hears no key.
TEST_F(DesktopKeysTest, EscapeAnswersAMessageBoxWithItsBackingOutButton) {
  // 0: Escape leaves the box up (a choice with no way back).
  const std::pair<uint32_t, int32_t> cases[] = {{MB_YESNO, IDNO},
                                                {MB_OKCANCEL, IDCANCEL},
                                                {MB_RETRYCANCEL, IDCANCEL},
                                                {MB_OK, IDOK},
                                                {MB_METRICUS, 0}};
  for (const auto& [kind, answer] : cases) {
    SCOPED_TRACE(kind);
    OwnerWnd target;
    target.Create(77, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
    KeyProbe behind;
    behind.Create(5, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
    SetFocus(&behind);
    CeMessageBox box;
    ASSERT_EQ(box.CreateBox(9, L"Head", L"Body", kind), 0);
    box.m_pNotify = &target;
    KeyRoutingApp app(&rootWnd());
    app.OnKeyDown(EKEY_ESCAPE, nullptr);
    ASSERT_EQ(target.Count(CEM_MSGBOX_RESULT), answer != 0 ? 1 : 0);
    for (const OwnerWnd::Message& m : target.messages) {
      if (m.message == CEM_MSGBOX_RESULT) {
        EXPECT_EQ(m.n, answer);
      }
    }
    EXPECT_TRUE(behind.downs.empty());
  }
}

// Escape answers a trainer's message by what its buttons do, whatever side
// holds them: No or Cancel before Back (or the assessment's Stop) before a
// closing OK, and never Yes, Next or another going-on button.
TEST_F(DesktopKeysTest, EscapeAnswersEveryButtonLayoutOfTheTrainersBox) {
  using enum ETrainerButtonRole;
  const EscapeCase cases[] = {
      {"the delete question: Yes on the left", {L"Yes", kForward}, {L"No", kRefuses}, MSG_TRAINER_NEXT},
      {"No on the left", {L"No", kRefuses}, {L"Yes", kForward}, MSG_TRAINER_BACK},
      {"a game's step", {L"Back", kGoesBack}, {L"Next", kForward}, MSG_TRAINER_BACK},
      {"the assessment's step", {L"Stop", kGoesBack}, {L"Next", kForward}, MSG_TRAINER_BACK},
      {"an entry's OK and Cancel", {L"OK", kForward}, {L"Cancel", kRefuses}, MSG_TRAINER_NEXT},
      {"publishing", {L"Publish", kForward}, {L"Cancel", kRefuses}, MSG_TRAINER_NEXT},
      {"a fact or the greeting: OK alone", kHidden, {L"OK", kCloses}, MSG_TRAINER_NEXT},
      {"About: OK alone on the left", {L"OK", kCloses}, kHidden, MSG_TRAINER_BACK},
      {"a help without Back", kHidden, {L"Next", kForward}, 0},
      {"Yes alone", {L"Yes", kForward}, kHidden, 0},
      {"the choice of a player", kHidden, {L"New Profile", kForward}, 0},
  };
  ExpectEscapeAnswers(cases, std::size(cases));
}

// The role a button was given decides, never its caption: buttons under
// captions no earlier box used still back out, and a caption that backs out
// elsewhere (OK) does not where its button agrees.
TEST_F(DesktopKeysTest, EscapeFollowsEachButtonsRoleWhateverItsCaption) {
  using enum ETrainerButtonRole;
  const EscapeCase cases[] = {
      {"a step back under a new caption", {L"Leave", kGoesBack}, {L"Carry on", kForward}, MSG_TRAINER_BACK},
      {"a refusal under a new caption", {L"Sure", kForward}, {L"Not now", kRefuses}, MSG_TRAINER_NEXT},
      {"a refusal before a step back, both new", {L"Leave", kGoesBack}, {L"Not now", kRefuses}, MSG_TRAINER_NEXT},
      {"a notice closed under a new caption", kHidden, {L"Got it", kCloses}, MSG_TRAINER_NEXT},
      {"an OK that agrees, alone", {L"OK", kForward}, kHidden, 0},
  };
  ExpectEscapeAnswers(cases, std::size(cases));
}

TEST_F(DesktopKeysTest, EscapeBacksOutOfTheTrainersBoxAtRest) {
  OwnerWnd target;
  ShowSlidingWithBack(target);
  KeyRoutingApp app(&rootWnd());
  Tick(1);
  app.OnKeyDown(EKEY_ESCAPE, nullptr);
  EXPECT_EQ(target.Count(MSG_TRAINER_BACK), 0) << "still sliding in";
  SettleBox();
  app.OnKeyDown(EKEY_ESCAPE, nullptr);
  ASSERT_EQ(target.Count(MSG_TRAINER_BACK), 1);
  EXPECT_EQ(target.Count(MSG_TRAINER_NEXT), 0);
}

bool IsWithin(CeWnd* wnd, CeWnd* container) {
  for (CeWnd* at = wnd; at != nullptr; at = at->GetParent()) {
    if (at == container) return true;
  }
  return false;
}

// A box that is up takes every tap and key until it is answered: a screen
// made behind it, before or while it is up (a start that builds its first
// screen under the notice of a damaged file), hears nothing of two taps in
// the box's area nor of the keys, and its focus does not walk.
TEST_F(DesktopKeysTest, TapsAndKeysInsideABoxNeverReachTheScreenBehind) {
  enum EBox { kNotice, kError, kTrainer };
  struct Case {
    const char* what;
    EBox box;
    bool screenAfter;  // the screen is made (modal, focused) while the box is up
  };
  // The logical keys the application maps at its start.
  SetDefaultKeyMap(GetFrameworkKeys());
  const Case cases[] = {
      {"a notice over a screen", kNotice, false},
      {"a notice with the screen made under it", kNotice, true},
      {"an error box over a screen", kError, false},
      {"an error box with the screen made under it", kError, true},
      {"the trainer's box over a screen", kTrainer, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeTrainer();
    KeyProbe screen;
    auto makeScreen = [&] {
      screen.Create(5, efcRect{0, 0, kScreenWidth, kScreenHeight}, &rootWnd(), 0);
      PushModal(&screen);
      SetFocus(&screen);
    };
    if (!c.screenAfter) makeScreen();
    CeWnd* shown = nullptr;
    if (c.box == kTrainer) {
      Prepare(0, "text_a");
      box().ShowMsg(0);
      SettleBox();
      shown = &box();
    } else {
      shown = ShowShellErrorBox(c.box == kNotice ? IDW_NOTICE_BOX : IDW_ERROR_BOX, L"Head", CString(L"Body"));
      ASSERT_NE(shown, nullptr);
    }
    if (c.screenAfter) makeScreen();
    const efcRect area = shown->GetScreenRect();
    KeyRoutingApp app(&rootWnd());
    // Two taps in the box's area but off its buttons: near its top edge.
    for (int32_t dx : {10, area.right - area.left - 10}) {
      app.OnStylusDown(area.left + dx, area.top + 5);
      app.OnStylusUp(area.left + dx, area.top + 5);
    }
    app.OnKeyDown(EKEY_DOWN, nullptr);
    app.OnKeyUp(EKEY_DOWN, nullptr);
    EXPECT_TRUE(IsWithin(GetFocusWnd(), shown)) << "the focus walks in the box";
    app.OnKeyDown(EKEY_RETURN, nullptr);
    app.OnKeyUp(EKEY_RETURN, nullptr);
    EXPECT_EQ(screen.taps, 0);
    EXPECT_TRUE(screen.downs.empty());
    if (c.box != kTrainer) delete shown;
    RemoveModal(&screen);
    trainer_.reset();
    FlushDestroyQueue();
  }
}

// The pause card's way back is the play button (Resume): Escape resumes the
// game as Return on play does, and with nothing paused it leaves the game
// running.
TEST_F(DesktopKeysTest, EscapeOnThePauseCardResumesTheGame) {
  MakeTrainer();
  host_.gameRunning = true;
  top().SetHelpMode(1);
  CeButton* pause = top().GetPauseButton();
  ASSERT_NE(pause, nullptr);
  ASSERT_NE(top().GetPlayButton(), nullptr);
  KeyRoutingApp app(&rootWnd());
  host_.calls.clear();
  app.OnKeyDown(EKEY_ESCAPE, nullptr);
  EXPECT_TRUE(host_.calls.empty()) << "a running game has no way back to press";

  pause->NotifyOwner(CEM_COMMAND, pause, pause->m_dwId);
  ASSERT_TRUE(top().IsPaused());
  EXPECT_EQ(trainer_->GetWayBack(), top().GetPlayButton());
  host_.calls.clear();
  app.OnKeyDown(EKEY_ESCAPE, nullptr);
  EXPECT_FALSE(top().IsPaused());
  EXPECT_NE(GetModalTop(), trainer_.get());
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"ResumeGame", "HideGameField(0)", "ResumeMenu"}));
}

}  // namespace
}  // namespace tovali::test
