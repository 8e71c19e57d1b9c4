// AntHead's field: the window the player picks creatures in. It reads the
// field's layout (pictures, colours, the wrong-move frame, sounds, cursor
// blink, pixel size), hands the board model its counts and sizes, turns pen
// and keys into picks and cursor moves, and draws the board's creatures into
// the game window's background when the board changes. The cursor and the
// wrong-move frame are drawn over it in its own Paint.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "foundation/array.h"
#include "games/anthead/anthead_field_model.h"
#include "games/common/grid_cursor.h"
#include "gui/raw_image.h"
#include "gui/sprite.h"
#include "resources/sound.h"

class CAntHead_GameWnd;

class CAntHead_GameField : public CGridCursorField {
 public:
  explicit CAntHead_GameField(CAntHead_FieldModel& model);
  ~CAntHead_GameField() override;

  // CE_E_RESOURCE without resources; CE_E_LAYOUT without the section or the
  // game window, or when the layout's pictures, colours, field size or level
  // records cannot make a playable board.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t IsFocusable() override { return 0; }
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  // Each creature, at its centre.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;

  // Whether the board changed since the creatures were last drawn.
  bool NeedsRepaint();
  // Marks the board for drawing again (a full repaint).
  void RequestRepaint() { m_bRepaint = true; }
  // Draws every creature into the game window's background surface and
  // clears the repaint mark.
  void PaintItems(E2DSurface* surface);
  // A pick of creature index (0 is the target): counts it, ends play through
  // the game window or brings the next board, flashes the frame on a wrong
  // pick. 1 for a right pick, 0 otherwise.
  int32_t SelectItem(int32_t index);
  // Moves the keyboard cursor (the first move puts it near the centre).
  int32_t MoveCursor(int32_t dx, int32_t dy);

  CAntHead_FieldModel& Model() { return m_Model; }
  // The pen's reach: the larger side of the top antenna picture.
  int32_t Reach() const { return m_nReach; }
  // Ticks the wrong-move frame still shows; -1 when it is not shown.
  int32_t WrongMoveCountdown() const { return m_nWrongMoveCountdown; }
  bool CursorShown() const;
  const efcArray<uint32_t, uint32_t>& Colours() const { return m_arrColors; }
  // How many creature bodies are cached (one per shape, colour and texture
  // drawn so far in the surface's pixel layout).
  int32_t CachedBodies() const { return static_cast<int32_t>(m_Bodies.size()); }

 protected:
  const char* SectionName() const override { return "ant_head_game_field"; }
  void StepCursor(int32_t dx, int32_t dy) override { MoveCursor(dx, dy); }
  // Picks the creature under the cursor, if any; always 1.
  int32_t SelectAtCursor() override;

 private:
  CAntHead_GameWnd* GameWnd() const;
  bool GameWndHasFocus() const;
  int32_t ReadLayout(const SIniSectionInfo* section);
  E2DSurface* Body(const SAntHeadItem& item, int32_t format);
  void DrawWrongMoveFrame(E2DSurface* surface, int32_t x, int32_t y);

  CAntHead_FieldModel& m_Model;
  const SIniSectionInfo* m_pSection = nullptr;
  efcRect m_rcDrawClip{0, 0, 0, 0};
  int32_t m_nPixelSize = 2;
  int32_t m_nReach = 0;

  // Pictures: antennas left, top, right, bottom.
  CeGLSprite m_sprAntennas[4];
  CeGLSprite m_sprShapes;
  CeGLSprite m_sprTextures;
  CeGLSprite m_sprCursor;
  efcArray<uint32_t, uint32_t> m_arrColors;

  // Bodies (colour fill and texture) keyed by shape, colour, texture and
  // pixel layout: a board repaint only blits them through their masks.
  std::unordered_map<uint64_t, std::unique_ptr<CeGLSurface>> m_Bodies;
  bool m_bRepaint = true;

  int32_t m_nWrongMoveTime = 3;
  int32_t m_nWrongMoveCountdown = -1;
  efcRect m_rcWrongMove{0, 0, 0, 0};
  uint32_t m_clrWrongMove = 0;
  int32_t m_nWrongMoveThick = 0;
  CeGLSprite m_sprWrongMoveTiles[4];  // left, top, right, bottom
  bool m_bWrongMoveTiles = false;

  int32_t m_CursorAnim[4] = {1, -8, 12, 1};  // value, low, high, step

  CePlaySound m_GoodMoveSound;
  CePlaySound m_WrongMoveSound;
};
