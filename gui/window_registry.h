// The registry of live windows. Pointers to windows are handed around freely
// (notify targets, focus, capture, lists kept by controls), and a pointer can
// outlive its window. Asking this registry whether a pointer names a live
// window never touches the pointed-to memory, so a stale pointer is simply
// "absent" instead of a read of freed memory.
#pragma once

#include <cstdint>
#include <cstddef>

class CeWnd;

// Registers a window when its construction is complete; returns the serial
// that tells this life of the address apart from any later window at the
// same address. Called by the window class only.
uint64_t RegisterLiveWnd(const CeWnd* wnd);
// Removes the window; called by the window's destructor only.
void UnregisterLiveWnd(const CeWnd* wnd);

namespace window_registry_detail {

// The table itself, open to the inline lookups below: every frame asks
// about each window it walks (ticks, painting, settling the focus), several
// times a window, and a call chain per question cost more than the probe.
// Open addressing with linear probing over a power of two of slots, at most
// half full; `slots` is null before the first window is registered.
struct Slot {
  const CeWnd* wnd = nullptr;
  uint64_t serial = 0;
};
struct Table {
  Slot* slots = nullptr;
  size_t mask = 0;
  unsigned shift = 64;
};
extern Table g_table;

// Fibonacci hashing: windows are allocated at addresses a few hundred bytes
// apart, whose low bits say little; the multiply spreads the high ones.
inline size_t Home(const CeWnd* wnd, unsigned shift) {
  const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(wnd));
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
}

inline uint64_t SerialOf(const CeWnd* wnd) {
  const Table& table = g_table;
  if (table.slots == nullptr) return 0;
  for (size_t i = Home(wnd, table.shift);; i = (i + 1) & table.mask) {
    const Slot& slot = table.slots[i];
    if (slot.wnd == wnd) return slot.serial;
    if (slot.wnd == nullptr) return 0;
  }
}

}  // namespace window_registry_detail

// True when the pointer names a window that is constructed and not yet
// destroyed by its destructor. Null and foreign pointers are not live.
inline bool IsLiveWnd(const CeWnd* wnd) {
  return wnd != nullptr && window_registry_detail::SerialOf(wnd) != 0;
}
// The serial of a live window, 0 when the pointer is not live.
inline uint64_t LiveWndSerial(const CeWnd* wnd) {
  return wnd == nullptr ? 0 : window_registry_detail::SerialOf(wnd);
}
// Number of live windows (tests and leak checks).
size_t LiveWndCount();
// Calls fn for every live window, in no particular order. fn must not
// construct or destroy windows.
void ForEachLiveWnd(void (*fn)(CeWnd* wnd, void* context), void* context);
// Forgets every registration without touching the windows (test fixture).
void ResetLiveWndRegistry();

// A reference to a window that may be deleted meanwhile: Get() gives the
// window only while that same life of it is live, so a new window that
// happens to reuse the address never passes for the old one.
class CeWndRef {
 public:
  CeWndRef() = default;
  explicit CeWndRef(const CeWnd* wnd) { Set(wnd); }
  void Set(const CeWnd* wnd);
  void Clear() { m_pWnd = nullptr; m_nSerial = 0; }
  CeWnd* Get() const {
    if (m_pWnd == nullptr || LiveWndSerial(m_pWnd) != m_nSerial) return nullptr;
    return const_cast<CeWnd*>(m_pWnd);
  }
  bool IsSet() const { return m_pWnd != nullptr; }

 private:
  const CeWnd* m_pWnd = nullptr;
  uint64_t m_nSerial = 0;
};

// A CeWndRef that reads like the window pointer it replaces: a member kept
// beyond the current call (a previous capture, the current screen, a table
// of controls) turns null when its window dies, and never names a newer
// window built at the same address.
template <class Window>
class CeWndPtr {
 public:
  CeWndPtr() = default;
  CeWndPtr(Window* wnd) : m_Ref(wnd) {}  // NOLINT: stands in for a raw pointer
  CeWndPtr& operator=(Window* wnd) {
    m_Ref.Set(wnd);
    return *this;
  }
  Window* Get() const { return static_cast<Window*>(m_Ref.Get()); }
  operator Window*() const { return Get(); }  // NOLINT: stands in for a raw pointer
  Window* operator->() const { return Get(); }

 private:
  CeWndRef m_Ref;
};
