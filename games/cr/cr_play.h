// CR's play without windows: the bar's clock and answer counters, the show
// question (tries, picks by cell, the cursor), the how-much answer values,
// the score, and the run (level, remaining questions, saved state). The game
// window and its fields hold these and turn pen and keys into their calls.
#pragma once

#include <cstdint>
#include <vector>

#include "games/cr/cr_round.h"
#include "training/run_result.h"

class CeIniParser;
struct SIniSectionInfo;

// The bar's clock (whole seconds from 0), the showing countdown and the run's
// counters of right and wrong answers.
class CCR_Clock {
 public:
  // One tick; every ticksPerSecond ticks make a second. True when the showing
  // time is over on this tick (the game window then stops the countdown).
  bool Tick(int32_t ticksPerSecond);
  void StartCountdown(int32_t seconds);
  void StopCountdown() { m_bCountdown = 0; }
  // The countdown's remaining time as minutes and seconds.
  void Remaining(int32_t* minutes, int32_t* seconds) const;
  // One more right or wrong answer (a restored counter may stand at its top).
  void CountRight();
  void CountWrong();

  // "m_nPlayTime", "m_nRightAnswersCount", "m_nWrongAnswersCount": 0, or
  // CE_E_FAIL without a section or when a record cannot be written.
  int SaveState(SIniSectionInfo* section) const;
  // 0, or CE_E_FAIL without a section or for a value no run that answered
  // these questions reaches (the key in *problem; nothing changes then).
  int LoadState(const SIniSectionInfo* section, int32_t answeredShow, int32_t answeredHowmuch,
                const char** problem = nullptr);

  uint32_t m_nTicks = 0;
  int32_t m_nPlayTime = 0;
  int32_t m_nCountdownEnd = 0;
  int32_t m_bCountdown = 0;
  int32_t m_nRightAnswersCount = 0;
  int32_t m_nWrongAnswersCount = 0;
};

// A show question: as many tries as matching objects; a right pick uncovers
// its object, a wrong one (an empty cell too) is marked and cannot be picked
// again.
class CCR_ShowQuestion {
 public:
  enum EPick { PICK_NONE, PICK_RIGHT, PICK_WRONG };

  // Hides every object and counts the matching ones (the tries).
  void Start(CCR_Round* round, CCR_Clock* clock);
  // Picks a cell; PICK_NONE outside the grid, when done, or for a cell
  // already picked.
  EPick Select(int32_t row, int32_t column);
  // The cell under a point of the field, given the grid's origin and cell
  // size; false for a point outside the grid (left of or above it too).
  static bool CellAt(int32_t x, int32_t y, int32_t originX, int32_t originY, int32_t cellWidth, int32_t cellHeight,
                     int32_t* row, int32_t* column);
  // Uncovers every object (after the tries are used up).
  void RevealAll();
  // Takes this question's picks off the clock's counters (a save forgets the
  // open question).
  void UndoCounts();

  // The cursor: the first key puts it on row 2, column 3; keys 1-4 move it
  // with wrap-around, 5 picks its cell.
  EPick CursorKey(int32_t key);
  // Shows the cursor where the first key would put it, so that a grid given
  // the focus shows it before any key (nothing when the question is done).
  void PlaceCursor();
  void HideCursor() {
    m_bCursorShown = 0;
    m_bCursorUnplaced = 1;
  }
  // Puts the cursor on a cell of the grid (where a tap picked), so the keys
  // go on from there; nothing for a cell off the grid or a question done.
  void PutCursor(int32_t row, int32_t column);

  int32_t m_nTriesLeft = -1;
  int32_t m_bDone = 0;
  int32_t m_nRightPicks = 0;
  int32_t m_nWrongPicks = 0;
  int32_t m_nCursorRow = -1;
  int32_t m_nCursorCol = -1;
  int32_t m_bCursorShown = 0;
  int32_t m_bCursorUnplaced = 1;

 private:
  void Count(bool right);

  CCR_Round* round_ = nullptr;
  CCR_Clock* clock_ = nullptr;
};

// The how-much buttons' values: the right answer `right` (at least 1) at
// position `position` of `count` buttons, consecutive counts around it that
// stop at 1 below and go on above, sorted. *rightIndex: where `right` ends up.
std::vector<int32_t> CRAnswerValues(int32_t right, int32_t count, int32_t position, int32_t* rightIndex);

// Points per right and per wrong answer and the score of a whole run.
struct SCRScore {
  int32_t perRight = 0;
  int32_t perWrong = 0;
  int32_t score = 0;
};
SCRScore CalcCRScore(int32_t cost, int32_t wrongCoefficient, int32_t right, int32_t wrong);

// CR's tuning (keys in cr_tuning.h): the delay before a finished question
// goes, in ticks, and the score coefficients by difficulty (easy, medium,
// hard).
struct SCRTuning {
  int32_t doneShowTimer = 15;
  int32_t wrongCfx[3] = {-50, -50, -50};
  int32_t levelCost[3] = {1000, 1000, 1000};
};

// The run record's counters CR fills, by their place in `param`, and their
// names by the same place ("@P1" is place 0). The points per answer are
// counters too: the results layout multiplies the answers by them.
enum ECRResultSlot : int32_t { kCRRightAnswers = 0, kCRWrongAnswers = 1, kCRPointsPerRight = 6, kCRPointsPerWrong = 7 };
inline constexpr const char* kCRResultSlots[] = {
    "right_answers", "wrong_answers", nullptr, nullptr, nullptr, nullptr, "points_per_right", "points_per_wrong"};

// The run: difficulty and level, the questions left, the clock.
class CCR_GameModel {
 public:
  // layouts: the games layout set with "cr_lev_%d" (may be null: no level).
  explicit CCR_GameModel(const CeIniParser* layouts, const SCRTuning& tuning = SCRTuning{});

  static int32_t LevelNumber(int32_t difficulty, bool assessmentRun) {
    return assessmentRun ? difficulty + 3 : difficulty;
  }
  // The level's parameters: CE_E_NOTFOUND without the section, CE_E_LAYOUT
  // when they cannot make a round (the reason in *problem), else 0.
  int LoadLevelParams(int32_t level, SCRLevelParams* params, const char** problem = nullptr) const;

  // Starts a run at a difficulty 0-2 (CE_E_FAIL for another, or the
  // LoadLevelParams failure); the level's question counts and a fresh clock.
  int StartRun(int32_t difficulty, bool assessmentRun);
  // One question answered; true when none is left (score the run).
  bool Answered(bool showQuestion);
  int32_t QuestionsLeft() const { return m_nShowCount + m_nHowmuchCount; }
  // What the run record receives when the last question is answered.
  SRunResult Result() const;

  // "m_nDifficulty", "m_nShowCount", "m_nHowmuchCount" and the clock's keys:
  // 1 when written, else 0. The open question is not saved.
  int SaveGameState(SIniSectionInfo* section) const;
  // 0 without a section, 1 when restored, CE_E_FAIL for a damaged state (a
  // difficulty other than the running run's, a count or counter no run of
  // its level reaches) or a level that cannot be loaded; a refused state
  // changes nothing.
  int LoadGameState(const SIniSectionInfo* section, bool assessmentRun, const char** problem = nullptr);

  int32_t m_nDifficulty = 0;
  int32_t m_nShowCount = 0;
  int32_t m_nHowmuchCount = 0;
  SCRLevelParams m_Level;
  CCR_Clock m_Clock;

 private:
  const CeIniParser* layouts_;
  SCRTuning tuning_;
};
