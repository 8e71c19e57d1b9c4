// MS's rules of play around the minefield: the level by difficulty, the
// first tap, open and flag mode, opening around a number, the flag stroke,
// the end of play, the clock and move counters with the difficulty's score
// coefficients, the pause after the result, and the saved run. No window:
// the field, bar and game windows hold one between them, turn pen and keys
// into these calls and play the sounds a move answers.
#pragma once

#include <cstdint>
#include <string>

#include "games/ms/ms_field.h"
#include "training/run_result.h"

// The game's tuning values by difficulty (easy, medium, hard), handed in by
// the game window from its layout section.
struct SMSTuning {
  int32_t g_nGestureOffset = 10;
  int32_t rows[3] = {7, 10, 15};
  int32_t columns[3] = {7, 10, 15};
  int32_t bombs[3] = {4, 8, 26};
  int32_t right[3] = {500, 500, 500};
  int32_t wrong[3] = {-1200, -1200, -1200};
  int32_t time[3] = {-10, -10, -10};
  int32_t MS_PAUSE = 60;
};

enum class EMSSound { kNone, kGoodMove, kWrongMove };

// What a move did, for the windows: the move sound, and whether the board
// has just been finished (win sound, bombs uncovered, result written, the
// field takes no more moves).
struct SMSMove {
  bool changed = false;
  EMSSound sound = EMSSound::kNone;
  bool boardDone = false;
};

// The run record's counters MS fills, by their place in `param`, and their
// names by the same place ("@P1" is place 0).
enum EMSResultSlot : int32_t { kMSSafeCellsOpened = 0, kMSBombsExploded = 1 };
inline constexpr const char* kMSResultSlots[] = {"safe_cells_opened", "bombs_exploded"};

class CMSPlay {
 public:
  CMSPlay(const SMSTuning& tuning, CMSField::RandomSource random);

  // The game window reads its tuning after its pieces are made; a new
  // tuning applies from the next level on.
  void SetTuning(const SMSTuning& tuning) { tuning_ = tuning; }
  const SMSTuning& Tuning() const { return tuning_; }

  // A new board of the difficulty (0..2; another leaves the board without
  // cells and the score coefficients as they were), in open mode. The
  // clock and the move counters go on, as they do on the same bar.
  void StartLevel(int32_t mode, int32_t difficulty);

  // A tap in the current mode (open or flag); the first tap of a board
  // places the bombs around it in either mode.
  SMSMove TapCell(int32_t row, int32_t column);
  // Opening around a numbered cell: when the flags and exploded bombs
  // around it equal its number, its other closed neighbours open.
  SMSMove OpenAround(int32_t row, int32_t column);
  // Pen up on a cell: an opened number opens around; a closed cell is
  // tapped, or, when the stroke moved more than the gesture offset on
  // either axis, has its flag toggled (no sound, no end test).
  SMSMove PenUp(int32_t row, int32_t column, int32_t strokeDx, int32_t strokeDy);
  // The select key on the cursor cell: an opened number opens around,
  // anything else is tapped.
  SMSMove Select(int32_t row, int32_t column);

  // One tick of the bar's clock.
  void TickClock(int32_t ticksPerSecond);
  // One tick of the game window; true on the tick the pause after the
  // result runs out (the game finishes then).
  bool TickPause();

  // The bar's mines label: bombs - exploded - flags, 0 once play is over;
  // may go below 0.
  int32_t MinesLeft() const;
  // Right x right coefficient + wrong x wrong coefficient + seconds x time
  // coefficient, held within 32 bits.
  int32_t CalcScore() const;
  // The result written when the board was done.
  const SRunResult& Result() const { return result_; }
  // "hh:mm:ss" of the seconds within one day.
  static std::string ClockText(int32_t seconds);

  // Every key of the game window, the field, the board and the bar. 1 when
  // written, 0 without section or when a record cannot be written.
  int SaveGameState(SIniSectionInfo* section) const;
  // 0 without section; 1 when restored. A damaged run (the reason in
  // *problem) is refused as a whole: a new board of the saved difficulty
  // (held into easy..hard) starts with the counters as they were, and the
  // answer is CE_E_FAIL.
  int LoadGameState(const SIniSectionInfo* section, const char** problem = nullptr);

  CMSField& Field() { return field_; }
  const CMSField& Field() const { return field_; }
  bool IsOver() const { return m_nGameOverFlag != 0; }

  // g_bMSFlagMode: 0 a tap opens, 1 a tap sets or removes a flag.
  int32_t m_bFlagMode = 0;
  int32_t m_enGameMode = 0;
  int32_t bFirstClick = 1;
  int32_t m_nDifficulty = 0;
  int32_t m_nGameOverFlag = 0;
  int32_t m_cyclesToGameOver = 0;
  uint32_t m_nTicks = 0;
  int32_t m_nPlayTime = 0;
  int32_t m_nRightAnswersCount = 0;
  int32_t m_nWrongAnswersCount = 0;
  int32_t m_nRightCfx = 0;
  int32_t m_nWrongCfx = 0;
  int32_t m_nTimeCfx = 0;

 private:
  void SetScoreCoefficients(int32_t difficulty);
  void PlaceIfFirst(int32_t row, int32_t column);
  // The end test: when the board is finished, uncovers its bombs, writes
  // the result and starts the pause.
  bool CheckEnd(SMSMove* move);
  void AddRight();

  SMSTuning tuning_;
  CMSField field_;
  SRunResult result_;
};
