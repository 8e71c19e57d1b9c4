// The rules of a Matches run: level choice, the task at a level's first
// tick, accepting, scoring, the level rule and the saved run.
#include "games/matches/matches_game.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/results_check.h"

using tovali::test::EditableSection;
using tovali::test::EmptyProfile;
using tovali::test::LayoutFromText;
using tovali::test::ScriptedRandom;

namespace {

// Thirteen columns, matching the board rows. kOneMatch puts '-' in column 0.
const std::string kEmptyRow = ".............";
const std::string kOneMatch = "-............";

// Levels of difficulty d numbered as given (each solved by one match at
// (0, 0)); the count key says how many are counted.
std::string Levels(int difficulty, int count, std::vector<int> present) {
  // count may exceed the levels present, leaving numbered levels without a section. Each present
  // level has one empty start row b6, allows one add, is worth mips 3, and is solved by '-' at (0,
  // 0).
  std::string text = "[matches_levs]\nd" + std::to_string(difficulty) + "_count = " + std::to_string(count) + "\n";
  for (int n : present) {
    text += "[matches_d" + std::to_string(difficulty) + "_lev_" + std::to_string(n) + "]\nb6 = " + kEmptyRow +
            "\nadd = 1\nmips = 3\ntask = matches_task_" + std::to_string(n) + "\ns0_0 = " + kOneMatch + "\n";
  }
  return text;
}

struct GameFixture {
  GameFixture(const std::string& levels, std::vector<int32_t> draws)
      : layout(LayoutFromText(levels)), profile(EmptyProfile()) {
    SMatchesGameOptions options;
    // Three tries and 100 good points at every difficulty. wrongPoints lists only two
    // difficulties, so difficulty 2 takes nothing off.
    options.board.maxMoves = {3, 3, 3};
    options.goodPoints = {100, 100, 100};
    options.wrongPoints = {-50, -50};
    // profile starts empty; training runs write their level list into it.
    game = std::make_unique<CMatchesGame>(options, layout.get(), profile.get(), ScriptedRandom(std::move(draws)));
  }
  // Puts the one match of the solution on (0, 0) and accepts.
  EMatchesAccept Solve() {
    // Relies on the level's add = 1 for InsertMatch. '-' decodes to 2, so the new match is turned
    // until it is horizontal.
    MatchesBoard& board = game->Board();
    board.InsertMatch();
    board.SetSelectedPos(0, 0);
    while (board.Items().back().direction != 2) board.RotateRight();
    return game->Accept();
  }
  std::vector<int32_t> Stored() const {
    const SIniSectionInfo* section = profile->FindSection("matches_lev_done");
    efcArray<int32_t, int32_t> list;
    // {-99} marks a missing section or key, so it cannot be mistaken for an empty list.
    if (!section || !section->GetIntList("not_done_lev", &list)) return {-99};
    return std::vector<int32_t>(list.begin(), list.end());
  }
  std::unique_ptr<CeIniParser> layout;
  std::unique_ptr<CeIniParser> profile;
  std::unique_ptr<CMatchesGame> game;
};

}  // namespace

TEST(MatchesGame, QuickPlayPicksAtRandomAndNeverWritesTheProfile) {
  const struct {
    int32_t draw, level;
  } cases[] = {{0, 1}, {16383, 2}, {32767, 4}};
  for (auto c : cases) {
    // The first draw chooses among the four counted levels: 16383, about half of 32767, lands on
    // level 2, and 32767 on the last.
    GameFixture f(Levels(2, 4, {1, 2, 3, 4}), {c.draw, 0});
    EXPECT_EQ(f.game->StartRun(2, true, false), 2);
    EXPECT_EQ(f.game->m_nLevelNum, c.level) << c.draw;
    EXPECT_EQ(f.Solve(), EMatchesAccept::kSolved);
    EXPECT_EQ(f.game->Results().rule, EMatchesLevelRule::kUntouched);
    EXPECT_EQ(f.profile->FindSection("matches_lev_done"), nullptr);
  }
  // d0_count = 0 leaves nothing to pick from, yet level 1 exists and is loaded.
  GameFixture none(Levels(0, 0, {1}), {0});
  none.game->StartRun(0, true, false);
  EXPECT_EQ(none.game->m_nLevelNum, 1) << "no count: level 0 falls back to level 1";
  EXPECT_NE(none.game->Board().Level(), nullptr);
}

TEST(MatchesGame, TrainingMarksSolvedLevelsAndForcesLevelUpWhenAllAreDone) {
  GameFixture f(Levels(0, 2, {1, 2}), {0});
  // The stored list starts as every counted level, 1 and 2, and draw 0 takes the first.
  f.game->StartRun(0, false, true);
  EXPECT_EQ(f.game->m_nLevelNum, 1);
  EXPECT_EQ(f.Stored(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(f.Solve(), EMatchesAccept::kSolved);
  EXPECT_EQ(f.Stored(), (std::vector<int32_t>{2}));
  EXPECT_EQ(f.game->Results().rule, EMatchesLevelRule::kNoLevelRule);

  // Level 1 is gone from the list, so level 2 is picked. Solving it empties the list.
  f.game->StartRun(0, false, true);
  EXPECT_EQ(f.game->m_nLevelNum, 2);
  EXPECT_EQ(f.Solve(), EMatchesAccept::kSolved);
  EXPECT_EQ(f.game->Results().rule, EMatchesLevelRule::kForceLevelUp);
  EXPECT_TRUE(f.Stored().empty());
  EXPECT_EQ(f.profile->FindSection("matches_lev_done")->GetBool("all_lev_done_d0", 0), 1);

  f.game->StartRun(0, false, true);
  EXPECT_EQ(f.Stored(), (std::vector<int32_t>{1, 2})) << "the next run refills the list";
}

TEST(MatchesGame, FailedOrUnscoredLevelsStayInTheList) {
  GameFixture failed(Levels(0, 2, {1, 2}), {0});
  failed.game->StartRun(0, false, true);
  // The board starts empty and the solution needs a match at (0, 0), so each plain accept is
  // wrong. The third uses the last of three tries.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(failed.game->Accept(), EMatchesAccept::kWrong);
  EXPECT_EQ(failed.game->Accept(), EMatchesAccept::kTriesOver);
  EXPECT_EQ(failed.game->Results().rule, EMatchesLevelRule::kUntouched);
  EXPECT_EQ(failed.Stored(), (std::vector<int32_t>{1, 2}));

  // Ririd Ozaz picks from the list but never marks.
  GameFixture assessment(Levels(0, 2, {1, 2}), {0});
  assessment.game->StartRun(0, false, false);
  EXPECT_EQ(assessment.Solve(), EMatchesAccept::kSolved);
  EXPECT_EQ(assessment.Stored(), (std::vector<int32_t>{1, 2}));
}

TEST(MatchesGame, DifficultySwitchReplacesTheListAndMissingLevelsAreDropped) {
  GameFixture f(Levels(1, 3, {1, 3}), {20000, 20000, 0});
  SIniSectionInfo* stored = EditableSection(*f.profile, "matches_lev_done");
  stored->SetValue("not_done_lev", "2 5 6");
  stored->SetValue("dif", "0");
  stored->SetValue("all_lev_done_d0", "1");
  // The stored list belongs to difficulty 0, so starting difficulty 1 discards it and refills 1 to
  // 3 from d1_count.
  f.game->StartRun(1, false, true);
  // 1..3 refilled; draw 20000 picks index 1 (level 2, missing: dropped),
  // then index 1 of {1, 3} (level 3).
  EXPECT_EQ(f.game->m_nLevelNum, 3);
  EXPECT_EQ(f.Stored(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(f.profile->FindSection("matches_lev_done")->GetInt("dif", -1), 1);
  EXPECT_EQ(f.profile->FindSection("matches_lev_done")->GetValue("all_lev_done_d0"), nullptr)
      << "the section holds one difficulty at a time";
}

TEST(MatchesGame, EveryPickedLevelMissingEndsOnLevelOne) {
  // Eighty levels are counted but only level 1 has a section. After 50 are dropped, 80 - 50 = 30
  // numbers remain in the stored list.
  GameFixture f("[matches_levs]\nd0_count = 80\n[matches_d0_lev_1]\nb0 = " + kEmptyRow + "\ns0_0 = " + kOneMatch +
                    "\n",
                {32767});
  f.game->StartRun(0, false, true);
  EXPECT_EQ(f.game->m_nLevelNum, 1) << "fifty missing levels dropped, then the fall back to level 1";
  EXPECT_NE(f.game->Board().Level(), nullptr);
  EXPECT_EQ(f.Stored().size(), 30u);
}

TEST(MatchesGame, DifficultyBeyondHardPlaysMedium) {
  GameFixture f(Levels(1, 1, {1}), {0});
  // Only d1 levels exist. Difficulty 5 is past hard (2), and StartRun returns the medium
  // difficulty 1 it plays.
  EXPECT_EQ(f.game->StartRun(5, true, false), 1);
  EXPECT_EQ(f.game->Board().m_nDifficulty, 1);
  EXPECT_EQ(f.game->StartRun(-1, true, false), 1) << "compared unsigned";
}

TEST(MatchesGame, ScoreFollowsPointsAndWrongChecks) {
  struct Case {
    const char* what;
    int wrongChecks;
    int32_t score, distance;
  };
  const Case cases[] = {
      {"solved at once", 0, 300, 300},
      {"solved after two wrong checks", 2, 200, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture f(Levels(0, 1, {1}), {0});
    f.game->StartRun(0, true, false);
    for (int i = 0; i < c.wrongChecks; ++i) ASSERT_EQ(f.game->Accept(), EMatchesAccept::kWrong);
    // Both cases call LoadLevel once, so kMatchesResets is 1 in each.
    f.game->Board().LoadLevel(true);
    ASSERT_EQ(f.Solve(), EMatchesAccept::kSolved);
    const SMatchesResults& r = f.game->Results();
    EXPECT_EQ(r.PlayerScore, c.score);
    EXPECT_EQ(r.PlayerDistance, c.distance);
    // No Tick runs in this test, so the time stays 0.
    EXPECT_EQ(r.PlayerTime, 0);
    EXPECT_EQ(r.param[kMatchesWrongChecks], c.wrongChecks);
    EXPECT_EQ(r.param[kMatchesResets], 1);
    EXPECT_EQ(r.param[kMatchesLevelPoints], 3);
    EXPECT_EQ(r.param[kMatchesSolved], 1);
    EXPECT_EQ(r.param[kMatchesTriesOver], 0);
  }
  // Tries run out: the same formula (kept as it always was), at hard with
  // no wrong points listed.
  GameFixture hard(Levels(2, 1, {1}), {0});
  hard.game->StartRun(2, true, false);
  hard.game->Accept();
  hard.game->Accept();
  EXPECT_EQ(hard.game->Accept(), EMatchesAccept::kTriesOver);
  // 300 is 3 × 100 with nothing taken off.
  EXPECT_EQ(hard.game->Results().PlayerScore, 300);
  // The results panel tells the two ends apart by these flags.
  EXPECT_EQ(hard.game->Results().param[kMatchesSolved], 0);
  EXPECT_EQ(hard.game->Results().param[kMatchesTriesOver], 1);
}

TEST(MatchesGame, TaskShowsAtTheFirstTickOfALevelButNotAfterARestore) {
  GameFixture f(Levels(0, 2, {1, 2}), {0});
  f.game->StartRun(0, true, false);
  // Tick returns true only on the level's first tick, when the task is shown.
  EXPECT_TRUE(f.game->Tick());
  EXPECT_FALSE(f.game->Tick());
  f.game->Board().InsertMatch();
  // A match at (3, 3) does not solve (0, 0), so this accept is wrong and the save holds MovesWrong
  // 1.
  f.game->Board().SetSelectedPos(3, 3);
  f.game->Accept();
  auto store = EmptyProfile();
  SIniSectionInfo* saved = EditableSection(*store, "save_mg_manager");
  ASSERT_EQ(f.game->SaveState(saved), 1);

  // Draw 32767 picks level 2, so the restore has to switch back to level 1.
  GameFixture g(Levels(0, 2, {1, 2}), {32767});
  g.game->StartRun(0, true, false);
  ASSERT_EQ(g.game->m_nLevelNum, 2);
  ASSERT_EQ(g.game->LoadState(saved), 1);
  EXPECT_FALSE(g.game->Tick()) << "no task message after a restore";
  EXPECT_EQ(g.game->m_nLevelNum, 1);
  EXPECT_EQ(g.game->m_dwTimer, 3u) << "two saved ticks and one since";
  EXPECT_EQ(g.game->Board().MovesWrong, 1);
  ASSERT_EQ(g.game->Board().Items().size(), 1u);
  EXPECT_EQ(g.game->Board().Items()[0].x, 3);

  saved->DeleteKey("m_nLevelNum");
  // Level 9 has no section in this layout.
  saved->SetValue("m_nLevelNum", "9");
  EXPECT_EQ(g.game->LoadState(saved), CE_E_FAIL) << "a level that no longer exists";
  EXPECT_EQ(g.game->m_nLevelNum, 1) << "the running level is kept";
}

// Every value a saved run holds, at the most a real run of the level (3
// points, one match to add, three tries) reaches and one past it, after one
// wrong check: at the bound the run comes back and, played out, shows a
// panel that adds up; past it the run is refused naming the key and the
// running level is kept.
TEST(MatchesGame, EverySavedValueHoldsUpToWhatARunReachesAndNoFurther) {
  // Each row is loaded at bound, then played out, and at past, which must be refused. MovesDone
  // appears twice: 1 at its low end and 0 just below. checksFollow writes MovesDone along with
  // MovesWrong, so that count is matched by as many checks.
  struct Row {
    const char* key;
    int32_t bound;
    int32_t past;
    bool checksFollow = false;  // MovesDone set to the same: every check so far was wrong
  } rows[] = {
      // "99999 x 100" was shown and recorded as the best.
      {"mips", 3, 99999},
      // The tries never ran out.
      {"MovesLeft", 3, 99999},
      {"MovesWrong", 2, 3, true},
      {"MovesDone", 2, 3},
      {"MovesDone", 1, 0},
      {"ResetCount", kMostRunMoves, kMostRunMoves + 1},
      {"AddMatch", 1, 2},
      {"DelMatch", 0, 1},
      {"m_dwTimer", kMostRunTicks, kMostRunTicks + 1},
  };
  for (const Row& row : rows) {
    for (const bool past : {false, true}) {
      const int32_t value = past ? row.past : row.bound;
      SCOPED_TRACE(std::string(row.key) + " = " + std::to_string(value));
      GameFixture f(Levels(0, 1, {1}), {0});
      f.game->StartRun(0, true, false);
      ASSERT_EQ(f.game->Accept(), EMatchesAccept::kWrong);
      auto store = EmptyProfile();
      SIniSectionInfo* saved = EditableSection(*store, "save_mg_manager");
      ASSERT_EQ(f.game->SaveState(saved), 1);
      // ReplaceInt overwrites one key of an otherwise faithful save.
      saved->ReplaceInt(row.key, value);
      if (row.checksFollow) saved->ReplaceInt("MovesDone", value);

      GameFixture g(Levels(0, 1, {1}), {0});
      g.game->StartRun(0, true, false);
      const char* problem = nullptr;
      if (past) {
        EXPECT_EQ(g.game->LoadState(saved, &problem), CE_E_FAIL);
        EXPECT_STREQ(problem, row.key);
        // A refused load keeps the fresh level's MovesWrong of 0, not the saved 1.
        EXPECT_EQ(g.game->Board().MovesWrong, 0) << "the running level is kept";
        continue;
      }
      ASSERT_EQ(g.game->LoadState(saved, &problem), 1) << (problem != nullptr ? problem : "");
      EMatchesAccept answer = EMatchesAccept::kWrong;
      // Stops at the first answer other than kWrong. Four accepts are more than the three tries
      // allow.
      for (int32_t check = 0; check < 4 && answer == EMatchesAccept::kWrong; ++check) answer = g.game->Accept();
      EXPECT_EQ(answer, EMatchesAccept::kTriesOver);
      tovali::test::ExpectPanelAddsUp("matches_show_results", g.game->Results(), 0);
    }
  }
}

TEST(MatchesGame, PointsFromTheLayoutSaturateInsteadOfWrapping) {
  // mips 2000000000 × 100 good points exceeds INT32_MAX (2147483647). Distance and score are
  // expected to stop at INT32_MAX instead of wrapping negative.
  GameFixture f("[matches_levs]\nd0_count = 1\n[matches_d0_lev_1]\nb6 = " + kEmptyRow +
                    "\nadd = 1\nmips = 2000000000\ns0_0 = " + kOneMatch + "\n",
                {0});
  f.game->StartRun(0, true, false);
  ASSERT_EQ(f.Solve(), EMatchesAccept::kSolved);
  EXPECT_EQ(f.game->Results().PlayerDistance, INT32_MAX) << "100 points x 2000000000";
  EXPECT_EQ(f.game->Results().PlayerScore, INT32_MAX);
}
