// The key record and the key map: the raw key class of a device key, read
// from the framework's copy of the device's key record, and the logical key
// codes the key map turns device keys into.
#include <algorithm>

#include "foundation/result_codes.h"
#include "gui/window.h"
#include "gui/window_internal.h"

namespace {

// Each row ties a key-assignment slot to the raw class that GetRawKeyClass reports for the device
// key assigned there.
struct ClassRow {
  EKeyEntry entry;
  int32_t rawClass;
};

// First match wins, in this order.
constexpr ClassRow kRawClasses[] = {
    {kKeyEntryUp, 2},         {kKeyEntryDown, 4},          {kKeyEntryLeft, 1},
    {kKeyEntryRight, 3},      {kKeyEntrySelect, 5},        {kKeyEntryFirstGameKey, 6},
    {kKeyEntrySecondGameKey, 7}, {kKeyEntryThirdGameKey, 8}, {kKeyEntryBackspace, 257},
    {kKeyEntryDelete, 258},   {kKeyEntryOverwrite, 259},   {kKeyEntryEscape, 260},
    {kKeyEntrySecondSelect, 261}};

// Each row ties a key-assignment slot to the logical code that SetDefaultKeyMap maps that slot's
// device key to.
struct MapRow {
  EKeyEntry entry;
  int32_t code;
};

constexpr MapRow kDefaultKeyMap[] = {
    {kKeyEntryUp, CE_KEY_UP},        {kKeyEntryDown, CE_KEY_DOWN},         {kKeyEntryLeft, CE_KEY_LEFT},
    {kKeyEntryRight, CE_KEY_RIGHT},  {kKeyEntrySelect, CE_KEY_SELECT},     {kKeyEntryCode6, 6},
    {kKeyEntryCode7, 7},             {kKeyEntryCodeSecond, CE_KEY_SECOND}, {kKeyEntryCodeThird, CE_KEY_THIRD},
    {kKeyEntryCodeNextArea, CE_KEY_NEXT_AREA}};

// Device key 1 gets this class only when no row of kRawClasses claimed it first, since
// GetRawKeyClass checks it after the table loop.
constexpr int32_t kDeviceKeyOne = 1;
constexpr int32_t kRawClassDeviceKeyOne = 263;

// The device key goes in the low 16 bits and the code in the high 16. For example, device key
// 0x10025 with code 3 is stored as 0x00030025, so the device key's upper bits are lost.
uint32_t MapEntry(int32_t deviceKey, int32_t code) {
  return (static_cast<uint32_t>(deviceKey) & 0xFFFFu) | (static_cast<uint32_t>(code) << 16);
}

int32_t EntryKey(uint32_t entry) { return static_cast<int32_t>(entry & 0xFFFFu); }
int32_t EntryCode(uint32_t entry) { return static_cast<int32_t>(entry >> 16); }

}  // namespace

void SetFrameworkKeys(const EKeyAssignments& keys) {
  WindowFramework& fw = Framework();
  fw.frameworkKeys = keys;
  fw.frameworkKeysSet = true;
}

// On the first read with nothing set, the defaults are filled in, so lookups work before
// SetFrameworkKeys; a later SetFrameworkKeys replaces them.
const EKeyAssignments& GetFrameworkKeys() {
  WindowFramework& fw = Framework();
  if (!fw.frameworkKeysSet) {
    EInputState::GetDefaultKeys(&fw.frameworkKeys);
    fw.frameworkKeysSet = true;
  }
  return fw.frameworkKeys;
}

// A device key held by two slots gets the class of the earlier row. A key held by no slot, other
// than device key 1, gets 0.
int32_t GetRawKeyClass(int32_t deviceKey) {
  const EKeyAssignments& keys = GetFrameworkKeys();
  for (const ClassRow& row : kRawClasses) {
    // An entry of 0 assigns no key.
    if (keys.key[row.entry] != 0 && keys.key[row.entry] == deviceKey) return row.rawClass;
  }
  if (deviceKey == kDeviceKeyOne) return kRawClassDeviceKeyOne;
  return 0;
}

// Only the low 16 bits are compared, and the first entry for that key wins.
int32_t GetKeyCode(int32_t deviceKey) {
  int32_t key = deviceKey & 0xFFFF;
  for (uint32_t entry : Framework().keyMap) {
    if (EntryKey(entry) == key) return EntryCode(entry);
  }
  return CE_KEY_NONE;
}

// Returns 0 on success. A zero key or code is refused, as is a device key already present
// (compared on its low 16 bits), so one device key has at most one code while a code may have
// several keys.
int32_t MapKey(int32_t deviceKey, int32_t code) {
  if (deviceKey == 0 || code == 0) return CE_E_FAIL;
  auto& map = Framework().keyMap;
  int32_t key = deviceKey & 0xFFFF;
  for (uint32_t entry : map) {
    if (EntryKey(entry) == key) return CE_E_FAIL;
  }
  map.push_back(MapEntry(deviceKey, code));
  return 0;
}

// The list is emptied first and filled in map order. CE_E_FAIL comes back both for a null list and
// for a code with no keys.
int32_t GetKeysOfCode(int32_t code, efcArray<unsigned short, unsigned short>* keys) {
  if (keys == nullptr) return CE_E_FAIL;
  keys->SetSize(0);
  for (uint32_t entry : Framework().keyMap) {
    if (EntryCode(entry) == (code & 0xFFFF)) {
      keys->SetAtGrow(keys->GetSize(), static_cast<unsigned short>(EntryKey(entry)));
    }
  }
  return keys->GetSize() > 0 ? 0 : CE_E_FAIL;
}

// Removes the one entry of a nonzero deviceKey, then every entry of a nonzero code, and returns
// the total. UnmapKey(k, c) with k mapped to c counts that entry once.
int32_t UnmapKey(int32_t deviceKey, int32_t code) {
  auto& map = Framework().keyMap;
  int32_t removed = 0;
  if (deviceKey != 0) {
    int32_t key = deviceKey & 0xFFFF;
    auto it = std::find_if(map.begin(), map.end(),
                           [key](uint32_t entry) { return EntryKey(entry) == key; });
    if (it != map.end()) {
      map.erase(it);
      ++removed;
    }
  }
  if (code != 0) {
    auto end = std::remove_if(map.begin(), map.end(),
                              [code](uint32_t entry) { return EntryCode(entry) == (code & 0xFFFF); });
    removed += static_cast<int32_t>(map.end() - end);
    map.erase(end, map.end());
  }
  return removed;
}

void ClearKeyMap() { Framework().keyMap.clear(); }

// The map is rebuilt from nothing, in kDefaultKeyMap order, so entries added earlier by MapKey are
// dropped.
void SetDefaultKeyMap(const EKeyAssignments& keys) {
  auto& map = Framework().keyMap;
  map.clear();
  for (const MapRow& row : kDefaultKeyMap) {
    int32_t key = keys.key[row.entry] & 0xFFFF;
    // An entry of 0 assigns no key; mapping device key 0 would only list a
    // key that no device reports.
    if (key != 0) map.push_back(MapEntry(key, row.code));
  }
}
