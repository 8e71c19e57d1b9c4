// Drawing a full screen of text: 40 lines of 40 characters on the 480 x 800
// back buffer, with the colour-keyed default font and with an anti-aliased
// mask font of the same size.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "gui/display.h"
#include "gui/font.h"
#include "platform/screen_device.h"

namespace {

std::wstring LineOfText(int line) {
  static const wchar_t kText[] = L"The quick brown fox jumps over 13 lazy dogs, 24 more run! ";
  std::wstring text;
  for (int i = 0; i < 40; ++i) text += kText[(line + i) % (sizeof kText / sizeof kText[0] - 1)];
  return text;
}

struct Screen {
  Screen() {
    display.Open(EScreenConfig{}, nullptr);
    SetDisplay(&display);
    for (int line = 0; line < 40; ++line) lines[line] = LineOfText(line);
  }
  EScreenDevice display;
  std::wstring lines[40];
};

// A mask font with the default font's glyph columns: its strip's pixels
// become coverage, so the glyphs draw through the anti-aliased path.
void MakeMaskTwin(CeGLFont* source, CeGLFont* mask) {
  mask->Create(source->GetWidth(), source->GetHeight(), E_PIXELFORMAT_RGB565);
  for (int32_t y = 0; y < static_cast<int32_t>(source->GetHeight()); ++y) {
    for (int32_t x = 0; x < static_cast<int32_t>(source->GetWidth()); ++x) {
      const bool key = source->GetPixel(x, y) == source->GetPixel(0, 0);
      mask->PutPixel(x, y, key ? 0 : ERgb(200, 200, 200));
    }
  }
  mask->m_bMask = 1;
  mask->SetColorKey(0);
  mask->BuildGlyphsForCharset(16);
  mask->m_clrEntries[0] = ERgb(30, 40, 90);
}

void BM_FullScreenOfText_DefaultFont(benchmark::State& state) {
  Screen screen;
  E2DSurface* back = screen.display.GetBackSurface();
  CeGLFont* font = GetBuiltinFont0();
  for (auto _ : state) {
    for (int line = 0; line < 40; ++line) {
      DrawText(back, 0, line * 20, screen.lines[line].c_str(), font, 0, 0, 0);
    }
    benchmark::ClobberMemory();
  }
  tovali::bench::SetBudgetMicroseconds(state, 2000);
  FreeBuiltinFonts();
}
BENCHMARK(BM_FullScreenOfText_DefaultFont);

void BM_FullScreenOfText_MaskFont(benchmark::State& state) {
  Screen screen;
  E2DSurface* back = screen.display.GetBackSurface();
  CeGLFont mask;
  MakeMaskTwin(GetBuiltinFont0(), &mask);
  for (auto _ : state) {
    for (int line = 0; line < 40; ++line) {
      DrawText(back, 0, line * 20, screen.lines[line].c_str(), &mask, 0, 0, 0);
    }
    benchmark::ClobberMemory();
  }
  tovali::bench::SetBudgetMicroseconds(state, 2000);
  FreeBuiltinFonts();
}
BENCHMARK(BM_FullScreenOfText_MaskFont);

}  // namespace
