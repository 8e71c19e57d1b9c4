// What a back end (SDL window or headless memory display) gives the run loop:
// a clock, the display, a pump of window-system events translated into the
// layer's own input events, and a few device switches. Both back ends hand
// their events to the same dispatcher (ERunLoop::Dispatch), so the headless
// one exercises exactly the path the desktop takes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen_device.h"
#include "platform/types.h"

struct EDisplaySettings;

enum class EInputEventKind {
  PenDown,        // x, y
  PenMove,        // x, y: reported only while the pen is down
  PenUp,          // x, y
  PointerMove,    // x, y: the pointer moved with no button held
  Wheel,          // value = signed steps (+ away from the user), x, y = pointer
  KeyDown,        // value = device key
  KeyUp,          // value = device key
  Text,           // text = characters typed, value = the device key that typed them
  Minimise,
  Restore,
  DisplayChange,  // the window system changed the logical size
  Close,          // the user asked to close the window: quits
};

struct EInputEvent {
  EInputEventKind kind = EInputEventKind::PointerMove;
  int32_t x = 0;
  int32_t y = 0;
  int32_t value = 0;
  std::u32string text;
};

class EEventSink {
 public:
  virtual ~EEventSink() = default;
  virtual void Dispatch(const EInputEvent& event) = 0;
};

class EBackend {
 public:
  virtual ~EBackend() = default;

  // Monotonic microseconds for frame pacing and the double-tap rule.
  virtual uint64_t NowUs();
  // Whether a display can be opened at all, asked before the application
  // starts: a start that has none then ends before anything is written.
  // False with a one-line message.
  virtual bool CanOpenDisplay(std::string* error) {
    (void)error;
    return true;
  }
  // Opens the display in the requested orientation, black. Null with a
  // message when it cannot be opened.
  virtual EScreenDevice* OpenDisplay(const EDisplaySettings& settings, std::string* error) = 0;
  virtual void CloseDisplay() = 0;
  // Waits up to timeoutUs for the first event (0: no wait), then dispatches
  // every pending event in arrival order.
  virtual void PumpEvents(uint64_t timeoutUs, EEventSink& sink) = 0;
  // Asks the window system to minimise; a Minimise event follows when it did.
  virtual void RequestMinimize() = 0;
  virtual void SetKeepDisplayOn(bool on) = 0;
  // Writes the last presented screen as PNG; false with a message.
  virtual bool SavePresentedPng(const std::string& path, std::string* error) = 0;
};

// The last frame a presenter showed, as colour words (0x00BBGGRR, the byte
// layout of the display and of the desktop's texture), kept so a window can be
// redrawn, a screenshot taken or a test read pixels without the application.
class EPresentedFrame {
 public:
  void Resize(uint32_t width, uint32_t height);
  // Copies `area` of the back buffer, converting from its layout.
  void Update(const E2DSurface& backBuffer, const ERect& area);
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  // 0 outside the frame.
  ECOLOR Pixel(int32_t x, int32_t y) const;
  const uint32_t* Words() const { return words_.get(); }
  bool SavePng(const std::string& path, std::string* error) const;

 private:
  struct FreeWords {
    void operator()(uint32_t* words) const noexcept;
  };
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  std::unique_ptr<uint32_t[], FreeWords> words_;
};

// Writes colour words (0x00BBGGRR, rows top first) as an RGB PNG through a
// temporary file in the same folder, flushed and renamed over the target, so
// a failed write never leaves a damaged picture under the target's name.
bool EWritePngFile(const std::string& path, const uint32_t* words, uint32_t width,
                   uint32_t height, std::string* error);
