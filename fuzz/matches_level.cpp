// Matches' level sections and saved boards: the input's lines "key=value" up
// to a line "--" become the level section "matches_d0_lev_1", the rest a
// saved board. The level is started, edited, checked, and the save laid
// over it; nothing may crash and no match may leave the 13 x 13 grid.
#include <cstdint>
#include <cstdlib>

#include "fuzz/game_sections.h"
#include "games/matches/matches_game.h"
#include "resources/ini_parser.h"

namespace {

void CheckInside(const MatchesBoard& board) {
  for (const SMatchesItem& item : board.Items()) {
    if (item.x < 0 || item.x > 12 || item.y < 0 || item.y > 12 || item.direction < 0 || item.direction > 7) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  tovali::fuzz::OneLevelAndSave run(data, size, "matches_levs", "d0_count", "matches_d0_lev_1");
  if (!run.saved) return 0;
  SIniSectionInfo* saved = run.saved;

  SMatchesGameOptions options;
  options.board.maxMoves = {3, 3, 3};
  options.board.smartScroll = size % 2 == 1;
  CMatchesGame game(options, &run.levels, &run.profile, [] { return 30000; });
  game.StartRun(0, false, true);
  MatchesBoard& board = game.Board();
  board.InsertMatch();
  board.RotateLeft();
  board.MoveSelected(-20, 20);
  board.Arrow(1, 0);
  board.ToggleSelection();
  board.SelectNext();
  board.RemoveSelected();
  CheckInside(board);
  game.Accept();
  game.LoadState(saved);
  CheckInside(board);
  game.Accept();
  game.SaveState(saved);
  return 0;
}
