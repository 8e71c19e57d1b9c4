// Fuzz target: IV's saved run. A running game keeps nothing: a section that
// holds another game's keys is refused, naming one of them, and whatever the
// section holds, a restored run is a fresh game of the shipped value library
// and levels at a run's difficulty (by the input's length): played to its
// end (every asked value answered wrongly once, then rightly, the pages'
// time between), it must end within its questions and its results panel
// must add up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/run_judge.h"
#include "fuzz/saved_section.h"
#include "fuzz/shipped_layout.h"
#include "games/iv/iv_run.h"
#include "games/iv/iv_tuning.h"
#include "games/iv/iv_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovali::fuzz;
  CeIniParser store;
  SIniSectionInfo* section = SavedSection(store, data, size);
  if (!section) return 0;
  const char* problem = nullptr;
  if (CIV_Run::LoadState(section, "mg_game_state", &problem) != 1 &&
      (problem == nullptr || section->GetValue(problem) == nullptr)) {
    Fault("a saved IV run is refused without naming a key it holds");
  }
  const int32_t difficulty = static_cast<int32_t>(size % 3);
  SIVLevelParams level;
  if (!ReadIVLevelParams(ShippedSection("iv", ("iv_lev_" + std::to_string(difficulty)).c_str()), &level)) {
    Fault("the shipped level is not there");
  }
  const SIVTuning tuning = ShippedTuning<SIVTuning>("iv", "iv_game_wnd", kIVTuningKeys);
  CIV_Values values(FixedRandom(static_cast<uint32_t>(size) + 1));
  if (values.LoadValues(SIVReadContext{&ShippedStore("iv_values"), kIVMetric, {}}, SIVSeparators{}, level) != 1) {
    Fault("the shipped level cannot be drawn");
  }
  CIV_Run run;
  run.Start(tuning.right[difficulty], tuning.wrong[difficulty]);
  for (int32_t page = 0; page < level.m_nPages; ++page) {
    for (int32_t tick = 0; tick < level.m_nTimePerOneScreen * 30; ++tick) run.Tick(30);
  }
  const size_t questions = values.m_aTests.size();
  for (size_t question = 0; question < questions; ++question) {
    if (values.QuestionValues(static_cast<int32_t>(question)).size() != 4) Fault("a question without four answers");
    run.CountWrong();
    for (int32_t tick = 0; tick < 60; ++tick) run.Tick(30);
    run.CountRight();
  }
  JudgeEnded(run.m_nRight == static_cast<int32_t>(questions));
  JudgeResults(*ShippedSection("iv", "iv_show_results"), run.Result(), difficulty);
  CIV_Run::SaveState(section);
  return 0;
}
