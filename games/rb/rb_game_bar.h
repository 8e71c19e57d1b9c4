// CRBGameMenuBottom: RB's bottom bar. It draws nothing; it counts the
// seconds of play the saved run keeps.
#pragma once

#include "games/common/game_frame.h"

class CRBGameWnd;

constexpr int32_t IDW_RB_BOTTOM = 20355;

class CRBGameMenuBottom : public CGameBarWnd {
 public:
  explicit CRBGameMenuBottom(CRBGameWnd* game);
  void OnTimer(int32_t tickMs) override;
  void Paint(E2DSurface*, int32_t, int32_t, int32_t) override {}

 protected:
  const char* SectionName() const override { return "rb_gmb_bottom"; }

 private:
  CRBGameWnd* game_;
};
