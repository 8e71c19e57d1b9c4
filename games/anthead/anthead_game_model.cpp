// AntHead's run: difficulty, clock, score and the saved run.
#include "games/anthead/anthead_game_model.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "resources/ini_parser.h"

namespace {

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

CAntHead_GameModel::CAntHead_GameModel(CAntHead_FieldModel::RandomSource random) : field_(std::move(random)) {}

int32_t CAntHead_GameModel::PlayableDifficulty(int32_t difficulty) {
  return static_cast<uint32_t>(difficulty) > 2 ? 1 : difficulty;
}

void CAntHead_GameModel::ReadScoreArrays(const SIniSectionInfo* section) {
  goodPoints_.SetSize(0);
  wrongPoints_.SetSize(0);
  timePenalty_.SetSize(0);
  if (!section) return;
  section->GetIntList("points_good_move_arr", &goodPoints_);
  section->GetIntList("points_wrong_move_arr", &wrongPoints_);
  section->GetIntList("time_penalty_arr", &timePenalty_);
}

int32_t CAntHead_GameModel::Entry(const efcArray<int32_t, int32_t>& list, int32_t index) {
  return index >= 0 && index < list.GetSize() ? list[index] : 0;
}

int CAntHead_GameModel::StartLevel(int32_t difficulty, int32_t level) {
  if (difficulty >= 0) m_nDifficulty = difficulty;
  m_dwTimer = 0;
  m_nLevelNum = level;
  return field_.InitLevel(m_nDifficulty);
}

SAntHeadResult CAntHead_GameModel::CalcResults(int32_t ticksPerSecond) const {
  SAntHeadResult result;
  result.PlayerScore = -1;
  if (field_.m_nMovesRight <= 0) return result;
  result.scored = true;
  uint32_t seconds = ticksPerSecond > 0 ? m_dwTimer / static_cast<uint32_t>(ticksPerSecond) : m_dwTimer;
  result.PlayerTime = seconds == 0 ? 1 : std::min(ClampToInt32(seconds), kMostPlaySeconds);
  result.param[kAntHeadRightPicks] = field_.m_nMovesRight;
  result.param[kAntHeadWrongPicks] = field_.m_nMovesWrong;
  // Summed wide: a long-paused clock or large arrays must not wrap the score.
  int64_t score = static_cast<int64_t>(field_.m_nMovesRight) * Entry(goodPoints_, m_nDifficulty) +
                  static_cast<int64_t>(field_.m_nMovesWrong) * Entry(wrongPoints_, m_nDifficulty) +
                  static_cast<int64_t>(result.PlayerTime) * Entry(timePenalty_, m_nDifficulty);
  result.PlayerScore = result.PlayerDistance = ClampToInt32(score);
  return result;
}

int CAntHead_GameModel::SaveGameState(SIniSectionInfo* section) const {
  if (!section) return 0;
  bool ok = section->ReplaceUInt("m_dwTimer", m_dwTimer) == 1 &&
            section->ReplaceInt("m_nLevelNum", m_nLevelNum) == 1 &&
            section->ReplaceInt("m_nDifficulty", m_nDifficulty) == 1;
  return ok ? field_.SaveState(section) : 0;
}

int CAntHead_GameModel::LoadGameState(const SIniSectionInfo* section, const char** problem) {
  if (!section) return 0;
  int32_t ticks = 0, level = 1;
  const SSavedBound table[] = {
      // The clock stops at the longest any run counts.
      {"m_dwTimer", 0, kMostRunTicks, &ticks},
      // A run's level is its first (0 after a refused restore started it
      // afresh).
      {"m_nLevelNum", 0, 1, &level},
  };
  if (LoadSavedBounds(section, table, problem) != 0) return CE_E_FAIL;
  // The board holds the rest of the run's table and its difficulty, the
  // running level's; the run takes its keys only once the board is restored.
  int result = field_.LoadState(section, problem);
  if (result != 1) return result;
  m_dwTimer = static_cast<uint32_t>(ticks);
  m_nLevelNum = level;
  m_nDifficulty = field_.m_nDifficulty;
  return 1;
}
