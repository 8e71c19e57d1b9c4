// The Sudoku puzzle model: moves, pencil marks, history, the bank, saved
// state and the random solutions of the generator.
#include "games/sudoku/sudoku_puzzle.h"

#include <bit>
#include <cstdio>

#include "foundation/result_codes.h"
#include "games/sudoku/sudoku_pattern.h"
#include "games/sudoku/sudoku_random.h"
#include "games/sudoku/sudoku_solver.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

// ---------------------------------------------------------------------------
// Frames

void CSudokuPuzzle::PushFrame() {
  // Each frame is a full copy of the play board, and the current index moves to that newest frame.
  m_History.push_back(std::make_unique<CSudokuCart>(m_CellsField));
  m_HistoryCurrentCart = static_cast<int32_t>(m_History.size()) - 1;
}

// An index equal to the frame count also returns here. With 5 frames, index 2 keeps frames 0 and 1
// and makes 1 current; index 0 empties the history and leaves the current index at 0 with no frame
// there.
void CSudokuPuzzle::TruncateHistory(int32_t index) {
  if (index > static_cast<int32_t>(m_History.size()) - 1) return;
  if (index < 0) index = 0;
  m_History.resize(static_cast<size_t>(index));
  m_HistoryCurrentCart = index - 1 < 0 ? 0 : index - 1;
}

const CSudokuCart* CSudokuPuzzle::GetFrame(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(m_History.size())) return nullptr;
  return m_History[static_cast<size_t>(index)].get();
}

void CSudokuPuzzle::RestoreCurrentFrame() {
  // Does nothing when no frame is at the current index, as after TruncateHistory(0).
  if (const CSudokuCart* frame = GetFrame(m_HistoryCurrentCart)) m_CellsField = *frame;
}

void CSudokuPuzzle::StoreCurrentFrame() {
  // Overwrites the current frame in place; the frame count does not change.
  if (GetFrame(m_HistoryCurrentCart)) *m_History[static_cast<size_t>(m_HistoryCurrentCart)] = m_CellsField;
}

// ---------------------------------------------------------------------------
// Moves

CSudokuCell* CSudokuPuzzle::CellOf(efcPoint position) { return m_CellsField.GetCell(position.y, position.x); }

// A given cell keeps its digit, but the call still marks the board changed, pushes a frame and
// returns 1 with an empty report.
int32_t CSudokuPuzzle::EnterValue(efcPoint position, int32_t digit, const SSudokuMoveRules& rules,
                                  SSudokuMoveReport* report) {
  CSudokuCell* cell = CellOf(position);
  if (!cell || digit < 1 || digit > 9) return -1;
  SSudokuMoveReport outcome;
  if (cell->m_nState != SUDOKU_STATE_FIXED) {
    cell->m_nValue = digit;
    const CSudokuCell* solution = m_OriginalField.GetCell(position.y, position.x);
    // The entry is judged by the digit in m_OriginalField, so the solution must be complete before
    // play; LoadState refuses a solution that is not.
    if (solution->m_nValue == digit) {
      cell->m_nState = SUDOKU_STATE_RIGHT;
      outcome.sound = ESudokuMoveSound::Good;
    } else {
      cell->m_nState = SUDOKU_STATE_WRONG;
      outcome.mistake = true;
      // A hidden mistake sounds like a right entry.
      outcome.sound = rules.showWrongValues == 1 ? ESudokuMoveSound::Wrong : ESudokuMoveSound::Good;
    }
    // The shown candidates are worked out again so that they take in the new entry.
    if (rules.autoPencilmarks) ComputeCandidates();
  }
  m_bChanged = 1;
  PushFrame();
  // Of the three moves, only an entry sets m_bMoved.
  m_bMoved = 1;
  if (report) *report = outcome;
  return 1;
}

int32_t CSudokuPuzzle::TogglePencilmark(efcPoint position, int32_t digit, const SSudokuMoveRules& rules,
                                        SSudokuMoveReport* report) {
  CSudokuCell* cell = CellOf(position);
  if (!cell || digit < 1 || digit > 9) return -1;
  // Refused without a frame, so the history does not change.
  if (rules.autoPencilmarks) return 0;
  // RemoveCandidate fails when the digit is not marked, and the digit is then added, so the call
  // toggles the mark. A cell that is not open keeps its marks, but a frame is still pushed.
  if (cell->IsOpen() && !cell->RemoveCandidate(digit)) cell->AddCandidate(digit);
  m_bChanged = 1;
  PushFrame();
  if (report) *report = SSudokuMoveReport{ESudokuMoveSound::Pencilmark, false};
  return 1;
}

int32_t CSudokuPuzzle::EraseCell(efcPoint position, const SSudokuMoveRules& rules) {
  CSudokuCell* cell = CellOf(position);
  if (!cell) return -1;
  // An open cell loses the player's marks. A cell holding an entry, right or wrong, becomes open
  // again with value -1. A given cell is left alone, but a frame is pushed all the same.
  if (cell->IsOpen()) {
    if (rules.autoPencilmarks) return 0;
    cell->ClearCandidates();
  } else if (cell->m_nState == SUDOKU_STATE_RIGHT || cell->m_nState == SUDOKU_STATE_WRONG) {
    cell->m_nValue = -1;
    cell->m_nState = SUDOKU_STATE_OPEN;
    if (rules.autoPencilmarks) ComputeCandidates();
  }
  PushFrame();
  m_bChanged = 1;
  return 1;
}

// ---------------------------------------------------------------------------
// Pencil marks and checks

void CSudokuPuzzle::StorePencilmarks() {
  m_PencilmarksStore.Reset(-1, SUDOKU_STATE_OPEN);
  m_PencilmarksStore = m_CellsField;
}

// Only the candidate lists come back from the store; every value and state on the play board stays
// as it is.
void CSudokuPuzzle::RestorePencilmarks() {
  for (int32_t i = 0; i < 81; ++i) {
    CSudokuCell& cell = m_CellsField.CellAt(i);
    const CSudokuCell& stored = m_PencilmarksStore.CellAt(i);
    cell.ClearCandidates();
    for (int32_t k = 0; k < stored.GetCandidateCount(); ++k) cell.AddCandidate(stored.GetCandidate(k));
  }
}

void CSudokuPuzzle::SetAutoPencilmarks(int32_t on, int32_t keep) {
  if (on == 1) {
    // With keep set, the store holds on to the marks saved earlier, so switching on twice does not
    // overwrite them with the computed candidates.
    if (!keep) StorePencilmarks();
    ComputeCandidates();
  } else if (on == 0) {
    RestorePencilmarks();
  }
}

int32_t CSudokuPuzzle::IsBoardFull() {
  // The open count is refreshed before it is read, so this method cannot be const.
  m_CellsField.CountOpen();
  return m_CellsField.m_nOpenCount == 0 ? 1 : 0;
}

int32_t CSudokuPuzzle::MatchesSolution() const {
  // Only values are compared; whether an entry was marked right or wrong makes no difference.
  for (int32_t i = 0; i < 81; ++i) {
    if (m_CellsField.CellAt(i).m_nValue != m_OriginalField.CellAt(i).m_nValue) return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Bank

int32_t CSudokuPuzzle::LoadBankPuzzle(const CeIniParser* layout, int32_t level, int32_t number,
                                      ISudokuRandom& random) {
  // The reset comes first, so every failure below leaves a reset board.
  ResetBoard(0);
  if (!layout) return CE_E_FAIL;
  char name[48];
  // For level 2 this names "2_global"; puzzle 7 of it is "2_puzzle7".
  std::snprintf(name, sizeof(name), "%d_global", level);
  const SIniSectionInfo* global = layout->FindSection(name);
  if (!global) return CE_E_FAIL;
  // A bank entry that cannot be dealt is a damaged layout: its caller deals
  // another puzzle, and the entry is named.
  const auto refuse = [this](const SIniSectionInfo* at, const char* key, const char* why) {
    ResetBoard(0);
    RefuseLayoutValue("CSudokuPuzzle::LoadBankPuzzle()", at, key, why);
    return CE_E_FAIL;
  };
  int32_t count = global->GetInt("puzzles_count", 0);
  if (number <= 0) {
    // A bank without puzzles cannot be drawn from.
    if (count < 1) return refuse(global, "puzzles_count", "no puzzle");
    // The draw falls in 1..count; with 30 puzzles, a draw of 100 gives 100 % 30 + 1 = 11.
    number = random.Random() % count + 1;
  }
  // A chosen number above the count fails without naming an entry.
  if (number > count) return CE_E_FAIL;
  std::snprintf(name, sizeof(name), "%d_puzzle%d", level, number);
  const SIniSectionInfo* entry = layout->FindSection(name);
  if (!entry) return refuse(global, "puzzles_count", "it counts a puzzle the bank does not hold");
  if (entry->GetInt("difficulty", -1) != level) return refuse(entry, "difficulty", "not its bank's level");
  if (m_CellsField.LoadFromSection(entry) != 0) return refuse(entry, nullptr, "its cells do not read");
  // SolveFull fills the play board in, so the givens are kept here to be put back after the
  // solution is stored.
  const CSudokuCart givens = m_CellsField;
  // Without a unique solution the entries could not be judged: a damaged
  // bank entry fails instead of starting a game nobody can finish.
  if (SolveFull() != 1) {
    m_CellsField = givens;
    return refuse(entry, nullptr, "it has no single solution");
  }
  // The solved board becomes the solution, and the play board goes back to the givens.
  StoreSolution();
  m_CellsField = givens;
  // A new puzzle has none of the player's own marks to bring back.
  m_PencilmarksStore.Reset(-1, SUDOKU_STATE_OPEN);
  return 0;
}

// ---------------------------------------------------------------------------
// Saved state

namespace {

// Frames are saved under "history_frame0" up to one key per frame.
void FrameKey(char (&key)[32], int32_t index) { std::snprintf(key, sizeof(key), "history_frame%d", index); }

}  // namespace

int32_t CSudokuPuzzle::SaveState(SIniSectionInfo* section) const {
  if (!section) return CE_E_FAIL;
  // Each write runs only while all the earlier ones succeeded, so the first failure stops the save
  // with CE_E_FAIL; the keys already written stay in the section.
  bool written = section->SetString("m_CellsField", m_CellsField.FormatCart()) >= 0;
  for (size_t i = 0; i < m_History.size() && written; ++i) {
    char key[32];
    FrameKey(key, static_cast<int32_t>(i));
    written = section->SetString(key, m_History[i]->FormatCart()) >= 0;
  }
  written = written && section->SetInt("m_HistoryCurrentCart", m_HistoryCurrentCart) >= 0;
  written = written && section->SetString("m_PencilmarksStore", m_PencilmarksStore.FormatCart()) >= 0;
  written = written && section->SetString("m_OriginalField", m_OriginalField.FormatCart()) >= 0;
  return written ? 0 : CE_E_FAIL;
}

int32_t CSudokuPuzzle::LoadState(const SIniSectionInfo* section) {
  if (!section) return CE_E_FAIL;
  CString text;
  // Copies keep the counters of the member boards, as a parse leaves them.
  CSudokuCart cells = m_CellsField;
  if (section->GetPlainString("m_CellsField", &text)) {
    if (!cells.ParseCart(text)) return CE_E_FAIL;
  } else {
    // A missing play-board key does not refuse the section.
    cells.ParseCart(CString());
  }
  const int32_t savedIndex = section->GetInt("m_HistoryCurrentCart", 0);
  if (savedIndex < 0) return CE_E_FAIL;
  // Only the frames that exist, up to the saved index: a damaged index can
  // ask for no more than the section holds.
  std::vector<std::unique_ptr<CSudokuCart>> frames;
  // Reading stops at the first missing frame key; a saved index of 9 with only frames 0..3 present
  // loads 4 frames.
  for (int32_t i = 0; i <= savedIndex; ++i) {
    char key[32];
    FrameKey(key, i);
    if (!section->GetPlainString(key, &text)) break;
    auto frame = std::make_unique<CSudokuCart>();
    if (!frame->ParseCart(text)) return CE_E_FAIL;
    frames.push_back(std::move(frame));
  }
  if (frames.empty()) return CE_E_FAIL;
  CSudokuCart store = m_PencilmarksStore;
  if (section->GetPlainString("m_PencilmarksStore", &text)) {
    if (!store.ParseCart(text)) return CE_E_FAIL;
  } else {
    // Without a saved store, there are no player marks to bring back.
    store.Reset(-1, SUDOKU_STATE_OPEN);
  }
  CSudokuCart solution = m_OriginalField;
  if (!section->GetPlainString("m_OriginalField", &text) || !solution.ParseCart(text)) return CE_E_FAIL;
  // Entries are judged against the solution: it must hold a digit everywhere.
  for (int32_t i = 0; i < 81; ++i) {
    int32_t value = solution.CellAt(i).m_nValue;
    if (value < 1 || value > 9) return CE_E_FAIL;
  }
  m_CellsField = cells;
  m_History = std::move(frames);
  // The current index is the last frame actually loaded, which may be below the saved index.
  m_HistoryCurrentCart = static_cast<int32_t>(m_History.size()) - 1;
  m_PencilmarksStore = store;
  m_OriginalField = solution;
  return 0;
}

// ---------------------------------------------------------------------------
// Generator support

void CSudokuPuzzle::FillRandomSolution(ISudokuRandom& random) {
  ResetBoard(0);
  // Row-major randomized backtracking on masks: a cell stepped back into
  // keeps the digits not tried there yet.
  int8_t value[81] = {0};
  bool filled[81] = {false};
  uint16_t left[81] = {0};
  uint16_t rows[9] = {0};
  uint16_t columns[9] = {0};
  uint16_t boxes[9] = {0};
  // Digit d is bit d of the row, column and box masks, and the call sets or clears that bit in all
  // three.
  auto setDigit = [&](int32_t cell, int32_t digit, bool on) {
    uint16_t bit = static_cast<uint16_t>(1u << digit);
    if (on) {
      rows[cell / 9] |= bit;
      columns[cell % 9] |= bit;
      boxes[SudokuBoxOf(cell)] |= bit;
    } else {
      rows[cell / 9] &= static_cast<uint16_t>(~bit);
      columns[cell % 9] &= static_cast<uint16_t>(~bit);
      boxes[SudokuBoxOf(cell)] &= static_cast<uint16_t>(~bit);
    }
  };
  int32_t cell = 0;
  while (cell < 81) {
    // A cell reached going forward gets its candidates worked out fresh; a cell stepped back into
    // keeps what is left.
    if (!filled[cell]) {
      left[cell] = static_cast<uint16_t>(kSudokuAllDigits & ~(rows[cell / 9] | columns[cell % 9] |
                                                               boxes[SudokuBoxOf(cell)]));
    }
    if (value[cell] > 0) {
      // The digit tried last in this cell is taken off the masks before another is tried.
      setDigit(cell, value[cell], false);
      value[cell] = 0;
    }
    if (left[cell] == 0) {
      // At a dead end, clearing filled makes the next forward visit work the cell out again. Cell
      // 0 never steps back.
      filled[cell] = false;
      if (cell > 0) --cell;
      continue;
    }
    int32_t count = std::popcount(static_cast<uint32_t>(left[cell]));
    int32_t pick = count == 1 ? 0 : random.Rand() % count;
    uint16_t mask = left[cell];
    // Each pass clears the lowest set bit, so the draw chooses among the set bits. With {2, 5, 7}
    // left and pick 1, bit 2 is dropped and 5 is chosen.
    for (int32_t k = 0; k < pick; ++k) mask = static_cast<uint16_t>(mask & (mask - 1));
    // The bit index is the digit itself.
    int32_t digit = std::countr_zero(static_cast<uint32_t>(mask));
    left[cell] = static_cast<uint16_t>(left[cell] & ~(1u << digit));
    value[cell] = static_cast<int8_t>(digit);
    filled[cell] = true;
    setDigit(cell, digit, true);
    ++cell;
  }
  for (int32_t i = 0; i < 81; ++i) {
    CSudokuCell& target = m_CellsField.CellAt(i);
    target.m_nValue = value[i];
    // The whole solved board is made of givens and stored as the solution; ApplyPattern then opens
    // the holes.
    target.m_nState = SUDOKU_STATE_FIXED;
  }
  m_CellsField.CountOpen();
  StoreSolution();
}

void CSudokuPuzzle::ApplyPattern(const CSudokuPattern* pattern) {
  if (!pattern) return;
  for (int32_t i = 0; i < 81; ++i) {
    CSudokuCell& cell = m_CellsField.CellAt(i);
    // Givens keep the value already on the board, and holes become open cells with value -1.
    if (pattern->IsHole(i / 9, i % 9) == 1) {
      cell.m_nValue = -1;
      cell.m_nState = SUDOKU_STATE_OPEN;
    } else {
      cell.m_nState = SUDOKU_STATE_FIXED;
    }
  }
  m_CellsField.CountOpen();
  // Candidates are worked out for the new open cells, ready for the solver.
  ComputeCandidates();
}

void CSudokuPuzzle::SetCounters(int32_t r1, int32_t r2, int32_t r31, int32_t r32, int32_t r4, int32_t r5) {
  m_CellsField.SetCounters({r1, r2, r31, r32, r4, r5});
}
