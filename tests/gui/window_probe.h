// A window for tests that writes what happens to it into a shared log and
// answers with configurable results, so a test can see the order in which the
// framework calls windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/window.h"

namespace tovali::test {

// Every override logs "name:event" and returns the field a test set, so the order of calls the
// framework makes can be checked against expected string vectors.
class ProbeWnd : public CeWnd {
 public:
  // With a null log the window still answers with its configured results but records nothing.
  explicit ProbeWnd(std::string name, std::vector<std::string>* log = nullptr)
      : name_(std::move(name)), log_(log) {}

  // Sets the layer before Create so it is in place while the window is created, and returns
  // Create's result.
  int32_t Open(CeWnd* parent, efcRect rect, uint32_t flags = 0, int32_t layer = 0,
               int32_t id = 0) {
    m_nLayer = layer;
    return Create(id, rect, parent, flags);
  }

  // Results; the framework's defaults unless a test changes them.
  int32_t keyResult = 0;
  // Returned by every stylus and wheel handler; a nonzero value makes routing try the next window.
  int32_t penResult = 0;
  int32_t wantKey = 1;
  int32_t killFocusResult = 1;
  int32_t eventResult = static_cast<int32_t>(0xC8660001u);
  // Any value of 0 or more replaces the base class's answer in ProcessMessage.
  int32_t messageResult = -1;  // -1: the base's answer
  // Filled paint: when set, Paint fills the window's area with this colour.
  bool fill = false;
  ECOLOR fillColor = 0;
  // What OpaqueGround answers (a filled window may claim its whole area).
  efcRect opaqueGround{0, 0, 0, 0};
  // Optional hooks run inside the handlers.
  std::function<void()> onTimer;
  std::function<void()> onPen;
  std::function<void()> onKeyDown;
  std::function<void()> onKeyUp;
  std::function<void()> onDestroy;

  // Point passed to the last pen or wheel handler, in the window's own coordinates as routing
  // delivered it.
  efcPoint lastPoint{};
  int32_t lastMessage = 0;
  intptr_t lastN = 0;
  int32_t timerCount = 0;
  int32_t penCount = 0;
  int32_t relayouts = 0;

  // The hook runs after the log entry, so whatever it does is logged after this call.
  int32_t OnRawKeyDown(int32_t rawClass, int32_t key) override {
    Log("rawdown " + std::to_string(rawClass) + " " + std::to_string(key));
    if (onKeyDown) onKeyDown();
    return keyResult;
  }
  int32_t OnRawKeyUp(int32_t rawClass, int32_t key) override {
    Log("rawup " + std::to_string(rawClass) + " " + std::to_string(key));
    return keyResult;
  }
  int32_t OnKeyDown(int32_t code) override {
    Log("keydown " + std::to_string(code));
    return keyResult;
  }
  int32_t OnKeyUp(int32_t code) override {
    Log("keyup " + std::to_string(code));
    if (onKeyUp) onKeyUp();
    return keyResult;
  }
  int32_t OnChar(int32_t character, int32_t) override {
    Log("char " + std::to_string(character));
    return keyResult;
  }
  int32_t WantKey(int32_t, int32_t, int32_t) override { return wantKey; }
  int32_t OnSetFocus() override {
    Log("setfocus");
    return 1;
  }
  int32_t OnKillFocus(CeWnd*) override {
    Log("killfocus");
    return killFocusResult;
  }
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent*) override { return Pen("down", pt); }
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent*) override { return Pen("up", pt); }
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent*) override { return Pen("move", pt); }
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent*) override { return Pen("double", pt); }
  int32_t OnWheel(efcPoint pt, const SStylusEvent*, int32_t, int32_t wheel) override {
    return Pen("wheel " + std::to_string(wheel), pt);
  }
  // Tells whether capture went back to this window, to another window, or to none.
  void OnCaptureLost(CeWnd* next) override {
    Log(std::string("capturelost ") + (next == this ? "self" : next ? "other" : "none"));
  }
  // Fills the window's width and height at the origin the framework passes, whether that is the
  // screen or an own surface.
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) override {
    Log("paint");
    if (fill) {
      ERect area{x, y, x + GetWidth(), y + GetHeight()};
      surface->FillRect(&area, fillColor);
    }
  }
  efcRect OpaqueGround() const override { return opaqueGround; }
  void PaintAfterChildren(E2DSurface*, int32_t, int32_t, int32_t) override { Log("after"); }
  void PaintOverlay(E2DSurface*, int32_t, int32_t, int32_t) override { Log("overlay"); }
  void OnTimer(int32_t) override {
    ++timerCount;
    Log("timer");
    if (onTimer) onTimer();
  }
  void OnRelayout(int32_t) override { Log("onrelayout"); }
  void ReloadLayout(int32_t) override {
    ++relayouts;
    Log("reload");
  }
  void OnDestroy() override {
    Log("destroy");
    if (onDestroy) onDestroy();
  }
  // The base handler always runs, so its effects such as showing the window still happen even when
  // messageResult overrides the answer.
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override {
    lastMessage = message;
    lastN = n;
    Log("msg " + std::to_string(message));
    int32_t base = CeWnd::ProcessMessage(message, p, n);
    return messageResult >= 0 ? messageResult : base;
  }
  int32_t OnEvent(int32_t, int32_t, int32_t, int32_t, intptr_t) override {
    Log("event");
    return eventResult;
  }

  const std::string& name() const { return name_; }

 private:
  // Shared body of all pen handlers: it counts the call, keeps the point, logs it, runs the hook
  // and returns penResult.
  int32_t Pen(const std::string& what, efcPoint pt) {
    ++penCount;
    lastPoint = pt;
    Log(what + " " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    if (onPen) onPen();
    return penResult;
  }
  // Entries are prefixed with the window's name so one log can hold many windows' calls.
  void Log(const std::string& what) {
    if (log_ != nullptr) log_->push_back(name_ + ":" + what);
  }

  std::string name_;
  std::vector<std::string>* log_;
};

}  // namespace tovali::test
