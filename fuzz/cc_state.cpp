// Fuzz target: CC's saved run, restored against a level set like the
// shipped one; a restored chain must then take answers and save safely.
#include <cstddef>
#include <cstdint>

#include "fuzz/saved_section.h"
#include "games/cc/cc_game_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  CeIniParser layouts;
  const int file = layouts.NewFile(0, -1);
  const char* const levels[2][6] = {
      {"cc_lev_0", "1", "20", "3 2 0 1", "10", "1"},
      {"cc_lev_4", "10", "99", "4 0 1 2 3", "12", "2"},
  };
  for (const auto& level : levels) {
    SIniSectionInfo* section = layouts.GetSection(layouts.AddSection(file, level[0], 512));
    if (!section) return 0;
    section->SetValue("m_nMinLevValue", level[1]);
    section->SetValue("m_nMaxLevValue", level[2]);
    section->SetValue("m_Ops", level[3]);
    section->SetValue("m_nChainCount", level[4]);
    section->SetValue("m_nMinOperand", level[5]);
  }
  CeIniParser store;
  SIniSectionInfo* section = tovali::fuzz::SavedSection(store, data, size);
  if (!section) return 0;
  uint32_t seed = 1;
  CCC_GameModel game(&layouts, SCCTuning{}, [&seed] { return static_cast<int32_t>((seed = seed * 1103515245u + 12345u) >> 17); });
  if (game.LoadGameState(section) != 1) return 0;
  CCC_FieldModel& field = game.Field();
  for (int32_t digit : {1, 2, 3}) field.TypeDigit(digit);
  field.Backspace();
  field.TypeDigit(0);
  field.CheckAnswer();
  game.Result();
  game.SaveGameState(section);
  return 0;
}
