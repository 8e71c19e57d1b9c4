// CStartFailureWnd: the one window of a start that cannot go on (the data
// folder unusable, the resource archives missing or damaged), and of an end
// whose last saves failed. Started from a desktop, standard error reaches
// no one, so the reason is shown in a box over a plain screen; answering
// the box (OK, Return, Escape, the pen) ends the program, as closing the
// window does.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "gui/window.h"
#include "gui/window_registry.h"

class CeMessageBox;

class CStartFailureWnd : public CeWnd {
 public:
  ~CStartFailureWnd() override;

  // Makes the screen as the root window and opens the box with `reason`
  // under `head`. 0, or CE_E_FAIL when no box could be made.
  int32_t Open(const efcRect& screen, const CString& head, const CString& reason);

  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

 private:
  // The box, while it is up: a window closed before its answer leaves it
  // to this window to delete.
  CeWndPtr<CeMessageBox> box_;
};
