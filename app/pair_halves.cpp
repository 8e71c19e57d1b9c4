// The judge of the save pairs' halves left in the data folder (see
// pair_halves.h): the marks a pair stamps, the verdict on Game.ino's half
// and the settling of the profiles' halves at the start.
#include "app/pair_halves.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>

#include "app/profiles.h"
#include "foundation/checked_format.h"
#include "foundation/date_time.h"
#include "foundation/narrow_string.h"
#include "foundation/system.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "resources/localizer.h"

namespace {

// What the judge reads of a file of a pair (a profile, a profile's half or
// Game.ino): whether it is there, whether it reads, and its marks.
struct SPairFile {
  bool there = false;  // something is at its name (or its ".tmp" copy)
  int result = -3;     // LoadFile's answer (-3: cannot be opened)
  bool read = false;   // it passed its checks
  EPairNumber number = EPairNumber::kAbsent;
  uint32_t token = 0;
  // A profile's kPairInstallationKey, Game.ino's "guid": who wrote it.
  std::optional<std::string> installation;
  std::string id;   // kPairIdKey: the pair it was written by (empty: none)
  std::string ids;  // kPairIdsKey: a profile's pairs since the list was in place
};

// A file and its ".tmp" copy (`copyCounts`: a file cut off before its
// rename is read from there, as its loader reads it), or a half alone.
SPairFile ReadPairFile(const std::string& path, const char* installationKey, bool copyCounts) {
  SPairFile file;
  file.there = EDataFile::GetAttributes(path.c_str()) != 0 ||
               (copyCounts && (EDataFile::GetAttributes((path + ".tmp").c_str()) & EFILE_ATTR_FILE) != 0);
  if (!file.there) return file;
  CeIniParser copy;
  copy.SetScramble(1);
  file.result = copy.LoadFile(Utf8ToCString(path.c_str()), -1);
  if (file.result < 0) return file;
  file.read = true;
  const SIniSectionInfo* main = copy.FindSection("main");
  file.number = ReadPairNumber(main, &file.token);
  if (const char* installation = main != nullptr ? main->GetValue(installationKey) : nullptr) {
    file.installation = installation;
  }
  const char* id = main != nullptr ? main->GetValue(kPairIdKey) : nullptr;
  file.id = id != nullptr ? id : "";
  const char* ids = main != nullptr ? main->GetValue(kPairIdsKey) : nullptr;
  file.ids = ids != nullptr ? ids : "";
  return file;
}

// Whether the blank-separated `ids` hold `id`.
bool HoldsId(const std::string& ids, const std::string& id) {
  std::istringstream words(ids);
  for (std::string word; words >> word;) {
    if (word == id) return true;
  }
  return false;
}

// An id no other pair is given, in this installation or a copy of it: the
// time to the microsecond and the process's own GUID parts (CreateGuid).
std::string NewPairId() {
  SGuid guid{};
  CreateGuid(&guid);
  int64_t seconds = 0;
  int32_t micro = 0;
  EWallClock::Now(&seconds, &micro);
  CUtf8String text(GuidToString(&guid));
  return std::string(text.GetText()) + "." + std::to_string(micro);
}

// The most ids a profile keeps: the first (the list's half that may still
// wait) and the newest others.
constexpr size_t kMostPairIds = 32;

SPairFile ReadProfile(int32_t index) {
  CUtf8String path(UserProfilePath(index));
  return ReadPairFile(path.GetText(), kPairInstallationKey, true);
}

SPairFile ReadHalf(const std::string& path) { return ReadPairFile(path, kPairInstallationKey, false); }

// The installation whose list is in place: Game.ino's id, when it reads.
std::optional<std::string> InstallationInPlace() {
  CUtf8String path(GetDataPath(L"Game.ino"));
  const SPairFile list = ReadPairFile(path.GetText(), "guid", true);
  if (!list.read) return std::nullopt;
  return list.installation.value_or(std::string());
}

// The profiles' halves of save pairs left in the data folder.
std::vector<std::string> ProfilePairs() {
  CUtf8String folder(GetDataPath());
  std::vector<std::string> halves;
  EDataFile scan;
  char name[256];
  const std::string pattern = std::string("User_*.ino") + kSavePairSuffix;
  for (int more = scan.FindFirst(folder.GetText(), pattern.c_str(), name, sizeof name); more;
       more = scan.FindNext(name, sizeof name)) {
    halves.push_back(std::string(folder.GetText()) + name);
  }
  scan.FindClose();
  return halves;
}

// The profile number of "User_<n>.ino.pair", 0 when the name is not one.
int32_t ProfileHalfIndex(const std::string& half) {
  const CString name = DataFileName(half);
  CUtf8String bare(name);
  const std::string suffix = std::string(".ino") + kSavePairSuffix;
  return std::strncmp(bare.GetText(), "User_", 5) == 0 ? ParseUserIndex(bare.GetText() + 5, suffix.c_str()) : 0;
}

// The list's partner as StampPair writes it (a profile's number, digits
// alone); 0 when it is missing or names no profile a player can have.
int32_t PartnerOf(const SIniSectionInfo* main) {
  return ParseUserIndex(main->GetValue(kPairPartnerKey), "");
}

CString KeptText(const wchar_t* format, const CString& name, const CString& aside) {
  return FormatFromData(TranslateText(format).GetString(), {CFormatArg(name), CFormatArg(aside)});
}

CString UnfinishedSaveKeptText(const CString& name, const CString& aside) {
  return KeptText(L"An unfinished save, %ls, was damaged. It was kept as %ls.", name, aside);
}

// The words for a sound half the judge kept aside, by its verdict.
CString KeptAsideText(EListHalf verdict, const CString& name, const CString& aside) {
  switch (verdict) {
    case EListHalf::kOtherInstallation:
      return KeptText(L"An unfinished save, %ls, comes from another installation of the game. It was kept as %ls.",
                      name, aside);
    case EListHalf::kNoPartner:
      return KeptText(L"An unfinished save, %ls, does not name the profile it goes with. It was kept as %ls.", name,
                      aside);
    case EListHalf::kDamagedNumber:
      return KeptText(L"An unfinished save, %ls, holds a damaged pair number. It was kept as %ls.", name, aside);
    default:
      return KeptText(L"An unfinished save, %ls, does not belong with the files in place. It was kept as %ls.", name,
                      aside);
  }
}

// The list's half as halves were judged before they held a number: left
// while a profile's half that may be its partner (one without a number, or
// one that cannot be read) is there.
EListHalf JudgeAsBeforeNumbers() {
  for (const std::string& half : ProfilePairs()) {
    const SPairFile profileHalf = ReadHalf(half);
    if (!profileHalf.read || profileHalf.number != EPairNumber::kNumber) return EListHalf::kNeverCompleted;
  }
  return EListHalf::kTake;
}

}  // namespace

void StampPair(SIniSectionInfo* list, SIniSectionInfo* profile, int32_t index, bool listSettled) {
  // Above the number of both files, so that neither the partner in place
  // nor the list holds this pair's before its first rename. A damaged
  // number counts as none; the next pair writes a sound one.
  uint32_t listNumber = 0;
  uint32_t profileNumber = 0;
  ReadPairNumber(list, &listNumber);
  ReadPairNumber(profile, &profileNumber);
  const uint32_t highest = std::max(listNumber, profileNumber);
  if (index <= 0 || highest == UINT32_MAX) {
    list->DeleteKey(kPairTokenKey);
    list->DeleteKey(kPairPartnerKey);
    list->DeleteKey(kPairIdKey);
    for (const char* key : {kPairTokenKey, kPairInstallationKey, kPairIdKey, kPairIdsKey}) profile->DeleteKey(key);
    return;
  }
  const std::string id = NewPairId();
  profile->ReplaceUInt(kPairTokenKey, highest + 1);
  profile->ReplaceValue(kPairIdKey, id.c_str());
  list->ReplaceUInt(kPairTokenKey, highest + 1);
  list->ReplaceInt(kPairPartnerKey, index);
  list->ReplaceValue(kPairIdKey, id.c_str());
  // The list's half holds the installation's id as the list does; the
  // profile gets it here, so that a profile in place tells who wrote its
  // last pair when Game.ino cannot.
  if (const char* installation = list->GetValue("guid")) {
    const std::string copied = installation;
    profile->ReplaceValue(kPairInstallationKey, copied.c_str());
  } else {
    profile->DeleteKey(kPairInstallationKey);
  }
  // The pairs since the list was last known in place: a list's half still
  // waiting is one of them, and the profile's own saves carry them all.
  std::vector<std::string> ids;
  const char* kept = listSettled ? nullptr : profile->GetValue(kPairIdsKey);
  std::istringstream words(kept != nullptr ? kept : "");
  for (std::string word; words >> word;) ids.push_back(word);
  ids.push_back(id);
  if (ids.size() > kMostPairIds) ids.erase(ids.begin() + 1, ids.end() - (kMostPairIds - 1));
  std::string joined;
  for (const std::string& word : ids) joined += (joined.empty() ? "" : " ") + word;
  profile->ReplaceValue(kPairIdsKey, joined.c_str());
}

EListHalf JudgeListHalf(const SIniSectionInfo* main) {
  if (main == nullptr) return JudgeAsBeforeNumbers();
  // Who wrote it first: two installations count their pairs alike, so a
  // number says nothing of a half copied in from another one.
  const char* written = main->GetValue("guid");
  const std::string installation = written != nullptr ? written : "";
  const std::optional<std::string> inPlace = InstallationInPlace();
  if (inPlace && *inPlace != installation) return EListHalf::kOtherInstallation;
  uint32_t token = 0;
  const EPairNumber number = ReadPairNumber(main, &token);
  if (number == EPairNumber::kAbsent && main->GetValue(kPairPartnerKey) == nullptr) {
    return JudgeAsBeforeNumbers();
  }
  if (number != EPairNumber::kNumber) return EListHalf::kDamagedNumber;
  const int32_t partner = PartnerOf(main);
  if (partner == 0) return EListHalf::kNoPartner;
  const SPairFile profile = ReadProfile(partner);
  if (!inPlace && profile.installation && *profile.installation != installation) {
    return EListHalf::kOtherInstallation;
  }
  // Its pair's id; a half of the version before ids holds none, and is
  // judged by its number alone.
  const char* pairId = main->GetValue(kPairIdKey);
  const std::string id = pairId != nullptr ? pairId : "";
  // Its partner's half beside it holds its pair until the first rename
  // (and one of this installation: another's may share the number).
  CUtf8String profilePath(UserProfilePath(partner));
  const SPairFile half = ReadHalf(std::string(profilePath.GetText()) + kSavePairSuffix);
  const bool halfOfItsPair = id.empty() ? half.number == EPairNumber::kNumber && half.token == token : half.id == id;
  if (half.read && halfOfItsPair && (!half.installation || *half.installation == installation)) {
    return EListHalf::kNeverCompleted;
  }
  if (profile.read) {
    // A profile of another installation is not the partner, whatever it
    // holds.
    if (profile.installation && *profile.installation != installation) return EListHalf::kNotItsPartner;
    // The pair's first rename put its id in the profile, and the profile's
    // own saves keep it while the list's rename keeps failing (a copy of
    // this folder that went on apart never holds it).
    if (!id.empty() && HoldsId(profile.ids, id)) return EListHalf::kTake;
    if (id.empty() && profile.number == EPairNumber::kNumber) {
      if (profile.token == token) return EListHalf::kTake;
      // Written before ids: the profile's own saves carry the number of
      // the pair stamped last, above the one of the list still waiting.
      const bool ours = inPlace.has_value() || (profile.installation && *profile.installation == installation);
      if (ours && profile.token > token) return EListHalf::kTake;
    }
  }
  // Its partner's half at its name cannot be read: the first rename never
  // happened (the profile in place is older), and the damaged half is kept
  // aside and told; the list goes with its pair.
  if (half.there && !half.read) return EListHalf::kNeverCompleted;
  return EListHalf::kNotItsPartner;
}

std::vector<CString> SettlePairsLeft(const CGameSettings& settings) {
  std::vector<CString> told;
  const std::vector<std::string> profileHalves = ProfilePairs();
  // Taken as Game.ino, the list's half goes in place before anything else
  // is saved, so that no later start takes it again over what this one
  // saves; one that was not taken never completed.
  CUtf8String list(settings.GetPath());
  const CString listHalfName = DataFileName(std::string(list.GetText()) + kSavePairSuffix);
  if (settings.CompletedFromPair()) ESaver::NoteLeftHalf(list.GetText());
  if (!settings.LeftPair().empty()) EDataFile::Delete(settings.LeftPair().c_str());
  if (!settings.GetHalfMovedAside().IsEmpty()) {
    const CString aside = DataFileName(CUtf8String(settings.GetHalfMovedAside()).GetText());
    if (settings.HalfNotItsPartner()) {
      told.push_back(KeptAsideText(settings.ListHalfVerdict(), listHalfName, aside));
    } else {
      // Taken, it would have been the list: the profile in place may hold a
      // run it lacks, and which run only the damaged list could tell.
      told.push_back(profileHalves.empty()
                         ? FormatFromData(TranslateText(L"The last save of Game.ino, %ls, was damaged. It was kept "
                                                        L"as %ls; Game.ino is read as it was before that save, so a "
                                                        L"best list may lack the last finished run, which the "
                                                        L"player's profile keeps.")
                                              .GetString(),
                                          {CFormatArg(listHalfName), CFormatArg(aside)})
                         : UnfinishedSaveKeptText(listHalfName, aside));
    }
  }
  // The installation the files in place are of: unknown when Game.ino was
  // made anew by this start.
  std::optional<std::string> ours;
  if (!settings.WasCreated()) {
    const SIniSectionInfo* main = const_cast<CGameSettings&>(settings).GetParser().FindSection("main");
    const char* guid = main != nullptr ? main->GetValue("guid") : nullptr;
    ours = guid != nullptr ? guid : "";
  }
  const bool listRead = settings.ListHalfRead();
  const EListHalf verdict = settings.ListHalfVerdict();
  // A list's half this installation wrote, judged by its number: only its
  // own partner's half goes beside it.
  const bool listOfOurs = listRead && (verdict == EListHalf::kTake || verdict == EListHalf::kNeverCompleted ||
                                       verdict == EListHalf::kNotItsPartner);
  for (const std::string& half : profileHalves) {
    const SPairFile profileHalf = ReadHalf(half);
    const std::string stem =
        half.substr(0, half.size() - std::strlen(".ino") - std::strlen(kSavePairSuffix)) + "_error";
    if (profileHalf.result == -3 || profileHalf.result == -4) {
      // There but not opened (its permissions, no memory): not damaged,
      // and never read as a profile; removed as a pair never completed.
      EDataFile::Delete(half.c_str());
      continue;
    }
    if (!profileHalf.read) {
      // Damaged: kept as a damaged profile is. A list's half it was the
      // partner of was left with it: its pair never completed.
      const CString aside = KeepFileAside(half, stem);
      if (!aside.IsEmpty()) told.push_back(UnfinishedSaveKeptText(DataFileName(half), aside));
      continue;
    }
    // Partners: the same number, at the name of the profile the list's half
    // names, or, written before halves held one, neither holds a number.
    bool partner = false;
    if (listRead && profileHalf.number == EPairNumber::kAbsent) {
      partner = settings.ListHalfToken() == 0 && verdict != EListHalf::kDamagedNumber;
    } else if (listRead && profileHalf.number == EPairNumber::kNumber) {
      partner = profileHalf.token == settings.ListHalfToken() && profileHalf.id == settings.ListHalfPairId() &&
                ProfileHalfIndex(half) == settings.ListHalfPartner();
    }
    const bool listOfAnother = listRead && verdict == EListHalf::kOtherInstallation;
    // Another installation's: it says so (or, written before profiles held
    // the installation's id, it is the partner of another's list).
    const bool another = profileHalf.installation
                             ? (listOfAnother && *profileHalf.installation == settings.ListHalfInstallation()) ||
                                   (ours && *profileHalf.installation != *ours)
                             : listOfAnother && partner;
    if (another || (listOfOurs && !partner)) {
      const CString aside = KeepFileAside(half, stem);
      if (!aside.IsEmpty()) {
        told.push_back(KeptAsideText(another ? EListHalf::kOtherInstallation : EListHalf::kNotItsPartner,
                                     DataFileName(half), aside));
      }
      continue;
    }
    // Its pair never completed (the first rename takes the profile's half
    // in place): removed, with the list's half that went with it.
    EDataFile::Delete(half.c_str());
  }
  // A half's own temporary copy, cut off inside its save: never read, and
  // no save of this run would otherwise remove it.
  CUtf8String folder(GetDataPath());
  std::vector<std::string> temporaries;
  EDataFile scan;
  char name[256];
  const std::string pattern = std::string("*") + kSavePairSuffix + ".tmp*";
  for (int more = scan.FindFirst(folder.GetText(), pattern.c_str(), name, sizeof name); more;
       more = scan.FindNext(name, sizeof name)) {
    temporaries.push_back(std::string(folder.GetText()) + name);
  }
  scan.FindClose();
  for (const std::string& temporary : temporaries) EDataFile::Delete(temporary.c_str());
  return told;
}
