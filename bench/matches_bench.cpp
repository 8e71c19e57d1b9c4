// What a Matches player pays for: on each accept, the check of the board
// against every solution, its mirrors and quarter turns, on the shipped
// level with the most solutions and a board that matches none of them (the
// whole list is compared), budget 5 microseconds; and a full repaint of the
// game window built from the shipped archives with a busy board (a match on
// every position of the lattice, the cursor shown, the mini-map drawn),
// budget 1 millisecond.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/application.h"
#include "bench/bench_support.h"
#include "tests/support/headless_program.h"
#include "games/matches/matches_board.h"
#include "games/matches/matches_windows.h"
#include "gui/display.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "tests/games/game_fixtures.h"
#include "tests/resources/resource_fixtures.h"

namespace {

void BM_MatchesCheckSolutionOfTheBusiestLevel(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 5);
  std::string error;
  std::unique_ptr<CeIniParser> games = tovali::test::BuiltGamesLayout(&error);
  if (!games) {
    state.SkipWithError(error.c_str());
    return;
  }
  int32_t bestDifficulty = 0;
  int32_t bestLevel = 1;
  size_t most = 0;
  for (int32_t d = 0; d < 3; ++d) {
    for (int32_t n = 1;; ++n) {
      const SIniSectionInfo* section = games->FindSection(("matches_d" + std::to_string(d) + "_lev_" + std::to_string(n)).c_str());
      SMatchesLevel level;
      if (!section || !DecodeMatchesLevel(*section, &level, nullptr)) break;
      if (level.solutions.size() > most) {
        most = level.solutions.size();
        bestDifficulty = d;
        bestLevel = n;
      }
    }
  }
  SMatchesBoardOptions options;
  options.maxMoves = {1 << 30, 1 << 30, 1 << 30};
  MatchesBoard board(games.get(), options, [] { return 0; });
  if (board.InitLevel(bestDifficulty, bestLevel) != 0) {
    state.SkipWithError("level does not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(board.CheckSolution());
  state.counters["solutions"] = benchmark::Counter(static_cast<double>(most));
}
BENCHMARK(BM_MatchesCheckSolutionOfTheBusiestLevel);

// A level whose start fills the whole lattice, beside the shipped ones.
std::string BusyLevel() {
  std::string text = "[matches_d0_lev_999]\n";
  const char* const rows[] = {"|/-(v)<\\|/-(v", "/-(v)<\\|/-(v)"};
  for (int y = 0; y < kMatchesGridSize; ++y) text += "b" + std::to_string(y) + " = " + rows[y % 2] + "\n";
  return text + "add = 1\ndel = 1\nmips = 1\ntask = t\nsolution_count = 1\ns0_6 = ......|......\n";
}

void BM_MatchesRepaintBusyField(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 1000);
  tovali::test::ResetProgramWorld();
  EScreenDevice display;
  display.Open(EScreenConfig{}, nullptr);
  SetDisplay(&display);
  std::string error;
  const std::string resources = tovali::test::BuiltArchivePath("Games_R_480x800.erc");
  const std::string busy = tovali::test::RecordImage(BusyLevel());
  if (GetAppContext().m_Resource.AddArchive(tovali::test::Wide(resources).c_str(), 0) < 0 ||
      !tovali::test::AddBuiltLayouts("Games_R_480x800.erc", &GetGamesIni(), &error) ||
      GetGamesIni().AddFileFromMemory(tovali::test::OwnedCopy(busy), static_cast<int32_t>(busy.size()), L"busy", 3) <
          0) {
    state.SkipWithError(error.empty() ? "the shipped games archive cannot be read" : error.c_str());
    tovali::test::ResetProgramWorld();
    return;
  }
  CeWnd root;
  root.Create(1, efcRect{0, 0, 480, 800}, nullptr, 0);
  SetRootWnd(&root);
  auto game = std::make_unique<CMatches_GameWnd>([] { return 0; });
  if (game->Create(IDW_MATCHES_GAME_WND, efcRect{0, 96, 480, 800}, &root, 0) != 0 ||
      game->Board().InitLevel(0, 999) != 0 || game->Board().Items().size() != 169u) {
    state.SkipWithError("the game window or the busy level could not be made");
  } else {
    // The cursor shows while nothing is chosen.
    game->Board().MoveCursor(1, 0);
    E2DSurface* screen = display.GetBackSurface();
    const efcRect whole{0, 0, 480, 800};
    for (auto _ : state) {
      root.Invalidate();
      root.PaintDirty(screen, 0, 0, &whole, 0);
      benchmark::ClobberMemory();
    }
  }
  game.reset();
  FlushDestroyQueue();
  SetRootWnd(nullptr);
  tovali::test::ResetProgramWorld();
}
BENCHMARK(BM_MatchesRepaintBusyField)->Unit(benchmark::kMicrosecond);

}  // namespace
