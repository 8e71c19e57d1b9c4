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
