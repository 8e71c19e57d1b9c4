// CSudokuGameField: the window the Sudoku board is played on, inside the
// game window. It owns the puzzle and the theme, starts each level
// (generated or from the bank), turns pen, keys and the bar's digits into
// moves, plays each move's sound and tells the game window what happened:
// 20363 the board changed, 20364 a value was entered, 20365 solved, 20378 a
// mistake.
#pragma once

#include <cstdint>
#include <memory>

#include "games/common/game_frame.h"
#include "games/common/key_repeat.h"
#include "games/sudoku/sudoku_puzzle.h"
#include "games/sudoku/sudoku_random.h"
#include "games/sudoku/sudoku_rules.h"
#include "games/sudoku/sudoku_theme.h"
#include "resources/sound.h"

class CSudokuGameMenuBottom;

constexpr int32_t IDW_SUDOKU_FIELD = 20369;
constexpr int32_t MSG_SUDOKU_CHANGED = 20363;
constexpr int32_t MSG_SUDOKU_MOVED = 20364;
constexpr int32_t MSG_SUDOKU_SOLVED = 20365;
constexpr int32_t MSG_SUDOKU_MISTAKE = 20378;
// Mistakes that lose a game: in practice none does.
// Kinds 0 to 3 set up a board; a saved run of another is damaged.
constexpr int32_t kSudokuLastKind = 3;

class CSudokuGameField : public CGameFieldWnd {
 public:
  CSudokuGameField();

  // CE_E_RESOURCE, CE_E_LAYOUT without "sudoku_game_field" or a parent. A
  // theme that does not load leaves the board undrawn but playable.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t OnRawKeyDown(int32_t, int32_t) override { return CE_KEY_NOT_TAKEN; }
  // The arrows and Select; other keys go on to the game window (pencil, tab).
  int32_t OnKeyDown(int32_t code) override { return IsBoardKey(code) ? HandleKey(code) : CE_KEY_NOT_TAKEN; }
  int32_t OnKeyUp(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint, const SStylusEvent*) override { return CE_PEN_TAKEN; }
  // Each cell; a given digit's is one the pen never chooses.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // Kinds 0 and 1 generate a puzzle at that level (a bank puzzle when the
  // generation fails), 2 and 3 draw one from the bank of that difficulty
  // (generated when the bank fails). A generation runs a slice of its steps
  // here and one on each ContinueLevel, so that no frame waits for all of
  // it: the board keeps what it showed until the new puzzle is whole.
  int32_t InitLevel(int32_t gameMode, int32_t kind);
  // True while a level's puzzle is still being generated.
  bool IsMakingLevel() const { return m_pGenerator != nullptr; }
  // One more slice of the generation; true once the level is set up.
  bool ContinueLevel();
  // The rest of the generation at once, for a run saved while it is made.
  void FinishLevel() {
    while (!ContinueLevel()) {
    }
  }
  int32_t HandleKey(int32_t code);
  void SetDigit(int32_t digit);
  // The puzzle's answer, or -1 without a selected cell.
  int32_t EraseCell();
  // Why the bar's digits and eraser do nothing now (no cell chosen, or a
  // given digit's cell), or null.
  const char* WhyTheBarDoesNothing() const;
  void SetPencilMode(int32_t on);
  void SetAutoPencilMarks(int32_t on, int32_t keep);
  int32_t SaveState(SIniSectionInfo* section) override;
  // CE_E_FAIL without a section or when the puzzle refuses its keys (the
  // board is then unchanged).
  int32_t LoadState(SIniSectionInfo* section) override;

  void SetBottomBar(CSudokuGameMenuBottom* bar) { m_pBottom = bar; }
  CSudokuPuzzle& Puzzle() { return m_Puzzle; }
  CSudokuTheme& Theme() { return m_Theme; }
  const CKeyRepeat& KeyRepeat() const { return m_Repeat; }

  int32_t m_enGameMode = 0;

 protected:
  const char* SectionName() const override { return "sudoku_game_field"; }

 private:
  // The moves read the two process-wide switches of the game's tuning.
  static SSudokuMoveRules MoveRules();
  // A move's sound, and the game window told about a mistake.
  void AnswerMove(const SSudokuMoveReport& report);
  bool RepeatAllowed() const;
  // A key's effect, without starting its repeat.
  void ActOnKey(int32_t code);
  // A bank level below 0: no bank to fall back on.
  void StartGenerating(int32_t level, int32_t fallbackBankLevel);

  efcRect m_rcClip{0, 0, 0, 0};
  CSudokuGameMenuBottom* m_pBottom = nullptr;
  CSudokuPuzzle m_Puzzle;
  CSudokuTheme m_Theme;
  CSudokuProcessRandom m_Random;
  // The level's puzzle while it is generated (the generator works on it).
  CSudokuPuzzle m_Making;
  std::unique_ptr<CSudokuRules> m_pRules;
  std::unique_ptr<CSudokuGenerator> m_pGenerator;
  int32_t m_nFallbackBankLevel = -1;
  // Held arrows repeat on the 11th tick, then every 3rd.
  CKeyRepeat m_Repeat{2};
  CePlaySound m_sndGood;
  CePlaySound m_sndWrong;
  CePlaySound m_sndPencil;
};
