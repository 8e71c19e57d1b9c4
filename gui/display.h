// The display the graphics code creates surfaces with. The application hands
// its screen device over once the display is open; the image decoders, the
// sprite loader and the window framework read it from here.
#pragma once

#include <cstdint>

class EScreenDevice;

// Remembers the display for the decoders, sprites and windows. A null display
// is refused with CE_E_FAIL and the one remembered before stays; 0 otherwise.
int32_t SetDisplay(EScreenDevice* display);

// The display the image decoders and the sprite loader use; null before
// SetDisplay.
EScreenDevice* GetDisplay();
// The display the window framework makes window surfaces with; the same
// device, kept apart so either side can be given a test double.
EScreenDevice* GetWndDisplay();

// Forgets the display (it is about to close, or a test starts afresh).
void ClearDisplay();
