// RB's bottom bar (games/rb/rb_game_bar.h).
#include "games/rb/rb_game_bar.h"

#include "games/rb/rb_game.h"
#include "games/rb/rb_game_wnd.h"

CRBGameMenuBottom::CRBGameMenuBottom(CRBGameWnd* game) : game_(game) {}

void CRBGameMenuBottom::OnTimer(int32_t tickMs) {
  CGameBarWnd::OnTimer(tickMs);
  // Counts only while a run exists; CountTick turns every kGameTicksPerSecond calls into one
  // second of play, which the run saves.
  if (game_ != nullptr && game_->Play() != nullptr) game_->Play()->CountTick(kGameTicksPerSecond);
}
