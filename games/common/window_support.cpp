// The games' windows' small shared helpers (see window_support.h).
#include "games/common/window_support.h"

#include <cstdio>

#include "gui/window.h"
#include "platform/debug.h"

void ReportGameProblem(const char* where, const char* problem) {
  char line[256];
  std::snprintf(line, sizeof line, "Err:%s: %s", where, problem);
  EDebugPrintUtf8(line);
}

void DeleteChildWnd(CeWnd* wnd) {
  if (wnd != nullptr && IsValidWnd(wnd)) wnd->DeleteWnd();
}
