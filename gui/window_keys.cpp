// Key routing: key captures and key-down records, and the routing of
// key-down, key-up and characters to the windows that take them.
#include <algorithm>

#include "foundation/result_codes.h"
#include "gui/window.h"
#include "gui/window_internal.h"

namespace {

bool HasCaptures(const WindowFramework& fw, const CeWnd* wnd) {
  for (const auto& capture : fw.keyCaptures) {
    if (capture.pWnd == wnd) return true;
  }
  return false;
}

// The CE_WF_KEY_CAPTURES flag stays only while the window still has a capture; an invalid window
// is not touched.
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
    // AcceptsKeys may change the captures, so the index is pulled back to the new last entry
    // before reading.
    if (i >= static_cast<int32_t>(captures.size())) {
      i = static_cast<int32_t>(captures.size()) - 1;
      continue;
    }
    // The entry is copied because calls below may resize the vector.
    SMapToKeyData entry = captures[static_cast<size_t>(i)];
    if (entry.nKey == CE_KEYCAP_BARRIER) return nullptr;
    if (entry.nKey == CE_KEYCAP_GROUP_END) {
      if (IsValidWnd(entry.pWnd) && entry.pWnd->AcceptsKeys(a, b, CE_KEYCAP_GROUP_END)) {
        --i;
        continue;
      }
      // A group whose owner refuses is skipped whole, down to the older GROUP_BEGIN of the same
      // window.
      int32_t begin = i - 1;
      while (begin >= 0 && !(captures[static_cast<size_t>(begin)].nKey == CE_KEYCAP_GROUP_BEGIN &&
                             captures[static_cast<size_t>(begin)].pWnd == entry.pWnd)) {
        --begin;
      }
      // A group end with no matching begin stops the whole walk, so no older capture is reached.
      if (begin < 0) return nullptr;
      i = begin - 1;
      continue;
    }
    // GROUP_BEGIN markers never match; like other entries that do not match, they are passed over.
    if (entry.nKey == match && entry.nKey != CE_KEYCAP_GROUP_BEGIN && IsValidWnd(entry.pWnd) &&
        entry.pWnd->AcceptsKeys(a, b, match)) {
      return entry.pWnd;
    }
    --i;
  }
  return nullptr;
}

void AddKeyDownRecord(int32_t deviceKey, CeWnd* wnd) {
  // The taker is named by its create number, which DeliverKeyUp looks up again with
  // FindWndByCreateNo.
  Framework().keyDownRecords.push_back(SKeyCaptureData{deviceKey, wnd->m_nCreateNo});
}

// Steps 4 and 5 of a key-down: raw key, then the logical key (both asked).
bool OfferKeyDown(CeWnd* wnd, int32_t rawClass, int32_t deviceKey, int32_t code) {
  // Both handlers are called even when the raw one took the key. A record is added only if either
  // handler took it and the window still lives.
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

}  // namespace

CeWnd* KeyFocus() {
  CeWnd* focus = ValidFocusOrReset();
  CeWnd* box = GetBoxUp();
  // A focus outside the box that is up is hidden from keys but not cleared.
  if (focus == nullptr || box == nullptr || IsWithinWnd(focus, box)) return focus;
  return nullptr;
}

// The capture is matched on the device key, and WantKey is asked with (rawClass, deviceKey).
CeWnd* KeyCapturer(int32_t deviceKey, int32_t rawClass) { return FindCapture(deviceKey, rawClass, deviceKey); }

CeWnd* GetKeyTarget(int32_t deviceKey) {
  if (CeWnd* capturer = KeyCapturer(deviceKey, GetRawKeyClass(deviceKey))) return capturer;
  return KeyFocus();
}

// ---------------------------------------------------------------------------
// Key captures

int32_t AddKeyCapture(int32_t key, CeWnd* wnd) {
  // Only a created window can capture. A duplicate counts as success without a second entry, and
  // the flag is set in that case too.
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
  // A key of -1 drops every capture of every window and returns how many there were.
  if (key == -1) {
    int32_t count = static_cast<int32_t>(captures.size());
    std::vector<SMapToKeyData> old;
    old.swap(captures);
    for (const auto& capture : old) ClearCaptureFlagIfNone(fw, capture.pWnd);
    return count;
  }
  bool valid = IsValidWnd(wnd);
  // With a key and a valid window, only that window's newest capture of the key is removed.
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
  // With a key and an invalid window, every capture of that key is removed. Owners lose the flag
  // only if they hold no other capture.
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
  // A key of 0 removes every capture of a valid window; with an invalid window it does nothing.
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
  // Key-down records are kept only for a window whose create number is nonzero.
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
  // The walk stops at the first invalid ancestor, which then counts as having its keys on.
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

  // Older records of this device key are dropped, so only the window that takes this press hears
  // the release.
  auto& records = fw.keyDownRecords;
  records.erase(std::remove_if(records.begin(), records.end(),
                               [deviceKey](const SKeyCaptureData& r) { return r.nKey == deviceKey; }),
                records.end());

  if (CeWnd* capturer = KeyCapturer(deviceKey, rawClass)) {
    // A capturer gets only the raw key-down. If it refuses, the key goes on to the active window,
    // the focus and the top window, in that order.
    if (capturer->OnRawKeyDown(rawClass, deviceKey) != 0) {
      if (IsValidWnd(capturer)) AddKeyDownRecord(deviceKey, capturer);
      return 0;
    }
  }
  // When the active window is also the key focus and refuses, it is asked a second time.
  if (OfferKeyDown(GetActiveWnd(), rawClass, deviceKey, code)) return 0;
  if (OfferKeyDown(KeyFocus(), rawClass, deviceKey, code)) return 0;
  // The top window hears the key even without a logical code, and keeps no
  // record; over a box that is up, the box is the top window.
  CeWnd* top = GetBoxUp() != nullptr ? GetBoxUp() : this;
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
  // Handlers may erase records, so an index past the end is skipped. Each record is erased before
  // its delivery, so it is used at most once.
  for (size_t i = records.size(); i-- > 0;) {
    if (i >= records.size()) continue;
    SKeyCaptureData record = records[i];
    if (record.nKey != deviceKey) continue;
    records.erase(records.begin() + static_cast<ptrdiff_t>(i));
    CeWnd* wnd = FindWndByCreateNo(record.nCreateNo);
    // Only the window's own keys-enabled flag is checked here, not its parents' flags.
    if (wnd == nullptr || !wnd->m_bShown || !wnd->IsShownRecursively() || !wnd->m_bKeysEnabled ||
        wnd->m_bEffect) {
      continue;
    }
    int32_t handled = wnd->OnRawKeyUp(rawClass, deviceKey);
    // A button that takes the raw release ends the delivery. Any other window is offered the
    // logical release first, and a window that takes neither passes it on to older records.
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
  // The capture is matched on the character, and WantKey is asked with (character, 0). No record
  // is kept, and the result is always 0.
  if (CeWnd* capturer = FindCapture(character, character, 0)) {
    if (capturer->OnChar(character, deviceKey) != 0) return 0;
  }
  // The candidates are the same as for RouteKeyDown, in the same order; the first that takes the
  // character ends the walk.
  CeWnd* candidates[] = {GetActiveWnd(), KeyFocus(), GetBoxUp() != nullptr ? GetBoxUp() : this};
  for (CeWnd* wnd : candidates) {
    if (!IsValidWnd(wnd) || !wnd->AcceptsKeys(character, 0, 0)) continue;
    if (wnd->OnChar(character, deviceKey) != 0) return 0;
  }
  return 0;
}
