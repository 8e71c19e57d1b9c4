// Geometry's figure data and saved state: the input's lines "key=value" up to
// a line "--" become the figure section "geometry_fig_d0" ("item_count",
// "field_size", "%d_fig" point lists), the rest a saved run that also serves
// as the profile's shuffle bag ("not_done_lev", "dif"). A figure is chosen,
// placed, redrawn and compared, and the save laid over the run, with the
// shipped field lists and result levels; nothing may crash and every
// accuracy must stay a percent. A restored run is then played out (each
// figure left redrawn and compared): it must end with its figures, and its
// results panel must add up.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "fuzz/game_sections.h"
#include "fuzz/run_judge.h"
#include "games/geometry/geometry_figures.h"
#include "resources/ini_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const tovali::fuzz::SplitInput input = tovali::fuzz::SplitAtDashes(data, size);

  CeIniParser layouts;
  const int file = layouts.NewFile(0, -1);
  tovali::fuzz::AddLevelSection(layouts, file, "geometry_fig_d0", input.level);
  for (const char* shipped : {"geometry_game_field", "geometry_results_data"}) {
    layouts.CopySection(file, tovali::fuzz::ShippedSection("geometry", shipped), shipped, 0);
  }
  CeIniParser profile;
  SIniSectionInfo* saved = tovali::fuzz::SavedSection(profile, tovali::fuzz::Bytes(input.saved), input.saved.size());
  if (!saved) return 0;
  SIniSectionInfo* bag = profile.GetSection(profile.CopySection(0, saved, kGeometryBagSectionName, 512));

  int32_t draw = static_cast<int32_t>(size * 7919 % 32768);
  CGeometryModel model(&layouts, [bag] { return bag; }, [&draw] { return draw = (draw * 75 + 74) % 32768; },
                       [](int32_t lo, int32_t hi) { return (lo + hi) / 3; });
  model.SetFieldSize(efcSize{456, 504});
  model.InitLevel(0);
  model.ChooseLevel();
  // Every point of the placed figure lies on the field, however it is
  // turned; the harness's own sums are worked out wide all the same, so a
  // fault shows as the model's, not ours.
  for (const efcPoint& p : model.Model()) {
    if (p.x < 0 || p.x >= 456 || p.y < 0 || p.y >= 504) std::abort();
    model.Drawing().push_back(efcPoint{p.y / 2, static_cast<int32_t>(std::min<int64_t>(int64_t{p.x} + 3, INT32_MAX))});
  }
  const int32_t accuracy = model.CompareFigures();
  if (accuracy < 0 || accuracy > 100) std::abort();
  model.FindResultLevel(accuracy, nullptr, nullptr);
  const bool restored = model.LoadState(saved) == 1;
  for (int32_t a : model.m_oFigureAccuracyPercentArr) {
    if (a < 0 || a > 100) std::abort();
  }
  if (model.GetFiguresLeft() < 0) std::abort();
  model.SaveState(saved);
  if (!restored) return 0;
  // No run of any difficulty draws more than a few dozen figures. Each is
  // the figure already placed, redrawn: choosing more would spend the
  // target's time on the shuffle bag, which the choice above has covered.
  for (int32_t figure = 0; figure < 64 && model.GetFiguresLeft() > 0; ++figure) {
    model.Drawing() = model.Model();
    if (figure % 2 == 1 && !model.Drawing().empty()) model.Drawing().pop_back();
    model.CompareFigures();
  }
  tovali::fuzz::JudgeEnded(model.GetFiguresLeft() == 0);
  tovali::fuzz::JudgeResults(*tovali::fuzz::ShippedSection("geometry", "geometry_show_results"),
                             model.CalcResults(static_cast<uint32_t>(size) * 1000), model.Difficulty());
  return 0;
}
