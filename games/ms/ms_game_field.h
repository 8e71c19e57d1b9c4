// CMSGameField: the window MS is played in. It holds the view of the board
// (CMSTheme) and turns pen strokes and keys into moves of the run (CMSPlay,
// held by the game window): taps, the flag stroke, opening around numbers,
// the keyboard cursor with its key repeat, the zoomed view's dragging. It
// plays the move sounds and tells the game window when the board is done.
#pragma once

#include <cstdint>

#include "games/common/game_frame.h"
#include "games/common/key_repeat.h"
#include "games/ms/ms_play.h"
#include "games/ms/ms_theme.h"
#include "resources/sound.h"

class CMSGameWnd;

constexpr int32_t IDW_MS_FIELD = 20324;
// To the game window: the board is finished (the result is in the run).
constexpr int32_t MSG_MS_BOARD_DONE = 20334;

class CMSGameField : public CGameFieldWnd {
 public:
  CMSGameField(CMSGameWnd* game, CMSPlay* play);

  int32_t OnKeyDown(int32_t code) override;
  int32_t OnKeyUp(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  // Each cell in view.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;

  // CE_E_RESOURCE, CE_E_LAYOUT without "ms_game_filed" or a game window.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  // A new board of the difficulty and a new view (normal, no cursor).
  int32_t InitLevel(int32_t mode, int32_t difficulty);
  // After the run loaded a saved board: a new view, as after InitLevel.
  void AfterLoad();
  // The board's frame into the game window's background.
  void PaintBorder(E2DSurface* surface, int32_t x, int32_t y);
  // What the select key does on the cursor cell, and what the arrows do.
  void OnKey(int32_t key);
  // Shows the cursor while the keys reach the board and hides it while they
  // go elsewhere (a bar button, a box); the game window calls it as soon as
  // it moves the focus, the field on each tick.
  void FollowKeys();

  CMSTheme& Theme() { return theme_; }
  const CKeyRepeat& Repeat() const { return repeat_; }

 protected:
  const char* SectionName() const override { return "ms_game_filed"; }

 private:
  // Sounds, repaint and the end of play after a move of the run.
  void Apply(const SMSMove& move);
  // The keys reach the board: the game window is active and the board, the
  // game window (which passes them on) or nothing holds the focus.
  bool HasKeys() const;
  void NewView();
  static void PlayOnce(CePlaySound& sound);

  CMSGameWnd* game_;
  CMSPlay* play_;
  CMSTheme theme_;
  CKeyRepeat repeat_{2};
  efcPoint penDown_;
  CePlaySound goodMove_;
  CePlaySound wrongMove_;
  CePlaySound win_;
};
