// Fuzz target: CC's saved run, restored into a run of the shipped levels and
// score coefficients at a run's difficulty (easy, medium or hard, quick play
// or assessment, by the input's length). A restored chain is played to its
// end (a wrong answer, a digit taken back and the right answer for every
// step, some seconds each); it must end within its steps and its results
// panel must add up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/run_judge.h"
#include "fuzz/saved_section.h"
#include "fuzz/shipped_layout.h"
#include "games/cc/cc_game_model.h"
#include "games/cc/cc_tuning.h"

namespace {

// Types a number's digits; the verdict of the last.
ECCVerdict Type(CCC_FieldModel& field, int32_t value) {
  const std::string digits = std::to_string(value);
  ECCVerdict verdict = ECCVerdict::kNone;
  for (char digit : digits) verdict = field.TypeDigit(digit - '0');
  if (field.IsCheckPending()) verdict = field.CheckAnswer();
  return verdict;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovali::fuzz;
  CeIniParser store;
  SIniSectionInfo* section = SavedSection(store, data, size);
  if (!section) return 0;
  CCC_GameModel game(&ShippedStore("cc"), ShippedTuning<SCCTuning>("cc", "cc_game_wnd", kCCTuningKeys),
                     FixedRandom(1));
  const int32_t difficulty = static_cast<int32_t>(size % 3);
  if (game.StartLevel(difficulty, size / 3 % 2 == 1) != 0) Fault("the shipped level does not start");
  if (game.LoadGameState(section) != 1) return 0;
  CCC_FieldModel& field = game.Field();
  // A chain is no longer than its level's count of steps.
  ECCVerdict verdict = field.m_nChainCount <= 0 ? ECCVerdict::kChainDone : ECCVerdict::kNone;
  for (int32_t step = 0; step <= 1000 && verdict != ECCVerdict::kChainDone && verdict != ECCVerdict::kStalled;
       ++step) {
    const int32_t right = field.Generator().m_nNextValue;
    Type(field, right + 1);
    field.TypeDigit(1);
    field.Backspace();
    for (int32_t tick = 0; tick < 100; ++tick) game.Tick(30);
    verdict = Type(field, right);
  }
  JudgeEnded(verdict == ECCVerdict::kChainDone || verdict == ECCVerdict::kStalled);
  JudgeResults(*ShippedSection("cc", "cc_show_results"), game.Result(), difficulty);
  game.SaveGameState(section);
  return 0;
}
