// Input as the application sees it: the key-assignment record, the device key
// codes every back end produces, the typed-character queue and the pointer
// position. Back ends translate their own events into these codes; the run
// loop (run_loop.h) keeps the state here up to date.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

// Device key codes. Arrows use the handheld's own numbering, which differs
// from the desktop's virtual-key order: left and right are 38 and 39.
enum EDeviceKey : int32_t {
  EKEY_NONE = 0,
  EKEY_BACKSPACE = 8,
  EKEY_TAB = 9,
  EKEY_RETURN = 13,
  EKEY_SHIFT = 16,
  EKEY_CTRL = 17,
  EKEY_ALT = 18,
  EKEY_CAPSLOCK = 20,
  EKEY_ESCAPE = 27,
  EKEY_SPACE = 32,
  EKEY_UP = 37,
  EKEY_LEFT = 38,
  EKEY_RIGHT = 39,
  EKEY_DOWN = 40,
  EKEY_DELETE = 127,
  EKEY_INSERT = 0x110,
  EKEY_HOME = 0x111,
  EKEY_END = 0x112,
  EKEY_PAGEUP = 0x113,
  EKEY_PAGEDOWN = 0x114,
  // Tab pressed with Shift: the desktop's previous-area key, one key of its
  // own so that its release matches its press whatever Shift does meanwhile.
  EKEY_BACK_TAB = 0x115,
  EKEY_F1 = 0x120,  // F1..F12 are 0x120..0x12B
  // '%', '&', ''' and '(' would otherwise share 37..40 with the arrows.
  EKEY_PERCENT = 0x1025,
  EKEY_AMPERSAND = 0x1026,
  EKEY_APOSTROPHE = 0x1027,
  EKEY_LEFT_PAREN = 0x1028,
};

constexpr int E_KEY_ASSIGNMENT_COUNT = 31;

// The entries of the key record, by what each key is for; the entries not
// named here hold no key anything reads. Entries 0 to 2 are the handheld's
// three game keys (Z, X, C: the program makes the first its next-area key);
// 10 to 13 and 23 are the keys the framework's default key map turns into
// logical codes 6, 7, second, third and next area; 26 and 27 are the text
// field's overwrite and delete keys.
enum EKeyEntry : int {
  kKeyEntryFirstGameKey = 0,
  kKeyEntrySecondGameKey = 1,
  kKeyEntryThirdGameKey = 2,
  kKeyEntrySelect = 3,
  kKeyEntryUp = 4,
  kKeyEntryDown = 5,
  kKeyEntryLeft = 6,
  kKeyEntryRight = 7,
  kKeyEntryCode6 = 10,
  kKeyEntryCode7 = 11,
  kKeyEntryCodeSecond = 12,
  kKeyEntryCodeThird = 13,
  kKeyEntryQuit = 14,
  kKeyEntrySecondSelect = 15,
  kKeyEntryShift = 16,
  kKeyEntryCtrl = 18,
  kKeyEntryEscape = 20,
  kKeyEntrySpace = 21,
  kKeyEntryBackspace = 22,
  kKeyEntryCodeNextArea = 23,
  kKeyEntryOverwrite = 26,
  kKeyEntryDelete = 27,
};

// The framework's key record: device key per entry (EKeyEntry), 0 = no key.
struct EKeyAssignments {
  int32_t key[E_KEY_ASSIGNMENT_COUNT] = {};
};

// Device key of a printable character: letters fold to upper case, the four
// characters that collide with the arrows move to 0x1025..0x1028, anything
// else keeps its own value. 0 for control characters and for characters
// outside the 16-bit range (no key can report them).
int32_t EDeviceKeyForCharacter(char32_t c);

// Device key named as the desktop's key names read ("Up", "Return",
// "Escape", "Backspace", "Left Shift", "F5", "A", "7", "*" ...), compared
// without regard to case. 0 when the name is unknown. Used by scripts, so
// the headless build needs no window system to know key names.
int32_t EDeviceKeyFromName(std::string_view name);

class EInputState {
 public:
  // The framework's default key record (entries not listed stay 0):
  // 0-2 Z X C, 3 and 15 Return, 4-7 up down left right, 10-13 '0',
  // 16 shift, 18 ctrl, 20 escape, 21 space, 22 backspace.
  static void GetDefaultKeys(EKeyAssignments* out);

  // Pops the oldest typed character (a UTF-16 unit) and, when keyCode is
  // given, the device key that produced it; 0 when nothing was typed.
  int32_t GetNextChar(int32_t* keyCode);

  // Last known position of the pointer, also while no button is held. Only
  // pointer 0 exists; other pointers read as 0, 0.
  void GetPointerPos(int32_t pointer, int32_t* x, int32_t* y) const;

  // Layer side.
  void PushChar(char16_t c, int32_t keyCode);
  void SetPointerPos(int32_t x, int32_t y);
  void Clear();
  size_t PendingChars() const { return chars_.size(); }

 private:
  struct TypedChar {
    char16_t c;
    int32_t keyCode;
  };
  // Bounded so a script or a stuck input method cannot grow it without end
  // while the application pops one character per frame.
  static constexpr size_t kMaxPendingChars = 4096;

  std::deque<TypedChar> chars_;
  int32_t pointerX_ = 0;
  int32_t pointerY_ = 0;
};
