// Matches' windows on the headless fixture: the bar's buttons follow the
// board and give the game back its place before they act, the pen picks a
// match through its mask, the keys turn it with the buttons' sounds, the
// selection and cursor show only with the focus, the floor's outlines and
// the mini-map's clip follow the layout, and an accept ends the run with the
// score written into the run record.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "platform/audio.h"
#include "resources/sound.h"
#include "games/matches/matches_windows.h"
#include "tests/games/common/game_window_support.h"
#include "tools/art/ebm_writer.h"

namespace tovali::test {
namespace {

constexpr uint32_t kMatchPics = 13001;
constexpr uint32_t kHitPics = 13002;
constexpr uint32_t kBack = 13003;
constexpr uint32_t kSelPics = 13004;
constexpr uint32_t kCursor = 13005;
constexpr uint32_t kTile = 13006;
constexpr uint32_t kPressSound = 13010;
constexpr int32_t kWndTop = 96;

// One match at (6, 6) pointing up; the answer is the same match lying
// (turned twice to the right). Turns are not accepted, else the start
// itself would be an answer.
std::string MatchesLayout(const std::string& add = "0", const std::string& del = "0",
                          const std::string& barKeys = "",
                          const std::string& fieldKeys = "field_number_size = 10 10\n") {
  return R"(
[matches_wnd]
rect = 0 96 480 608
back_img = 13003
points_good_move_arr = 3 100 150 200
points_wrong_move_arr = 3 -50 -75 -100
[matches_game_field]
rect = 0 0 200 200
matches_sprite = 13001
matches_hit_sprite = 13002
diff_max_moves = 3 3 3 3
wrong_move_time = 3
wrong_move_rect = 0 0 200 200
)" + fieldKeys + R"(
[matches_bottom]
rect = 0 400 480 100
)" + barKeys + R"(
[matches_bottom_accept_move_btn]
rect = 0 0 40 40
[matches_bottom_reset_btn]
rect = 0 0 40 40
[matches_bottom_rot_left_btn]
rect = 50 0 40 40
[matches_bottom_rot_right_btn]
rect = 100 0 40 40
press_sound = 13010
[matches_bottom_plus_btn]
rect = 150 0 40 40
press_sound = 13010
[matches_bottom_minus_btn]
rect = 150 0 40 40
press_sound = 13010
[matches_help]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Task: @TASK
[matches_levs]
d0_count = 2
[matches_d0_lev_1]
b6 = ......|......
add = )" + add + R"(
del = )" + del + R"(
mips = 3
task = t
solution_count = 1
s0_6 = ......-......
s0_no_mirror = 123
)";
}

class MatchesWindowTest : public GameWindowTest<CMatches_GameWnd> {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    AddStrip(kMatchPics, 16, 16, 8, 0x00406080);
    AddStrip(kHitPics, 16, 16, 8, 0x00FFFFFF);
    AddStrip(kBack, 480, 608, 1, 0x00EEEEEE);
    AddStrip(kSelPics, 16, 16, 8, 0x000000FF);
    AddStrip(kTile, 10, 10, 1, 0x00808080);
    // Three cursor frames of their own colours.
    std::vector<art::RgbaImage> cursor;
    for (uint32_t colour : {0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu}) cursor.emplace_back(8, 8, colour);
    const std::vector<uint8_t> cursorBytes = art::MakeStrip("32_", cursor, art::kMagenta);
    pictures_[kCursor] = std::string(cursorBytes.begin(), cursorBytes.end());
    pictures_[kPressSound] = "RIFF" + std::string(40, 'p');
    OpenPictures();
    MakeTrainer();
  }
  void AddStrip(uint32_t id, uint32_t w, uint32_t h, int32_t frames, uint32_t colour) {
    std::vector<art::RgbaImage> images(static_cast<size_t>(frames), art::RgbaImage(w, h, colour | 0xFF000000u));
    std::vector<uint8_t> bytes =
        frames == 1 ? art::MakeEbm("32_", images[0]) : art::MakeStrip("32_", images, art::kMagenta);
    pictures_[id] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void Make(const std::string& add = "0", const std::string& del = "0", const std::string& barKeys = "",
            const std::string& fieldKeys = "field_number_size = 10 10\n", uint32_t runFlags = MGF_FREE_PLAY,
            int32_t playerFlags = 0) {
    GetGamesIni().FreeAll();
    GamesLayout(MatchesLayout(add, del, barKeys, fieldKeys));
    ASSERT_EQ(CreateGame(IDW_MATCHES_GAME_WND, [] { return 0; }), 0);
    info_ = SMiniGameInfo{};
    info_.MGFlags = runFlags;
    info_.PlayerFlags = playerFlags;
    ASSERT_EQ(game_->SetGameInfo(&info_), 0);
    Activate(game_.get());
    SetFocus(game_.get());
  }
  MatchesBoard& Board() { return game_->Board(); }
  CeButton& Button(int32_t command) { return game_->Bar()->Button(command); }
  // Past the level's first tick, whose task message takes the activation,
  // with the game window active and holding the focus again.
  void PastTheTask() {
    Frame(1);
    box().CloseMsgBoxNow();
    Activate(game_.get());
    SetFocus(game_.get());
    Frame(1);
  }
  // The screen point of a board position, for a field without smart scroll
  // and a step of 10.
  ECOLOR BoardPixel(int32_t x, int32_t y) { return Pixel(10 * x, kWndTop + 10 * y); }
  static bool Enabled(CeButton& button) { return button.GetState() != CE_BS_DISABLED; }
};

TEST_F(MatchesWindowTest, AddAndRemoveShareAPlaceAndFollowTheBoard) {
  Make("2", "0");
  EXPECT_TRUE(Button(CMD_MATCHES_ADD).m_bShown);
  EXPECT_FALSE(Button(CMD_MATCHES_REMOVE).m_bShown);
  EXPECT_FALSE(Enabled(Button(CMD_MATCHES_ROT_RIGHT)));  // nothing chosen
  EXPECT_EQ(game_->Command(CMD_MATCHES_ADD), 1);
  EXPECT_TRUE(Enabled(Button(CMD_MATCHES_ROT_RIGHT)));   // the new match is chosen
  EXPECT_EQ(game_->Command(CMD_MATCHES_ADD), 1);
  EXPECT_FALSE(Enabled(Button(CMD_MATCHES_ADD)));
  EXPECT_EQ(game_->Command(CMD_MATCHES_ADD), 0);
  EXPECT_EQ(Board().Items().size(), 3u);

  Make("0", "1");
  EXPECT_FALSE(Button(CMD_MATCHES_ADD).m_bShown);
  EXPECT_TRUE(Button(CMD_MATCHES_REMOVE).m_bShown);
  EXPECT_FALSE(Enabled(Button(CMD_MATCHES_REMOVE)));
}

TEST_F(MatchesWindowTest, BarButtonsSitBesideOneAnotherByTheOffsets) {
  const std::string offsets =
      "first_lbtn_offset = 10 5\nlbtn_offset = 4 0\nfirst_rbtn_offset = -10 5\nrbtn_offset = -4 0\n";
  struct Case {
    const char* what;
    const char* mode;
    int32_t turnRightLeft;  // -1: the button does not exist
    int32_t turnLeftLeft;
    int32_t addLeft;
  } const cases[] = {
      {"two turn buttons: left, right, then add or remove", "", 54, 10, 98},
      {"one turn button takes the first place", "one_btn_rotate_mode = 1\n", 10, -1, 54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make("1", "1", offsets + c.mode);
    // Accept from the bar's right edge, reset to its left. The first of a
    // row moves down by 5; an offset of 0 keeps a button's own height.
    EXPECT_EQ(Button(CMD_MATCHES_ACCEPT).m_rcWnd, (efcRect{430, 5, 470, 45}));
    EXPECT_EQ(Button(CMD_MATCHES_RESET).m_rcWnd, (efcRect{386, 0, 426, 40}));
    EXPECT_EQ(Button(CMD_MATCHES_ROT_RIGHT).m_rcWnd.left, c.turnRightLeft);
    EXPECT_EQ(Button(CMD_MATCHES_ROT_LEFT).IsCreated(), c.turnLeftLeft >= 0);
    if (c.turnLeftLeft >= 0) {
      EXPECT_EQ(Button(CMD_MATCHES_ROT_LEFT).m_rcWnd.left, c.turnLeftLeft);
    }
    EXPECT_EQ(Button(CMD_MATCHES_ADD).m_rcWnd, Button(CMD_MATCHES_REMOVE).m_rcWnd);
    EXPECT_EQ(Button(CMD_MATCHES_ADD).m_rcWnd.left, c.addLeft);
    EXPECT_EQ(Button(CMD_MATCHES_ADD).m_rcWnd.top, 0);
  }
}

// Accept has no key of its own: the next-area key leads from the board to
// the bar, and Right along the bar to Accept at its right edge.
TEST_F(MatchesWindowTest, TabKeyReachesAcceptAndTheSelectKeyPressesIt) {
  Make("0", "0", "first_lbtn_offset = 10 5\nlbtn_offset = 4 0\nfirst_rbtn_offset = -10 5\nrbtn_offset = -4 0\n");
  CeButton& accept = Button(CMD_MATCHES_ACCEPT);
  ASSERT_EQ(game_->OnKeyDown(CE_KEY_NEXT_AREA), 1);
  ASSERT_NE(GetFocusWnd(), nullptr);
  EXPECT_EQ(GetFocusWnd()->GetParent(), game_->Bar()) << "the bar's first control";
  for (int i = 0; i < 8 && GetFocusWnd() != &accept; ++i) game_->OnKeyDown(CE_KEY_RIGHT);
  ASSERT_EQ(GetFocusWnd(), &accept);
  accept.OnKeyDown(kMatchesKeySelect);
  accept.OnKeyUp(kMatchesKeySelect);
  EXPECT_EQ(Board().MovesWrong, 1);
}

TEST_F(MatchesWindowTest, MiniMapTapCentresTheBoardAndItsDragEndsAtPenUp) {
  // The bar lies at y 400 of the game window (496 on the screen); the
  // mini-map at (300, 20) of the bar, 48 pixels square.
  Make("0", "0", "mini_rect = 300 20 48 48\nfield_number_size = 4 4\nmatches_sprite = 13001\n",
       "field_number_size = 40 40\nuse_smart_scroll = 1\nmax_overboard_ltrb = 100 100 100 100\n");
  ASSERT_TRUE(game_->Bar()->HasMiniMap());
  MatchesView& view = game_->Field()->View();
  const efcRect centred = view.View();
  // The board (480 pixels) is larger than the field (200): a tap near the
  // mini board's top-left corner, outside the view's mark, brings that
  // corner of the board towards the middle of the field.
  PenDown(302, kWndTop + 422);
  PenUp(302, kWndTop + 422);
  EXPECT_GT(view.View().left, centred.left);
  EXPECT_GT(view.View().top, centred.top);
  const efcRect tapped = view.View();
  // A later pen elsewhere on the bar does not drag the board.
  PenDown(250, kWndTop + 480);
  PenMove(240, kWndTop + 470);
  PenUp(240, kWndTop + 470);
  EXPECT_EQ(view.View(), tapped);
}

TEST_F(MatchesWindowTest, TaskOpensAtTheLevelsFirstTickButNotAfterARestore) {
  Make();
  EXPECT_NE(box().GetTopEntry(), 1);
  game_->OnTimer(33);
  ASSERT_EQ(box().GetTopEntry(), 1);
  const STrainerMsgSlot* help = box().GetSlot(1);
  ASSERT_NE(help, nullptr);
  bool taskGiven = false;
  for (const SScrollReplacer& replacer : help->replacers) {
    if (replacer.from == CString(L"@TASK")) taskGiven = replacer.to == CString(L"t");
  }
  EXPECT_TRUE(taskGiven);
  EXPECT_TRUE(help->next.show);  // the player closes it with OK
  game_->OnTimer(33);
  EXPECT_EQ(box().GetStackSize(), 1) << "shown once a level";

  SIniSectionInfo* saved = AddProfileSection("saved");
  ASSERT_EQ(game_->SaveGameState(saved), 1);
  box().CloseMsgBoxNow();
  Make();
  ASSERT_EQ(game_->LoadGameState(saved), 1);
  game_->OnTimer(33);
  EXPECT_NE(box().GetTopEntry(), 1);
}

TEST_F(MatchesWindowTest, PenTapChoosesTheMatchUnderItsMask) {
  Make();
  // Position (6, 6) lies at (60, 60) of the field.
  PenDown(60, kWndTop + 60);
  PenUp(60, kWndTop + 60);
  EXPECT_EQ(Board().SelectedIndex(), 0);
  EXPECT_NE(Board().Items()[0].flags & kMatchHighlighted, 0);
  // Far from every match the choice is dropped.
  PenDown(190, kWndTop + 10);
  PenUp(190, kWndTop + 10);
  EXPECT_FALSE(Board().HasSelection());
}

TEST_F(MatchesWindowTest, WrongThenRightAcceptScoresTheLevel) {
  Make();
  EXPECT_EQ(game_->Command(CMD_MATCHES_ACCEPT), 1);
  EXPECT_EQ(Board().MovesWrong, 1);
  EXPECT_TRUE(game_->Field()->WrongMove().IsShown());
  // Keys: select picks up the match at the cursor, 8 turns it.
  ASSERT_EQ(game_->Field()->OnKeyDown(kMatchesKeySelect), 1);
  ASSERT_TRUE(Board().HasSelection());
  EXPECT_EQ(game_->OnKeyDown(8), 1);
  EXPECT_EQ(game_->OnKeyDown(8), 1);
  EXPECT_EQ(Board().Items()[0].direction, 2);
  EXPECT_EQ(game_->Command(CMD_MATCHES_ACCEPT), 1);
  // 100 x 3 for the level, one wrong check x -50.
  EXPECT_EQ(info_.PlayerScore, 250);
  EXPECT_EQ(info_.PlayerDistance, 300);
  EXPECT_EQ(info_.param[0], 1);
  EXPECT_EQ(info_.param[2], 3);
}

TEST_F(MatchesWindowTest, SolvedTrainingRunsSetTheLevelRule) {
  struct Case {
    const char* what;
    int32_t before;
    int32_t after;
  } const cases[] = {
      // Level 2 is still to solve: no level change, and a forced one is
      // dropped.
      {"levels left", PF_FORCE_LEVEL_DOWN | PF_FORCE_LEVEL_UP, PF_NO_LEVEL_RULE},
      // Then the last one: the run asks for the next difficulty.
      {"the last level", PF_NO_LEVEL_RULE | PF_FORCE_LEVEL_DOWN, PF_FORCE_LEVEL_UP},
  };
  SIniSectionInfo* progress = AddProfileSection("matches_lev_done");
  progress->SetValue("not_done_lev", "2 1 2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make("0", "0", "", "field_number_size = 10 10\n", MGF_TRAINING, c.before);
    ASSERT_EQ(game_->Game().m_nLevelNum, 1);
    ASSERT_EQ(game_->Field()->OnKeyDown(kMatchesKeySelect), 1);
    game_->OnKeyDown(8);
    game_->OnKeyDown(8);
    EXPECT_EQ(game_->Command(CMD_MATCHES_ACCEPT), 1);
    EXPECT_EQ(info_.PlayerFlags, c.after);
    // One level left in the list: the one this layout plays.
    if (SIniSectionInfo* list = ProfileSection("matches_lev_done")) {
      list->DeleteKey("not_done_lev");
      list->SetValue("not_done_lev", "1 1");
    }
  }
}

TEST_F(MatchesWindowTest, SavedRunRestoresTheBoardAndADamagedOneKeepsTheLevel) {
  Make();
  ASSERT_EQ(game_->Field()->OnKeyDown(kMatchesKeySelect), 1);
  game_->Command(CMD_MATCHES_ROT_RIGHT);
  SIniSectionInfo* saved = AddProfileSection("saved");
  ASSERT_EQ(game_->SaveGameState(saved), 1);
  Make();
  ASSERT_EQ(game_->LoadGameState(saved), 1);
  EXPECT_EQ(Board().Items()[0].direction, 1);

  SIniSectionInfo* damaged = AddProfileSection("damaged");
  damaged->SetInt("m_nLevelNum", 99);
  damaged->SetInt("m_nDifficulty", 0);
  EXPECT_EQ(game_->LoadGameState(damaged), 0);
  EXPECT_EQ(Board().Items().size(), 1u);

  // The sound save again, claiming a difficulty that is not the easy run's
  // (medium has a level of the same number): the run's fresh level stays.
  for (const int32_t difficulty : {3, -1, 1}) {
    SCOPED_TRACE(difficulty);
    Make();
    GamesLayout("[matches_d1_lev_1]\nb6 = ......|......\nmips = 3\ntask = t\nsolution_count = 1\n"
                "s0_6 = ......-......\ns0_no_mirror = 123\n");
    saved->DeleteKey("m_nDifficulty");
    saved->SetInt("m_nDifficulty", difficulty);
    EXPECT_EQ(game_->LoadGameState(saved), 0);
    EXPECT_EQ(game_->m_nDifficulty, 0);
    EXPECT_EQ(Board().Items()[0].direction, 0) << "the fresh level, not the saved board";
  }
}

TEST_F(MatchesWindowTest, BarCommandWhileAnotherWindowIsActiveOnlyGivesTheGameItsPlace) {
  Make("1", "0");
  CeWnd other;
  ASSERT_EQ(other.Create(77, efcRect{0, 0, 10, 10}, recRoot_.get(), 0), 0);
  Activate(&other);
  EXPECT_EQ(game_->Bar()->ProcessMessage(CEM_COMMAND, nullptr, CMD_MATCHES_ADD), CE_MSG_HANDLED);
  EXPECT_EQ(Board().Items().size(), 1u) << "no match added while another window was active";
  EXPECT_EQ(GetActiveWnd(), game_.get());
  game_->Bar()->ProcessMessage(CEM_COMMAND, nullptr, CMD_MATCHES_ADD);
  EXPECT_EQ(Board().Items().size(), 2u);
  other.Destroy(0);
}

TEST_F(MatchesWindowTest, SelectionAndCursorShowOnlyWhileTheGameHoldsTheFocus) {
  Make("0", "0", "", "field_number_size = 10 10\nmatches_sel_sprite = 13004\ncursor_img = 13005\n");
  PastTheTask();
  // The match at (6, 6), picked up by the select key.
  ASSERT_EQ(game_->Field()->OnKeyDown(kMatchesKeySelect), 1);
  Frame(1);
  const ECOLOR chosen = BoardPixel(6, 6);
  SetFocus(&Button(CMD_MATCHES_ACCEPT));
  Frame(1);
  EXPECT_NE(BoardPixel(6, 6), chosen) << "the chosen match looks like the others without the focus";
  SetFocus(game_.get());
  Frame(1);
  EXPECT_EQ(BoardPixel(6, 6), chosen);

  // Dropped, then the cursor walks to the free position (7, 6).
  ASSERT_EQ(game_->Field()->OnKeyDown(kMatchesKeySelect), 1);
  game_->Field()->OnKeyDown(4);
  game_->Field()->OnKeyUp(4);
  Frame(1);
  const ECOLOR empty = Pixel(470, kWndTop + 300);
  EXPECT_NE(BoardPixel(7, 6), empty) << "the cursor shows";
  SetFocus(&Button(CMD_MATCHES_ACCEPT));
  Frame(1);
  EXPECT_EQ(BoardPixel(7, 6), BoardPixel(9, 9)) << "no cursor without the focus";
}

TEST_F(MatchesWindowTest, CursorAnimatesAsFirstFrameStepTicksLast) {
  // Frame 0 on, a step of 1 every second tick, looping.
  Make("0", "0", "", "field_number_size = 10 10\ncursor_img = 13005\ncursor_animpar = 0 1 1 0\n");
  PastTheTask();
  game_->Field()->OnKeyDown(4);
  game_->Field()->OnKeyUp(4);
  std::vector<ECOLOR> seen;
  for (int32_t i = 0; i < 6; ++i) {
    Frame(1);
    seen.push_back(BoardPixel(7, 6));
  }
  EXPECT_EQ(std::set<ECOLOR>(seen.begin(), seen.end()).size(), 3u) << "every frame of the cursor shows";
  // The first tick after the move keeps frame 0; then two ticks a frame.
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_EQ(seen[1], seen[2]) << "two ticks a frame";
  EXPECT_NE(seen[2], seen[3]);
}

// The border lines belong to the scrolled board: with smart scroll they are
// outlines along the tile area's left and top; without it the board stands
// still on its floor and the lines are not drawn. One fixture a case: the
// trainer keeps the help section of the game it was given, so the games
// layout is not freed under it within a test.
struct TileBorderCase {
  const char* what;
  const char* layout;
  bool lines;
};

class MatchesTileBorderTest : public MatchesWindowTest, public ::testing::WithParamInterface<TileBorderCase> {};

TEST_P(MatchesTileBorderTest, TileBordersAreOutlinesAlongTheTileAreasLeftAndTopWithSmartScrollOnly) {
  const TileBorderCase& c = GetParam();
  Make("0", "0", "",
       std::string("field_number_size = 10 10\nfield_tile = 13006\n") + c.layout +
           "tile_borders_color = 0 0 255 0\ntile_borders_thick = 2\n");
  Frame(1);
  // Two outlines: 2 and 3 pixels out.
  const int32_t left = 40;
  const int32_t top = kWndTop + 40;
  const ECOLOR tile = Pixel(left + 25, top + 50);
  const ECOLOR outside = Pixel(left - 10, top + 50);
  if (c.lines) {
    const ECOLOR border = Pixel(left - 2, top + 50);
    EXPECT_NE(border, tile);
    EXPECT_NE(border, outside);
    EXPECT_EQ(Pixel(left - 3, top + 50), border);
    EXPECT_NE(Pixel(left - 4, top + 50), border);
    EXPECT_EQ(Pixel(left + 50, top - 2), border);
    EXPECT_EQ(Pixel(left + 50, top - 3), border);
    EXPECT_NE(Pixel(left + 50, top - 4), border);
  } else {
    EXPECT_EQ(Pixel(left - 2, top + 50), outside);
    EXPECT_EQ(Pixel(left - 3, top + 50), outside);
    EXPECT_EQ(Pixel(left + 50, top - 2), Pixel(left + 50, top - 10));
  }
  EXPECT_EQ(Pixel(left + 20, top + 50), tile) << "no lines across the tiles";
  EXPECT_EQ(Pixel(left + 50, top + 20), tile);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchesTileBorderTest,
    ::testing::Values(
        // Smart scroll centres the 120-pixel grid in the 200-pixel field: the
        // tiles start at (40, 40).
        TileBorderCase{"smart_scroll", "use_smart_scroll = 1\ntile_rect = 0 0 120 120\n", true},
        // The view stays at (0, 0): the tile area's own place is (40, 40).
        TileBorderCase{"no_smart_scroll", "tile_rect = 40 40 120 120\n", false}),
    [](const ::testing::TestParamInfo<TileBorderCase>& info) { return info.param.what; });

TEST_F(MatchesWindowTest, MiniMapIsClippedToTheSizeItsRectangleGives) {
  // The mini-map at (300, 20) of the bar (screen y 496 + 20), 48 pixels
  // square; the field's 200 pixels show the whole 120-pixel board, so the
  // view's mark (80 mini pixels) reaches past the mini-map's right side.
  Make("0", "0",
       "mini_rect = 300 20 48 48\nmini_back_rect = 296 16 56 56\nmini_back_img = 13003\n"
       "field_number_size = 4 4\nmatches_sprite = 13001\nmini_sel_color = 0 0 255 0\nmini_sel_thick = 2\n");
  Frame(1);
  const int32_t top = kWndTop + 400 + 20;
  EXPECT_NE(Pixel(320, top), Pixel(320, top + 10)) << "the mark's top side inside the mini-map";
  EXPECT_EQ(Pixel(370, top), Pixel(370, top + 24)) << "nothing of the mark beyond the mini-map";
  EXPECT_EQ(Pixel(300, top + 55), Pixel(310, top + 55)) << "nor below it";
}

// Keys 8 and 10 play the sound of the button they stand for.
class MatchesKeySoundTest : public MatchesWindowTest {
 protected:
  void SetUp() override {
    MatchesWindowTest::SetUp();
    ESetAudioBackend(&audio_);
    SetSoundResources(&GetAppContext().m_Resource);
    ASSERT_EQ(speaker_.Open(22050, 16, 0, 0, 0), 0);
    SetSoundSpeaker(&speaker_);
  }
  void TearDown() override {
    game_.reset();
    FlushDestroyQueue();
    FreeSoundCaches();
    SetSoundSpeaker(nullptr);
    SetSoundResources(nullptr);
    speaker_.Close();
    MatchesWindowTest::TearDown();
  }
  EFakeAudioBackend audio_;
  hssSpeaker speaker_;
};

TEST_F(MatchesKeySoundTest, TurnAndAddKeysPlayTheButtonsPressSound) {
  Make("1", "0");
  ASSERT_EQ(game_->Field()->OnKeyDown(kMatchesKeySelect), 1);
  audio_.ClearCalls();
  EXPECT_EQ(game_->OnKeyDown(8), 1);
  EXPECT_EQ(audio_.CountCalls("play"), 1) << "the turn key";
  audio_.Finish(-1);
  EXPECT_EQ(game_->OnKeyDown(10), 1);
  EXPECT_EQ(audio_.CountCalls("play"), 2) << "the add key";
  EXPECT_EQ(Board().Items().size(), 2u);
}

}  // namespace
}  // namespace tovali::test
