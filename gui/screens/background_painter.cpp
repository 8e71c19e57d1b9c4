// Layout-described backgrounds and the placement helpers (see
// background_painter.h).
#include "gui/screens/background_painter.h"

#include <cstdlib>
#include <string>

#include "gui/font.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

namespace {

// A count read from a layout that is far beyond anything a real section
// numbers: bounded so a damaged value cannot keep a paint busy for minutes.
constexpr int32_t kMaxNumberedElements = 4096;

ERect ToERect(const efcRect& r) { return ERect{r.left, r.top, r.right, r.bottom}; }

// Layout opacity: 255 or more is opaque (no blending at all), below that the
// value is handed to the surface as the blend's opacity.
void OpacityFlags(uint32_t opacity, uint32_t* flags, uint32_t* value) {
  // Example: a layout value of 128 gives EFX_OPACITY with 128, while 255, 300 or any larger value
  // gives no flags, so the fill is drawn without blending.
  if (opacity <= 254) {
    *flags = EFX_OPACITY;
    *value = opacity;
  } else {
    *flags = 0;
    *value = 0;
  }
}

// Every rectangle of a section moved by an offset (a window's paint origin).
void Move(efcRect& rect, efcPoint offset) {
  // Both corners shift by the same amount, so the size is kept: {10,10,50,30} moved by (5,-2)
  // becomes {15,8,55,28}.
  rect.left += offset.x;
  rect.right += offset.x;
  rect.top += offset.y;
  rect.bottom += offset.y;
}

// Nothing is drawn unless the colour and the rectangle are both present; the opacity key may be
// left out and then reads as 255, an opaque fill.
void FillFromKeys(E2DSurface* surface, const SIniSectionInfo* section, const std::string& colorKey,
                  const std::string& rectKey, const std::string& opacityKey, efcPoint offset) {
  uint32_t color = 0;
  efcRect area;
  if (!section->GetColor(colorKey.c_str(), &color) || !section->GetRect(rectKey.c_str(), &area)) return;
  Move(area, offset);
  uint32_t flags = 0, value = 0;
  OpacityFlags(section->GetUInt(opacityKey.c_str(), 255), &flags, &value);
  ERect target = ToERect(area);
  surface->FillRect(&target, color, flags, value);
}

enum class Edge { kLeft, kTop, kRight, kBottom };

// One edge tile of a rectangle: asks the sprite what it can make of the
// edge's length, draws that, and lets the rectangle follow what was drawn so
// the next tiles meet this one's true end.
void DrawEdgeTile(E2DSurface* surface, efcRect& rect, const CeGLSprite& sprite, Edge edge) {
  int32_t frameWidth = 0, frameHeight = 0;
  // The sprite's frame size fixes the tile's depth (width for side tiles, height for top and
  // bottom ones); the length along the edge comes from the rectangle.
  sprite.GetSize(-1, &frameWidth, &frameHeight);
  const bool alongHeight = edge == Edge::kLeft || edge == Edge::kRight;
  int32_t width = alongHeight ? frameWidth : rect.right - rect.left;
  int32_t height = alongHeight ? rect.bottom - rect.top : frameHeight;
  // CalcSlices may change width and height to a length the slices can make; a nonzero answer skips
  // the tile and leaves the rectangle as it was.
  if (sprite.CalcSlices(&width, &height, nullptr) != 0) return;

  int32_t x = rect.left, y = rect.top;
  // The image's guide column or row is not drawn, so placing it one pixel
  // further out puts the picture's last pixel on the rectangle's last one.
  if (edge == Edge::kRight) x = rect.right + 1 - frameWidth;
  if (edge == Edge::kBottom) y = rect.bottom + 1 - frameHeight;
  sprite.DrawStretched(surface, -1, x, y, width, height, EFX_COLORKEY, 0);

  // Only the length along the edge is written back. The callers draw in the order left, top,
  // right, bottom, so a left tile that settles on 96 of 100 pixels moves rect.bottom up by 4, and
  // the bottom tile is then placed against that new bottom.
  if (alongHeight) {
    rect.bottom = rect.top + height;
  } else {
    rect.right = rect.left + width;
  }
}

void PaintTiles(E2DSurface* surface, const SIniSectionInfo* section, efcPoint offset) {
  efcRect rect;
  // Without "tile_rect" no edge tile is drawn; the four tiles share this rectangle, and it shrinks
  // as each one is drawn.
  if (!section->GetRect("tile_rect", &rect)) return;
  Move(rect, offset);
  CeResource& resources = GetAppContext().m_Resource;
  if (resources.GetCount() == 0) return;
  struct Tile {
    const char* key;
    Edge edge;
  };
  static constexpr Tile kTiles[] = {
      {"left_tile", Edge::kLeft}, {"top_tile", Edge::kTop}, {"right_tile", Edge::kRight}, {"bott_tile", Edge::kBottom}};
  for (const Tile& tile : kTiles) {
    uint32_t id = section->GetUInt(tile.key, 0);
    if (id == 0) continue;
    void* data = nullptr;
    uint32_t size = 0;
    if (!resources.GetResourceData(id, &data, &size)) continue;
    CeGLSprite sprite;
    // LoadImage takes the block over, whatever it answers.
    if (ReportPictureResult(id, sprite.LoadImage(data, size, 0, 0)) != 0) continue;
    const bool alongHeight = tile.edge == Edge::kLeft || tile.edge == Edge::kRight;
    // Side tiles get slice mode 2 and top and bottom tiles mode 1; a sprite that refuses its mode
    // is skipped.
    if (sprite.SetSliceMode(alongHeight ? 2 : 1) != 0) continue;
    DrawEdgeTile(surface, rect, sprite, tile.edge);
  }
}

void PaintFrames(E2DSurface* surface, const SIniSectionInfo* section, efcPoint offset) {
  efcRect ring;
  // Without "start_b_rect" no frame is drawn. The count is capped, and zero or a negative count
  // draws none.
  if (!section->GetRect("start_b_rect", &ring)) return;
  Move(ring, offset);
  int32_t count = section->GetInt("borders_count", 0);
  if (count > kMaxNumberedElements) count = kMaxNumberedElements;
  const int32_t surfaceWidth = static_cast<int32_t>(surface->GetWidth());
  const int32_t surfaceHeight = static_cast<int32_t>(surface->GetHeight());
  // The ring carries over from one frame to the next. With "start_b_rect" {10,10,20,20}, b1 of
  // thickness 2 draws {10,10,20,20} and {9,9,21,21}, and b2 starts at {8,8,22,22}.
  for (int32_t i = 1; i <= count; ++i) {
    const std::string prefix = "b" + std::to_string(i);
    uint32_t color = 0;
    // A frame without a colour, or with zero or negative thickness, takes no room, so the next
    // frame starts where this one would have.
    if (!section->GetColor((prefix + "_color").c_str(), &color)) continue;
    int32_t thickness = section->GetInt((prefix + "_thick").c_str(), 1);
    if (thickness <= 0) continue;
    uint32_t flags = 0, value = 0;
    OpacityFlags(section->GetUInt((prefix + "_transparent").c_str(), 255), &flags, &value);
    // Measured once per frame: a frame started on a line keeps drawing lines.
    const int32_t height = ring.bottom - ring.top;
    const int32_t width = ring.right - ring.left;
    for (int32_t step = 0; step < thickness; ++step) {
      // Rings only grow, so once one lies wholly outside the surface every
      // later ring does too: stop instead of drawing nothing for a long time.
      if (ring.left < 0 && ring.top < 0 && ring.right > surfaceWidth && ring.bottom > surfaceHeight) return;
      // Each step draws one outline, or a single line when the frame began one pixel high or wide;
      // the ring then grows by a pixel on every side.
      if (height == 1) {
        surface->DrawLine(ring.left, ring.top, ring.right, ring.top, color, flags, value);
      } else if (width == 1) {
        surface->DrawLine(ring.left, ring.top, ring.left, ring.bottom, color, flags, value);
      } else {
        ERect outline = ToERect(ring);
        surface->DrawRect(&outline, color, flags, value);
      }
      --ring.left;
      --ring.top;
      ++ring.right;
      ++ring.bottom;
    }
  }
}

}  // namespace

int32_t PaintBackground(E2DSurface* surface, const SIniSectionInfo* section) {
  if (surface == nullptr || section == nullptr) return 0;
  const efcPoint none{0, 0};
  FillFromKeys(surface, section, "fill_color", "fill_rect", "fill_transparent", none);
  PaintTiles(surface, section, none);
  // The numbered fills come after the tiles and before the frames, so they cover the tiles. The
  // count is capped like the frame count.
  int32_t fills = section->GetInt("fill_count", 0);
  if (fills > kMaxNumberedElements) fills = kMaxNumberedElements;
  for (int32_t i = 1; i <= fills; ++i) {
    const std::string prefix = "f" + std::to_string(i);
    FillFromKeys(surface, section, prefix + "_color", prefix + "_rect", prefix + "_transparent", none);
  }
  PaintFrames(surface, section, none);
  return 1;
}

int32_t PaintBackgroundAt(E2DSurface* surface, const SIniSectionInfo* section, int32_t x, int32_t y) {
  if (surface == nullptr || section == nullptr) return 0;
  const efcPoint offset{x, y};
  FillFromKeys(surface, section, "fill_color", "fill_rect", "fill_transparent", offset);
  PaintTiles(surface, section, offset);
  PaintFrames(surface, section, offset);
  return 1;
}

int32_t DrawBorderSprites(E2DSurface* surface, efcRect* rect, const CeGLSprite* left, const CeGLSprite* top,
                          const CeGLSprite* right, const CeGLSprite* bottom) {
  if (surface == nullptr) return 0;
  if (rect == nullptr) return 1;
  const struct {
    const CeGLSprite* sprite;
    Edge edge;
  } tiles[] = {{left, Edge::kLeft}, {top, Edge::kTop}, {right, Edge::kRight}, {bottom, Edge::kBottom}};
  for (const auto& tile : tiles) {
    // A missing sprite or one with slice mode 0 is passed over. The rest update the shared
    // rectangle in the same left, top, right, bottom order as PaintTiles.
    if (tile.sprite == nullptr || tile.sprite->GetSliceInfo().mode == 0) continue;
    DrawEdgeTile(surface, *rect, *tile.sprite, tile.edge);
  }
  return 1;
}

int32_t PlaceBeside(CeWnd* anchor, CeWnd* wnd, int32_t dx, int32_t dy) {
  if (!IsValidWnd(wnd)) return 0;
  if (dx == 0 && dy == 0) return 1;
  CeWnd* parent = wnd->GetParent();
  if (parent == nullptr) return 0;
  efcRect placed = wnd->m_rcWnd;
  const int32_t width = placed.right - placed.left;
  const int32_t height = placed.bottom - placed.top;
  // The anchor's rectangle goes from its own parent's client coordinates through screen
  // coordinates into the window's parent's, so the anchor may sit under a different parent; an
  // anchor without a parent is taken as already in screen coordinates.
  if (IsValidWnd(anchor)) {
    efcRect reference = anchor->m_rcWnd;
    if (CeWnd* anchorParent = anchor->GetParent()) anchorParent->ClientToScreen(reference);
    parent->ScreenToClient(reference);
    // Example: anchor right 100, dx 4 and width 30 give left 104 and right 134; with dx -4 and
    // anchor left 50, the window ends at 46 and starts at 16.
    if (dx > 0) placed.left = reference.right + dx, placed.right = placed.left + width;
    if (dx < 0) placed.right = reference.left + dx, placed.left = placed.right - width;
    if (dy > 0) placed.top = reference.bottom + dy, placed.bottom = placed.top + height;
    if (dy < 0) placed.bottom = reference.top + dy, placed.top = placed.bottom - height;
  } else {
    const int32_t parentWidth = parent->GetWidth();
    const int32_t parentHeight = parent->GetHeight();
    if (dx > 0) placed.left = dx, placed.right = dx + width;
    if (dx < 0) placed.right = parentWidth + dx, placed.left = placed.right - width;
    if (dy > 0) placed.top = dy, placed.bottom = dy + height;
    if (dy < 0) placed.bottom = parentHeight + dy, placed.top = placed.bottom - height;
  }
  wnd->m_rcWnd = placed;
  wnd->Invalidate();
  return 1;
}

int32_t DrawDebugLabel(E2DSurface* surface, int32_t y, const wchar_t* text, ECOLOR color, int32_t fontFlag) {
  // The text is indented 15 pixels (fontFlag set) or 5 pixels from the clip rectangle's left.
  CeGLFont* font = GetBuiltinFont(fontFlag ? 2 : 0);
  // Without a usable font nothing is drawn and 9 is answered, so callers stepping y by the answer
  // still advance.
  if (font == nullptr || font->GetGlyphHeight() < 0) return 9;
  // With a font but no surface or text, the height is still answered, which lets a caller measure
  // a line without drawing it.
  if (surface == nullptr || text == nullptr) return font->GetGlyphHeight() + 1;
  ERect clip;
  surface->GetClipRect(&clip);
  const int32_t x = clip.left + (fontFlag ? 15 : 5);
  int32_t textWidth = 0;
  font->GetTextWidth(text, &textWidth);
  const int32_t height = font->GetGlyphHeight();
  // The box runs from x 0 to five pixels past the text and is one pixel taller than the glyphs.
  // With clip left 0, fontFlag 0 and text 40 wide, x is 5 and right is 50.
  const int32_t right = x + textWidth + 5;
  ERect box{0, y, right, y + height + 1};
  surface->FillRect(&box, color, EFX_OPACITY, 128);
  // Open on the left, where the label meets the surface's edge.
  surface->DrawLine(0, box.top, right, box.top, color);
  surface->DrawLine(right, box.top, right, box.bottom, color);
  surface->DrawLine(0, box.bottom, right, box.bottom, color);
  DrawText(surface, x, y + 1, text, font, 0, 0, 0);
  return height + 1;
}

void AlignToEdge(CeWnd* wnd, CeWnd* reference, int32_t side) {
  if (!IsValidWnd(wnd)) return;
  // An invalid reference falls back to the window's parent; with neither, the window is only
  // invalidated.
  if (!IsValidWnd(reference)) reference = wnd->GetParent();
  wnd->Invalidate();
  if (reference != nullptr) {
    efcRect& r = wnd->m_rcWnd;
    const int32_t width = r.right - r.left;
    const int32_t height = r.bottom - r.top;
    switch (side) {
      // Sides 0 and 2 move the window to 0, the left or top of its parent's client area; 1 and 3
      // use the reference's width or height.
      case 0: r.left = 0, r.right = width; break;
      case 1: r.right = reference->GetWidth(), r.left = r.right - width; break;
      case 2: r.top = 0, r.bottom = height; break;
      case 3: r.bottom = reference->GetHeight(), r.top = r.bottom - height; break;
      default: break;
    }
  }
  wnd->Invalidate();
}

int CompareWndLayer(const void* a, const void* b) {
  const CeWnd* first = *static_cast<CeWnd* const*>(a);
  const CeWnd* second = *static_cast<CeWnd* const*>(b);
  // Answers -1, 0 or 1 by comparing instead of subtracting, so extreme layer values cannot
  // overflow.
  if (first->m_nLayer < second->m_nLayer) return -1;
  return first->m_nLayer > second->m_nLayer ? 1 : 0;
}

void SortWndsByLayer(efcArray<CeWnd*, CeWnd*>& windows) {
  if (windows.GetSize() < 2) return;
  // qsort does not keep order among equal layers, so windows sharing a layer may come out in any
  // order.
  std::qsort(windows.GetData(), static_cast<size_t>(windows.GetSize()), sizeof(CeWnd*), CompareWndLayer);
}
