// The rules of an RB run: pushes, the reaction to each step, direction
// arrows, level ends, score, level rule, saved keys.
#include "games/rb/rb_game.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/results_check.h"

using tovali::test::EditableSection;
using tovali::test::EmptyProfile;
using tovali::test::LayoutFromText;
using tovali::test::ScriptedRandom;

namespace {

// Easy levels whose ball leaves through an arrow on the right and falls off
// on the left; "max_score" per level as given; run length as given.
std::string Layout(const std::vector<int>& scores, int runLength, int difficulty = 0) {
  // Each generated level has its start at column 0 and a right arrow at column 3, on row 1. A
  // right push reaches the arrow and exits, and a left push falls off the left edge.
  std::string d = std::to_string(difficulty);
  std::string text = "[rb_levels]\n";
  const char* keys[3] = {"easy", "medium", "hard"};
  // The difficulty's key in [rb_levels] holds the level count. The level sections are numbered
  // from 0 as rb_lev_l<difficulty>_<n>.
  text += std::string(keys[difficulty]) + " = " + std::to_string(scores.size()) + "\n";
  text += "[rb_lev_" + d + "]\nm_nFieldsCount = " + std::to_string(runLength) + "\n";
  for (size_t n = 0; n < scores.size(); ++n) {
    text += "[rb_lev_l" + d + "_" + std::to_string(n) + "]\nrbrow_1 = *..>\nrbrow_3 = +\nmax_score = " +
            std::to_string(scores[n]) + "\n";
  }
  return text;
}

// The scripted draws choose which level each new level slot gets. The game is destroyed first,
// before the layout and profile it was given by pointer.
struct GameFixture {
  GameFixture(const std::string& levelsText, std::vector<int32_t> draws, SRBGameOptions options = {})
      : layout(LayoutFromText(levelsText)), profile(EmptyProfile()) {
    game = std::make_unique<CRBGame>(options, layout.get(), profile.get(), ScriptedRandom(std::move(draws)));
    // The cell size is set on the game's run after construction, so every field the game loads
    // rolls in 24-pixel cells.
    game->Run().g_RBCellSize = efcPoint{24, 24};
  }
  // Pushes and steps until something other than rolling happens.
  int32_t Play(ERBDirection direction) {
    game->PushKey(direction);
    // Each step result's `move` is checked. The loop returns the first one that is not rolling, or
    // RB_BALL_ROLLING after 1000 steps.
    for (int i = 0; i < 1000; ++i) {
      int32_t move = game->StepBall().move;
      if (move != RB_BALL_ROLLING) return move;
    }
    return RB_BALL_ROLLING;
  }
  void Solve() { Play(ERBDirection::kRight); }
  // Each Play to the left spends one try by rolling off the left edge.
  void Lose(int tries) {
    for (int i = 0; i < tries; ++i) Play(ERBDirection::kLeft);
  }
  std::unique_ptr<CeIniParser> layout;
  std::unique_ptr<CeIniParser> profile;
  std::unique_ptr<CRBGame> game;
};

std::string LevelName(const CRBGame& game) { return CUtf8String(game.Levels().m_sCurLevName).GetText(); }

}  // namespace

// The draws 0, 1 and 2 give the three levels in turn. The second level loses all ten tries, which
// sets the flag to -1, yet the next level still follows.
TEST(RBGame, RunPlaysItsLengthSolvedOrLostAndScoresEveryLevel) {
  GameFixture f(Layout({1000, 1200, 800}, 3), {0, 1, 2});
  ASSERT_EQ(f.game->StartRun(0, true), 0);
  const std::string first = LevelName(*f.game);
  f.Solve();
  EXPECT_EQ(f.game->EndLevelIfOver(), ERBRunEvent::kNextLevel);
  f.Lose(10);
  EXPECT_EQ(f.game->Run().g_GameOverFlag, -1);
  EXPECT_EQ(f.game->m_nWrongAnswersCount, 9) << "the last lost try is no wrong answer";
  EXPECT_EQ(f.game->EndLevelIfOver(), ERBRunEvent::kNextLevel);
  f.Solve();
  EXPECT_EQ(f.game->EndLevelIfOver(), ERBRunEvent::kRunFinished);
  EXPECT_EQ(f.game->EndLevelIfOver(), ERBRunEvent::kNone) << "a finished run ends once";

  const SRBResults results = f.game->Results();
  // The distance is 1000 + 1200 + 800 = 3000, because the lost level's max_score is added too. The
  // score adds 9 wrong answers at -200 each: 3000 - 1800 = 1200.
  EXPECT_EQ(results.PlayerDistance, 3000) << "the lost level's points count too";
  EXPECT_EQ(results.PlayerScore, 3000 - 9 * 200);
  EXPECT_EQ(results.PlayerTime, 0);
  EXPECT_EQ(results.param[kRBWrongAnswers], 9);
  EXPECT_EQ(results.param[kRBLevelsPlayed], 3) << "the levels whose points make the distance";
  EXPECT_EQ(results.rule, ERBLevelRule::kNoLevelRule) << "quick play never asks for the next difficulty";
  EXPECT_EQ(f.profile->FindSection("rb_levlist"), nullptr);
}

// 3000 points with 4 wrong answers at the easy coefficient of -200 gives 3000 - 800 = 2200. The
// distance stays at 3000.
TEST(RBGame, ScoreExampleAndCoefficientByDifficulty) {
  GameFixture f(Layout({1000, 1200, 800}, 3), {0});
  ASSERT_EQ(f.game->StartRun(0, true), 0);
  f.game->m_nPlayScore = 3000;
  f.game->m_nWrongAnswersCount = 4;
  EXPECT_EQ(f.game->Results().PlayerScore, 2200);
  EXPECT_EQ(f.game->Results().PlayerDistance, 3000);

  // The tuning gives one coefficient per difficulty. A run started at difficulty 2 takes
  // wrongCfx[2].
  SRBGameOptions options;
  options.tuning.wrongCfx[1] = -200;
  options.tuning.wrongCfx[2] = -300;
  GameFixture hard(Layout({500}, 1, 2), {0}, options);
  ASSERT_EQ(hard.game->StartRun(2, false), 0);
  EXPECT_EQ(hard.game->wrongCoefficient, -300);
}

TEST(RBGame, ListRunningOutAsksForTheNextDifficulty) {
  // easy = 2, the profile holds only level 1, a run of five levels.
  GameFixture f(Layout({100, 100}, 5), {0});
  // The profile's rb_levlist is set by hand before the run starts, so the run draws its first
  // level from it rather than from the whole count.
  SIniSectionInfo* stored = EditableSection(*f.profile, "rb_levlist");
  stored->SetValue("freelevlist", "1 1");
  stored->SetValue("difficulty", "0");
  ASSERT_EQ(f.game->StartRun(0, false), 0);
  EXPECT_EQ(LevelName(*f.game), "rb_lev_l0_1");
  EXPECT_EQ(f.game->Run().g_nRB_LevelsDone, 2);
  f.Solve();
  EXPECT_EQ(f.game->EndLevelIfOver(), ERBRunEvent::kNextLevel);
  // Once the stored list is used up, the run marks all levels done, resets the done count to 0 and
  // sets the list index to -1 while it picks from the rest.
  EXPECT_TRUE(f.game->Run().m_bAllLevelsDone);
  EXPECT_EQ(f.game->Run().g_nRB_LevelsDone, 0);
  EXPECT_EQ(LevelName(*f.game), "rb_lev_l0_0") << "the smallest level not yet played in the run";
  EXPECT_EQ(f.game->Levels().m_nCurLevArrIdx, -1);
  f.Solve();
  EXPECT_EQ(f.game->EndLevelIfOver(), ERBRunEvent::kNextLevel);
  EXPECT_EQ(LevelName(*f.game), "rb_lev_l0_0") << "all played: level 0 again";
  // With every level played, the profile's list is rewritten, starting again from level 0.
  EXPECT_STREQ(f.profile->FindSection("rb_levlist")->GetValue("freelevlist"), "0");
  for (int i = 0; i < 3; ++i) {
    f.Solve();
    f.game->EndLevelIfOver();
  }
  // The run of five ends after three more solved levels. Because the list ran out, the results ask
  // for the next difficulty.
  EXPECT_TRUE(f.game->RunFinished());
  EXPECT_EQ(f.game->Results().rule, ERBLevelRule::kForceLevelUp);
}

// Without an [rb_lev_0] section the run length is unknown, and the start fails.
TEST(RBGame, StartFailuresAndALaterLevelThatCannotBeSetUp) {
  GameFixture noRun("[rb_levels]\neasy = 1\n[rb_lev_l0_0]\nrbrow_1 = *\n", {0});
  EXPECT_EQ(noRun.game->StartRun(0, true), CE_E_FAIL) << "no run length section";

  // Level 1 is counted but missing: the second level cannot be set up.
  GameFixture broken("[rb_levels]\neasy = 2\n[rb_lev_0]\nm_nFieldsCount = 3\n"
                     "[rb_lev_l0_0]\nrbrow_1 = *..>\nmax_score = 700\n",
                     {0, 1});
  // The draws are 0 and then 1. The first level exists and scores 700, but the second draw names a
  // level with no section, so solving the first level finishes the run.
  ASSERT_EQ(broken.game->StartRun(0, true), 0);
  broken.Solve();
  EXPECT_EQ(broken.game->EndLevelIfOver(), ERBRunEvent::kRunFinished) << "the run ends with what it collected";
  EXPECT_EQ(broken.game->Results().PlayerDistance, 700);
  EXPECT_EQ(broken.game->Results().param[kRBLevelsPlayed], 1) << "one level played of three";

  GameFixture firstMissing("[rb_levels]\neasy = 1\n[rb_lev_0]\nm_nFieldsCount = 3\n", {0});
  EXPECT_EQ(firstMissing.game->StartRun(0, true), CE_E_FAIL);
}

// Each StepBall at rest counts down the delay. The arrows appear on tick 90 and not again in the
// 210 ticks after.
TEST(RBGame, ArrowsAppearOncePerRestAfterTheDelay) {
  SRBGameOptions options;
  options.arrowDelay = 90;
  GameFixture f(Layout({100}, 1), {0}, options);
  ASSERT_EQ(f.game->StartRun(0, true), 0);
  int appearedAt = -1;
  for (int tick = 1; tick <= 300; ++tick) {
    if (f.game->StepBall().arrowsAppeared) {
      EXPECT_EQ(appearedAt, -1) << "only once per rest";
      appearedAt = tick;
    }
  }
  EXPECT_EQ(appearedAt, 90);
  EXPECT_TRUE(f.game->ArrowsShown());
  f.game->OnOtherKey();
  EXPECT_FALSE(f.game->ArrowsShown()) << "any key hides them and restarts the delay";

  // With a delay of 0 at rest nothing appears. A push makes the very next step show the arrows,
  // and a key pressed while rolling hides them without changing the ball's dx.
  options.arrowDelay = 0;
  GameFixture zero(Layout({100}, 1), {0}, options);
  ASSERT_EQ(zero.game->StartRun(0, true), 0);
  zero.game->OnOtherKey();
  EXPECT_FALSE(zero.game->StepBall().arrowsAppeared) << "at rest the countdown passes 0 unseen";
  zero.game->PushKey(ERBDirection::kDown);
  EXPECT_TRUE(zero.game->StepBall().arrowsAppeared) << "a rolling push shows them on the next tick";
  zero.game->PushKey(ERBDirection::kRight);
  EXPECT_FALSE(zero.game->ArrowsShown()) << "a key while rolling only hides them";
  EXPECT_EQ(zero.game->Field()->m_Ball.dx, 0) << "and pushes nothing";
}

TEST(RBGame, PenPushDirection) {
  struct Case {
    efcPoint offset;
    int32_t dx, dy;
  };
  // Offsets are taken from the ball. The larger axis decides the direction, and a tie such as (20,
  // 20) or (-20, -20) goes vertical. (0, 0) pushes up. The speed is 12.
  const Case cases[] = {
      {{30, 5}, 12, 0}, {{-30, 5}, -12, 0}, {{5, 30}, 0, 12}, {{20, 20}, 0, 12}, {{-20, -20}, 0, -12}, {{0, 0}, 0, -12},
  };
  for (const Case& c : cases) {
    GameFixture f(Layout({100}, 1), {0});
    ASSERT_EQ(f.game->StartRun(0, true), 0);
    f.game->PushToward(c.offset);
    EXPECT_EQ(f.game->Field()->m_Ball.dx, c.dx) << c.offset.x << "," << c.offset.y;
    EXPECT_EQ(f.game->Field()->m_Ball.dy, c.dy) << c.offset.x << "," << c.offset.y;
  }
}

TEST(RBGame, SavedMidLevelRestoresLevelBallTriesAndCounters) {
  // The draws 2 then 1 give the 300 level first, solved, and then the 200 level. On the 200 level
  // the ball loses two tries, is pushed right and steps once.
  GameFixture f(Layout({100, 200, 300}, 4), {2, 1});
  ASSERT_EQ(f.game->StartRun(0, false), 0);
  f.Solve();
  f.game->EndLevelIfOver();
  f.Lose(2);
  f.game->PushKey(ERBDirection::kRight);
  f.game->StepBall();
  auto store = EmptyProfile();
  SIniSectionInfo* saved = EditableSection(*store, "save_mg_manager");
  ASSERT_EQ(f.game->SaveState(saved), 0);

  // The restart draws some level; the saved name decides.
  GameFixture g(Layout({100, 200, 300}, 4), {0});
  ASSERT_EQ(g.game->StartRun(0, false), 0);
  ASSERT_EQ(g.game->LoadState(saved), 0);
  EXPECT_EQ(LevelName(*g.game), LevelName(*f.game));
  EXPECT_EQ(g.game->Field()->m_Ball.x, f.game->Field()->m_Ball.x);
  EXPECT_EQ(g.game->Field()->m_Ball.dx, 12);
  // Ten tries less the two lost leaves 8. m_nFieldsCount is 3 because the run of four has the
  // level in play and two more to go.
  EXPECT_EQ(g.game->Field()->m_nTryesLeft, 8);
  EXPECT_EQ(g.game->m_nWrongAnswersCount, 2);
  EXPECT_EQ(g.game->m_nPlayScore, 300);
  EXPECT_EQ(g.game->m_nFieldsCount, 3);
  EXPECT_EQ(g.game->Run().g_nRB_LevelsDone, f.game->Run().g_nRB_LevelsDone);
}

TEST(RBGame, DamagedSaveIsRefusedAndTheRunJustStartedStays) {
  // The run is two levels at each of two difficulties. The run started at difficulty 1 plays
  // rb_lev_l1_0, whose start is at column 1 (x 24).
  const std::string both = "[rb_levels]\neasy = 1\nmedium = 1\n[rb_lev_0]\nm_nFieldsCount = 2\n[rb_lev_1]\nm_nFieldsCount = 2\n"
         "[rb_lev_l0_0]\nrbrow_1 = *..>\nmax_score = 100\n[rb_lev_l1_0]\nrbrow_1 = .*.>\nmax_score = 150\n";
  struct Damage {
    const char* what;
    const char* key;
    const char* value;
  };
  const Damage damages[] = {
      {"ball off the field", "ballpos", "5000 5000"},
      {"level that does not exist", "m_sCurLevName", "rb_lev_l1_7"},
      {"name of another section", "m_sCurLevName", "rb_levels"},
      {"level state out of range", "g_GameOverFlag", "7"},
      // A level gives 10 tries; the run has 2 levels.
      {"more tries left than a level gives", "m_nTryesLeft", "11"},
      {"far more tries", "m_nTryesLeft", "99"},
      {"a negative play time", "m_nPlayTime", "-1"},
      {"a negative score", "m_nPlayScore", "-100"},
      {"a negative count of lost tries", "m_nWrongAnswersCount", "-1"},
      {"more levels still to play than the run has", "m_nFieldsCount", "3"},
      {"fewer than none still to play", "m_nFieldsCount", "-1"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    GameFixture f(both, {0});
    ASSERT_EQ(f.game->StartRun(1, false), 0);
    auto store = EmptyProfile();
    SIniSectionInfo* saved = EditableSection(*store, "save_mg_manager");
    ASSERT_EQ(f.game->SaveState(saved), 0);
    saved->DeleteKey(d.key);
    saved->SetValue(d.key, d.value);

    GameFixture g(both, {0});
    ASSERT_EQ(g.game->StartRun(1, false), 0);
    // The ball is moved to x 48 only to show that a refused load leaves the running field exactly
    // as it was.
    g.game->Field()->m_Ball.x = 48;  // the run just started, played a little
    EXPECT_EQ(g.game->LoadState(saved), CE_E_FAIL);
    EXPECT_EQ(g.game->m_nDifficulty, 1);
    EXPECT_EQ(LevelName(*g.game), "rb_lev_l1_0");
    ASSERT_NE(g.game->Field(), nullptr);
    EXPECT_EQ(g.game->Field()->m_Ball.x, 48) << "the run just started, untouched";
  }
}

// The level's end is saved as play leaves it: solved (1) only while the
// ball waits at the exit it left by, in play (0) while it is on the field.
// A lost level (-1) or a solved one with the ball still on the field would
// end the level with tries or points the run never had.
TEST(RBGame, TheSavedLevelEndIsBelievedOnlyAsPlayLeavesIt) {
  const std::string levels = Layout({100, 200}, 2);
  GameFixture f(levels, {0});
  ASSERT_EQ(f.game->StartRun(0, false), 0);
  auto store = EmptyProfile();
  SIniSectionInfo* onField = EditableSection(*store, "on_field");
  ASSERT_EQ(f.game->SaveState(onField), 0);
  f.Solve();
  ASSERT_EQ(f.game->Run().g_GameOverFlag, 1);
  SIniSectionInfo* exited = EditableSection(*store, "exited");
  ASSERT_EQ(f.game->SaveState(exited), 0);
  struct Row {
    const char* what;
    SIniSectionInfo* saved;
    int32_t flag;
    bool believed;
  } rows[] = {
      {"in play on the field", onField, 0, true},
      {"solved with the ball on the field", onField, 1, false},
      {"lost with tries left", onField, -1, false},
      {"solved with the ball at its exit", exited, 1, true},
      {"in play with the ball at the exit", exited, 0, false},
      {"lost with the ball at the exit", exited, -1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Only the flag changes. Each saved section is reused from one row to the next with just this
    // one value replaced.
    row.saved->ReplaceInt("g_GameOverFlag", row.flag);
    GameFixture g(levels, {0});
    ASSERT_EQ(g.game->StartRun(0, false), 0);
    if (!row.believed) {
      EXPECT_EQ(g.game->LoadState(row.saved), CE_E_FAIL);
      EXPECT_EQ(g.game->Run().g_GameOverFlag, 0) << "the run just started stays";
      continue;
    }
    // Refused() gives the name of the key that caused a refusal, or null. Here it is printed only
    // if the load fails.
    ASSERT_EQ(g.game->LoadState(row.saved), 0) << (g.game->Refused() != nullptr ? g.game->Refused() : "");
    EXPECT_EQ(g.game->Run().g_GameOverFlag, row.flag);
    // A believed solved level ends at once and moves on to the next level. A believed level still
    // in play does not end.
    EXPECT_EQ(g.game->EndLevelIfOver(), row.flag == 1 ? ERBRunEvent::kNextLevel : ERBRunEvent::kNone);
  }
}

// Every counter a saved run holds, at the most a real run reaches and one
// past it. The run (levels worth 100, 200 and 300, four to play, ten tries
// each) has solved the 300 level and lost two tries on the next: at the
// bound it comes back and, played out, shows a panel that adds up; past it
// the run is refused naming the key.
TEST(RBGame, EverySavedCounterHoldsUpToWhatARunReachesAndNoFurther) {
  GameFixture f(Layout({100, 200, 300}, 4), {2, 1});
  ASSERT_EQ(f.game->StartRun(0, false), 0);
  f.Solve();
  f.game->EndLevelIfOver();
  f.Lose(2);
  auto store = EmptyProfile();
  SIniSectionInfo* base = EditableSection(*store, "save_mg_manager");
  ASSERT_EQ(f.game->SaveState(base), 0);
  // The saved m_nPlayerScore is 200 because draw 1 gives the 200 level, which is the one in play.
  const int32_t worth = base->GetInt("m_nPlayerScore", -1);
  ASSERT_EQ(worth, 200);
  struct Row {
    const char* key;
    int32_t bound;
    int32_t past;
  } rows[] = {
      // One level played, worth at most the dearest level.
      {"m_nPlayScore", 300, 301},
      {"m_nPlayScore", 300, 2147483647},
      {"m_nPlayScore", 0, -5},
      // The level in play is worth what its section says.
      {"m_nPlayerScore", worth, -5},
      {"m_nPlayerScore", worth, worth + 1},
      // Nine tries lost on each level played and on the one in play.
      {"m_nWrongAnswersCount", 18, 19},
      {"m_nPlayTime", kMostPlaySeconds, kMostPlaySeconds + 1},
      {"m_nFieldsCount", 3, 5},
      {"m_enGameMode", 0, 1},
      {"m_nCurLevArrIdx", 2, 3},
      {"m_nCurLevArrIdx", -1, -2},
  };
  for (const Row& row : rows) {
    for (const bool past : {false, true}) {
      const int32_t value = past ? row.past : row.bound;
      SCOPED_TRACE(std::string(row.key) + " = " + std::to_string(value));
      auto copy = EmptyProfile();
      SIniSectionInfo* saved = EditableSection(*copy, "save_mg_manager");
      const char* key = nullptr;
      const char* text = nullptr;
      // EnumKeys returns the offset of the next key, or -1 after the last one. Every key of the
      // base save is copied before one of them is replaced.
      for (int offset = 0; (offset = base->EnumKeys(&key, &text, offset)) != -1;) saved->SetValue(key, text);
      saved->ReplaceInt(row.key, value);
      GameFixture g(Layout({100, 200, 300}, 4), {0});
      ASSERT_EQ(g.game->StartRun(0, false), 0);
      if (past) {
        EXPECT_EQ(g.game->LoadState(saved), CE_E_FAIL);
        EXPECT_STREQ(g.game->Refused(), row.key);
        continue;
      }
      ASSERT_EQ(g.game->LoadState(saved), 0) << (g.game->Refused() != nullptr ? g.game->Refused() : "");
      // At most eight solved levels are tried. A run restored at its bound must finish within them
      // and produce a results panel whose figures add up.
      for (int32_t level = 0; level < 8 && !g.game->RunFinished(); ++level) {
        g.Solve();
        g.game->EndLevelIfOver();
      }
      ASSERT_TRUE(g.game->RunFinished());
      tovali::test::ExpectPanelAddsUp("rb_show_results", g.game->Results(), 0);
    }
  }
}

// Ninety-five ticks at 30 make three whole seconds, at ticks 30, 60 and 90, and 3 + 1 = 4. The 5
// ticks left over count nothing.
TEST(RBGame, PlayTimeCountsWholeSeconds) {
  GameFixture f(Layout({100}, 1), {0});
  ASSERT_EQ(f.game->StartRun(0, true), 0);
  for (int i = 0; i < 95; ++i) f.game->CountTick(30);
  EXPECT_EQ(f.game->m_nPlayTime, 4) << "starts at 1";
}

// Two levels of 2,000,000,000 sum past INT32_MAX, so the distance stops at INT32_MAX instead of
// wrapping. INT32_MAX wrong answers at an INT32_MIN coefficient likewise stop at INT32_MIN.
TEST(RBGame, PointsFromTheLayoutSaturateInsteadOfWrapping) {
  GameFixture f(Layout({2000000000, 2000000000}, 2), {0});
  ASSERT_EQ(f.game->StartRun(0, true), 0);
  f.Solve();
  f.game->EndLevelIfOver();
  f.Solve();
  EXPECT_EQ(f.game->EndLevelIfOver(), ERBRunEvent::kRunFinished);
  EXPECT_EQ(f.game->Results().PlayerDistance, INT32_MAX);
  f.game->m_nWrongAnswersCount = INT32_MAX;
  f.game->wrongCoefficient = INT32_MIN;
  EXPECT_EQ(f.game->Results().PlayerScore, INT32_MIN);
}

TEST(RBGame, ArrowsFadeInFromTheStartOpacity) {
  SRBGameOptions options;
  options.arrowDelay = 2;
  options.arrowStartOpacity = 10;
  options.arrowEndOpacity = 200;
  options.arrowOpacityStep = 100;
  GameFixture f(Layout({100}, 1), {0}, options);
  ASSERT_EQ(f.game->StartRun(0, true), 0);
  // With a delay of 2 the first step shows nothing, and the second shows the arrows.
  f.game->StepBall();
  EXPECT_TRUE(f.game->StepBall().arrowsAppeared);
  EXPECT_EQ(f.game->ArrowOpacity(), 110) << "shown at the start opacity, then one step on the same tick";
  f.game->StepBall();
  // The opacity is 110 + 100 = 210. It goes past the end value of 200 and is not cut back to it,
  // but no further step is taken once the end is reached.
  EXPECT_EQ(f.game->ArrowOpacity(), 210);
  f.game->StepBall();
  EXPECT_EQ(f.game->ArrowOpacity(), 210) << "the end opacity stops it";
}

TEST(RBGame, DirectionArrowsKeepOneGapOnEverySide) {
  const efcPoint ball{100, 100};
  const efcSize ballSize{24, 24};
  const efcSize arrow{10, 16};
  const efcPoint space{4, 3};
  // The gap is 3 pixels on every side. Up: 100 - 16 - 3 = 81. Down: 100 + 24 + 3 = 127. Right:
  // 127. Left: 100 - 10 - 3 = 87. The other coordinate is 104 in all four cases.
  EXPECT_EQ(RBArrowPosition(ERBDirection::kUp, ball, ballSize, arrow, space), (efcPoint{104, 81}));
  EXPECT_EQ(RBArrowPosition(ERBDirection::kDown, ball, ballSize, arrow, space), (efcPoint{104, 127}));
  EXPECT_EQ(RBArrowPosition(ERBDirection::kRight, ball, ballSize, arrow, space), (efcPoint{127, 104}));
  EXPECT_EQ(RBArrowPosition(ERBDirection::kLeft, ball, ballSize, arrow, space), (efcPoint{87, 104}))
      << "3 pixels between the arrow's right edge and the ball, as on the right";
}
