// RB's level rows and saved game: the input's lines "key=value" up to a line
// "--" become the only level's section, the rest the saved section. The run
// is started, the save laid over it, and the ball pushed every way until the
// run ends; nothing may crash, a restored ball never rests off the field, no
// more levels end than the restored run had left, and the results panel of
// the run as it stands adds up.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "fuzz/game_sections.h"
#include "fuzz/run_judge.h"
#include "games/rb/rb_game.h"
#include "resources/ini_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const tovali::fuzz::SplitInput input = tovali::fuzz::SplitAtDashes(data, size);

  CeIniParser levels;
  int file = levels.NewFile(0, -1);
  levels.GetSection(levels.AddSection(file, "rb_levels", 64))->SetValue("easy", "1");
  levels.GetSection(levels.AddSection(file, "rb_lev_0", 64))->SetValue("m_nFieldsCount", "2");
  tovali::fuzz::AddLevelSection(levels, file, "rb_lev_l0_0", input.level);
  CeIniParser profile;
  SIniSectionInfo* saved = tovali::fuzz::SavedSection(profile, tovali::fuzz::Bytes(input.saved), input.saved.size());
  if (!saved) return 0;

  SRBGameOptions options;
  options.rotateLevels = size % 2 == 1;
  CRBGame game(options, &levels, &profile, [] { return 12345; });
  game.Run().g_RBCellSize = efcPoint{24, 24};
  if (game.StartRun(0, false) != 0) return 0;
  const bool restored = game.LoadState(saved) == 0;
  if (restored && game.Field() && game.Field()->IsAtRest()) {
    const SRBBall& ball = game.Field()->m_Ball;
    if (game.Run().g_GameOverFlag == 0 && (ball.x < 0 || ball.y < 0)) std::abort();
  }
  const int32_t levelsLeft = game.m_nFieldsCount;
  int32_t levelsEnded = 0;
  const ERBDirection pushes[4] = {ERBDirection::kUp, ERBDirection::kRight, ERBDirection::kDown, ERBDirection::kLeft};
  for (int tick = 0; tick < 4000 && !game.RunFinished(); ++tick) {
    if (tick % 100 == 0) game.PushKey(pushes[(tick / 100) % 4]);
    game.StepBall();
    if (game.EndLevelIfOver() != ERBRunEvent::kNone) ++levelsEnded;
    game.CountTick(30);
  }
  // A run ends once the levels it had left are played.
  tovali::fuzz::JudgeEnded(levelsEnded <= std::max(levelsLeft, 1));
  if (restored) {
    tovali::fuzz::JudgeResults(*tovali::fuzz::ShippedSection("rb", "rb_show_results"), game.Results(),
                               game.m_nDifficulty);
  }
  game.SaveState(saved);
  return 0;
}
