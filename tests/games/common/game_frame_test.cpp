// The game-window frame's shared rules, the wrong-move frame and the key
// repeat, on a fake game built from the frame.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "games/common/game_frame.h"
#include "games/common/key_repeat.h"
#include "games/common/wrong_move_frame.h"
#include "tests/games/common/minigame_test_support.h"

namespace tovali::test {
namespace {

// Records every key code the frame passes on and the difficulty of the last StartLevel, so a test
// can see what reached the field; -1 in startedWith means no level has started since the test
// reset it.
class FakeField : public CGameFieldWnd {
 public:
  void ListPenTargets(std::vector<SPenTarget>*) override {}
  int32_t OnKeyDown(int32_t code) override {
    keys.push_back(code);
    return 1;
  }
  int32_t StartLevel(int32_t difficulty, int32_t) override {
    startedWith = difficulty;
    return 0;
  }
  std::vector<int32_t> keys;
  int32_t startedWith = -1;

 protected:
  // Must match the [fake_game_field] section of kFrameLayout, which also holds the wrong-move
  // frame's keys.
  const char* SectionName() const override { return "fake_game_field"; }
};

class FakeBar : public CGameBarWnd {
 protected:
  const char* SectionName() const override { return "fake_bottom"; }
};

// The section names match kFrameLayout's sections; clamp chooses the difficulty rule that
// DifficultyRuleOfTheGame checks both ways.
SGameFrameTraits MakeFrameTraits(bool clamp) {
  SGameFrameTraits traits{};
  traits.windowSection = "fake_wnd";
  traits.fieldBorderSection = "fake_field_border";
  traits.fieldId = 30902;
  traits.barId = 30903;
  traits.clampDifficulty = clamp;
  return traits;
}

class FakeFrame : public CGameFrameWnd {
 public:
  explicit FakeFrame(bool clamp = true) : CGameFrameWnd(MakeFrameTraits(clamp)) {}
  // The cast holds because MakeField only ever makes a FakeField.
  FakeField* Field() { return static_cast<FakeField*>(m_pField); }
  using CGameFrameWnd::StandardScore;

 protected:
  CGameFieldWnd* MakeField() override { return new FakeField; }
  CGameBarWnd* MakeBar() override { return new FakeBar; }
};

// The score test reads each points array as a count and then that many entries: good moves 100 and
// 200, wrong moves -10, -20 and -30. The wrong-move rectangle 10 10 100 50 gives the corners
// (10,10) and (109,59) that the paint test checks.
constexpr const char* kFrameLayout = R"(
[fake_wnd]
rect = 0 0 480 700
back_img = 11001
points_good_move_arr = 2 100 200
points_wrong_move_arr = 3 -10 -20 -30
[fake_game_field]
rect = 0 0 480 600
wrong_move_time = 3
wrong_move_rect = 10 10 100 50
wrong_move_color = 255 0 0 0
wrong_move_thick = 2
[fake_bottom]
rect = 0 600 480 100
)";

class FrameTest : public MiniGameTest {
 protected:
  void MakeFrame(bool clamp = true) {
    MakeTrainer();
    GamesLayout(kFrameLayout);
    frame_ = std::make_unique<FakeFrame>(clamp);
    // The frame takes the game window's usual place below the trainer's bar, under the recording
    // root.
    ASSERT_EQ(frame_->Create(kFakeGameWndId, efcRect{0, 96, 480, 800}, recRoot_.get(), CE_WF_TOPMOST_HIT), 0);
  }
  void TearDown() override {
    frame_.reset();
    MiniGameTest::TearDown();
  }
  std::unique_ptr<FakeFrame> frame_;
  SMiniGameInfo info_;
};

// With clamp set, both 3 and -1 come back as 1; without it, the given value stays as it is.
// StartLevel then receives the stored value, or 0 when that value is negative.
TEST_F(FrameTest, DifficultyRuleOfTheGame) {
  struct Case {
    bool clamp;
    int32_t given, used;
  } cases[] = {{true, 3, 1}, {true, -1, 1}, {true, 2, 2}, {false, 3, 3}, {false, -1, -1}};
  for (const Case& c : cases) {
    MakeFrame(c.clamp);
    info_.Difficulty = c.given;
    ASSERT_EQ(frame_->SetGameInfo(&info_), 0);
    EXPECT_EQ(info_.Difficulty, c.used) << c.given;
    EXPECT_EQ(frame_->Field()->startedWith, c.used < 0 ? 0 : c.used) << c.given;
    // Each case tears down the frame, trainer and games layout, so the next MakeFrame loads the
    // layout into an empty set.
    frame_.reset();
    trainer_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
  }
}

// Only the listed pairs are checked, for example 59 ticks give 1 second and 60 give 2; 0 ticks
// still count as 1 second.
TEST(GameFrame, PlayerTimeCountsWholeSecondsAndNeverZero) {
  struct Case {
    uint32_t ticks;
    int32_t seconds;
  } cases[] = {{0, 1}, {10, 1}, {59, 1}, {60, 2}, {95, 3}};
  for (const Case& c : cases) EXPECT_EQ(PlayerTimeFromTicks(c.ticks), c.seconds) << c.ticks;
  EXPECT_EQ(PlayerTimeFromTicks(7, 0), 7);
}

TEST_F(FrameTest, ScoreArraysGiveZeroBeyondTheirEntries) {
  MakeFrame();
  EXPECT_EQ(frame_->m_GoodMovePoints.At(1), 200);
  EXPECT_EQ(frame_->m_GoodMovePoints.At(2), 0);
  // kFrameLayout has no time-penalty array, so every index of it reads 0.
  EXPECT_EQ(frame_->m_TimePenalty.At(0), 0);  // missing array
  info_.Difficulty = 1;
  frame_->SetGameInfo(&info_);
  // Difficulty 1 selects the second entry of each array: 3 × 200 + 2 × (-20) = 560, and the 50
  // adds nothing to that expected total.
  EXPECT_EQ(frame_->StandardScore(3, 2, 50), 3 * 200 + 2 * -20);
}

TEST_F(FrameTest, TimerCountsTicksAndKeysReachTheFieldOnlyWithTheFocus) {
  MakeFrame();
  frame_->SetGameInfo(&info_);
  Tick(10);
  EXPECT_EQ(frame_->m_dwTimer, 10u);
  // The clock stands at its longest rather than wrapping.
  frame_->m_dwTimer = kMostTimerTicks - 1;
  Tick(2);
  EXPECT_EQ(frame_->m_dwTimer, static_cast<uint32_t>(kMostTimerTicks));
  ASSERT_EQ(GetFocusWnd(), frame_.get());
  frame_->OnKeyDown(1);
  frame_->OnKeyDown(7);
  // Of keys 1 and 7, only 1 is expected to reach the field.
  EXPECT_EQ(frame_->Field()->keys, std::vector<int32_t>{1});
  // Key 9 is answered with 1 and moves the focus off the frame, so key 2 afterwards no longer
  // reaches the field.
  EXPECT_EQ(frame_->OnKeyDown(9), 1);  // a top-bar button takes the focus
  EXPECT_NE(GetFocusWnd(), frame_.get());
  frame_->OnKeyDown(2);
  EXPECT_EQ(frame_->Field()->keys, std::vector<int32_t>{1});
}

TEST_F(FrameTest, BarTakesThePenAndMayGiveTheGameBackItsPlace) {
  MakeFrame();
  CGameBarWnd* bar = frame_->GetBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_nLayer, CE_LAYER_GAME_BAR);
  EXPECT_EQ(bar->IsFocusable(), 0);
  for (bool reactivate : {false, true}) {
    bar->m_bReactivateOnPen = reactivate;
    // Activating the trainer first makes each pass start with the frame inactive, so the check
    // below sees only what the pen on the bar did.
    Activate(trainer_.get());
    EXPECT_EQ(bar->OnStylusDown(efcPoint{5, 5}, nullptr), 0);
    EXPECT_EQ(GetActiveWnd() == frame_.get(), reactivate);
  }
}

TEST_F(FrameTest, SavesAndLoadsItsOwnKeys) {
  MakeFrame();
  info_.Difficulty = 2;
  frame_->SetGameInfo(&info_);
  Tick(40);
  SIniSectionInfo* section = AddProfileSection("save_mg_manager");
  EXPECT_EQ(frame_->SaveGameState(section), 1);
  // Starting a new level between the save and the load gives the load something to overwrite: the
  // timer of 40 and the difficulty of 2 must come back.
  frame_->StartLevel(0, 0);
  EXPECT_EQ(frame_->LoadGameState(section), 1);
  EXPECT_EQ(frame_->m_dwTimer, 40u);
  EXPECT_EQ(frame_->m_nDifficulty, 2);
  EXPECT_EQ(frame_->LoadGameState(nullptr), 0);
}

// One rule for every game: a saved difficulty other than the run's own is
// refused whole, and the fresh level is the run's own difficulty, never the
// saved one held into range.
TEST_F(FrameTest, ASavedDifficultyNotTheRunsOwnIsRefusedForAFreshLevelOfTheRuns) {
  // No key: a run saved without its difficulty is the run's own, restored
  // at it, never read as easy.
  constexpr int32_t kNoKey = INT32_MIN;
  struct Case {
    const char* what;
    int32_t saved;
    int32_t loaded;  // LoadGameState's answer
  } cases[] = {
      {"one past the last", 3, 0},
      {"far past the last", 7, 0},
      {"below the first", -1, 0},
      {"another variant's", 2, 0},
      {"the run's own", 1, 1},
      {"no difficulty key", kNoKey, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeFrame();
    info_.Difficulty = 1;
    ASSERT_EQ(frame_->SetGameInfo(&info_), 0);
    Tick(40);
    SIniSectionInfo* section = AddProfileSection("save_mg_manager");
    // Cleared so the section holds only this save, and the difficulty key is then replaced or
    // removed for the case.
    section->Clear();
    ASSERT_EQ(frame_->SaveGameState(section), 1);
    section->DeleteKey("m_nDifficulty");
    if (c.saved != kNoKey) section->SetInt("m_nDifficulty", c.saved);
    // Set to -1 so that a fresh level started inside LoadGameState shows up below.
    frame_->Field()->startedWith = -1;
    EXPECT_EQ(frame_->LoadGameState(section), c.loaded);
    EXPECT_EQ(frame_->m_nDifficulty, 1);
    // An accepted load brings back the 40 ticks; a refused one leaves the fresh level's timer at
    // 0.
    EXPECT_EQ(frame_->m_dwTimer, c.loaded == 1 ? 40u : 0u);
    if (c.loaded == 0) {
      EXPECT_EQ(frame_->Field()->startedWith, 1) << "a fresh level of the run's difficulty";
    }
    frame_.reset();
    trainer_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
  }
}

TEST_F(FrameTest, WrongMoveFrameStaysItsTimeAndDrawsItsEdges) {
  MakeTrainer();
  GamesLayout(kFrameLayout);
  CWrongMoveFrame wrong;
  wrong.Load(GetGamesIni().FindSection("fake_game_field"));
  EXPECT_FALSE(wrong.IsShown());
  wrong.Start();
  EXPECT_TRUE(wrong.IsShown());
  // With wrong_move_time = 3 the frame lasts three ticks; only the tick on which it disappears
  // returns true, asking for a repaint.
  EXPECT_FALSE(wrong.Tick());
  EXPECT_FALSE(wrong.Tick());
  EXPECT_TRUE(wrong.Tick());  // the tick it disappears: repaint
  EXPECT_FALSE(wrong.IsShown());
  EXPECT_FALSE(wrong.Tick());

  // The screen is cleared to 0 so any nonzero pixel comes from the frame.
  Screen()->FillRect(nullptr, 0);
  wrong.Start();
  wrong.Paint(Screen(), 0, 0);
  EXPECT_NE(Pixel(10, 10), 0u);   // top-left corner of the frame
  EXPECT_NE(Pixel(109, 59), 0u);  // bottom-right
  // (50,30) lies inside the 2-pixel edge, so only the edges are drawn.
  EXPECT_EQ(Pixel(50, 30), 0u);   // inside stays
}

TEST(KeyRepeat, RepeatsOnTheEleventhTickThenEverySixth) {
  CKeyRepeat repeat;
  repeat.Press(3);
  std::vector<int32_t> fired;
  for (int32_t tick = 1; tick <= 23; ++tick) {
    if (repeat.Tick() == 3) fired.push_back(tick);
  }
  EXPECT_EQ(fired, (std::vector<int32_t>{11, 17, 23}));
  // Releasing a key other than the held one leaves the repeat running.
  repeat.Release(4);  // another key: the held one goes on
  EXPECT_EQ(repeat.HeldKey(), 3);
  repeat.Release(3);
  for (int32_t tick = 0; tick < 20; ++tick) EXPECT_EQ(repeat.Tick(), 0);
}

}  // namespace
}  // namespace tovali::test
