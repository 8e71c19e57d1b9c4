// A top list of 1000 entries, the most the client keeps, read from its reply
// body and written as the trainer's list items: what a player waits for
// after the download. Budget 2 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "online/web_score.h"
#include "resources/ini_parser.h"

namespace {

void BM_TopListOf1000Entries(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 2000);
  std::wstring body = L"VER-1.0;\r\nOK\r\n500\r\n";
  for (int place = 1; place <= 1000; ++place) {
    body += std::to_wstring(place) + L";" + std::to_wstring(place) + L";" + std::to_wstring(place % 4) + L";" +
            std::to_wstring(100000 - place) + L";Player number " + std::to_wstring(place) + L";\r\n";
  }
  CString text(body.c_str());
  CeIniParser store;
  int file = store.NewFile(0, -1);
  SIniSectionInfo* layout = store.GetSection(store.AddSection(file, "highscores_games_trainer_info", 512));
  for (const char* key : {"1_type", "2_type", "3_type", "4_type", "5_type", "6_type", "7_type", "8_type",
                          "c3_type", "c4_type", "c5_type", "c6_type"}) {
    layout->SetValue(key, "1 1 0 0 -1 40 0 0");
  }
  layout->SetValue("dif_0", "Easy");
  layout->SetValue("short_points", "1");
  SIniSectionInfo* items = store.GetSection(store.AddSection(file, "hs_trainer_info", 1024));
  SDownloadInfo info{0, 1, 110};
  int32_t count = 0;
  for (auto _ : state) {
    STopListReply reply;
    ParseTopListBody(text, &reply);
    count = FillTopListSection(std::move(reply), *layout, info, items);
  }
  state.counters["items"] = count;
}
BENCHMARK(BM_TopListOf1000Entries)->Unit(benchmark::kMillisecond);

}  // namespace
