// Designs Matches' levels on the 13 x 13 positions and writes them as the
// games layout file res/layout/matches_levels.ini.
//
// A match is drawn centred on its position and two steps long, so figures
// live on a lattice whose nodes are the even points: horizontal matches lie
// at (odd x, even y), vertical ones at (even x, odd y), and a slanted match
// spans the diagonal of a unit square from its centre, (odd x, odd y). A
// square holds one slanted match at most (both would share one position),
// and no two matches can cross at their middles, so there is no "+" sign.
//
// Four kinds of level, each difficulty in this order:
// - squares: from a figure of unit squares and a budget (move k, remove r
//   or add a matches), every end board with exactly N unit squares, every
//   match part of one;
// - triangles: the same on the lattice with slanted matches, for exactly N
//   triangles all of one size (half squares, quarter squares and larger),
//   every match part of one;
// - numbers of seven-segment digits: the largest number k moved matches
//   make, every board that shows it accepted (the digits may move to any
//   place of their band, a "1" being a lone pair of upright matches);
// - differences "a - b = c" of single digits made true by k moved matches,
//   written in two lines ("a - b" over "= c"): one line of five signs needs
//   fourteen steps with a step between them, the lattice has twelve.
// For squares and triangles one board of each family of mirror images and
// quarter turns is listed (the game's check adds the rest) and a level is
// kept when its fewest moves use the whole budget and it has few enough
// solutions; digits are not symmetric, so numbers and differences list
// every board and accept no image. Each section is read back with the
// game's own decoding and check before it is written.
//
//   matches_levels OUTPUT.ini
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "games/matches/matches_board.h"
#include "games/matches/matches_numbers.h"
#include "resources/ini_parser.h"

namespace {

constexpr int kLast = 12;
constexpr int kMostSolutions = 24;

// A set of places, one bit each.
struct Mask {
  std::array<uint64_t, 3> words{};

  static Mask Bit(int i) {
    Mask m;
    m.words[i / 64] = uint64_t{1} << (i % 64);
    return m;
  }
  bool Has(int i) const { return (words[i / 64] >> (i % 64)) & 1; }
  bool Empty() const { return (words[0] | words[1] | words[2]) == 0; }
  int Count() const { return std::popcount(words[0]) + std::popcount(words[1]) + std::popcount(words[2]); }
  Mask operator|(const Mask& o) const { return {{words[0] | o.words[0], words[1] | o.words[1], words[2] | o.words[2]}}; }
  Mask operator&(const Mask& o) const { return {{words[0] & o.words[0], words[1] & o.words[1], words[2] & o.words[2]}}; }
  Mask operator~() const { return {{~words[0], ~words[1], ~words[2]}}; }
  Mask& operator|=(const Mask& o) { return *this = *this | o; }
  bool operator==(const Mask& o) const { return words == o.words; }
  bool operator<(const Mask& o) const { return words < o.words; }
  bool Contains(const Mask& part) const { return (*this & part) == part; }
};

// A match place: a position and the level character of its axis.
struct Place {
  int x;
  int y;
  char axis;  // '|', '-', '/', '\\'
};

// The places one kind of level uses, with lookups both ways.
class Places {
 public:
  int Add(int x, int y, char axis) {
    const int added = Size();
    for (int i = 0; i < added; ++i) {
      if (places_[i].x == x && places_[i].y == y) clashing_.push_back({i, added});
    }
    places_.push_back({x, y, axis});
    return added;
  }
  int Find(int x, int y, char axis) const {
    for (int i = 0; i < Size(); ++i) {
      if (places_[i].x == x && places_[i].y == y && places_[i].axis == axis) return i;
    }
    return -1;
  }
  int Size() const { return static_cast<int>(places_.size()); }
  const Place& operator[](int i) const { return places_[i]; }

  // Two places on one position cannot both hold a match.
  bool Clashes(const Mask& board) const {
    for (auto [a, b] : clashing_) {
      if (board.Has(a) && board.Has(b)) return true;
    }
    return false;
  }

  // The mirror image (bit 4 of which, first) and quarter turns clockwise
  // about (6, 6) (which & 3) as the game's check makes them; false when a
  // place leaves the set.
  bool Transformed(const Mask& board, int which, Mask* out) const {
    *out = Mask{};
    for (int i = 0; i < Size(); ++i) {
      if (!board.Has(i)) continue;
      Place p = places_[i];
      if (which & 4) {
        p.x = kLast - p.x;
        p.axis = Slanted(p.axis);
      }
      for (int t = 0; t < (which & 3); ++t) {
        p = Place{kLast - p.y, p.x, p.axis == '|' ? '-' : p.axis == '-' ? '|' : Slanted(p.axis)};
      }
      const int found = Find(p.x, p.y, p.axis);
      if (found < 0) return false;
      *out |= Mask::Bit(found);
    }
    return true;
  }

  Mask Canonical(const Mask& board) const {
    Mask best = board;
    for (int which = 1; which < 8; ++which) {
      Mask image;
      if (Transformed(board, which, &image)) best = std::min(best, image);
    }
    return best;
  }

  std::vector<std::string> Rows(const Mask& board) const {
    std::vector<std::string> rows(13, std::string(13, '.'));
    for (int i = 0; i < Size(); ++i) {
      if (board.Has(i)) rows[places_[i].y][places_[i].x] = places_[i].axis;
    }
    return rows;
  }

  // Places within two positions of the figure's extent, not in it: no
  // shape the goals count can lie further out with the few matches a
  // budget adds.
  std::vector<int> Around(const Mask& figure) const {
    int left = kLast, right = 0, top = kLast, bottom = 0;
    for (int i = 0; i < Size(); ++i) {
      if (!figure.Has(i)) continue;
      left = std::min(left, places_[i].x);
      right = std::max(right, places_[i].x);
      top = std::min(top, places_[i].y);
      bottom = std::max(bottom, places_[i].y);
    }
    std::vector<int> out;
    for (int i = 0; i < Size(); ++i) {
      const Place& p = places_[i];
      if (figure.Has(i) || p.x < left - 2 || p.x > right + 2 || p.y < top - 2 || p.y > bottom + 2) continue;
      out.push_back(i);
    }
    return out;
  }

 private:
  static char Slanted(char axis) { return axis == '/' ? '\\' : axis == '\\' ? '/' : axis; }

  std::vector<Place> places_;
  std::vector<std::pair<int, int>> clashing_;  // places on one position
};

// ---- The lattice: nodes (i, j), 0..6 each, at positions (2i, 2j).

// Edges first (horizontal rows, then vertical), then the slanted matches:
// the order in which boards are listed.
Places MakeLattice(bool slanted) {
  Places lattice;
  for (int y = 0; y <= kLast; y += 2) {
    for (int x = 1; x <= kLast - 1; x += 2) lattice.Add(x, y, '-');
  }
  for (int y = 1; y <= kLast - 1; y += 2) {
    for (int x = 0; x <= kLast; x += 2) lattice.Add(x, y, '|');
  }
  if (slanted) {
    for (int y = 1; y <= kLast - 1; y += 2) {
      for (int x = 1; x <= kLast - 1; x += 2) {
        lattice.Add(x, y, '/');
        lattice.Add(x, y, '\\');
      }
    }
  }
  return lattice;
}

const Places& SquareLattice() {
  static const Places lattice = MakeLattice(false);
  return lattice;
}

const Places& SlantedLattice() {
  static const Places lattice = MakeLattice(true);
  return lattice;
}

// The match between two neighbouring nodes (of eight).
int Piece(const Places& lattice, int i0, int j0, int i1, int j1) {
  const int x = i0 + i1;  // twice the middle
  const int y = j0 + j1;
  if (j0 == j1) return lattice.Find(x, y, '-');
  if (i0 == i1) return lattice.Find(x, y, '|');
  // Going right and down, or left and up, is a backslash on the screen.
  return lattice.Find(x, y, (i1 - i0) == (j1 - j0) ? '\\' : '/');
}

bool OnLattice(int i, int j) { return i >= 0 && i <= 6 && j >= 0 && j <= 6; }

// The matches of a straight side of n pieces from node (i, j) in (di, dj).
bool Side(const Places& lattice, int i, int j, int di, int dj, int n, Mask* into) {
  for (int k = 0; k < n; ++k) {
    if (!OnLattice(i + di, j + dj)) return false;
    const int piece = Piece(lattice, i, j, i + di, j + dj);
    if (piece < 0) return false;
    *into |= Mask::Bit(piece);
    i += di;
    j += dj;
  }
  return true;
}

// ---- Squares

// The four sides of each unit square.
const std::vector<Mask>& UnitSquares() {
  static const std::vector<Mask> squares = [] {
    std::vector<Mask> out;
    const Places& lattice = SquareLattice();
    for (int j = 0; j < 6; ++j) {
      for (int i = 0; i < 6; ++i) {
        Mask square;
        Side(lattice, i, j, 1, 0, 1, &square);
        Side(lattice, i, j, 0, 1, 1, &square);
        Side(lattice, i + 1, j, 0, 1, 1, &square);
        Side(lattice, i, j + 1, 1, 0, 1, &square);
        out.push_back(square);
      }
    }
    return out;
  }();
  return squares;
}

// The number of unit squares when every match is part of one, else -1.
int SquaresUsingEveryMatch(const Mask& board) {
  int found = 0;
  Mask covered;
  for (const Mask& square : UnitSquares()) {
    if (board.Contains(square)) {
      ++found;
      covered |= square;
    }
  }
  return covered == board ? found : -1;
}

// ---- Triangles. With sides at multiples of 45 degrees every triangle has
// a right angle between two equal legs: legs along the lattice lines and a
// slanted long side (n pieces each), or slanted legs and a long side of 2n
// pieces along a line. Triangles of one kind and n are equal.

struct Triangle {
  Mask sides;
  int size;  // kind and n: equal triangles have equal sizes
};

const std::vector<Triangle>& AllTriangles() {
  static const std::vector<Triangle> triangles = [] {
    std::vector<Triangle> out;
    const Places& lattice = SlantedLattice();
    for (int n = 1; n <= 6; ++n) {
      for (int j = 0; j <= 6; ++j) {
        for (int i = 0; i <= 6; ++i) {
          // The right angle at (i, j), legs n long along the lines.
          for (int si : {-1, 1}) {
            for (int sj : {-1, 1}) {
              Triangle t{{}, n};
              if (Side(lattice, i, j, si, 0, n, &t.sides) && Side(lattice, i, j, 0, sj, n, &t.sides) &&
                  Side(lattice, i + si * n, j, -si, sj, n, &t.sides)) {
                out.push_back(t);
              }
            }
          }
          // The right angle at (i, j) between slanted legs, the long side
          // 2n along a line: pointing up, down, left or right.
          const int turns[4][4] = {{-1, 1, 1, 1}, {-1, -1, 1, -1}, {1, -1, 1, 1}, {-1, -1, -1, 1}};
          for (const auto& d : turns) {
            Triangle t{{}, 100 + n};
            const int qi = i + d[0] * n;
            const int qj = j + d[1] * n;
            const int ri = i + d[2] * n;
            const int rj = j + d[3] * n;
            if (Side(lattice, i, j, d[0], d[1], n, &t.sides) && Side(lattice, i, j, d[2], d[3], n, &t.sides) &&
                Side(lattice, qi, qj, (ri - qi) / (2 * n), (rj - qj) / (2 * n), 2 * n, &t.sides)) {
              out.push_back(t);
            }
          }
        }
      }
    }
    return out;
  }();
  return triangles;
}

// The number of triangles when all are equal and every match is part of
// one, else -1. Only the triangles of `within` are looked at: those whose
// sides lie among the places the enumeration may fill.
int EqualTrianglesUsingEveryMatch(const Mask& board, const std::vector<const Triangle*>& within) {
  int found = 0;
  int size = 0;
  Mask covered;
  for (const Triangle* t : within) {
    if (!board.Contains(t->sides)) continue;
    if (found > 0 && t->size != size) return -1;
    size = t->size;
    ++found;
    covered |= t->sides;
  }
  return found > 0 && covered == board ? found : -1;
}

std::vector<const Triangle*> TrianglesWithin(const Mask& universe) {
  std::vector<const Triangle*> within;
  for (const Triangle& t : AllTriangles()) {
    if (universe.Contains(t.sides)) within.push_back(&t);
  }
  return within;
}

// ---- Enumeration

enum class Op { kMove, kRemove, kAdd };
enum class Kind { kSquares, kTriangles };

struct Found {
  std::vector<Mask> solutions;  // one per family, each reachable as written
  std::set<Mask> families;
  int fewestMoves = 1000;
};

// Calls visit for every k-subset of items.
template <typename Visit>
void Subsets(const std::vector<int>& items, int k, Visit&& visit) {
  std::function<void(int, int, Mask)> walk = [&](int from, int depth, Mask chosen) {
    if (depth == k) {
      visit(chosen);
      return;
    }
    for (int i = from; i < static_cast<int>(items.size()); ++i) walk(i + 1, depth + 1, chosen | Mask::Bit(items[i]));
  };
  walk(0, 0, Mask{});
}

// Every board the budget reaches from start within `outside`, handed to
// visit. Fewer moves are reached too: a match may go back where it was.
template <typename Visit>
void EveryEndBoard(const Places& places, const Mask& start, const std::vector<int>& outside, Op op, int budget,
                   Visit&& visit) {
  std::vector<int> inFigure;
  for (int i = 0; i < places.Size(); ++i) {
    if (start.Has(i)) inFigure.push_back(i);
  }
  const auto consider = [&](const Mask& board) {
    if (!places.Clashes(board)) visit(board);
  };
  switch (op) {
    case Op::kRemove:
      Subsets(inFigure, budget, [&](const Mask& removed) { consider(start & ~removed); });
      break;
    case Op::kAdd:
      Subsets(outside, budget, [&](const Mask& added) { consider(start | added); });
      break;
    case Op::kMove:
      for (int k = 1; k <= budget; ++k) {
        Subsets(inFigure, k, [&](const Mask& removed) {
          std::vector<int> free = outside;
          for (int i : inFigure) {
            if (removed.Has(i)) free.push_back(i);
          }
          Subsets(free, k, [&](const Mask& added) {
            if ((added & removed).Empty() || k == 1) consider((start & ~removed) | added);
          });
        });
      }
      break;
  }
}

int MovesBetween(const Mask& start, const Mask& board) {
  return std::max((board & ~start).Count(), (start & ~board).Count());
}

// Every end board the budget reaches, by the number of shapes it makes.
std::map<int, Found> Enumerate(Kind kind, const Mask& start, Op op, int budget) {
  const Places& places = kind == Kind::kSquares ? SquareLattice() : SlantedLattice();
  const std::vector<int> outside = places.Around(start);
  Mask universe = start;
  for (int i : outside) universe |= Mask::Bit(i);
  const std::vector<const Triangle*> within = TrianglesWithin(universe);
  std::map<int, Found> byCount;
  EveryEndBoard(places, start, outside, op, budget, [&](const Mask& board) {
    const int count =
        kind == Kind::kSquares ? SquaresUsingEveryMatch(board) : EqualTrianglesUsingEveryMatch(board, within);
    if (count <= 0) return;
    Found& found = byCount[count];
    found.fewestMoves = std::min(found.fewestMoves, MovesBetween(start, board));
    if (found.families.size() > kMostSolutions) return;
    if (found.families.insert(places.Canonical(board)).second) found.solutions.push_back(board);
  });
  return byCount;
}

// ---- Writing and checking sections

std::string RowsText(const Places& places, const char* prefix, const Mask& board) {
  std::string text;
  const std::vector<std::string> rows = places.Rows(board);
  for (int y = 0; y < 13; ++y) {
    if (rows[y].find_first_not_of('.') == std::string::npos) continue;
    text += std::string(prefix) + std::to_string(y) + " = " + rows[y] + "\n";
  }
  return text;
}

std::vector<SMatchesItem> ItemsOf(const Places& places, const Mask& board) {
  std::vector<SMatchesItem> items;
  for (int i = 0; i < places.Size(); ++i) {
    if (board.Has(i)) items.push_back(SMatchesItem{DecodeMatchChar(places[i].axis, false), 0, places[i].x, places[i].y});
  }
  return items;
}

// The written section, read back with the game's decoding and check: the
// start is no solution, and every board of each solution's family is
// accepted (only the board itself when the level accepts no image).
bool Verify(const std::string& section, const std::string& name, const Places& places,
            const std::vector<Mask>& solutions, std::string* error) {
  CeIniParser store;
  store.NewFile(0, -1);
  SIniSectionInfo* owned = store.GetSection(store.AddSection(0, name.c_str(), 8192));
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
  const int images = level.solutions.front().turnsRemoved == 3 ? 1 : 8;
  for (const Mask& board : solutions) {
    for (int which = 0; which < images; ++which) {
      Mask image;
      if (!places.Transformed(board, which, &image)) {
        *error = "an image of a solution leaves the lattice";
        return false;
      }
      const MatchesTable table = TableOf(ItemsOf(places, image), false);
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

// ---- Figures

std::vector<std::pair<int, int>> Shift(std::vector<std::pair<int, int>> cells, int dx, int dy) {
  for (auto& [x, y] : cells) {
    x += dx;
    y += dy;
  }
  return cells;
}

Mask SquaresFigure(const std::vector<std::pair<int, int>>& cells) {
  Mask figure;
  for (auto [cx, cy] : cells) figure |= UnitSquares()[cy * 6 + cx];
  return figure;
}

// Start figures of unit squares, placed near the middle.
const std::vector<std::pair<const char*, Mask>>& SquareFigures() {
  static const std::vector<std::pair<const char*, Mask>> figures = {
      {"2x2 block", SquaresFigure(Shift({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 2, 2))},
      {"row of three", SquaresFigure(Shift({{0, 0}, {1, 0}, {2, 0}}, 1, 2))},
      {"L of three", SquaresFigure(Shift({{0, 0}, {0, 1}, {1, 1}}, 2, 2))},
      {"T of four", SquaresFigure(Shift({{0, 0}, {1, 0}, {2, 0}, {1, 1}}, 1, 2))},
      {"row of four", SquaresFigure(Shift({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 1, 2))},
      {"2x3 block", SquaresFigure(Shift({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, 1, 2))},
      {"plus of five", SquaresFigure(Shift({{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}, 1, 1))},
      {"S of four", SquaresFigure(Shift({{1, 0}, {2, 0}, {0, 1}, {1, 1}}, 1, 2))},
      {"2x2 block and a tail", SquaresFigure(Shift({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}}, 1, 2))},
      {"steps of three", SquaresFigure(Shift({{0, 0}, {1, 1}, {2, 2}}, 1, 1))},
      {"domino", SquaresFigure(Shift({{0, 0}, {1, 0}}, 2, 2))},
      {"3x3 block", SquaresFigure(Shift({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 1, 1))},
      {"two apart", SquaresFigure(Shift({{0, 0}, {2, 0}}, 1, 2))},
      {"ring of eight", SquaresFigure(Shift({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 1, 1))},
  };
  return figures;
}

// A figure drawn in level rows (13 characters each, from row `top`).
Mask Drawn(const Places& places, int top, const std::vector<const char*>& rows) {
  Mask figure;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int x = 0; x < 13 && rows[r][x]; ++x) {
      if (rows[r][x] == '.') continue;
      const int found = places.Find(x, top + static_cast<int>(r), rows[r][x]);
      if (found < 0) {
        std::fprintf(stderr, "figure row %zu: no place for '%c' at %d\n", r, rows[r][x], x);
        std::exit(1);
      }
      figure |= Mask::Bit(found);
    }
  }
  return figure;
}

const std::vector<std::pair<const char*, Mask>>& TriangleFigures() {
  const Places& l = SlantedLattice();
  static const std::vector<std::pair<const char*, Mask>> figures = {
      {"two squares cut by slants", Drawn(l, 4, {".....-.-.....",
                                                 "....|\\|/|....",
                                                 ".....-.-....."})},
      {"triangle of four", Drawn(l, 5, {"....|\\.......",
                                        ".....-.......",
                                        "....|\\|\\.....",
                                        ".....-.-....."})},
      {"strip of six", Drawn(l, 4, {"...-.-.-.....",
                                    "..|/|\\|/|....",
                                    "...-.-.-....."})},
      {"diamond with a cross", Drawn(l, 5, {"...../|\\.....",
                                            ".....-.-.....",
                                            ".....\\|/....."})},
      {"house", Drawn(l, 5, {"...../.\\.....",
                             ".....-.-.....",
                             "....|.|.|....",
                             ".....-.-....."})},
      {"envelope", Drawn(l, 4, {".....-.-.....",
                                "....|\\./|....",
                                ".............",
                                "....|/.\\|....",
                                ".....-.-....."})},
  };
  return figures;
}

struct Budget {
  Kind kind;
  Op op;
  int budget;
};

struct Difficulty {
  std::vector<Budget> budgets;
  int squares;    // levels of squares
  int triangles;  // then levels of triangles
  int points;     // "mips": the level's point value
};

const Difficulty kDifficulties[3] = {
    {{{Kind::kSquares, Op::kRemove, 1},
      {Kind::kSquares, Op::kMove, 1},
      {Kind::kSquares, Op::kRemove, 2},
      {Kind::kSquares, Op::kAdd, 1},
      {Kind::kTriangles, Op::kRemove, 1},
      {Kind::kTriangles, Op::kMove, 1},
      {Kind::kTriangles, Op::kAdd, 1}},
     8, 3, 2},
    {{{Kind::kSquares, Op::kMove, 2},
      {Kind::kSquares, Op::kAdd, 2},
      {Kind::kSquares, Op::kRemove, 3},
      {Kind::kTriangles, Op::kMove, 2},
      {Kind::kTriangles, Op::kRemove, 2},
      {Kind::kTriangles, Op::kAdd, 2}},
     8, 3, 4},
    {{{Kind::kSquares, Op::kMove, 3},
      {Kind::kSquares, Op::kAdd, 3},
      {Kind::kTriangles, Op::kMove, 3},
      {Kind::kTriangles, Op::kMove, 2},
      {Kind::kTriangles, Op::kRemove, 3}},
     8, 3, 6},
};

const char* OpWord(Op op) { return op == Op::kMove ? "move" : op == Op::kRemove ? "remove" : "add"; }

std::string Matches(int n) { return std::to_string(n) + (n == 1 ? " match" : " matches"); }

// The English task, for the language file.
std::string TaskSentence(Kind kind, Op op, int budget, int count) {
  const std::string verb = op == Op::kMove ? "Move" : op == Op::kRemove ? "Remove" : "Add";
  const std::string shape = kind == Kind::kSquares ? "square" : "triangle";
  return verb + " " + Matches(budget) + (op == Op::kRemove ? " to leave exactly " : " to make exactly ") +
         std::to_string(count) + " equal " + shape + "s, every match part of a " + shape + ".";
}

std::string TaskKey(Kind kind, Op op, int budget, int count) {
  return std::string("matches_task_") + OpWord(op) + "_" + std::to_string(budget) +
         (kind == Kind::kSquares ? "_squares_" : "_triangles_") + std::to_string(count);
}

// ---- Digit puzzles: numbers of seven-segment digits, one cell wide and two
// tall, in slots two cells apart (side by side they would share a side).
// "Move k matches to make the largest number": the answer is one board.

constexpr int kSlotX[3] = {2, 6, 10};
constexpr int kSlotTop = 4;

// The segments of 0..9, bit 0 segment a.
constexpr int kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Segments a (top), b, c (right, top down), d (bottom), e, f (left, bottom
// up), g (middle) of a digit whose top-left corner is (x, y), as places.
std::array<int, 7> DigitPlaces(const Places& places, int x, int y) {
  return {places.Find(x + 1, y, '-'),     places.Find(x + 2, y + 1, '|'), places.Find(x + 2, y + 3, '|'),
          places.Find(x + 1, y + 4, '-'), places.Find(x, y + 3, '|'),     places.Find(x, y + 1, '|'),
          places.Find(x + 1, y + 2, '-')};
}

Mask DigitMask(const std::array<int, 7>& segments, int digit) {
  Mask board;
  for (int k = 0; k < 7; ++k) {
    if (kDigitSegments[digit] & (1 << k)) board |= Mask::Bit(segments[k]);
  }
  return board;
}

// The digit the segments show, or -1.
int DigitOf(const Mask& board, const std::array<int, 7>& segments) {
  int pattern = 0;
  for (int k = 0; k < 7; ++k) {
    if (board.Has(segments[k])) pattern |= 1 << k;
  }
  const int* found = std::find(std::begin(kDigitSegments), std::end(kDigitSegments), pattern);
  return found == std::end(kDigitSegments) ? -1 : static_cast<int>(found - std::begin(kDigitSegments));
}

struct NumberPuzzle {
  std::vector<int> digits;
  int moves;
};

std::string NumberText(const std::vector<int>& digits) {
  std::string text;
  for (int digit : digits) text += static_cast<char>('0' + digit);
  return text;
}

// ---- Differences "a - b = c" in two lines: "a - b" over "= c", the
// signs one above the other. The "=" lies between the lattice rows, which
// is no matter: no slanted match shares these levels.

struct Difference {
  Places places;
  std::array<int, 7> a, b, c;
  int minus, equalsTop, equalsBottom;
};

const Difference& DifferenceLayout() {
  static const Difference layout = [] {
    Difference d;
    Places& p = d.places;
    // Digits one cell wide and two tall: "a" at x 1..3 and "b" at 9..11 in
    // rows 1..5, "c" under "b" in rows 7..11; the signs at x 5..7.
    for (int top : {1, 7}) {
      for (int left : {1, 9}) {
        if (top == 7 && left == 1) continue;
        for (int y = top; y <= top + 4; ++y) {
          for (int x = left; x <= left + 2; ++x) {
            if ((x - left) % 2 == 1 && (y - top) % 2 == 0) p.Add(x, y, '-');
            if ((x - left) % 2 == 0 && (y - top) % 2 == 1) p.Add(x, y, '|');
          }
        }
      }
    }
    d.minus = p.Add(6, 3, '-');
    d.equalsTop = p.Add(6, 8, '-');
    d.equalsBottom = p.Add(6, 10, '-');
    d.a = DigitPlaces(p, 1, 1);
    d.b = DigitPlaces(p, 9, 1);
    d.c = DigitPlaces(p, 9, 7);
    return d;
  }();
  return layout;
}

Mask DifferenceBoard(int a, int b, int c) {
  const Difference& d = DifferenceLayout();
  return DigitMask(d.a, a) | DigitMask(d.b, b) | DigitMask(d.c, c) | Mask::Bit(d.minus) | Mask::Bit(d.equalsTop) |
         Mask::Bit(d.equalsBottom);
}

// Whether a board reads as a true "a - b = c".
bool TrueDifference(const Mask& board) {
  const Difference& d = DifferenceLayout();
  // A sign's match moved into a digit leaves no sum to read.
  if (!board.Contains(Mask::Bit(d.minus) | Mask::Bit(d.equalsTop) | Mask::Bit(d.equalsBottom))) return false;
  const int a = DigitOf(board, d.a);
  const int b = DigitOf(board, d.b);
  const int c = DigitOf(board, d.c);
  return a >= 0 && b >= 0 && c >= 0 && a - b == c;
}

struct DifferencePuzzle {
  int a, b, c;
  int moves;
};

// Every true difference `moves` moved matches reach, and the fewest moves
// any of them takes.
std::vector<Mask> TrueDifferences(const DifferencePuzzle& puzzle, int* fewest) {
  const Difference& d = DifferenceLayout();
  const Mask start = DifferenceBoard(puzzle.a, puzzle.b, puzzle.c);
  std::vector<int> free;
  for (int i = 0; i < d.places.Size(); ++i) {
    if (!start.Has(i)) free.push_back(i);
  }
  std::set<Mask> seen;
  std::vector<Mask> found;
  *fewest = 1000;
  EveryEndBoard(d.places, start, free, Op::kMove, puzzle.moves, [&](const Mask& board) {
    if (!TrueDifference(board) || !seen.insert(board).second) return;
    found.push_back(board);
    *fewest = std::min(*fewest, MovesBetween(start, board));
  });
  return found;
}

// ---- Writing

struct Output {
  std::string levels;
  int counts[3] = {0, 0, 0};
  std::set<std::string> tasks;

  std::string NextName(int d) {
    return "matches_d" + std::to_string(d) + "_lev_" + std::to_string(++counts[d]);
  }
};

// A section: its comment, start rows, counters, task and solutions.
std::string Section(const std::string& comment, const std::string& name, const Places& places, const Mask& start,
                    Op op, int budget, int points, const std::string& task, const std::vector<Mask>& solutions,
                    bool noImages) {
  std::string section = "\n# " + comment + "\n[" + name + "]\n";
  section += RowsText(places, "b", start);
  section += "add = " + std::to_string(op == Op::kAdd ? budget : 0) + "\n";
  section += "del = " + std::to_string(op == Op::kRemove ? budget : 0) + "\n";
  section += "move_budget = " + std::to_string(op == Op::kMove ? budget : 0) + "\n";
  section += "mips = " + std::to_string(points + (budget > 1 ? 1 : 0)) + "\n";
  section += "task = " + task + "\n";
  section += "solution_count = " + std::to_string(solutions.size()) + "\n";
  for (size_t s = 0; s < solutions.size(); ++s) {
    const std::string prefix = "s" + std::to_string(s) + "_";
    section += RowsText(places, prefix.c_str(), solutions[s]);
    if (noImages) section += prefix + "no_mirror = xy123\n";
  }
  return section;
}

bool Emit(Output* out, const std::string& section, const std::string& name, const Places& places,
          const std::vector<Mask>& solutions, const std::string& what) {
  std::string error;
  if (!Verify(section, name, places, solutions, &error)) {
    std::fprintf(stderr, "%s (%s): %s\n", name.c_str(), what.c_str(), error.c_str());
    return false;
  }
  out->levels += section;
  return true;
}

// The squares or triangles of one difficulty: fewer shapes first; at most
// one goal per figure and budget, so that the levels vary.
bool ShapeLevels(int d, Kind kind, int wanted, Output* out) {
  const Difficulty& difficulty = kDifficulties[d];
  const Places& places = kind == Kind::kSquares ? SquareLattice() : SlantedLattice();
  const auto& figures = kind == Kind::kSquares ? SquareFigures() : TriangleFigures();
  const int perFigure = kind == Kind::kSquares ? 2 : 1;
  int made = 0;
  for (const Budget& b : difficulty.budgets) {
    if (b.kind != kind) continue;
    for (const auto& [figureName, start] : figures) {
      if (made >= wanted) return true;
      if (b.op == Op::kMove && start.Count() > 20 && b.budget > 2) continue;
      const int startCount = kind == Kind::kSquares ? SquaresUsingEveryMatch(start)
                                                    : EqualTrianglesUsingEveryMatch(start, TrianglesWithin(start));
      int fromThisFigure = 0;
      for (auto& [count, found] : Enumerate(kind, start, b.op, b.budget)) {
        if (made >= wanted || fromThisFigure >= perFigure) break;
        if (count == startCount) continue;
        if (found.solutions.empty() || static_cast<int>(found.families.size()) > kMostSolutions) continue;
        if (b.op == Op::kMove && found.fewestMoves != b.budget) continue;
        const std::string name = out->NextName(d);
        const std::string task = TaskKey(kind, b.op, b.budget, count);
        const std::string sentence = TaskSentence(kind, b.op, b.budget, count);
        const std::string section = Section(std::string(figureName) + ": " + sentence, name, places, start, b.op,
                                            b.budget, difficulty.points, task, found.solutions, false);
        if (!Emit(out, section, name, places, found.solutions, figureName)) return false;
        out->tasks.insert(task + "|" + sentence);
        ++made;
        ++fromThisFigure;
        std::printf("%s: %s, %s %d, %d %s, %zu solutions\n", name.c_str(), figureName, OpWord(b.op), b.budget, count,
                    kind == Kind::kSquares ? "squares" : "triangles", found.solutions.size());
      }
    }
  }
  if (made < wanted) {
    std::fprintf(stderr, "difficulty %d: only %d of %d levels of %s\n", d, made, wanted,
                 kind == Kind::kSquares ? "squares" : "triangles");
    return false;
  }
  return true;
}

// Every board showing the largest number the moves reach, digits laid
// anywhere in the start's band (the game's own reading of a board as a
// number); false when no move betters the start.
bool NumberLevels(int d, const std::vector<NumberPuzzle>& puzzles, Output* out) {
  const Places& places = SquareLattice();
  for (const NumberPuzzle& puzzle : puzzles) {
    Mask start;
    for (size_t s = 0; s < puzzle.digits.size(); ++s) {
      start |= DigitMask(DigitPlaces(places, kSlotX[s], kSlotTop), puzzle.digits[s]);
    }
    const SMatchesBestNumbers found = LargestNumbersWithin(TableOf(ItemsOf(places, start), false), puzzle.moves);
    std::vector<Mask> best;
    for (const MatchesTable& table : found.boards) {
      Mask board;
      for (int i = 0; i < places.Size(); ++i) {
        const int8_t code = table[places[i].y * kMatchesGridSize + places[i].x];
        if (code >= 0 && code == DecodeMatchChar(places[i].axis, true)) board |= Mask::Bit(i);
      }
      if (board != start) best.push_back(board);
    }
    if (best.size() != found.boards.size()) {
      std::fprintf(stderr, "%s: no move makes a larger number\n", NumberText(puzzle.digits).c_str());
      return false;
    }
    const std::string largest = std::to_string(found.value);
    const std::string name = out->NextName(d);
    const std::string task = "matches_task_move_" + std::to_string(puzzle.moves) + "_largest_number";
    const std::string sentence = "Move " + Matches(puzzle.moves) + " to make the largest number you can.";
    const std::string section =
        Section(NumberText(puzzle.digits) + ": " + sentence + " (" + largest + ")", name, places, start, Op::kMove,
                puzzle.moves, kDifficulties[d].points, task, best, true);
    if (!Emit(out, section, name, places, best, NumberText(puzzle.digits))) return false;
    out->tasks.insert(task + "|" + sentence);
    std::printf("%s: %s, move %d, largest %s on %zu boards\n", name.c_str(), NumberText(puzzle.digits).c_str(),
                puzzle.moves, largest.c_str(), best.size());
  }
  return true;
}

bool DifferenceLevels(int d, const std::vector<DifferencePuzzle>& puzzles, Output* out) {
  const Places& places = DifferenceLayout().places;
  for (const DifferencePuzzle& puzzle : puzzles) {
    const std::string text =
        std::to_string(puzzle.a) + " - " + std::to_string(puzzle.b) + " = " + std::to_string(puzzle.c);
    int fewest = 0;
    const std::vector<Mask> solutions = TrueDifferences(puzzle, &fewest);
    if (solutions.empty() || fewest != puzzle.moves || solutions.size() > 3) {
      std::fprintf(stderr, "%s: %zu true differences, the nearest %d moves away\n", text.c_str(), solutions.size(),
                   fewest);
      return false;
    }
    std::string answers;
    const Difference& layout = DifferenceLayout();
    for (const Mask& board : solutions) {
      answers += (answers.empty() ? "" : ", ") + std::to_string(DigitOf(board, layout.a)) + " - " +
                 std::to_string(DigitOf(board, layout.b)) + " = " + std::to_string(DigitOf(board, layout.c));
    }
    const std::string name = out->NextName(d);
    const std::string task = "matches_task_move_" + std::to_string(puzzle.moves) + "_equation";
    const std::string sentence = "Move " + Matches(puzzle.moves) + " so that the sum is right.";
    const std::string section =
        Section(text + ": " + sentence + " (" + answers + ")", name, places,
                DifferenceBoard(puzzle.a, puzzle.b, puzzle.c), Op::kMove, puzzle.moves, kDifficulties[d].points,
                task, solutions, true);
    if (!Emit(out, section, name, places, solutions, text)) return false;
    out->tasks.insert(task + "|" + sentence);
    std::printf("%s: %s, move %d, %s\n", name.c_str(), text.c_str(), puzzle.moves, answers.c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: matches_levels OUTPUT.ini\n");
    return 2;
  }
  const std::vector<NumberPuzzle> numbers[3] = {
      {{{6, 2}, 1}, {{3, 9}, 1}},
      {{{6, 2, 5}, 1}, {{3, 4}, 2}},
      {{{3, 1, 9}, 2}, {{1, 8, 0}, 2}},
  };
  const std::vector<DifferencePuzzle> differences[3] = {
      {{8, 1, 6, 1}, {0, 5, 9, 1}},
      {{5, 3, 8, 1}, {6, 2, 9, 2}},
      {{8, 4, 8, 2}, {0, 7, 0, 2}},
  };
  if (argc > 2 && std::string(argv[2]) == "--differences") {
    // Candidates for the differences: starts with one answer.
    for (int moves = 1; moves <= 2; ++moves) {
      for (int a = 0; a <= 9; ++a) {
        for (int b = 0; b <= 9; ++b) {
          for (int c = 0; c <= 9; ++c) {
            if (a - b == c) continue;
            int fewest = 0;
            const std::vector<Mask> found = TrueDifferences({a, b, c, moves}, &fewest);
            if (found.size() == 1 && fewest == moves) {
              const Difference& l = DifferenceLayout();
              std::printf("move %d: %d - %d = %d -> %d - %d = %d\n", moves, a, b, c, DigitOf(found[0], l.a),
                          DigitOf(found[0], l.b), DigitOf(found[0], l.c));
            }
          }
        }
      }
    }
    return 0;
  }
  Output out;
  for (int d = 0; d < 3; ++d) {
    if (!ShapeLevels(d, Kind::kSquares, kDifficulties[d].squares, &out) ||
        !ShapeLevels(d, Kind::kTriangles, kDifficulties[d].triangles, &out) || !NumberLevels(d, numbers[d], &out) ||
        !DifferenceLevels(d, differences[d], &out)) {
      return 1;
    }
  }
  std::string text =
      "# Matches' levels, written by tools/matches_levels (do not edit by hand:\n"
      "# run the designer and commit its output). Each level's comment gives its\n"
      "# figure and the English text of its task key. \"move_budget\" is read by\n"
      "# the level test only: the matches a solution may move.\n";
  text += "[matches_levs]\n";
  for (int d = 0; d < 3; ++d) text += "d" + std::to_string(d) + "_count = " + std::to_string(out.counts[d]) + "\n";
  text += "\n# Task keys and their English texts:\n";
  for (const std::string& line : out.tasks) text += "#   " + line + "\n";
  text += out.levels;
  std::ofstream file(argv[1], std::ios::binary);
  file << text;
  return file ? 0 : 1;
}
