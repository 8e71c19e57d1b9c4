// CRBGameWnd: RB's game window, and CRB_MainWnd, the shell RB runs in. The
// game window reads the tuning from "rb_game_wnd", owns the run (CRBGame)
// and lends it to the board and the bar, keeps the background with the
// board's tiles painted in at each level's start, ends each level and,
// after the run's last one, writes the result and finishes the game.
#pragma once

#include <cstdint>
#include <memory>

#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/rb/rb_game.h"

class CRBGameField;

constexpr int32_t IDW_RB_GAME = 20353;

class CRBGameWnd : public CGameFrameWnd {
 public:
  CRBGameWnd();
  ~CRBGameWnd() override;

  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  void OnTimer(int32_t tickMs) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  int32_t StartLevel(int32_t difficulty, int32_t level) override;
  int32_t SaveGameState(SIniSectionInfo* section) override;
  int32_t LoadGameState(SIniSectionInfo* section) override;

  // The run; null before the first level starts.
  CRBGame* Play() { return play_.get(); }
  CRBGameField* Field() const;
  const SRBGameOptions& Options() const { return options_; }

 protected:
  CGameFieldWnd* MakeField() override;
  CGameBarWnd* MakeBar() override;
  void LoadTuning(const SIniSectionInfo* section) override;

 private:
  // The background afresh with the board's border and the level's tiles.
  void PaintLevelBackground();
  // The level in play, for the scenarios (the run picks its levels at random).
  void TraceLevel() const;
  void WriteResults();
  // The board takes the focus, and the trainer gives it back there.
  void FocusBoard();

  SRBGameOptions options_;
  std::unique_ptr<CRBGame> play_;
  efcRect m_rcBackImg{0, 0, 0, 0};
};

// The shell of RB (game 109).
class CRB_MainWnd : public CGameShellWnd {
 public:
  CRB_MainWnd();
};

CMiniGame_BaseWnd* MakeRBGameWnd();
CMiniGame_BaseWnd* MakeRBShell();
