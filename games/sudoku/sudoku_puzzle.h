// The model of one Sudoku game: the play board, the solution, the store of
// the player's own pencil marks and a history with one board copy per move.
// It carries out the player's moves and reports what happened, so that the
// board window plays the sound and tells the game window about a mistake; it
// loads bank puzzles, saves and restores itself, and holds the human-style
// solver (sudoku_solver.cpp) and what the generator needs. No window, no
// sound, no global state: the tuning values and the random source come from
// the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry.h"
#include "games/sudoku/sudoku_board.h"

class CeIniParser;
class CSudokuPattern;
class ISudokuRandom;
struct SIniSectionInfo;

// The two switches of the game's tuning the moves depend on
// (games/sudoku/sudoku_tuning.h), handed in by the game on every move.
struct SSudokuMoveRules {
  int32_t autoPencilmarks = 0;  // nonzero while every candidate is shown
  int32_t showWrongValues = 0;  // 1 when a wrong entry sounds wrong
};

enum class ESudokuMoveSound : int32_t { None, Good, Wrong, Pencilmark };

// What a move did, for the board window: the sound to play, and whether the
// entry was a mistake (the game window counts it, message 20378).
struct SSudokuMoveReport {
  ESudokuMoveSound sound = ESudokuMoveSound::None;
  bool mistake = false;
};

class CSudokuPuzzle {
 public:
  CSudokuPuzzle() = default;
  CSudokuPuzzle(const CSudokuPuzzle&) = delete;
  CSudokuPuzzle& operator=(const CSudokuPuzzle&) = delete;

  // ---- board, solution, frames
  void ResetBoard(int32_t value) { m_CellsField.Reset(value, SUDOKU_STATE_OPEN); }
  void StoreSolution() { m_OriginalField = m_CellsField; }
  void PushFrame();
  // Deletes the frames from index on (nothing when index is past the last);
  // the current index becomes index - 1, at least 0.
  void TruncateHistory(int32_t index);
  void RestoreCurrentFrame();
  void StoreCurrentFrame();
  int32_t GetFrameCount() const { return static_cast<int32_t>(m_History.size()); }
  const CSudokuCart* GetFrame(int32_t index) const;

  // ---- the player's moves: -1 for a position off the board or a digit
  // outside 1..9 (nothing changes then).
  int32_t EnterValue(efcPoint position, int32_t digit, const SSudokuMoveRules& rules,
                     SSudokuMoveReport* report = nullptr);
  // 0 while automatic pencil marks are shown.
  int32_t TogglePencilmark(efcPoint position, int32_t digit, const SSudokuMoveRules& rules,
                           SSudokuMoveReport* report = nullptr);
  // 0 for an open cell while automatic pencil marks are shown.
  int32_t EraseCell(efcPoint position, const SSudokuMoveRules& rules);

  // ---- pencil marks
  void StorePencilmarks();
  void RestorePencilmarks();
  // on 1: keep the player's marks (unless keep) and show every candidate;
  // on 0: the player's marks come back; any other value does nothing.
  void SetAutoPencilmarks(int32_t on, int32_t keep);

  int32_t IsBoardFull();
  int32_t MatchesSolution() const;

  // ---- bank and saved state
  // A puzzle of the bank in the games layout set: "%d_global" with
  // "puzzles_count" and "%d_puzzle%d"; number 0 or less draws one. 0, or
  // CE_E_FAIL (the play board is then left as 81 open cells) when the
  // sections are missing or damaged, the count is below 1, or the puzzle has
  // no unique solution.
  int32_t LoadBankPuzzle(const CeIniParser* layout, int32_t level, int32_t number, ISudokuRandom& random);
  int32_t SaveState(SIniSectionInfo* section) const;
  // All or nothing: a section whose boards do not parse, without a frame 0,
  // with a negative frame index or without a complete solution is refused
  // with CE_E_FAIL and the puzzle keeps what it held.
  int32_t LoadState(const SIniSectionInfo* section);

  // ---- generator support
  void FillRandomSolution(ISudokuRandom& random);
  void ApplyPattern(const CSudokuPattern* pattern);
  void SetCounters(int32_t r1, int32_t r2, int32_t r31, int32_t r32, int32_t r4, int32_t r5);
  void SetLevel(int32_t level) { m_nLevel = level; }
  int32_t GetLevel() const { return m_nLevel; }

  // ---- the solver (sudoku_solver.cpp), on the play board only
  // 1 when no open cell is left after the techniques of the level.
  int32_t SolveLevel(int32_t level);
  // 1 unique solution (the board holds it), 0 none, -1 broken or several.
  int32_t SolveFull();
  int32_t ApplySlicing();
  int32_t ApplySingles();
  int32_t ApplySubsets();
  // The subset rules on a group of cells of the play board (one unit's open
  // cells, in the unit's order).
  int32_t FindSubset(const CSudokuCell* const* group, int32_t count);
  int32_t ApplyLineBox();
  int32_t EliminateInRow(int32_t digit, int32_t row, int32_t from, int32_t to);
  int32_t EliminateInColumn(int32_t digit, int32_t column, int32_t from, int32_t to);
  int32_t ApplyBacktracking(int32_t state);
  int32_t CanPlace(int32_t digit, int32_t row, int32_t column) const;
  void ComputeCandidates();
  void ClearAllCandidates();
  void RemoveFromPeers(int32_t digit, int32_t row, int32_t column);
  int32_t IsBoardValid() const;

  int32_t m_HistoryCurrentCart = 0;
  std::vector<std::unique_ptr<CSudokuCart>> m_History;
  CSudokuCart m_CellsField;
  CSudokuCart m_OriginalField;
  CSudokuCart m_PencilmarksStore;
  int32_t m_nLevel = 0;
  int32_t m_bMoved = 0;
  int32_t m_bChanged = 0;

 private:
  CSudokuCell* CellOf(efcPoint position);
};
