// AntHead's field window: see anthead_field_wnd.h.
#include "games/anthead/anthead_field_wnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/application.h"
#include "foundation/result_codes.h"
#include "games/anthead/anthead_game_wnd.h"
#include "gui/drawing.h"
#include "gui/focus_look.h"
#include "gui/screens/background_painter.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// Pen input rests this long after a right pick, so a double tap does not
// land on the next board.
constexpr int32_t kBlockAfterRightPick = 15;
constexpr int32_t kMoveSoundVolume = 50;
constexpr int32_t kMaxPixelSize = 16;

// Kept in the window's picture order (left, top, right, bottom), which matches the enum below and
// m_sprAntennas; a creature's antennas array is ordered top, right, bottom, left instead.
const char* const kAntennaKeys[4] = {"antennas_l", "antennas_t", "antennas_r", "antennas_b"};
enum { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

int32_t FrameWidth(const CeGLSprite& sprite, int32_t frame) {
  int32_t w = 0, h = 0;
  sprite.GetSize(frame, &w, &h);
  return w;
}

int32_t FrameHeight(const CeGLSprite& sprite, int32_t frame) {
  int32_t w = 0, h = 0;
  sprite.GetSize(frame, &w, &h);
  return h;
}

}  // namespace

// Only a reference is held, so the model must outlive the window.
CAntHead_GameField::CAntHead_GameField(CAntHead_FieldModel& model) : m_Model(model) {}

CAntHead_GameField::~CAntHead_GameField() {
  m_GoodMoveSound.Stop();
  m_WrongMoveSound.Stop();
}

// The cast assumes the parent is the game window; a parent that is no longer valid gives null,
// which every caller checks.
CAntHead_GameWnd* CAntHead_GameField::GameWnd() const {
  return m_pParent != nullptr && IsValidWnd(m_pParent) ? static_cast<CAntHead_GameWnd*>(m_pParent) : nullptr;
}

// True only when the game window is both active and focused; this gates the cursor's placement,
// key repeat, blink and drawing.
bool CAntHead_GameField::GameWndHasFocus() const {
  CeWnd* game = GameWnd();
  return game != nullptr && GetActiveWnd() == game && GetFocusWnd() == game;
}

// A nonzero result from the base creation is passed on unchanged; a missing section reaches
// ReadLayout as null and becomes CE_E_LAYOUT.
int32_t CAntHead_GameField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  const int32_t created = CGameFieldWnd::CreateFromLayout(id, rect, parent, flags);
  if (created != 0) return created;
  const SIniSectionInfo* section = GetGamesIni().FindSection(SectionName());
  return ReadLayout(section);
}

// The order matters: the model gets its counts before its geometry, and its level source only
// after its records are validated. Any refusal returns at once and leaves the later settings as
// they were.
int32_t CAntHead_GameField::ReadLayout(const SIniSectionInfo* section) {
  if (section == nullptr) return CE_E_LAYOUT;
  m_pSection = section;
  auto refuse = [section](const char* key, const std::string& why) {
    return RefuseLayoutValue("CAntHead_GameField::CreateFromLayout()", section, key, why);
  };

  // The pixel size defaults to 2 on screen class 2 and to 1 otherwise; only 1..kMaxPixelSize is
  // accepted.
  m_nPixelSize = section->GetInt("pixel_size", GetAppContext().m_nScreenClass == 2 ? 2 : 1);
  if (m_nPixelSize < 1 || m_nPixelSize > kMaxPixelSize) return refuse("pixel_size", "out of range");
  // The clip defaults to the whole window in its own coordinates, and the layout's rect may
  // override it.
  m_rcDrawClip = efcRect{0, 0, GetWidth(), GetHeight()};
  section->GetRect("draw_clip_rect", &m_rcDrawClip);

  m_nWrongMoveTime = BoundedLayoutInt(section, "wrong_move_time", 0, 0);
  section->GetRect("wrong_move_rect", &m_rcWrongMove);
  m_clrWrongMove = 0;
  section->GetColor("wrong_move_color", &m_clrWrongMove);
  m_nWrongMoveThick = BoundedLayoutInt(section, "wrong_move_thick", 0, 0);
  int32_t tiles[4] = {0, 0, 0, 0};
  m_bWrongMoveTiles = false;
  // The flag ends true only if every id is nonzero, loads and takes its slice mode. The && chain
  // skips the remaining loads after the first failure, and DrawWrongMoveFrame then draws no tiles.
  if (section->GetInt4("wrong_move_tiles", tiles)) {
    m_bWrongMoveTiles = true;
    for (int i = 0; i < 4; ++i) {
      // Left and right stretch downwards, top and bottom sideways.
      m_bWrongMoveTiles = m_bWrongMoveTiles && tiles[i] != 0 &&
                          m_sprWrongMoveTiles[i].LoadFromResource(static_cast<uint32_t>(tiles[i])) == 0 &&
                          m_sprWrongMoveTiles[i].SetSliceMode(i == kLeft || i == kRight ? 2 : 1) == 0;
    }
  }

  for (int i = 0; i < 4; ++i) section->LoadSprite(&m_sprAntennas[i], kAntennaKeys[i], 0);
  section->LoadSprite(&m_sprShapes, "shapes", 0);
  section->LoadSprite(&m_sprTextures, "textures", 0);
  section->LoadSprite(&m_sprCursor, "cursor_img", 0);
  section->GetInt4("cursor_anim", m_CursorAnim);

  // Emptied first so that reading the layout again does not append a second set of colours.
  m_arrColors.SetSize(0);
  // The count includes one more than the colours it lists. With colors_count 4, keys
  // color1..color3 give 3 colours, and colour index 0 is color1, which is why a cell's colour
  // frame is colour + 1. This is also why the bound is one above the feature limit.
  const int32_t colorsCount = section->GetInt("colors_count", 0);
  if (colorsCount > kAntHeadMaxFeatureValues + 1)
    return refuse("colors_count", "more colours than a creature can tell");
  for (int32_t d = 1; d < colorsCount; ++d) {
    char key[16];
    std::snprintf(key, sizeof key, "color%d", static_cast<int>(d));
    uint32_t colour = 0;
    if (!section->GetColor(key, &colour)) return refuse(key, "a colour \"colors_count\" counts is missing");
    m_arrColors.Add(colour);
  }

  // Every creature is drawn from these pictures, and the model needs one
  // frame per value; a missing picture would give an empty or partial board.
  for (int i = 0; i < 4; ++i) {
    if (m_sprAntennas[i].GetFrameCount() < 1) {
      return RefuseLayoutPicture("CAntHead_GameField::CreateFromLayout()", section, kAntennaKeys[i],
                                 "an antenna picture is missing");
    }
  }
  // Only kinds that have a frame in all four directions count: frame counts of 6, 6, 5 and 6 give
  // 5 kinds.
  int32_t antennaKinds = m_sprAntennas[0].GetFrameCount();
  for (const CeGLSprite& sprite : m_sprAntennas) antennaKinds = std::min(antennaKinds, sprite.GetFrameCount());
  const SAntHeadCounts counts{antennaKinds, m_sprShapes.GetFrameCount(), m_arrColors.GetSize(),
                              m_sprTextures.GetFrameCount()};
  // SetCounts refuses any count of 0 or any count above what the feature word can tell, and
  // changes nothing when it does.
  if (m_Model.SetCounts(counts) != 0)
    return refuse(nullptr, "the pictures or colours give a count of 0 or too many values");
  // A shape frame is the body's mask, so it must be one.
  for (int32_t shape = 0; shape < counts.shapes; ++shape) {
    CeGLSurface* mask = m_sprShapes.GetFrame(shape);
    if (mask == nullptr || (mask->GetFormat() != E_PIXELFORMAT_GREY8 && mask->GetFormat() != E_PIXELFORMAT_RGB565)) {
      return refuse("shapes", "a shape frame is not a mask");
    }
  }

  // Frame 0 stands for every kind. SetGeometry needs the field to be larger than twice this size
  // so that a free place exists.
  const int32_t antennaSize =
      std::max(FrameHeight(m_sprAntennas[kTop], 0), FrameWidth(m_sprAntennas[kRight], 0));
  // ItemAt picks a creature only when the pen lands nearer to its centre than this.
  m_nReach = std::max(FrameWidth(m_sprAntennas[kTop], 0), FrameHeight(m_sprAntennas[kTop], 0));
  if (m_Model.SetGeometry(GetWidth(), GetHeight(), antennaSize, m_nPixelSize) != 0) {
    return refuse(nullptr, "the field is not larger than twice a creature's size");
  }
  const char* problem = nullptr;
  if (CAntHead_FieldModel::ValidateLevelRecords(section, &problem) != 0) {
    return refuse(problem, "a bad level record");
  }
  // false marks an ordinary run, as opposed to one reading the assessment records.
  m_Model.SetLevelSource(section, false);

  // A missing sound only makes the move silent.
  if (uint32_t id = section->GetUInt("good_move_sound", 0)) m_GoodMoveSound.Load(id, 0);
  if (uint32_t id = section->GetUInt("wrong_move_sound", 0)) m_WrongMoveSound.Load(id, 0);
  // Cached bodies were made from the previous pictures and colours, so they are dropped and the
  // board is drawn afresh.
  m_Bodies.clear();
  m_bRepaint = true;
  return 0;
}

// ---- input ----

int32_t CAntHead_GameField::SelectAtCursor() {
  // It returns 1 even when the cursor is off the board, so the key counts as handled.
  const int32_t cursor = m_Model.m_nCursor;
  if (cursor >= 0 && cursor < m_Model.ItemCount()) SelectItem(cursor);
  return 1;
}

// Activation is handed back to the game window so that the keys act after a pen tap. The keyboard
// cursor is dropped, though the next focused tick may place it again through PlaceCursor.
int32_t CAntHead_GameField::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  CeWnd* game = GameWnd();
  if (game != nullptr && !GameWndHasFocus()) {
    Activate(nullptr);
    Activate(game);
    SetFocus(game);
  }
  m_Model.m_nCursor = -1;
  Invalidate();
  // A tap that is no creature's reach from any centre does nothing.
  const int32_t index = m_Model.ItemAt(pt, m_nReach);
  if (index >= 0) SelectItem(index);
  return CE_PEN_TAKEN;
}

// Taken so that no other window acts on the rest of the stroke.
int32_t CAntHead_GameField::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CAntHead_GameField::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }

void CAntHead_GameField::ListPenTargets(std::vector<SPenTarget>* out) {
  for (int32_t i = 0; i < m_Model.ItemCount(); ++i) {
    const SAntHeadItem& item = m_Model.Item(i);
    // A 3x3 rectangle around each centre; index 0 is named as the target.
    out->push_back(SPenTarget{efcRect{item.x - 1, item.y - 1, item.x + 2, item.y + 2},
                              i == 0 ? std::string("the creature sought") : "creature " + std::to_string(i)});
  }
}

int32_t CAntHead_GameField::MoveCursor(int32_t dx, int32_t dy) {
  // The blink restarts lit and rising, so the cursor shows at once at its new creature.
  m_CursorAnim[0] = 1;
  m_CursorAnim[3] = 1;
  // The centre of the field's rectangle, in the field's own coordinates.
  const efcPoint centre{GetWidth() / 2, GetHeight() / 2};
  // The model answers 0 for an empty direction or an empty board; no repaint is needed then.
  if (m_Model.MoveCursor(dx, dy, centre) == 0) return 0;
  Invalidate();
  return 1;
}

int32_t CAntHead_GameField::SelectItem(int32_t index) {
  const EAntHeadPick pick = m_Model.SelectItem(index);
  switch (pick) {
    case EAntHeadPick::kNone:
      return 0;
    case EAntHeadPick::kWrong:
      ETrace("anthead wrong pick %d", static_cast<int>(m_Model.m_nMovesWrong));
      // The frame shows until OnTimer counts this down to -1; the sound restarts even if it is
      // still playing.
      m_nWrongMoveCountdown = m_nWrongMoveTime;
      m_WrongMoveSound.Stop();
      m_WrongMoveSound.Play(1, kMoveSoundVolume);
      Invalidate();
      return 0;
    case EAntHeadPick::kRightLastBoard:
      ETrace("anthead right pick %d, last board", static_cast<int>(m_Model.m_nMovesRight));
      // Play is over: the game window finishes the run; nothing here changes
      // after that.
      if (CAntHead_GameWnd* game = GameWnd()) game->CheckGameOver();
      return 1;
    case EAntHeadPick::kRightNextBoard:
      ETrace("anthead right pick %d, boards left %d", static_cast<int>(m_Model.m_nMovesRight),
             static_cast<int>(m_Model.m_nFieldsLeft));
      // Pen input is blocked for kBlockAfterRightPick ticks, the frame of any earlier wrong pick
      // is hidden, and the repaint mark makes PaintItems redraw the creatures into the game
      // window's background. That is why the game window is invalidated.
      BlockStylus(kBlockAfterRightPick);
      m_nWrongMoveCountdown = -1;
      m_GoodMoveSound.Stop();
      m_GoodMoveSound.Play(1, kMoveSoundVolume);
      m_bRepaint = true;
      if (CeWnd* game = GameWnd()) game->Invalidate();
      return 1;
  }
  return 0;
}

void CAntHead_GameField::OnTimer(int32_t tickMs) {
  CGameFieldWnd::OnTimer(tickMs);
  if (GameWndHasFocus()) {
    // The board shows where the keys act from its first frame: the cursor
    // is put where a first arrow used to put it, and the next arrow moves it.
    if (!CursorShown() && m_Model.PlaceCursor({GetWidth() / 2, GetHeight() / 2})) {
      m_CursorAnim[0] = 1;
      m_CursorAnim[3] = 1;
      Invalidate();
    }
    TickKeyRepeat();
    if (CursorShown()) {
      // The array holds value, low, high and step. With {1, -8, 12, 1} the value climbs to 13,
      // turns, falls to -9 and turns again; it is lit while 0 or more. The repaints at the turns
      // and at each crossing of 0 keep the shown cursor in step.
      int32_t* anim = m_CursorAnim;
      if (anim[0] < anim[1]) {
        anim[3] = 1;
        Invalidate();
      } else if (anim[0] > anim[2]) {
        anim[3] = -1;
        Invalidate();
      }
      const bool lit = anim[0] >= 0;
      anim[0] += anim[3];
      // The blink's dark phase hides the cursor: its start and end repaint.
      if ((anim[0] >= 0) != lit) Invalidate();
    }
  }
  // With wrong_move_time 3 the frame shows through the values 3, 2, 1 and 0, and the fourth tick
  // reaches -1 and repaints to erase it.
  if (m_nWrongMoveCountdown >= 0) {
    if (--m_nWrongMoveCountdown == -1) Invalidate();
  }
}

// ---- drawing ----

bool CAntHead_GameField::CursorShown() const {
  return m_Model.m_nCursor >= 0 && m_Model.m_nCursor < m_Model.ItemCount();
}

bool CAntHead_GameField::NeedsRepaint() {
  // The model's mark is taken only once, so it is folded into the window's own mark and kept until
  // PaintItems clears it.
  if (m_Model.TakeRepaint()) m_bRepaint = true;
  return m_bRepaint;
}

E2DSurface* CAntHead_GameField::Body(const SAntHeadItem& item, int32_t format) {
  // The format sits in bits 48 and up, and shape, colour and texture in 16 bits each. Shape 2,
  // colour 0 and texture 5 give format<<48 | 2<<32 | 5, so each combination is made once per pixel
  // layout.
  const uint64_t key = static_cast<uint64_t>(format) << 48 | static_cast<uint64_t>(item.shape & 0xFFFF) << 32 |
                       static_cast<uint64_t>(item.colour & 0xFFFF) << 16 | static_cast<uint64_t>(item.texture & 0xFFFF);
  auto found = m_Bodies.find(key);
  if (found != m_Bodies.end()) return found->second.get();
  int32_t w = 0, h = 0;
  m_sprShapes.GetSize(item.shape, &w, &h);
  auto body = std::make_unique<CeGLSurface>();
  // A failed body is not cached, so the next paint tries to make it again.
  if (w <= 0 || h <= 0 || body->Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), format) != 0) {
    return nullptr;
  }
  // A colour outside the layout's list fills with 0.
  const uint32_t colour = item.colour >= 0 && item.colour < m_arrColors.GetSize() ? m_arrColors[item.colour] : 0;
  body->FillRect(nullptr, colour);
  const int32_t tw = FrameWidth(m_sprTextures, item.texture);
  const int32_t th = FrameHeight(m_sprTextures, item.texture);
  // The texture is centred on the body, which is the size of its shape's mask.
  m_sprTextures.Draw(body.get(), item.texture, (w - tw) / 2, (h - th) / 2, nullptr, EFX_COLORKEY);
  E2DSurface* made = body.get();
  m_Bodies.emplace(key, std::move(body));
  return made;
}

void CAntHead_GameField::PaintItems(E2DSurface* surface) {
  // Taking the model's mark here, before clearing, stops a mark that is already drawn from asking
  // for another redraw.
  NeedsRepaint();
  m_bRepaint = false;
  if (surface == nullptr) return;
  // The surface is the game window's background, so field coordinates are shifted by the window's
  // position in it.
  const int32_t left = m_rcWnd.left;
  const int32_t top = m_rcWnd.top;
  for (int32_t i = 0; i < m_Model.ItemCount(); ++i) {
    const SAntHeadItem& item = m_Model.Item(i);
    const int32_t cx = item.x + left;
    const int32_t cy = item.y + top;
    const CeGLSprite& antennaTop = m_sprAntennas[kTop];
    const CeGLSprite& antennaRight = m_sprAntennas[kRight];
    // The top and bottom antennas are placed by the top picture's size, and the left and right
    // ones by the right picture's. Each antenna starts or ends at the centre, and the body is
    // blitted last, over their roots.
    const int32_t wt = FrameWidth(antennaTop, item.antennas[0]);
    const int32_t ht = FrameHeight(antennaTop, item.antennas[0]);
    const int32_t wr = FrameWidth(antennaRight, item.antennas[1]);
    const int32_t hr = FrameHeight(antennaRight, item.antennas[1]);
    m_sprAntennas[kTop].Draw(surface, item.antennas[0], cx - wt / 2, cy - ht, nullptr, EFX_COLORKEY);
    m_sprAntennas[kBottom].Draw(surface, item.antennas[2], cx - wt / 2, cy, nullptr, EFX_COLORKEY);
    m_sprAntennas[kRight].Draw(surface, item.antennas[1], cx, cy - hr / 2, nullptr, EFX_COLORKEY);
    m_sprAntennas[kLeft].Draw(surface, item.antennas[3], cx - wr, cy - hr / 2, nullptr, EFX_COLORKEY);
    E2DSurface* body = Body(item, surface->GetFormat());
    CeGLSurface* mask = m_sprShapes.GetFrame(item.shape);
    if (body != nullptr && mask != nullptr) {
      BlitMasked(surface, cx - static_cast<int32_t>(body->GetWidth()) / 2,
                 cy - static_cast<int32_t>(body->GetHeight()) / 2, body, nullptr, mask, nullptr, 0, 0);
    }
  }
  // The window is repainted so that the cursor and the frame come back over the new background.
  Invalidate();
}

void CAntHead_GameField::DrawWrongMoveFrame(E2DSurface* surface, int32_t x, int32_t y) {
  efcRect frame{m_rcWrongMove.left + x, m_rcWrongMove.top + y, m_rcWrongMove.right + x, m_rcWrongMove.bottom + y};
  // An empty frame rect, from the default or the layout, draws nothing.
  if (frame.right <= frame.left || frame.bottom <= frame.top) return;
  ERect clip{frame.left, frame.top, frame.right, frame.bottom};
  surface->SetClipRect(&clip);
  // A thickness of 0 selects the tiles, and they are drawn only when all four loaded.
  if (m_nWrongMoveThick == 0) {
    if (m_bWrongMoveTiles) {
      DrawBorderSprites(surface, &frame, &m_sprWrongMoveTiles[kLeft], &m_sprWrongMoveTiles[kTop],
                        &m_sprWrongMoveTiles[kRight], &m_sprWrongMoveTiles[kBottom]);
    }
    return;
  }
  // The outlines are nested, each inset by one pixel: a thickness of 3 on a 40x30 frame draws
  // 40x30, 38x28 and 36x26. Drawing stops early once an outline would be empty.
  for (int32_t line = 0; line < m_nWrongMoveThick; ++line) {
    ERect outline{frame.left + line, frame.top + line, frame.right - line, frame.bottom - line};
    if (outline.right <= outline.left || outline.bottom <= outline.top) break;
    surface->DrawRect(&outline, m_clrWrongMove & 0xFFFFFF);
  }
}

void CAntHead_GameField::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr) return;
  ERect own;
  surface->GetClipRect(&own);
  // The drawing is confined to the surface's clip and the layout's draw clip, shifted to where the
  // field is drawn; the frame's own clip replaces this, and the surface's clip is restored at the
  // end.
  ERect clip{std::max(own.left, m_rcDrawClip.left + x), std::max(own.top, m_rcDrawClip.top + y),
             std::min(own.right, m_rcDrawClip.right + x), std::min(own.bottom, m_rcDrawClip.bottom + y)};
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  surface->SetClipRect(&clip);
  if (GameWndHasFocus() && CursorShown()) {
    // A blinking cursor is one focus look through its dark phase too.
    ReportFocusLook(m_pParent);
    if (m_CursorAnim[0] >= 0) {
      const SAntHeadItem& item = m_Model.Item(m_Model.m_nCursor);
      // The cursor picture is chosen by the creature's shape, so it needs one frame per shape.
      const int32_t w = FrameWidth(m_sprCursor, item.shape);
      const int32_t h = FrameHeight(m_sprCursor, item.shape);
      m_sprCursor.Draw(surface, item.shape, item.x + x - w / 2, item.y + y - h / 2, nullptr, EFX_COLORKEY);
    }
  }
  if (m_nWrongMoveCountdown >= 0) DrawWrongMoveFrame(surface, x, y);
  surface->SetClipRect(&own);
}
