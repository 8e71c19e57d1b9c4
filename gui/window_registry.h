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

// True when the pointer names a window that is constructed and not yet
// destroyed by its destructor. Null and foreign pointers are not live.
bool IsLiveWnd(const CeWnd* wnd);
// The serial of a live window, 0 when the pointer is not live.
uint64_t LiveWndSerial(const CeWnd* wnd);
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
  CeWnd* Get() const;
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
