// The game fields' key repeat: see key_repeat.h.
#include "games/common/key_repeat.h"
#include "gui/key_codes.h"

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
  // Up, down, left, right, in the order of their codes.
  static constexpr int32_t kDx[4] = {0, 0, -1, 1};
  static constexpr int32_t kDy[4] = {-1, 1, 0, 0};
  if (!IsArrowKey(code)) return false;
  *dx = kDx[code - CE_KEY_UP];
  *dy = kDy[code - CE_KEY_UP];
  return true;
}
