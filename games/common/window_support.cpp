// The games' windows' small shared helpers (see window_support.h).
#include "games/common/window_support.h"

#include <cstdio>

#include "gui/window.h"
#include "platform/debug.h"
#include "resources/ini_parser.h"

void ReportGameProblem(const char* where, const char* problem) {
  char line[256];
  std::snprintf(line, sizeof line, "Err:%s: %s", where, problem);
  EDebugPrintUtf8(line);
}

void DeleteChildWnd(CeWnd* wnd) {
  if (wnd != nullptr && IsValidWnd(wnd)) wnd->DeleteWnd();
}

bool CKeptBackground::CopyInto(const SIniSectionInfo& section, const char* key, CeGLSurface* surface) {
  if (surface == nullptr) return false;
  if (!clean_.IsValid() && !section.LoadSurface(&clean_, key)) return false;
  // Same size and layout: the surface keeps its pixels and is written over.
  if (surface->Create(clean_.GetWidth(), clean_.GetHeight(), clean_.GetFormat(), false) != 0) return false;
  surface->SetColorKey(clean_.GetColorKey());
  surface->Blit(0, 0, &clean_);
  return true;
}
