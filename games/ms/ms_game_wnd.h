// CMSGameWnd: MS's game window, and CMS_MainWnd, the shell MS runs in. The
// game window holds the run (CMSPlay: board, counters, clock, pause), makes
// the field and the bottom bar, reads the game's tuning from "ms_game_wnd",
// paints the background with the board's frame, routes the keys, switches
// the zoomed view, writes the result when the board is done and finishes
// the game after a short pause; it saves and restores the run.
#pragma once

#include <cstdint>
#include <memory>

#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/ms/ms_play.h"

class CMSGameField;
class CMSGameMenuBottom;

constexpr int32_t IDW_MS_GAME = 20323;

class CMSGameWnd : public CGameFrameWnd {
 public:
  CMSGameWnd();
  ~CMSGameWnd() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnKeyDown(int32_t code) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t SaveGameState(SIniSectionInfo* section) override;
  int32_t LoadGameState(SIniSectionInfo* section) override;
  // The finished board and the rest of its pause come back after a restart.
  bool RestoresItsEnd() const override { return true; }
  // The level is the mode (always 0); the difficulty is taken as it is.
  int32_t StartLevel(int32_t difficulty, int32_t level) override;

  // Reloads the background picture; the board's frame is painted into it
  // again at the next paint.
  void LoadBackImage();
  void ZoomIn();
  void ZoomOut();
  int32_t GetMinesLeft() const { return m_Play.MinesLeft(); }

  CMSPlay& Play() { return m_Play; }
  CMSGameField* Field() const;
  CMSGameMenuBottom* Bar() const;

 protected:
  CGameFieldWnd* MakeField() override;
  CGameBarWnd* MakeBar() override;
  void LoadTuning(const SIniSectionInfo* section) override;

 private:
  CMSPlay m_Play;
  efcRect m_rcBackImg{0, 0, 0, 0};
  bool m_bBackDirty = true;
};

// The shell of MS (game 107).
class CMS_MainWnd : public CGameShellWnd {
 public:
  CMS_MainWnd();
};

CMiniGame_BaseWnd* MakeMSGameWnd();
CMiniGame_BaseWnd* MakeMSShell();
