// CR's clock, questions, score and run: see cr_play.h.
#include "games/cr/cr_play.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "gui/key_codes.h"
#include "resources/ini_parser.h"


// ---------------------------------------------------------------------------
// The clock

bool CCR_Clock::Tick(int32_t ticksPerSecond) {
  // Each tick is counted, and every ticksPerSecond-th tick adds one second of play time (at 25,
  // ticks 25, 50, … add seconds); a rate of zero or less never advances the play time.
  ++m_nTicks;
  if (ticksPerSecond > 0 && m_nTicks % static_cast<uint32_t>(ticksPerSecond) == 0) {
    // A clock at its longest ends any showing time still running.
    if (m_nPlayTime >= kMostPlaySeconds) return m_bCountdown != 0;
    ++m_nPlayTime;
  }
  // True on every tick of the end second, not just its first, for as long as the countdown stays
  // on.
  return m_bCountdown != 0 && m_nCountdownEnd == m_nPlayTime;
}

// Seconds of zero or less end the countdown at the current play time.
void CCR_Clock::StartCountdown(int32_t seconds) {
  m_bCountdown = 1;
  // Wide sum: a clock restored near its limit must not wrap.
  const int64_t end = static_cast<int64_t>(m_nPlayTime) + (seconds > 0 ? seconds : 0);
  // An end beyond the int32 range falls back to the current play time.
  m_nCountdownEnd = static_cast<int32_t>(end > std::numeric_limits<int32_t>::max() ? m_nPlayTime : end);
}

void CCR_Clock::Remaining(int32_t* minutes, int32_t* seconds) const {
  // The difference is taken modulo 3600, so minutes stay in 0..59; an end of 130 at play time 5
  // leaves 125, shown as 2 minutes 5 seconds.
  const uint32_t left = static_cast<uint32_t>(m_nCountdownEnd - m_nPlayTime) % 3600u;
  *minutes = static_cast<int32_t>(left / 60);
  *seconds = static_cast<int32_t>(left % 60);
}

void CCR_Clock::CountRight() { CountUpTo(m_nRightAnswersCount); }

void CCR_Clock::CountWrong() { CountUpTo(m_nWrongAnswersCount); }

// Saves play time, right and wrong in the order LoadState reads them back through kRunCounterKeys;
// the model treats a 0 return as success.
int CCR_Clock::SaveState(SIniSectionInfo* section) const {
  return SaveRunCounters(section, {m_nPlayTime, m_nRightAnswersCount, m_nWrongAnswersCount});
}

// The saved counters are bounded by how many questions the run has already closed. With 2 show and
// 1 how-much answered, right must lie in 1..2*kCRCells+1 and wrong in 0..kMostRunMoves; with no
// how-much answered, wrong is capped at the show picks.
int CCR_Clock::LoadState(const SIniSectionInfo* section, int32_t answeredShow, int32_t answeredHowmuch,
                         const char** problem) {
  // A show question takes one pick per try, a try per object that meets its
  // question, an object per cell at most; a how-much question ends with its
  // one right answer after any number of wrong ones (one a frame at most).
  const int32_t showPicks = answeredShow * kCRCells;
  int32_t time = 0, right = 0, wrong = 0;
  const SSavedBound table[] = {
      {kRunCounterKeys[0], 0, kMostPlaySeconds, &time},
      {kRunCounterKeys[1], answeredHowmuch, showPicks + answeredHowmuch, &right},
      {kRunCounterKeys[2], 0, answeredHowmuch > 0 ? kMostRunMoves : showPicks, &wrong},
  };
  // The clock is written only after every check passes, so a refused load leaves it as it was.
  if (LoadSavedBounds(section, table, problem) != 0) return CE_E_FAIL;
  // Right and wrong picks of show questions share their tries.
  if (answeredHowmuch == 0 && right + wrong > showPicks) {
    if (problem != nullptr) *problem = kRunCounterKeys[2];
    return CE_E_FAIL;
  }
  m_nPlayTime = time;
  m_nRightAnswersCount = right;
  m_nWrongAnswersCount = wrong;
  return 0;
}

// ---------------------------------------------------------------------------
// The show question

void CCR_ShowQuestion::Start(CCR_Round* round, CCR_Clock* clock) {
  // Binds the question to its round and clock, clears its picks, and hides every object on the
  // grid. Each object that meets the question becomes one try.
  round_ = round;
  clock_ = clock;
  m_nRightPicks = m_nWrongPicks = 0;
  m_bDone = 0;
  int32_t count = 0;
  if (round_ != nullptr) {
    for (int32_t i = 0; i < kCRCells; ++i) {
      CCR_FieldObject* object = round_->Cell(i);
      if (object == nullptr) continue;
      object->m_bHidden = 1;
      if (round_->Meets(*object)) ++count;
    }
  }
  m_nTriesLeft = count;
  // The target is always on the grid, so a show question has a try; without
  // one it is over at once rather than waiting for a pick that cannot come.
  if (m_nTriesLeft <= 0) m_bDone = 1;
}

// Uses up one try and closes the question on its last. It keeps only the counter growth CountUpTo
// actually made, so UndoCounts takes back exactly that and never more.
void CCR_ShowQuestion::Count(bool right) {
  --m_nTriesLeft;
  if (m_nTriesLeft <= 0) m_bDone = 1;
  if (clock_ == nullptr) return;
  // Only what reached the counters is taken off again by UndoCounts.
  if (right) {
    const int32_t before = clock_->m_nRightAnswersCount;
    clock_->CountRight();
    m_nRightPicks += clock_->m_nRightAnswersCount - before;
  } else {
    const int32_t before = clock_->m_nWrongAnswersCount;
    clock_->CountWrong();
    m_nWrongPicks += clock_->m_nWrongAnswersCount - before;
  }
}

CCR_ShowQuestion::EPick CCR_ShowQuestion::Select(int32_t row, int32_t column) {
  // Picks on a done question, an out-of-range cell or a round that is not a show question cost
  // nothing.
  if (round_ == nullptr || m_bDone || row < 0 || row >= kCRRows || column < 0 || column >= kCRColumns) {
    return PICK_NONE;
  }
  if (!round_->IsShowQuestion()) return PICK_NONE;
  // Cells are numbered row by row: row 2, column 3 is cell 2*kCRColumns+3.
  const int32_t index = row * kCRColumns + column;
  CCR_FieldObject* object = round_->Cell(index);
  // An empty cell costs a try as a wrong pick, and the round puts a blank there.
  if (object == nullptr) {
    Count(false);
    round_->PutBlank(index);
    return PICK_WRONG;
  }
  // An object already judged right or wrong is ignored and costs no try.
  if (object->m_bRight || object->m_bWrong) return PICK_NONE;
  if (round_->Meets(*object)) {
    Count(true);
    object->m_bHidden = 0;
    object->m_bRight = 1;
    return PICK_RIGHT;
  }
  // A non-meeting object is marked wrong but stays hidden.
  Count(false);
  object->m_bWrong = 1;
  return PICK_WRONG;
}

bool CCR_ShowQuestion::CellAt(int32_t x, int32_t y, int32_t originX, int32_t originY, int32_t cellWidth,
                              int32_t cellHeight, int32_t* row, int32_t* column) {
  // Cells of zero or negative size never hit.
  if (cellWidth <= 0 || cellHeight <= 0) return false;
  const int32_t dx = x - originX;
  const int32_t dy = y - originY;
  // Truncating division would fold the strip left of and above the grid
  // into row or column 0 and cost the player a try.
  if (dx < 0 || dy < 0) return false;
  // With the origin at (10,20) and 40x30 cells, the point (95,85) gives dx 85 and dy 65, which is
  // row 2, column 2.
  const int32_t r = dy / cellHeight;
  const int32_t c = dx / cellWidth;
  // Points right of or below the grid miss.
  if (r >= kCRRows || c >= kCRColumns) return false;
  *row = r;
  *column = c;
  return true;
}

// Unhides every object but keeps their right and wrong marks.
void CCR_ShowQuestion::RevealAll() {
  if (round_ == nullptr) return;
  for (int32_t i = 0; i < kCRCells; ++i) {
    if (CCR_FieldObject* object = round_->Cell(i)) object->m_bHidden = 0;
  }
}

// Takes this question's picks back off the clock and zeroes them, so a second call does nothing.
void CCR_ShowQuestion::UndoCounts() {
  if (clock_ == nullptr) return;
  if (m_nRightPicks > 0) clock_->m_nRightAnswersCount -= m_nRightPicks;
  if (m_nWrongPicks > 0) clock_->m_nWrongAnswersCount -= m_nWrongPicks;
  m_nRightPicks = m_nWrongPicks = 0;
}

// The first placement puts the cursor at row 2, column 3; later calls keep the last cell. A done
// question shows no cursor.
void CCR_ShowQuestion::PlaceCursor() {
  if (m_bDone) return;
  if (m_bCursorUnplaced) {
    m_bCursorUnplaced = 0;
    m_nCursorRow = 2;
    m_nCursorCol = 3;
  }
  m_bCursorShown = 1;
}

// Out-of-range cells are ignored, which keeps the cursor on its last cell.
void CCR_ShowQuestion::PutCursor(int32_t row, int32_t column) {
  if (m_bDone || row < 0 || row >= kCRRows || column < 0 || column >= kCRColumns) return;
  m_nCursorRow = row;
  m_nCursorCol = column;
  m_bCursorUnplaced = 0;
  m_bCursorShown = 1;
}

// The cursor is placed before the key acts, so the first arrow moves from row 2, column 3. Arrows
// wrap at the grid's edges, and Select picks the cell under the cursor.
CCR_ShowQuestion::EPick CCR_ShowQuestion::CursorKey(int32_t key) {
  if (m_bDone) return PICK_NONE;
  PlaceCursor();
  switch (key) {
    case CE_KEY_UP:
      m_nCursorRow = m_nCursorRow > 0 ? m_nCursorRow - 1 : kCRRows - 1;
      break;
    case CE_KEY_DOWN:
      m_nCursorRow = m_nCursorRow < kCRRows - 1 ? m_nCursorRow + 1 : 0;
      break;
    case CE_KEY_LEFT:
      m_nCursorCol = m_nCursorCol > 0 ? m_nCursorCol - 1 : kCRColumns - 1;
      break;
    case CE_KEY_RIGHT:
      m_nCursorCol = m_nCursorCol < kCRColumns - 1 ? m_nCursorCol + 1 : 0;
      break;
    case CE_KEY_SELECT:
      return Select(m_nCursorRow, m_nCursorCol);
    default:
      break;
  }
  return PICK_NONE;
}

// ---------------------------------------------------------------------------
// Answers and score

std::vector<int32_t> CRAnswerValues(int32_t right, int32_t count, int32_t position, int32_t* rightIndex) {
  // Builds count consecutive answers with the right one at position. Values below it that would
  // not be positive wrap above the top one. For right 2, count 4, position 2, this gives
  // {5,1,2,3}, sorted to {1,2,3,5} with rightIndex 1.
  std::vector<int32_t> values;
  // A count below 1 gives no answers and a right index of -1.
  if (count < 1) {
    if (rightIndex != nullptr) *rightIndex = -1;
    return values;
  }
  // An out-of-range position falls back to 0.
  if (position < 0 || position >= count) position = 0;
  values.assign(static_cast<size_t>(count), 0);
  values[static_cast<size_t>(position)] = right;
  for (int32_t i = position + 1; i < count; ++i) values[static_cast<size_t>(i)] = right + (i - position);
  for (int32_t k = 1; k <= position; ++k) {
    values[static_cast<size_t>(position - k)] = right - k > 0 ? right - k : right + (count - 1 - position) + k;
  }
  // A selection sort as the buttons were always sorted: stable enough for
  // distinct values, which these are.
  for (size_t i = 0; i + 1 < values.size(); ++i) {
    for (size_t j = i + 1; j < values.size(); ++j) {
      if (values[j] < values[i]) std::swap(values[i], values[j]);
    }
  }
  if (rightIndex != nullptr) {
    *rightIndex = -1;
    for (size_t i = 0; i < values.size(); ++i) {
      if (values[i] == right) *rightIndex = static_cast<int32_t>(i);
    }
  }
  return values;
}

SCRScore CalcCRScore(int32_t cost, int32_t wrongCoefficient, int32_t right, int32_t wrong) {
  // No answers, or a negative sum, returns a default-built SCRScore.
  SCRScore result;
  const int64_t answers = static_cast<int64_t>(right) + wrong;
  if (answers <= 0) return result;
  // The cost is split over all answers and rounded down to tens. perWrong is wrongCoefficient per
  // mille of perRight, then times ten. For cost 1000, right 8, wrong 2 and coefficient 50:
  // perRight is 100, perWrong is -50, and the score is 700.
  const int64_t perRight = (cost / answers) / 10 * 10;
  int64_t perWrong = (static_cast<int64_t>(wrongCoefficient) * perRight / 1000) * 10;
  if (perWrong > 0) perWrong = -perWrong;  // wrong answers never add points
  const int64_t score = wrong * perWrong + right * perRight;
  // The 64-bit results are pinned to the int32 range rather than wrapped.
  auto clamp = [](int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
  };
  result.perRight = clamp(perRight);
  result.perWrong = clamp(perWrong);
  result.score = clamp(score);
  return result;
}

// ---------------------------------------------------------------------------
// The run

CCR_GameModel::CCR_GameModel(const CeIniParser* layouts, const SCRTuning& tuning)
    : layouts_(layouts), tuning_(tuning) {}

// Reads the section "cr_lev_<level>". A failed read is reported as a missing section with
// CE_E_NOTFOUND, and params refused by CheckCRLevelParams give CE_E_LAYOUT. problem may be null.
int CCR_GameModel::LoadLevelParams(int32_t level, SCRLevelParams* params, const char** problem) const {
  char name[24];
  std::snprintf(name, sizeof name, "cr_lev_%d", static_cast<int>(level));
  const SIniSectionInfo* section = layouts_ != nullptr ? layouts_->FindSection(name) : nullptr;
  if (!ReadCRLevelParams(section, params)) {
    if (problem != nullptr) *problem = "the level's section is missing";
    return CE_E_NOTFOUND;
  }
  if (const char* bad = CheckCRLevelParams(*params)) {
    if (problem != nullptr) *problem = bad;
    return CE_E_LAYOUT;
  }
  return 0;
}

// Only difficulties 0..2 start a run. On failure the model keeps its old run; on success the
// question counts come from the level and the clock starts from zero.
int CCR_GameModel::StartRun(int32_t difficulty, bool assessmentRun) {
  if (difficulty < 0 || difficulty > 2) return CE_E_FAIL;
  SCRLevelParams level;
  if (int result = LoadLevelParams(LevelNumber(difficulty, assessmentRun), &level)) return result;
  m_nDifficulty = difficulty;
  m_Level = level;
  m_nShowCount = level.m_nShowCount;
  m_nHowmuchCount = level.m_nHowmuchCount;
  m_Clock = CCR_Clock{};
  return 0;
}

// Closes one question of the given kind; true once QuestionsLeft drops below 1.
bool CCR_GameModel::Answered(bool showQuestion) {
  if (showQuestion) {
    --m_nShowCount;
  } else {
    --m_nHowmuchCount;
  }
  return QuestionsLeft() < 1;
}

SRunResult CCR_GameModel::Result() const {
  // A difficulty outside 0..2 is priced as 0.
  const int32_t base = m_nDifficulty >= 0 && m_nDifficulty <= 2 ? m_nDifficulty : 0;
  const int32_t right = m_Clock.m_nRightAnswersCount;
  const int32_t wrong = m_Clock.m_nWrongAnswersCount;
  const SCRScore score = CalcCRScore(tuning_.levelCost[base], tuning_.wrongCfx[base], right, wrong);
  SRunResult result;
  // The distance reported is the score itself.
  result.PlayerScore = result.PlayerDistance = score.score;
  result.PlayerTime = m_Clock.m_nPlayTime;
  result.param[kCRRightAnswers] = right;
  result.param[kCRWrongAnswers] = wrong;
  result.param[kCRPointsPerRight] = score.perRight;
  result.param[kCRPointsPerWrong] = score.perWrong;
  return result;
}

int CCR_GameModel::SaveGameState(SIniSectionInfo* section) const {
  if (section == nullptr) return 0;
  const char* const keys[3] = {"m_nDifficulty", "m_nShowCount", "m_nHowmuchCount"};
  const int32_t values[3] = {m_nDifficulty, m_nShowCount, m_nHowmuchCount};
  for (int i = 0; i < 3; ++i) {
    // Stops at the first key that cannot be written and returns 0, so 1 means all counters were
    // saved.
    if (section->ReplaceInt(keys[i], values[i]) != 1) return 0;
  }
  return m_Clock.SaveState(section) == 0 ? 1 : 0;
}

// Returns 1 on success, 0 for a null section, CE_E_FAIL otherwise. The difficulty must match the
// one StartRun set.
int CCR_GameModel::LoadGameState(const SIniSectionInfo* section, bool assessmentRun, const char** problem) {
  if (section == nullptr) return 0;
  const char* unused = nullptr;
  // Writes to why land in *problem when the caller gave one, else in a throwaway.
  const char*& why = problem != nullptr ? *problem : unused;
  // The run is the one started at its record's difficulty: the results
  // panel prices its answers at that one.
  if (const char* refused = CheckRunDifficulty(section, m_nDifficulty, 2)) {
    why = refused;
    return CE_E_FAIL;
  }
  const int32_t difficulty = m_nDifficulty;
  SCRLevelParams level;
  if (LoadLevelParams(LevelNumber(difficulty, assessmentRun), &level, problem) != 0) return CE_E_FAIL;
  int32_t show = 0, howmuch = 0;
  const SSavedBound counts[] = {
      // The questions left of the level's, one at least (else the run ended).
      {"m_nShowCount", 0, level.m_nShowCount, &show},
      {"m_nHowmuchCount", 0, level.m_nHowmuchCount, &howmuch},
  };
  if (LoadSavedBounds(section, counts, problem) != 0) return CE_E_FAIL;
  if (show + howmuch < 1) {
    why = "the saved run has no question left";
    return CE_E_FAIL;
  }
  CCR_Clock clock;
  // The clock's bounds use the questions answered: a level of 5 show questions with 3 left has
  // answered 2.
  if (clock.LoadState(section, level.m_nShowCount - show, level.m_nHowmuchCount - howmuch, problem) != 0) {
    return CE_E_FAIL;
  }
  // Nothing is changed until every check has passed, so a refused load leaves the fresh run
  // intact.
  m_nDifficulty = difficulty;
  m_Level = level;
  m_nShowCount = show;
  m_nHowmuchCount = howmuch;
  m_Clock = clock;
  return 1;
}
