// Small things the games' windows share: the debug line of a problem, the
// deletion of a child window that may be gone already, and a background
// picture that phases paint into and start again from.
#pragma once

#include "gui/raw_image.h"

class CeWnd;
struct SIniSectionInfo;

// Writes "Err:<where>: <problem>" to the debug output.
void ReportGameProblem(const char* where, const char* problem);
// Deletes the window unless it is null or gone already.
void DeleteChildWnd(CeWnd* wnd);

// The picture a game paints its borders and still parts into, and puts back
// as decoded when a phase, round or level starts again. It is decoded once:
// a restore starts a fresh level and then the saved one in the same frame,
// and a decode of a full-window picture costs more than a copy of it.
class CKeptBackground {
 public:
  // The section's picture under `key` into `surface`, as decoded, with the
  // clip on the whole; false (the surface left as it was) when the picture
  // cannot be loaded.
  bool CopyInto(const SIniSectionInfo& section, const char* key, CeGLSurface* surface);

 private:
  CeGLSurface clean_;
};
