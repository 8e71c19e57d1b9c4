// CSudokuGameMenuBottom: the row under the Sudoku board. Nine digit
// buttons, the eraser, the pencil check box, the one-time pencil-mark
// button (hard games only) and the clock. Presses become commands to the
// game window; the bar keeps the run's counters (seconds, steps, mistakes
// and their limit), which the game window scores and both save.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/cstring.h"
#include "games/common/game_frame.h"
#include "games/sudoku/sudoku_score.h"
#include "gui/controls/button.h"
#include "gui/controls/check_box.h"
#include "gui/controls/text.h"

class CSudokuGameWnd;

constexpr int32_t IDW_SUDOKU_BOTTOM = 20366;
constexpr int32_t CMD_SUDOKU_ERASER = 20372;
constexpr int32_t CMD_SUDOKU_PENCIL = 20374;
constexpr int32_t CMD_SUDOKU_ONE_TIME_FILL = 20380;
constexpr int32_t IDW_SUDOKU_CLOCK = 20381;
constexpr int32_t CMD_SUDOKU_DIGIT_1 = 20389;
constexpr int32_t CMD_SUDOKU_DIGIT_9 = 20397;

class CSudokuGameMenuBottom : public CGameBarWnd {
 public:
  explicit CSudokuGameMenuBottom(CSudokuGameWnd* game) : m_pGame(game) {}
  ~CSudokuGameMenuBottom() override;

  // CE_E_RESOURCE, CE_E_LAYOUT without "sudoku_gmb_bottom" or a game window.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  void Paint(E2DSurface*, int32_t, int32_t, int32_t) override {}
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // Digits in order, then the pencil box, the eraser and the one-time button.
  void AddTabStops(CeWnd* wnd);
  // Mode 1 (playing) shows the pencil box, eraser and clock; the one-time
  // button shows only in kind 2. CE_E_FAIL without a game window.
  int32_t SetMode(int32_t gameMode, int32_t kind);
  void ResetButtons();
  void DisablePencil();
  // The pencil key: the box and the mode change together unless disabled.
  void TogglePencil();
  void FocusFirstDigit();
  int32_t SaveState(SIniSectionInfo* section) const;
  // The bar's counters into a saved run's defaults, and back from a saved
  // run that LoadSudokuSavedRun (games/sudoku/sudoku_score.h) has checked.
  void FillSavedRun(SSudokuSavedRun* run) const;
  void RestoreSavedRun(const SSudokuSavedRun& run);

  // "%d"-style minutes and seconds from the clock's layout text.
  CString ClockText() const;
  CeButton& Eraser() { return m_Eraser; }
  CeCheckBox& PencilBox() { return m_Pencil; }
  CeButton& OneTimeFill() { return m_OneTime; }
  CeText& Clock() { return m_Clock; }
  const std::vector<std::unique_ptr<CeButton>>& Digits() const { return m_Digits; }

  int32_t m_nGameMode = 0;
  int32_t m_dwPencilOn = 0;
  uint32_t m_dwTicks = 0;
  int32_t m_nPlayTime = 0;
  int32_t m_nSteps = 0;
  int32_t m_nMistakesLeft = 0;  // the mistakes made, under its saved name
  int32_t m_nMistakesAll = 0;   // the limit

 protected:
  const char* SectionName() const override { return "sudoku_gmb_bottom"; }

 private:
  void SendPencil();

  CSudokuGameWnd* m_pGame;
  CeButton m_Eraser;
  CeCheckBox m_Pencil;
  CeButton m_OneTime;
  std::vector<std::unique_ptr<CeButton>> m_Digits;
  CeText m_Clock;
  CString m_strClockFormat;
};
