// The one rule for passing messages on, tried on every control: a control
// keeps its own show, hide, release and restore messages, and no receiver
// passes a broadcast on, so the parent is never shown, hidden or released
// through a child, and a broadcast reaches every window once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "gui/controls/button.h"
#include "gui/controls/check_box.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/image.h"
#include "gui/controls/keyboard.h"
#include "gui/controls/scroll_bar.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/slider_bar.h"
#include "gui/controls/text.h"
#include "gui/screens/message_box.h"
#include "gui/sliding_panel.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

constexpr int32_t kBroadcast = 20077;

class RecordingWnd : public CeWnd {
 public:
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override {
    received.push_back(message);
    return CeWnd::ProcessMessage(message, p, n);
  }
  int32_t Count(int32_t message) const {
    int32_t count = 0;
    for (int32_t m : received) count += m == message ? 1 : 0;
    return count;
  }
  std::vector<int32_t> received;
};

class MessageRuleTest : public GuiFixture {};

TEST_F(MessageRuleTest, NoControlPassesItsOwnMessagesOrABroadcastToItsParent) {
  const efcRect place{10, 10, 110, 60};
  struct Control {
    const char* name;
    std::function<std::unique_ptr<CeWnd>(CeWnd* parent)> make;
  };
  auto plain = [&](auto* control, CeWnd* parent) {
    std::unique_ptr<CeWnd> owned(control);
    EXPECT_EQ(owned->CeWnd::Create(5, place, parent, 0), 0);
    return owned;
  };
  const Control controls[] = {
      {"button", [&](CeWnd* parent) { return plain(new CeButton, parent); }},
      {"check box", [&](CeWnd* parent) { return plain(new CeCheckBox, parent); }},
      {"radio button", [&](CeWnd* parent) { return plain(new CeRadioButton, parent); }},
      {"edit box", [&](CeWnd* parent) { return plain(new CeEditBox, parent); }},
      {"image", [&](CeWnd* parent) { return plain(new CeImage, parent); }},
      {"text", [&](CeWnd* parent) { return plain(new CeText, parent); }},
      {"keyboard", [&](CeWnd* parent) { return plain(new CeKeyboard, parent); }},
      {"scroll bar",
       [&](CeWnd* parent) {
         auto bar = std::make_unique<CeScrollBar>();
         EXPECT_EQ(bar->Create(5, place, parent, 0xa0002), 0);
         return std::unique_ptr<CeWnd>(std::move(bar));
       }},
      {"scrolling list",
       [&](CeWnd* parent) {
         auto list = std::make_unique<CeScrollWnd>();
         EXPECT_EQ(list->Create(5, place, parent, 0), 0);
         return std::unique_ptr<CeWnd>(std::move(list));
       }},
      {"slider", [&](CeWnd* parent) { return plain(new CeSliderBar, parent); }},
      {"sliding panel",
       [&](CeWnd* parent) {
         auto panel = std::make_unique<CeMovableMenu>();
         EXPECT_EQ(panel->CreatePanel(5, place, parent, 0, 0), 0);
         return std::unique_ptr<CeWnd>(std::move(panel));
       }},
      {"message box", [&](CeWnd* parent) { return plain(new CeMessageBox, parent); }},
  };
  struct Sent {
    const char* what;
    int32_t message;
    intptr_t n;
  };
  const Sent own[] = {
      {"release", CEM_RELEASE_GFX, 0},
      {"restore", CEM_RESTORE_GFX, 0},
      {"hide", CEM_SHOW, 0},
      {"show", CEM_SHOW, 1},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    RecordingWnd parent;
    ASSERT_EQ(parent.Create(1, efcRect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0), 0);
    ASSERT_EQ(GetRootWnd(), &parent);
    std::unique_ptr<CeWnd> control = c.make(&parent);
    ASSERT_TRUE(control->IsCreated());
    for (const Sent& s : own) {
      SCOPED_TRACE(s.what);
      SendMessage(control.get(), s.message, nullptr, s.n);
      EXPECT_EQ(parent.Count(s.message), 0);
      EXPECT_EQ(parent.m_bShown, 1);
      if (s.message == CEM_SHOW) {
        EXPECT_EQ(control->m_bShown, s.n) << "the control shows or hides itself";
      }
    }
    parent.received.clear();
    BroadcastMessage(kBroadcast, nullptr, 0);
    EXPECT_EQ(parent.Count(kBroadcast), 1) << "a broadcast reaches the parent once";
    BroadcastMessage(CEM_RELEASE_GFX, nullptr, 0);
    EXPECT_EQ(parent.Count(CEM_RELEASE_GFX), 1);
    control.reset();
  }
}

TEST_F(MessageRuleTest, AMessageSentOutsideABroadcastStillGoesOn) {
  RecordingWnd parent;
  ASSERT_EQ(parent.Create(1, efcRect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0), 0);
  CeMovableMenu panel;
  ASSERT_EQ(panel.CreatePanel(5, efcRect{0, 0, 50, 50}, &parent, 0, 0), 0);
  SendMessage(&panel, kBroadcast, nullptr, 0);
  EXPECT_EQ(parent.Count(kBroadcast), 1);
  EXPECT_TRUE(MayPassOn(kBroadcast));
  EXPECT_FALSE(MayPassOn(CEM_SHOW));
}

}  // namespace
}  // namespace tovali::test
