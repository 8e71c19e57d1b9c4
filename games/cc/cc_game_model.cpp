// CC's run: level, clock and counters, result, pad walk and saved run.
#include "games/cc/cc_game_model.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "resources/ini_parser.h"


// ---------------------------------------------------------------------------
// The bar's clock and counters

void CCC_ScoreModel::SetScoreCoefficients(int32_t base, const SCCTuning& tuning) {
  if (base < 0 || base > 2) return;
  m_nRightCfx = tuning.right[base];
  m_nWrongCfx = tuning.wrong[base];
  m_nTimeCfx = tuning.time[base];
}

void CCC_ScoreModel::Tick(int32_t ticksPerSecond) {
  ++m_nTicks;
  if (ticksPerSecond > 0 && m_nTicks % static_cast<uint32_t>(ticksPerSecond) == 0 &&
      m_nPlayTime < std::numeric_limits<int32_t>::max()) {
    ++m_nPlayTime;
  }
}

int32_t CCC_ScoreModel::CalcScore() const {
  // Summed wide and clamped: a long game must not wrap to a large score.
  int64_t score = static_cast<int64_t>(m_nRightAnswersCount) * m_nRightCfx +
                  static_cast<int64_t>(m_nWrongAnswersCount) * m_nWrongCfx +
                  static_cast<int64_t>(m_nPlayTime) * m_nTimeCfx;
  return static_cast<int32_t>(
      std::clamp<int64_t>(score, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int CCC_ScoreModel::SaveState(SIniSectionInfo* section) const {
  return SaveRunCounters(section, {m_nPlayTime, m_nRightAnswersCount, m_nWrongAnswersCount});
}

int CCC_ScoreModel::LoadState(const SIniSectionInfo* section, const char** problem) {
  int32_t values[3];
  if (LoadRunCounters(section, values, problem) != 0) return CE_E_FAIL;
  m_nPlayTime = values[0];
  m_nRightAnswersCount = values[1];
  m_nWrongAnswersCount = values[2];
  return 0;
}

// ---------------------------------------------------------------------------
// The run

CCC_GameModel::CCC_GameModel(const CeIniParser* layouts, const SCCTuning& tuning,
                             CCC_StepGenerator::RandomSource random)
    : layouts_(layouts), tuning_(tuning), field_(std::move(random)) {
  field_.SetScore(&score_);
}

int32_t CCC_GameModel::LevelNumber(int32_t difficulty, bool assessmentRun) {
  return assessmentRun ? difficulty + 3 : difficulty;
}

int CCC_GameModel::LoadLevelParams(int32_t level, SCCLevelParams* params) const {
  if (!layouts_) return CE_E_FAIL;
  char name[32];
  std::snprintf(name, sizeof name, "cc_lev_%d", static_cast<int>(level));
  return ReadCCLevelParams(layouts_->FindSection(name), params);
}

int CCC_GameModel::PrepareLevel(int32_t level, SCCLevelParams* params, const char** problem) const {
  if (LoadLevelParams(level, params) != 0) {
    if (problem) *problem = "the level's section is missing";
    return CE_E_RESOURCE;
  }
  if (const char* bad = CheckCCLevelParams(*params)) {
    if (problem) *problem = bad;
    return CE_E_RESOURCE;
  }
  return 0;
}

int CCC_GameModel::StartLevel(int32_t difficulty, bool assessmentRun) {
  return StartLevelNumber(LevelNumber(difficulty, assessmentRun));
}

int CCC_GameModel::StartLevelNumber(int32_t level) {
  SCCLevelParams params;
  if (int result = PrepareLevel(level, &params, nullptr)) return result;
  m_nDifficulty = level;
  score_.SetScoreCoefficients(level > 2 ? level - 3 : level, tuning_);
  return field_.InitLevel(params, level);
}

SRunResult CCC_GameModel::Result() const {
  SRunResult result;
  result.PlayerScore = result.PlayerDistance = score_.CalcScore();
  result.PlayerTime = score_.m_nPlayTime;
  result.param[kCCRightAnswers] = score_.m_nRightAnswersCount;
  result.param[kCCWrongAnswers] = score_.m_nWrongAnswersCount;
  return result;
}

int CCC_GameModel::SaveGameState(SIniSectionInfo* section) const {
  if (!section) return 0;
  if (section->ReplaceInt("m_nDifficulty", m_nDifficulty) != 1) return 0;
  if (field_.SaveState(section) != 0) return 0;
  return score_.SaveState(section) == 0 ? 1 : 0;
}

int CCC_GameModel::LoadGameState(const SIniSectionInfo* section, const char** problem) {
  if (!section) return 0;
  const int32_t level = section->GetInt("m_nDifficulty", 0);
  SCCLevelParams params;
  if (PrepareLevel(level, &params, problem) != 0) return CE_E_FAIL;
  // The counters are read aside and taken only once the chain is restored.
  CCC_ScoreModel counters = score_;
  if (counters.LoadState(section, problem) != 0) return CE_E_FAIL;
  if (field_.LoadState(section, params, level, problem) != 0) return CE_E_FAIL;
  m_nDifficulty = level;
  counters.SetScoreCoefficients(level > 2 ? level - 3 : level, tuning_);
  score_ = counters;
  return 1;
}
