// Fuzz target: the saved boards of Numbers, Pairs and Znax. The input's
// "key = value" lines become a saved-game section, as the profile hands it
// to a game, and every board's load reads it; a board that loads (or is
// refused and left as it was) must then play and save safely.
#include <cstddef>
#include <cstdint>

#include "fuzz/saved_section.h"
#include "games/numbers/numbers_board.h"

namespace {

int32_t NextDraw(uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return static_cast<int32_t>((seed >> 16) & 0x7FFF);
}

void NumbersBoard(SIniSectionInfo* section) {
  uint32_t seed = 1;
  CNumbers_Board board([&seed] { return NextDraw(seed); });
  board.InitLevel(0);
  board.LoadState(section);
  board.MakeMove();
  board.TickCells();
  board.MoveCursor(1, 0);
  board.MoveCursorToCell(0, 8);
  board.FindNextItem();
  board.MakeMove();
  board.SaveState(section);
}

// ---- Pairs and Znax add their boards' loads here, one function each, and
// call them below.

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  CeIniParser store;
  SIniSectionInfo* section = tovali::fuzz::SavedSection(store, data, size);
  if (!section) return 0;
  NumbersBoard(section);
  return 0;
}
