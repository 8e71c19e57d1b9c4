// Fuzz target: CR's saved run, restored against levels like the shipped
// ones; a restored run must then play a round, score and save safely.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/saved_section.h"
#include "games/cr/cr_play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  CeIniParser layouts;
  const int file = layouts.NewFile(0, -1);
  for (int level = 0; level < 6; ++level) {
    SIniSectionInfo* section =
        layouts.GetSection(layouts.AddSection(file, ("cr_lev_" + std::to_string(level)).c_str(), 512));
    if (!section) return 0;
    section->SetInt("MIN_OBJ_COUNT", 2 + level % 3);
    section->SetInt("MAX_OBJ_COUNT", 5 + level % 3 * 2);
    section->SetInt("m_nTotalForms", 2 + level % 3);
    section->SetInt("m_nTotalColors", 2 + level % 3);
    section->SetInt("m_nTotalStates", 1 + level % 3);
    section->SetInt("m_nShowCount", 3);
    section->SetInt("m_nHowmuchCount", 2);
  }
  for (int form = 1; form <= 4; ++form) {
    SIniSectionInfo* section =
        layouts.GetSection(layouts.AddSection(file, ("cr_figure_" + std::to_string(form)).c_str(), 512));
    if (!section) return 0;
    for (int state = 1; state <= 3; ++state) {
      for (int color = 1; color <= 4; ++color) {
        section->SetInt(("state_" + std::to_string(state) + "_col" + std::to_string(color) + "_img").c_str(), 7);
      }
    }
  }
  layouts.AddSection(file, "cr_figures_lib", 512);

  CeIniParser store;
  SIniSectionInfo* section = tovali::fuzz::SavedSection(store, data, size);
  if (!section) return 0;
  CCR_GameModel game(&layouts);
  if (game.LoadGameState(section, size % 2 == 1) != 1) return 0;
  CCR_FigureLibrary figures;
  figures.Load(layouts);
  uint32_t seed = 1;
  CCR_Round round([&seed] { return static_cast<int32_t>((seed = seed * 1103515245u + 12345u) >> 17); }, nullptr);
  if (!round.Generate(game.m_Level, game.m_nShowCount, game.m_nHowmuchCount, figures,
                      layouts.FindSection("cr_figures_lib"))) {
    __builtin_trap();  // a restored run must always be playable
  }
  CCR_ShowQuestion question;
  question.Start(&round, &game.m_Clock);
  question.Select(2, 3);
  question.CursorKey(5);
  question.UndoCounts();
  game.Answered(round.IsShowQuestion());
  game.Result();
  game.SaveGameState(section);
  return 0;
}
