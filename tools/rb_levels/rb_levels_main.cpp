// Makes RB's levels: random blocks and one-way arrows on the 18 x 22 field
// and a start, solved with the model's own movement rule; a level is kept
// only when an exit is reachable, no resting cell the ball can reach traps it
// (every one reaches the exit or the edge, where a try is lost and the ball
// goes back), its fewest pushes lie in the band of its difficulty and few
// enough resting cells need a lost try for its difficulty. Prints each
// level's rows and shortest solution into the ini text it writes
// (res/layout/rb_levels.ini).
//
//   rb_levels OUTPUT.ini [SEED]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "games/rb/rb_solver.h"
#include "resources/ini_parser.h"

namespace {

struct Band {
  const char* name;
  int runLength;
  int baseScore;
};

// Levels per run and points (rising with the fewest pushes) per difficulty;
// the bands of pushes are the game's (kRBPushBands).
constexpr Band kBands[3] = {
    {"easy", 3, 800},
    {"medium", 4, 1000},
    {"hard", 5, 1200},
};
constexpr int kLevelsPerDifficulty = 15;
constexpr int kWidth = 18;
constexpr int kHeight = 22;

std::vector<std::string> RandomField(std::mt19937& random, int difficulty) {
  std::vector<std::string> rows(kHeight, std::string(kWidth, '.'));
  std::uniform_int_distribution<int> percent(15, 30);
  std::uniform_int_distribution<int> roll(0, 99);
  const int density = percent(random);
  for (std::string& row : rows) {
    for (char& c : row) c = roll(random) < density ? '+' : '.';
  }
  std::uniform_int_distribution<int> column(0, kWidth - 1);
  std::uniform_int_distribution<int> line(0, kHeight - 1);
  const char arrows[4] = {'>', '<', 'v', '^'};
  // A few arrows: exits when met along them, walls from their sides.
  const int arrowCount = 2 + difficulty + roll(random) % 3;
  for (int i = 0; i < arrowCount; ++i) rows[line(random)][column(random)] = arrows[roll(random) % 4];
  int x = 0;
  int y = 0;
  do {
    x = column(random);
    y = line(random);
  } while (rows[y][x] != '.');
  rows[y][x] = '*';
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rb_levels OUTPUT.ini [SEED]\n");
    return 2;
  }
  std::mt19937 random(argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 20261214u);
  SRBTuning tuning;
  tuning.fieldWidth = kWidth;
  tuning.fieldHeight = kHeight;

  std::string text =
      "# RB's levels, written by tools/rb_levels (do not edit by hand: run the\n"
      "# tool and commit its output). Each level's comment gives the fewest\n"
      "# pushes out, found with the game's own movement rule, and how many of\n"
      "# the cells the ball can rest on reach the exit only through a lost try.\n"
      "[rb_levels]\n";
  for (const Band& band : kBands) text += std::string(band.name) + " = " + std::to_string(kLevelsPerDifficulty) + "\n";
  for (int d = 0; d < 3; ++d) {
    text += "\n[rb_lev_" + std::to_string(d) + "]\nm_nFieldsCount = " + std::to_string(kBands[d].runLength) + "\n";
  }

  for (int d = 0; d < 3; ++d) {
    const Band& band = kBands[d];
    int made = 0;
    for (long attempt = 0; made < kLevelsPerDifficulty; ++attempt) {
      if (attempt > 5000000) {
        std::fprintf(stderr, "gave up on %s levels after %ld attempts\n", band.name, attempt);
        return 1;
      }
      std::vector<std::string> rows = RandomField(random, d);
      CeIniParser store;
      store.NewFile(0, -1);
      SIniSectionInfo* section = store.GetSection(store.AddSection(0, "level", 1024));
      for (int k = 0; k < kHeight; ++k) section->SetValue(("rbrow_" + std::to_string(k + 1)).c_str(), rows[k].c_str());
      const SRBSolution solution = SolveRBLevel(*section, tuning, false);
      if (!RBSolutionFitsDifficulty(solution, d)) continue;
      const int pushes = static_cast<int>(solution.pushes.size());
      std::string path;
      for (ERBDirection push : solution.pushes) path += RBPushLetter(push);
      text += "\n# " + std::to_string(solution.restingCells) + " resting cells, " +
              std::to_string(solution.lostTryCells) + " of them out only through a lost try\n";
      text += "# " + std::string(band.name) + " level " + std::to_string(made) + ": " + std::to_string(pushes) +
              " pushes, shortest " + path + "\n";
      text += "[rb_lev_l" + std::to_string(d) + "_" + std::to_string(made) + "]\n";
      for (int k = 0; k < kHeight; ++k) text += "rbrow_" + std::to_string(k + 1) + " = " + rows[k] + "\n";
      text += "max_score = " + std::to_string(band.baseScore + 25 * pushes) + "\n";
      std::printf("%s %d: %s, %d of %d resting cells need a lost try\n", band.name, made, path.c_str(),
                  solution.lostTryCells, solution.restingCells);
      ++made;
    }
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << text;
  return out ? 0 : 1;
}
