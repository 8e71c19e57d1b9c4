// Fuzz target: AntHead's saved run and board, restored into a run of the
// shipped level records and score arrays at a run's difficulty (easy,
// medium or hard, quick play or assessment, by the input's length), with
// the shipped feature counts. A restored run is played to its end (a wrong
// pick and a cursor walk before every right one, some seconds each); it
// must end within its boards and its results panel must add up.
#include <cstddef>
#include <cstdint>

#include "fuzz/run_judge.h"
#include "fuzz/saved_section.h"
#include "fuzz/shipped_layout.h"
#include "games/anthead/anthead_game_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovali::fuzz;
  CeIniParser store;
  SIniSectionInfo* section = SavedSection(store, data, size);
  if (!section) return 0;
  CAntHead_GameModel game(FixedRandom(1));
  CAntHead_FieldModel& field = game.Field();
  if (field.SetCounts({6, 6, 6, 5}) != 0 || field.SetGeometry(440, 560, 40, 2) != 0) return 0;
  field.SetLevelSource(ShippedSection("anthead", "ant_head_game_field"), size / 3 % 2 == 1);
  game.ReadScoreArrays(ShippedSection("anthead", "ant_head_wnd"));
  const int32_t difficulty = static_cast<int32_t>(size % 3);
  if (game.StartLevel(difficulty, 1) != 0) Fault("the shipped level does not start");
  if (game.LoadGameState(section) != 1) return 0;
  // A level has at most kAntHeadMaxBoards boards, each ended by a right pick.
  const efcPoint arrows[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  EAntHeadPick pick = EAntHeadPick::kNone;
  for (int32_t board = 0; board <= kAntHeadMaxBoards && pick != EAntHeadPick::kRightLastBoard; ++board) {
    for (const efcPoint& arrow : arrows) field.MoveCursor(arrow.x, arrow.y, {220, 280});
    if (field.ItemCount() > 1) field.SelectItem(field.ItemCount() - 1);  // a distractor
    for (int32_t tick = 0; tick < 45; ++tick) game.Tick();
    pick = field.SelectItem(0);
  }
  JudgeEnded(pick == EAntHeadPick::kRightLastBoard);
  JudgeResults(*ShippedSection("anthead", "ant_head_show_results"), game.CalcResults(30), difficulty);
  game.SaveGameState(section);
  return 0;
}
