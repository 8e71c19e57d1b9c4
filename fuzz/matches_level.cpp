// Matches' level sections and saved boards: the input's lines "key=value" up
// to a line "--" become the level section "matches_d0_lev_1", the rest a
// saved board. The level is started, edited, checked, and the save laid
// over it; nothing may crash and no match may leave the 13 x 13 grid.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "games/matches/matches_game.h"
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

void CheckInside(const MatchesBoard& board) {
  for (const SMatchesItem& item : board.Items()) {
    if (item.x < 0 || item.x > 12 || item.y < 0 || item.y > 12 || item.direction < 0 || item.direction > 7) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find("\n--\n");
  std::string_view levelText = input.substr(0, split);
  std::string_view savedText = split == std::string_view::npos ? std::string_view() : input.substr(split + 4);

  CeIniParser levels;
  int file = levels.NewFile(0, -1);
  levels.GetSection(levels.AddSection(file, "matches_levs", 64))->SetValue("d0_count", "1");
  Fill(levels.GetSection(levels.AddSection(file, "matches_d0_lev_1", 1024)), levelText);
  CeIniParser profile;
  profile.NewFile(0, -1);
  SIniSectionInfo* saved = profile.GetSection(profile.AddSection(0, "save_mg_manager", 512));
  Fill(saved, savedText);

  SMatchesGameOptions options;
  options.board.maxMoves = {3, 3, 3};
  options.board.smartScroll = size % 2 == 1;
  CMatchesGame game(options, &levels, &profile, [] { return 30000; });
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
