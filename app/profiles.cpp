// Player profiles: one scrambled "User_%d.ino" per player in the user-data
// folder, listed by name in Game.ino's "users" section. The main window loads
// or creates the active player's profile into the context's profile store,
// saves the player's state into it and moves unreadable files aside.
#include "app/profiles.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/main_wnd.h"
#include "app/menu_manager.h"
#include "app/minigames_hook.h"
#include "app/pair_halves.h"
#include "foundation/checked_format.h"
#include "foundation/date_time.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "foundation/system.h"
#include "platform/credentials.h"
#include "platform/files.h"
#include "resources/app_context.h"
#include "resources/damaged_resources.h"
#include "resources/localizer.h"

namespace {

CeIniParser& ProfileStore() { return GetAppContext().m_Profile; }

CString UserFileName(const wchar_t* format, int32_t index) {
  CString name;
  name.Format(format, index);
  return name;
}

void NameKey(char* key, size_t size, int32_t index) { std::snprintf(key, size, "%d_name", index); }

bool Exists(const CString& path) {
  CUtf8String utf8(path);
  return EDataFile::GetAttributes(utf8.GetText()) != 0;
}

// A save cut off before its rename leaves the only complete copy in the
// ".tmp" file; the loader takes it from there, so it counts as the profile.
bool ProfileOrCopyExists(const CString& path) {
  if (Exists(path)) return true;
  CUtf8String temporary(CString::ConcatText(path, L".tmp"));
  return (EDataFile::GetAttributes(temporary.GetText()) & EFILE_ATTR_FILE) != 0;
}

// A profile that cannot be used, kept as "User_%d_error.err" (or the next
// free name); one that exists only as its ".tmp" copy is kept the same way.
CString MoveAside(int32_t index) {
  CString path = UserProfilePath(index);
  if (!Exists(path)) path = CString::ConcatText(path, L".tmp");
  CUtf8String from(path);
  CUtf8String error(UserErrorPath(index));
  std::string stem = error.GetText();
  stem.resize(stem.size() - 4);  // without ".err"
  return KeepFileAside(from.GetText(), stem);
}

CString MovedAsideText(int32_t index, const CString& aside) {
  CString text;
  if (aside.IsEmpty()) {
    text.Format(L"The profile User_%d.ino is damaged and was left as it is.", index);
  } else {
    text.Format(L"The profile User_%d.ino is damaged. It was kept as %ls.", index,
                static_cast<const wchar_t*>(aside));
  }
  return text;
}

CString NamelessText(int32_t index, const CString& name) {
  return FormatFromData(
      TranslateText(L"The profile User_%d.ino held no name. It was listed as %ls with its progress.").GetString(),
      {CFormatArg(index), CFormatArg(name)});
}

void ReportMovedAside(int32_t index, const CString& aside) {
  ShowShellErrorBox(IDW_NOTICE_BOX, L"Err:LoadUserSettings()", MovedAsideText(index, aside));
}

// Game.ino's player list changed: it is saved at once, so that a crash
// cannot leave a profile on disk that the list does not name.
void SaveChangedList() {
  SaveGameSettings();
}

// A save cut off before its rename leaves the profile only as its ".tmp"
// copy: a complete one is the player's profile (the loader takes it).
// Anything else at that name (a copy cut short, a link planted there) is
// nobody's, and the next save there removes it.
bool CompleteTemporaryProfile(int32_t index) {
  CeIniParser copy;
  copy.SetScramble(1);
  return copy.LoadFile(UserProfilePath(index), -1) >= 0;
}

// Calls `visit` with the name of each data-folder file "User_*" + ending.
template <typename Visit>
void ForEachUserFile(const char* folder, const char* ending, Visit visit) {
  EDataFile scan;
  char name[256];
  std::string pattern = std::string("User_*") + ending;
  for (int more = scan.FindFirst(folder, pattern.c_str(), name, sizeof name); more;
       more = scan.FindNext(name, sizeof name)) {
    visit(static_cast<const char*>(name));
  }
  scan.FindClose();
}

// Adds the indexes of the data folder's files matching "User_*" + ending.
void AddFileIndexes(const char* folder, const char* ending, std::set<int32_t>* indexes) {
  ForEachUserFile(folder, ending, [&](const char* name) {
    if (int32_t index = ParseUserIndex(name + 5, ending)) indexes->insert(index);
  });
}

// The data folder's "User_<n>" + ending files whose number passes
// kHighestProfileIndex (an older build gave such numbers): no screen can
// offer them, so the start names them instead of hiding them.
void AddFilesPastTheBound(const char* folder, const char* ending, std::vector<CString>* names) {
  // Ten digits without a leading zero are past the nine-digit bound.
  static_assert(kHighestProfileIndex == 999999999);
  ForEachUserFile(folder, ending, [&](const char* name) {
    const char* digits = name + 5;
    const size_t count = std::strspn(digits, "0123456789");
    if (count >= 10 && digits[0] != '0' && std::strcmp(digits + count, ending) == 0) {
      names->push_back(Utf8ToCString(name));
    }
  });
}

// "count" as Game.ino gives it. One above the highest number is damage (no
// player was ever given it): taken as one below, so that a new player still
// fits, as the list had room for one more.
int32_t CountFromList(int32_t count) {
  if (count < 0) return 0;
  return count > kHighestProfileIndex ? kHighestProfileIndex - 1 : count;
}

// Completes a save that was cut off before its rename: the profile's only
// copy, complete, goes in place, so that the next save (which makes its
// ".tmp" afresh) never stands on the player's only copy.
void PutCopyInPlace(int32_t index) {
  CUtf8String path(UserProfilePath(index));
  std::string temporary = std::string(path.GetText()) + ".tmp";
  if (EDataFile::GetAttributes(path.GetText()) != 0 || !CompleteTemporaryProfile(index)) return;
  if (EDataFile::Rename(path.GetText(), temporary.c_str()) != 1) {
    std::fprintf(stderr, "tovali: \"%s\" could not be put in place; it is read from there\n", temporary.c_str());
  }
}

CString JoinNames(const std::vector<CString>& names) {
  CString joined;
  for (const CString& name : names) {
    if (!joined.IsEmpty()) joined = joined + L", ";
    joined = joined + name.GetString();
  }
  return joined;
}

}  // namespace

CString DataFileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return Utf8ToCString(path.c_str() + (slash == std::string::npos ? 0 : slash + 1));
}

CString KeepFileAside(const std::string& from, const std::string& stem) {
  std::string used = EMoveAside(from, stem, ".err");
  if (used.empty()) {
    std::fprintf(stderr, "tovali: \"%s\" could not be moved aside; it was left as it is\n", from.c_str());
    return CString();
  }
  return DataFileName(used);
}

int32_t ParseUserIndex(const char* text, const char* suffix) {
  int64_t index = 0;
  const char* p = text;
  if (p == nullptr || *p < '1' || *p > '9') return 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    index = index * 10 + (*p - '0');
    if (index > kHighestProfileIndex) return 0;
  }
  return std::strcmp(p, suffix) == 0 ? static_cast<int32_t>(index) : 0;
}

int32_t HighestListedIndex(const SIniSectionInfo* users) {
  if (users == nullptr) return 0;
  // "count" comes from a file: a damaged one must not make the next index
  // pass the highest (NextProfileIndex answers 0 only when "count" or a
  // player reached it).
  int32_t highest = CountFromList(users->GetInt("count", 0));
  // A name above "count" (a count lowered by hand) is still a player: its
  // index must never be given again.
  const char* key = nullptr;
  for (int offset = users->EnumKeys(&key, nullptr, 0); offset > 0;
       offset = users->EnumKeys(&key, nullptr, offset)) {
    highest = std::max(highest, ParseUserIndex(key, "_name"));
  }
  return highest;
}

bool ProfileOnDisk(int32_t index) {
  CUtf8String path(UserProfilePath(index));
  uint32_t attributes = EDataFile::GetAttributes(path.GetText());
  if (attributes != 0) return (attributes & EFILE_ATTR_FILE) != 0;
  return CompleteTemporaryProfile(index);
}

std::vector<int32_t> ProfileFileIndexes() {
  CUtf8String folder(GetDataPath());
  std::set<int32_t> indexes;
  AddFileIndexes(folder.GetText(), ".ino", &indexes);
  std::set<int32_t> temporary;
  AddFileIndexes(folder.GetText(), ".ino.tmp", &temporary);
  for (int32_t index : temporary) {
    if (indexes.count(index) == 0 && CompleteTemporaryProfile(index)) indexes.insert(index);
  }
  return std::vector<int32_t>(indexes.begin(), indexes.end());
}

int32_t NextProfileIndex() {
  CGameSettings* settings = GetGameSettings();
  const SIniSectionInfo* users = settings ? settings->GetParser().FindSection("users") : nullptr;
  int32_t highest = HighestListedIndex(users);
  std::vector<int32_t> files = ProfileFileIndexes();
  if (!files.empty()) highest = std::max(highest, files.back());
  if (highest < kHighestProfileIndex) return highest + 1;
  // Every number above is gone: the lowest one nobody holds. A number is
  // held by a listed name, or by anything at "User_<n>.ino" or its ".tmp"
  // (a folder, an unreadable file, a copy cut short): no player's file is
  // ever in the way of a new one.
  std::set<int32_t> listed;
  const char* key = nullptr;
  for (int offset = users ? users->EnumKeys(&key, nullptr, 0) : 0; offset > 0;
       offset = users->EnumKeys(&key, nullptr, offset)) {
    if (int32_t index = ParseUserIndex(key, "_name")) listed.insert(index);
  }
  auto held = [&listed](int32_t index) {
    const CString path = UserProfilePath(index);
    return listed.count(index) != 0 || Exists(path) || Exists(CString::ConcatText(path, L".tmp"));
  };
  int32_t lowest = 1;
  while (lowest <= kHighestProfileIndex && held(lowest)) ++lowest;
  return lowest <= kHighestProfileIndex ? lowest : 0;
}

CString NoProfileIndexLeftText() {
  return FormatFromData(TranslateText(L"No new profile can be made: every profile number up to %d has been given.")
                            .GetString(),
                        {CFormatArg(kHighestProfileIndex)});
}

CString StandInName(int32_t index) {
  return FormatFromData(TranslateText(L"Player %d").GetString(), {CFormatArg(index)});
}

SPlayerListRecovery RecoverPlayerList() {
  SPlayerListRecovery recovery;
  CGameSettings* settings = GetGameSettings();
  if (settings == nullptr) return recovery;
  const int32_t count = CountFromList(settings->GetInt("users", "count", 0));
  int32_t highest = count;
  char key[32];
  for (int32_t index : ProfileFileIndexes()) {
    // Even a file that cannot be used keeps its number from new players.
    highest = std::max(highest, index);
    NameKey(key, sizeof key, index);
    if (!settings->GetString("users", key, L"").IsEmpty()) continue;
    CString path = UserProfilePath(index);
    CeIniParser loaded;
    loaded.SetScramble(1);
    int32_t result = loaded.LoadFile(path, -1);
    // -3: there but not readable, or only a ".tmp" copy cut short; -4: no
    // memory. None of them is damage, and loading the player later says
    // what it is.
    if (result == -3 || result == -4) continue;
    if (result < 0) {
      recovery.keptAside.push_back(MovedAsideText(index, MoveAside(index)));
      continue;
    }
    SIniSectionInfo* main = loaded.FindSection("main");
    const char* name = main ? main->GetValue("name") : nullptr;
    // A sound profile without a name still holds a player's progress: it is
    // listed under a stand-in the player can rename, never left unlisted
    // (its number taken without a word) or written over.
    const bool nameless = name == nullptr || *name == '\0';
    CString text = nameless ? StandInName(index) : Utf8ToCString(name);
    if (!settings->SetString("users", key, text)) break;
    recovery.listed.push_back(text);
    if (nameless) {
      recovery.nameless.push_back(NamelessText(index, text));
    }
    recovery.changed = true;
  }
  if (highest > count && settings->SetInt("users", "count", highest)) recovery.changed = true;
  CUtf8String folder(GetDataPath());
  std::vector<CString> pastBound;
  AddFilesPastTheBound(folder.GetText(), ".ino", &pastBound);
  AddFilesPastTheBound(folder.GetText(), ".ino.tmp", &pastBound);
  for (const CString& name : pastBound) {
    recovery.pastTheBound.push_back(
        FormatFromData(TranslateText(L"The profile %ls has a number above %d, the highest a player can have: "
                                     L"it cannot be offered and was left as it is.")
                           .GetString(),
                       {CFormatArg(name), CFormatArg(kHighestProfileIndex)}));
  }
  return recovery;
}

CString PlayerListNotice(const CString& aside, const SPlayerListRecovery& recovery,
                         const std::vector<CString>& pairsLeft) {
  std::vector<CString> parts = pairsLeft;
  if (!aside.IsEmpty()) {
    parts.push_back(FormatFromData(TranslateText(L"The settings file Game.ino was damaged. It was "
                                                 L"kept as %ls; the game starts with new settings.")
                                       .GetString(),
                                   {CFormatArg(aside)}));
  }
  if (!recovery.listed.empty()) {
    parts.push_back(FormatFromData(TranslateText(L"These players were missing from Game.ino and "
                                                 L"were listed again from their own profiles: %ls.")
                                       .GetString(),
                                   {CFormatArg(JoinNames(recovery.listed))}));
  }
  parts.insert(parts.end(), recovery.nameless.begin(), recovery.nameless.end());
  parts.insert(parts.end(), recovery.keptAside.begin(), recovery.keptAside.end());
  parts.insert(parts.end(), recovery.pastTheBound.begin(), recovery.pastTheBound.end());
  CString text;
  for (const CString& part : parts) {
    text = text.IsEmpty() ? part : text + L"\n" + part.GetString();
  }
  return text;
}

SIniSectionInfo* FindOrAddProfileSection(int32_t fileIndex, const char* name) {
  CeIniParser& store = ProfileStore();
  if (SIniSectionInfo* found = store.FindSection(name)) return found;
  int position = store.AddSection(fileIndex < 0 ? 0 : fileIndex, name, kProfileSectionRoom);
  return position >= 0 ? store.GetSection(position) : nullptr;
}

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
  user.firstSavePending.clear();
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
  // A new player starts with the first start: until its own state is saved,
  // a load (after a crash right after this save) must come back to it, not
  // to the daily training of a player who never had one.
  WriteSavedMenu(store, m_nProfileFile, IDM_FIRST_START, 0);
  // A player is listed only once the profile is on disk: a name without its
  // file would greet a player whose progress does not exist. The profile
  // and the list naming the player go as a pair, the profile in place
  // first; the list is held back when the profile fails, and the shell is
  // then told (NewProfileNotWritten).
  StampPairNumber(index);
  ESaveRequest profile;
  if (store.MakeSaveRequest(m_nProfileFile, m_strProfilePath, &profile) <= 0) return PROFILE_NOT_WRITTEN;
  user.firstSavePending = profile.path;
  CGameSettings* settings = GetGameSettings();
  m_nListCountBefore = settings != nullptr ? settings->GetInt("users", "count", 0) : 0;
  ListPlayer(index, user.name, false);
  HandWithList(std::move(profile));
  return PROFILE_CREATED;
}

void CMainWnd::StampPairNumber(int32_t index) {
  CGameSettings* settings = GetGameSettings();
  SIniSectionInfo* list = settings != nullptr ? settings->GetParser().FindSection("main") : nullptr;
  SIniSectionInfo* profile = FindOrAddProfileSection(m_nProfileFile, "main");
  if (list == nullptr || profile == nullptr || AreSavesHeld()) return;
  // Settled: every pair before this one finished and left no list's half
  // waiting (a half is noted on the saver's thread before its save stops
  // waiting, so the two are asked in this order).
  CUtf8String path(settings->GetPath());
  const bool settled = !ESaver::IsPending(path.GetText()) && !ESaver::HalfLeft(path.GetText());
  StampPair(list, profile, index, settled);
}

void CMainWnd::HandWithList(ESaveRequest profile) {
  CGameSettings* settings = GetGameSettings();
  ESaveRequest list;
  const int made = settings != nullptr && !AreSavesHeld() ? settings->MakeSaveRequest(&list) : -1;
  if (made == 0) ReportSaveFailure(settings->GetPath(), settings->GetParser().LastSaveError());
  if (made > 0) {
    ESaver::HandPair(std::move(profile), std::move(list));
  } else {
    ESaver::Hand(std::move(profile));
  }
}

void CMainWnd::SaveProfileWithList() {
  if (AreSavesHeld()) return;
  ESaveRequest profile;
  if (m_nProfileFile < 0 || m_strProfilePath.IsEmpty()) {
    SaveGameSettings();
    return;
  }
  StampPairNumber(GetActiveUser().index);
  if (ProfileStore().MakeSaveRequest(m_nProfileFile, m_strProfilePath, &profile) <= 0) {
    ReportSaveFailure(m_strProfilePath, ProfileStore().LastSaveError());
    SaveGameSettings();
  } else {
    HandWithList(std::move(profile));
  }
}

void CMainWnd::ListPlayer(int32_t index, const CString& name, bool save) {
  CGameSettings* settings = GetGameSettings();
  if (!settings) return;
  SActiveUser& user = GetActiveUser();
  char key[32];
  NameKey(key, sizeof key, index);
  if (!settings->SetString("users", key, name)) {
    ShowShellErrorBox(IDW_NOTICE_BOX, L"Err:LoadUserSettings()", CString(L"Error create users section."));
    return;
  }
  // "count" only rises, whatever this process has counted so far.
  user.highestIndex = std::max(
      {user.highestIndex, index, HighestListedIndex(settings->GetParser().FindSection("users"))});
  settings->DeleteKey("users", "count");
  settings->SetInt("users", "count", user.highestIndex);
  if (save) SaveChangedList();
}

CString ProfileLoadFailureText(int32_t result) {
  switch (result) {
    case PROFILE_NOT_WRITTEN: return CString(L"Error saving user profile.\nExit game.");
    case PROFILE_REGISTRY_FAILED: return CString(L"Error loading the list of games.\nExit game.");
    default: return CString(L"Error loading user profile.\nExit game.");
  }
}

bool ShowProfileLoadFailure(int32_t result) {
  // The registry or the store refused what a damaged file gave them: the
  // box that names the file is the one to answer, and its answer ends.
  if (result != PROFILE_NOT_WRITTEN && GetFirstDamagedEntry() != nullptr) {
    EndOnDamagedFiles();
    return true;
  }
  return ShowShellErrorBox(IDW_ERROR_BOX, L"ERROR!", ProfileLoadFailureText(result)) != nullptr;
}

int32_t CMainWnd::LoadUserSettings(int32_t index, int32_t createNew) {
  SActiveUser& user = GetActiveUser();
  if (index == user.index) return PROFILE_LOADED;
  // Closing empties the active name, which the caller set for the new
  // profile: without it the new player would be saved nameless.
  CString newName = user.name;
  CloseUser();
  if (createNew) user.name = newName;
  m_strProfilePath = UserProfilePath(index);
  CGameSettings* settings = GetGameSettings();
  char key[32];
  NameKey(key, sizeof key, index);

  int32_t result = PROFILE_LOADED;
  bool makeNew = true;
  if (createNew && (Exists(m_strProfilePath) || CompleteTemporaryProfile(index))) {
    // Another player's progress: never moved or written over to make room
    // (new players get NextProfileIndex, above every file).
    std::fprintf(stderr,
                 "tovali: a new profile was asked for at User_%d.ino, which is another player's\n",
                 index);
    m_strProfilePath.Empty();
    return PROFILE_INDEX_TAKEN;
  }
  if (!createNew) PutCopyInPlace(index);
  if (ProfileOrCopyExists(m_strProfilePath)) {
    if (!createNew) {
      CeIniParser loaded;
      loaded.SetScramble(1);
      int32_t loadResult = loaded.LoadFile(m_strProfilePath, -1);
      if (loadResult == -3 && Exists(m_strProfilePath)) {
        // There but not readable (permissions, not a file): not damaged, so
        // neither moved nor written over; the player is told.
        CString text;
        text.Format(L"The profile User_%d.ino cannot be read. It was left as it is.", index);
        ShowShellErrorBox(IDW_NOTICE_BOX, L"Err:LoadUserSettings()", text);
        m_strProfilePath.Empty();
        return PROFILE_CANNOT_OPEN;
      }
      if (loadResult < 0 && loadResult != -3) {
        ReportMovedAside(index, MoveAside(index));
        UnlistPlayer(index);
        m_strProfilePath.Empty();
        return PROFILE_UNREADABLE;
      }
      // -3 here: only a ".tmp" copy was there, and it was cut short; the
      // profile is made anew, and its next save replaces that copy.
      if (loadResult >= 0) {
        makeNew = false;
        SIniSectionInfo* main = loaded.FindSection("main");
        const char* name = main ? main->GetValue("name") : nullptr;
        CString listed = settings ? settings->GetString("users", key, L"") : CString();
        if (name != nullptr && *name != '\0') {
          user.name = Utf8ToCString(name);
        } else {
          // A sound profile without a name is still the player's progress:
          // it keeps the name the list gives it (or a stand-in), which it
          // is saved with from now on; nothing is written over.
          user.name = listed.IsEmpty() ? StandInName(index) : listed;
          std::fprintf(stderr, "tovali: the profile User_%d.ino held no name; it keeps its progress under the listed one\n",
                       index);
          if (listed.IsEmpty()) {
            ShowShellErrorBox(IDW_NOTICE_BOX, L"Err:LoadUserSettings()", NamelessText(index, user.name));
          }
        }
        if (settings && settings->GetParser().FindSection("users") && listed.IsEmpty()) {
          settings->DeleteKey("users", key);
          settings->SetString("users", key, user.name);
          SaveChangedList();
        }
        m_nProfileFile = ProfileStore().CopyAllSectionsFrom(&loaded, -1);
        if (m_nProfileFile < 0) {
          m_nProfileFile = -1;
          return PROFILE_STORE_REFUSED;
        }
        // Without "main" the name below would have nowhere to go.
        FindOrAddProfileSection(m_nProfileFile, "main");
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

  if (m_pGamesManager) {
    m_pGamesManager->Reset();
    if (m_pGamesManager->LoadGames() != 0) return PROFILE_REGISTRY_FAILED;
  }

  SIniSectionInfo* version = ProfileStore().FindSection("version");
  if (version) {
    if (m_pGamesManager) {
      bool current = false;
      const char* k = nullptr;
      for (int offset = version->EnumKeys(&k, nullptr, 0); offset > 0;
           offset = version->EnumKeys(&k, nullptr, offset)) {
        if (k && std::strncmp(k, "Version 2.", 10) == 0) current = true;
      }
      if (!current) m_pGamesManager->LoadUserProgress(1, 0);
    }
  } else {
    version = FindOrAddProfileSection(m_nProfileFile, "version");
  }
  if (version) {
    const char* versionKey = CGameSettings::VersionKey();
    int32_t loads = version->GetInt(versionKey, 0);
    version->DeleteKey(versionKey);
    version->SetInt(versionKey, CountOneMore(loads));
  }
  CreateWebClients();
  return result;
}

int32_t CMainWnd::CloseUser() {
  if (m_nProfileFile < 0) return CE_E_FAIL;
  // The web clients save their settings into the profile they were loaded
  // from: they go while it is still the loaded one, never into the next
  // player's.
  DeleteWebClients();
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
  // The run ends on damaged files: the profile stays as it was last saved.
  if (AreSavesHeld()) return;
  if (saveState && m_nProfileFile >= 0) {
    if (SIniSectionInfo* marker = FindOrAddProfileSection(m_nProfileFile, "KestroBT")) {
      marker->Clear();
    }
    MenuSaveState();
    if (m_pGamesManager) m_pGamesManager->SaveGame();
    TrainerResetSection();
  }
  if (writeFile && m_nProfileFile >= 0 && !m_strProfilePath.IsEmpty()) {
    // Written on the saver's thread; a failure there is reported when it
    // comes back (ReportFinishedSaves).
    if (ProfileStore().HandToSaver(m_nProfileFile, m_strProfilePath) <= 0) {
      ReportSaveFailure(m_strProfilePath, ProfileStore().LastSaveError());
    }
  }
}

void CMainWnd::NewProfileNotWritten() {
  SActiveUser& user = GetActiveUser();
  if (m_nProfileFile >= 0) {
    const int32_t index = user.index;
    // Nothing more of it is written: the player the list no longer names
    // would otherwise come back from the file as someone found.
    DeleteWebClients();
    m_strProfilePath.Empty();
    // The number goes back to the list's count: no file was made for it.
    CGameSettings* settings = GetGameSettings();
    if (settings != nullptr && settings->GetInt("users", "count", 0) == index) {
      settings->DeleteKey("users", "count");
      settings->SetInt("users", "count", m_nListCountBefore);
      user.highestIndex = m_nListCountBefore;
    }
    UnlistPlayer(index);
  }
  // Saved again whether the list changed or not: a save of it may have been
  // held back behind the profile.
  SaveGameSettings();
  // IDW_ERROR_BOX: the game ends when the box is answered.
  if (!ShowShellErrorBox(IDW_ERROR_BOX, L"ERROR!", CString(L"Error saving user profile.\nExit game."))) {
    SetRootResult(RESULT_EXIT);
  }
}

int32_t CMainWnd::DeleteUserProfile(int32_t index, int32_t moveAside) {
  if (moveAside) {
    MoveAside(index);
  } else {
    // The keyring's entries are named by the profile's identifier, which
    // only the file knows: read it before the file goes.
    CString path = UserProfilePath(index);
    CUtf8String utf8(path);
    // The file is going: a save of it still waiting is dropped rather than
    // waited for (its identifier is the one on disk already).
    ESaver::Forget(utf8.GetText());
    CeIniParser doomed;
    doomed.SetScramble(1);
    if (doomed.LoadFile(path, -1) >= 0) {
      if (SIniSectionInfo* main = doomed.FindSection("main")) {
        if (const char* guid = main->GetValue("guid")) ECredentialForgetProfile(guid);
      }
    }
    EDataFile::Delete(utf8.GetText());
  }
  UnlistPlayer(index);
  return 0;
}

void CMainWnd::UnlistPlayer(int32_t index) {
  CGameSettings* settings = GetGameSettings();
  SIniSectionInfo* users = settings ? settings->GetParser().FindSection("users") : nullptr;
  char key[32];
  NameKey(key, sizeof key, index);
  if (!users || !users->GetValue(key)) return;
  users->DeleteKey(key);
  SaveChangedList();
}
