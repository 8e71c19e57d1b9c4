// What a Geometry player waits for, measured on the shipped game: the
// compare phase's repaint of the field with the largest shipped figure (the
// model and the drawing as thick anti-aliased lines with their vertex
// pictures; within 0.3 ms), and one comparison of two eight-vertex figures
// (within 5 us).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/application.h"
#include "bench/bench_support.h"
#include "bench/shipped_games.h"
#include "games/geometry/geometry_windows.h"
#include "gui/display.h"
#include "gui/sprite.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

namespace {

// The shipped Geometry window at the hard difficulty.
struct ShippedGame : tovali::bench::ShippedGameWindow<CGeometry_GameWnd> {
  ShippedGame()
      : ShippedGameWindow(TOVALI_GEOMETRY_BENCH_RES_DIR, "geometry_game_field", IDW_GEOMETRY_GAME_WND,
                          [](ShippedGameWindow& shipped) {
                            return std::make_unique<CGeometry_GameWnd>(
                                [&shipped] { return shipped.Random(); },
                                [](int32_t lo, int32_t hi) { return (lo + hi) / 3; });
                          }) {}
};

// The shipped figure with the most vertices (the hard set's).
GeometryFigure LargestFigure() {
  GeometryFigure largest;
  const SIniSectionInfo* figures = GetGamesIni().FindSection("geometry_fig_d2");
  const int32_t count = figures != nullptr ? figures->GetInt("item_count", 0) : 0;
  for (int32_t i = 0; i < count; ++i) {
    efcArray<efcPoint, const efcPoint&> points;
    const std::string key = std::to_string(i) + "_fig";
    if (!figures->GetPointList(key.c_str(), &points) || points.GetSize() <= static_cast<int32_t>(largest.size())) {
      continue;
    }
    largest.assign(points.begin(), points.end());
  }
  return largest;
}

void BM_GeometryRepaintComparePhase(benchmark::State& state) {
  ShippedGame shipped;
  if (!shipped.Ready(state)) return;
  CGeometry_GameWnd& game = *shipped.game;
  CGeometryModel& model = game.Field()->Model();
  const GeometryFigure largest = LargestFigure();
  model.Model() = PlaceFigure(largest, efcSize{100, 100}, model.FieldSize(), 300);
  // Skip, draw (the model a little off), accept, compare.
  game.ProcessMessage(MSG_GEOMETRY_SKIP, nullptr, 0);
  model.Drawing().clear();
  for (const efcPoint& p : model.Model()) model.Drawing().push_back(efcPoint{p.x + 9, p.y - 7});
  game.ProcessMessage(MSG_GEOMETRY_DONE, nullptr, 0);
  game.ProcessMessage(MSG_GEOMETRY_DONE, nullptr, 0);
  if (game.Phase() != kGeometryPhaseCompare) {
    state.SkipWithError("the compare phase was not reached");
    return;
  }
  E2DSurface* screen = shipped.display.GetBackSurface();
  CGeometry_GameField& field = *game.Field();
  const int32_t x = field.m_rcWnd.left;
  const int32_t y = 96 + field.m_rcWnd.top;
  for (auto _ : state) {
    field.Paint(screen, x, y, 0);
    benchmark::ClobberMemory();
  }
  state.counters["vertices"] = static_cast<double>(largest.size());
  tovali::bench::SetBudgetMicroseconds(state, 300);
}
BENCHMARK(BM_GeometryRepaintComparePhase);

void BM_GeometryCompareEightVertices(benchmark::State& state) {
  const GeometryFigure model = {{50, 2}, {80, 20}, {96, 55}, {70, 60}, {75, 95}, {30, 90}, {20, 60}, {5, 30}};
  GeometryFigure drawing;
  for (auto it = model.rbegin(); it != model.rend(); ++it) drawing.push_back(efcPoint{it->x * 3 + 4, it->y * 3 - 2});
  for (auto _ : state) benchmark::DoNotOptimize(FigureAccuracy(model, drawing, 50));
  tovali::bench::SetBudgetMicroseconds(state, 5);
}
BENCHMARK(BM_GeometryCompareEightVertices);

}  // namespace
