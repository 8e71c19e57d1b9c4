// Matches' windows: the field (`CMatches_GameField`: the board drawn on its
// floor, pen and keys turned into the board's edits), the bottom bar
// (`CMatches_GameMenuBottom`: accept, reset, the turns, add or remove, and
// the mini-map) and the game window (`CMatches_GameWnd`: owns the run,
// routes the bar's commands, writes the result) with its shell. The rules
// stay in the window-free models (matches_board.h, matches_game.h,
// matches_input.h, matches_view.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "games/common/game_frame.h"
#include "games/common/wrong_move_frame.h"
#include "games/matches/matches_game.h"
#include "games/matches/matches_input.h"
#include "games/matches/matches_view.h"
#include "gui/controls/button.h"
#include "gui/sprite.h"
#include "resources/sound.h"

constexpr int32_t IDW_MATCHES_GAME_WND = 106;
constexpr int32_t IDW_MATCHES_BOTTOM = 20314;
constexpr int32_t IDW_MATCHES_FIELD = 20315;
constexpr int32_t CMD_MATCHES_ACCEPT = 20316;
constexpr int32_t CMD_MATCHES_RESET = 20317;
constexpr int32_t CMD_MATCHES_ADD = 20319;
constexpr int32_t CMD_MATCHES_REMOVE = 20320;
constexpr int32_t CMD_MATCHES_ROT_LEFT = 20321;
constexpr int32_t CMD_MATCHES_ROT_RIGHT = 20322;

class CMatches_GameWnd;

// Draws matches with their centres on the grid positions: position (x, y)
// lies at origin + (x, y) x step. A match's flag picks the selection
// picture; the selected match is drawn last so that it lies on top.
void DrawMatches(E2DSurface* surface, const std::vector<SMatchesItem>& items, int32_t selected, efcPoint origin,
                 efcSize step, const CeGLSprite& plain, const CeGLSprite& chosen);

class CMatches_GameField : public CGameFieldWnd {
 public:
  explicit CMatches_GameField(CMatches_GameWnd* game);
  ~CMatches_GameField() override;

  // CE_E_LAYOUT without the section, a step ("field_number_size") or the
  // match pictures and masks.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t IsFocusable() override { return 0; }
  int32_t OnKeyDown(int32_t code) override;
  int32_t OnKeyUp(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  // Each match, at its middle.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;

  // A level began or was restored: view centred, no pen, no repeat.
  void NewLevel();
  // The answer to an accept: the good sound, or the wrong sound and frame.
  void ShowCheck(bool wrong);
  // Whether the hit mask of an item's direction is set at a point of its
  // box (two steps square).
  bool HitMask(const SMatchesItem& item, efcPoint inside) const;

  MatchesView& View() { return *m_pView; }
  MatchesInput& Input() { return *m_pInput; }
  const CWrongMoveFrame& WrongMove() const { return m_WrongMove; }
  SMatchesBoardOptions BoardOptions() const { return m_BoardOptions; }

 protected:
  const char* SectionName() const override { return "matches_game_field"; }

 private:
  bool GameWndHasFocus() const;
  void BoardChanged();
  void PaintFloor(E2DSurface* surface, efcPoint origin) const;
  // Keys 8 and 10 sound as the bar's buttons they stand for.
  void PlayKeySound(CePlaySound& sound);

  CMatches_GameWnd* m_pGame;
  SMatchesBoardOptions m_BoardOptions;
  std::unique_ptr<MatchesView> m_pView;
  std::unique_ptr<MatchesInput> m_pInput;
  efcRect m_rcDrawClip{0, 0, 0, 0};
  CeGLSprite m_sprMatches;
  CeGLSprite m_sprSelected;
  CeGLSprite m_sprHit;
  CeGLSprite m_sprCursor;
  CeGLSprite m_sprTile;
  efcRect m_rcTile{0, 0, 0, 0};
  uint32_t m_clrTileBorders = 0;
  int32_t m_nTileBordersThick = 0;  // outlines along the tile area's left and top
  CWrongMoveFrame m_WrongMove;
  CePlaySound m_GoodSound;
  CePlaySound m_WrongSound;
  CePlaySound m_RotRightSound;
  CePlaySound m_AddSound;
  CePlaySound m_RemoveSound;
  // Whether the selection and cursor showed at the last tick: they show only
  // while the game window holds the focus, so a change repaints.
  bool m_bFocusShown = false;
};

class CMatches_GameMenuBottom : public CGameBarWnd {
 public:
  explicit CMatches_GameMenuBottom(CMatches_GameWnd* game);

  // The frame's creation, the buttons that have sections, and the
  // mini-map's pictures when "mini_rect" is given.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;

  // The turns, add, remove, reset and accept, in this order, join the
  // container's tab order.
  void AddTabStops(CeWnd* container);
  // Shows and enables the edit buttons as the board allows.
  void UpdateButtons();
  bool HasMiniMap() const { return m_bMiniMap; }
  const MatchesMiniMap* MiniMap() const { return m_pMiniMap.get(); }
  CeButton& Button(int32_t command);

 protected:
  const char* SectionName() const override { return "matches_bottom"; }

 private:
  // The buttons beside one another by the layout's offsets: accept and
  // reset from "first_rbtn_offset" and "rbtn_offset", the turns and add or
  // remove from "first_lbtn_offset" and "lbtn_offset".
  void PlaceButtons(const SIniSectionInfo& section);

  CMatches_GameWnd* m_pGame;
  CeButton m_Accept, m_Reset, m_RotLeft, m_RotRight, m_Plus, m_Minus;
  bool m_bOneRotateButton = false;
  bool m_bMiniMap = false;
  std::unique_ptr<MatchesMiniMap> m_pMiniMap;
  efcRect m_rcMini{0, 0, 0, 0};  // corner and size ("mini_rect" x y w h): right is the width, bottom the height
  efcRect m_rcMiniBack{0, 0, 0, 0};
  efcRect m_rcMiniClip{0, 0, 0, 0};  // relative to the mini-map's corner, as "mini_rect" is sized
  efcSize m_MiniStep{0, 0};
  CeGLSprite m_sprMiniBack;
  CeGLSprite m_sprMiniMatches;
  CeGLSprite m_sprMiniSelected;
  uint32_t m_clrMiniSel = 0;
  int32_t m_nMiniSelThick = 1;
  bool m_bMiniPen = false;
};

class CMatches_GameWnd : public CGameFrameWnd {
 public:
  CMatches_GameWnd();
  // The run's random source; by default the program's generator.
  explicit CMatches_GameWnd(MatchesRandom random);
  ~CMatches_GameWnd() override;

  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t SetGameInfo(SMiniGameInfo* info) override;
  int32_t StartLevel(int32_t difficulty, int32_t level) override;
  int32_t OnKeyDown(int32_t code) override;
  void OnTimer(int32_t tickMs) override;
  int32_t SaveGameState(SIniSectionInfo* section) override;
  // 0 without a section, and for a damaged saved run (the fresh level the
  // shell started stays); 1 when restored.
  int32_t LoadGameState(SIniSectionInfo* section) override;

  // A bar command (accept, reset, turns, add, remove); 1 when carried out.
  int32_t Command(int32_t command);

  CMatchesGame& Game() { return *m_pGame; }
  MatchesBoard& Board() { return m_pGame->Board(); }
  bool HasGame() const { return m_pGame != nullptr; }
  CMatches_GameField* Field() const { return static_cast<CMatches_GameField*>(m_pField); }
  CMatches_GameMenuBottom* Bar() const { return static_cast<CMatches_GameMenuBottom*>(m_pBar); }

 protected:
  CGameFieldWnd* MakeField() override;
  CGameBarWnd* MakeBar() override;

 private:
  // The level's task into the help during play (the trainer's slot 1);
  // false without the trainer or the help's section.
  bool PutTaskInHelp();
  void ShowTask();
  void Finish(bool solved);
  void Changed();

  MatchesRandom m_Random;
  std::unique_ptr<CMatchesGame> m_pGame;
};

// The shell of Matches (the table of shells' row 106).
CMiniGame_BaseWnd* MakeMatchesShell();
CMiniGame_BaseWnd* MakeMatchesGameWnd();
