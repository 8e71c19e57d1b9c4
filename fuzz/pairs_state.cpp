// Fuzz target: Pairs' saved run, restored into a board of the shipped
// difficulties and templates at a run's difficulty (by the input's length).
// A restored run is played to its end by a player who remembers every card,
// with a mismatch now and then; it must end within its fields and its
// results panel must add up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/run_judge.h"
#include "fuzz/saved_section.h"
#include "fuzz/shipped_layout.h"
#include "games/pairs/pairs_board.h"

namespace {

// A face-down card of the kind (any face-down card when none is left).
bool FindPartner(const CPairsBoard& board, int32_t kind, efcPoint* card) {
  bool found = false;
  for (int32_t at = kPairsRows * kPairsColumns - 1; at >= 0; --at) {
    const SPairsCard& candidate = board.Card(at % kPairsColumns, at / kPairsColumns);
    if (candidate.state != PAIRS_CLOSED || (found && candidate.kind != kind)) continue;
    *card = {at % kPairsColumns, at / kPairsColumns};
    found = true;
    if (candidate.kind == kind) return true;
  }
  return found;
}

// Two face-down cards: of one kind, or of two kinds for a mismatch.
bool FindCards(const CPairsBoard& board, bool mismatch, efcPoint cards[2]) {
  for (int32_t a = 0; a < kPairsRows * kPairsColumns; ++a) {
    const SPairsCard& first = board.Card(a % kPairsColumns, a / kPairsColumns);
    if (first.state != PAIRS_CLOSED) continue;
    for (int32_t b = a + 1; b < kPairsRows * kPairsColumns; ++b) {
      const SPairsCard& second = board.Card(b % kPairsColumns, b / kPairsColumns);
      if (second.state != PAIRS_CLOSED || (second.kind == first.kind) == mismatch) continue;
      cards[0] = {a % kPairsColumns, a / kPairsColumns};
      cards[1] = {b % kPairsColumns, b / kPairsColumns};
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovali::fuzz;
  CeIniParser store;
  SIniSectionInfo* section = SavedSection(store, data, size);
  if (!section) return 0;
  CPairsBoard board(FixedRandom(1));
  CeIniParser profile;
  profile.NewFile(0, -1);
  board.SetStores(&ShippedStore("pairs"), &profile);
  board.SetKindCount(ShippedSection("pairs", "pairs_items")->GetInt("items_count", 0));
  board.SetGameOverDelay(30);
  const int32_t difficulty = static_cast<int32_t>(size % 3);
  board.InitLevel(difficulty);
  if (board.LoadState(section) != 1) return 0;
  // Two fields of 48 cards at most, a mismatch every fifth pair and its
  // closing delay: far fewer ticks than this.
  constexpr int32_t kMostTicks = 20000;
  int32_t pairs = 0;
  for (int32_t tick = 0; tick < kMostTicks && !board.IsGameOver(); ++tick) {
    efcPoint cards[2];
    if (board.OpenItems().size() % 2 == 1) {
      // A card up alone (a restored one): its partner goes up beside it.
      const efcPoint up = board.OpenItems().back();
      if (FindPartner(board, board.Card(up.x, up.y).kind, &cards[0])) board.OpenCard(cards[0].x, cards[0].y);
    } else if (board.OpenItems().empty() && FindCards(board, ++pairs % 5 == 0, cards)) {
      board.OpenCard(cards[0].x, cards[0].y);
      board.OpenCard(cards[1].x, cards[1].y);
    }
    board.Tick();
  }
  JudgeEnded(board.IsGameOver());
  JudgeResults(*ShippedSection("pairs", "pairs_show_results"), board.Result(), difficulty);
  board.SaveState(section);
  return 0;
}
