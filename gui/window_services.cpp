// The window framework's links to the framework context, the font store and
// the sound caches.
#include "gui/window_services.h"

#include "gui/font.h"
#include "gui/font_store.h"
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

// Fonts come from the context's store, loaded on demand; without a store
// (tools, early start-up) every code falls back to the default font.
CeGLFont* GetFrameworkFont(uint32_t fontCode) {
  CeFontStore* store = GetAppContext().m_pFontStore;
  if (store == nullptr) return GetBuiltinFont(0);
  return store->GetFont(fontCode, 1);
}

void ReleaseFrameworkContext() { GetAppContext().Release(); }

void FreeFrameworkSoundCaches() { FreeSoundCaches(); }

CeGLFont* CeWnd::GetFont(uint32_t fontCode) { return GetFrameworkFont(fontCode); }
