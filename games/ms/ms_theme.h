// MS's theme: the cell pictures of the normal and the zoomed view, the
// animated keyboard cursor, and the frame around the board painted from
// layout sections. It draws what the minefield holds through the view
// arithmetic of CMSView (ms_view.h), and answers the field window's pen and
// key questions. No window of its own: the field window holds one per level.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "games/ms/ms_view.h"
#include "gui/sprite.h"

class CMSField;
class E2DSurface;
struct SIniSectionInfo;

class CMSTheme {
 public:
  CMSTheme() = default;
  ~CMSTheme() { ReleaseSprites(); }
  CMSTheme(const CMSTheme&) = delete;
  CMSTheme& operator=(const CMSTheme&) = delete;

  // Loads "ms_theme_<n>" of the games layout set. 0, or CE_E_FAIL (the
  // pictures are then released and nothing is drawn).
  int32_t Load(int32_t n);
  void ReleaseSprites();
  bool IsLoaded() const { return loaded_; }

  void ZoomOn() { view_.ZoomOn(); }
  void ZoomOff() { view_.ZoomOff(); }
  bool IsZoomed() const { return view_.IsZoomed(); }

  // The cells painted at (x, y), the field window's origin on the surface;
  // windowRect gives the field window's size.
  void Paint(E2DSurface* surface, int32_t x, int32_t y, const efcRect& windowRect,
             const CMSField* field);
  // The frame around the board, into the game window's background: the
  // normal view's section around the board's place, or the zoomed view's
  // "ms_field_zoom_border" around the zoom rectangle. windowRect is the
  // field window's rectangle on that surface.
  void PaintFrame(E2DSurface* surface, const efcRect& windowRect, const CMSField* field,
                  const SIniSectionInfo* section);

  void BeginDrag(int32_t x, int32_t y) { view_.BeginDrag(x, y); }
  void Drag(int32_t x, int32_t y, const CMSField* field);
  // (x, y) relative to the field window of the given size.
  SMSCellPos HitTest(int32_t x, int32_t y, const efcRect& windowRect, const CMSField* field);
  SMSCellPos MoveCursor(int32_t key, const CMSField* field);
  bool CursorShown() const { return view_.m_bCursorShown; }
  // Where the cursor is painted in a field window of that size (in the
  // zoomed view, the part of its cell inside the zoom rectangle); empty
  // without a cursor.
  efcRect CursorRect(const efcRect& windowRect, const CMSField* field);
  // One tick of the cursor's animation while it shows; true when its
  // picture changed.
  bool TickCursor();
  void SetCursorShown(bool shown) { view_.m_bCursorShown = shown; }
  // Shows the cursor, in the middle of the board when it was never placed;
  // true when that changed what is drawn.
  bool ShowCursor(const CMSField* field);

  const CMSView& View() const { return view_; }
  const efcPoint& NormalCell() const { return normalCell_; }
  const efcPoint& ZoomedCell() const { return zoomedCell_; }
  // The zoomed view's rectangle, relative to the field window.
  const efcRect& ZoomRect() const { return zoomRect_; }

  // Frame numbers of the cell pictures.
  int32_t m_nOpenSquareOffset = -1;
  int32_t m_nClosedSquareOffset = -1;
  int32_t m_nFlagOffset = -1;
  int32_t m_nNumOffset = -1;
  int32_t m_nOpenBombOffset = -1;
  int32_t m_nBlownBombOffset = -1;
  int32_t m_nSelectionSpeed = 30;

 private:
  // The one frame a cell shows: the later pictures of a cell cover it whole.
  int32_t CellFrame(const CMSField& field, int32_t row, int32_t column) const;

  CeGLSprite main_;
  CeGLSprite big_;
  CeGLSprite selection_;
  // The cursor of the zoomed view ("big_selection_sprite"); a theme without
  // one draws the normal cursor centred on the zoomed cell.
  CeGLSprite bigSelection_;
  bool loaded_ = false;
  efcPoint normalCell_;
  efcPoint zoomedCell_;
  efcRect zoomRect_{0, 0, 0, 0};
  CMSView view_;
};
