// What the list, scroll bar, edit box and keyboard tests share: a window that
// writes down every message its children send it, so a test can check what
// was reported and in which order.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gui/window.h"

namespace tovali::test {

struct SentMessage {
  int32_t message;
  intptr_t p;
  intptr_t n;
};

class MessageLogWnd : public CeWnd {
 public:
  int32_t Open(CeWnd* parent, efcRect rect, uint32_t flags = 0, int32_t id = 0) {
    return Create(id, rect, parent, flags);
  }
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override {
    if (message != CEM_SHOW) messages.push_back({message, reinterpret_cast<intptr_t>(p), n});
    if (onMessage) return onMessage(message, p, n);
    return CeWnd::ProcessMessage(message, p, n);
  }
  // Messages of one number, oldest first.
  std::vector<SentMessage> Of(int32_t message) const {
    std::vector<SentMessage> found;
    for (const SentMessage& m : messages) {
      if (m.message == message) found.push_back(m);
    }
    return found;
  }
  std::vector<int32_t> Numbers() const {
    std::vector<int32_t> numbers;
    for (const SentMessage& m : messages) numbers.push_back(m.message);
    return numbers;
  }

  std::vector<SentMessage> messages;
  std::function<int32_t(int32_t message, void* p, intptr_t n)> onMessage;
};

}  // namespace tovali::test
