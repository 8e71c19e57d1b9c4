// Keys and focus: raw key classes from the device's key record, the logical
// key map, key captures and key-down records, routing of key-down, key-up and
// characters, the focus protocol, moving the focus among siblings, and the
// tab order that containers keep of their controls.
#include <algorithm>

#include "foundation/result_codes.h"
#include "gui/window.h"
#include "gui/window_internal.h"
#include "platform/debug.h"

namespace {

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

struct MapRow {
  EKeyEntry entry;
  int32_t code;
};

constexpr MapRow kDefaultKeyMap[] = {
    {kKeyEntryUp, CE_KEY_UP},        {kKeyEntryDown, CE_KEY_DOWN},         {kKeyEntryLeft, CE_KEY_LEFT},
    {kKeyEntryRight, CE_KEY_RIGHT},  {kKeyEntrySelect, CE_KEY_SELECT},     {kKeyEntryCode6, 6},
    {kKeyEntryCode7, 7},             {kKeyEntryCodeSecond, CE_KEY_SECOND}, {kKeyEntryCodeThird, CE_KEY_THIRD},
    {kKeyEntryCodeNextArea, CE_KEY_NEXT_AREA}};

constexpr int32_t kDeviceKeyOne = 1;
constexpr int32_t kRawClassDeviceKeyOne = 263;

uint32_t MapEntry(int32_t deviceKey, int32_t code) {
  return (static_cast<uint32_t>(deviceKey) & 0xFFFFu) | (static_cast<uint32_t>(code) << 16);
}

int32_t EntryKey(uint32_t entry) { return static_cast<int32_t>(entry & 0xFFFFu); }
int32_t EntryCode(uint32_t entry) { return static_cast<int32_t>(entry >> 16); }

bool HasCaptures(const WindowFramework& fw, const CeWnd* wnd) {
  for (const auto& capture : fw.keyCaptures) {
    if (capture.pWnd == wnd) return true;
  }
  return false;
}

void ClearCaptureFlagIfNone(WindowFramework& fw, CeWnd* wnd) {
  if (IsValidWnd(wnd) && !HasCaptures(fw, wnd)) wnd->m_dwCreateFlags &= ~CE_WF_KEY_CAPTURES;
}

// Walks the captures from the newest: the first capture of `match` whose
// window accepts it ends the walk, as do a barrier and a group whose owner
// does not want keys (without an older group start). a and b are what
// WantKey is asked with.
CeWnd* FindCapture(int32_t match, int32_t a, int32_t b) {
  auto& captures = Framework().keyCaptures;
  int32_t i = static_cast<int32_t>(captures.size()) - 1;
  while (i >= 0) {
    if (i >= static_cast<int32_t>(captures.size())) {
      i = static_cast<int32_t>(captures.size()) - 1;
      continue;
    }
    SMapToKeyData entry = captures[static_cast<size_t>(i)];
    if (entry.nKey == CE_KEYCAP_BARRIER) return nullptr;
    if (entry.nKey == CE_KEYCAP_GROUP_END) {
      if (IsValidWnd(entry.pWnd) && entry.pWnd->AcceptsKeys(a, b, CE_KEYCAP_GROUP_END)) {
        --i;
        continue;
      }
      int32_t begin = i - 1;
      while (begin >= 0 && !(captures[static_cast<size_t>(begin)].nKey == CE_KEYCAP_GROUP_BEGIN &&
                             captures[static_cast<size_t>(begin)].pWnd == entry.pWnd)) {
        --begin;
      }
      if (begin < 0) return nullptr;
      i = begin - 1;
      continue;
    }
    if (entry.nKey == match && entry.nKey != CE_KEYCAP_GROUP_BEGIN && IsValidWnd(entry.pWnd) &&
        entry.pWnd->AcceptsKeys(a, b, match)) {
      return entry.pWnd;
    }
    --i;
  }
  return nullptr;
}

void AddKeyDownRecord(int32_t deviceKey, CeWnd* wnd) {
  Framework().keyDownRecords.push_back(SKeyCaptureData{deviceKey, wnd->m_nCreateNo});
}

// Steps 4 and 5 of a key-down: raw key, then the logical key (both asked).
bool OfferKeyDown(CeWnd* wnd, int32_t rawClass, int32_t deviceKey, int32_t code) {
  if (!IsValidWnd(wnd) || !wnd->AcceptsKeys(rawClass, deviceKey, 0)) return false;
  int32_t handled = wnd->OnRawKeyDown(rawClass, deviceKey);
  if (code != CE_KEY_NONE && IsValidWnd(wnd)) {
    if (wnd->OnKeyDown(code) != 0) handled = 1;
  }
  if (handled != 0 && IsValidWnd(wnd)) {
    AddKeyDownRecord(deviceKey, wnd);
    return true;
  }
  return false;
}

CeWnd* ValidFocusOrReset() {
  WindowFramework& fw = Framework();
  if (fw.focus != nullptr && !IsValidWnd(fw.focus)) fw.focus = nullptr;
  return fw.focus;
}

CeWnd* BoxUp() { return GetBoxUp(); }

// The focus that may hear a key: while a message box is up, only one of its
// own controls (a focus left on the screen it covers must not walk there).
CeWnd* KeyFocus() {
  CeWnd* focus = ValidFocusOrReset();
  CeWnd* box = BoxUp();
  if (focus == nullptr || box == nullptr || IsWithinWnd(focus, box)) return focus;
  return nullptr;
}

// The window capturing a key that accepts it, if any.
CeWnd* KeyCapturer(int32_t deviceKey, int32_t rawClass) { return FindCapture(deviceKey, rawClass, deviceKey); }

}  // namespace

CeWnd* GetKeyTarget(int32_t deviceKey) {
  if (CeWnd* capturer = KeyCapturer(deviceKey, GetRawKeyClass(deviceKey))) return capturer;
  return KeyFocus();
}

// ---------------------------------------------------------------------------
// Key record and key map

void SetFrameworkKeys(const EKeyAssignments& keys) {
  WindowFramework& fw = Framework();
  fw.frameworkKeys = keys;
  fw.frameworkKeysSet = true;
}

const EKeyAssignments& GetFrameworkKeys() {
  WindowFramework& fw = Framework();
  if (!fw.frameworkKeysSet) {
    EInputState::GetDefaultKeys(&fw.frameworkKeys);
    fw.frameworkKeysSet = true;
  }
  return fw.frameworkKeys;
}

int32_t GetRawKeyClass(int32_t deviceKey) {
  const EKeyAssignments& keys = GetFrameworkKeys();
  for (const ClassRow& row : kRawClasses) {
    // An entry of 0 assigns no key.
    if (keys.key[row.entry] != 0 && keys.key[row.entry] == deviceKey) return row.rawClass;
  }
  if (deviceKey == kDeviceKeyOne) return kRawClassDeviceKeyOne;
  return 0;
}

int32_t GetKeyCode(int32_t deviceKey) {
  int32_t key = deviceKey & 0xFFFF;
  for (uint32_t entry : Framework().keyMap) {
    if (EntryKey(entry) == key) return EntryCode(entry);
  }
  return CE_KEY_NONE;
}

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

// ---------------------------------------------------------------------------
// Key captures

int32_t AddKeyCapture(int32_t key, CeWnd* wnd) {
  if (key == 0 || !IsValidWnd(wnd) || !wnd->m_bCreated) return 0;
  WindowFramework& fw = Framework();
  wnd->m_dwCreateFlags |= CE_WF_KEY_CAPTURES;
  for (const auto& capture : fw.keyCaptures) {
    if (capture.nKey == key && capture.pWnd == wnd) return 1;
  }
  fw.keyCaptures.push_back(SMapToKeyData{key, wnd});
  return 1;
}

int32_t RemoveKeyCapture(int32_t key, CeWnd* wnd) {
  WindowFramework& fw = Framework();
  auto& captures = fw.keyCaptures;
  if (key == -1) {
    int32_t count = static_cast<int32_t>(captures.size());
    std::vector<SMapToKeyData> old;
    old.swap(captures);
    for (const auto& capture : old) ClearCaptureFlagIfNone(fw, capture.pWnd);
    return count;
  }
  bool valid = IsValidWnd(wnd);
  if (key != 0 && valid) {
    for (size_t i = captures.size(); i-- > 0;) {
      if (captures[i].nKey == key && captures[i].pWnd == wnd) {
        captures.erase(captures.begin() + static_cast<ptrdiff_t>(i));
        ClearCaptureFlagIfNone(fw, wnd);
        return 1;
      }
    }
    return 0;
  }
  if (key != 0) {
    std::vector<CeWnd*> concerned;
    int32_t removed = 0;
    for (size_t i = captures.size(); i-- > 0;) {
      if (captures[i].nKey == key) {
        concerned.push_back(captures[i].pWnd);
        captures.erase(captures.begin() + static_cast<ptrdiff_t>(i));
        ++removed;
      }
    }
    for (CeWnd* owner : concerned) ClearCaptureFlagIfNone(fw, owner);
    return removed;
  }
  if (!valid) return 0;
  auto end = std::remove_if(captures.begin(), captures.end(),
                            [wnd](const SMapToKeyData& capture) { return capture.pWnd == wnd; });
  int32_t removed = static_cast<int32_t>(captures.end() - end);
  captures.erase(end, captures.end());
  wnd->m_dwCreateFlags &= ~CE_WF_KEY_CAPTURES;
  return removed;
}

int32_t GetKeyCaptureCount() { return static_cast<int32_t>(Framework().keyCaptures.size()); }
int32_t GetKeyDownRecordCount() { return static_cast<int32_t>(Framework().keyDownRecords.size()); }

void ForgetWindowKeys(CeWnd* wnd) {
  WindowFramework& fw = Framework();
  auto& captures = fw.keyCaptures;
  captures.erase(std::remove_if(captures.begin(), captures.end(),
                                [wnd](const SMapToKeyData& c) { return c.pWnd == wnd; }),
                 captures.end());
  if (wnd->m_nCreateNo != 0) {
    int32_t createNo = wnd->m_nCreateNo;
    auto& records = fw.keyDownRecords;
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [createNo](const SKeyCaptureData& r) {
                                   return r.nCreateNo == createNo;
                                 }),
                  records.end());
  }
}

bool KeysOnAlong(const CeWnd* wnd) {
  for (const CeWnd* up = wnd; up != nullptr && IsValidWnd(up); up = up->m_pParent) {
    if (!up->m_bKeysEnabled) return false;
  }
  return true;
}

bool ShowsKeyFocus(const CeWnd* wnd) { return wnd != nullptr && GetFocusWnd() == wnd && KeysOnAlong(wnd); }

// ---------------------------------------------------------------------------
// Routing

bool CeWnd::AcceptsKeys(int32_t a, int32_t b, int32_t context) {
  if (!IsValidWnd(this) || !m_bShown || !IsShownRecursively()) return false;
  // A window with its keys off (an animation playing with the input off)
  // shuts them off for every control inside it too: those show no focus
  // look meanwhile (ShowsKeyFocus), and no key may act behind a look that is
  // not there.
  if (!KeysOnAlong(this) || m_bEffect) return false;
  return WantKey(a, b, context) != 0;
}

int32_t CeWnd::RouteKeyDown(int32_t deviceKey) {
  WindowFramework& fw = Framework();
  int32_t rawClass = GetRawKeyClass(deviceKey);
  int32_t code = GetKeyCode(deviceKey & 0xFFFF);

  auto& records = fw.keyDownRecords;
  records.erase(std::remove_if(records.begin(), records.end(),
                               [deviceKey](const SKeyCaptureData& r) { return r.nKey == deviceKey; }),
                records.end());

  if (CeWnd* capturer = KeyCapturer(deviceKey, rawClass)) {
    if (capturer->OnRawKeyDown(rawClass, deviceKey) != 0) {
      if (IsValidWnd(capturer)) AddKeyDownRecord(deviceKey, capturer);
      return 0;
    }
  }
  if (OfferKeyDown(GetActiveWnd(), rawClass, deviceKey, code)) return 0;
  if (OfferKeyDown(KeyFocus(), rawClass, deviceKey, code)) return 0;
  // The top window hears the key even without a logical code, and keeps no
  // record; over a box that is up, the box is the top window.
  CeWnd* top = BoxUp() != nullptr ? BoxUp() : this;
  if (IsValidWnd(top) && top->AcceptsKeys(rawClass, deviceKey, 0)) {
    top->OnRawKeyDown(rawClass, deviceKey);
    if (IsValidWnd(top)) top->OnKeyDown(code);
  }
  return 0;
}

namespace {

// Hands a release to the windows that took its press, newest first, until
// one takes it.
void DeliverKeyUp(int32_t deviceKey) {
  WindowFramework& fw = Framework();
  int32_t rawClass = GetRawKeyClass(deviceKey);
  int32_t code = GetKeyCode(deviceKey & 0xFFFF);
  auto& records = fw.keyDownRecords;
  for (size_t i = records.size(); i-- > 0;) {
    if (i >= records.size()) continue;
    SKeyCaptureData record = records[i];
    if (record.nKey != deviceKey) continue;
    records.erase(records.begin() + static_cast<ptrdiff_t>(i));
    CeWnd* wnd = FindWndByCreateNo(record.nCreateNo);
    if (wnd == nullptr || !wnd->m_bShown || !wnd->IsShownRecursively() || !wnd->m_bKeysEnabled ||
        wnd->m_bEffect) {
      continue;
    }
    int32_t handled = wnd->OnRawKeyUp(rawClass, deviceKey);
    if (handled != 0 && IsValidWnd(wnd) && wnd->m_nClassType == CE_TYPE_BUTTON) return;
    if (code != CE_KEY_NONE && IsValidWnd(wnd) && wnd->OnKeyUp(code) != 0) return;
    if (handled != 0) return;
  }
}

}  // namespace

int32_t RouteKeyUp(int32_t deviceKey) {
  DeliverKeyUp(deviceKey);
  return 0;
}

int32_t CeWnd::RouteKeyUp(int32_t deviceKey) { return ::RouteKeyUp(deviceKey); }

int32_t CeWnd::RouteChar(int32_t character, int32_t deviceKey) {
  if (CeWnd* capturer = FindCapture(character, character, 0)) {
    if (capturer->OnChar(character, deviceKey) != 0) return 0;
  }
  CeWnd* candidates[] = {GetActiveWnd(), KeyFocus(), BoxUp() != nullptr ? BoxUp() : this};
  for (CeWnd* wnd : candidates) {
    if (!IsValidWnd(wnd) || !wnd->AcceptsKeys(character, 0, 0)) continue;
    if (wnd->OnChar(character, deviceKey) != 0) return 0;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Focus

int32_t SetFocus(CeWnd* wnd) {
  WindowFramework& fw = Framework();
  if (!IsValidWnd(wnd)) wnd = nullptr;
  if (CeWnd* box = GetBoxUp(); box != nullptr && !IsWithinWnd(wnd, box) &&
                                (wnd != nullptr || IsWithinWnd(ValidFocusOrReset(), box))) {
    // A screen behind the box asks for the focus, or drops it (its own
    // start, the trainer's box under this one): the box keeps it, and the
    // window asked for takes it when the box goes. A control of the box that
    // is destroyed loses it all the same (Destroy).
    if (wnd != nullptr) fw.focusAfterBox.Set(wnd);
    return 0;
  }
  CeWnd* current = ValidFocusOrReset();
  if (current != nullptr && current->OnKillFocus(wnd) == 0) return 0;
  if (wnd != nullptr && !IsValidWnd(wnd)) wnd = nullptr;  // gone during OnKillFocus
  // The scenarios check the keys' walk by these lines.
  if (wnd != nullptr && wnd != current) ETrace("focus %d", static_cast<int>(wnd->m_dwId));
  fw.focus = wnd;
  return wnd != nullptr ? wnd->OnSetFocus() : 0;
}

void SettleFocus() {
  CeWnd* box = GetBoxUp();
  CeWnd* focus = ValidFocusOrReset();
  if (focus != nullptr && focus->m_bCreated && focus->IsShownRecursively() &&
      (box == nullptr || IsWithinWnd(focus, box))) {
    return;
  }
  // What the next key goes to first: the box that is up, else the active
  // window of what is on top (the screen, the trainer with its box, a game).
  CeWnd* holder = box != nullptr ? box : GetActiveWnd();
  if (holder == nullptr) holder = GetModalTop();
  if (!IsValidWnd(holder) || !holder->m_bCreated || !holder->IsShownRecursively()) return;
  holder->PlaceDefaultFocus();
}

int32_t GetFocusStep() { return Framework().focusStep; }

int32_t MoveFocus(int32_t direction) {
  if (direction == 0) return 0;
  CeWnd* focus = ValidFocusOrReset();
  if (focus == nullptr) return 0;
  CeWnd* parent = focus->m_pParent;
  if (!IsValidWnd(parent)) return 0;
  int32_t count = parent->m_Children.GetSize();
  if (count <= 1) return 0;
  int32_t position = -1;
  for (int32_t i = 0; i < count; ++i) {
    if (parent->m_Children[i] == focus) {
      position = i;
      break;
    }
  }
  if (position < 0) return 0;
  int32_t step = direction < 1 ? -1 : 1;
  const FocusStepScope walk(step);
  int32_t index = position;
  for (int32_t k = 1; k < count; ++k) {
    index = (index + step + count) % count;
    if (!IsValidWnd(parent) || index >= parent->m_Children.GetSize()) return 0;
    CeWnd* child = parent->m_Children[index];
    if (!IsValidWnd(child) || !child->m_bCreated || !child->m_bShown || !child->IsFocusable()) {
      continue;
    }
    if (SetFocus(child) != 0) return 1;
  }
  return 0;
}

void CeWnd::BlockKeys(int32_t ticks) {
  if (ticks <= 0) {
    m_nKeyBlockTicks = -1;
    m_bKeysEnabled = 1;
  } else {
    m_nKeyBlockTicks = ticks;
    m_bKeysEnabled = 0;
  }
  // A focus look inside shows only while the keys are on (ShowsKeyFocus).
  Invalidate();
}

// ---------------------------------------------------------------------------
// Tab order

namespace {

bool IsTabCandidate(CeWnd* wnd) {
  return IsValidWnd(wnd) && wnd->IsShownRecursively() && wnd->IsFocusable();
}

}  // namespace

void CeWnd::AddTabStop(CeWnd* wnd, int32_t after) {
  if (!IsValidWnd(wnd)) return;
  int32_t count = m_TabStops.GetSize();
  if (after >= 0 && after < count) {
    m_TabStops.InsertAt(after + 1, wnd);
  } else {
    m_TabStops.SetAtGrow(count, wnd);
  }
}

void CeWnd::RemoveTabStop(CeWnd* wnd) {
  int32_t index = IndexOfTabStop(wnd);
  if (index >= 0) m_TabStops.RemoveAt(index);
}

int32_t CeWnd::IndexOfTabStop(CeWnd* wnd) const {
  for (int32_t i = 0; i < m_TabStops.GetSize(); ++i) {
    if (m_TabStops[i] == wnd) return i;
  }
  return -1;
}

void CeWnd::ClearTabStops() {
  m_TabStops.SetSize(0);
  m_nTabIndex = -1;
  m_nPrevTabIndex = -1;
}

void CeWnd::NextTabStop(int32_t step) {
  int32_t count = m_TabStops.GetSize();
  if (count == 0) return;
  CeWnd* current =
      (m_nTabIndex >= 0 && m_nTabIndex < count) ? m_TabStops[m_nTabIndex] : nullptr;
  auto forget = [this] {
    m_nPrevTabIndex = m_nTabIndex;
    m_nTabIndex = -1;
  };
  if (step == 0) {
    if (IsTabCandidate(current)) {
      SetFocus(current);
    } else {
      forget();
    }
    return;
  }
  if (step == -1000) {
    forget();
    return;
  }
  int32_t direction = -1;
  const FocusStepScope walk(step > 0 ? 1 : -1);
  if (step > 0) {
    // The first forward step after the focus moved elsewhere returns to the
    // current member instead of passing it.
    if (current != nullptr && current != Framework().focus && IsValidWnd(current) &&
        current->m_bShown && current->IsFocusable()) {
      SetFocus(current);
      return;
    }
    direction = 1;
  }
  int32_t old = m_nTabIndex;
  // A member given the focus directly (SetFocus, not FocusTabStop) is where
  // the walk stands: the step leaves it rather than landing on it again.
  if (old < 0) old = IndexOfTabStop(Framework().focus);
  forget();
  int32_t index = old + direction;
  for (int32_t steps = 0; steps < count; ++steps) {
    int32_t size = m_TabStops.GetSize();
    if (size == 0) return;
    if (index < 0) index = size - 1;
    if (index >= size) index = 0;
    CeWnd* member = m_TabStops[index];
    if (!IsValidWnd(member)) {
      m_TabStops.RemoveAt(index);
      if (direction < 0) --index;
      continue;
    }
    if (member->IsShownRecursively() && member->IsFocusable()) {
      m_nTabIndex = index;
      SetFocus(member);
      return;
    }
    index += direction;
  }
}

int32_t CeWnd::FocusTabStop(CeWnd* wnd, int32_t setFocus) {
  if (!IsValidWnd(wnd)) return 0;
  int32_t index = IndexOfTabStop(wnd);
  if (index < 0 || !IsTabCandidate(wnd)) return 0;
  m_nPrevTabIndex = m_nTabIndex;
  m_nTabIndex = index;
  if (setFocus) SetFocus(wnd);
  return 1;
}

bool CeWnd::TakeFocusFor(CeWnd* /*row*/) { return false; }

bool FocusControl(CeWnd* control) {
  if (!IsValidWnd(control)) return false;
  for (CeWnd* up = control->GetParent(); up != nullptr; up = up->GetParent()) {
    if (up->TakeFocusFor(control)) return true;
  }
  CeWnd* active = GetActiveWnd();
  if (active == nullptr) return false;
  if (active->FocusTabStop(control, 1) == 0) SetFocus(control);
  return true;
}

int32_t CeWnd::GetTabStops(efcArray<CeWnd*, CeWnd*>* list) {
  int32_t found = 0;
  for (int32_t i = 0; i < m_TabStops.GetSize(); ++i) {
    CeWnd* member = m_TabStops[i];
    if (!IsValidWnd(member) || !member->m_bShown || !member->IsFocusable()) continue;
    ++found;
    if (list != nullptr) list->SetAtGrow(list->GetSize(), member);
  }
  return found;
}

CeWnd* CeWnd::GetTabStop(int32_t index) const {
  int32_t count = m_TabStops.GetSize();
  if (count == 0) return nullptr;
  index = std::clamp(index, 0, count - 1);
  CeWnd* member = m_TabStops[index];
  return IsValidWnd(member) ? member : nullptr;
}

CeWnd* FindTabOwner(CeWnd* wnd) {
  if (!IsValidWnd(wnd)) return nullptr;
  WindowFramework& fw = Framework();
  auto holds = [wnd](CeWnd* container) {
    return IsValidWnd(container) && container->m_bShown && container->IndexOfTabStop(wnd) >= 0;
  };
  if (wnd->m_pParent != nullptr && !IsValidWnd(wnd->m_pParent)) wnd->m_pParent = nullptr;
  if (holds(wnd->m_pParent)) return wnd->m_pParent;
  if (CeWnd* active = GetActiveWnd(); holds(active)) return active;
  if (CeWnd* focus = ValidFocusOrReset(); holds(focus)) return focus;
  if (fw.root != nullptr && !IsValidWnd(fw.root)) fw.root = nullptr;
  if (holds(fw.root)) return fw.root;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The way back

void CeWnd::SetWayBack(CeWnd* control) { wayBack_.Set(IsValidWnd(control) ? control : nullptr); }

CeWnd* CeWnd::GetWayBack() {
  if (CeWnd* named = wayBack_.Get(); CanPressWayBack(named)) return named;
  // Children are kept in layer order: the topmost answers first, so a box
  // or strip over a screen speaks before the screen under it.
  for (int32_t i = m_Children.GetSize() - 1; i >= 0; --i) {
    CeWnd* child = m_Children[i];
    if (!IsValidWnd(child) || !child->m_bCreated || !child->m_bShown) continue;
    if (CeWnd* control = child->GetWayBack()) return control;
  }
  return nullptr;
}

bool CanPressWayBack(CeWnd* control) {
  if (control == nullptr || !IsValidWnd(control) || !control->m_bCreated || !control->IsShownRecursively()) {
    return false;
  }
  // A disabled button takes no focus: what the keys could not reach, Escape
  // does not press either.
  return control->m_bKeysEnabled && !control->m_bEffect && control->IsFocusable() != 0;
}

void PressControl(CeWnd* control) {
  if (!IsValidWnd(control)) return;
  const CeWndRef pressed(control);
  if (control->OnKeyDown(CE_KEY_SELECT) != 0 && pressed.Get() != nullptr) control->OnKeyUp(CE_KEY_SELECT);
}

bool PressWayBack(int32_t deviceKey) {
  if (KeyCapturer(deviceKey, GetRawKeyClass(deviceKey)) != nullptr) return false;
  CeWnd* focus = KeyFocus();
  if (focus != nullptr && focus->m_nClassType == CE_TYPE_EDITBOX) return false;
  CeWnd* top = GetModalTop();
  if (top == nullptr || !IsValidWnd(top)) top = GetRootWnd();
  if (top == nullptr || !IsValidWnd(top)) return false;
  CeWnd* control = top->GetWayBack();
  if (!CanPressWayBack(control)) return false;
  PressControl(control);
  return true;
}
