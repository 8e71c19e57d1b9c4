// Sudoku boards from outside: the board text (saved games, the bank) and a
// saved puzzle. The first line is parsed as a board and must read back as it
// was written; the remaining "key=value" lines form the saved-game section
// that LoadState reads, and whatever it accepts must save and load again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "games/sudoku/sudoku_board.h"
#include "games/sudoku/sudoku_puzzle.h"
#include "resources/ini_parser.h"

namespace {

CString Text(std::string_view bytes) { return CString(std::string(bytes).c_str(), static_cast<int32_t>(bytes.size())); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t lineEnd = input.find('\n');
  CSudokuCart board;
  board.ParseCart(Text(input.substr(0, lineEnd)));
  CSudokuCart again;
  if (!again.ParseCart(board.FormatCart()) || again.FormatCart() != board.FormatCart()) std::abort();

  CeIniParser parser;
  int file = parser.NewFile(0, 3);
  SIniSectionInfo* section = parser.GetSection(parser.AddSection(file, "save", 512));
  if (!section) return 0;
  while (lineEnd != std::string_view::npos) {
    input.remove_prefix(lineEnd + 1);
    lineEnd = input.find('\n');
    std::string line(input.substr(0, lineEnd));
    size_t equals = line.find('=');
    if (equals == std::string::npos || line.find('\0') != std::string::npos) continue;
    section->SetValue(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str());
  }
  CSudokuPuzzle puzzle;
  if (puzzle.LoadState(section) != 0) return 0;
  SIniSectionInfo* saved = parser.GetSection(parser.AddSection(file, "saved", 512));
  if (!saved || puzzle.SaveState(saved) != 0) return 0;
  CSudokuPuzzle reloaded;
  if (reloaded.LoadState(saved) != 0 || reloaded.GetFrameCount() != puzzle.GetFrameCount()) std::abort();
  return 0;
}
