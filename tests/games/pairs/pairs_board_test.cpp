// Pairs' board: the deal, turning cards, the pair check and the count of
// wrong pairs, the last pair, the end of a field and of a run, the template
// rotation kept per difficulty, the level data checks and the saved board.
#include "games/pairs/pairs_board.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/results_check.h"
#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

namespace {

using tovali::test::EditableSection;
using tovali::test::EmptyProfile;
using tovali::test::EmptySection;
using tovali::test::LayoutFromText;
using tovali::test::SectionFromText;
using tovali::test::TestRandom;

// Easy: three templates of 8 cards (two kinds, two pairs each); medium and
// hard one template each.
std::string Levels(const std::string& easyKeys = "") {
  // The first record of a key counts: the test's own keys come first.
  return "[pairs_easy_lev]\n" + easyKeys + R"(m_nPairsClosingDelay = 5
m_nMaxOpenItems = 3
m_nGenPairsTypeCount = 2
m_nLevelCost = 3000
m_nWrongPairCost = -50
m_nFreeLooksCount = 1
m_nFieldsInTraining = 2
[pairs_med_lev]
m_nGenPairsTypeCount = 3
[pairs_hard_lev]
m_nGenPairsTypeCount = 6
[pairs_levels]
easy = 2
medium = 0
hard = 0
[pairs_lev_l0_0]
row_1 = ****..
row_2 = ****..
[pairs_lev_l0_1]
row_3 = ..****
row_4 = ..****
[pairs_lev_l0_2]
row_7 = ******
row_8 = .*..*.
[pairs_lev_l1_0]
row_1 = ******
row_2 = ******
[pairs_lev_l2_0]
row_1 = ******
row_2 = ******
row_3 = ******
row_4 = ******
row_5 = ******
row_6 = ******
row_7 = ******
row_8 = ******
)";
}

// Test harness for one board: a seeded random source, a layout parsed from Levels(easyKeys), an
// empty profile and the board itself. The members are built in declaration order, so random exists
// before board's initializer asks it for random.Source(); moving board above random would hand the
// board a source from an unconstructed object.
struct Board {
  // easyKeys go at the head of the easy section, so they override its defaults. No level is dealt
  // here: each test calls InitLevel with the difficulty it wants.
  explicit Board(const std::string& easyKeys = "", int32_t kinds = 4, uint32_t seed = 7)
      : random(seed), layout(LayoutFromText(Levels(easyKeys))), profile(EmptyProfile()), board(random.Source()) {
    board.SetStores(layout.get(), profile.get());
    board.SetKindCount(kinds);
    // A field ends 3 ticks after its last pair is solved, which is the FieldEndCountdown() of 3
    // that the tests expect.
    board.SetGameOverDelay(3);
  }
  // Cards in reading order, by kind.
  std::map<int32_t, std::vector<efcPoint>> ByKind() const {
    // Walks rows, then columns, so each kind's places come in reading order. Empty places are
    // skipped. The std::map keeps kinds sorted, so begin() is always the lowest kind dealt.
    std::map<int32_t, std::vector<efcPoint>> kinds;
    for (int32_t row = 0; row < kPairsRows; ++row) {
      for (int32_t column = 0; column < kPairsColumns; ++column) {
        const SPairsCard& card = board.Card(column, row);
        if (card.state != PAIRS_EMPTY) kinds[card.kind].push_back(efcPoint{column, row});
      }
    }
    return kinds;
  }
  // Two cards of different kinds and two of one kind.
  std::pair<efcPoint, efcPoint> Mismatch() const {
    // Takes the first card of the lowest kind and the first card of the next kind. This needs at
    // least two kinds on the field, as the easy level's m_nGenPairsTypeCount of 2 gives.
    auto kinds = ByKind();
    return {kinds.begin()->second[0], std::next(kinds.begin())->second[0]};
  }
  bool Open(efcPoint at) { return board.OpenCard(at.x, at.y); }
  void Tick(int32_t ticks = 1) {
    for (int32_t i = 0; i < ticks; ++i) board.Tick();
  }
  int32_t State(efcPoint at) const { return board.Card(at.x, at.y).state; }
  // Solves every pair left, as a player with a perfect memory would.
  void SolveField() {
    // Pairs each kind's places two at a time: with four easy places a kind gives (0,1) and (2,3).
    // Tick(2) spends one tick turning the cards and one solving them, as
    // MatchingPairIsSolvedAtTheTickAfterBothAreUp shows. Pairs already solved are skipped.
    for (const auto& [kind, places] : ByKind()) {
      for (size_t i = 0; i + 1 < places.size(); i += 2) {
        if (State(places[i]) == PAIRS_SOLVED) continue;
        Open(places[i]);
        Open(places[i + 1]);
        Tick(2);
      }
    }
  }

  TestRandom random;
  std::unique_ptr<CeIniParser> layout;
  std::unique_ptr<CeIniParser> profile;
  CPairsBoard board;
};

TEST(PairsBoard, DealPutsPairsOfTheFieldsKindsOnTheTemplatesPlaces) {
  Board b;
  b.board.InitLevel(0);
  EXPECT_EQ(b.board.m_nNextTemplateIdx, 0);
  // Template l0_0 has rows row_1 and row_2 with "****", so 2 × 4 = 8 places. The rows land at y 0
  // and 1 and the stars at x 0 to 3.
  EXPECT_EQ(b.board.m_nClosedItemsLeft, 8);
  const auto kinds = b.ByKind();
  ASSERT_EQ(kinds.size(), 2u) << "m_nGenPairsTypeCount kinds";
  for (const auto& [kind, places] : kinds) {
    EXPECT_GE(kind, 1);
    EXPECT_LE(kind, 4);
    // 8 cards over 2 kinds gives 4 cards, two pairs, of each kind.
    EXPECT_EQ(places.size(), 4u) << "two pairs of each kind, the kinds taken in turn";
    for (const efcPoint& at : places) {
      EXPECT_LT(at.y, 2) << "only the template's places get cards";
      EXPECT_LT(at.x, 4);
      EXPECT_EQ(b.board.Card(at.x, at.y).look, kind - 1);
    }
  }
}

TEST(PairsBoard, EveryKindCanBeDealtAndOneKindDealsWithoutFault) {
  // Drawn modulo the pool's length, so the last kind comes up too, and a
  // single kind is no division by zero.
  std::set<int32_t> seen;
  // Sixty seeds, each dealing the easy field from a pool of 4 kinds. Together they must cover
  // every kind from 1 to 4, so the last kind in the pool can be drawn.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    Board b("", 4, seed);
    b.board.InitLevel(0);
    for (const auto& entry : b.ByKind()) seen.insert(entry.first);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3, 4}));

  // With a single kind, the hard template (8 rows of "******", 48 places) asks for 6 kinds. Every
  // card still gets kind 1.
  Board single("", 1);
  single.board.InitLevel(2);
  const auto kinds = single.ByKind();
  ASSERT_EQ(kinds.size(), 1u);
  EXPECT_EQ(kinds.at(1).size(), 48u) << "more kinds asked than exist: the one kind again";
}

TEST(PairsBoard, MatchingPairIsSolvedAtTheTickAfterBothAreUp) {
  Board b;
  b.board.InitLevel(0);
  const auto kinds = b.ByKind();
  const efcPoint first = kinds.begin()->second[0];
  const efcPoint second = kinds.begin()->second[1];
  ASSERT_TRUE(b.Open(first));
  ASSERT_TRUE(b.Open(second));
  // Right after both are opened, the cards are still turning. Further taps on them are refused.
  EXPECT_EQ(b.State(first), PAIRS_OPENING);
  EXPECT_FALSE(b.Open(first)) << "a card turned up is not turned again";
  b.Tick();
  EXPECT_EQ(b.State(first), PAIRS_OPENED);
  b.Tick();
  EXPECT_EQ(b.State(first), PAIRS_SOLVED);
  EXPECT_EQ(b.State(second), PAIRS_SOLVED);
  // Two of the 8 cards are solved, so 6 stay closed and one right pair is counted.
  EXPECT_EQ(b.board.m_nClosedItemsLeft, 6);
  EXPECT_EQ(b.board.m_nRightPairsCount, 1);
  EXPECT_TRUE(b.board.OpenItems().empty());
}

TEST(PairsBoard, MismatchCountsOnlyAfterTheFreeLooksAndOnlyOnce) {
  struct Case {
    const char* name;
    const char* freeLooks;
    int32_t looksBefore;  // times each card was seen and turned back first
    int32_t wrong;
  } cases[] = {
      {"first look of both is free", "", 0, 0},
      {"both seen before", "", 1, 1},
      {"no free look: counted once though it waits 5 ticks", "m_nFreeLooksCount = 0\n", 0, 1},
      {"two free looks: the second look is still free", "m_nFreeLooksCount = 2\n", 1, 0},
      {"two free looks: the third counts", "m_nFreeLooksCount = 2\n", 2, 1},
  };
  for (const Case& c : cases) {
    Board b(c.freeLooks);
    b.board.InitLevel(0);
    const auto [one, other] = b.Mismatch();
    // Repeats the same mismatch looksBefore + 1 times. The counter is reset before each round, so
    // the check after the loop sees only the last round's mismatch.
    for (int32_t look = 0; look <= c.looksBefore; ++look) {
      b.board.m_nWrongPairsCount = 0;
      ASSERT_TRUE(b.Open(one)) << c.name;
      ASSERT_TRUE(b.Open(other)) << c.name;
      // One tick for turning plus 4 of the 5 ticks of m_nPairsClosingDelay. The pair is still up,
      // and in the "no free look" case it has already been judged once.
      b.Tick(1 + 4);  // opening, then the closing delay but one
      EXPECT_EQ(b.State(one), PAIRS_OPENED) << c.name;
      b.Tick();  // the delay is over; the closing lasts a tick here
      EXPECT_EQ(b.State(one), PAIRS_CLOSED) << c.name;
    }
    EXPECT_EQ(b.board.m_nWrongPairsCount, c.wrong) << c.name;
    if (c.wrong > 0) {
      // After a mismatch that counts, the test expects the card's look count to start again at 1
      // rather than keep growing.
      EXPECT_EQ(b.board.Card(one.x, one.y).openCount, 1) << c.name << ": the looks count again from 1";
    }
  }
}

// A mismatch counts only when both cards are past their free looks: one
// card seen more often than the other does not make the pair count.
TEST(PairsBoard, AMismatchWithOneCardOnItsLastFreeLookIsFree) {
  for (const bool lessSeenFirst : {true, false}) {
    SCOPED_TRACE(lessSeenFirst ? "the card on its last free look turned first" : "turned second");
    Board b;  // one free look
    b.board.InitLevel(0);
    const auto [seenOnce, seenTwice] = b.Mismatch();
    // This is the partner of seenOnce, so it has a different kind from seenTwice. Opening it with
    // seenTwice uses a free first look for both cards and costs nothing.
    const efcPoint sameKindAsSeenOnce = b.ByKind().begin()->second[1];
    // seenTwice has its first look beside another card, closed again.
    ASSERT_TRUE(b.Open(seenTwice));
    ASSERT_TRUE(b.Open(sameKindAsSeenOnce));
    // One turning tick plus the full 5-tick delay, so both cards are face down again, as the
    // ASSERTs check.
    b.Tick(1 + 5);
    ASSERT_EQ(b.State(seenTwice), PAIRS_CLOSED);
    ASSERT_EQ(b.board.m_nWrongPairsCount, 0);
    ASSERT_TRUE(b.Open(lessSeenFirst ? seenOnce : seenTwice));
    ASSERT_TRUE(b.Open(lessSeenFirst ? seenTwice : seenOnce));
    b.Tick(1 + 5);
    EXPECT_EQ(b.board.m_nWrongPairsCount, 0);
    EXPECT_EQ(b.board.Card(seenTwice.x, seenTwice.y).openCount, 2) << "its looks go on counting";
  }
}

TEST(PairsBoard, ThirdCardMayTurnWhileAMismatchWaitsButNotAFourth) {
  Board b;
  b.board.InitLevel(0);
  const auto kinds = b.ByKind();
  const auto& a = kinds.begin()->second;
  const auto& c = std::next(kinds.begin())->second;
  ASSERT_TRUE(b.Open(a[0]));
  ASSERT_TRUE(b.Open(c[0]));
  // Two ticks: the mismatched pair is up and in its closing delay.
  b.Tick(2);
  EXPECT_TRUE(b.Open(a[1]));
  EXPECT_FALSE(b.Open(c[1])) << "m_nMaxOpenItems 3";
  // Seven ticks after the mismatch was opened, that pair has closed. The third card stays open
  // alone, which frees a slot for c[1].
  b.Tick(5);  // the mismatch settles, the third card waits for a partner
  EXPECT_EQ(b.board.OpenItems().size(), 1u);
  EXPECT_TRUE(b.Open(c[1]));
}

TEST(PairsBoard, LastTwoCardsTurnUpByThemselvesAndTheFieldEndsAfterTheDelay) {
  Board b;
  b.board.InitLevel(0);
  const auto kinds = b.ByKind();
  const auto& a = kinds.begin()->second;
  const auto& c = std::next(kinds.begin())->second;
  // Solves three of the four easy pairs. The fourth pair, c[2] and c[3], is never tapped.
  for (const auto& pair : {std::pair{a[0], a[1]}, std::pair{a[2], a[3]}, std::pair{c[0], c[1]}}) {
    b.Open(pair.first);
    b.Open(pair.second);
    b.Tick(2);
  }
  EXPECT_EQ(b.board.m_nClosedItemsLeft, 2);
  EXPECT_EQ(b.State(c[2]), PAIRS_OPENED) << "turned up at the tick the third pair was solved";
  EXPECT_EQ(b.State(c[3]), PAIRS_OPENED);
  // The automatically opened last pair is solved on this tick, and the 3-tick end countdown
  // starts.
  b.Tick();
  EXPECT_EQ(b.board.m_nClosedItemsLeft, 0);
  EXPECT_EQ(b.board.FieldEndCountdown(), 3);
  EXPECT_EQ(b.board.m_nFieldsCount, 0);
  // When the countdown runs out, the field counts, m_nLevelCost of 3000 is added, and the next
  // template is set up.
  b.Tick(3);
  EXPECT_EQ(b.board.m_nFieldsCount, 1);
  EXPECT_EQ(b.board.m_nScores, 3000);
  EXPECT_EQ(b.board.m_nNextTemplateIdx, 1) << "the next field follows";
  EXPECT_FALSE(b.board.IsGameOver());
  b.SolveField();
  // m_nFieldsInTraining is 2, so the second finished field ends the run, giving 2 × 3000 points.
  b.Tick(4);
  EXPECT_TRUE(b.board.IsGameOver()) << "m_nFieldsInTraining 2";
  EXPECT_EQ(b.board.m_nScores, 6000);
}

TEST(PairsBoard, TemplatesGoInTurnPerDifficultyAndWrapAfterTheLast) {
  Board b;
  SIniSectionInfo* progress = EditableSection(*b.profile, "pairs_templates");
  // pairs_levels gives easy = 2, so 2 is easy's last template and the next deal wraps to template
  // 0. The medium entry is there to show it is left untouched.
  progress->SetInt("last_template_lev0", 2);
  progress->SetInt("last_template_lev1", 0);
  b.board.InitLevel(0);
  EXPECT_EQ(b.board.m_nNextTemplateIdx, 0) << "easy = 2: after template 2 comes 0";
  EXPECT_EQ(b.board.Card(0, 0).state, PAIRS_CLOSED);
  b.SolveField();
  b.Tick(4);
  EXPECT_EQ(progress->GetInt("last_template_lev0", -1), 0);
  EXPECT_EQ(progress->GetInt("last_template_lev1", -1), 0) << "the other difficulty keeps its turn";
  EXPECT_EQ(b.board.m_nNextTemplateIdx, 1);
  // Template 1 is "..****" in row_3, so (2, 2) is one of its places.
  EXPECT_EQ(b.board.Card(2, 2).state, PAIRS_CLOSED) << "template 1's places";
}

TEST(PairsBoard, LevelDataThatCouldNeverEndAFieldIsRefused) {
  struct Case {
    const char* name;
    std::string from, to;
  } cases[] = {
      {"odd template", "row_8 = .*..*.", "row_8 = .*...."},
      {"empty template", "[pairs_lev_l1_0]\nrow_1 = ******\nrow_2 = ******", "[pairs_lev_l1_0]\nrow_1 = ......"},
      {"missing template", "[pairs_lev_l0_1]", "[pairs_lev_l0_9]"},
      {"missing difficulty", "[pairs_med_lev]", "[pairs_middle]"},
      {"one card up at a time", "m_nMaxOpenItems = 3", "m_nMaxOpenItems = 1"},
      {"no field in a run", "m_nFieldsInTraining = 2", "m_nFieldsInTraining = 0"},
  };
  auto good = LayoutFromText(Levels());
  std::string problem;
  // The unedited levels must pass; if they fail, the reason is printed.
  EXPECT_EQ(CPairsBoard::ValidateLevels(*good, &problem), 0) << problem;
  for (const Case& c : cases) {
    std::string text = Levels();
    // Each case replaces the first occurrence of its text. The ASSERT makes sure that text exists,
    // so a case cannot pass without the edit taking place.
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    // The edits: row_8 ".*...." leaves template l0_2 with 7 places, an odd count. l1_0 keeps no
    // place at all. Renaming l0_1 leaves easy = 2 pointing at a template that is gone. Renaming
    // pairs_med_lev drops medium's settings. Each case must be refused with CE_E_LAYOUT and must
    // give a reason.
    text.replace(at, c.from.size(), c.to);
    auto layout = LayoutFromText(text);
    problem.clear();
    EXPECT_EQ(CPairsBoard::ValidateLevels(*layout, &problem), CE_E_LAYOUT) << c.name;
    EXPECT_FALSE(problem.empty()) << c.name;
  }
}

TEST(PairsBoard, SavedMidFieldRestoresCardsListsAndCounters) {
  Board b;
  b.board.InitLevel(0);
  const auto [one, other] = b.Mismatch();
  b.Open(one);
  b.Open(other);
  // Both mismatched cards are up and still within their closing delay when saved.
  b.Tick(2);
  // Set directly so that a value the deal never produces has to survive the save.
  b.board.m_nWrongPairsCount = 2;
  // The partner of `one` becomes the third open card, so the saved open list holds three entries.
  const efcPoint third = b.ByKind().begin()->second[1];
  b.Open(third);
  CeIniParser store;
  SIniSectionInfo* saved = EmptySection(store);
  ASSERT_EQ(b.board.SaveState(saved), 1);

  // Seed 99 deals differently, so the restored cards can only have come from the save.
  Board restored("", 4, 99);
  restored.board.InitLevel(0);  // the run's own level runs when its save is restored
  ASSERT_EQ(restored.board.LoadState(saved), 1);
  EXPECT_EQ(restored.board.m_nGameDifficuly, 0);
  EXPECT_EQ(restored.board.m_nWrongPairsCount, 2);
  // No pair has been solved, so all 8 easy cards count as closed.
  EXPECT_EQ(restored.board.m_nClosedItemsLeft, 8);
  ASSERT_EQ(restored.board.OpenItems().size(), 3u);
  EXPECT_EQ(restored.board.OpenItems()[2], third);
  for (int32_t row = 0; row < kPairsRows; ++row) {
    for (int32_t column = 0; column < kPairsColumns; ++column) {
      const SPairsCard& was = b.board.Card(column, row);
      const SPairsCard& now = restored.board.Card(column, row);
      EXPECT_EQ(now.kind, was.kind);
      EXPECT_EQ(now.state, was.state);
      EXPECT_EQ(now.openCount, was.openCount);
      EXPECT_EQ(now.judged, was.judged) << "a judged mismatch is not counted again";
      EXPECT_EQ(now.animTicks, 0) << "a turning card restarts its animation";
    }
  }
  // Ten ticks run well past the closing delay. The mismatched pair closes and the wrong count
  // stays at the saved 2.
  restored.Tick(10);
  EXPECT_EQ(restored.board.m_nWrongPairsCount, 2);
  EXPECT_EQ(restored.State(one), PAIRS_CLOSED);
}

TEST(PairsBoard, FieldSavedWhileEndingEndsAfterRestore) {
  Board b;
  b.board.InitLevel(0);
  // Every pair is solved but the 3-tick end countdown has not run, so the save is taken while the
  // field is ending.
  b.SolveField();
  ASSERT_EQ(b.board.m_nClosedItemsLeft, 0);
  CeIniParser store;
  SIniSectionInfo* saved = EmptySection(store);
  b.board.SaveState(saved);

  Board restored;
  restored.board.InitLevel(0);
  ASSERT_EQ(restored.board.LoadState(saved), 1);
  // After restore, the countdown still finishes the field and pays m_nLevelCost.
  restored.Tick(3);
  EXPECT_EQ(restored.board.m_nFieldsCount, 1);
  EXPECT_EQ(restored.board.m_nScores, 3000);
}

TEST(PairsBoard, DamagedSavedBoardIsRefusedAndChangesNothing) {
  Board b;
  b.board.InitLevel(0);
  const auto first = *b.ByKind().begin();
  const efcPoint card = first.second[0];
  const std::string kind = std::to_string(first.first);
  // The key is m_Field[row][column]. The cases read its value as the kind, then the state, then
  // the open count.
  const std::string key = "m_Field[" + std::to_string(card.y) + "][" + std::to_string(card.x) + "]";
  struct Case {
    const char* name;
    std::string key, value;
  } cases[] = {
      {"kind beyond the kinds", key, "9 1 0 0"},
      {"negative state", key, kind + " -1 0 0"},
      {"state beyond solved", key, kind + " 6 0 0"},
      {"card on an empty place", key, "0 1 0 0"},
      {"card without its pair", key, kind + " 5 0 0"},
      {"face up but not listed", key, kind + " 3 1 0"},
      {"listed card face down", "m_OpenItemsList", "1 " + std::to_string(card.x) + " " + std::to_string(card.y)},
      {"listed outside the board", "m_OpenItemsList", "1 6 0"},
      {"difficulty out of range", "m_nGameDifficuly", "3"},
      {"another difficulty than the run's", "m_nGameDifficuly", "1"},
      {"the window's difficulty not the run's", "m_nDifficulty", "0"},
      {"negative counter", "m_nWrongPairsCount", "-1"},
      // Hard: one template, one field a run.
      {"a template the difficulty does not have", "m_nNextTemplateIdx", "1"},
      {"a field past the run's last", "m_nFieldsCount", "1"},
      {"right pairs no field holds", "m_nRightPairsCount", "1"},
      {"an open count past any run", key, kind + " 1 " + std::to_string(kMostRunMoves + 1) + " 0"},
  };
  for (const Case& c : cases) {
    CeIniParser store;
    SIniSectionInfo* saved = EmptySection(store);
    b.board.SaveState(saved);
    // Saved as a hard run's, so each row is refused for its own fault.
    saved->ReplaceInt("m_nGameDifficuly", 2);
    saved->ReplaceInt("m_nDifficulty", 2);
    saved->DeleteKey(c.key.c_str());
    saved->SetValue(c.key.c_str(), c.value.c_str());
    Board target("", 4, 3);
    target.board.InitLevel(2);
    const char* problem = nullptr;
    EXPECT_EQ(target.board.LoadState(saved, &problem), CE_E_FAIL) << c.name;
    EXPECT_NE(problem, nullptr) << c.name;
    EXPECT_EQ(target.board.m_nGameDifficuly, 2) << c.name;
    // A refused load must leave the target's fresh hard field alone: difficulty 2 and all 48 cards
    // closed.
    EXPECT_EQ(target.board.m_nClosedItemsLeft, 48) << c.name;
  }
  CeIniParser store;
  SIniSectionInfo* saved = EmptySection(store);
  b.board.SaveState(saved);
  saved->ReplaceInt("m_nGameDifficuly", 2);
  Board target("", 4, 3);
  target.board.InitLevel(2);
  // The same rewrite with no damaged key loads, so the refusals above come from the damaged keys
  // alone.
  EXPECT_EQ(target.board.LoadState(saved), 1) << "undamaged, the save loads";
}

TEST(PairsBoard, CursorAppearsInTheMiddleThenWrapsAround) {
  Board b;
  EXPECT_FALSE(b.board.CursorShown());
  b.board.MoveCursor(1, 0);
  // The cursor starts hidden. The first move only shows it at (3, 4) and does not move it.
  EXPECT_EQ(b.board.Cursor(), (efcPoint{3, 4})) << "the first key only shows it";
  b.board.MoveCursor(0, -1);
  // Five moves up: (3,3), (3,2), (3,1), (3,0), then a wrap to the bottom row, (3,7).
  for (int i = 0; i < 4; ++i) b.board.MoveCursor(0, -1);
  EXPECT_EQ(b.board.Cursor(), (efcPoint{3, 7}));
  // Three moves right: (4,7), (5,7), then a wrap to column 0.
  for (int i = 0; i < 3; ++i) b.board.MoveCursor(1, 0);
  EXPECT_EQ(b.board.Cursor(), (efcPoint{0, 7}));
}

// A run of the shipped easy difficulty (two fields, templates 0 to 3, twelve
// kinds, 1500 points a field, -50 a wrong pair) with the saved run `keys`
// over its first field's save.
struct ShippedRun {
  explicit ShippedRun(const std::vector<std::pair<std::string, std::string>>& keys = {}, int32_t difficulty = 0)
      : random(3), profile(EmptyProfile()), board(random.Source()) {
    std::string error;
    layout = tovali::test::BuiltGamesLayout(&error);
    EXPECT_NE(layout, nullptr) << error;
    board.SetStores(layout.get(), profile.get());
    board.SetKindCount(12);
    board.InitLevel(difficulty);
    saved = EmptySection(store);
    board.SaveState(saved);
    // The saved window difficulty is set to the run's own, so only the keys in `keys` differ from
    // a sound save.
    saved->ReplaceInt("m_nDifficulty", difficulty);
    for (const auto& [key, value] : keys) saved->ReplaceValue(key.c_str(), value.c_str());
  }
  // The saved key of the board's first face-down card.
  std::string FirstCardKey() const {
    // Walks the cells in reading order: at % kPairsColumns is the column and at / kPairsColumns
    // the row. If no card is closed, the key is empty.
    for (int32_t at = 0; at < kPairsRows * kPairsColumns; ++at) {
      if (board.Card(at % kPairsColumns, at / kPairsColumns).state == PAIRS_CLOSED) {
        return "m_Field[" + std::to_string(at / kPairsColumns) + "][" + std::to_string(at % kPairsColumns) + "]";
      }
    }
    return "";
  }
  // Plays the run to its end as a player who remembers every card.
  bool PlayOut() {
    // Capped at 5000 ticks. Whenever nothing is open, it turns the first closed card and the next
    // closed card of the same kind, then ticks. It returns whether the run ended.
    for (int32_t tick = 0; tick < 5000 && !board.IsGameOver(); ++tick) {
      if (board.OpenItems().empty()) {
        for (int32_t a = 0; a < kPairsRows * kPairsColumns && board.OpenItems().empty(); ++a) {
          const SPairsCard& first = board.Card(a % kPairsColumns, a / kPairsColumns);
          // The loop stops once the first card turns, because its state is then no longer
          // PAIRS_CLOSED.
          for (int32_t b = a + 1; b < kPairsRows * kPairsColumns && first.state == PAIRS_CLOSED; ++b) {
            const SPairsCard& second = board.Card(b % kPairsColumns, b / kPairsColumns);
            if (second.state != PAIRS_CLOSED || second.kind != first.kind) continue;
            board.OpenCard(a % kPairsColumns, a / kPairsColumns);
            board.OpenCard(b % kPairsColumns, b / kPairsColumns);
            break;
          }
        }
      }
      board.Tick();
    }
    return board.IsGameOver();
  }
  TestRandom random;
  std::unique_ptr<CeIniParser> layout;
  std::unique_ptr<CeIniParser> profile;
  CPairsBoard board;
  CeIniParser store;
  SIniSectionInfo* saved = nullptr;
};

// Every value a saved run holds, at the most a real easy run reaches and
// one past it: at the bound the run comes back and, played to its end,
// shows a panel that adds up; past it the run is refused naming the key,
// and the fresh field of the run's difficulty stays.
TEST(PairsBoard, EverySavedValueHoldsUpToWhatARunReachesAndNoFurther) {
  const std::string most = std::to_string(kMostRunMoves);
  const std::string past = std::to_string(kMostRunMoves + 1);
  // Taken from a fresh run with the same seed and layout as every ShippedRun below, so the rows
  // expect this key to name a dealt card.
  const std::string card = ShippedRun().FirstCardKey();
  // The kind is the text before the first space in the saved card value.
  const std::string kind = [] {
    ShippedRun run;
    const char* value = run.saved->GetValue(run.FirstCardKey().c_str());
    return std::string(value, std::string(value).find(' '));
  }();
  struct Row {
    std::vector<std::pair<std::string, std::string>> keys;
    const char* refused;  // the key named, or null: restored
  } rows[] = {
      {{{"m_nFieldsCount", "1"}}, nullptr},
      {{{"m_nFieldsCount", "2"}}, "m_nFieldsCount"},  // the run ended with its second field
      {{{"m_nNextTemplateIdx", "3"}}, nullptr},
      {{{"m_nNextTemplateIdx", "4"}}, "m_nNextTemplateIdx"},
      {{{"m_nFieldsCount", "1"}, {"m_nRightPairsCount", "24"}}, nullptr},
      {{{"m_nFieldsCount", "1"}, {"m_nRightPairsCount", "25"}}, "m_nRightPairsCount"},
      {{{"m_nRightPairsCount", "1"}}, "m_nRightPairsCount"},  // no pair solved yet
      {{{"m_nWrongPairsCount", most}}, nullptr},
      {{{"m_nWrongPairsCount", past}}, "m_nWrongPairsCount"},
      // The issue's row: the next tap overflowed.
      {{{card, kind + " 1 2147483647 0"}}, "a card's open count is out of range"},
      {{{card, kind + " 1 " + most + " 0"}}, nullptr},
      {{{card, kind + " 1 " + past + " 0"}}, "a card's open count is out of range"},
      {{{"m_nScores", "2147483647"}}, nullptr},  // worked out from the fields
      {{{"m_nGameDifficuly", "1"}}, "m_nGameDifficuly"},
      {{{"m_nDifficulty", "2"}}, "m_nDifficulty is not the run's"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys[0].first + " = " + row.keys[0].second);
    // `saved` holds the edited save and `run` a fresh easy field. Recording freshLeft lets a
    // refused row show that the fresh field survived.
    ShippedRun saved(row.keys);
    ShippedRun run;
    const int32_t freshLeft = run.board.m_nClosedItemsLeft;
    const char* problem = nullptr;
    if (row.refused != nullptr) {
      // A refusal must name the key or fault through `problem`, and must leave run's difficulty
      // and field as they were dealt.
      EXPECT_EQ(run.board.LoadState(saved.saved, &problem), CE_E_FAIL);
      EXPECT_STREQ(problem, row.refused);
      EXPECT_EQ(run.board.m_nGameDifficuly, 0);
      EXPECT_EQ(run.board.m_nClosedItemsLeft, freshLeft) << "the fresh field stays";
      continue;
    }
    ASSERT_EQ(run.board.LoadState(saved.saved, &problem), 1) << (problem != nullptr ? problem : "");
    // A restored run is played to its end. Its result must report the run's 2 fields and pass the
    // easy results panel check.
    ASSERT_TRUE(run.PlayOut());
    const SRunResult result = run.board.Result();
    EXPECT_EQ(result.param[kPairsFields], 2);
    tovali::test::ExpectPanelAddsUp("pairs_show_results", result, 0);
  }
}

}  // namespace
