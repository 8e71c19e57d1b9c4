// The window framework per frame: a tree of 200 windows with 50 of them
// invalidated, ticked and repainted into a 480 x 800 surface; 1000
// invalidations merged; and an idle tick that must allocate nothing.
//
// Allocations are counted by bench/allocation_counter.cpp.
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/bench_support.h"
#include "gui/window.h"
#include "platform/surface.h"

namespace {

// A window that paints its area in one colour, as most controls paint one
// image.
class FilledWnd : public CeWnd {
 public:
  explicit FilledWnd(ECOLOR color) : color_(color) {}
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    ERect area{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&area, color_);
  }
  void OnTimer(int32_t) override { ++ticks_; }

 private:
  ECOLOR color_;
  int32_t ticks_ = 0;
};

struct Tree {
  std::unique_ptr<FilledWnd> root;
  std::vector<std::unique_ptr<FilledWnd>> windows;
  E2DSurface screen;

  Tree() {
    ResetWindowFramework();
    screen.Create(480, 800, E_PIXELFORMAT_XBGR);
    root = std::make_unique<FilledWnd>(ERgb(20, 20, 20));
    root->Create(0, {0, 0, 480, 800}, nullptr, 0);
    // Ten screens' worth of panels, each holding nineteen controls: 200 in all.
    for (int32_t panel = 0; panel < 10; ++panel) {
      auto p = std::make_unique<FilledWnd>(ERgb(40, 40, 60));
      p->Create(panel, {10, 10 + panel * 78, 470, 84 + panel * 78}, root.get(), 0);
      for (int32_t c = 0; c < 19; ++c) {
        auto w = std::make_unique<FilledWnd>(ERgb(200, 100 + c, 50));
        w->Create(1000 + c, {4 + c * 24, 4, 24 + c * 24, 70}, p.get(), 0);
        windows.push_back(std::move(w));
      }
      windows.push_back(std::move(p));
    }
    Frame();
  }
  ~Tree() {
    windows.clear();
    root.reset();
    ResetWindowFramework();
  }
  void Frame() {
    root->FrameTick(33);
    const efcRect* rects = nullptr;
    root->GetDirtyRects(&rects);
    efcRect clip{0, 0, 480, 800};
    root->PaintDirty(&screen, 0, 0, &clip, 0);
  }
};

void BM_TickAndRepaint200Windows(benchmark::State& state) {
  Tree tree;
  size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) {
      tree.windows[next]->Invalidate();
      next = (next + 7) % tree.windows.size();
    }
    tree.Frame();
  }
  tovali::bench::SetBudgetMicroseconds(state, 500);
}
BENCHMARK(BM_TickAndRepaint200Windows);

// What a frame of the program sees: windows of the tree invalidating their
// own areas, many of them touching or inside one another.
void BM_Merge1000Invalidations(benchmark::State& state) {
  Tree tree;
  std::vector<CeWnd*> order;
  uint32_t seed = 12345;
  for (int i = 0; i < 1000; ++i) {
    seed = seed * 1103515245u + 12345u;
    order.push_back(tree.windows[(seed >> 8) % tree.windows.size()].get());
  }
  for (auto _ : state) {
    for (CeWnd* wnd : order) wnd->Invalidate();
    benchmark::DoNotOptimize(tree.root->m_DirtyRects.GetSize());
    tree.root->m_DirtyRects.SetSize(0);
  }
  tovali::bench::SetBudgetMicroseconds(state, 500);
}
BENCHMARK(BM_Merge1000Invalidations);

// The worst case for the list: 1000 small rectangles scattered over the
// screen, most of which meet nothing, so the list grows long and every
// addition scans it.
void BM_Merge1000ScatteredInvalidations(benchmark::State& state) {
  Tree tree;
  std::vector<efcRect> rects;
  uint32_t seed = 12345;
  for (int i = 0; i < 1000; ++i) {
    seed = seed * 1103515245u + 12345u;
    int32_t x = static_cast<int32_t>((seed >> 8) % 460);
    seed = seed * 1103515245u + 12345u;
    int32_t y = static_cast<int32_t>((seed >> 8) % 780);
    rects.push_back(efcRect{x, y, x + 8, y + 8});
  }
  for (auto _ : state) {
    for (const efcRect& r : rects) tree.root->Invalidate(&r);
    state.counters["entries"] = tree.root->m_DirtyRects.GetSize();
    tree.root->m_DirtyRects.SetSize(0);
  }
}
BENCHMARK(BM_Merge1000ScatteredInvalidations);

void BM_IdleTick(benchmark::State& state) {
  Tree tree;
  uint64_t before = tovali::bench::AllocationCount();
  uint64_t frames = 0;
  for (auto _ : state) {
    tree.Frame();
    ++frames;
  }
  uint64_t allocations = tovali::bench::AllocationCount() - before;
  state.counters["allocations_per_tick"] =
      benchmark::Counter(frames ? static_cast<double>(allocations) / frames : 0);
  if (allocations != 0) state.SkipWithError("an idle tick allocated memory");
  tovali::bench::SetBudgetMicroseconds(state, 7);
}
BENCHMARK(BM_IdleTick);

}  // namespace
