// The player's pen and keys on Geometry's field, window free: placing the
// vertices of the drawing (pen: place and drag until the pen lifts; keys: a
// cursor moved by the arrows and select), moving them in the edit phase,
// the countdown from a complete drawing to the "done" message, and the
// held-arrow repeat. The field window feeds it events with the phase and
// acts on what it answers (repaint, sound, the message).
#pragma once

#include <cstdint>

#include "games/geometry/geometry_figures.h"

struct SGeometryDrawingOptions {
  efcSize field{0, 0};
  // Ticks from the last vertex to the message; 0 or less counts 1, so a
  // complete drawing always ends the draw phase.
  int32_t doneDelay = 15;
  // A vertex is hit when its squared distance is below radius x radius.
  int32_t pressRadius = 5;
  efcSize cursorStep{5, 5};
};

// What an event asks of the window.
enum : uint32_t {
  kGeometryRepaint = 1,
  kGeometryPlaySound = 2,   // the drawing just became complete
  kGeometrySendDone = 4,    // the countdown ran out: tell the game window
  kGeometryCursorMoved = 8  // the cursor's picture restarts at frame 0
};

class CGeometryDrawing {
 public:
  CGeometryDrawing(CGeometryModel* model, SGeometryDrawingOptions options);

  // A new figure: no selection, idle countdown, cursor in the middle.
  void NewFigure();

  uint32_t AddOrSelectPoint(int32_t phase, efcPoint point, bool fromKeyboard, int32_t* placed = nullptr);
  uint32_t MoveSelectedPoint(int32_t phase, efcPoint point);
  uint32_t MoveCursor(int32_t phase, int32_t dx, int32_t dy);

  uint32_t PenDown(int32_t phase, efcPoint point);
  uint32_t PenMove(int32_t phase, efcPoint point);
  uint32_t PenUp(int32_t phase);
  // Codes 1-4 (arrows) and 5 (select); *handled is the field's answer.
  uint32_t KeyDown(int32_t phase, int32_t code, int32_t* handled);
  uint32_t KeyUp();
  // One tick; the repeat runs only while the game window is active and
  // holds the focus.
  uint32_t Tick(int32_t phase, bool gameFocused);

  int32_t Selected() const { return selected_; }
  bool Dragging() const { return drag_; }
  bool CursorActive() const { return cursorActive_; }
  // The keyboard cursor shows (and select acts) before any arrow.
  void ShowCursor() { cursorActive_ = true; }
  bool Carrying() const { return carrying_; }
  efcPoint Cursor() const { return cursor_; }
  int32_t Countdown() const { return countdown_; }
  void DropSelection() { selected_ = -1; }
  const SGeometryDrawingOptions& Options() const { return options_; }

 private:
  efcPoint Clamp(efcPoint point) const;
  bool Complete() const;
  uint32_t StartCountdown();

  CGeometryModel* model_;
  SGeometryDrawingOptions options_;
  int32_t selected_ = -1;
  bool drag_ = false;
  int32_t countdown_ = -1;
  efcPoint cursor_{0, 0};
  bool cursorActive_ = false;
  bool carrying_ = false;
  efcPoint direction_{0, 0};
  int32_t repeatCountdown_ = -1;
  int32_t repeatCount_ = 0;
  int32_t selectDebounce_ = 0;
};
