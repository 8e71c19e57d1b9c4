// Fuzz target: MS's saved run and board, restored into a run with the
// shipped tuning; a restored (or refused and restarted) board must then play
// and save safely.
#include <cstddef>
#include <cstdint>

#include "fuzz/saved_section.h"
#include "games/ms/ms_play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  CeIniParser store;
  SIniSectionInfo* section = tovali::fuzz::SavedSection(store, data, size);
  if (!section) return 0;
  uint32_t seed = 1;
  CMSPlay play(SMSTuning{}, [&seed] { return static_cast<int32_t>((seed = seed * 1103515245u + 12345u) >> 17); });
  play.LoadGameState(section);
  const CMSField& field = play.Field();
  for (int32_t row = 0; row < field.Height(); ++row) {
    for (int32_t column = 0; column < field.Width(); ++column) {
      play.m_bFlagMode = (row + column) % 5 == 0;
      play.Select(row, column);
    }
  }
  play.MinesLeft();
  play.TickPause();
  play.SaveGameState(section);
  return 0;
}
