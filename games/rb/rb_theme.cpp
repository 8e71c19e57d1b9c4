// RB's theme (games/rb/rb_theme.h).
#include "games/rb/rb_theme.h"

#include <utility>

#include "foundation/result_codes.h"
#include "games/rb/rb_game.h"
#include "platform/surface.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// Drawing flag: the value is the opacity 0..255.
constexpr uint32_t kDrawOpacity = 8;

// The function name every refusal below is reported under, so a damaged key in any of the four
// sections points back to this loader.
constexpr const char* kWhere = "CRBTheme::LoadFromLayout()";

// A picture the theme needs; one that does not load is named as damage.
bool LoadSprite(CeGLSprite* sprite, const SIniSectionInfo* section, const char* key) {
  // A missing key reads as 0 and is refused the same way as an id whose resource fails to load (a
  // nonzero result from LoadFromResource).
  const uint32_t id = section->GetUInt(key, 0);
  if (id == 0 || sprite->LoadFromResource(id) != 0) {
    RefuseLayoutPicture(kWhere, section, key, "the picture does not load");
    return false;
  }
  // A resource can load yet hold no frame; Draw and GetSize on frame 0 would then have nothing to
  // use, so it is refused here rather than painting nothing later.
  if (sprite->GetFrameCount() > 0) return true;
  RefuseLayoutValue(kWhere, section, key, "the picture has no frame");
  return false;
}

// "animation" = playing, ticks per frame, step, stop after one round: four
// plain integers, not a counted list.
void SetAnimation(CeGLSprite* sprite, const SIniSectionInfo* section) {
  int32_t values[4] = {0, 1, 1, 0};
  // Without the key the sprite keeps the animation it loaded with.
  if (!section->GetInt4("animation", values)) return;
  sprite->SetAnimation(values[0], HoldLayoutValue(section, "animation", values[1], 1), values[2], values[3], -1, 0);
}

}  // namespace

// Clearing loaded_ and arrowsLoaded_ makes Tick, BallSize, ArrowRect and both painters do nothing
// until a later load succeeds.
void CRBTheme::ReleaseSprites() {
  cell_ = efcPoint{0, 0};
  tiles_.Release(1);
  ball_.Release(1);
  for (CeGLSprite& sprite : pointers_) sprite.Release(1);
  for (CeGLSprite& sprite : arrows_) sprite.Release(1);
  arrowsLoaded_ = false;
  loaded_ = false;
}

// Loading order matters: the three required sections and their pictures come first, then the tile
// frames, then the cell size. Any failure releases everything, so no half-loaded theme is left.
// Animations and cell_ are set only after all checks pass. A bad "rb_arrows" only turns the arrows
// off and still returns 0.
int32_t CRBTheme::LoadFromLayout(const CeIniParser& games, SRBRunState* run) {
  ReleaseSprites();
  const SIniSectionInfo* tile = games.FindSection("rb_field_tile");
  const SIniSectionInfo* ball = games.FindSection("rb_ball");
  const SIniSectionInfo* pointers = games.FindSection("rb_pointers");
  // The && chain stops at the first failure, so at most one picture is refused per load.
  bool ok = tile && ball && pointers && LoadSprite(&tiles_, tile, "img") && LoadSprite(&ball_, ball, "img");
  static const char* const kPointerKeys[4] = {"left_img", "right_img", "up_img", "down_img"};
  for (int32_t i = 0; ok && i < 4; ++i) ok = LoadSprite(&pointers_[i], pointers, kPointerKeys[i]);
  if (ok) {
    emptyFrame_ = tile->GetInt("emptyBlockOffset", 0);
    blockFrame_ = tile->GetInt("filledBlockOffset", 1);
    // A strip without the frames asked for would paint nothing silently.
    for (auto [key, frame] :
         {std::pair{"emptyBlockOffset", emptyFrame_}, std::pair{"filledBlockOffset", blockFrame_}}) {
      // Testing ok first reports only the first bad frame. For example, a two-frame strip accepts
      // 0 and 1 but refuses filledBlockOffset=2.
      if (ok && (frame < 0 || frame >= tiles_.GetFrameCount())) {
        RefuseLayoutValue(kWhere, tile, key, "no such frame in the tiles");
        ok = false;
      }
    }
  }
  efcPoint cell{0, 0};
  if (ok) {
    // Without "cellSize", frame 0 of the tile strip sets the cell. For example, 24 x 24 tiles give
    // a 24 x 24 cell; a size of 0 or 300 is refused.
    if (!pointers->GetPoint("cellSize", &cell)) tiles_.GetSize(0, &cell.x, &cell.y);
    ok = cell.x >= 1 && cell.y >= 1 && cell.x <= 256 && cell.y <= 256;
    if (!ok) RefuseLayoutValue(kWhere, pointers, "cellSize", "a cell's size is not 1 to 256");
  }
  if (!ok) {
    ReleaseSprites();
    // The run's cell size is zeroed so it never keeps the size of an earlier, released theme.
    if (run) run->g_RBCellSize = efcPoint{0, 0};
    return CE_E_FAIL;
  }
  SetAnimation(&ball_, ball);
  for (CeGLSprite& sprite : pointers_) SetAnimation(&sprite, pointers);
  cell_ = cell;
  if (run) run->g_RBCellSize = cell;
  if (const SIniSectionInfo* arrows = games.FindSection("rb_arrows")) {
    static const char* const kArrowKeys[4] = {"up_img", "down_img", "left_img", "right_img"};
    arrowsLoaded_ = true;
    // Once one arrow fails, the && skips the remaining LoadSprite calls and arrowsLoaded_ stays
    // false.
    for (int32_t i = 0; i < 4; ++i) arrowsLoaded_ = arrowsLoaded_ && LoadSprite(&arrows_[i], arrows, kArrowKeys[i]);
    if (arrowsLoaded_) {
      for (CeGLSprite& sprite : arrows_) SetAnimation(&sprite, arrows);
      arrows->GetPoint("ball_arrow_space", &arrowSpace_);
    }
  }
  loaded_ = true;
  return 0;
}

void CRBTheme::Tick() {
  if (!loaded_) return;
  ball_.Tick();
  for (CeGLSprite& sprite : pointers_) sprite.Tick();
  if (arrowsLoaded_)
    for (CeGLSprite& sprite : arrows_) sprite.Tick();
}

efcPoint CRBTheme::BallSize() const {
  efcPoint size{0, 0};
  if (loaded_) ball_.GetSize(0, &size.x, &size.y);
  return size;
}

bool CRBTheme::ArrowRect(const CRBGame& game, ERBDirection direction, bool focused, efcRect* rect) const {
  const CRBField* field = game.Field();
  if (!loaded_ || field == nullptr || !focused || !arrowsLoaded_ || !game.ArrowsShown() || !field->IsAtRest() ||
      game.ArrowOpacity() <= 0 || !field->CanRollToward(direction)) {
    return false;
  }
  // The pictures are kept in the directions' order: up, down, left, right.
  efcSize arrow{0, 0};
  // The cast indexes arrows_ directly, so the order of kArrowKeys must match ERBDirection's order.
  arrows_[static_cast<int32_t>(direction)].GetSize(0, &arrow.width, &arrow.height);
  const efcPoint size = BallSize();
  // The ball's x and y are relative to the field origin, so the rect is in field coordinates;
  // PaintPieces adds its own origin.
  const SRBBall& ball = field->m_Ball;
  const efcPoint at =
      RBArrowPosition(direction, efcPoint{ball.x, ball.y}, efcSize{size.x, size.y}, arrow, arrowSpace_);
  *rect = efcRect{at.x, at.y, at.x + arrow.width, at.y + arrow.height};
  return true;
}

void CRBTheme::PaintBoard(E2DSurface* surface, int32_t x, int32_t y, const CRBField& field) const {
  if (!loaded_ || surface == nullptr) return;
  for (int32_t row = 0; row < field.Height(); ++row) {
    for (int32_t column = 0; column < field.Width(); ++column) {
      const bool block = field.GetCell(row, column) == RB_CELL_BLOCK;
      // Every non-block cell, arrow cells included, gets the empty frame. With 24 x 24 cells, row
      // 2, column 3 lands at (x+72, y+48).
      tiles_.Draw(surface, block ? blockFrame_ : emptyFrame_, x + column * cell_.x, y + row * cell_.y);
    }
  }
}

void CRBTheme::PaintPieces(E2DSurface* surface, int32_t x, int32_t y, const CRBGame& game, bool focused) const {
  const CRBField* field = game.Field();
  if (!loaded_ || surface == nullptr || field == nullptr) return;
  // Drawn every frame, not into the background, so that an animated
  // "rb_pointers" moves. An arrow cell shows the side the ball may enter
  // it from.
  for (int32_t row = 0; row < field->Height(); ++row) {
    for (int32_t column = 0; column < field->Width(); ++column) {
      int32_t pointer = -1;
      switch (field->GetCell(row, column)) {
        // pointers_ was loaded as left, right, up, down; a right-pointing cell shows picture 0,
        // the side it is entered from.
        case RB_CELL_ARROW_RIGHT: pointer = 0; break;
        case RB_CELL_ARROW_LEFT: pointer = 1; break;
        case RB_CELL_ARROW_DOWN: pointer = 2; break;
        case RB_CELL_ARROW_UP: pointer = 3; break;
        default: break;
      }
      if (pointer >= 0) pointers_[pointer].Draw(surface, -1, x + column * cell_.x, y + row * cell_.y);
    }
  }
  const SRBBall& ball = field->m_Ball;
  // The ball is drawn after the arrow cells so it covers the one it sits on; the direction arrows
  // come last, above both.
  ball_.Draw(surface, -1, x + ball.x, y + ball.y);
  for (int32_t i = 0; i < 4; ++i) {
    efcRect at{};
    if (!ArrowRect(game, static_cast<ERBDirection>(i), focused, &at)) continue;
    // ArrowRect has already refused an opacity of 0 or less, so the value passed is 1 and up.
    arrows_[i].Draw(surface, -1, x + at.left, y + at.top, nullptr, kDrawOpacity,
                    static_cast<uint32_t>(game.ArrowOpacity()));
  }
}
