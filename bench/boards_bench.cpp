// Numbers and Znax: what a player pays for when a board is made and when a
// field repaints (a Pairs deal is a shuffle of at most 48 cards, too cheap to
// budget). Numbers: a new hard board with its first target choice within
// 10 us; a full repaint of a hard field, shipped pictures, with digits
// vanishing and the floating score text shown, within 0.5 ms. Znax: a new board
// and a refill after a large removal with the shipped hard record, within
// 0.2 and 0.03 ms, since a refill happens between two ticks of play.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/application.h"
#include "bench/bench_support.h"
#include "bench/shipped_games.h"
#include "games/numbers/numbers_field.h"
#include "games/znax/znax_board.h"
#include "gui/display.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "tests/games/game_fixtures.h"

namespace {

int32_t NextDraw(uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return static_cast<int32_t>((seed >> 16) & 0x7FFF);
}

// The display, the shipped games archive and layout set, and a root window,
// as the program has them when a game runs; undone at the end.
class ShippedGames {
 public:
  ShippedGames() {
    EScreenConfig config;
    if (display_.Open(config, nullptr) != 0) return;
    SetDisplay(&display_);
    std::string error;
    std::unique_ptr<CeIniParser> layouts = tovali::test::BuiltGamesLayout(&error);
    const std::string path = tovali::test::BuiltArchivePath("Games_R_480x800.erc");
    if (layouts == nullptr || GetGamesIni().CopyAllSectionsFrom(layouts.get(), -1) < 0 ||
        GetAppContext().m_Resource.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0) < 0)
      return;
    root_.Create(0, efcRect{0, 0, 480, 800}, nullptr, 0);
    SetRootWnd(&root_);
    ready_ = true;
  }
  ~ShippedGames() { tovali::bench::CloseShippedGameWorld(); }
  bool Ready(benchmark::State& state) const {
    if (!ready_) state.SkipWithError("the shipped games archive cannot be read (build the archives first)");
    return ready_;
  }
  CeWnd& Root() { return root_; }
  E2DSurface* Screen() { return display_.GetBackSurface(); }

 private:
  EScreenDevice display_;
  CeWnd root_;
  bool ready_ = false;
};

// ---- Numbers

void BM_NumbersNewHardBoard(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 10);
  uint32_t seed = 7;
  CNumbers_Board board([&seed] { return NextDraw(seed); });
  int64_t targets = 0;
  for (auto _ : state) {
    board.InitLevel(2);
    targets += board.FindNextItem() == 0 ? board.GetTargetDigit() : 0;
  }
  benchmark::DoNotOptimize(targets);
}
BENCHMARK(BM_NumbersNewHardBoard);

void BM_NumbersRepaintHardFieldWithVanishingDigits(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 500);
  ShippedGames games;
  if (!games.Ready(state)) return;
  uint32_t seed = 11;
  auto field = std::make_unique<CNumbers_GameField>([&seed] { return NextDraw(seed); });
  if (field->CreateFromLayout(IDW_NUMBERS_FIELD, nullptr, &games.Root(), 0) != 0) {
    state.SkipWithError("Numbers' field cannot be made from the shipped layout");
    return;
  }
  field->StartLevel(2, 1);
  // The busiest moment: a block of digits vanishing, the score text on.
  CNumbers_Board& board = field->Board();
  board.MoveCursorToCell(4, 0);
  for (int32_t column = 3; column <= 5; ++column) {
    SNumbersCell& cell = board.Cell(column, 1);
    cell.level = 6;
    cell.step = 4;
    cell.flags |= NUMBERS_CELL_VANISH;
  }
  field->ShowScoreText(4 * field->CellWidth(), field->CellHeight(), 600);
  E2DSurface* screen = games.Screen();
  for (auto _ : state) {
    field->Paint(screen, field->m_rcWnd.left, 96 + field->m_rcWnd.top, 0);
    benchmark::ClobberMemory();
  }
  field->DeleteWnd();
  field.release();
}
BENCHMARK(BM_NumbersRepaintHardFieldWithVanishingDigits);

// ---- Znax

std::unique_ptr<CZnaxBoard> HardZnaxBoard(benchmark::State& state, std::unique_ptr<CeIniParser>* games) {
  std::string error;
  *games = tovali::test::BuiltGamesLayout(&error);
  const SIniSectionInfo* field = *games ? (*games)->FindSection("znax_game_field") : nullptr;
  if (field == nullptr) {
    state.SkipWithError(error.empty() ? "no znax_game_field in the archives" : error.c_str());
    return nullptr;
  }
  auto seed = std::make_shared<uint32_t>(5);
  auto board = std::make_unique<CZnaxBoard>([seed] { return NextDraw(*seed); });
  if (board->ReadLayout(field, &error) != 0) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  board->SetCellSize(52, 52);
  board->InitLevel(2);
  return board;
}

void BM_ZnaxNewHardBoard(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 200);
  std::unique_ptr<CeIniParser> games;
  std::unique_ptr<CZnaxBoard> board = HardZnaxBoard(state, &games);
  if (!board) return;
  for (auto _ : state) {
    board->ResetCells();
    board->GenerateLevel(1);
    benchmark::DoNotOptimize(board->Cell(0, 0).value);
  }
}
BENCHMARK(BM_ZnaxNewHardBoard)->Unit(benchmark::kMicrosecond);

void BM_ZnaxRefillHalfTheHardBoard(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 30);
  std::unique_ptr<CeIniParser> games;
  std::unique_ptr<CZnaxBoard> board = HardZnaxBoard(state, &games);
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
