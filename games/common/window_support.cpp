// The games' windows' small shared helpers (see window_support.h).
#include "games/common/window_support.h"

#include <cstdio>

#include "gui/window.h"
#include "platform/debug.h"
#include "resources/localizer.h"

void ReportGameProblem(const char* where, const char* problem) {
  char line[256];
  std::snprintf(line, sizeof line, "Err:%s: %s", where, problem);
  EDebugPrintUtf8(line);
}

bool LookupGameText(CString& text) {
  CeKestroLocalizer* localizer = GetLocalizer(0);
  return localizer != nullptr && localizer->Lookup(text) != 0;
}

void DeleteChildWnd(CeWnd* wnd) {
  if (wnd != nullptr && IsValidWnd(wnd)) wnd->DeleteWnd();
}
