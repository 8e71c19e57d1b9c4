// The one rule for passing messages on, tried on every control: a control
// keeps its own show, hide, release and restore messages, and no receiver
// passes a broadcast on, so the parent is never shown, hidden or released
// through a child, and a broadcast reaches every window once. (The network's
// progress windows, which need the online shell, get the same check there.)
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
#include "tests/gui/message_rule_check.h"

namespace tovali::test {
namespace {

class MessageRuleTest : public GuiFixture {};

TEST_F(MessageRuleTest, NoControlPassesItsOwnMessagesOrABroadcastToItsParent) {
  const efcRect place{10, 10, 110, 60};
  struct Control {
    const char* name;
    std::function<std::unique_ptr<CeWnd>(CeWnd* parent)> make;
  };
  // Takes ownership before Create so the control is freed even when Create fails, and calls the
  // base CeWnd::Create by qualified name, so any override in the control class is skipped; every
  // such control gets id 5, the rectangle place and style 0.
  auto plain = [&](auto* control, CeWnd* parent) {
    std::unique_ptr<CeWnd> owned(control);
    EXPECT_EQ(owned->CeWnd::Create(5, place, parent, 0), 0);
    return owned;
  };
  // Each entry builds its control as a child of the given parent. The scroll bar, scrolling list
  // and sliding panel go through their own Create or CreatePanel instead of plain.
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
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    // A fresh recording parent for each control, so message counts from one control never carry
    // over into the next.
    RecordingWnd parent;
    ASSERT_EQ(parent.Create(1, efcRect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0), 0);
    // The parent is created with no parent of its own, so it must become the root window.
    ASSERT_EQ(GetRootWnd(), &parent);
    std::unique_ptr<CeWnd> control = c.make(&parent);
    ASSERT_TRUE(control->IsCreated());
    ExpectKeepsItsOwnMessages(control.get(), &parent);
    // The child is destroyed here, while its parent still exists.
    control.reset();
  }
}

TEST_F(MessageRuleTest, AMessageSentOutsideABroadcastStillGoesOn) {
  RecordingWnd parent;
  ASSERT_EQ(parent.Create(1, efcRect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0), 0);
  CeMovableMenu panel;
  ASSERT_EQ(panel.CreatePanel(5, efcRect{0, 0, 50, 50}, &parent, 0, 0), 0);
  // Sent straight to the panel rather than through a broadcast, so the panel passes it on, and the
  // parent records exactly one.
  SendMessage(&panel, kRuleBroadcast, nullptr, 0);
  EXPECT_EQ(parent.Count(kRuleBroadcast), 1);
  // The broadcast id may be passed on, but a show message never may, even when it comes straight
  // to a control.
  EXPECT_TRUE(MayPassOn(kRuleBroadcast));
  EXPECT_FALSE(MayPassOn(CEM_SHOW));
}

}  // namespace
}  // namespace tovali::test
