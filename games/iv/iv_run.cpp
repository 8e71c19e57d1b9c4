// IV's run: see iv_run.h.
#include "games/iv/iv_run.h"

#include "games/common/saved_counters.h"

void CIV_Run::Start(int32_t rightCfx, int32_t wrongCfx) {
  *this = CIV_Run{};
  m_nRightCfx = rightCfx;
  m_nWrongCfx = wrongCfx;
}

bool CIV_Run::Tick(int32_t ticksPerSecond) {
  // The ticks within a second only: they never grow past it.
  m_nTicks = ticksPerSecond > 0 ? (m_nTicks + 1) % ticksPerSecond : 0;
  if (m_nTicks != 0) return false;
  CountUpTo(m_nSeconds, kMostPlaySeconds);
  return true;
}

void CIV_Run::CountRight() { CountUpTo(m_nRight); }

void CIV_Run::CountWrong() { CountUpTo(m_nWrong); }

SRunResult CIV_Run::Result() const {
  SRunResult result;
  result.PlayerScore = result.PlayerDistance =
      HeldScore(int64_t{m_nRight} * m_nRightCfx + int64_t{m_nWrong} * m_nWrongCfx);
  result.PlayerTime = m_nSeconds;
  result.param[kIVRightAnswers] = m_nRight;
  result.param[kIVWrongAnswers] = m_nWrong;
  return result;
}
