// The listed player profiles: see profile_list.h.
#include "app/profile_list.h"

#include <set>
#include <string>

#include "app/application.h"
#include "app/profiles.h"
#include "foundation/narrow_string.h"
#include "platform/files.h"
#include "foundation/system.h"
#include "resources/ini_parser.h"

bool ProfileFileExists(int32_t index) { return ProfileOnDisk(index); }

bool ListProfiles(std::vector<SListedProfile>* out) {
  out->clear();
  CGameSettings* settings = GetGameSettings();
  SIniSectionInfo* users = settings != nullptr ? settings->GetParser().FindSection("users") : nullptr;
  if (users == nullptr) return false;
  SActiveUser& user = GetActiveUser();
  user.highestIndex = HighestListedIndex(users);
  // Every listed name counts, also one above a "count" lowered by hand.
  std::set<int32_t> indexes;
  const char* key = nullptr;
  for (int offset = users->EnumKeys(&key, nullptr, 0); offset > 0; offset = users->EnumKeys(&key, nullptr, offset)) {
    if (int32_t index = ParseUserIndex(key, "_name")) indexes.insert(index);
  }
  for (int32_t index : indexes) {
    std::string nameKey = std::to_string(index) + "_name";
    CString name;
    if (!users->GetString(nameKey.c_str(), &name, 0) || !ProfileFileExists(index)) continue;
    // The start lists a player again under the name the profile holds; one
    // whose profile could not be read then keeps an empty entry, which must
    // not show as a blank row nobody can tell apart.
    if (name.IsEmpty()) name = StandInName(index);
    out->push_back(SListedProfile{index, name});
  }
  return true;
}

int32_t CountProfileFiles(int32_t count) {
  int32_t found = 0;
  for (int32_t index : ProfileFileIndexes()) {
    if (index <= count && ProfileFileExists(index)) ++found;
  }
  return found;
}
