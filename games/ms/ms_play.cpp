// MS's rules of play, clock, score, pause and saved run.
#include "games/ms/ms_play.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "resources/ini_parser.h"

namespace {

constexpr int32_t kFlagModeLook = 3;
constexpr int32_t kOpenModeLook = 2;

}  // namespace

CMSPlay::CMSPlay(const SMSTuning& tuning, CMSField::RandomSource random)
    : tuning_(tuning), field_(std::move(random), [this] { AddRight(); }) {}

void CMSPlay::AddRight() { CountUpTo(m_nRightAnswersCount); }

void CMSPlay::SetScoreCoefficients(int32_t difficulty) {
  if (difficulty < 0 || difficulty > 2) return;
  m_nRightCfx = tuning_.right[difficulty];
  m_nWrongCfx = tuning_.wrong[difficulty];
  m_nTimeCfx = tuning_.time[difficulty];
}

void CMSPlay::StartLevel(int32_t mode, int32_t difficulty) {
  m_nDifficulty = difficulty;
  m_enGameMode = mode;
  bFirstClick = 1;
  m_bFlagMode = 0;
  field_.Clear();
  if (difficulty >= 0 && difficulty <= 2) {
    // A layout size outside the board's bounds leaves the board without
    // cells, as an unknown difficulty does.
    if (field_.SetSize(tuning_.rows[difficulty], tuning_.columns[difficulty]) == 0) {
      field_.SetBombsCount(tuning_.bombs[difficulty]);
    }
  }
  SetScoreCoefficients(difficulty);
}

void CMSPlay::PlaceIfFirst(int32_t row, int32_t column) {
  if (!bFirstClick) return;
  field_.PlaceBombs(row, column);
  field_.ComputeCounts();
  bFirstClick = 0;
}

bool CMSPlay::CheckEnd(SMSMove* move) {
  if (!field_.IsFinished()) return false;
  for (int32_t row = 0; row < field_.Height(); ++row) {
    for (int32_t column = 0; column < field_.Width(); ++column) {
      if (field_.IsBomb(row, column)) field_.SetOpened(row, column);
    }
  }
  result_.PlayerScore = CalcScore();
  result_.PlayerDistance = result_.PlayerScore;
  result_.PlayerTime = m_nPlayTime;
  result_.param[kMSSafeCellsOpened] = m_nRightAnswersCount;
  result_.param[kMSBombsExploded] = m_nWrongAnswersCount;
  // A pause of 0 or less would never run out.
  m_cyclesToGameOver = tuning_.MS_PAUSE < 1 ? 1 : tuning_.MS_PAUSE;
  m_nGameOverFlag = 1;
  move->boardDone = true;
  move->changed = true;
  return true;
}

SMSMove CMSPlay::TapCell(int32_t row, int32_t column) {
  SMSMove move;
  // Once the board is done its result is written: no move may change it.
  if (m_nGameOverFlag || !field_.Contains(row, column)) return move;
  if (m_bFlagMode) {
    PlaceIfFirst(row, column);
    if (field_.IsFlagged(row, column)) {
      field_.ClearFlag(row, column);
      move.sound = EMSSound::kGoodMove;
      move.changed = true;
    } else if (!field_.IsOpened(row, column)) {
      field_.SetFlag(row, column);
      move.sound = EMSSound::kGoodMove;
      move.changed = true;
    }
    CheckEnd(&move);
    return move;
  }
  if (field_.IsOpened(row, column) || field_.IsFlagged(row, column)) return move;
  PlaceIfFirst(row, column);
  move.changed = true;
  if (field_.OpenCell(row, column) == MS_BOMB_EXPLODED) {
    CountUpTo(m_nWrongAnswersCount);
    move.sound = EMSSound::kWrongMove;
  } else {
    AddRight();
    move.sound = EMSSound::kGoodMove;
  }
  // Also after an explosion: the board ends when its last bomb blows up.
  CheckEnd(&move);
  return move;
}

SMSMove CMSPlay::OpenAround(int32_t row, int32_t column) {
  SMSMove move;
  if (m_nGameOverFlag || !field_.Contains(row, column) || field_.IsFlagged(row, column)) return move;
  if (field_.IsOpened(row, column) && field_.GetCount(row, column) < 1) return move;
  // The pressed block: the closed unflagged cells around show pressed while
  // the chord runs; a flood started inside it stops at them, and the chord
  // opens each on its own.
  int32_t around = 0;
  for (const auto& step : kMSAround) {
    const int32_t r = row + step[0];
    const int32_t c = column + step[1];
    if (field_.IsFlagged(r, c) || field_.IsExploded(r, c)) ++around;
  }
  for (int32_t i = -1; i < 8; ++i) {
    const int32_t r = row + (i < 0 ? 0 : kMSAround[i][0]);
    const int32_t c = column + (i < 0 ? 0 : kMSAround[i][1]);
    if (field_.Contains(r, c) && !field_.IsOpened(r, c) && !field_.IsFlagged(r, c)) field_.SetMark(r, c);
  }
  move.sound = EMSSound::kGoodMove;
  if (around == field_.GetCount(row, column)) {
    for (const auto& step : kMSAround) {
      const int32_t r = row + step[0];
      const int32_t c = column + step[1];
      if (!field_.Contains(r, c) || field_.IsOpened(r, c) || field_.IsFlagged(r, c)) continue;
      const int result = field_.OpenCell(r, c);
      if (result == MS_BOMB_EXPLODED) {
        CountUpTo(m_nWrongAnswersCount);
        move.sound = EMSSound::kWrongMove;
        move.changed = true;
      } else if (result == 0) {
        AddRight();
        move.changed = true;
      }
    }
  }
  for (int32_t i = -1; i < 8; ++i) {
    const int32_t r = row + (i < 0 ? 0 : kMSAround[i][0]);
    const int32_t c = column + (i < 0 ? 0 : kMSAround[i][1]);
    field_.ClearMark(r, c);
  }
  CheckEnd(&move);
  return move;
}

SMSMove CMSPlay::PenUp(int32_t row, int32_t column, int32_t strokeDx, int32_t strokeDy) {
  if (m_nGameOverFlag || !field_.Contains(row, column)) return {};
  const int32_t count = field_.GetCount(row, column);
  if (field_.IsOpened(row, column)) {
    return count >= 1 && count <= 8 ? OpenAround(row, column) : SMSMove{};
  }
  const int64_t offset = tuning_.g_nGestureOffset;
  if (std::llabs(strokeDx) > offset || std::llabs(strokeDy) > offset) {
    SMSMove move;
    if (field_.IsFlagged(row, column)) {
      field_.ClearFlag(row, column);
    } else {
      field_.SetFlag(row, column);
    }
    move.changed = true;
    return move;
  }
  return TapCell(row, column);
}

SMSMove CMSPlay::Select(int32_t row, int32_t column) {
  if (field_.IsOpened(row, column) && field_.GetCount(row, column) > 0) return OpenAround(row, column);
  return TapCell(row, column);
}

void CMSPlay::TickClock(int32_t ticksPerSecond) {
  ++m_nTicks;
  if (ticksPerSecond > 0 && m_nTicks % static_cast<uint32_t>(ticksPerSecond) == 0) {
    CountUpTo(m_nPlayTime, kMostPlaySeconds);
  }
}

bool CMSPlay::TickPause() {
  if (!m_nGameOverFlag || m_cyclesToGameOver <= 0) return false;
  return --m_cyclesToGameOver == 0;
}

int32_t CMSPlay::MinesLeft() const {
  if (m_nGameOverFlag) return 0;
  const int64_t left = static_cast<int64_t>(field_.m_nBombsCount) - field_.m_nDestroyedBombsCount -
                       field_.m_nFlagsOnFieldCount;
  return static_cast<int32_t>(left);
}

int32_t CMSPlay::CalcScore() const {
  // Restored counters can be large; the score stays a number, not a wrap.
  const int64_t score = static_cast<int64_t>(m_nRightAnswersCount) * m_nRightCfx +
                        static_cast<int64_t>(m_nWrongAnswersCount) * m_nWrongCfx +
                        static_cast<int64_t>(m_nPlayTime) * m_nTimeCfx;
  if (score > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (score < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(score);
}

std::string CMSPlay::ClockText(int32_t seconds) {
  const uint32_t inDay = static_cast<uint32_t>(seconds) % 86400u;
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", inDay / 3600, inDay / 60 % 60, inDay % 60);
  return text;
}

int CMSPlay::SaveGameState(SIniSectionInfo* section) const {
  if (!section) return 0;
  const auto put = [section](const char* key, int32_t value) { return section->ReplaceInt(key, value) == 1; };
  const bool written =
      put("m_nDifficulty", m_nDifficulty) && put("m_nGameOverFlag", m_nGameOverFlag) &&
      put("m_cyclesToGameOver", m_cyclesToGameOver) && put("m_enGameMode", m_enGameMode) &&
      put("bFirstClick", bFirstClick) && field_.SaveState(section) == 0 && put("m_nPlayTime", m_nPlayTime) &&
      put("m_nRightAnswersCount", m_nRightAnswersCount) && put("m_nWrongAnswersCount", m_nWrongAnswersCount) &&
      put("nFlagBtnStateID", m_bFlagMode ? kFlagModeLook : kOpenModeLook);
  return written ? 1 : 0;
}

int CMSPlay::LoadGameState(const SIniSectionInfo* section, const char** problem) {
  const char* unused = nullptr;
  if (!problem) problem = &unused;
  *problem = nullptr;
  if (!section) return 0;
  auto refuse = [&](const char* why) {
    *problem = why;
    // The new board is in play, whatever the damaged run said of its end,
    // and keeps the difficulty of the board it replaces: the saved one may
    // be the damage (out of range, a board of no cells).
    m_nGameOverFlag = 0;
    m_cyclesToGameOver = 0;
    StartLevel(0, std::clamp(m_nDifficulty, 0, 2));
    return CE_E_FAIL;
  };
  // What a run of MS reaches before its board is read: the pause once the
  // board is done lasts the tuning's ticks, the clock stops at its longest.
  int32_t difficulty = 0;
  int32_t gameOver = 0;
  int32_t cycles = 0;
  int32_t firstClick = 0;
  int32_t playTime = 0;
  int32_t mode = 0;
  int32_t flagLook = kOpenModeLook;
  const SSavedBound run[] = {
      {"m_nDifficulty", 0, 2, &difficulty, m_nDifficulty},
      {"m_nGameOverFlag", 0, 1, &gameOver},
      {"m_cyclesToGameOver", 0, std::max(tuning_.MS_PAUSE, 1), &cycles},
      {"bFirstClick", 0, 1, &firstClick},
      {"m_nPlayTime", 0, kMostPlaySeconds, &playTime},
      // StartLevel's modes: only 0 is ever played.
      {"m_enGameMode", 0, 0, &mode},
      {"nFlagBtnStateID", kOpenModeLook, kFlagModeLook, &flagLook, m_bFlagMode ? kFlagModeLook : kOpenModeLook},
  };
  const char* past = nullptr;
  if (LoadSavedBounds(section, run, &past) != 0) return refuse(past);
  // A board in play has no pause running; a done one has some left.
  if (gameOver == 0 && cycles != 0) return refuse("m_cyclesToGameOver");

  // A refusal from here on starts a new board, so the board may load in
  // place before the checks that look at it together with the run.
  const char* fieldProblem = nullptr;
  if (field_.LoadState(section, &fieldProblem) != 0) return refuse(fieldProblem);
  // The board is the size the difficulty deals: one of any other size (a
  // board of no cells) is no level of the run and might never end.
  if (field_.Width() != tuning_.columns[difficulty]) return refuse("FIELD_WIDTH");
  if (field_.Height() != tuning_.rows[difficulty]) return refuse("FIELD_HEIGHT");
  // Before the first tap no cell is open and no bomb placed; after it the
  // bombs stand, or the next tap would place a second set.
  bool played = false;
  bool bombs = false;
  for (int32_t row = 0; row < field_.Height(); ++row) {
    for (int32_t column = 0; column < field_.Width(); ++column) {
      played = played || field_.IsOpened(row, column);
      bombs = bombs || field_.IsBomb(row, column);
    }
  }
  if (firstClick ? (played || bombs) : field_.BombsToPlace()) return refuse("bFirstClick");
  // Each safe cell opens once and counts one right answer; each bomb
  // explodes once and counts one wrong.
  const int32_t cells = field_.Width() * field_.Height();
  const int32_t mines = std::clamp(field_.m_nBombsCount, 0, cells);
  int32_t right = 0;
  int32_t wrong = 0;
  const SSavedBound counters[] = {
      {"m_nRightAnswersCount", 0, cells - mines, &right},
      {"m_nWrongAnswersCount", 0, mines, &wrong},
  };
  if (LoadSavedBounds(section, counters, &past) != 0) return refuse(past);
  // A pause saved with no ticks left would never run out.
  if (gameOver && cycles < 1) cycles = 1;

  m_nDifficulty = difficulty;
  m_nGameOverFlag = gameOver;
  m_cyclesToGameOver = cycles;
  m_enGameMode = mode;
  bFirstClick = firstClick;
  SetScoreCoefficients(difficulty);
  m_nPlayTime = playTime;
  m_nRightAnswersCount = right;
  m_nWrongAnswersCount = wrong;
  m_nTicks = 0;
  m_bFlagMode = flagLook == kFlagModeLook;
  // The run record was written when the board was done; the clock went on
  // during the pause, so this is the result as of the save.
  if (gameOver) {
    result_.PlayerScore = CalcScore();
    result_.PlayerDistance = result_.PlayerScore;
    result_.PlayerTime = m_nPlayTime;
    result_.param[kMSSafeCellsOpened] = m_nRightAnswersCount;
    result_.param[kMSBombsExploded] = m_nWrongAnswersCount;
  }
  return 1;
}
