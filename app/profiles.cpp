// Player profiles: one scrambled "User_%d.ino" per player in the user-data
// folder, listed by name in Game.ino's "users" section. The main window loads
// or creates the active player's profile into the context's profile store,
// saves the player's state into it and moves unreadable files aside.
#include "app/profiles.h"

#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "app/main_wnd.h"
#include "app/minigames_manager.h"
#include "foundation/date_time.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "foundation/system.h"
#include "platform/files.h"
#include "resources/app_context.h"

namespace {

constexpr uint32_t kSectionRoom = 512;

CeIniParser& ProfileStore() { return GetAppContext().m_Profile; }

CString UserFileName(const wchar_t* format, int32_t index) {
  CString name;
  name.Format(format, index);
  return name;
}

void NameKey(char* key, size_t size, int32_t index) { std::snprintf(key, size, "%d_name", index); }

SIniSectionInfo* FindOrAddProfileSection(int32_t fileIndex, const char* name) {
  CeIniParser& store = ProfileStore();
  if (SIniSectionInfo* found = store.FindSection(name)) return found;
  int position = store.AddSection(fileIndex < 0 ? 0 : fileIndex, name, kSectionRoom);
  return position >= 0 ? store.GetSection(position) : nullptr;
}

// Moves a file aside as the index's error file, replacing an older one, so
// the player's progress is never deleted by the program.
void MoveAside(int32_t index) {
  CUtf8String from(UserProfilePath(index));
  CUtf8String to(UserErrorPath(index));
  EDataFile::Delete(to.GetText());
  if (!EDataFile::Rename(to.GetText(), from.GetText())) EDataFile::Delete(from.GetText());
}

}  // namespace

SActiveUser& GetActiveUser() {
  static SActiveUser user;
  return user;
}

void ResetActiveUser() {
  SActiveUser& user = GetActiveUser();
  user.index = -1;
  user.name.Empty();
  user.highestIndex = 0;
  user.namedProfiles = 0;
}

CString UserProfilePath(int32_t index) {
  return GetDataPath(UserFileName(L"User_%d.ino", index));
}

CString UserErrorPath(int32_t index) {
  return GetDataPath(UserFileName(L"User_%d_error.err", index));
}

int32_t CMainWnd::MakeNewProfile(int32_t index) {
  SActiveUser& user = GetActiveUser();
  CeIniParser& store = ProfileStore();
  m_nProfileFile = store.NewFile(1, -1);
  SIniSectionInfo* main = FindOrAddProfileSection(m_nProfileFile, "main");
  if (main) {
    SGuid guid{};
    CString text;
    if (CreateGuid(&guid) == 0) {
      GuidToString(text, &guid);
    } else {
      text.Format(L"{%lu.%d}", static_cast<unsigned long>(GetTimeStamp()), Random());
    }
    main->SetString("guid", text);
    main->SetString("name", user.name);
  }
  if (SIniSectionInfo* facts = FindOrAddProfileSection(m_nProfileFile, "interesting_facts")) {
    facts->SetInt("last_opened_fact_index", 3);
  }
  bool written = store.SaveFile(m_nProfileFile, m_strProfilePath) > 0;

  if (CGameSettings* settings = GetGameSettings()) {
    char key[32];
    NameKey(key, sizeof key, index);
    if (!settings->SetString("users", key, user.name)) {
      std::fprintf(stderr, "tovali: Err:LoadUserSettings(): Error create users section.\n");
    } else {
      if (index > user.highestIndex) user.highestIndex = index;
      settings->DeleteKey("users", "count");
      settings->SetInt("users", "count", user.highestIndex);
    }
  }
  return written ? PROFILE_CREATED : PROFILE_NOT_WRITTEN;
}

int32_t CMainWnd::LoadUserSettings(int32_t index, int32_t createNew) {
  SActiveUser& user = GetActiveUser();
  if (index == user.index) return PROFILE_LOADED;
  CloseUser();
  m_strProfilePath = UserProfilePath(index);
  CUtf8String path(m_strProfilePath);
  CGameSettings* settings = GetGameSettings();
  char key[32];
  NameKey(key, sizeof key, index);

  int32_t result = PROFILE_LOADED;
  bool makeNew = true;
  if (EDataFile::GetAttributes(path.GetText()) != 0) {
    if (createNew) {
      // Game.ino's list can be lost while the files stay: the new player must
      // not silently take the old player's file, so it is kept aside.
      MoveAside(index);
    } else {
      CeIniParser loaded;
      loaded.SetScramble(1);
      if (loaded.LoadFile(m_strProfilePath, -1) < 0) {
        DeleteUserProfile(index, 1);
        m_strProfilePath.Empty();
        return PROFILE_UNREADABLE;
      }
      SIniSectionInfo* main = loaded.FindSection("main");
      const char* name = main ? main->GetValue("name") : nullptr;
      if (name) {
        makeNew = false;
        user.name = Utf8ToCString(name);
        if (settings && settings->GetParser().FindSection("users")) {
          SIniSectionInfo* users = settings->GetParser().FindSection("users");
          if (!users->GetValue(key)) settings->SetString("users", key, user.name);
        }
        m_nProfileFile = ProfileStore().CopyAllSectionsFrom(&loaded, -1);
        if (m_nProfileFile < 0) {
          m_nProfileFile = -1;
          return PROFILE_STORE_REFUSED;
        }
      }
    }
  }
  if (makeNew) result = MakeNewProfile(index);

  // Names agree; Game.ino's list wins over the profile.
  SIniSectionInfo* main = ProfileStore().FindSection("main");
  SIniSectionInfo* users = settings ? settings->GetParser().FindSection("users") : nullptr;
  if (main && users) {
    if (users->GetValue(key)) user.name = settings->GetString("users", key, L"");
    CString stored;
    if (!main->GetString("name", &stored, 0) || !(stored == user.name)) {
      main->DeleteKey("name");
      main->SetString("name", user.name);
    }
  }
  user.index = index;

  if (g_pMiniGamesManager) {
    g_pMiniGamesManager->Reset();
    if (g_pMiniGamesManager->LoadGames() != 0) return PROFILE_REGISTRY_FAILED;
  }

  SIniSectionInfo* version = ProfileStore().FindSection("version");
  if (version) {
    if (g_pMiniGamesManager) {
      bool current = false;
      const char* k = nullptr;
      for (int offset = version->EnumKeys(&k, nullptr, 0); offset > 0;
           offset = version->EnumKeys(&k, nullptr, offset)) {
        if (k && std::strncmp(k, "Version 2.", 10) == 0) current = true;
      }
      if (!current) g_pMiniGamesManager->LoadUserProgress(1, 0);
    }
  } else {
    version = FindOrAddProfileSection(m_nProfileFile, "version");
  }
  if (version) {
    const char* versionKey = CGameSettings::VersionKey();
    int32_t loads = version->GetInt(versionKey, 0);
    version->DeleteKey(versionKey);
    version->SetInt(versionKey, loads + 1);
  }
  DeleteWebClients();
  return result;
}

int32_t CMainWnd::CloseUser() {
  if (m_nProfileFile < 0) return CE_E_FAIL;
  SaveUserState(1, 1);
  ProfileStore().FreeAll();
  m_nProfileFile = -1;
  m_strProfilePath.Empty();
  SActiveUser& user = GetActiveUser();
  user.index = -1;
  user.name.Empty();
  return 0;
}

void CMainWnd::SaveUserState(int32_t saveState, int32_t writeFile) {
  if (saveState && m_nProfileFile >= 0) {
    if (SIniSectionInfo* marker = FindOrAddProfileSection(m_nProfileFile, "KestroBT")) {
      marker->Clear();
    }
    MenuSaveState();
    if (g_pMiniGamesManager) g_pMiniGamesManager->SaveGame(ProfileStore().FindSection("KestroBT"));
    TrainerResetSection();
  }
  if (writeFile && m_nProfileFile >= 0 && !m_strProfilePath.IsEmpty()) {
    if (ProfileStore().SaveFile(m_nProfileFile, m_strProfilePath) <= 0) {
      CUtf8String path(m_strProfilePath);
      std::fprintf(stderr, "tovali: the profile \"%s\" could not be written\n", path.GetText());
    }
  }
}

int32_t CMainWnd::DeleteUserProfile(int32_t index, int32_t moveAside) {
  if (moveAside) {
    MoveAside(index);
  } else {
    CUtf8String path(UserProfilePath(index));
    EDataFile::Delete(path.GetText());
  }
  if (CGameSettings* settings = GetGameSettings()) {
    if (SIniSectionInfo* users = settings->GetParser().FindSection("users")) {
      char key[32];
      NameKey(key, sizeof key, index);
      users->DeleteKey(key);
    }
  }
  return 0;
}
