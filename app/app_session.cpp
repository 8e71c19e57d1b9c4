// The start of a session, once per run: key overlap, volumes, the
// keep-the-display-lit setting and the run id. It lives with the application
// because it reaches the speaker and the framework's services.
#include "app/application.h"
#include "foundation/date_time.h"
#include "foundation/system.h"
#include "platform/input.h"
#include "resources/app_context.h"
#include "resources/sound.h"

void CeAppContext::ApplySpeakerVolumes() {
  if (m_pSpeaker == nullptr) return;
  const bool sound = IsSoundAvailable() != 0;
  m_pSpeaker->SetVolume(sound ? static_cast<int32_t>(GetSoundVolume()) : 0);
  m_pSpeaker->SetMusicVolume(sound ? static_cast<int32_t>(GetMusicVolume()) : 0);
}

void CeAppContext::StartSession() {
  if (m_pInput) {
    EKeyAssignments keys;
    EInputState::GetDefaultKeys(&keys);
    const int32_t* k = keys.key;
    auto overlaps = [k](int32_t key) {
      return key == k[kKeyEntryFirstGameKey] || key == k[kKeyEntrySecondGameKey] || key == k[kKeyEntryThirdGameKey];
    };
    m_nSharedKeys = overlaps(k[kKeyEntryCode6]) || overlaps(k[kKeyEntryCode7]) ? 1 : 0;
  }
  if (m_nSessionStarted) return;
  ApplySpeakerVolumes();
  m_nBacklight = GetBacklightAlwaysOn() != 0 ? 1 : 0;
  SetKeepDisplayOn(m_nBacklight);
  SGuid guid{};
  if (CreateGuid(&guid) == 0) {
    GuidToString(m_strSessionId, &guid);
  } else {
    m_strSessionId.Format(L"{%lu.%d}", static_cast<unsigned long>(GetTimeStamp()), Random());
  }
  m_nSessionStarted = 1;
}
