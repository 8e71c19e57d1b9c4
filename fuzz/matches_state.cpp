// Matches' saved run: the input's lines "key=value" up to a line "--" become
// the level section "matches_d0_lev_1", the rest a saved run, both laid over
// a run with the shipped tries and prices. A restored run is then played out
// with a fixed hand (the board checked as it stands until the level ends):
// it must end within the tries its difficulty gives, and its results panel
// must add up.
#include <cstdint>
#include <vector>

#include "fuzz/game_sections.h"
#include "fuzz/run_judge.h"
#include "games/matches/matches_game.h"
#include "resources/ini_parser.h"

namespace {

std::vector<int32_t> ShippedList(const char* section, const char* key) {
  efcArray<int32_t, int32_t> list;
  tovali::fuzz::ShippedSection("matches", section)->GetIntList(key, &list);
  return std::vector<int32_t>(list.begin(), list.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  tovali::fuzz::OneLevelAndSave run(data, size, "matches_levs", "d0_count", "matches_d0_lev_1");
  if (!run.saved) return 0;
  SIniSectionInfo* saved = run.saved;

  static const std::vector<int32_t> tries = ShippedList("matches_game_field", "diff_max_moves");
  static const std::vector<int32_t> good = ShippedList("matches_wnd", "points_good_move_arr");
  static const std::vector<int32_t> wrong = ShippedList("matches_wnd", "points_wrong_move_arr");
  SMatchesGameOptions options;
  options.board.maxMoves = tries;
  options.goodPoints = good;
  options.wrongPoints = wrong;
  CMatchesGame game(options, &run.levels, &run.profile, [] { return 30000; });
  game.StartRun(0, false, true);
  if (game.LoadState(saved) != 1) return 0;
  game.SaveState(saved);
  EMatchesAccept answer = EMatchesAccept::kWrong;
  const int32_t most = game.Board().MovesLeft + 1;
  for (int32_t check = 0; check < most && answer == EMatchesAccept::kWrong; ++check) {
    game.Tick();
    answer = game.Accept();
  }
  if (answer == EMatchesAccept::kNoLevel) return 0;
  tovali::fuzz::JudgeEnded(answer != EMatchesAccept::kWrong);
  tovali::fuzz::JudgeResults(*tovali::fuzz::ShippedSection("matches", "matches_show_results"), game.Results(),
                             game.m_nDifficulty);
  return 0;
}
