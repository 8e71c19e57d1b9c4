// The Sudoku engine: the full solve a bank puzzle gets at every level start
// (uniqueness included) over the shipped bank's hard puzzles, and rated
// generation of levels 0 and 1 beside a reference generator making the same
// number of puzzles at its nearest level. And what a player pays when the
// whole board is repainted: a hard bank puzzle with nine pencil marks in
// every open cell, the keyboard cursor and the bottom bar, drawn with the
// shipped pictures, within 1 millisecond.
#include <benchmark/benchmark.h>

#include <qqwing.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/application.h"
#include "bench/bench_support.h"
#include "bench/shipped_games.h"
#include "games/sudoku/sudoku_board_wnd.h"
#include "games/sudoku/sudoku_bottom.h"
#include "games/sudoku/sudoku_game_wnd.h"
#include "games/sudoku/sudoku_puzzle.h"
#include "games/sudoku/sudoku_random.h"
#include "games/sudoku/sudoku_rules.h"
#include "tools/sudoku/sudoku_tool_support.h"

namespace {

const std::string kLayoutDir = TOVALI_BENCH_LAYOUT_DIR;

std::vector<CSudokuCart> HardPuzzles() {
  std::vector<CSudokuCart> puzzles;
  auto layout = sudoku_tool::LoadLayout(kLayoutDir + "sudoku_bank.ini");
  if (!layout) return puzzles;
  for (int level = 2; level <= 3; ++level) {
    char name[48];
    std::snprintf(name, sizeof(name), "%d_global", level);
    const SIniSectionInfo* global = layout->FindSection(name);
    int count = global ? global->GetInt("puzzles_count", 0) : 0;
    for (int number = 1; number <= count; ++number) {
      std::snprintf(name, sizeof(name), "%d_puzzle%d", level, number);
      CSudokuCart board;
      if (board.LoadFromSection(layout->FindSection(name)) == 0) puzzles.push_back(board);
    }
  }
  return puzzles;
}

// The solve keeps its human-style pass (slicing, singles, subsets, line-box)
// in front of the search: the bank's rating counters are its counts, so it
// cannot be a search alone. With the search taking the cell with the fewest
// digits first and the passes not repeating a scan on an unchanged board,
// it takes about 57 us a puzzle on a quiet machine (8 cores at 2 GHz), 0.6
// of what it took with a row-major search; a level start pays it once.
void BM_SudokuSolveFull(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 65);
  static const std::vector<CSudokuCart> puzzles = HardPuzzles();
  if (puzzles.empty()) {
    state.SkipWithError("no bank puzzles");
    return;
  }
  CSudokuPuzzle puzzle;
  size_t next = 0;
  for (auto _ : state) {
    puzzle.m_CellsField = puzzles[next];
    next = (next + 1) % puzzles.size();
    benchmark::DoNotOptimize(puzzle.SolveFull());
  }
  state.counters["puzzles"] = static_cast<double>(puzzles.size());
}
BENCHMARK(BM_SudokuSolveFull);

void GenerateOurs(benchmark::State& state, int level) {
  tovali::bench::SetMaxRatio(state, 1.0);
  auto layout = sudoku_tool::LoadLayout(kLayoutDir + "sudoku_rules.ini");
  CSudokuRules rules(layout.get());
  CSudokuSeededRandom random(12345);
  CSudokuPuzzle puzzle;
  for (auto _ : state) benchmark::DoNotOptimize(GeneratePuzzle(&rules, level, &puzzle, random));
}

// The reference generator's own loop for a wanted difficulty: generate,
// rate by solving with history, repeat until the rating matches.
void GeneratePeer(benchmark::State& state, qqwing::SudokuBoard::Difficulty wanted) {
  std::srand(12345);
  qqwing::SudokuBoard board;
  board.setRecordHistory(true);
  for (auto _ : state) {
    for (;;) {
      board.generatePuzzleSymmetry(qqwing::SudokuBoard::RANDOM);
      board.solve();
      if (board.getDifficulty() == wanted) break;
    }
  }
}

void BM_SudokuGenerateLevel0_Ours(benchmark::State& state) { GenerateOurs(state, 0); }
void BM_SudokuGenerateLevel0_Peer(benchmark::State& state) { GeneratePeer(state, qqwing::SudokuBoard::SIMPLE); }
void BM_SudokuGenerateLevel1_Ours(benchmark::State& state) { GenerateOurs(state, 1); }
void BM_SudokuGenerateLevel1_Peer(benchmark::State& state) { GeneratePeer(state, qqwing::SudokuBoard::EASY); }
BENCHMARK(BM_SudokuGenerateLevel0_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SudokuGenerateLevel0_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SudokuGenerateLevel1_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SudokuGenerateLevel1_Peer)->Unit(benchmark::kMillisecond);

void BM_SudokuRepaintBoardWithAllPencilMarks(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 1000);
  tovali::bench::ShippedGamesScreen shipped(TOVALI_SUDOKU_BENCH_RES_DIR);
  CeWnd root;
  root.Create(1, efcRect{0, 0, 480, 800}, nullptr, 0);
  SetRootWnd(&root);
  auto* game = new CSudokuGameWnd;
  CSudokuSeededRandom random(7);
  if (!shipped.Opened() || game->Create(IDW_SUDOKU_GAME, efcRect{0, 96, 480, 800}, &root, 0) != 0 ||
      game->Board()->Puzzle().LoadBankPuzzle(&GetGamesIni(), 2, 1, random) != 0) {
    state.SkipWithError("the shipped games archive or Sudoku's layout cannot be loaded (build the archives first)");
  } else {
    CSudokuGameField* board = game->Board();
    for (int32_t i = 0; i < 81; ++i) {
      CSudokuCell& cell = board->Puzzle().m_CellsField.CellAt(i);
      if (!cell.IsOpen()) continue;
      for (int32_t digit = 1; digit <= 9; ++digit) cell.AddCandidate(digit);
    }
    board->Theme().m_Selection = efcPoint{0, 2};
    board->Theme().m_bCursorShown = true;
    game->Bottom()->SetMode(1, 2);
    E2DSurface* screen = shipped.Screen();
    const efcRect whole{0, 0, 480, 800};
    // PaintTree takes the parent's origin: both are children of the game
    // window at (0, 96), and the bar's own offset added twice would put it
    // below the screen, where nothing of it is drawn.
    for (auto _ : state) {
      board->PaintTree(screen, 0, 96, &whole, 0);
      game->Bottom()->PaintTree(screen, 0, 96, &whole, 0);
      benchmark::ClobberMemory();
    }
  }
  game->DeleteWnd();
  FlushDestroyQueue();
  SetRootWnd(nullptr);
}
BENCHMARK(BM_SudokuRepaintBoardWithAllPencilMarks);

}  // namespace
