// Makes and checks Geometry's figure sets. A figure is a simple polygon in a
// 100 x 100 space: star-shaped around the centre (vertices at rising angles,
// so edges never cross), every vertex within 48 of the centre (so a turned
// figure stays inside the field's square), interior angles of at least 30
// degrees and none within 20 degrees of straight, edges of at least 15.
// Each candidate is judged with the game's own accuracy: it compares 100
// with itself turned, moved, scaled and drawn the other way round, a
// slightly shaky redraw still scores well, and it scores low against every
// figure already kept, so no two look alike.
//
//   geometry_figures OUTPUT.ini     writes the three sets
//   geometry_figures --check FILE   checks a written file (exit 1 on a fault)
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "games/geometry/geometry_figures.h"

namespace {

constexpr int kSpace = 100;
constexpr int kCentre = 50;
constexpr double kMostRadius = 48.0;
constexpr double kLeastRadius = 14.0;
constexpr int kLeastEdge = 15;
constexpr double kLeastAngle = 30.0;
constexpr int kLeastBend = 20;
constexpr int kFiguresPerSet = 28;
// Two figures of a set this alike or more are too easy to mix up. Three or
// four corners leave little room: the easy set allows closer pairs.
constexpr int kMostAlike = 80;
constexpr int kMostAlikeEasy = 90;
// A redraw off by a few pixels on the 400-pixel field must score this much.
constexpr int kShakyRedraw = 80;
constexpr int kTolerance = 50;

struct Set {
  int difficulty;
  int leastVertices;
  int mostVertices;
};
constexpr Set kSets[] = {{0, 3, 4}, {1, 5, 6}, {2, 6, 8}};

double Length(efcPoint a, efcPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Every fault of a figure, empty when it is fit to ship.
std::string Faults(const GeometryFigure& figure) {
  const size_t n = figure.size();
  if (n < 3) return "fewer than 3 vertices";
  for (size_t i = 0; i < n; ++i) {
    if (Length(figure[i], efcPoint{kCentre, kCentre}) > kMostRadius + 0.5) return "a vertex too far out";
    if (Length(figure[i], figure[(i + 1) % n]) < kLeastEdge) return "an edge too short";
  }
  const SGeometryAngles angles = CalcInteriorAngles(figure);
  for (int32_t a : angles.angles) {
    if (a < kLeastAngle * 100 || a > 36000 - kLeastAngle * 100) return "an angle too sharp";
    // A corner that is almost straight reads as no corner at all.
    if (std::abs(a - 18000) < kLeastBend * 100) return "a corner almost straight";
  }
  int64_t sum = 0;
  for (int32_t a : angles.angles) sum += a;
  // A crossing polygon's angles do not add up to those of a simple one.
  if (std::llabs(sum - static_cast<int64_t>(n - 2) * 18000) > static_cast<int64_t>(n)) return "not simple";
  const efcSize field{400, 400};
  for (int32_t turn = 0; turn < 4096; turn += 256) {
    const GeometryFigure placed = PlaceFigure(figure, efcSize{kSpace, kSpace}, field, turn);
    for (const efcPoint& p : placed) {
      if (p.x < 0 || p.y < 0 || p.x >= field.width || p.y >= field.height) return "turned beyond the field";
    }
    GeometryFigure reversed(placed.rbegin(), placed.rend());
    GeometryFigure moved;
    for (const efcPoint& p : placed) moved.push_back(efcPoint{p.x / 2 + 31, p.y / 2 + 77});
    if (FigureAccuracy(placed, placed, kTolerance) != 100 || FigureAccuracy(placed, reversed, kTolerance) != 100 ||
        FigureAccuracy(placed, moved, kTolerance) < 98) {
      return "does not compare 100 with itself";
    }
  }
  // A careful player's redraw: every vertex a few pixels off.
  const GeometryFigure placed = PlaceFigure(figure, efcSize{kSpace, kSpace}, field, 0);
  static const int kShake[][2] = {{3, -2}, {-2, 3}, {2, 2}, {-3, -1}, {1, -3}, {-1, 2}, {3, 1}, {-2, -2}};
  GeometryFigure shaky;
  for (size_t i = 0; i < placed.size(); ++i) {
    shaky.push_back(efcPoint{placed[i].x + kShake[i % 8][0], placed[i].y + kShake[i % 8][1]});
  }
  if (FigureAccuracy(placed, shaky, kTolerance) < kShakyRedraw) return "a careful redraw scores low";
  return "";
}

// How well a player shown one figure could score with the other, at best:
// the game's accuracy over every alignment of the two angle sequences, so
// no turn of the field can make two figures look alike.
int BestAccuracy(const GeometryFigure& a, const GeometryFigure& b) {
  if (a.size() != b.size()) return 0;
  const std::vector<int32_t> x = CalcInteriorAngles(a).angles;
  const std::vector<int32_t> y = CalcInteriorAngles(b).angles;
  const size_t n = x.size();
  int64_t least = -1;
  int64_t sum = 0;
  for (int32_t angle : x) sum += angle;
  for (size_t shift = 0; shift < n; ++shift) {
    int64_t difference = 0;
    for (size_t k = 0; k < n; ++k) difference += std::llabs(static_cast<int64_t>(x[k]) - y[(k + shift) % n]);
    if (least < 0 || difference < least) least = difference;
  }
  const int64_t tolerance = sum * kTolerance / 100;
  return least >= tolerance ? 0 : static_cast<int>(100 - least * 100 / tolerance);
}

bool TooAlike(const GeometryFigure& a, const GeometryFigure& b) {
  return BestAccuracy(a, b) >= (a.size() <= 4 ? kMostAlikeEasy : kMostAlike);
}

bool Concave(const GeometryFigure& figure) {
  for (int32_t a : CalcInteriorAngles(figure).angles) {
    if (a > 18000) return true;
  }
  return false;
}

GeometryFigure Candidate(std::mt19937& random, int vertices) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Angles spread round the turn with some jitter, radii free: convex and
  // concave alike.
  const double start = unit(random) * 2 * M_PI;
  GeometryFigure figure;
  for (int i = 0; i < vertices; ++i) {
    const double angle = start + (i + (unit(random) - 0.5) * 0.7) * 2 * M_PI / vertices;
    const double radius = kLeastRadius + unit(random) * (kMostRadius - kLeastRadius);
    figure.push_back(efcPoint{static_cast<int32_t>(std::lround(kCentre + radius * std::cos(angle))),
                              static_cast<int32_t>(std::lround(kCentre + radius * std::sin(angle)))});
  }
  return figure;
}

std::vector<GeometryFigure> MakeSet(const Set& set, std::mt19937& random) {
  std::vector<GeometryFigure> kept;
  const int counts = set.mostVertices - set.leastVertices + 1;
  // Each corner count gets its share; one whose shapes run out (three
  // corners) leaves the rest to the next.
  for (int c = 0; c < counts; ++c) {
    const int vertices = set.leastVertices + c;
    const size_t goal = static_cast<size_t>(kFiguresPerSet * (c + 1) / counts);
    int concave = 0;
    int ofThisCount = 0;
    for (long attempt = 0; kept.size() < goal && attempt < 400000; ++attempt) {
      GeometryFigure figure = Candidate(random, vertices);
      if (!Faults(figure).empty()) continue;
      // About a third of the figures with four corners or more are concave.
      const bool isConcave = Concave(figure);
      if (vertices >= 4 && isConcave != (concave * 3 < ofThisCount)) continue;
      bool alike = false;
      for (const GeometryFigure& other : kept) alike = alike || TooAlike(other, figure);
      if (alike) continue;
      if (isConcave) ++concave;
      ++ofThisCount;
      kept.push_back(std::move(figure));
    }
  }
  return kept;
}

int Write(const char* path) {
  std::mt19937 random(20261214);
  std::ostringstream out;
  out << "# Geometry's figures, made by tools/geometry_figures (do not edit by hand:\n"
         "# run it again). Each \"%d_fig\" is a point list, \"count x1 y1 .. xn yn\",\n"
         "# in the 100 x 100 \"field_size\" space; the last vertex joins the first.\n";
  for (const Set& set : kSets) {
    const std::vector<GeometryFigure> figures = MakeSet(set, random);
    if (figures.size() < 25) {
      std::fprintf(stderr, "set %d: only %zu figures\n", set.difficulty, figures.size());
      return 1;
    }
    out << "\n# " << set.leastVertices << " to " << set.mostVertices << " vertices.\n[geometry_fig_d"
        << set.difficulty << "]\nitem_count = " << figures.size() << "\nfield_size = " << kSpace << " " << kSpace
        << "\n";
    for (size_t i = 0; i < figures.size(); ++i) {
      out << i << "_fig = " << figures[i].size();
      for (const efcPoint& p : figures[i]) out << " " << p.x << " " << p.y;
      out << "\n";
    }
  }
  std::ofstream file(path, std::ios::binary);
  file << out.str();
  return file.good() ? 0 : 1;
}

// Reads back "[geometry_fig_dN]" sections of a written file and checks them.
int Check(const char* path) {
  std::ifstream file(path);
  std::string line;
  std::vector<std::vector<GeometryFigure>> sets(3);
  int current = -1;
  while (std::getline(file, line)) {
    int difficulty = 0;
    if (std::sscanf(line.c_str(), "[geometry_fig_d%d]", &difficulty) == 1 && difficulty >= 0 && difficulty < 3) {
      current = difficulty;
      continue;
    }
    const size_t equals = line.find("_fig = ");
    if (current < 0 || equals == std::string::npos) continue;
    std::istringstream values(line.substr(equals + 7));
    int count = 0;
    values >> count;
    GeometryFigure figure;
    for (int i = 0; i < count; ++i) {
      efcPoint p{0, 0};
      values >> p.x >> p.y;
      figure.push_back(p);
    }
    sets[static_cast<size_t>(current)].push_back(figure);
  }
  int faults = 0;
  for (const Set& set : kSets) {
    const std::vector<GeometryFigure>& figures = sets[static_cast<size_t>(set.difficulty)];
    if (figures.size() < 25 || figures.size() > 30) {
      std::fprintf(stderr, "set %d: %zu figures\n", set.difficulty, figures.size());
      ++faults;
    }
    for (size_t i = 0; i < figures.size(); ++i) {
      const int n = static_cast<int>(figures[i].size());
      std::string fault = Faults(figures[i]);
      if (n < set.leastVertices || n > set.mostVertices) fault = "wrong vertex count";
      for (size_t j = 0; j < i && fault.empty(); ++j) {
        if (TooAlike(figures[j], figures[i])) fault = "too like figure " + std::to_string(j);
      }
      if (!fault.empty()) {
        std::fprintf(stderr, "set %d figure %zu: %s\n", set.difficulty, i, fault.c_str());
        ++faults;
      }
    }
  }
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return Check(argv[2]);
  if (argc == 2) return Write(argv[1]);
  std::fprintf(stderr, "usage: geometry_figures OUTPUT.ini | --check FILE\n");
  return 2;
}
