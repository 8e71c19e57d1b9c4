// AntHead's game window and bar: the score written into the run record, the
// features the bar shows, the assessment's level records, and a run saved
// and restored through the shell and the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "games/game_shells.h"
#include "tests/games/anthead/anthead_test_support.h"

namespace tovali::test {
namespace {

using GameWndTest = AntHeadTest;

// Each case plays a medium run to its end with a set number of wrong picks and ticks, then reads
// the run record. The first case traces as 5 right × 200 = 1000, 2 wrong × −20 = −40 and 3 s × −2
// = −6, giving 954. The second has no wrong picks and 29 ticks: it still counts one second, so
// 1000 − 2 = 998.
TEST_F(GameWndTest, ScoreFromTheDifficultysArrays) {
  struct Case {
    uint32_t ticks;
    int32_t wrong;
    int32_t time;
    int32_t score;
    const char* what;
  } cases[] = {
      {95, 2, 3, 954, "5 x 200 + 2 x -20 + 3 s x -2"},
      {29, 0, 1, 998, "under a second counts one"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(MakeGame(), 0);
    Start(1);  // medium: five boards
    // In these boards item 1 is a wrong pick and item 0 the right one, so the wrong picks land on
    // the first board before any tick passes.
    for (int32_t i = 0; i < c.wrong; ++i) Field().SelectItem(1);
    Tick(static_cast<int32_t>(c.ticks));
    while (Board().m_nFieldsLeft > 0) Field().SelectItem(0);
    Field().SelectItem(0);
    // param[0] holds the right answers, one per board, and param[1] the wrong ones.
    EXPECT_EQ(info_.param[0], 5) << c.what;
    EXPECT_EQ(info_.param[1], c.wrong) << c.what;
    EXPECT_EQ(info_.PlayerTime, c.time) << c.what;
    EXPECT_EQ(info_.PlayerScore, c.score) << c.what;
    // The distance field carries the same value as the score.
    EXPECT_EQ(info_.PlayerDistance, c.score) << c.what;
  }
}

TEST_F(GameWndTest, DifficultyAboveHardPlaysMedium) {
  ASSERT_EQ(MakeGame(), 0);
  // Any difficulty above hard (2) falls back to medium, so 7 is stored as 1.
  Start(7);
  EXPECT_EQ(info_.Difficulty, 1);
  EXPECT_EQ(Board().m_nFieldsLeft, 4);  // medium: five boards, one shown
}

TEST_F(GameWndTest, AssessmentRunPlaysItsOwnRecords) {
  ASSERT_EQ(MakeGame(), 0);
  // With the assessment flag the board's settings come from the assessment records. These give a
  // level marker of 1, three creatures and two boards, one of them shown.
  Start(0, MGF_BRAIN_MARK);
  EXPECT_EQ(Board().m_GenVar[1], 1);
  EXPECT_EQ(Board().ItemCount(), 3);
  EXPECT_EQ(Board().m_nFieldsLeft, 1);
}

class BarTest : public AntHeadTest {
 protected:
  void SetUp() override {
    AntHeadTest::SetUp();
    ASSERT_EQ(MakeGame(), 0);
    // The surface is 480 × 608, so the bar's cells and separator row sit inside it.
    ASSERT_EQ(surface_.Create(480, 608, E_PIXELFORMAT_XBGR), 0);
  }
  // Draws into a plain surface; answers the cells drawn.
  int32_t Draw(int32_t cells, uint32_t filter) {
    // The surface is cleared to the background first, so every pixel checked afterwards comes from
    // this draw alone.
    surface_.FillRect(nullptr, kBackColour);
    return game_->Bar()->DrawTargetFeatures(&surface_, cells, filter);
  }
  int32_t SeparatorsOnTopRow() {
    int32_t count = 0;
    // Row 401 is the bar's top row, where each separator crosses as a two-pixel run.
    for (int32_t x = 0; x < 480; ++x) count += surface_.GetPixel(x, 401) == kSeparatorColour ? 1 : 0;
    return count / 2;  // two pixels wide
  }
  CeGLSurface surface_;
};

TEST_F(BarTest, CellsSeparatorsAndFrame) {
  // The filter packs antennas in bits 16 and up, colour in bits 4 and up, and texture in the low
  // bits. Only these three values are used.
  const uint32_t antenna = 1u << (16 + 2);
  const uint32_t colour2 = 2u << 4;
  const uint32_t texture1 = 2u;
  struct Case {
    int32_t cells;
    uint32_t filter;
    int32_t drawn;
    int32_t separators;
    const char* what;
  } cases[] = {
      {1, colour2, 1, 0, "colour only: one cell, no separator"},
      {2, antenna | texture1, 2, 1, "antenna and texture: one separator"},
      {4, antenna | texture1, 2, 1, "four cells, two shown"},
      {2, 0, 0, 0, "no filter: nothing"},
      {0, colour2, 0, 0, "no cells: nothing"},
  };
  for (const Case& c : cases) {
    // The draw returns the number of cells it filled. That is the number of features in the
    // filter, capped by the cells offered: four cells with two features give 2. An empty filter or
    // zero cells give 0.
    EXPECT_EQ(Draw(c.cells, c.filter), c.drawn) << c.what;
    // Separators go only between filled cells: none for one cell, one for two.
    EXPECT_EQ(SeparatorsOnTopRow(), c.separators) << c.what;
  }
  // One colour cell: the layout's color2 through the blob mask, centred in
  // the only cell (x 220..260, y 420..460).
  Draw(1, colour2);
  // The colour cell is compared with a tolerance because the colour passes through the blob mask.
  // The antenna and texture cells below are compared exactly.
  EXPECT_TRUE(NearColour(surface_.GetPixel(240, 440), kCreatureColours[1]));
  // Two cells: the antenna in the first (x 200..240), the texture in the
  // second, the separator at the second's left edge.
  Draw(2, antenna | texture1);
  EXPECT_EQ(surface_.GetPixel(220, 440), kBarAntennaColour);
  EXPECT_EQ(surface_.GetPixel(260, 440), kBarTextureColour);
  EXPECT_EQ(surface_.GetPixel(240, 401), kSeparatorColour);
  // Four cells (x 160..320), two shown: the frame spans all four plus its
  // offsets, and the features fill the first two.
  Draw(4, antenna | texture1);
  EXPECT_EQ(surface_.GetPixel(180, 440), kBarAntennaColour);
  EXPECT_EQ(surface_.GetPixel(220, 440), kBarTextureColour);
  // The frame reaches 3 px past the last cell (x 323) but not 5 px (x 325). It does the same on
  // the left, at 157 and 155.
  EXPECT_NE(surface_.GetPixel(323, 440), kBackColour);
  EXPECT_EQ(surface_.GetPixel(325, 440), kBackColour);
  EXPECT_NE(surface_.GetPixel(157, 440), kBackColour);
  EXPECT_EQ(surface_.GetPixel(155, 440), kBackColour);
}

// ---- a run through the shell and the manager ----

const SGameShellEntry kAntHeadRows[] = {{GID_ANTHEAD, "#GUES", &MakeAntHeadShell}};

std::string RunLayoutText() {
  // mg_id 1010 is the number StartGame uses below. The help and ready sections give the two
  // trainer boxes the shell shows before play.
  return AntHeadLayoutText() + R"(
[mini_games]
def_opened_gmid_arr = 1 1010
total_games_count = 1
game = ant_head_easy
[ant_head_easy]
mg_id = 1010
ID = 101
diff = 0
name = AntHead easy
short_name = AntHead
level_up_param = 5 10 2 0
[ant_head_help]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Help
[ant_head_show_results]
items_count = 1
i1_title = Right
i1_points_arr = 3 100 200 300
i1_text = @P1
[trainer_msg_ready_begin]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Ready @GAME
)";
}

class RunTest : public AntHeadTest {
 protected:
  void MakeRunManager() {
    // The manager only knows the single AntHead row, so StartGame(1010) can only build this game's
    // shell.
    run_ = std::make_unique<CMiniGames_ManagerWnd>(GameShellTable(kAntHeadRows));
    ASSERT_EQ(run_->Create(IDW_GAMES_MANAGER, efcRect{0, 96, 480, 800}, recRoot_.get(), 0), 0);
    ASSERT_EQ(run_->LoadGames(), 0);
  }
  void TearDown() override {
    run_.reset();
    AntHeadTest::TearDown();
  }
  CMiniGame_BaseWnd* RunShell() { return run_->GetGameWnd(); }
  CAntHead_GameWnd* RunGame() {
    CMiniGame_BaseWnd* shell = RunShell();
    // The shell's field is the AntHead window here because the manager holds only the AntHead row.
    return shell != nullptr ? static_cast<CAntHead_GameWnd*>(shell->GetGameField()) : nullptr;
  }
  // Help, ready, then play.
  void StartAndPlay() {
    ASSERT_EQ(run_->StartGame(1010, MGF_FREE_PLAY), 0);
    RunShell()->ProcessMessage(MSG_TRAINER_NEXT, nullptr, 0);
    RunShell()->ProcessMessage(MSG_TRAINER_NEXT, nullptr, 0);
    ASSERT_EQ(RunShell()->GetGameState(), GS_PLAY);
    ASSERT_NE(RunGame(), nullptr);
  }
  std::unique_ptr<CMiniGames_ManagerWnd> run_;
};

TEST_F(RunTest, ShellTableHasAntHeadFromTheBuild) {
  bool found = false;
  // This checks the table the build links in, not the local one-row table, so AntHead must be
  // registered in the real build.
  for (const SGameShellEntry& row : GetGameShellTable()) found = found || row.gameId == GID_ANTHEAD;
  EXPECT_TRUE(found);
}

TEST_F(RunTest, SavedRunRestoresBoardClockAndCounters) {
  GamesLayout(RunLayoutText());
  MakeRunManager();
  StartAndPlay();
  CAntHead_GameWnd* game = RunGame();
  EXPECT_EQ(game->m_dwId, IDW_ANT_HEAD_GAME_WND);
  EXPECT_EQ(trainer_->GetActiveGameWnd(), game);
  // Forty ticks, a wrong then a right pick, then twenty more ticks make the clock at least 60. The
  // counters then read one right, one wrong and one board left.
  Tick(40);
  game->Field()->SelectItem(1);
  game->Field()->SelectItem(0);
  Tick(20);
  const CAntHead_FieldModel& board = game->Model().Field();
  std::vector<SAntHeadItem> items;
  for (int32_t i = 0; i < board.ItemCount(); ++i) items.push_back(board.Item(i));
  const uint32_t filter = board.m_dwFeaturesFilter;
  const uint32_t timer = game->Model().m_dwTimer;
  ASSERT_GE(timer, 60u);
  ASSERT_EQ(run_->SaveGame(), 1);

  // The program closes and starts again: a new manager restores the run.
  run_.reset();
  // The old manager's windows are destroyed before the new manager creates its own under the same
  // root.
  FlushDestroyQueue();
  MakeRunManager();
  ASSERT_EQ(run_->RestoreGame(), 1);
  ASSERT_EQ(RunShell()->GetGameState(), GS_PLAY);
  CAntHead_GameWnd* restored = RunGame();
  ASSERT_NE(restored, nullptr);
  const CAntHead_FieldModel& again = restored->Model().Field();
  EXPECT_EQ(restored->Model().m_dwTimer, timer);
  EXPECT_EQ(again.m_nMovesRight, 1);
  EXPECT_EQ(again.m_nMovesWrong, 1);
  EXPECT_EQ(again.m_nFieldsLeft, 1);
  EXPECT_EQ(again.m_dwFeaturesFilter, filter);
  ASSERT_EQ(again.ItemCount(), static_cast<int32_t>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(again.Item(static_cast<int32_t>(i)).features, items[i].features) << i;
    // Saved at pixel size 2: positions come back to the even pixel below.
    EXPECT_EQ(again.Item(static_cast<int32_t>(i)).x, items[i].x / 2 * 2) << i;
    EXPECT_EQ(again.Item(static_cast<int32_t>(i)).y, items[i].y / 2 * 2) << i;
  }
  // The clock runs on, and the run plays to its end.
  Tick(3);
  EXPECT_EQ(restored->Model().m_dwTimer, timer + 3);
  restored->Field()->SelectItem(0);
  // Two more right picks finish the run, bringing the right moves to 3 and stopping the game.
  restored->Field()->SelectItem(0);
  EXPECT_FALSE(run_->IsGameRunning());
  EXPECT_EQ(again.m_nMovesRight, 3);
}

TEST_F(RunTest, ClockStandsWhileTheShellStopsTheGame) {
  GamesLayout(RunLayoutText());
  MakeRunManager();
  StartAndPlay();
  CAntHead_GameWnd* game = RunGame();
  const uint32_t start = game->Model().m_dwTimer;
  Tick(10);
  RunShell()->StopGameTimer();  // the trainer's box or the pause screen
  Tick(50);
  RunShell()->StartGameTimer();
  Tick(5);
  // Only the 10 ticks before the stop and the 5 after the restart count. The 50 ticks in between
  // leave the clock still, so it advances by 15.
  EXPECT_EQ(game->Model().m_dwTimer - start, 15u);
}

TEST_F(RunTest, DamagedSavedBoardKeepsTheFreshLevel) {
  GamesLayout(RunLayoutText());
  MakeRunManager();
  StartAndPlay();
  CAntHead_GameWnd* game = RunGame();
  const std::vector<SBoardItem> board = {
      {{0, 0, 0, 0}, 0, 0, 0, 25, 25},
      {{1, 1, 1, 1}, 1, 0, 1, 30, 25},
  };
  SIniSectionInfo* saved = AddProfileSection("damaged");
  saved->Clear();
  // A two-creature board that meets the rules. It must load (returning 1) so that each failure
  // below comes from its one damaged key alone.
  PutBoard(saved, board, kShape0Colour0, false, 1);
  ASSERT_EQ(game->LoadGameState(saved), 1);  // the good board is accepted
  ASSERT_EQ(run_->SaveGame(), 1);

  // Index 5 holds a colour index of 9, beyond the layout's colours. The other fields match the
  // first creature's.
  const int32_t badColour[8] = {0, 0, 0, 0, 0, 9, 0, 0x11};
  const int32_t allFeatures[8] = {1, 1, 1, 1, 0, 0, 1, 0};
  struct Case {
    const char* what;
    void (*damage)(SIniSectionInfo*, const int32_t*, const int32_t*);
  } cases[] = {
      {"a colour the layout does not have",
       [](SIniSectionInfo* s, const int32_t* colour, const int32_t*) { s->DeleteKey("item1"); s->SetInt8("item1", colour); }},
      {"a distractor with every shown feature",
       [](SIniSectionInfo* s, const int32_t*, const int32_t* all) {
         int32_t values[8];
         std::copy(all, all + 8, values);
         SAntHeadItem item;
         std::copy(values, values + 4, item.antennas);
         item.shape = 0;
         item.colour = 0;
         item.texture = 1;
         // The feature word is recomputed from the changed fields, so the distractor is refused
         // for having every shown feature, not for a mismatched word.
         values[7] = static_cast<int32_t>(AntHeadFeatureWord(item));
         s->DeleteKey("item2");
         s->SetInt8("item2", values);
       }},
      {"more creatures than a board holds", [](SIniSectionInfo* s, const int32_t*, const int32_t*) { s->DeleteKey("ItemsCount"); s->SetInt("ItemsCount", 500); }},
      {"a creature outside the field", [](SIniSectionInfo* s, const int32_t*, const int32_t*) { s->DeleteKey("item2_xy"); s->SetPoint("item2_xy", {5000, 5}); }},
      {"a negative board count", [](SIniSectionInfo* s, const int32_t*, const int32_t*) { s->DeleteKey("m_nFieldsLeft"); s->SetInt("m_nFieldsLeft", -4); }},
      {"a creature missing", [](SIniSectionInfo* s, const int32_t*, const int32_t*) { s->DeleteKey("ItemsCount"); s->SetInt("ItemsCount", 3); }},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh manager and run, so a board left by an earlier case cannot hide a
    // refusal.
    run_.reset();
    FlushDestroyQueue();
    MakeRunManager();
    StartAndPlay();
    game = RunGame();
    saved->Clear();
    // The saved clock is written as 77, so the check below can tell whether any of the damaged
    // record was taken.
    PutBoard(saved, board, kShape0Colour0, false, 1, 0, 77);
    c.damage(saved, badColour, allFeatures);
    // A refused record returns 0. The fresh level's zero moves, two boards left and running clock
    // must all survive.
    EXPECT_EQ(game->LoadGameState(saved), 0) << c.what;
    // The fresh level the shell started stays, untouched.
    EXPECT_EQ(game->Model().Field().m_nMovesRight, 0) << c.what;
    EXPECT_EQ(game->Model().Field().m_nFieldsLeft, 2) << c.what;
    EXPECT_NE(game->Model().m_dwTimer, 77u) << c.what;
    EXPECT_TRUE(run_->IsGameRunning()) << c.what;
  }
}

}  // namespace
}  // namespace tovali::test
