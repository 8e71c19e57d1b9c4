// What an AntHead player waits for, measured on the shipped game: a new
// board generated to its level record's quotas and placed (the most
// demanding record of the shipped layout, within 25 us), and the full repaint
// of the game window after a right pick on the busiest board (the hard
// level's creatures drawn into the background, the bar's features, the blit
// to the screen; within 0.6 ms). The plain blit of the same window is measured
// beside it, so the ratio shows what the creatures cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/application.h"
#include "gui/display.h"
#include "bench/bench_support.h"
#include "bench/shipped_games.h"
#include "games/anthead/anthead_game_wnd.h"
#include "gui/raw_image.h"
#include "gui/sprite.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

namespace {

// The shipped AntHead window at the hard difficulty.
struct ShippedGame : tovali::bench::ShippedGameWindow<CAntHead_GameWnd> {
  ShippedGame()
      : ShippedGameWindow(TOVALI_ANTHEAD_BENCH_RES_DIR, "ant_head_game_field", IDW_ANT_HEAD_GAME_WND,
                          [](ShippedGameWindow& shipped) {
                            return std::make_unique<CAntHead_GameWnd>([&shipped] { return shipped.Random(); });
                          }) {}
};

// Starts the shipped record with the most creatures, then the highest
// quotas, as the board's level.
void UseWorstRecord(CAntHead_FieldModel& board, const SIniSectionInfo* field) {
  int32_t worst[2] = {-1, -1};  // creatures, quotas
  bool worstAssessment = false;
  int32_t worstDifficulty = 0;
  for (bool assessment : {false, true}) {
    board.SetLevelSource(field, assessment);
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
      if (board.InitLevel(difficulty) != 0) continue;
      const int32_t* q = board.m_QaGenVar;
      const int32_t score[2] = {board.m_GenVar[2], q[0] + q[1] + q[2] + q[3]};
      if (score[0] > worst[0] || (score[0] == worst[0] && score[1] > worst[1])) {
        worst[0] = score[0];
        worst[1] = score[1];
        worstAssessment = assessment;
        worstDifficulty = difficulty;
      }
    }
  }
  board.SetLevelSource(field, worstAssessment);
  board.InitLevel(worstDifficulty);
}

void BM_AntHeadBoardWorstShippedRecord(benchmark::State& state) {
  ShippedGame shipped;
  if (!shipped.Ready(state)) return;
  CAntHead_FieldModel& board = shipped.game->Model().Field();
  UseWorstRecord(board, GetGamesIni().FindSection("ant_head_game_field"));
  for (auto _ : state) {
    board.m_nFieldsLeft = 2;
    board.GenerateField();
    benchmark::DoNotOptimize(board.ItemCount());
  }
  state.counters["creatures"] = board.m_GenVar[2];
  tovali::bench::SetBudgetMicroseconds(state, 25);
}
BENCHMARK(BM_AntHeadBoardWorstShippedRecord);

void BM_AntHeadRepaintBusiestBoard(benchmark::State& state) {
  ShippedGame shipped;
  if (!shipped.Ready(state)) return;
  E2DSurface* screen = shipped.display.GetBackSurface();
  CAntHead_GameWnd& game = *shipped.game;
  game.Paint(screen, 0, 96, 0);  // the bodies are cached from the first board on
  for (auto _ : state) {
    game.Field()->RequestRepaint();
    game.Paint(screen, 0, 96, 0);
    benchmark::ClobberMemory();
  }
  state.counters["creatures"] = game.Model().Field().ItemCount();
  tovali::bench::SetBudgetMicroseconds(state, 600);
}
BENCHMARK(BM_AntHeadRepaintBusiestBoard);

// The same window with nothing to draw again: one blit of its background.
void BM_AntHeadBlitOnly(benchmark::State& state) {
  ShippedGame shipped;
  if (!shipped.Ready(state)) return;
  E2DSurface* screen = shipped.display.GetBackSurface();
  shipped.game->Paint(screen, 0, 96, 0);
  for (auto _ : state) {
    shipped.game->Paint(screen, 0, 96, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AntHeadBlitOnly);

}  // namespace
