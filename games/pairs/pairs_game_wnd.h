// CPairs_GameWnd: Pairs' game window, and the shell Pairs runs in. The window
// owns the board and its field (no bottom bar, no score arrays: the points
// come from the difficulty sections), ends the run when the board says the
// last field is complete, writes the result and saves and restores the run.
#pragma once

#include <cstdint>

#include "games/common/game_frame.h"
#include "games/pairs/pairs_board.h"
#include "games/pairs/pairs_field.h"

constexpr int32_t IDW_PAIRS_GAME_WND = 112;

class CPairs_GameWnd : public CGameFrameWnd {
 public:
  CPairs_GameWnd();
  // The board's random source; by default the program's generator.
  explicit CPairs_GameWnd(CPairsBoard::RandomSource random);
  ~CPairs_GameWnd() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t SaveGameState(SIniSectionInfo* section) override;
  // 0 without section or field, and for a saved run that is refused (a
  // damaged board, a value past its bounds, another difficulty than the
  // run's), which leaves a fresh field of the run's own difficulty; 1 when
  // restored.
  int32_t LoadGameState(SIniSectionInfo* section) override;

  void CalcResults();
  CPairsBoard& Board() { return board_; }
  CPairs_GameField* Field() const { return static_cast<CPairs_GameField*>(m_pField); }

 protected:
  CGameFieldWnd* MakeField() override;

 private:
  CPairsBoard board_;
  bool finished_ = false;
};

CMiniGame_BaseWnd* MakePairsGameWnd();
// The shell of Pairs (the table of shells' row 112).
CMiniGame_BaseWnd* MakePairsShell();
