// The listed player profiles: see profile_list.h.
#include "online/profile_list.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string>

#include "app/application.h"
#include "app/profiles.h"
#include "foundation/narrow_string.h"
#include "platform/files.h"
#include "foundation/system.h"
#include "resources/ini_parser.h"

namespace {

// The index of a "n_prefix" key as the list writes it (no sign, no leading
// zero), or 0 for any other key.
int32_t KeyIndex(const char* key, const char* suffix) {
  int64_t index = 0;
  const char* p = key;
  if (p == nullptr || *p < '1' || *p > '9') return 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    index = index * 10 + (*p - '0');
    if (index > INT32_MAX) return 0;
  }
  return std::strcmp(p, suffix) == 0 ? static_cast<int32_t>(index) : 0;
}

}  // namespace

// True only when the profile's file exists as a regular file; a folder at that path, or no entry
// at all, gives false.
bool ProfileFileExists(int32_t index) {
  CUtf8String path(UserProfilePath(index));
  return (EDataFile::GetAttributes(path.GetText()) & EFILE_ATTR_FILE) != 0;
}

// Lists the named profiles with a file, in ascending number order whatever the key order in
// "users". It also refreshes highestIndex from "count" as a side effect. It returns false, with
// `out` left empty, when there are no settings or no "users" section.
bool ListProfiles(std::vector<SListedProfile>* out) {
  out->clear();
  CGameSettings* settings = GetGameSettings();
  SIniSectionInfo* users = settings != nullptr ? settings->GetParser().FindSection("users") : nullptr;
  if (users == nullptr) return false;
  SActiveUser& user = GetActiveUser();
  // The clamp leaves room for highestIndex + 1, which FillProfileList uses for its blank row; a
  // negative "count" gives 0, and then no key is listed.
  user.highestIndex = std::clamp<int32_t>(users->GetInt("count", 0), 0, INT32_MAX - 1);
  // The set drops duplicate keys and sorts the numbers; for example "3_name" and "1_name" give
  // rows 1 then 3.
  std::set<int32_t> indexes;
  const char* key = nullptr;
  for (int offset = users->EnumKeys(&key, nullptr, 0); offset > 0; offset = users->EnumKeys(&key, nullptr, offset)) {
    int32_t index = KeyIndex(key, "_name");
    if (index > 0 && index <= user.highestIndex) indexes.insert(index);
  }
  for (int32_t index : indexes) {
    std::string nameKey = std::to_string(index) + "_name";
    CString name;
    if (!users->GetString(nameKey.c_str(), &name, 0) || !ProfileFileExists(index)) continue;
    out->push_back(SListedProfile{index, name});
  }
  return true;
}

// Counts the "User_<n>.ino" files in the data folder with n from 1 to `count`; for example
// "User_7.ino" counts when count ≥ 7, while "User_07.ino" never counts.
int32_t CountProfileFiles(int32_t count) {
  CUtf8String folder(GetDataPath());
  EDataFile scan;
  char name[256];
  int32_t found = 0;
  for (int more = scan.FindFirst(folder.GetText(), "User_*.ino", name, sizeof name); more;
       more = scan.FindNext(name, sizeof name)) {
    std::string bare(name);
    // "User_" + index + ".ino"
    std::string middle = bare.substr(5, bare.size() - 9);
    // An empty suffix means that only digits may fill the middle.
    int32_t index = KeyIndex(middle.c_str(), "");
    if (index > 0 && index <= count) ++found;
  }
  scan.FindClose();
  return found;
}
