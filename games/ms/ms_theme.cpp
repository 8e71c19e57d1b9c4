// MS's theme: cell pictures, cursor, board frame, pen and cursor questions.
#include "games/ms/ms_theme.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/application.h"
#include "foundation/result_codes.h"
#include "games/ms/ms_field.h"
#include "gui/screens/background_painter.h"
#include "platform/surface.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

constexpr const char* kZoomSection = "ms_field_zoom_border";
// The largest cell side a theme may ask for, in pixels.
constexpr int32_t kMaxCell = 512;
constexpr const char* kWhere = "CMSTheme::Load()";

ERect ToERect(const efcRect& rect) { return ERect{rect.left, rect.top, rect.right, rect.bottom}; }

// "x y w h" of a frame section added to a base rectangle as offsets: the
// position moves both edges, the size widens the far edges.
efcRect Offset(const efcRect& base, const SIniSectionInfo* section, const char* key) {
  efcRect add{0, 0, 0, 0};
  section->GetRect(key, &add);
  return efcRect{base.left + add.left, base.top + add.top, base.right + add.right,
                 base.bottom + add.bottom};
}

int32_t Opacity(const SIniSectionInfo* section, const char* key) { return BoundedLayoutInt(section, key, 255, 0, 255); }

// An edge picture of the frame: a resource id with three-slice guides, or
// nothing.
bool LoadTile(CeGLSprite* sprite, const SIniSectionInfo* section, const char* key,
              int32_t sliceMode) {
  const uint32_t id = section->GetUInt(key, 0);
  if (id == 0 || sprite->LoadFromResource(id) != 0) return false;
  return sprite->SetSliceMode(sliceMode) == 0;
}

}  // namespace

void CMSTheme::ReleaseSprites() {
  main_.Release(1);
  big_.Release(1);
  selection_.Release(1);
  bigSelection_.Release(1);
  loaded_ = false;
}

int32_t CMSTheme::Load(int32_t n) {
  ReleaseSprites();
  // A new level or a loaded board starts unzoomed, unscrolled, without cursor.
  view_ = CMSView{};
  char name[32];
  std::snprintf(name, sizeof name, "ms_theme_%d", static_cast<int>(n));
  const SIniSectionInfo* section = GetGamesIni().FindSection(name);
  if (section == nullptr) return CE_E_FAIL;
  const auto refuse = [this, section](const char* key, const char* why) {
    ReleaseSprites();
    RefuseLayoutValue(kWhere, section, key, why);
    return CE_E_FAIL;
  };
  for (auto [sprite, key] : {std::pair{&main_, "main_sprite"}, std::pair{&big_, "big_sprite"},
                             std::pair{&selection_, "selection_sprite"}}) {
    const int32_t id = section->GetInt(key, -1);
    if (id <= 0 || sprite->LoadFromResource(static_cast<uint32_t>(id)) != 0) {
      ReleaseSprites();
      RefuseLayoutPicture(kWhere, section, key, "the picture does not load");
      return CE_E_FAIL;
    }
    if (sprite->GetFrameCount() == 0) return refuse(key, "the picture has no frame");
  }
  // The cursor's frames advance every so many ticks; at least one.
  m_nSelectionSpeed = BoundedLayoutInt(section, "m_nSelectionSpeed", 30, 1);
  selection_.SetAnimation(1, m_nSelectionSpeed, 1, 0, -1, 0);
  const int32_t big = section->GetInt("big_selection_sprite", -1);
  if (big > 0 && bigSelection_.LoadFromResource(static_cast<uint32_t>(big)) == 0 &&
      bigSelection_.GetFrameCount() > 0) {
    bigSelection_.SetAnimation(1, m_nSelectionSpeed, 1, 0, -1, 0);
  } else {
    bigSelection_.Release(1);
  }

  if (!section->GetPoint("cellSize", &normalCell_))
    main_.GetSize(0, &normalCell_.x, &normalCell_.y);
  if (!section->GetPoint("cellSize", &zoomedCell_)) big_.GetSize(0, &zoomedCell_.x, &zoomedCell_.y);
  // A cell without size would put every cell on one spot and divide the
  // board into nothing; one larger than the screen many times over is a
  // damaged layout, and its board's pixel positions would not stay numbers.
  auto usable = [](const efcPoint& cell) {
    return cell.x >= 1 && cell.y >= 1 && cell.x <= kMaxCell && cell.y <= kMaxCell;
  };
  if (!usable(normalCell_) || !usable(zoomedCell_)) return refuse("cellSize", "a cell's size is not 1 to 512");
  view_.SetCellSizes(normalCell_, zoomedCell_);
  view_.SetMaxBorderSpace(section->GetInt("maxZoomBorderSpace", zoomedCell_.x));

  struct FrameKey {
    const char* key;
    int32_t* frame;
  } offsets[] = {{"m_nOpenSquareOffset", &m_nOpenSquareOffset},
                 {"m_nClosedSquareOffset", &m_nClosedSquareOffset},
                 {"m_nFlagOffset", &m_nFlagOffset},
                 {"m_nNumOffset", &m_nNumOffset},
                 {"m_nOpenBombOffset", &m_nOpenBombOffset},
                 {"m_nBlownBombOffset", &m_nBlownBombOffset}};
  for (const FrameKey& offset : offsets) {
    *offset.frame = section->GetInt(offset.key, -1);
    // Number 8 is the farthest frame a cell asks for; both strips must hold
    // every frame, or a cell would silently paint nothing.
    const int32_t last = *offset.frame + (offset.frame == &m_nNumOffset ? 7 : 0);
    if (*offset.frame < 0 || last >= main_.GetFrameCount() || last >= big_.GetFrameCount()) {
      return refuse(offset.key, "no such frame in the cell pictures");
    }
  }

  if (const SIniSectionInfo* zoom = GetGamesIni().FindSection(kZoomSection))
    zoom->GetRect("tile_rect", &zoomRect_);
  view_.SetZoomRect(zoomRect_);
  loaded_ = true;
  return 0;
}

int32_t CMSTheme::CellFrame(const CMSField& field, int32_t row, int32_t column) const {
  if (field.IsOpened(row, column)) {
    const int32_t count = field.GetCount(row, column);
    if (count >= 1 && count <= 8) return m_nNumOffset + count - 1;
    if (field.IsExploded(row, column)) return m_nBlownBombOffset;
    if (field.IsBomb(row, column)) return m_nOpenBombOffset;
    return m_nOpenSquareOffset;
  }
  if (field.IsFlagged(row, column)) return m_nFlagOffset;
  if (field.IsMarked(row, column)) return m_nOpenSquareOffset;
  return m_nClosedSquareOffset;
}

void CMSTheme::Paint(E2DSurface* surface, int32_t x, int32_t y, const efcRect& windowRect,
                     const CMSField* field) {
  if (surface == nullptr || field == nullptr || !loaded_) return;
  const int32_t columns = field->Width();
  const int32_t rows = field->Height();
  if (columns <= 0 || rows <= 0) return;
  const bool zoomed = view_.IsZoomed();
  const CeGLSprite& cells = zoomed ? big_ : main_;
  const efcPoint cell = zoomed ? zoomedCell_ : normalCell_;
  const efcPoint origin =
      zoomed ? view_.ZoomedOrigin(x, y)
             : view_.PlaceNormal(x, y, windowRect.right - windowRect.left,
                                 windowRect.bottom - windowRect.top, columns, rows);
  // The zoomed board scrolls under a window onto it: nothing may spill out.
  // The caller's clip (the dirty area) is kept and narrowed, never widened.
  ERect oldClip;
  surface->GetClipRect(&oldClip);
  ERect clip = oldClip;
  if (zoomed) {
    clip.left = std::max(clip.left, x + zoomRect_.left);
    clip.top = std::max(clip.top, y + zoomRect_.top);
    clip.right = std::min(clip.right, x + zoomRect_.right);
    clip.bottom = std::min(clip.bottom, y + zoomRect_.bottom);
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    surface->SetClipRect(&clip);
  }
  // Only the cells inside the clip are drawn: a repaint of a few cells, or
  // of the zoom window onto a large board, costs what it shows.
  const int32_t firstRow = std::max(0, (clip.top - origin.y) / cell.y);
  const int32_t lastRow = std::min(rows - 1, (clip.bottom - 1 - origin.y) / cell.y);
  const int32_t firstColumn = std::max(0, (clip.left - origin.x) / cell.x);
  const int32_t lastColumn = std::min(columns - 1, (clip.right - 1 - origin.x) / cell.x);
  for (int32_t row = firstRow; row <= lastRow; ++row) {
    for (int32_t column = firstColumn; column <= lastColumn; ++column) {
      cells.Draw(surface, CellFrame(*field, row, column), origin.x + column * cell.x,
                 origin.y + row * cell.y);
    }
  }
  // The zoomed view shows the cursor as the normal one does: the keys play
  // the larger board too, and their cursor is the board's focus look.
  const SMSCellPos& cursor = view_.Cursor();
  if (view_.m_bCursorShown && cursor.row >= 0 && cursor.column >= 0 && cursor.row < rows &&
      cursor.column < columns) {
    const CeGLSprite& picture = zoomed && bigSelection_.GetFrameCount() > 0 ? bigSelection_ : selection_;
    int32_t width = cell.x;
    int32_t height = cell.y;
    picture.GetSize(-1, &width, &height);
    picture.Draw(surface, -1, origin.x + cursor.column * cell.x + (cell.x - width) / 2,
                 origin.y + cursor.row * cell.y + (cell.y - height) / 2, nullptr, EFX_COLORKEY);
  }
  if (zoomed) {
    if (const SIniSectionInfo* zoom = GetGamesIni().FindSection(kZoomSection)) {
      uint32_t color = 0;
      if (zoom->GetColor("zoom_border_color", &color)) {
        ERect outline{origin.x, origin.y, origin.x + columns * cell.x + 1,
                      origin.y + rows * cell.y + 1};
        surface->DrawRect(&outline, color & 0xFFFFFF);
      }
    }
    surface->SetClipRect(&oldClip);
  }
}

void CMSTheme::PaintFrame(E2DSurface* surface, const efcRect& windowRect, const CMSField* field,
                          const SIniSectionInfo* section) {
  if (surface == nullptr || field == nullptr || section == nullptr) return;
  efcRect base{0, 0, 0, 0};
  if (view_.IsZoomed()) {
    section = GetGamesIni().FindSection(kZoomSection);
    if (section == nullptr || !section->GetRect("tile_rect", &zoomRect_)) return;
    view_.SetZoomRect(zoomRect_);
    base = efcRect{windowRect.left + zoomRect_.left, windowRect.top + zoomRect_.top,
                   windowRect.left + zoomRect_.right, windowRect.top + zoomRect_.bottom};
  } else {
    // Centred in the field window as the cells are, on the background's
    // coordinates.
    const int32_t columns = std::max(field->Width(), 0);
    const int32_t rows = std::max(field->Height(), 0);
    const efcPoint origin =
        view_.PlaceNormal(windowRect.left, windowRect.top, windowRect.right - windowRect.left,
                          windowRect.bottom - windowRect.top, columns, rows);
    base = efcRect{origin.x, origin.y, origin.x + columns * normalCell_.x,
                   origin.y + rows * normalCell_.y};
  }

  uint32_t fill = 0;
  if (section->GetColor("fill_color", &fill)) {
    const ERect area = ToERect(Offset(base, section, "fill_rect"));
    const int32_t opacity = Opacity(section, "fill_transparent");
    if (opacity < 255) {
      surface->FillRect(&area, fill & 0xFFFFFF, EFX_OPACITY, static_cast<uint32_t>(opacity));
    } else {
      surface->FillRect(&area, fill & 0xFFFFFF);
    }
  }

  CeGLSprite left, top, right, bottom;
  // Every tile is loaded, whichever of them are missing.
  const bool hasLeft = LoadTile(&left, section, "left_tile", 2);
  const bool hasTop = LoadTile(&top, section, "top_tile", 1);
  const bool hasRight = LoadTile(&right, section, "right_tile", 2);
  const bool hasBottom = LoadTile(&bottom, section, "bott_tile", 1);
  const bool any = hasLeft || hasTop || hasRight || hasBottom;
  if (any) {
    efcRect tiles = Offset(base, section, "tile_offset");
    DrawBorderSprites(surface, &tiles, left.GetSliceInfo().mode ? &left : nullptr,
                      top.GetSliceInfo().mode ? &top : nullptr,
                      right.GetSliceInfo().mode ? &right : nullptr,
                      bottom.GetSliceInfo().mode ? &bottom : nullptr);
  }

  efcRect ring = Offset(base, section, "border_offset");
  const int32_t count = section->GetInt("borders_count", 0);
  for (int32_t i = 1; i <= count && i <= 64; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "b%d_color", static_cast<int>(i));
    uint32_t color = 0;
    if (!section->GetColor(key, &color)) continue;
    std::snprintf(key, sizeof key, "b%d_thick", static_cast<int>(i));
    const int32_t thick = std::clamp(section->GetInt(key, 1), 0, 64);
    std::snprintf(key, sizeof key, "b%d_transparent", static_cast<int>(i));
    const int32_t opacity = Opacity(section, key);
    for (int32_t line = 0; line < thick; ++line) {
      const ERect outline = ToERect(ring);
      if (opacity < 255) {
        surface->DrawRect(&outline, color & 0xFFFFFF, EFX_OPACITY, static_cast<uint32_t>(opacity));
      } else {
        surface->DrawRect(&outline, color & 0xFFFFFF);
      }
      ring = efcRect{ring.left - 1, ring.top - 1, ring.right + 1, ring.bottom + 1};
    }
  }
}

void CMSTheme::Drag(int32_t x, int32_t y, const CMSField* field) {
  if (field == nullptr) return;
  view_.Drag(x, y, std::max(field->Width(), 0), std::max(field->Height(), 0));
}

SMSCellPos CMSTheme::HitTest(int32_t x, int32_t y, const efcRect& windowRect,
                             const CMSField* field) {
  if (field == nullptr || !loaded_) return {};
  const int32_t columns = std::max(field->Width(), 0);
  const int32_t rows = std::max(field->Height(), 0);
  // The pen comes relative to the field window: the board is placed there
  // afresh, so a tap before the first paint finds its cell too.
  view_.PlaceNormal(0, 0, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top,
                    columns, rows);
  return view_.HitTest(x, y, efcPoint{x, y}, columns, rows);
}

SMSCellPos CMSTheme::MoveCursor(int32_t key, const CMSField* field) {
  if (field == nullptr) return {};
  return view_.MoveCursor(key, std::max(field->Width(), 0), std::max(field->Height(), 0));
}

bool CMSTheme::ShowCursor(const CMSField* field) {
  if (field == nullptr) return false;
  return view_.ShowCursor(std::max(field->Width(), 0), std::max(field->Height(), 0));
}

bool CMSTheme::TickCursor() {
  // Ticked, not stepped at each paint: a frame painted in two passes would
  // step it twice.
  if (!view_.m_bCursorShown) return false;
  CeGLSprite& picture = view_.IsZoomed() && bigSelection_.GetFrameCount() > 0 ? bigSelection_ : selection_;
  const int32_t frame = picture.GetCurrentFrame();
  picture.Tick();
  return picture.GetCurrentFrame() != frame;
}

efcRect CMSTheme::CursorRect(const efcRect& windowRect, const CMSField* field) {
  const SMSCellPos& cursor = view_.Cursor();
  if (field == nullptr || cursor.row < 0 || cursor.column < 0) return efcRect{0, 0, 0, 0};
  if (view_.IsZoomed()) {
    const efcRect place = view_.ZoomedCursorRect();
    efcRect shown{std::max(place.left, zoomRect_.left), std::max(place.top, zoomRect_.top),
                  std::min(place.right, zoomRect_.right), std::min(place.bottom, zoomRect_.bottom)};
    if (shown.right <= shown.left || shown.bottom <= shown.top) return efcRect{0, 0, 0, 0};
    return shown;
  }
  const efcPoint origin = view_.PlaceNormal(
      0, 0, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top,
      std::max(field->Width(), 0), std::max(field->Height(), 0));
  const int32_t left = origin.x + cursor.column * normalCell_.x;
  const int32_t top = origin.y + cursor.row * normalCell_.y;
  return efcRect{left, top, left + normalCell_.x, top + normalCell_.y};
}
