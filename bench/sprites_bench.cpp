// A screen's worth of sprite drawing on the 480 x 800 back buffer: 30 keyed
// 48 x 48 sprites, one three-slice panel stretched to 440 x 300 (soft edges
// kept as alpha, as the shell's panels are) and ten thick anti-aliased lines.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "gui/display.h"
#include "gui/drawing.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "platform/screen_device.h"
#include "tools/art/ebm_writer.h"

namespace {

using tovali::art::Rgba;
using tovali::art::RgbaImage;

void* Block(const std::vector<uint8_t>& bytes) {
  void* block = EMemAlloc(static_cast<uint32_t>(bytes.size()));
  std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

// A round token on the key colour, like the game tokens and icons.
std::vector<uint8_t> TokenImage() {
  RgbaImage token(48, 48, tovali::art::kMagenta | 0xFF000000u);
  for (uint32_t y = 0; y < 48; ++y)
    for (uint32_t x = 0; x < 48; ++x) {
      int dx = static_cast<int>(x) - 24, dy = static_cast<int>(y) - 24;
      if (dx * dx + dy * dy < 22 * 22) token.At(x, y) = Rgba(31, 111, 120);
    }
  return tovali::art::MakeEbm("32-", token);
}

// A rounded white panel with a soft edge, stretching downwards.
std::vector<uint8_t> PanelImage() {
  RgbaImage panel(440, 60, Rgba(255, 255, 255));
  for (uint32_t y = 0; y < 60; ++y) {
    panel.At(0, y) = Rgba(201, 211, 219, 128);
    panel.At(439, y) = Rgba(201, 211, 219, 128);
  }
  return tovali::art::MakeStacked("32a", std::vector<RgbaImage>{tovali::art::AddGuides(panel, false, {0, 20, 40})});
}

void BM_ScreenOfSprites(benchmark::State& state) {
  EScreenDevice display;
  display.Open(EScreenConfig{}, nullptr);
  SetDisplay(&display);
  E2DSurface* screen = display.GetBackSurface();
  std::vector<uint8_t> tokenBytes = TokenImage(), panelBytes = PanelImage();
  std::vector<CeGLSprite> tokens(30);
  for (CeGLSprite& token : tokens) token.LoadImage(Block(tokenBytes), static_cast<uint32_t>(tokenBytes.size()), 0, 1);
  CeGLSprite panel;
  panel.LoadImage(Block(panelBytes), static_cast<uint32_t>(panelBytes.size()), 0, 0);
  panel.SetSliceMode(2);
  for (auto _ : state) {
    panel.DrawStretched(screen, 0, 20, 250, 440, 300, 0, 0);
    for (int i = 0; i < 30; ++i) tokens[i].Draw(screen, 0, 10 + (i % 6) * 76, 20 + (i / 6) * 150, nullptr, EFX_COLORKEY, 0);
    for (int i = 0; i < 10; ++i)
      DrawThickLineAA(screen, efcFixed(20 + i * 40), efcFixed(600), efcFixed(60 + i * 40), efcFixed(780 - i * 7),
                      ERgb(230, 159, 0), 3);
    benchmark::ClobberMemory();
  }
  tovali::bench::SetBudgetMicroseconds(state, 400);
  tokens.clear();
  panel.Release(1);
  CeGLSprite::ClearCache();
  ClearDisplay();
}
BENCHMARK(BM_ScreenOfSprites);

}  // namespace
