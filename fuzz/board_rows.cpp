// Fuzz target: the saved boards of Numbers, Pairs and Znax. The input's
// "key = value" lines become a saved-game section, as the profile hands it
// to a game, and each board's load reads its own copy (a save by one board
// must not change what the next one is given); a board that loads (or is
// refused and left as it was) must then play and save safely.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "fuzz/saved_section.h"
#include "games/numbers/numbers_board.h"
#include "games/pairs/pairs_board.h"
#include "games/znax/znax_board.h"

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

void PairsBoard(SIniSectionInfo* section) {
  uint32_t seed = 1;
  CPairsBoard board([&seed] { return NextDraw(seed); });
  board.SetKindCount(12);
  board.SetGameOverDelay(2);
  board.InitLevel(0);
  board.LoadState(section);
  for (int32_t tick = 0; tick < 60; ++tick) {
    board.OpenCard(tick % kPairsColumns, (tick / kPairsColumns) % kPairsRows);
    board.Tick();
  }
  board.SaveState(section);
}

void ZnaxBoard(SIniSectionInfo* section) {
  uint32_t seed = 1;
  CZnaxBoard board([&seed] { return NextDraw(seed); });
  board.SetCellSize(52, 52);
  board.InitLevel(0);
  board.LoadState(section);
  for (int32_t step = 0; step < 40; ++step) {
    const int32_t column = step % board.Width();
    const int32_t row = (step * 7) % board.Height();
    board.MakeMove(column, row, efcPoint{column * 52 + 20, row * 52 + 30}, step % 2);
    board.Tick();
  }
  board.SaveState(section);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  for (void (*feed)(SIniSectionInfo*) : {NumbersBoard, PairsBoard, ZnaxBoard}) {
    CeIniParser store;
    SIniSectionInfo* section = tovali::fuzz::SavedSection(store, data, size);
    if (!section) return 0;
    feed(section);
  }
  return 0;
}
