// The one rule for passing messages on, as a check any window's test can run:
// a window keeps its own show, hide, release and restore messages, and no
// receiver passes a broadcast on, so the window it passes messages to is
// never shown, hidden or released through it, and a broadcast reaches every
// window once.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "gui/window.h"

namespace tovali::test {

// A broadcast no window handles.
constexpr int32_t kRuleBroadcast = 20077;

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

// wnd: a created window whose messages would go on to `receiver` (its
// parent or its owner), a window of the tree the broadcasts walk.
inline void ExpectKeepsItsOwnMessages(CeWnd* wnd, RecordingWnd* receiver) {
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
  receiver->received.clear();
  for (const Sent& s : own) {
    SCOPED_TRACE(s.what);
    SendMessage(wnd, s.message, nullptr, s.n);
    EXPECT_EQ(receiver->Count(s.message), 0);
    EXPECT_EQ(receiver->m_bShown, 1);
    if (s.message == CEM_SHOW) {
      EXPECT_EQ(wnd->m_bShown, s.n) << "the window shows or hides itself";
    }
  }
  receiver->received.clear();
  BroadcastMessage(kRuleBroadcast, nullptr, 0);
  EXPECT_EQ(receiver->Count(kRuleBroadcast), 1) << "a broadcast reaches the receiver once";
  BroadcastMessage(CEM_RELEASE_GFX, nullptr, 0);
  EXPECT_EQ(receiver->Count(CEM_RELEASE_GFX), 1);
  BroadcastMessage(CEM_RESTORE_GFX, nullptr, 0);
  EXPECT_EQ(receiver->Count(CEM_RESTORE_GFX), 1);
}

}  // namespace tovali::test
