// The game fields' keyboard cursor: see grid_cursor.h.
#include "games/common/grid_cursor.h"

#include <algorithm>

#include "platform/surface.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// Slower animations than this are layout typos.
constexpr int32_t kMaxTicksPerFrame = 60;

}  // namespace

int32_t CGridCursorField::OnKeyDown(int32_t code) {
  int32_t dx = 0;
  int32_t dy = 0;
  if (KeyDirection(code, &dx, &dy)) {
    // The press starts the repeat and stores the step, so repeats keep this direction.
    repeat_.Press(code);
    repeatDx_ = dx;
    repeatDy_ = dy;
    StepCursor(dx, dy);
    return CE_KEY_TAKEN;
  }
  // Whatever the field's select returns is passed on unchanged.
  if (code == kSelectKey) return SelectAtCursor();
  return CE_KEY_NOT_TAKEN;
}

int32_t CGridCursorField::OnKeyUp(int32_t) {
  // Releasing any key, not only an arrow, stops the repeat.
  repeat_.Cancel();
  return CE_KEY_TAKEN;
}

bool CGridCursorField::KeyDirection(int32_t code, int32_t* dx, int32_t* dy) const {
  return CKeyRepeat::Direction(code, dx, dy);
}

void CGridCursorField::TickKeyRepeat() {
  // A nonzero Tick means the repeat's time has come, so the stored step is taken again.
  if (repeat_.Tick() != 0) StepCursor(repeatDx_, repeatDy_);
}

bool CGridCursorPicture::Load(const SIniSectionInfo& section, const int32_t (&defaultAnim)[4]) {
  // Loading fails unless the sprite loads with a result of exactly 1 and has at least one frame.
  if (section.LoadSprite(&sprite_, "cursor_img", 0) != 1 || sprite_.GetFrameCount() < 1) return false;
  int32_t anim[4] = {defaultAnim[0], defaultAnim[1], defaultAnim[2], defaultAnim[3]};
  section.GetInt4("cursor_anim", anim);
  // The ticks per frame (anim[2]) are held to 0..60; anim[1] is the frame step and anim[0] the
  // first frame.
  sprite_.SetAnimation(1, HoldLayoutValue(&section, "cursor_anim", anim[2], 0, kMaxTicksPerFrame), anim[1], 0, -1, 0);
  sprite_.SetFrame(anim[0]);
  return true;
}

bool CGridCursorPicture::Tick() {
  const int32_t frame = sprite_.GetCurrentFrame();
  sprite_.Tick();
  // True only when the tick changed the shown frame, so callers need to redraw only then.
  return frame != sprite_.GetCurrentFrame();
}

void CGridCursorPicture::Draw(E2DSurface* surface, int32_t x, int32_t y) const {
  sprite_.Draw(surface, -1, x, y, nullptr, EFX_COLORKEY);
}
