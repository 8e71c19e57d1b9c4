// The desktop back end: one SDL2 window showing the logical screen scaled to
// fit the desktop, mouse and touch as the pen, keys and typed text, minimise,
// restore and close. SDL's headers stay inside sdl_backend.cpp, so nothing
// else in the layer needs them.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/options.h"

// The window opens only with the display (OpenDisplay), after the
// application's initialisation. SDL's video starts before that, when the
// process asks whether there is a display at all (CanOpenDisplay), so a start
// without one ends before the application has written anything.
std::unique_ptr<EBackend> ECreateSdlBackend(const EProcessOptions& options);

// Logical size x scale of a window that fits a desktop area, aspect kept:
// 1 when it fits, else the largest scale that fits (never below 0.1).
double EFitWindowScale(int logicalWidth, int logicalHeight, int usableWidth, int usableHeight);
