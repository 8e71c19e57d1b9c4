// Live-window registry: a table from address to the serial of that life.
// Lookups never dereference the window, which is the whole point.
//
// A lookup must cost a multiply and a probe or two, inline at the caller
// (window_registry.h); this file keeps the table: linear probing over a
// power of two of slots, kept at most half full, with deletion by shifting
// the run back (no tombstones to grow with the screens a session opens and
// closes).
#include "gui/window_registry.h"

#include <cstdint>
#include <vector>

namespace window_registry_detail {
Table g_table;
}  // namespace window_registry_detail

namespace {

using window_registry_detail::g_table;
using window_registry_detail::Home;
using window_registry_detail::Slot;

// Owns the slots the inline lookup reads through g_table; the storage is
// never freed (static windows may still ask while the process exits).
class LiveTable {
 public:
  void Put(const CeWnd* wnd, uint64_t serial) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(wnd, g_table.shift);
    while (slots_[i].wnd != nullptr && slots_[i].wnd != wnd) i = (i + 1) & g_table.mask;
    if (slots_[i].wnd == nullptr) ++count_;
    slots_[i] = Slot{wnd, serial};
  }

  void Erase(const CeWnd* wnd) {
    size_t hole = Find(wnd);
    if (hole == kAbsent) return;
    const size_t mask = g_table.mask;
    // Each later entry of the run moves into the hole unless its home lies
    // cyclically in (hole, j]: then the hole would cut it off from its home.
    for (size_t j = (hole + 1) & mask; slots_[j].wnd != nullptr; j = (j + 1) & mask) {
      const size_t home = Home(slots_[j].wnd, g_table.shift);
      const bool homeBetween = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
      if (homeBetween) continue;
      slots_[hole] = slots_[j];
      hole = j;
    }
    slots_[hole] = Slot{};
    --count_;
  }

  size_t Count() const { return count_; }

  void ForEach(void (*fn)(CeWnd* wnd, void* context), void* context) const {
    for (const Slot& slot : slots_) {
      if (slot.wnd != nullptr) fn(const_cast<CeWnd*>(slot.wnd), context);
    }
  }

  void Clear() {
    slots_.assign(slots_.size(), Slot{});
    count_ = 0;
  }

 private:
  static constexpr size_t kAbsent = SIZE_MAX;
  static constexpr unsigned kFirstBits = 8;

  size_t Find(const CeWnd* wnd) const {
    if (slots_.empty()) return kAbsent;
    for (size_t i = Home(wnd, g_table.shift);; i = (i + 1) & g_table.mask) {
      if (slots_[i].wnd == wnd) return i;
      if (slots_[i].wnd == nullptr) return kAbsent;
    }
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    bits_ = old.empty() ? kFirstBits : bits_ + 1;
    slots_.assign(size_t{1} << bits_, Slot{});
    g_table = window_registry_detail::Table{slots_.data(), slots_.size() - 1, 64 - bits_};
    count_ = 0;
    for (const Slot& slot : old) {
      if (slot.wnd != nullptr) Put(slot.wnd, slot.serial);
    }
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
  unsigned bits_ = 0;
};

struct Registry {
  LiveTable live;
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
  registry.live.Put(wnd, serial);
  return serial;
}

void UnregisterLiveWnd(const CeWnd* wnd) { TheRegistry().live.Erase(wnd); }

size_t LiveWndCount() { return TheRegistry().live.Count(); }

void ForEachLiveWnd(void (*fn)(CeWnd* wnd, void* context), void* context) {
  TheRegistry().live.ForEach(fn, context);
}

void ResetLiveWndRegistry() { TheRegistry().live.Clear(); }

void CeWndRef::Set(const CeWnd* wnd) {
  m_nSerial = LiveWndSerial(wnd);
  m_pWnd = m_nSerial != 0 ? wnd : nullptr;
}
