// Fuzz target: CR's saved run, restored into a run of the shipped levels and
// score coefficients at a run's difficulty (easy, medium or hard, quick play
// or assessment, by the input's length). A
// restored run is played to its end (every show question picked cell by
// cell, every how-much question answered wrongly once, then rightly, some
// seconds each); it must end within its questions and its results panel
// must add up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/run_judge.h"
#include "fuzz/saved_section.h"
#include "fuzz/shipped_layout.h"
#include "games/cr/cr_play.h"
#include "games/cr/cr_tuning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovali::fuzz;
  CeIniParser store;
  SIniSectionInfo* section = SavedSection(store, data, size);
  if (!section) return 0;
  const CeIniParser& layouts = ShippedStore("cr");
  CCR_GameModel game(&layouts, ShippedTuning<SCRTuning>("cr", "cr_game_wnd", kCRTuningKeys));
  const int32_t difficulty = static_cast<int32_t>(size % 3);
  const bool assessment = size / 3 % 2 == 1;
  if (game.StartRun(difficulty, assessment) != 0) Fault("the shipped level does not start");
  if (game.LoadGameState(section, assessment) != 1) return 0;
  CCR_FigureLibrary figures;
  figures.Load(layouts);
  CCR_Round round(FixedRandom(1), nullptr);
  // A run asks no more questions than its level's counts.
  bool over = false;
  for (int32_t question = 0; question <= 100 && !over; ++question) {
    if (!round.Generate(game.m_Level, game.m_nShowCount, game.m_nHowmuchCount, figures,
                        layouts.FindSection("cr_figures_lib"))) {
      Fault("a restored run cannot make its next round");
    }
    for (int32_t tick = 0; tick < 150; ++tick) game.m_Clock.Tick(30);
    if (round.IsShowQuestion()) {
      CCR_ShowQuestion show;
      show.Start(&round, &game.m_Clock);
      for (int32_t cell = 0; cell < kCRCells && !show.m_bDone; ++cell) {
        show.Select(cell / kCRColumns, cell % kCRColumns);
      }
    } else {
      game.m_Clock.CountWrong();
      game.m_Clock.CountRight();
    }
    over = game.Answered(round.IsShowQuestion());
  }
  JudgeEnded(over);
  JudgeResults(*ShippedSection("cr", "cr_show_results"), game.Result(), difficulty);
  game.SaveGameState(section);
  return 0;
}
