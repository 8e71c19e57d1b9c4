// IV's run: see iv_run.h.
#include "games/iv/iv_run.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "games/common/saved_counters.h"
#include "resources/ini_parser.h"
#include "training/saved_run_keys.h"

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

int CIV_Run::LoadState(const SIniSectionInfo* section, const char* stateKey, const char** problem) {
  if (section == nullptr) return 0;
  // With no keys of its own to check, what tells IV's run from another
  // game's is that it holds none: taken as IV's, that run would be dropped
  // without a word.
  const char* key = nullptr;
  for (int offset = section->EnumKeys(&key, nullptr, 0); offset > 0; offset = section->EnumKeys(&key, nullptr, offset)) {
    const bool known = std::strcmp(key, stateKey) == 0 ||
                       std::any_of(std::begin(kManagerRunKeys), std::end(kManagerRunKeys),
                                   [key](const char* managers) { return std::strcmp(key, managers) == 0; });
    if (known) continue;
    if (problem != nullptr) *problem = key;
    return 0;
  }
  return 1;
}
