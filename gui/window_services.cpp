// The window framework's links to the framework context, the font store and
// the sound caches.
#include "gui/window_services.h"

#include "gui/window.h"
#include "platform/input.h"
#include "resources/app_context.h"
#include "resources/sound.h"

namespace {

// When the application attaches its input, the framework's copy of the key
// record starts from the device's defaults (the raw key classes read it).
void TakeDefaultKeys(void*) {
  EKeyAssignments keys;
  EInputState::GetDefaultKeys(&keys);
  SetFrameworkKeys(keys);
}

const bool kInputHookInstalled = [] {
  CeAppContext::s_pfnInputAttached = TakeDefaultKeys;
  return true;
}();

}  // namespace

int32_t GetRelayoutValue() {
  (void)kInputHookInstalled;
  return GetAppContext().m_nLayoutFlags;
}

// The font store is not part of this build yet: until it is, no font code
// yields a font.
CeGLFont* GetFrameworkFont(uint32_t) { return nullptr; }

void ReleaseFrameworkContext() { GetAppContext().Release(); }

void FreeFrameworkSoundCaches() { FreeSoundCaches(); }

CeGLFont* CeWnd::GetFont(uint32_t fontCode) { return GetFrameworkFont(fontCode); }
