// Live-window registry: a table from address to the serial of that life.
// Lookups never dereference the window, which is the whole point.
//
// Every frame asks it about each window it walks (ticks, painting, settling
// the focus), several times a window, so a lookup must cost a multiply and a
// probe or two: open addressing with linear probing over a table of a power
// of two, kept at most half full, with deletion by shifting the run back (no
// tombstones to grow with the screens a session opens and closes).
#include "gui/window_registry.h"

#include <cstdint>
#include <vector>

namespace {

struct Slot {
  const CeWnd* wnd = nullptr;
  uint64_t serial = 0;
};

class LiveTable {
 public:
  size_t Find(const CeWnd* wnd) const {
    if (slots_.empty()) return kAbsent;
    for (size_t i = Home(wnd);; i = (i + 1) & mask_) {
      if (slots_[i].wnd == wnd) return i;
      if (slots_[i].wnd == nullptr) return kAbsent;
    }
  }

  uint64_t SerialOf(const CeWnd* wnd) const {
    const size_t i = Find(wnd);
    return i == kAbsent ? 0 : slots_[i].serial;
  }

  void Put(const CeWnd* wnd, uint64_t serial) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(wnd);
    while (slots_[i].wnd != nullptr && slots_[i].wnd != wnd) i = (i + 1) & mask_;
    if (slots_[i].wnd == nullptr) ++count_;
    slots_[i] = Slot{wnd, serial};
  }

  void Erase(const CeWnd* wnd) {
    size_t hole = Find(wnd);
    if (hole == kAbsent) return;
    // Each later entry of the run moves into the hole unless its home lies
    // cyclically in (hole, j]: then the hole would cut it off from its home.
    for (size_t j = (hole + 1) & mask_; slots_[j].wnd != nullptr; j = (j + 1) & mask_) {
      const size_t home = Home(slots_[j].wnd);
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

  // Fibonacci hashing: windows are allocated at addresses a few hundred bytes
  // apart, whose low bits say little; the multiply spreads the high ones.
  size_t Home(const CeWnd* wnd) const {
    const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(wnd));
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    bits_ = old.empty() ? kFirstBits : bits_ + 1;
    slots_.assign(size_t{1} << bits_, Slot{});
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& slot : old) {
      if (slot.wnd != nullptr) Put(slot.wnd, slot.serial);
    }
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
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

bool IsLiveWnd(const CeWnd* wnd) { return wnd != nullptr && TheRegistry().live.SerialOf(wnd) != 0; }

uint64_t LiveWndSerial(const CeWnd* wnd) { return wnd == nullptr ? 0 : TheRegistry().live.SerialOf(wnd); }

size_t LiveWndCount() { return TheRegistry().live.Count(); }

void ForEachLiveWnd(void (*fn)(CeWnd* wnd, void* context), void* context) {
  TheRegistry().live.ForEach(fn, context);
}

void ResetLiveWndRegistry() { TheRegistry().live.Clear(); }

void CeWndRef::Set(const CeWnd* wnd) {
  m_nSerial = LiveWndSerial(wnd);
  m_pWnd = m_nSerial != 0 ? wnd : nullptr;
}

CeWnd* CeWndRef::Get() const {
  if (m_pWnd == nullptr || LiveWndSerial(m_pWnd) != m_nSerial) return nullptr;
  return const_cast<CeWnd*>(m_pWnd);
}
