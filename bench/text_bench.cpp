// Wrapping a text control's rows: a long text without blanks, as languages
// written without them give, broken anywhere to fit a 300-pixel text in the
// default font; and the same text wrapped at its blanks.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "gui/controls/text.h"
#include "gui/display.h"
#include "gui/font.h"
#include "gui/font_store.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"

namespace {

CString TextOf(int64_t characters, bool blanks) {
  static const wchar_t kLetters[] = L"thequickbrownfoxjumpsoverthelazydog";
  CString text;
  for (int64_t i = 0; i < characters; ++i) {
    const bool blank = blanks && i % 7 == 6;
    text.AppendChar(blank ? L' ' : kLetters[i % (sizeof kLetters / sizeof kLetters[0] - 1)]);
  }
  return text;
}

void Wrap(benchmark::State& state, uint32_t flags, bool blanks) {
  // The built-in fonts are made on the display.
  EScreenDevice display;
  display.Open(EScreenConfig{}, nullptr);
  SetDisplay(&display);
  CeFontStore store;
  store.SetDefaultFont(GetBuiltinFont0());
  GetAppContext().m_pFontStore = &store;
  {
    CeText control;
    control.m_rcWnd = efcRect{0, 0, 300, 40};
    control.m_dwCreateFlags = CE_TEXT_WRAP | flags;
    control.m_strText = TextOf(state.range(0), blanks);
    for (auto _ : state) {
      control.SplitRows();
      benchmark::DoNotOptimize(control.GetRowCount());
    }
    state.counters["rows"] = control.GetRowCount();
  }
  GetAppContext().m_pFontStore = nullptr;
  FreeBuiltinFonts();
  ClearDisplay();
}

void BM_WrapBreakAnywhere(benchmark::State& state) {
  if (state.range(0) == 4000) tovali::bench::SetBudgetMicroseconds(state, 100);
  Wrap(state, CE_TEXT_BREAK_ANYWHERE, false);
}
BENCHMARK(BM_WrapBreakAnywhere)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_WrapAtBlanks(benchmark::State& state) { Wrap(state, 0, true); }
BENCHMARK(BM_WrapAtBlanks)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
