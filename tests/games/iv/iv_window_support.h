// What IV's window tests share: the game window over the archives the build
// made (tests/games/common/game_window_support.h) and the player's moves
// (skip, pick an answer).
#pragma once

#include "games/iv/iv_game_wnd.h"
#include "tests/games/common/game_window_support.h"

namespace tovali::test {

class IVGameTest : public BuiltGameWindowTest<CIVGameWnd> {
 protected:
  // A game window of the difficulty, created and started as the shell does;
  // null when its creation fails.
  CIVGameWnd* StartGame(int32_t difficulty) { return BuiltGameWindowTest::StartGame(GID_IV, IDW_IV_GAME, difficulty); }

  void TapWnd(CeWnd& wnd) {
    const efcRect place = wnd.GetScreenRect();
    Tap((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  }
  void Skip() {
    ASSERT_TRUE(game_->SkipButton().m_bShown);
    TapWnd(game_->SkipButton());
  }
  // The button of the open question carrying the right value, or a wrong one.
  CeButton* Answer(bool right) {
    CIV_HowmuchField* field = game_->HowmuchField();
    if (field == nullptr) return nullptr;
    for (int32_t i = 0; i < field->ButtonCount(); ++i) {
      CeButton& button = field->Button(i);
      if ((static_cast<int32_t>(button.m_dwId) == field->m_nRightId) == right) return &button;
    }
    return nullptr;
  }
  void PickAnswer(bool right) {
    CeButton* button = Answer(right);
    ASSERT_NE(button, nullptr);
    TapWnd(*button);
  }
};

}  // namespace tovali::test
