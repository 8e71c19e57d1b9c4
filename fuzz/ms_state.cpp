// Fuzz target: MS's saved run and board, restored into a run with the
// shipped tuning. A restored (or refused and restarted) board is then
// played out with a fixed hand (every flag taken off, every cell opened),
// must end and run out its pause, and its results panel must add up.
#include <cstddef>
#include <cstdint>

#include "fuzz/run_judge.h"
#include "fuzz/saved_section.h"
#include "games/ms/ms_play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CeIniParser store;
  SIniSectionInfo* section = tovali::fuzz::SavedSection(store, data, size);
  if (!section) return 0;
  uint32_t seed = 1;
  const SMSTuning tuning;
  CMSPlay play(tuning, [&seed] { return static_cast<int32_t>((seed = seed * 1103515245u + 12345u) >> 17); });
  play.LoadGameState(section);
  play.SaveGameState(section);
  const CMSField& field = play.Field();
  for (int32_t row = 0; row < field.Height(); ++row) {
    for (int32_t column = 0; column < field.Width(); ++column) {
      if (field.IsFlagged(row, column)) {
        play.m_bFlagMode = 1;
        play.TapCell(row, column);
      }
      play.m_bFlagMode = 0;
      play.Select(row, column);
      play.TickClock(30);
    }
  }
  play.MinesLeft();
  tovali::fuzz::JudgeEnded(play.IsOver());
  bool paused = false;
  for (int32_t tick = 0; tick <= tuning.MS_PAUSE && !paused; ++tick) paused = play.TickPause();
  tovali::fuzz::JudgeEnded(paused);
  tovali::fuzz::JudgeResults(*tovali::fuzz::ShippedSection("ms", "ms_show_results"), play.Result(),
                             play.m_nDifficulty);
  return 0;
}
