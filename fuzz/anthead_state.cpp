// Fuzz target: AntHead's saved run and board, restored into a board with the
// shipped feature counts; a restored board must then play and save safely.
#include <cstddef>
#include <cstdint>

#include "fuzz/saved_section.h"
#include "games/anthead/anthead_game_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  CeIniParser store;
  SIniSectionInfo* section = tovali::fuzz::SavedSection(store, data, size);
  if (!section) return 0;
  uint32_t seed = 1;
  CAntHead_GameModel game([&seed] { return static_cast<int32_t>((seed = seed * 1103515245u + 12345u) >> 17); });
  CAntHead_FieldModel& field = game.Field();
  if (field.SetCounts({6, 6, 6, 5}) != 0 || field.SetGeometry(440, 560, 40, 2) != 0) return 0;
  if (game.LoadGameState(section) != 1) return 0;
  const efcPoint arrows[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (const efcPoint& arrow : arrows) field.MoveCursor(arrow.x, arrow.y, {220, 280});
  field.SelectItem(field.ItemAt({220, 280}, 40));
  game.CalcResults(30);
  game.SaveGameState(section);
  return 0;
}
