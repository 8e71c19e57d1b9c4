// CSudokuGameWnd: Sudoku's game window, and CSudoku_MainWnd, the shell it
// runs in. The window reads the score coefficients from "sudoku_game_wnd",
// makes the board and the bottom bar, shows a waiting picture and sets the
// level up from the tick after that picture was drawn (a generated puzzle
// is made a slice a tick, the picture staying until it is whole). It turns
// the bar's commands into board moves, counts steps, mistakes and bought
// pencil-mark fills, sells the fill through a Yes/No box, and scores the
// solved board.
#pragma once

#include <cstdint>

#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/sudoku/sudoku_score.h"
#include "gui/window_registry.h"

class CSudokuGameField;
class CSudokuGameMenuBottom;

constexpr int32_t IDW_SUDOKU_GAME = 20362;
constexpr int32_t IDW_SUDOKU_COST_BOX = 20383;

// Process-wide like the game's tuning: kept from one run to the next and
// saved with a running game.
int32_t& SudokuValidationResult();

class CSudokuGameWnd : public CGameFrameWnd {
 public:
  // Wait states: the picture not drawn yet, drawn once, level started, a
  // restored game (no picture, no new level), the level's puzzle still
  // being made (the picture stays).
  enum EWait : int32_t { kWaitPending, kWaitShown, kWaitDone, kWaitRestored, kWaitMaking };

  CSudokuGameWnd();
  ~CSudokuGameWnd() override;

  // CE_E_RESOURCE, CE_E_LAYOUT without "sudoku_game_wnd", CE_E_FAIL when the
  // bar, the board or the background cannot be made.
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  // Stores the run and blocks input; the level waits for the first tick
  // after the waiting picture.
  int32_t SetGameInfo(SMiniGameInfo* info) override;
  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnKeyDown(int32_t code) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void PaintAfterChildren(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  // Game mode 1 (playing) and the difficulty kind; CE_E_FAIL without a board.
  // A puzzle still being generated is finished over the next ticks, behind
  // the waiting picture, before the level's play begins.
  int32_t StartLevel(int32_t gameMode, int32_t kind) override;
  // 1 when the window, the board and the bar wrote their keys, else 0.
  int32_t SaveGameState(SIniSectionInfo* section) override;
  // 0; CE_E_FAIL without a section or when the saved run fails a check
  // (kind, counters, puzzle): it is refused whole and a new level of the
  // saved kind, held into 0..3, starts.
  int32_t LoadGameState(SIniSectionInfo* section) override;

  int32_t GetGameMode() const;
  void SetGameMode(int32_t mode);
  void CalcResults();
  void SetLost();
  void ShowPencilmarkCostBox();
  void FocusBoard();
  void ShowBoardCursor();
  void HideBoardCursor();

  CSudokuGameField* Board() const;
  CSudokuGameMenuBottom* Bottom() const;
  CeWnd* CostBox() const { return m_CostBox.Get(); }

  int32_t m_nGameOverFlag = 0;
  int32_t m_nWaitState = kWaitPending;
  int32_t m_nPMCheatUsed = 0;

 protected:
  CGameFieldWnd* MakeField() override;
  CGameBarWnd* MakeBar() override;
  void LoadTuning(const SIniSectionInfo* section) override;
  bool LoadBackground(const SIniSectionInfo* section) override;
  void StartFreshLevel(int32_t kind) override { StartLevel(1, kind); }

 private:
  bool IsWaiting() const {
    return m_nWaitState == kWaitPending || m_nWaitState == kWaitShown || m_nWaitState == kWaitMaking;
  }
  // The level's board is whole: its clock, bar, switches and focus.
  void BeginPlay();
  void FocusBoardTabStop();
  void PaintWaitPicture(E2DSurface* surface, const SIniSectionInfo* section, int32_t x, int32_t y);
  void OnMistake();
  void BuyFill();

  efcRect m_rcBackImg{0, 0, 0, 0};
  CeWndPtr<CeWnd> m_CostBox;
};

// The shell of Sudoku (game 110).
class CSudoku_MainWnd : public CGameShellWnd {
 public:
  CSudoku_MainWnd();
};

CMiniGame_BaseWnd* MakeSudokuGameWnd();
CMiniGame_BaseWnd* MakeSudokuShell();
