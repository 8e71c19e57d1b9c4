// Fuzz target: Znax's saved run, restored into a board of the shipped layout
// at a run's difficulty (easy, medium or hard, quick play or assessment, by
// the input's length). A restored run is played to the end of its time with
// a fixed walk of taps; it must end within its time and its results panel
// must add up.
#include <cstddef>
#include <cstdint>

#include "fuzz/run_judge.h"
#include "fuzz/saved_section.h"
#include "fuzz/shipped_layout.h"
#include "games/znax/znax_board.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovali::fuzz;
  CeIniParser store;
  SIniSectionInfo* section = SavedSection(store, data, size);
  if (!section) return 0;
  CZnaxBoard board(FixedRandom(1));
  if (board.ReadLayout(ShippedSection("znax", "znax_game_field"), nullptr) != 0) Fault("the shipped board");
  board.SetCellSize(52, 52);
  board.SetAssessmentRun(size / 3 % 2 == 1);
  const int32_t difficulty = static_cast<int32_t>(size % 3);
  board.InitLevel(difficulty, 30);
  if (board.LoadState(section) != 1) return 0;
  const int32_t ticks = board.GetTimeLimitTicks(30);
  for (int32_t tick = 0; tick <= ticks && !board.IsOver(); ++tick) {
    if (tick % 3 == 0) {
      const int32_t column = tick / 3 % board.Width();
      const int32_t row = tick / 3 * 5 % board.Height();
      board.MakeMove(column, row, efcPoint{column * 52 + 26, row * 52 + 26}, tick % 2);
    }
    board.Tick();
    board.TickClock();
  }
  JudgeEnded(board.IsOver());
  JudgeResults(*ShippedSection("znax", "znax_show_results"), board.Result(), difficulty);
  board.SaveState(section);
  return 0;
}
