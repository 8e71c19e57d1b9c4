// CC's run: level, clock and counters, result, pad walk and saved run.
#include "games/cc/cc_game_model.h"

#include <algorithm>
#include <cstdio>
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
  if (ticksPerSecond > 0 && m_nTicks % static_cast<uint32_t>(ticksPerSecond) == 0) {
    CountUpTo(m_nPlayTime, kMostPlaySeconds);
  }
}

int32_t CCC_ScoreModel::CalcScore() const {
  // Summed wide: the saved counters' bounds keep a real run well inside.
  return HeldScore(static_cast<int64_t>(m_nRightAnswersCount) * m_nRightCfx +
                   static_cast<int64_t>(m_nWrongAnswersCount) * m_nWrongCfx +
                   static_cast<int64_t>(m_nPlayTime) * m_nTimeCfx);
}

int CCC_ScoreModel::SaveState(SIniSectionInfo* section) const {
  return SaveRunCounters(section, {m_nPlayTime, m_nRightAnswersCount, m_nWrongAnswersCount});
}

int CCC_ScoreModel::LoadState(const SIniSectionInfo* section, int32_t rightAnswers, const char** problem) {
  int32_t time = 1, right = 0, wrong = 0;
  const SSavedBound table[] = {
      // The clock starts at one second and stops at the longest any run counts.
      {kRunCounterKeys[0], 1, kMostPlaySeconds, &time, 1},
      // One right answer for each step of the chain already done.
      {kRunCounterKeys[1], rightAnswers, rightAnswers, &right},
      // A wrong answer ends no step: taken as one a frame at most.
      {kRunCounterKeys[2], 0, kMostRunMoves, &wrong},
  };
  if (LoadSavedBounds(section, table, problem) != 0) return CE_E_FAIL;
  m_nPlayTime = time;
  m_nRightAnswersCount = right;
  m_nWrongAnswersCount = wrong;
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
  // The level is the running one's, the run's difficulty (and kind): the
  // results panel prices the answers at it.
  if (const char* why = CheckRunDifficulty(section, m_nDifficulty, kCCLastLevel)) {
    if (problem) *problem = why;
    return CE_E_FAIL;
  }
  const int32_t level = m_nDifficulty;
  SCCLevelParams params;
  if (PrepareLevel(level, &params, problem) != 0) return CE_E_FAIL;
  // The chain and the counters are read aside and taken only once both hold.
  CCC_FieldModel chain = field_;
  if (chain.LoadState(section, params, level, problem) != 0) return CE_E_FAIL;
  CCC_ScoreModel counters = score_;
  if (counters.LoadState(section, params.m_nChainCount - chain.m_nChainCount, problem) != 0) return CE_E_FAIL;
  if (field_.LoadState(section, params, level, problem) != 0) return CE_E_FAIL;
  m_nDifficulty = level;
  counters.SetScoreCoefficients(level > 2 ? level - 3 : level, tuning_);
  score_ = counters;
  return 1;
}
