// The game fields' key repeat: see key_repeat.h.
#include "games/common/key_repeat.h"

void CKeyRepeat::Press(int32_t code) {
  m_nCode = code;
  m_nCountdown = kFirstDelay;
}

void CKeyRepeat::Release(int32_t code) {
  if (code == m_nCode) m_nCode = 0;
}

int32_t CKeyRepeat::Tick() {
  if (m_nCode == 0) return 0;
  if (m_nCountdown > 0) {
    --m_nCountdown;
    return 0;
  }
  m_nCountdown = m_nNextDelay;
  return m_nCode;
}

bool CKeyRepeat::Direction(int32_t code, int32_t* dx, int32_t* dy) {
  static constexpr int32_t kDx[4] = {0, 0, -1, 1};
  static constexpr int32_t kDy[4] = {-1, 1, 0, 0};
  if (code < 1 || code > 4) return false;
  *dx = kDx[code - 1];
  *dy = kDy[code - 1];
  return true;
}
