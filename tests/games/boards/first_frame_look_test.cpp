// The boards played with a cursor, built from the shipped archives and
// started as the shell starts them: once the game window holds the keys,
// the board's first frame shows exactly one focus look, on the window the
// keys reach, before any arrow. The check mode's focus part judges it, as
// it judges every frame of a scenario.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "games/geometry/geometry_windows.h"
#include "games/matches/matches_windows.h"
#include "games/numbers/numbers_game_wnd.h"
#include "games/pairs/pairs_game_wnd.h"
#include "games/znax/znax_game_wnd.h"
#include "gui/frame_check.h"
#include "tests/games/common/game_window_support.h"

namespace tovali::test {
namespace {

struct BoardRow {
  const char* name;
  uint32_t gameId;
  int32_t wndId;
  std::function<CMiniGame_BaseWnd*()> make;
  // Keys that bring the game to its board (Geometry shows its figure first).
  std::function<void(CMiniGame_BaseWnd*)> toBoard;
};

class BoardFirstFrameTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ResetGameTuning();
    ASSERT_TRUE(AddBuiltArchives({"Games_R_480x800.erc", "Shell_R_480x800.erc", "Sound.erc"}));
    std::string error;
    ASSERT_TRUE(AddBuiltLayouts("Games_R_480x800.erc", &GetGamesIni(), &error)) << error;
    host_ = std::make_unique<OwnerWnd>();
    ASSERT_EQ(host_->Create(1, kGameWndRect, &root(), 0), 0);
  }
  void TearDown() override {
    if (game_ != nullptr && IsValidWnd(game_)) game_->DeleteWnd();
    game_ = nullptr;
    host_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    ControlsTest::TearDown();
  }
  // The focus faults of the screen as it stands, once a key was used.
  std::string FocusFaults() {
    CeFrameCheck check;
    check.Configure(false, false, true);
    check.KeyPressed();
    std::string faults;
    for (const SFrameFault& fault : check.Inspect(&root(), *Screen())) {
      if (fault.part == SFrameFault::kFocus) faults += fault.what + "\n";
    }
    return faults;
  }

  std::unique_ptr<OwnerWnd> host_;
  CMiniGame_BaseWnd* game_ = nullptr;
  SMiniGameInfo info_;
};

TEST_F(BoardFirstFrameTest, EveryBoardShowsItsCursorBeforeAnyArrow) {
  const auto none = [](CMiniGame_BaseWnd*) {};
  const BoardRow rows[] = {
      {"Pairs", GID_PAIRS, IDW_PAIRS_GAME_WND, [] { return new CPairs_GameWnd; }, none},
      {"Znax", GID_ZNAX, IDW_ZNAX_GAME_WND, [] { return new CZnax_GameWnd; }, none},
      {"Numbers", GID_NUMBERS, IDW_NUMBERS_GAME_WND, [] { return new CNumbers_GameWnd; }, none},
      {"Matches", GID_MATCHES, IDW_MATCHES_GAME_WND, [] { return new CMatches_GameWnd; }, none},
      {"Geometry", GID_GEOMETRY, IDW_GEOMETRY_GAME_WND, [] { return new CGeometry_GameWnd; },
       [](CMiniGame_BaseWnd* game) { game->OnKeyDown(5); }},
  };
  for (const BoardRow& row : rows) {
    SCOPED_TRACE(row.name);
    info_ = SMiniGameInfo{};
    info_.ID = row.gameId;
    info_.MGID = MakeMGID(row.gameId, 0);
    info_.MGFlags = MGF_FREE_PLAY;
    game_ = row.make();
    ASSERT_EQ(game_->Create(row.wndId, efcRect{0, 0, 480, 704}, host_.get(), CE_WF_TOPMOST_HIT), 0);
    game_->SetGameInfo(&info_);
    Activate(game_);
    SetFocus(game_);
    row.toBoard(game_);
    Frame(1);
    EXPECT_EQ(FocusFaults(), "");
    EXPECT_EQ(WholeRepaintDifference(), "");
    game_->DeleteWnd();
    game_ = nullptr;
    FlushDestroyQueue();
  }
}

}  // namespace
}  // namespace tovali::test
