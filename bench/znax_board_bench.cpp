// Znax's generator with the shipped hard record, read from the archives the
// build made: a new board and a refill after a large removal must both cost
// far less than a frame, since a refill happens between two ticks of play.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "foundation/date_time.h"
#include "games/znax/znax_board.h"
#include "tests/games/game_fixtures.h"

namespace {

std::unique_ptr<CZnaxBoard> HardBoard(benchmark::State& state, std::unique_ptr<CeIniParser>* games) {
  std::string error;
  *games = tovali::test::BuiltGamesLayout(&error);
  const SIniSectionInfo* field = *games ? (*games)->FindSection("znax_game_field") : nullptr;
  if (field == nullptr) {
    state.SkipWithError(error.empty() ? "no znax_game_field in the archives" : error.c_str());
    return nullptr;
  }
  auto board = std::make_unique<CZnaxBoard>([] { return Random(); });
  if (board->ReadLayout(field, &error) != 0) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  board->SetCellSize(52, 52);
  board->InitLevel(2);
  return board;
}

void BM_ZnaxNewHardBoard(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 1000);
  std::unique_ptr<CeIniParser> games;
  std::unique_ptr<CZnaxBoard> board = HardBoard(state, &games);
  if (!board) return;
  for (auto _ : state) {
    board->ResetCells();
    board->GenerateLevel(1);
    benchmark::DoNotOptimize(board->Cell(0, 0).value);
  }
}
BENCHMARK(BM_ZnaxNewHardBoard)->Unit(benchmark::kMicrosecond);

void BM_ZnaxRefillHalfTheHardBoard(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 1000);
  std::unique_ptr<CeIniParser> games;
  std::unique_ptr<CZnaxBoard> board = HardBoard(state, &games);
  if (!board) return;
  for (auto _ : state) {
    for (int32_t row = 0; row < board->Height() / 2; ++row) {
      for (int32_t column = 0; column < board->Width(); ++column) board->Cell(column, row).value = kZnaxEmpty;
    }
    board->GenerateLevel(0);
    benchmark::DoNotOptimize(board->Cell(0, 0).value);
  }
}
BENCHMARK(BM_ZnaxRefillHalfTheHardBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
