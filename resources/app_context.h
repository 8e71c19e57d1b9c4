// The framework context: one record, alive for the whole run, through which
// windows, screens and games reach the resource set, the profile and settings
// stores, the font store, the application and its speaker, the folders, the
// screen and the options.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "foundation/geometry.h"
#include "foundation/system.h"  // g_nPlatformKind
#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "resources/resource_set.h"

// Made by later layers; the context only holds them.
class CeFontStore;   // gui/font_store.h
class CAppCore;      // app/
class hssSpeaker;    // resources/sound.h

// Bits of CeAppContext::m_nFlags.
inline constexpr uint32_t kContextFirstStart = 0x1;

// What the application hands over when it binds itself (its framework
// objects are not visible from this layer).
struct SAppBinding {
  void* display = nullptr;
  void* input = nullptr;
  hssSpeaker* speaker = nullptr;
  int32_t frameRate = 30;
};

class CeAppContext {
 public:
  CeAppContext();
  ~CeAppContext();
  CeAppContext(const CeAppContext&) = delete;
  CeAppContext& operator=(const CeAppContext&) = delete;

  void Reset();
  void Release();
  void InitPaths();
  // Records the application and the screen; with a binding also its display,
  // input, speaker and frame rate. 0 for a null application.
  int Attach(CAppCore* application, int32_t width, int32_t height, const SAppBinding* binding = nullptr);
  // Defined by the application shell (app/), which owns the session start.
  void StartSession();
  // The player's sound and music volumes on the speaker: at the session's
  // start, and again when the speaker opens later (also the shell's).
  void ApplySpeakerVolumes();

  int32_t GetAllowInetConnect() const;
  int32_t GetAllowTrainerSlide() const;
  uint32_t GetBacklightAlwaysOn() const;
  uint32_t GetMusicVolume() const;
  uint32_t GetSoundVolume() const;
  int SetAllowInetConnect(int32_t value);
  int SetAllowTrainerSlide(int32_t value);
  int SetBacklightAlwaysOn(uint32_t value);
  int SetMusicVolume(uint32_t value);
  int SetSoundVolume(uint32_t value);
  int SaveOptions();

  bool IsFirstStart() const { return (m_nFlags & kContextFirstStart) != 0; }
  void SetFirstStart(bool on) { m_nFlags = on ? (m_nFlags | kContextFirstStart) : (m_nFlags & ~kContextFirstStart); }

  // Called by Attach when the application has an input object, so the window
  // framework can take the default key assignments (set by gui/).
  static void (*s_pfnInputAttached)(void* input);

  int32_t m_nSessionStarted = 0;
  CeResource m_Resource;
  CeIniParser m_Profile;
  CeIniParser* m_pSettingsParser = nullptr;
  CGameSettings* m_pSettings = nullptr;
  CeFontStore* m_pFontStore = nullptr;
  CAppCore* m_pApp = nullptr;
  hssSpeaker* m_pSpeaker = nullptr;
  void* m_pDisplay = nullptr;
  void* m_pInput = nullptr;
  efcRect m_rcScreen;
  int32_t m_nFrameRate = 30;
  int32_t m_nLayoutFlags = 3;  // 1 portrait, 2 landscape
  CString m_strProgramPath;
  CString m_strDataPath;
  CString m_strResPath;
  CString m_strInstallId;
  CString m_strSessionId;
  int32_t m_nSharedKeys = 0;
  int32_t m_nScreenClass = 1;
  int32_t m_nBacklight = 0;
  uint32_t m_nFlags = 0;
};

// The one context of the process.
CeAppContext& GetAppContext();
// The current player's profile, in memory.
inline CeIniParser& Profile() { return GetAppContext().m_Profile; }
