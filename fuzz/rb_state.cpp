// RB's level rows and saved game: the input's lines "key=value" up to a line
// "--" become the only level's section, the rest the saved section. The run
// is started, the save laid over it, and the ball pushed every way until the
// run ends; nothing may crash, and a restored ball never rests off the field.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "games/rb/rb_game.h"
#include "resources/ini_parser.h"

namespace {

void Fill(SIniSectionInfo* section, std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 1;
    size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    section->SetValue(line.substr(0, equals).c_str(), line.c_str() + equals + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find("\n--\n");
  std::string_view levelText = input.substr(0, split);
  std::string_view savedText = split == std::string_view::npos ? std::string_view() : input.substr(split + 4);

  CeIniParser levels;
  int file = levels.NewFile(0, -1);
  levels.GetSection(levels.AddSection(file, "rb_levels", 64))->SetValue("easy", "1");
  levels.GetSection(levels.AddSection(file, "rb_lev_0", 64))->SetValue("m_nFieldsCount", "2");
  Fill(levels.GetSection(levels.AddSection(file, "rb_lev_l0_0", 512)), levelText);
  CeIniParser profile;
  profile.NewFile(0, -1);
  SIniSectionInfo* saved = profile.GetSection(profile.AddSection(0, "save_mg_manager", 512));
  Fill(saved, savedText);

  SRBGameOptions options;
  options.rotateLevels = size % 2 == 1;
  CRBGame game(options, &levels, &profile, [] { return 12345; });
  game.Run().g_RBCellSize = efcPoint{24, 24};
  if (game.StartRun(0, false) != 0) return 0;
  if (game.LoadState(saved) == 0 && game.Field() && game.Field()->IsAtRest()) {
    const SRBBall& ball = game.Field()->m_Ball;
    if (game.Run().g_GameOverFlag == 0 && (ball.x < 0 || ball.y < 0)) std::abort();
  }
  const ERBDirection pushes[4] = {ERBDirection::kUp, ERBDirection::kRight, ERBDirection::kDown, ERBDirection::kLeft};
  for (int tick = 0; tick < 4000 && !game.RunFinished(); ++tick) {
    if (tick % 100 == 0) game.PushKey(pushes[(tick / 100) % 4]);
    game.StepBall();
    game.EndLevelIfOver();
  }
  game.SaveState(saved);
  return 0;
}
