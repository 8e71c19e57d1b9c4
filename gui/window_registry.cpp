// Live-window registry: a hash map from address to the serial of that life.
// Lookups never dereference the window, which is the whole point.
#include "gui/window_registry.h"

#include <unordered_map>

namespace {

struct Registry {
  std::unordered_map<const CeWnd*, uint64_t> live;
  uint64_t nextSerial = 1;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // outlives static windows
  return *registry;
}

}  // namespace

uint64_t RegisterLiveWnd(const CeWnd* wnd) {
  if (wnd == nullptr) return 0;
  Registry& registry = TheRegistry();
  uint64_t serial = registry.nextSerial++;
  registry.live[wnd] = serial;
  return serial;
}

void UnregisterLiveWnd(const CeWnd* wnd) { TheRegistry().live.erase(wnd); }

bool IsLiveWnd(const CeWnd* wnd) {
  if (wnd == nullptr) return false;
  const auto& live = TheRegistry().live;
  return live.find(wnd) != live.end();
}

uint64_t LiveWndSerial(const CeWnd* wnd) {
  if (wnd == nullptr) return 0;
  const auto& live = TheRegistry().live;
  auto it = live.find(wnd);
  return it == live.end() ? 0 : it->second;
}

size_t LiveWndCount() { return TheRegistry().live.size(); }

void ForEachLiveWnd(void (*fn)(CeWnd* wnd, void* context), void* context) {
  for (const auto& entry : TheRegistry().live) fn(const_cast<CeWnd*>(entry.first), context);
}

void ResetLiveWndRegistry() { TheRegistry().live.clear(); }

void CeWndRef::Set(const CeWnd* wnd) {
  m_nSerial = LiveWndSerial(wnd);
  m_pWnd = m_nSerial != 0 ? wnd : nullptr;
}

CeWnd* CeWndRef::Get() const {
  if (m_pWnd == nullptr || LiveWndSerial(m_pWnd) != m_nSerial) return nullptr;
  return const_cast<CeWnd*>(m_pWnd);
}
