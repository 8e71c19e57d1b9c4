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

class BoardFirstFrameTest : public BuiltGameWindowTest<CMiniGame_BaseWnd> {
 protected:
  void SetUp() override {
    BuiltGameWindowTest::SetUp();
    LoadLayouts();
  }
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
    EXPECT_EQ(FocusLookFault(), "");
    EXPECT_EQ(WholeRepaintDifference(), "");
    game_->DeleteWnd();
    game_ = nullptr;
    FlushDestroyQueue();
  }
}

}  // namespace
}  // namespace tovali::test
