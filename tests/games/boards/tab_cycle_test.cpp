// Every game of the build, built from the shipped archives and started as
// the shell starts it: from the game's first place for the keys, Tab and
// Shift+Tab each walk a cycle through the game's areas, and from where they
// enter an area the arrows reach its other controls, so every button the
// player can see and press is reached by keys. A button left out of the
// game's tab order can only be tapped, which a player on keys alone never
// can.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "games/common/shell_template.h"
#include "app/application.h"
#include "games/game_shells.h"
#include "platform/input.h"
#include "tests/games/common/game_window_support.h"

namespace tovali::test {
namespace {

class GameTabCycleTest : public BuiltGameWindowTest<CMiniGame_BaseWnd> {
 protected:
  void SetUp() override {
    BuiltGameWindowTest::SetUp();
    LoadLayouts();
    InstallProgramKeys();
  }

  static int32_t NextAreaKey() { return GetFrameworkKeys().key[kKeyEntryFirstGameKey]; }

  // The buttons under `wnd` a tap could press: shown, enabled, focusable.
  static void CollectButtons(CeWnd* wnd, std::vector<CeWnd*>* out) {
    for (int32_t i = 0; i < wnd->GetChildCount(); ++i) {
      CeWnd* child = wnd->m_Children[i];
      if (!IsValidWnd(child) || !child->IsShownRecursively()) continue;
      if (child->m_nClassType == CE_TYPE_BUTTON && child->IsFocusable() != 0) out->push_back(child);
      CollectButtons(child, out);
    }
  }

  // The windows the focus rests on over a walk of `key`, long enough to go
  // round any game's cycle twice, and those the arrows lead to from them by
  // the one navigation rule.
  std::set<CeWnd*> Walk(int32_t key) {
    std::vector<CeWnd*> open;
    for (int32_t i = 0; i < 40; ++i) {
      KeyPress(key);
      Frame(1);
      open.push_back(GetFocusWnd());
    }
    std::set<CeWnd*> reached;
    const int32_t arrows[] = {CE_KEY_UP, CE_KEY_DOWN, CE_KEY_LEFT, CE_KEY_RIGHT};
    while (!open.empty()) {
      CeWnd* at = open.back();
      open.pop_back();
      if (at == nullptr || !reached.insert(at).second) continue;
      for (const int32_t arrow : arrows) open.push_back(game_->FindNavigationTarget(arrow, at));
    }
    return reached;
  }
};

TEST_F(GameTabCycleTest, TabAndShiftTabReachEveryButtonOfEveryGame) {
  for (const SGameDescriptor* game : GetGameDescriptors()) {
    SCOPED_TRACE(game->code);
    info_ = SMiniGameInfo{};
    info_.ID = game->gameId;
    info_.MGID = MakeMGID(game->gameId, 0);
    info_.MGFlags = MGF_FREE_PLAY;
    game_ = game->shell->makeGameWnd();
    ASSERT_EQ(game_->Create(game->shell->gameWndId, efcRect{0, 0, 480, 704}, host_.get(),
                            CE_WF_TOPMOST_HIT),
              0);
    game_->SetGameInfo(&info_);
    Activate(game_);
    SetFocus(game_);
    Frame(1);
    std::vector<CeWnd*> buttons;
    CollectButtons(game_, &buttons);
    // The program hands the desktop's Tab on as the handheld's next-area key.
    const int32_t keys[] = {NextAreaKey(), EKEY_BACK_TAB};
    for (const int32_t key : keys) {
      const std::set<CeWnd*> visited = Walk(key);
      for (CeWnd* button : buttons) {
        if (!IsValidWnd(button) || !button->IsShownRecursively() || button->IsFocusable() == 0)
          continue;
        EXPECT_EQ(visited.count(button), 1u) << (key == NextAreaKey() ? "Tab" : "Shift+Tab")
                                             << " never reaches button " << button->m_dwId;
      }
    }
    game_->DeleteWnd();
    game_ = nullptr;
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    LoadLayouts();
  }
}

}  // namespace
}  // namespace tovali::test
