// The player's pen and keys on Geometry's field: see geometry_drawing.h.
#include "games/geometry/geometry_drawing.h"
#include "gui/key_codes.h"

#include <algorithm>

namespace {

// A held arrow moves the cursor once on key down, waits these 10 ticks, moves again on the 11th
// tick, waits kRepeatSecondDelay, then moves on every tick.
constexpr int32_t kRepeatFirstDelay = 10;
// After the first repeat one more pause, then the cursor runs every tick.
constexpr int32_t kRepeatSecondDelay = 5;
// After a select is acted on, further selects are ignored until Tick has counted this down to
// zero.
constexpr int32_t kSelectDebounceTicks = 2;

// The phases in which a selected vertex may be moved.
bool Editing(int32_t phase) { return phase == kGeometryPhaseDraw || phase == kGeometryPhaseEdit; }

}  // namespace

CGeometryDrawing::CGeometryDrawing(CGeometryModel* model, SGeometryDrawingOptions options)
    : model_(model), options_(options) {
  // Tick decrements before testing for zero, so a countdown started at 0 would pass to -1 without
  // ever sending the message.
  if (options_.doneDelay <= 0) options_.doneDelay = 1;
}

void CGeometryDrawing::NewFigure() {
  selected_ = -1;
  drag_ = false;
  countdown_ = -1;
  carrying_ = false;
  cursor_ = efcPoint{options_.field.width / 2, options_.field.height / 2};
}

efcPoint CGeometryDrawing::Clamp(efcPoint point) const {
  // The max keeps the bounds in order for a field with no width or height, which clamps every
  // point to 0.
  return efcPoint{std::clamp(point.x, 0, std::max(options_.field.width - 1, 0)),
                  std::clamp(point.y, 0, std::max(options_.field.height - 1, 0))};
}

// An empty model counts as complete, so no vertex can be placed on it.
bool CGeometryDrawing::Complete() const { return model_->Drawing().size() >= model_->Model().size(); }

uint32_t CGeometryDrawing::StartCountdown() {
  countdown_ = options_.doneDelay;
  return kGeometryPlaySound;
}

uint32_t CGeometryDrawing::AddOrSelectPoint(int32_t phase, efcPoint point, bool fromKeyboard, int32_t* placed) {
  if (placed != nullptr) *placed = 0;
  selected_ = -1;
  point = Clamp(point);
  GeometryFigure& drawing = model_->Drawing();
  if (phase == kGeometryPhaseDraw) {
    if (Complete()) return 0;
    drawing.push_back(point);
    selected_ = static_cast<int32_t>(drawing.size()) - 1;
    if (placed != nullptr) *placed = 1;
    uint32_t events = kGeometryRepaint;
    // No drag follows a keyboard placement, so the selection is dropped and the countdown starts
    // here; a pen placement waits for PenUp.
    if (fromKeyboard) {
      selected_ = -1;
      if (Complete()) events |= StartCountdown();
    }
    return events;
  }
  if (phase == kGeometryPhaseEdit) {
    const int64_t radius = options_.pressRadius;
    for (size_t i = 0; i < drawing.size(); ++i) {
      const int64_t dx = static_cast<int64_t>(drawing[i].x) - point.x;
      const int64_t dy = static_cast<int64_t>(drawing[i].y) - point.y;
      // The first in drawing order wins when two are within reach.
      if (dx * dx + dy * dy < radius * radius) {
        selected_ = static_cast<int32_t>(i);
        if (placed != nullptr) *placed = 1;
        return kGeometryRepaint;
      }
    }
  }
  return 0;
}

uint32_t CGeometryDrawing::MoveSelectedPoint(int32_t phase, efcPoint point) {
  GeometryFigure& drawing = model_->Drawing();
  if (!Editing(phase) || selected_ < 0 || selected_ >= static_cast<int32_t>(drawing.size())) return 0;
  point = Clamp(point);
  efcPoint& vertex = drawing[static_cast<size_t>(selected_)];
  // An unchanged position reports nothing, so no repaint is asked for.
  if (vertex.x == point.x && vertex.y == point.y) return 0;
  vertex = point;
  return kGeometryRepaint;
}

uint32_t CGeometryDrawing::MoveCursor(int32_t phase, int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return 0;
  // Each step is one cursorStep, so dx 1 moves 5 pixels by default; the events are reported even
  // when the clamp holds the cursor in place.
  cursor_ = Clamp(efcPoint{cursor_.x + dx * options_.cursorStep.width, cursor_.y + dy * options_.cursorStep.height});
  uint32_t events = kGeometryRepaint | kGeometryCursorMoved;
  if (carrying_) events |= MoveSelectedPoint(phase, cursor_);
  return events;
}

uint32_t CGeometryDrawing::PenDown(int32_t phase, efcPoint point) {
  // The keys go on from where the pen touched.
  cursor_ = Clamp(point);
  carrying_ = false;
  int32_t placed = 0;
  const uint32_t events = AddOrSelectPoint(phase, point, false, &placed);
  // Without a placed or hit vertex, PenMove and PenUp do nothing until the next PenDown.
  drag_ = placed != 0;
  return events;
}

uint32_t CGeometryDrawing::PenMove(int32_t phase, efcPoint point) {
  if (!drag_) return 0;
  cursor_ = Clamp(point);
  return MoveSelectedPoint(phase, point);
}

uint32_t CGeometryDrawing::PenUp(int32_t phase) {
  if (!drag_) return 0;
  drag_ = false;
  selected_ = -1;
  if (phase == kGeometryPhaseDraw) {
    // The phase moves on only after the pen has left the last vertex.
    uint32_t events = kGeometryRepaint;
    // A countdown already running, such as one started from the keyboard, is not restarted.
    if (Complete() && countdown_ < 0) events |= StartCountdown();
    return events;
  }
  return phase == kGeometryPhaseEdit ? static_cast<uint32_t>(kGeometryRepaint) : 0U;
}

uint32_t CGeometryDrawing::KeyDown(int32_t phase, int32_t code, int32_t* handled) {
  *handled = 0;
  if (IsArrowKey(code)) {
    // Up, down, left, right, in the order of their codes.
    static constexpr efcPoint kDirections[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    cursorActive_ = true;
    // The code minus CE_KEY_UP is the table index, so the four arrow codes must be consecutive in
    // this order.
    direction_ = kDirections[code - CE_KEY_UP];
    repeatCount_ = 0;
    repeatCountdown_ = kRepeatFirstDelay;
    const uint32_t events = MoveCursor(phase, direction_.x, direction_.y);
    *handled = events != 0U ? 1 : 0;
    return events;
  }
  if (code != CE_KEY_SELECT) return 0;
  *handled = 1;
  // The select is still reported as handled while it is ignored.
  if (selectDebounce_ != 0 || !cursorActive_) return 0;
  uint32_t events = 0;
  // A second select puts the carried vertex down where it is.
  if (carrying_) {
    carrying_ = false;
    selected_ = -1;
    events = kGeometryRepaint;
  } else {
    int32_t placed = 0;
    events = AddOrSelectPoint(phase, cursor_, true, &placed);
    if (phase == kGeometryPhaseEdit && placed) {
      carrying_ = true;
      // The cursor jumps to the picked vertex, so the arrows move it from there.
      cursor_ = Clamp(model_->Drawing()[static_cast<size_t>(selected_)]);
    }
  }
  selectDebounce_ = kSelectDebounceTicks;
  return events;
}

uint32_t CGeometryDrawing::KeyUp() {
  direction_ = efcPoint{0, 0};
  repeatCount_ = 0;
  repeatCountdown_ = -1;
  return 0;
}

uint32_t CGeometryDrawing::Tick(int32_t phase, bool gameFocused) {
  uint32_t events = 0;
  if (countdown_ >= 0) {
    --countdown_;
    // With doneDelay 15, the message is sent on the 15th tick after the countdown starts.
    if (countdown_ == 0) {
      countdown_ = -1;
      events |= kGeometrySendDone;
    }
  }
  // KeyUp sets the countdown to -1, which stops the repeat; without focus it only pauses.
  if (gameFocused && repeatCountdown_ >= 0) {
    if (repeatCountdown_ > 0) {
      --repeatCountdown_;
    } else {
      events |= MoveCursor(phase, direction_.x, direction_.y);
      repeatCountdown_ = repeatCount_ == 0 ? kRepeatSecondDelay : 0;
      ++repeatCount_;
    }
  }
  if (selectDebounce_ > 0) --selectDebounce_;
  return events;
}
