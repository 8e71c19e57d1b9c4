// The framework context (see app_context.h).
#include "resources/app_context.h"

#include "foundation/system.h"

// Attach skips the call while this is null.
void (*CeAppContext::s_pfnInputAttached)(void* input) = nullptr;

// Starting from Reset gives a fresh context the same values as a reset one.
CeAppContext::CeAppContext() { Reset(); }

CeAppContext::~CeAppContext() = default;

CeAppContext& GetAppContext() {
  // A function-local static, built on the first call and alive until the process ends.
  static CeAppContext context;
  return context;
}

// Only forgets the object pointers; nothing they point to is deleted here. The install and session
// ids are kept, unlike in Release.
void CeAppContext::Reset() {
  m_nSessionStarted = 0;
  m_Resource.RemoveAll();
  m_Profile.FreeAll();
  m_pSettingsParser = nullptr;
  m_pSettings = nullptr;
  m_pFontStore = nullptr;
  m_pApp = nullptr;
  m_pSpeaker = nullptr;
  m_pDisplay = nullptr;
  m_pInput = nullptr;
  m_rcScreen = efcRect();
  m_nFrameRate = 30;
  // Both layout bits stay set until Attach picks one.
  m_nLayoutFlags = 3;
  m_strProgramPath.Empty();
  m_strDataPath.Empty();
  m_strResPath.Empty();
  m_nSharedKeys = 0;
  m_nScreenClass = 1;
  m_nBacklight = 0;
  m_nFlags = 0;
}

// Frees the resource set, the profile and the strings, but keeps every pointer and number as it
// was.
void CeAppContext::Release() {
  m_Resource.RemoveAll();
  m_Profile.FreeAll();
  m_strProgramPath.Empty();
  m_strDataPath.Empty();
  m_strResPath.Empty();
  m_strInstallId.Empty();
  m_strSessionId.Empty();
}

void CeAppContext::InitPaths() {
  m_strProgramPath = GetProgramPath();
  m_strDataPath = GetDataPath();
  m_strResPath = GetResPath();
}

// The application pointer is stored even when null, and the call then returns 0 before anything
// else changes. Without a binding, the display, input, speaker and frame rate keep their earlier
// values, and the hook still sees an input kept from before.
int CeAppContext::Attach(CAppCore* application, int32_t width, int32_t height, const SAppBinding* binding) {
  m_pApp = application;
  if (!application) return 0;
  if (binding) {
    m_pDisplay = binding->display;
    m_pInput = binding->input;
    m_pSpeaker = binding->speaker;
    m_nFrameRate = binding->frameRate;
  }
  if (m_pInput && s_pfnInputAttached) s_pfnInputAttached(m_pInput);
  m_rcScreen = efcRect{0, 0, width, height};
  // Only the two low bits are replaced: 480x800 gives 1, 800x480 gives 2, and a square screen
  // counts as 1.
  m_nLayoutFlags = (m_nLayoutFlags & ~3) | (width <= height ? 1 : 2);
  m_nScreenClass = GetScreenSize();
  return 1;
}

int32_t CeAppContext::GetAllowInetConnect() const {
  return m_pSettings ? m_pSettings->GetInt("settings", "allow_inet_connect", 0) : 0;
}

// Platform kinds 2 and 3 fix the answer whatever the settings hold; the others read the setting,
// with -1 as the fallback.
int32_t CeAppContext::GetAllowTrainerSlide() const {
  if (g_nPlatformKind == 2) return 1;
  if (g_nPlatformKind == 3) return 0;
  return m_pSettings ? m_pSettings->GetInt("settings", "allow_trainer_slide", -1) : -1;
}

uint32_t CeAppContext::GetBacklightAlwaysOn() const {
  return m_pSettings ? m_pSettings->GetUInt("settings", "backligh_allways_on", 1) : 1;
}

uint32_t CeAppContext::GetMusicVolume() const {
  return m_pSettings ? m_pSettings->GetUInt("settings", "music_vol", 50) : 50;
}

uint32_t CeAppContext::GetSoundVolume() const {
  return m_pSettings ? m_pSettings->GetUInt("settings", "sound_vol", 50) : 50;
}

int CeAppContext::SetAllowInetConnect(int32_t value) {
  // The signed value is stored as its 32-bit pattern, so -1 becomes 0xFFFFFFFF; the result is 0
  // without a settings store.
  return m_pSettings ? m_pSettings->SetIntIfChanged("settings", "allow_inet_connect", static_cast<uint32_t>(value)) : 0;
}

int CeAppContext::SetAllowTrainerSlide(int32_t value) {
  return m_pSettings ? m_pSettings->SetIntIfChanged("settings", "allow_trainer_slide", static_cast<uint32_t>(value)) : 0;
}

int CeAppContext::SetBacklightAlwaysOn(uint32_t value) {
  return m_pSettings ? m_pSettings->SetIntIfChanged("settings", "backligh_allways_on", value) : 0;
}

int CeAppContext::SetMusicVolume(uint32_t value) {
  return m_pSettings ? m_pSettings->SetIntIfChanged("settings", "music_vol", value) : 0;
}

int CeAppContext::SetSoundVolume(uint32_t value) {
  return m_pSettings ? m_pSettings->SetIntIfChanged("settings", "sound_vol", value) : 0;
}

// The countdown in [save_options] time runs 2, 1, 0. A save that finds it at 0 or below resets
// rand in [main] to 0 and starts the count at 2 again, so rand is reset on one save in three.
// Without a parser the countdown is left alone, and the save is still handed over.
int CeAppContext::SaveOptions() {
  if (!m_pSettings) return 0;
  if (m_pSettingsParser) {
    int32_t countdown = m_pSettings->GetInt("save_options", "time", 0);
    if (countdown > 0) {
      --countdown;
    } else {
      if (SIniSectionInfo* main = m_pSettingsParser->FindSection("main")) {
        main->DeleteKey("rand");
        main->SetUInt("rand", 0);
      }
      countdown = 2;
    }
    m_pSettings->SetInt("save_options", "time", countdown);
  }
  return m_pSettings->HandToSaver();
}
