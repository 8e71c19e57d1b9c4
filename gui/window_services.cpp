// The window framework's links to the framework context, the font store and
// the sound caches.
#include "gui/window_services.h"

#include "gui/window.h"

int32_t GetRelayoutValue() {
  // Portrait and landscape both set, as the context reads before the
  // application attaches.
  return 3;
}

CeGLFont* GetFrameworkFont(uint32_t) { return nullptr; }

void ReleaseFrameworkContext() {}

void FreeFrameworkSoundCaches() {}

CeGLFont* CeWnd::GetFont(uint32_t fontCode) { return GetFrameworkFont(fontCode); }
