// The desktop's own keys as the application hands them on: Tab stands for the
// handheld's next-area key, and Escape backs out of the message box or the
// trainer's box on top, as the pen's Back, Cancel or No would.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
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
    return 1;
  }
  int32_t OnRawKeyUp(int32_t, int32_t deviceKey) override {
    ups.push_back(deviceKey);
    return 1;
  }
  std::vector<int32_t> downs;
  std::vector<int32_t> ups;
};

using DesktopKeysTest = TrainerTest;

TEST_F(DesktopKeysTest, TabReachesTheFocusAsTheNextAreaKey) {
  const int32_t nextArea = GetFrameworkKeys().key[0];
  ASSERT_NE(nextArea, 0);
  ASSERT_NE(nextArea, EKEY_TAB);
  KeyProbe probe;
  probe.Create(5, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
  SetFocus(&probe);
  KeyRoutingApp app(&rootWnd());
  for (int32_t key : {static_cast<int32_t>(EKEY_TAB), nextArea, static_cast<int32_t>(EKEY_DOWN)}) {
    app.OnKeyDown(key, nullptr);
    app.OnKeyUp(key, nullptr);
  }
  const std::vector<int32_t> heard{nextArea, nextArea, EKEY_DOWN};
  EXPECT_EQ(probe.downs, heard);
  EXPECT_EQ(probe.ups, heard) << "a release must match its press, or the key stays held";
}

// In a text field the letters are text: Z (the next-area key), X, C, digits,
// a space and signs reach it only as the characters that follow them; Tab
// still moves on, and the editing and walking keys still arrive.
TEST_F(DesktopKeysTest, InATextFieldLettersTypeAndTabMovesOn) {
  const int32_t nextArea = GetFrameworkKeys().key[0];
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
  const std::vector<int32_t> heard{nextArea, EKEY_BACKSPACE, EKEY_LEFT, EKEY_DOWN, EKEY_RETURN};
  EXPECT_EQ(field.downs, heard);
  EXPECT_EQ(field.ups, heard);

  field.m_nClassType = 0;
  field.downs.clear();
  app.OnKeyDown('Z', nullptr);
  EXPECT_EQ(field.downs, std::vector<int32_t>{nextArea}) << "elsewhere Z is the next-area key";
}

// Each kind of box answers Escape with its backing-out button; the notify
// target hears the answer, and the window behind hears no key.
TEST_F(DesktopKeysTest, EscapeAnswersAMessageBoxWithItsBackingOutButton) {
  const std::pair<uint32_t, int32_t> cases[] = {
      {MB_YESNO, IDNO}, {MB_OKCANCEL, IDCANCEL}, {MB_RETRYCANCEL, IDCANCEL}, {MB_OK, IDOK}};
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
    ASSERT_EQ(target.Count(CEM_MSGBOX_RESULT), 1);
    for (const OwnerWnd::Message& m : target.messages) {
      if (m.message == CEM_MSGBOX_RESULT) {
        EXPECT_EQ(m.n, answer);
      }
    }
    EXPECT_TRUE(behind.downs.empty());
  }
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

}  // namespace
}  // namespace tovali::test
