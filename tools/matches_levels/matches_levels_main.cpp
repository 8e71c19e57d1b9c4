// Designs Matches' levels on the 13 x 13 positions, whose
// even points are the lattice nodes, so horizontal matches lie at (odd x,
// even y) and vertical ones at (even x, odd y). For a start figure made of
// unit squares, a budget (move k, remove r or add a matches) and a goal
// ("exactly N equal squares, every match part of one"), every end board the
// budget reaches is enumerated; one board of each family of mirror images
// and quarter turns is listed as a solution (the game's check adds the rest),
// and the level is kept when its fewest moves use the whole budget and it
// has few enough solutions. Each section is checked with the game's own
// decoding and check before it is written. After the squares come a few
// numbers of matchstick digits per difficulty (see "Digit puzzles" below).
//
//   matches_levels OUTPUT.ini
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "games/matches/matches_board.h"
#include "resources/ini_parser.h"

namespace {

using Mask = unsigned __int128;

constexpr int kCells = 6;  // unit squares per side
constexpr int kEdges = 84;
constexpr int kMostSolutions = 24;

struct Edge {
  int x;
  int y;
  bool horizontal;
};

std::vector<Edge> AllEdges() {
  std::vector<Edge> edges;
  for (int y = 0; y <= 12; y += 2) {
    for (int x = 1; x <= 11; x += 2) edges.push_back({x, y, true});
  }
  for (int y = 1; y <= 11; y += 2) {
    for (int x = 0; x <= 12; x += 2) edges.push_back({x, y, false});
  }
  return edges;
}

const std::vector<Edge>& Edges() {
  static const std::vector<Edge> edges = AllEdges();
  return edges;
}

int EdgeAt(int x, int y) {
  const std::vector<Edge>& edges = Edges();
  for (int i = 0; i < kEdges; ++i) {
    if (edges[i].x == x && edges[i].y == y) return i;
  }
  return -1;
}

Mask Bit(int i) { return static_cast<Mask>(1) << i; }

// The four sides of each unit square.
const std::array<Mask, kCells * kCells>& CellMasks() {
  static const std::array<Mask, kCells * kCells> masks = [] {
    std::array<Mask, kCells * kCells> out{};
    for (int cy = 0; cy < kCells; ++cy) {
      for (int cx = 0; cx < kCells; ++cx) {
        const int x = 2 * cx;
        const int y = 2 * cy;
        out[cy * kCells + cx] =
            Bit(EdgeAt(x + 1, y)) | Bit(EdgeAt(x + 1, y + 2)) | Bit(EdgeAt(x, y + 1)) | Bit(EdgeAt(x + 2, y + 1));
      }
    }
    return out;
  }();
  return masks;
}

// The number of unit squares when every match is part of one, else -1.
int SquaresUsingEveryMatch(Mask board) {
  int found = 0;
  Mask covered = 0;
  for (Mask cell : CellMasks()) {
    if ((board & cell) == cell) {
      ++found;
      covered |= cell;
    }
  }
  return covered == board ? found : -1;
}

int Count(Mask m) {
  int n = 0;
  for (; m; m &= m - 1) ++n;
  return n;
}

// Mirror images and quarter turns about (6, 6), as the check makes them.
Mask Transformed(Mask board, int which) {
  Mask out = 0;
  const std::vector<Edge>& edges = Edges();
  for (int i = 0; i < kEdges; ++i) {
    if (!(board & Bit(i))) continue;
    int x = edges[i].x;
    int y = edges[i].y;
    if (which & 4) x = 12 - x;  // mirror first
    for (int t = 0; t < (which & 3); ++t) {
      const int turned = 12 - y;
      y = x;
      x = turned;
    }
    out |= Bit(EdgeAt(x, y));
  }
  return out;
}

Mask Canonical(Mask board) {
  Mask best = board;
  for (int which = 1; which < 8; ++which) best = std::min(best, Transformed(board, which));
  return best;
}

Mask FigureOf(const std::vector<std::pair<int, int>>& cells) {
  Mask figure = 0;
  for (auto [cx, cy] : cells) figure |= CellMasks()[cy * kCells + cx];
  return figure;
}

// Edges within one unit square of the figure: no new square can lie further
// out with fewer than four new matches.
std::vector<int> Neighbourhood(Mask figure) {
  int least = kCells;
  int most = -1;
  int top = kCells;
  int bottom = -1;
  for (int c = 0; c < kCells * kCells; ++c) {
    if ((figure & CellMasks()[c]) == 0) continue;
    least = std::min(least, c % kCells);
    most = std::max(most, c % kCells);
    top = std::min(top, c / kCells);
    bottom = std::max(bottom, c / kCells);
  }
  Mask region = 0;
  for (int cy = std::max(0, top - 1); cy <= std::min(kCells - 1, bottom + 1); ++cy) {
    for (int cx = std::max(0, least - 1); cx <= std::min(kCells - 1, most + 1); ++cx) region |= CellMasks()[cy * kCells + cx];
  }
  std::vector<int> out;
  for (int i = 0; i < kEdges; ++i) {
    if ((region & Bit(i)) && !(figure & Bit(i))) out.push_back(i);
  }
  return out;
}

enum class Op { kMove, kRemove, kAdd };

struct Puzzle {
  const char* figureName;
  std::vector<std::pair<int, int>> cells;
  Op op;
  int budget;
  int squares;
};

struct Found {
  std::vector<Mask> solutions;  // one per family, each reachable as written
  std::set<Mask> families;
  int fewestMoves = 1000;
};

// Calls visit for every k-subset of items.
template <typename Visit>
void Subsets(const std::vector<int>& items, int k, Visit&& visit) {
  std::vector<int> pick(k);
  std::function<void(int, int, Mask)> walk = [&](int from, int depth, Mask chosen) {
    if (depth == k) {
      visit(chosen);
      return;
    }
    for (int i = from; i < static_cast<int>(items.size()); ++i) walk(i + 1, depth + 1, chosen | Bit(items[i]));
  };
  walk(0, 0, 0);
}

// Every end board the budget reaches, by the number of squares it makes.
std::map<int, Found> Enumerate(Mask start, Op op, int budget) {
  std::map<int, Found> bySquares;
  std::vector<int> inFigure;
  for (int i = 0; i < kEdges; ++i) {
    if (start & Bit(i)) inFigure.push_back(i);
  }
  const std::vector<int> outside = Neighbourhood(start);
  const auto consider = [&](Mask board) {
    const int squares = SquaresUsingEveryMatch(board);
    if (squares <= 0) return;
    Found& found = bySquares[squares];
    found.fewestMoves = std::min(found.fewestMoves, std::max(Count(board & ~start), Count(start & ~board)));
    if (found.families.size() > kMostSolutions) return;
    if (found.families.insert(Canonical(board)).second) found.solutions.push_back(board);
  };
  switch (op) {
    case Op::kRemove:
      Subsets(inFigure, budget, [&](Mask removed) { consider(start & ~removed); });
      break;
    case Op::kAdd:
      Subsets(outside, budget, [&](Mask added) { consider(start | added); });
      break;
    case Op::kMove:
      // Fewer moves are reached too: a match may go back where it was.
      for (int k = 1; k <= budget; ++k) {
        Subsets(inFigure, k, [&](Mask removed) {
          std::vector<int> free = outside;
          for (int i : inFigure) {
            if (removed & Bit(i)) free.push_back(i);
          }
          Subsets(free, k, [&](Mask added) {
            if ((added & removed) == 0 || k == 1) consider((start & ~removed) | added);
          });
        });
      }
      break;
  }
  return bySquares;
}

std::vector<std::string> Rows(Mask board) {
  std::vector<std::string> rows(13, std::string(13, '.'));
  const std::vector<Edge>& edges = Edges();
  for (int i = 0; i < kEdges; ++i) {
    if (board & Bit(i)) rows[edges[i].y][edges[i].x] = edges[i].horizontal ? '-' : '|';
  }
  return rows;
}

std::string RowsText(const char* prefix, Mask board) {
  std::string text;
  const std::vector<std::string> rows = Rows(board);
  for (int y = 0; y < 13; ++y) {
    if (rows[y].find_first_not_of('.') == std::string::npos) continue;
    text += std::string(prefix) + std::to_string(y) + " = " + rows[y] + "\n";
  }
  return text;
}

const char* OpWord(Op op) { return op == Op::kMove ? "move" : op == Op::kRemove ? "remove" : "add"; }

// The English task, for the language file.
std::string TaskSentence(const Puzzle& p) {
  std::string verb = p.op == Op::kMove ? "Move" : p.op == Op::kRemove ? "Remove" : "Add";
  return verb + " " + std::to_string(p.budget) + (p.budget == 1 ? " match" : " matches") +
         (p.op == Op::kRemove ? " to leave exactly " : " to make exactly ") +
         std::to_string(p.squares) + " equal squares, every match part of a square.";
}

std::vector<std::pair<int, int>> Shift(std::vector<std::pair<int, int>> cells, int dx, int dy) {
  for (auto& [x, y] : cells) {
    x += dx;
    y += dy;
  }
  return cells;
}

// Start figures in unit-square coordinates, placed near the middle.
const std::vector<std::pair<const char*, std::vector<std::pair<int, int>>>>& Figures() {
  static const std::vector<std::pair<const char*, std::vector<std::pair<int, int>>>> figures = {
      {"2x2 block", Shift({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 2, 2)},
      {"row of three", Shift({{0, 0}, {1, 0}, {2, 0}}, 1, 2)},
      {"L of three", Shift({{0, 0}, {0, 1}, {1, 1}}, 2, 2)},
      {"T of four", Shift({{0, 0}, {1, 0}, {2, 0}, {1, 1}}, 1, 2)},
      {"row of four", Shift({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 1, 2)},
      {"2x3 block", Shift({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, 1, 2)},
      {"plus of five", Shift({{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}, 1, 1)},
      {"S of four", Shift({{1, 0}, {2, 0}, {0, 1}, {1, 1}}, 1, 2)},
      {"2x2 block and a tail", Shift({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}}, 1, 2)},
      {"steps of three", Shift({{0, 0}, {1, 1}, {2, 2}}, 1, 1)},
      {"domino", Shift({{0, 0}, {1, 0}}, 2, 2)},
      {"3x3 block", Shift({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 1, 1)},
      {"two apart", Shift({{0, 0}, {2, 0}}, 1, 2)},
      {"ring of eight", Shift({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 1, 1)},
  };
  return figures;
}

struct Difficulty {
  std::vector<std::pair<Op, int>> budgets;
  int levels;
  int points;  // "mips": the level's point value
};

const Difficulty kDifficulties[3] = {
    {{{Op::kRemove, 1}, {Op::kMove, 1}, {Op::kRemove, 2}, {Op::kAdd, 1}}, 12, 2},
    {{{Op::kMove, 2}, {Op::kAdd, 2}, {Op::kRemove, 3}}, 12, 4},
    {{{Op::kMove, 3}, {Op::kAdd, 3}}, 12, 6},
};

// ---- Digit puzzles: numbers of seven-segment digits, one cell wide and two
// tall, in slots two cells apart (side by side they would share a side).
// "Move k matches to make the largest number": the answer is one board, and
// since a mirrored digit can be another digit (2 and 5), no mirror or turn
// of it is accepted.

constexpr int kSlotX[3] = {2, 6, 10};
constexpr int kSlotTop = 4;

// Segments a (top), b, c (right, top down), d (bottom), e, f (left, bottom
// up), g (middle) of the slot's cell pair.
std::array<int, 7> SlotSegments(int slot) {
  const int x = kSlotX[slot];
  const int y = kSlotTop;
  return {EdgeAt(x + 1, y), EdgeAt(x + 2, y + 1), EdgeAt(x + 2, y + 3), EdgeAt(x + 1, y + 4),
          EdgeAt(x, y + 3),  EdgeAt(x, y + 1),     EdgeAt(x + 1, y + 2)};
}

// The segments of 0..9, bit 0 segment a.
constexpr int kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

Mask NumberBoard(const std::vector<int>& digits) {
  Mask board = 0;
  for (size_t slot = 0; slot < digits.size(); ++slot) {
    const std::array<int, 7> segments = SlotSegments(static_cast<int>(slot));
    for (int k = 0; k < 7; ++k) {
      if (kDigitSegments[digits[slot]] & (1 << k)) board |= Bit(segments[k]);
    }
  }
  return board;
}

// The number a board shows in its first `slots` slots, or -1 when a slot
// holds no digit.
int NumberOf(Mask board, int slots) {
  int value = 0;
  for (int slot = 0; slot < slots; ++slot) {
    const std::array<int, 7> segments = SlotSegments(slot);
    int pattern = 0;
    for (int k = 0; k < 7; ++k) {
      if (board & Bit(segments[k])) pattern |= 1 << k;
    }
    const int* found = std::find(std::begin(kDigitSegments), std::end(kDigitSegments), pattern);
    if (found == std::end(kDigitSegments)) return -1;
    value = value * 10 + static_cast<int>(found - std::begin(kDigitSegments));
  }
  return value;
}

struct NumberPuzzle {
  std::vector<int> digits;
  int moves;
};

// The largest number `moves` moved matches reach, with its board; -1 when
// no move makes a larger one.
int LargestNumber(const NumberPuzzle& puzzle, Mask* best) {
  const int slots = static_cast<int>(puzzle.digits.size());
  const Mask start = NumberBoard(puzzle.digits);
  std::vector<int> inFigure, free;
  for (int slot = 0; slot < slots; ++slot) {
    for (int edge : SlotSegments(slot)) (start & Bit(edge) ? inFigure : free).push_back(edge);
  }
  int largest = NumberOf(start, slots);
  bool improved = false;
  for (int k = 1; k <= puzzle.moves; ++k) {
    Subsets(inFigure, k, [&](Mask removed) {
      std::vector<int> places = free;
      for (int edge : inFigure) {
        if (removed & Bit(edge)) places.push_back(edge);
      }
      Subsets(places, k, [&](Mask added) {
        const Mask board = (start & ~removed) | added;
        const int value = NumberOf(board, slots);
        if (value > largest) {
          largest = value;
          *best = board;
          improved = true;
        }
      });
    });
  }
  return improved ? largest : -1;
}

std::string NumberText(const std::vector<int>& digits) {
  std::string text;
  for (int digit : digits) text += static_cast<char>('0' + digit);
  return text;
}

// The written section, read back with the game's decoding and check.
bool Verify(const std::string& section, const std::string& name, const Found& found, std::string* error) {
  CeIniParser store;
  store.NewFile(0, -1);
  SIniSectionInfo* owned = store.GetSection(store.AddSection(0, name.c_str(), 4096));
  size_t at = section.find('\n', section.find('[')) + 1;
  while (at < section.size()) {
    size_t end = section.find('\n', at);
    const std::string line = section.substr(at, end - at);
    at = end + 1;
    const size_t equals = line.find(" = ");
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    owned->SetValue(line.substr(0, equals).c_str(), line.substr(equals + 3).c_str());
  }
  SMatchesLevel level;
  if (!DecodeMatchesLevel(*owned, &level, error)) return false;
  const MatchesTable startTable = TableOf(level.start, false);
  for (const SMatchesSolution& solution : level.solutions) {
    if (SolutionAccepts(solution, startTable, false)) {
      *error = "the start is a solution";
      return false;
    }
  }
  for (Mask board : found.solutions) {
    std::vector<SMatchesItem> items;
    const std::vector<std::string> rows = Rows(board);
    for (int y = 0; y < 13; ++y) {
      for (int x = 0; x < 13; ++x) {
        if (rows[y][x] != '.') items.push_back(SMatchesItem{DecodeMatchChar(rows[y][x], false), 0, x, y});
      }
    }
    // Every member of the family is accepted, through the check's images
    // (only the board itself when the level accepts no image).
    const int images = level.solutions.front().turnsRemoved == 3 ? 1 : 8;
    for (int which = 0; which < images; ++which) {
      std::vector<SMatchesItem> turned;
      const std::vector<std::string> turnedRows = Rows(Transformed(board, which));
      for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) {
          if (turnedRows[y][x] != '.') turned.push_back(SMatchesItem{DecodeMatchChar(turnedRows[y][x], false), 0, x, y});
        }
      }
      const MatchesTable table = TableOf(turned, false);
      bool accepted = false;
      for (const SMatchesSolution& solution : level.solutions) accepted = accepted || SolutionAccepts(solution, table, false);
      if (!accepted) {
        *error = "an image of a solution is refused";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: matches_levels OUTPUT.ini\n");
    return 2;
  }
  std::string text =
      "# Matches' levels, written by tools/matches_levels (do not edit by hand:\n"
      "# run the designer and commit its output). Each level's comment gives its\n"
      "# figure and the English text of its task key. \"move_budget\" is read by\n"
      "# the level test only: the matches a solution may move.\n";
  std::string levelsText;
  int counts[3] = {0, 0, 0};
  std::set<std::string> taskKeys;
  for (int d = 0; d < 3; ++d) {
    const Difficulty& difficulty = kDifficulties[d];
    for (const auto& [op, budget] : difficulty.budgets) {
      for (const auto& [figureName, cells] : Figures()) {
        if (counts[d] >= difficulty.levels) break;
        const Mask start = FigureOf(cells);
        if (op == Op::kMove && Count(start) > 20 && budget > 2) continue;
        const int startSquares = SquaresUsingEveryMatch(start);
        int fromThisFigure = 0;
        // Fewer squares first; at most two goals per figure and budget.
        for (auto& [squares, found] : Enumerate(start, op, budget)) {
          if (counts[d] >= difficulty.levels || fromThisFigure >= 2) break;
          if (squares == startSquares) continue;
          if (found.solutions.empty() || static_cast<int>(found.families.size()) > kMostSolutions) continue;
          if (op == Op::kMove && found.fewestMoves != budget) continue;
          const Puzzle puzzle{figureName, cells, op, budget, squares};

          const int number = counts[d] + 1;
          const std::string name = "matches_d" + std::to_string(d) + "_lev_" + std::to_string(number);
          const std::string task = std::string("matches_task_") + OpWord(op) + "_" + std::to_string(budget) +
                                   "_squares_" + std::to_string(squares);
          std::string section = "\n# " + std::string(figureName) + ": " + TaskSentence(puzzle) + "\n[" + name + "]\n";
          section += RowsText("b", start);
          section += "add = " + std::to_string(op == Op::kAdd ? budget : 0) + "\n";
          section += "del = " + std::to_string(op == Op::kRemove ? budget : 0) + "\n";
          section += "move_budget = " + std::to_string(op == Op::kMove ? budget : 0) + "\n";
          section += "mips = " + std::to_string(difficulty.points + (budget > 1 ? 1 : 0)) + "\n";
          section += "task = " + task + "\n";
          section += "solution_count = " + std::to_string(found.solutions.size()) + "\n";
          for (size_t s = 0; s < found.solutions.size(); ++s) {
            section += RowsText(("s" + std::to_string(s) + "_").c_str(), found.solutions[s]);
          }
          std::string error;
          if (!Verify(section, name, found, &error)) {
            std::fprintf(stderr, "%s (%s): %s\n", name.c_str(), figureName, error.c_str());
            return 1;
          }
          levelsText += section;
          taskKeys.insert(task + "|" + TaskSentence(puzzle));
          ++counts[d];
          ++fromThisFigure;
          std::printf("%s: %s, %s %d, %d squares, %zu solutions\n", name.c_str(), figureName, OpWord(op), budget,
                      squares, found.solutions.size());
        }
      }
    }
  }
  // After the squares, a few numbers per difficulty.
  const std::vector<NumberPuzzle> numbers[3] = {
      {{{6, 2}, 1}, {{3, 9}, 1}},
      {{{6, 2, 5}, 1}, {{3, 4}, 2}},
      {{{3, 1, 9}, 2}, {{1, 8, 0}, 2}},
  };
  for (int d = 0; d < 3; ++d) {
    for (const NumberPuzzle& puzzle : numbers[d]) {
      Mask best = 0;
      const int largest = LargestNumber(puzzle, &best);
      if (largest < 0) {
        std::fprintf(stderr, "%s: no move makes a larger number\n", NumberText(puzzle.digits).c_str());
        return 1;
      }
      const int number = ++counts[d];
      const std::string name = "matches_d" + std::to_string(d) + "_lev_" + std::to_string(number);
      const std::string task = "matches_task_move_" + std::to_string(puzzle.moves) + "_largest_number";
      const std::string sentence = "Move " + std::to_string(puzzle.moves) +
                                   (puzzle.moves == 1 ? " match" : " matches") +
                                   " to make the largest number you can.";
      std::string section = "\n# " + NumberText(puzzle.digits) + ": " + sentence + " (" + std::to_string(largest) +
                            ")\n[" + name + "]\n";
      section += RowsText("b", NumberBoard(puzzle.digits));
      section += "add = 0\ndel = 0\nmove_budget = " + std::to_string(puzzle.moves) + "\n";
      section += "mips = " + std::to_string(kDifficulties[d].points + (puzzle.moves > 1 ? 1 : 0)) + "\n";
      section += "task = " + task + "\nsolution_count = 1\n";
      section += RowsText("s0_", best);
      section += "s0_no_mirror = xy123\n";
      Found found;
      found.solutions.push_back(best);
      std::string error;
      if (!Verify(section, name, found, &error)) {
        std::fprintf(stderr, "%s (%s): %s\n", name.c_str(), NumberText(puzzle.digits).c_str(), error.c_str());
        return 1;
      }
      levelsText += section;
      taskKeys.insert(task + "|" + sentence);
      std::printf("%s: %s, move %d, largest %d\n", name.c_str(), NumberText(puzzle.digits).c_str(), puzzle.moves,
                  largest);
    }
  }
  text += "[matches_levs]\n";
  for (int d = 0; d < 3; ++d) text += "d" + std::to_string(d) + "_count = " + std::to_string(counts[d]) + "\n";
  text += "\n# Task keys and their English texts:\n";
  for (const std::string& line : taskKeys) text += "#   " + line + "\n";
  text += levelsText;
  std::ofstream out(argv[1], std::ios::binary);
  out << text;
  return out ? 0 : 1;
}
