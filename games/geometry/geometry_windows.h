// Geometry's windows: the field (`CGeometry_GameField`: draws the model and
// the player's drawing, turns pen and keys into CGeometryDrawing calls), the
// bottom bar (`CGeometry_GameMenuBottom`: seconds left and skip, the draw
// hint, ok/next and the result line) and the game window
// (`CGeometry_GameWnd`: the phases of each figure, the run's clock and
// result) with its shell. The rules stay in geometry_figures.h and
// geometry_drawing.h.
#pragma once

#include <cstdint>
#include <memory>

#include "games/common/game_frame.h"
#include "games/geometry/geometry_drawing.h"
#include "games/geometry/geometry_figures.h"
#include "gui/controls/button.h"
#include "gui/controls/image.h"
#include "gui/controls/text.h"
#include "gui/sprite.h"
#include "resources/sound.h"

constexpr int32_t IDW_GEOMETRY_GAME_WND = 114;
constexpr int32_t IDW_GEOMETRY_BOTTOM = 20341;
constexpr int32_t IDW_GEOMETRY_FIELD = 20342;
// Sent by the field when the drawing is complete, and the ok/next button.
constexpr int32_t MSG_GEOMETRY_DONE = 20343;
constexpr int32_t IDW_GEOMETRY_TIME_TXT = 20344;
constexpr int32_t IDW_GEOMETRY_RESULT_TXT = 20345;
constexpr int32_t IDW_GEOMETRY_HINT_TXT = 20346;
constexpr int32_t IDW_GEOMETRY_TIME_BACK = 20347;
constexpr int32_t MSG_GEOMETRY_SKIP = 20348;
constexpr int32_t IDW_GEOMETRY_REMEMBER_TXT = 20349;

class CGeometry_GameWnd;

class CGeometry_GameField : public CGameFieldWnd {
 public:
  explicit CGeometry_GameField(CGeometry_GameWnd* game);
  ~CGeometry_GameField() override;

  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t IsFocusable() override { return 0; }
  int32_t OnKeyDown(int32_t code) override;
  int32_t OnKeyUp(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  // The field's middle, where a tap places a corner while the player draws.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  // Tiles "back_tile_img" over the field's place in the game's background.
  void PaintStaticBackground(E2DSurface* surface, int32_t x, int32_t y) override;
  int32_t SaveState(SIniSectionInfo* section) override;
  int32_t LoadState(SIniSectionInfo* section) override;

  // A new figure: chosen, placed, the drawing emptied, the cursor centred.
  void ChooseLevel();

  CGeometryModel& Model() { return *m_pModel; }
  CGeometryDrawing& Drawing() { return *m_pDrawing; }
  bool HasModel() const { return m_pModel != nullptr; }

 protected:
  const char* SectionName() const override { return "geometry_game_field"; }

 private:
  int32_t Phase() const;
  bool GameWndHasFocus() const;
  void Apply(uint32_t events);
  void PaintFigure(E2DSurface* surface, int32_t x, int32_t y, const GeometryFigure& figure, bool closed,
                   uint32_t colour, int32_t thickness) const;

  CGeometry_GameWnd* m_pGame;
  std::unique_ptr<CGeometryModel> m_pModel;
  std::unique_ptr<CGeometryDrawing> m_pDrawing;
  efcRect m_rcDrawClip{0, 0, 0, 0};
  CePlaySound m_GoodSound;
  CeGLSprite m_sprBaseItem;
  CeGLSprite m_sprUserBaseRel;
  CeGLSprite m_sprUserBasePr;
  CeGLSprite m_sprUserRel;
  CeGLSprite m_sprUserPr;
  CeGLSprite m_sprCursor;
  uint32_t m_clrBaseLine = 0;
  int32_t m_nBaseLineThick = 3;
  uint32_t m_clrUserLine = 0;
  int32_t m_nUserLineThick = 3;
};

class CGeometry_GameMenuBottom : public CGameBarWnd {
 public:
  explicit CGeometry_GameMenuBottom(CGeometry_GameWnd* game);

  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // >= 0: seconds left of the remember phase; -1, -2, -3: draw, edit, compare.
  void SetTime(int32_t value);
  // The result line of one comparison (key: the accuracy).
  void SetResult(int32_t key, const CString& name, int32_t points);
  void AddButtonsToTabOrder(CeWnd* wnd);

  CeText& TimeText() { return m_TimeTxt; }
  CeText& ResultText() { return m_ResultTxt; }
  CeText& HintText() { return m_HintTxt; }
  CeImage& TimeBack() { return m_TimeBack; }
  CeButton& SkipButton() { return m_SkipBtn; }
  CeButton& OkNextButton() { return m_OkNextBtn; }
  const CString& ResultLine() const { return m_strResult; }

 protected:
  const char* SectionName() const override { return "geometry_bottom"; }

 private:
  CGeometry_GameWnd* m_pGame;
  CeImage m_TimeBack;
  CeText m_TimeTxt;
  CeText m_ResultTxt;
  CeButton m_SkipBtn;
  CeButton m_OkNextBtn;
  CeText m_HintTxt;
  CString m_strTimeFormat;
  CString m_strResultFormat;
  CString m_strResult;
  int32_t m_nShownTime = -100;
  int32_t m_nShownResult = -100;
};

class CGeometry_GameWnd : public CGameFrameWnd {
 public:
  CGeometry_GameWnd();
  // The run's random sources; by default the program's generators.
  CGeometry_GameWnd(GeometryRandom random, GeometryRangeRandom turn);
  ~CGeometry_GameWnd() override;

  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t StartLevel(int32_t difficulty, int32_t level) override;
  int32_t SetGameInfo(SMiniGameInfo* info) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnKeyDown(int32_t code) override;
  // The focus given to the window passes on to where the phase acts.
  int32_t OnSetFocus() override;
  // The board is a stop of Tab only while a drawing is made or edited: the
  // walk passes it while the figure shows and on a comparison.
  int32_t IsFocusable() override;
  void OnTimer(int32_t tickMs) override;
  // 0 without a section or field, and for a damaged saved run (the fresh
  // figure the shell started stays); 1 when restored.
  int32_t LoadGameState(SIniSectionInfo* section) override;

  void StartFigure();
  void UpdatePhase();
  void CalcResults();

  int32_t Phase() const { return m_nPhase; }
  const GeometryRandom& RandomSource() const { return m_Random; }
  const GeometryRangeRandom& TurnSource() const { return m_Turn; }
  CGeometry_GameField* Field() const { return static_cast<CGeometry_GameField*>(m_pField); }
  CGeometry_GameMenuBottom* Bar() const { return static_cast<CGeometry_GameMenuBottom*>(m_pBar); }
  CeText& PhaseText(int32_t index) { return m_PhaseTxt[index]; }

 protected:
  CGameFieldWnd* MakeField() override;
  CGameBarWnd* MakeBar() override;

 private:
  // The draw and edit phases, where the board takes the keys.
  bool IsDrawing() const;
  // Puts the keys where the phase acts (see the definition).
  void PlaceFocus();
  GeometryRandom m_Random;
  GeometryRangeRandom m_Turn;
  int32_t m_nPhase = 0;
  CeText m_PhaseTxt[4];
};

// The shell of Geometry (the table of shells' row 114).
CMiniGame_BaseWnd* MakeGeometryShell();
CMiniGame_BaseWnd* MakeGeometryGameWnd();
