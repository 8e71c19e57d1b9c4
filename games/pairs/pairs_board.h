// Pairs' board: 8 rows of 6 card places, the difficulty parameters, the
// templates that say where the cards lie and their rotation per player, the
// deal, turning cards up and down, the pair check with the count of wrong
// pairs, the end of a field and of a run, the keyboard cursor and the saved
// board. No window and no pictures: the field window tells the board how
// many ticks its turning animations last and draws what the board holds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "training/run_result.h"

class CeIniParser;
struct SIniSectionInfo;

constexpr int32_t kPairsRows = 8;
constexpr int32_t kPairsColumns = 6;

// Card states.
enum EPairsCardState : int32_t {
  PAIRS_EMPTY = 0,    // no card at this place
  PAIRS_CLOSED = 1,   // face down
  PAIRS_CLOSING = 2,  // turning face down
  PAIRS_OPENED = 3,   // face up
  PAIRS_OPENING = 4,  // turning face up
  PAIRS_SOLVED = 5,
};

struct SPairsCard {
  int32_t kind = 0;       // 1..K for a dealt card, 0 for an empty place
  int32_t state = PAIRS_EMPTY;
  int32_t openCount = 0;  // how often the card was turned up
  // The card was part of a mismatch already counted; cleared when it turns
  // face down, so one mismatch counts once however long it waits.
  int32_t judged = 0;
  int32_t look = 0;       // kind index (0-based) whose pictures the place shows
  int32_t animTicks = 0;  // ticks into the turning animation
};

// Parameters of a difficulty (sections "pairs_easy_lev" ...).
struct SPairsLevelParams {
  int32_t m_nPairsClosingDelay = 40;
  int32_t m_nMaxOpenItems = 3;
  int32_t m_nGenPairsTypeCount = 3;
  int32_t m_nLevelCost = 3000;
  int32_t m_nWrongPairCost = -50;
  int32_t m_nFreeLooksCount = 1;
  int32_t m_nFieldsInTraining = 1;
};

// The run record's counters Pairs fills, by their place in `param`, and their
// names by the same place ("@P1" is place 0). The points of a field and of a
// wrong pair are counters too: the results layout multiplies by them.
enum EPairsResultSlot : int32_t {
  kPairsPoints = 0,
  kPairsWrongPairs = 1,
  kPairsFields = 2,
  kPairsPointsPerField = 5,
  kPairsPointsPerWrongPair = 6,
};
inline constexpr const char* kPairsResultSlots[] = {
    "points", "wrong_pairs", "fields", nullptr, nullptr, "points_per_field", "points_per_wrong_pair"};

// What a tick did, for the window's repaint and the game window's end.
enum class EPairsTick {
  kNothing,
  kWrongPair,   // a mismatch was counted: frame and sound
  kNextField,   // a field was completed and the next one dealt
  kRunOver,     // the run's last field was completed
};

class CPairsBoard {
 public:
  using RandomSource = std::function<int32_t()>;

  explicit CPairsBoard(RandomSource random);

  // The games layout set (difficulty and template sections) and the player's
  // profile store (template progress); either may be null.
  void SetStores(const CeIniParser* layout, CeIniParser* profile) {
    layout_ = layout;
    profile_ = profile;
  }
  // K, the number of card kinds the layout offers (at least 1 to deal).
  void SetKindCount(int32_t kinds) { kinds_ = kinds < 0 ? 0 : kinds; }
  int32_t KindCount() const { return kinds_; }
  // Ticks the opening and closing animations of a kind (1-based) last; a
  // card settles on the tick its animation ends (at least 1 tick).
  void SetAnimationTicks(int32_t kind, int32_t openingTicks, int32_t closingTicks);
  void SetGameOverDelay(int32_t ticks) { m_nGameOverDelay = ticks; }

  // Checks the templates of every difficulty "pairs_levels" names: each
  // must exist and hold an even, nonzero number of cards; each difficulty's
  // section must let a field be completed. 0, or CE_E_LAYOUT with what is
  // at fault in *problem. A field of bad data could never end.
  static int32_t ValidateLevels(const CeIniParser& layout, std::string* problem);

  // Starts a run's first field.
  void InitLevel(int32_t difficulty);
  // 0, or 1 when the difficulty has no section (the parameters stay).
  int32_t LoadLevelParams(int32_t difficulty);
  // The next template of the difficulty in turn, dealt. 0, or 1 when there
  // is no "pairs_levels" (nothing dealt).
  int32_t LoadNextTemplate();
  // The places of a template; 1 when their number is even, else 0.
  int32_t LoadTemplate(const char* section);
  void DealCards();
  void ResetCells();

  // Turns a face-down card up; false when the rules refuse it.
  bool OpenCard(int32_t column, int32_t row);
  // One tick of play.
  EPairsTick Tick();

  // The keyboard cursor: the first move shows it in the middle.
  void MoveCursor(int32_t dx, int32_t dy);
  // Shows a hidden cursor where the first move would (the middle); a shown
  // one stays where it is.
  void ShowCursor();
  // Puts the cursor on a cell, the nearest one on the board for a point
  // beside it (where a tap acted).
  void PutCursor(int32_t column, int32_t row);
  void HideCursor() { m_ptCursor.x = -1; }
  bool CursorShown() const { return m_ptCursor.x >= 0; }
  efcPoint Cursor() const { return m_ptCursor; }

  // The board and its counters. 1 when written, 0 without section.
  int32_t SaveState(SIniSectionInfo* section) const;
  // 1 when restored; 0 without section; CE_E_FAIL for a saved board that
  // does not hold together or holds what no run of the running level's
  // difficulty reaches (the reason, or the key out of bounds, in *problem),
  // which leaves the board as it was.
  int32_t LoadState(const SIniSectionInfo* section, const char** problem = nullptr);
  // What the run record receives at the end of the run: the fields' points
  // less the wrong pairs' (Pairs reports no play time: 1).
  SRunResult Result() const;

  const SPairsCard& Card(int32_t column, int32_t row) const { return m_Field[row][column]; }
  SPairsCard& Card(int32_t column, int32_t row) { return m_Field[row][column]; }
  const std::vector<efcPoint>& OpenItems() const { return m_OpenItemsList; }
  const SPairsLevelParams& Params() const { return params_; }
  bool IsGameOver() const { return gameOver_; }
  // The run's last field is cleared: only its end pause is left, and the
  // run's result is what it will be (the field counted as completed).
  bool IsRunDecided() const {
    return gameOver_ || (fieldEndCountdown_ >= 0 && m_nFieldsCount + 1 >= params_.m_nFieldsInTraining);
  }
  // The fields and points the run ends with, the field in its end pause
  // counted.
  int32_t FieldsAtEnd() const { return m_nFieldsCount + (RunAwaitsLastField() ? 1 : 0); }
  int32_t FieldEndCountdown() const { return fieldEndCountdown_; }

  int32_t m_nGameDifficuly = 0;
  int32_t m_nNextTemplateIdx = 0;
  int32_t m_nFieldsCount = 0;
  int32_t m_nScores = 0;
  int32_t m_nRightPairsCount = 0;
  int32_t m_nWrongPairsCount = 0;
  int32_t m_nClosedItemsLeft = 0;
  int32_t m_nGameOverDelay = 30;

 private:
  int32_t Draw(int32_t below);
  const SIniSectionInfo* LayoutSection(const char* name) const;
  SIniSectionInfo* ProgressSection() const;
  void CompleteField();
  void StartTurning(SPairsCard& card, int32_t state);
  int32_t AnimationTicks(const SPairsCard& card) const;

  RandomSource random_;
  const CeIniParser* layout_ = nullptr;
  CeIniParser* profile_ = nullptr;
  int32_t kinds_ = 0;
  std::vector<int32_t> openingTicks_;
  std::vector<int32_t> closingTicks_;
  SPairsLevelParams params_;
  SPairsCard m_Field[kPairsRows][kPairsColumns];
  std::vector<efcPoint> m_OpenItemsList;
  std::vector<efcPoint> places_;
  int32_t closingCounter_ = 40;
  int32_t fieldEndCountdown_ = -1;
  bool gameOver_ = false;
  bool RunAwaitsLastField() const { return !gameOver_ && IsRunDecided(); }
  efcPoint m_ptCursor{-1, 0};
};
