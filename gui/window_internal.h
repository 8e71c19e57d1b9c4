// Framework-wide window state shared by the window sources. Not for use
// outside gui/window_*.cpp: everything else goes through window.h.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "gui/window.h"
#include "gui/window_registry.h"

struct WindowFramework {
  CeWnd* root = nullptr;
  CeWnd* focus = nullptr;
  CeWnd* capture = nullptr;
  CeWnd* stylusTarget = nullptr;
  CeWnd* modalTop = nullptr;
  // The direction of the keyed focus move in progress (1, -1), else 0.
  int32_t focusStep = 0;
  std::vector<CeWnd*> modalStack;
  // While a message box is up the focus stays in it: the focus it found, or
  // one given meanwhile to a window behind it, is given back when it goes.
  CeWndRef focusAfterBox;
  // A window is in the queue at most once; FIFO.
  std::deque<CeWnd*> destroyQueue;
  int32_t nextCreateNo = 1;
  int32_t updateMode = 1;
  void (*releaseDefaultPressSound)() = nullptr;
  // Messages being broadcast, outermost first (a receiver may broadcast).
  std::vector<int32_t> broadcasts;
  int32_t (*isScrollable)(CeWnd*) = nullptr;

  // Key tables.
  EKeyAssignments frameworkKeys;
  bool frameworkKeysSet = false;
  std::vector<uint32_t> keyMap;  // device key low 16 bits, logical code high 16
  std::vector<SMapToKeyData> keyCaptures;
  std::vector<SKeyCaptureData> keyDownRecords;
  // Board keys a container's navigation handed to its board, until their
  // release: the release goes to the same board.
  struct BoardPress {
    int32_t code;
    CeWndRef container;
    CeWndRef board;
  };
  std::vector<BoardPress> boardPresses;
};

WindowFramework& Framework();

// Holds the direction of a keyed walk for the focus moves it makes; nested
// walks (a list handing the keys on to its owner) restore the outer one.
class FocusStepScope {
 public:
  explicit FocusStepScope(int32_t step) : saved_(Framework().focusStep) { Framework().focusStep = step; }
  ~FocusStepScope() { Framework().focusStep = saved_; }
  FocusStepScope(const FocusStepScope&) = delete;
  FocusStepScope& operator=(const FocusStepScope&) = delete;

 private:
  int32_t saved_;
};

// The message box up on top (modal top, shown), else null.
CeWnd* GetBoxUp();

// The focus window, reset to null first when it is no longer alive.
CeWnd* ValidFocusOrReset();
// The focus that may hear a key: while a message box is up, only one of its
// own controls (a focus left on the screen it covers must not walk there).
CeWnd* KeyFocus();
// The window capturing a key that accepts it, if any.
CeWnd* KeyCapturer(int32_t deviceKey, int32_t rawClass);
// Hands the release of a board key to the board that `container`'s
// navigation gave its press (CeWnd::OnKeyUp); CE_KEY_NOT_TAKEN when it gave
// none.
int32_t ReleaseBoardKey(CeWnd* container, int32_t code);

// Drops every stored reference to a window that is going away: notify
// targets, active windows and histories, stylus target, capture, focus,
// modal stack, key captures and the queue entry. Called by the destructor.
void ForgetWindowEverywhere(CeWnd* wnd);
// Key captures and key-down records of a window (Destroy).
void ForgetWindowKeys(CeWnd* wnd);
// A window that shades the whole paint area behind it, beyond its own
// rectangle (CE_WF_SHADES_BEHIND, message boxes).
inline bool ShadesBeyondItself(const CeWnd* wnd) {
  return wnd->m_nClassType == CE_TYPE_MESSAGEBOX || (wnd->m_dwCreateFlags & CE_WF_SHADES_BEHIND) != 0;
}
// Destroy's relayout-and-invalidate step shared with Show.
void ApplyShown(CeWnd* wnd, int32_t shown);
