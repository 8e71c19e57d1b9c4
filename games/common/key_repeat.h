// The key repeat of the game fields: a held direction key acts once when
// pressed, again on the 11th tick it is held and then on every 6th tick (a
// game may choose a shorter step), so the cursor moves at a steady pace
// whatever the device's own repeat does.
#pragma once

#include <cstdint>

class CKeyRepeat {
 public:
  static constexpr int32_t kFirstDelay = 10;
  static constexpr int32_t kNextDelay = 5;

  // A game may repeat faster once the key is held (ticks between repeats).
  explicit CKeyRepeat(int32_t nextDelay = kNextDelay) : m_nNextDelay(nextDelay) {}

  // Starts the repeat of a key (the press itself is the caller's).
  void Press(int32_t code);
  // Stops it when that key is the one held.
  void Release(int32_t code);
  void Cancel() { m_nCode = 0; }
  // One tick: the key to act on again this tick, or 0.
  int32_t Tick();
  int32_t HeldKey() const { return m_nCode; }

  // The direction of the logical keys 1 up, 2 down, 3 left, 4 right; false
  // for any other key.
  static bool Direction(int32_t code, int32_t* dx, int32_t* dy);

 private:
  int32_t m_nCode = 0;
  int32_t m_nCountdown = 0;
  int32_t m_nNextDelay;
};
