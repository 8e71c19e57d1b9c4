// The two process-wide display pointers behind SetDisplay.
#include "gui/display.h"

#include "foundation/result_codes.h"

namespace {
EScreenDevice* g_imageDisplay = nullptr;
EScreenDevice* g_windowDisplay = nullptr;
}  // namespace

int32_t SetDisplay(EScreenDevice* display) {
  // A null display is refused before either pointer is touched, so the device set earlier stays in
  // use by both sides.
  if (display == nullptr) return CE_E_FAIL;
  g_imageDisplay = display;
  g_windowDisplay = display;
  return 0;
}

EScreenDevice* GetDisplay() { return g_imageDisplay; }
EScreenDevice* GetWndDisplay() { return g_windowDisplay; }

// Both pointers go back to null, so GetDisplay and GetWndDisplay return null until the next
// SetDisplay.
void ClearDisplay() {
  g_imageDisplay = nullptr;
  g_windowDisplay = nullptr;
}
