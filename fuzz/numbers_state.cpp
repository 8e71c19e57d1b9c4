// Fuzz target: Numbers' saved run, restored into a board with the shipped
// point tables. A restored board is then played out with a fixed hand (a
// move where the cursor stands, then the first right cell of each target
// until no move is left): the run must end within a move per digit laid, and
// its results panel must add up.
#include <cstddef>
#include <cstdint>

#include "fuzz/run_judge.h"
#include "fuzz/saved_section.h"
#include "games/numbers/numbers_board.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  CeIniParser store;
  SIniSectionInfo* section = tovali::fuzz::SavedSection(store, data, size);
  if (!section) return 0;
  uint32_t seed = 1;
  CNumbers_Board board([&seed] { return static_cast<int32_t>(((seed = seed * 1103515245u + 12345u) >> 16) & 0x7FFF); });
  board.ReadLayout(tovali::fuzz::ShippedSection("numbers", "numbers_game_field"));
  board.InitLevel(0);
  if (board.LoadState(section) != 0) return 0;
  board.SaveState(section);
  board.MakeMove();
  int32_t ticks = 0;
  int32_t next = 0;
  // No board lays more than 81 digits, and each right move removes one.
  for (int32_t move = 0; move <= kNumbersSide * kNumbersSide && (next = board.FindNextItem()) == 0; ++move) {
    for (int32_t cell = 0; cell < kNumbersSide * kNumbersSide; ++cell) {
      if (!board.Cell(cell % kNumbersSide, cell / kNumbersSide).IsFree()) continue;
      board.MoveCursorToCell(cell % kNumbersSide, cell / kNumbersSide);
      if (board.MakeMove().kind == SNumbersMove::EKind::kRight) break;
    }
    while (board.TickCells() && ticks < 100000) ++ticks;
  }
  tovali::fuzz::JudgeEnded(next != 0);
  tovali::fuzz::JudgeResults(*tovali::fuzz::ShippedSection("numbers", "numbers_show_results"),
                             board.Result(1 + ticks / 30), board.m_nDifficulty);
  return 0;
}
