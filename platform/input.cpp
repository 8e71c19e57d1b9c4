// Key codes, the default key record and the input state of the application.
#include "platform/input.h"

#include <cstddef>

namespace {

// One row of the name table: a key name and its device key code. Several names may share one code.
struct NamedKey {
  const char* name;
  int32_t code;
};

// The desktop's own names of the keys that produce no text. Both keypad and
// main Return are select on the handheld; shift, ctrl and alt are one key
// each there.
constexpr NamedKey kNamedKeys[] = {
    {"Up", EKEY_UP},
    {"Down", EKEY_DOWN},
    {"Left", EKEY_LEFT},
    {"Right", EKEY_RIGHT},
    {"Return", EKEY_RETURN},
    {"Keypad Enter", EKEY_RETURN},
    {"Backspace", EKEY_BACKSPACE},
    {"Tab", EKEY_TAB},
    {"Shift+Tab", EKEY_BACK_TAB},
    {"Escape", EKEY_ESCAPE},
    {"Delete", EKEY_DELETE},
    {"Space", EKEY_SPACE},
    {"Left Shift", EKEY_SHIFT},
    {"Right Shift", EKEY_SHIFT},
    {"Left Ctrl", EKEY_CTRL},
    {"Right Ctrl", EKEY_CTRL},
    {"Left Alt", EKEY_ALT},
    {"Right Alt", EKEY_ALT},
    {"CapsLock", EKEY_CAPSLOCK},
    {"Insert", EKEY_INSERT},
    {"Home", EKEY_HOME},
    {"End", EKEY_END},
    {"PageUp", EKEY_PAGEUP},
    {"PageDown", EKEY_PAGEDOWN},
};

// Folds only ASCII A to Z. Other bytes, including UTF-8 parts, compare exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

int32_t EDeviceKeyForCharacter(char32_t c) {
  // Surrogates and code points past 0xFFFF cannot be queued as one char16_t unit, so they get no
  // key.
  if (c < 0x20 || c == 0x7F || c > 0xFFFF) return 0;
  // Folding makes 'a' and 'A' the same key, 65.
  if (c >= 'a' && c <= 'z') return static_cast<int32_t>(c - 'a' + 'A');
  switch (c) {
    // Each of these is 0x1000 plus the character. For example, '%' (0x25) gives 0x1025, clear of
    // EKEY_UP at 37.
    case U'%': return EKEY_PERCENT;
    case U'&': return EKEY_AMPERSAND;
    case U'\'': return EKEY_APOSTROPHE;
    case U'(': return EKEY_LEFT_PAREN;
    default: return static_cast<int32_t>(c);
  }
}

int32_t EDeviceKeyFromName(std::string_view name) {
  // The table is searched first, so names such as "Space" or "Tab" never reach the character rules
  // below.
  for (const NamedKey& key : kNamedKeys) {
    if (EqualsIgnoringCase(name, key.name)) return key.code;
  }
  // F1..F12: "F" then one or two digits, no leading zero.
  if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f') && name[1] != '0') {
    int number = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return 0;
      number = number * 10 + (name[i] - '0');
    }
    // For example, "F5" gives 0x120 + 4 = 0x124.
    return (number >= 1 && number <= 12) ? EKEY_F1 + number - 1 : 0;
  }
  // A printable key is named by its character. A blank is "Space" (above).
  if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7F) {
    // For example, "a" gives 65 and "(" gives EKEY_LEFT_PAREN.
    return EDeviceKeyForCharacter(static_cast<unsigned char>(name[0]));
  }
  return 0;
}

void EInputState::GetDefaultKeys(EKeyAssignments* out) {
  if (out == nullptr) return;
  *out = EKeyAssignments{};
  int32_t* k = out->key;
  k[kKeyEntryFirstGameKey] = 'Z';
  k[kKeyEntrySecondGameKey] = 'X';
  k[kKeyEntryThirdGameKey] = 'C';
  k[kKeyEntrySelect] = EKEY_RETURN;
  k[kKeyEntryUp] = EKEY_UP;
  k[kKeyEntryDown] = EKEY_DOWN;
  k[kKeyEntryLeft] = EKEY_LEFT;
  k[kKeyEntryRight] = EKEY_RIGHT;
  // These four entries are set to the character '0', key 48.
  k[kKeyEntryCode6] = k[kKeyEntryCode7] = k[kKeyEntryCodeSecond] = k[kKeyEntryCodeThird] = '0';
  k[kKeyEntrySecondSelect] = EKEY_RETURN;
  k[kKeyEntryShift] = EKEY_SHIFT;
  k[kKeyEntryCtrl] = EKEY_CTRL;
  k[kKeyEntryEscape] = EKEY_ESCAPE;
  k[kKeyEntrySpace] = EKEY_SPACE;
  k[kKeyEntryBackspace] = EKEY_BACKSPACE;
}

int32_t EInputState::GetNextChar(int32_t* keyCode) {
  // An empty queue gives 0 for both outputs, so callers can loop until 0.
  if (chars_.empty()) {
    if (keyCode != nullptr) *keyCode = 0;
    return 0;
  }
  TypedChar typed = chars_.front();
  // The queue is first in, first out: characters come back in the order PushChar took them.
  chars_.pop_front();
  if (keyCode != nullptr) *keyCode = typed.keyCode;
  return typed.c;
}

void EInputState::GetPointerPos(int32_t pointer, int32_t* x, int32_t* y) const {
  int32_t px = pointer == 0 ? pointerX_ : 0;
  int32_t py = pointer == 0 ? pointerY_ : 0;
  if (x != nullptr) *x = px;
  if (y != nullptr) *y = py;
}

void EInputState::PushChar(char16_t c, int32_t keyCode) {
  // A zero unit is dropped, since GetNextChar uses 0 for "nothing". Once 4096 units wait, new ones
  // are dropped and the older ones kept.
  if (c == 0 || chars_.size() >= kMaxPendingChars) return;
  chars_.push_back(TypedChar{c, keyCode});
}

void EInputState::SetPointerPos(int32_t x, int32_t y) {
  pointerX_ = x;
  pointerY_ = y;
}

void EInputState::Clear() {
  // Drops every pending character and puts the pointer back at 0, 0.
  chars_.clear();
  pointerX_ = 0;
  pointerY_ = 0;
}
