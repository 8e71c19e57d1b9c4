// The settings store over "Game.ino" (see game_settings.h).
#include "resources/game_settings.h"

#include <cstdio>
#include <string>

#include "foundation/date_time.h"
#include "foundation/narrow_string.h"
#include "platform/files.h"

namespace {

bool Exists(const CString& path) {
  CUtf8String utf8(path);
  return EDataFile::GetAttributes(utf8.GetText()) != 0;
}

}  // namespace

EPairNumber ReadPairNumber(const SIniSectionInfo* main, uint32_t* number) {
  *number = 0;
  const char* value = main != nullptr ? main->GetValue(kPairTokenKey) : nullptr;
  if (value == nullptr) return EPairNumber::kAbsent;
  // As StampPair writes it: digits alone, no sign, no blank, no leading
  // zero. Anything else was not written as a number, and is not read as one
  // (GetUInt would read "x" and "" as 0, a half of an earlier version).
  uint64_t read = 0;
  const char* p = value;
  if (*p < '1' || *p > '9') return EPairNumber::kDamaged;
  for (; *p >= '0' && *p <= '9'; ++p) {
    read = read * 10 + static_cast<uint64_t>(*p - '0');
    if (read > UINT32_MAX) return EPairNumber::kDamaged;
  }
  if (*p != '\0') return EPairNumber::kDamaged;
  *number = static_cast<uint32_t>(read);
  return EPairNumber::kNumber;
}

CGameSettings::CGameSettings() = default;

CGameSettings::~CGameSettings() { Reset(); }

const char* CGameSettings::VersionKey() { return "Version 2.1 (3644)"; }

void CGameSettings::Reset() {
  fileIndex_ = -1;
  path_.Empty();
  parser_.FreeAll();
}

int CGameSettings::Load(const CString& folder, CString* installationId, bool pairCompleted) {
  return Load(folder, installationId, [pairCompleted](const SIniSectionInfo*) {
    return pairCompleted ? EListHalf::kTake : EListHalf::kNeverCompleted;
  });
}

int CGameSettings::Load(const CString& folder, CString* installationId, const ListHalfJudge& judge) {
  path_ = CString::ConcatText(folder, L"Game.ino");
  created_ = false;
  unreadable_ = false;
  completedFromPair_ = false;
  listHalfRead_ = false;
  listHalfVerdict_ = EListHalf::kTake;
  listHalfToken_ = 0;
  listHalfPartner_ = 0;
  listHalfInstallation_.clear();
  listHalfPairId_.clear();
  leftPair_.clear();
  movedAside_.Empty();
  halfMovedAside_.Empty();
  unreadablePath_.Empty();
  CeIniParser loaded;
  loaded.SetScramble(1);
  bool read = false;
  CString temporary = CString::ConcatText(path_, L".tmp");
  CUtf8String file(path_);
  const std::string half = std::string(file.GetText()) + kSavePairSuffix;
  if (!path_.IsEmpty() && (EDataFile::GetAttributes(half.c_str()) & EFILE_ATTR_FILE) != 0) {
    const int result = loaded.LoadFile(Utf8ToCString(half.c_str()), -1);
    EListHalf verdict = EListHalf::kNeverCompleted;
    if (result >= 0) {
      const SIniSectionInfo* main = loaded.FindSection("main");
      listHalfRead_ = true;
      ReadPairNumber(main, &listHalfToken_);
      listHalfPartner_ = main != nullptr ? main->GetInt(kPairPartnerKey, 0) : 0;
      const char* installation = main != nullptr ? main->GetValue("guid") : nullptr;
      listHalfInstallation_ = installation != nullptr ? installation : "";
      const char* pairId = main != nullptr ? main->GetValue(kPairIdKey) : nullptr;
      listHalfPairId_ = pairId != nullptr ? pairId : "";
      verdict = judge(main);
      listHalfVerdict_ = verdict;
    } else if (result == -3) {
      verdict = judge(nullptr) == EListHalf::kTake ? EListHalf::kTake : EListHalf::kNeverCompleted;
    }
    if (result >= 0 && verdict == EListHalf::kTake) {
      read = true;
      completedFromPair_ = true;
    } else if (result >= 0 && KeepsHalfAside(verdict)) {
      // Another pair's, or another installation's: taken, its list would
      // name runs and players the disk does not hold; removed, a list that
      // may be the only one to hold a run would be lost. Kept aside, it
      // waits for the player's decision.
      loaded.FreeAll();
      if (!KeepDamaged(folder, half, &halfMovedAside_)) return 0;
    } else if (result >= 0 || (result == -3 && verdict != EListHalf::kTake)) {
      // Read only where the pair's first rename is known to have happened:
      // otherwise its list could name a run or a player the disk does not
      // hold.
      loaded.FreeAll();
      leftPair_ = half;
    } else if (result == -3) {
      // The list that goes with a profile in place: a new file must not be
      // written without it.
      unreadable_ = true;
      unreadablePath_ = Utf8ToCString(half.c_str());
      return 0;
    } else if (!KeepDamaged(folder, half, &halfMovedAside_)) {
      return 0;
    }
  }
  if (!read && !path_.IsEmpty() && (Exists(path_) || Exists(temporary))) {
    int result = loaded.LoadFile(path_, -1);
    if (result >= 0) {
      read = true;
    } else if (result == -3 && Exists(path_)) {
      // There but not readable (permissions, a folder in its place): not
      // damaged, and a new file must not be written over it.
      unreadable_ = true;
      unreadablePath_ = path_;
      return 0;
    } else if (Exists(path_) && !KeepDamaged(folder, file.GetText(), &movedAside_)) {
      return 0;
    }
  }
  if (read) {
    fileIndex_ = parser_.CopyAllSectionsFrom(&loaded, -1);
    if (fileIndex_ < 0) return 0;
    if (SIniSectionInfo* main = parser_.FindSection("main")) {
      CString guid;
      if (main->GetPlainString("guid", &guid) && installationId) *installationId = guid;
      if (main->GetUInt("rand", 0xFFFFFFFFu) == 0xFFFFFFFFu) {
        main->DeleteKey("rand");
        main->SetUInt("rand", 0);
      }
    }
  } else {
    path_ = CString::ConcatText(folder, L"Game.ino");
    fileIndex_ = parser_.NewFile(1, -1);
    if (installationId) installationId->Empty();
    int main = parser_.AddSection(fileIndex_, "main", 512);
    if (main >= 0) {
      SGuid guid;
      CreateGuid(&guid);
      CString text = GuidToString(&guid);
      if (installationId) *installationId = text;
      parser_.SetStringAt(main, "guid", text);
      parser_.SetUIntAt(main, "rand", 0);
    }
    // Not written yet: a start that fails afterwards must leave the data
    // folder as it found it. The application saves it once it runs.
    created_ = true;
  }
  SIniSectionInfo* version = FindOrAddSection("version");
  if (version) {
    int32_t starts = version->GetInt(VersionKey(), 0);
    if (starts == 0) {
      if (SIniSectionInfo* main = parser_.FindSection("main")) {
        main->DeleteKey("rand");
        main->SetUInt("rand", 0);
      }
    }
    version->DeleteKey(VersionKey());
    version->SetInt(VersionKey(), CountOneMore(starts));
  }
  return 1;
}

bool CGameSettings::KeepDamaged(const CString& folder, const std::string& from, CString* movedTo) {
  // The player's list and settings may still be recoverable by hand: the
  // damaged file is kept (under a free name, never over an older one)
  // instead of being overwritten or removed.
  CUtf8String stem(CString::ConcatText(folder, L"Game_error"));
  const std::string used = EMoveAside(from, stem.GetText(), ".err");
  if (used.empty()) {
    unreadable_ = true;
    unreadablePath_ = Utf8ToCString(from.c_str());
    return false;
  }
  *movedTo = Utf8ToCString(used.c_str());
  return true;
}

void CGameSettings::ChooseTemporarySuffix() {
  // A folder at "Game.ino.tmp" can be neither removed nor written: every
  // save would fail for as long as it stands there. The save goes through
  // the first of ".tmp2" .. ".tmp9" that is no folder instead, said once.
  std::string suffix = ".tmp";
  CUtf8String target(path_);
  for (int n = 2; n <= 9 && (EDataFile::GetAttributes((target.GetText() + suffix).c_str()) &
                             EFILE_ATTR_FOLDER);
       ++n) {
    suffix = ".tmp" + std::to_string(n);
  }
  if (suffix != ".tmp" && !temporaryReported_) {
    temporaryReported_ = true;
    std::fprintf(stderr,
                 "tovali: \"%s.tmp\" is a folder, not a save's temporary file; Game.ino is saved "
                 "through \"%s%s\" instead\n",
                 target.GetText(), target.GetText(), suffix.c_str());
  }
  parser_.SetTemporarySuffix(suffix.c_str());
}

int CGameSettings::Save() {
  if (fileIndex_ < 0) return 1;
  ChooseTemporarySuffix();
  return parser_.SaveFile(fileIndex_, path_) >= 0 ? 1 : 0;
}

int CGameSettings::MakeSaveRequest(ESaveRequest* request) {
  if (fileIndex_ < 0) return -1;
  ChooseTemporarySuffix();
  return parser_.MakeSaveRequest(fileIndex_, path_, request) > 0 ? 1 : 0;
}

int CGameSettings::HandToSaver(const std::string& after) {
  if (fileIndex_ < 0) return 1;
  ChooseTemporarySuffix();
  return parser_.HandToSaver(fileIndex_, path_, after) > 0 ? 1 : 0;
}

SIniSectionInfo* CGameSettings::FindOrAddSection(const char* section) {
  if (SIniSectionInfo* found = parser_.FindSection(section)) return found;
  int position = parser_.AddSection(fileIndex_ < 0 ? 0 : fileIndex_, section, 512);
  return position >= 0 ? parser_.GetSection(position) : nullptr;
}

int32_t CGameSettings::GetInt(const char* section, const char* key, int32_t defaultValue) const {
  if (!section || !key) return defaultValue;
  const SIniSectionInfo* found = parser_.FindSection(section);
  return found ? found->GetInt(key, defaultValue) : defaultValue;
}

uint32_t CGameSettings::GetUInt(const char* section, const char* key, uint32_t defaultValue) const {
  if (!section || !key) return defaultValue;
  const SIniSectionInfo* found = parser_.FindSection(section);
  return found ? found->GetUInt(key, defaultValue) : defaultValue;
}

int CGameSettings::SetInt(const char* section, const char* key, int32_t value) {
  if (!section || !key) return 0;
  SIniSectionInfo* found = FindOrAddSection(section);
  if (!found) return 0;
  if (found->GetInt(key, 0x7FFFFFFF) != value) {
    found->DeleteKey(key);
    // Signed, so a negative value reads back as itself through GetInt.
    found->SetInt(key, value);
  }
  return 1;
}

int CGameSettings::SetIntIfChanged(const char* section, const char* key, uint32_t value) {
  if (!section || !key) return 0;
  SIniSectionInfo* found = FindOrAddSection(section);
  if (!found) return 0;
  if (found->GetUInt(key, 0xFFFFFFFFu) != value) {
    found->DeleteKey(key);
    found->SetUInt(key, value);
  }
  return 1;
}

int CGameSettings::SetString(const char* section, const char* key, const CString& text) {
  if (!section || !key) return 0;
  SIniSectionInfo* found = FindOrAddSection(section);
  if (!found) return 0;
  found->DeleteKey(key);
  found->SetString(key, text);
  return 1;
}

CString CGameSettings::GetString(const char* section, const char* key, const wchar_t* defaultValue) const {
  CString text = defaultValue ? CString(defaultValue) : CString();
  if (!section || !key) return text;
  if (const SIniSectionInfo* found = parser_.FindSection(section)) found->GetPlainString(key, &text);
  return text;
}

int CGameSettings::DeleteKey(const char* section, const char* key) {
  if (!section) return 0;
  SIniSectionInfo* found = parser_.FindSection(section);
  if (!found) return 1;
  if (key) {
    found->DeleteKey(key);
  } else {
    found->Clear();
  }
  return 1;
}
