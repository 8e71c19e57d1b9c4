// Key codes, the default key record and the typed-character queue.
#include "platform/input.h"

#include <gtest/gtest.h>

namespace {

TEST(InputTest, DefaultKeysAreTheFrameworkTable) {
  EKeyAssignments keys;
  // No expected entry is -1, so any entry GetDefaultKeys leaves unwritten fails the comparison.
  for (int32_t& k : keys.key) k = -1;  // every entry must be written
  EInputState::GetDefaultKeys(&keys);
  const int32_t expected[E_KEY_ASSIGNMENT_COUNT] = {
      90, 88, 67, 13,           // 0-2 Z X C, 3 select
      37, 40, 38, 39,           // 4-7 up down left right
      0, 0,                     // 8, 9
      48, 48, 48, 48,           // 10-13 '0'
      0,                        // 14 quit key: none
      13, 16, 0, 17, 0,         // 15 second select, 16 shift, 18 ctrl
      27, 32, 8,                // 20 escape, 21 space, 22 backspace
      0, 0, 0, 0, 0, 0, 0, 0};  // 23-30
  for (int i = 0; i < E_KEY_ASSIGNMENT_COUNT; ++i) {
    EXPECT_EQ(keys.key[i], expected[i]) << "entry " << i;
  }
}

TEST(InputTest, CharacterKeys) {
  struct Case {
    char32_t c;
    int32_t key;
    const char* why;
  };
  // '%' through '(' are 0x25 to 0x28 and would collide with the arrow codes 37 to 40. They come
  // back with 0x1000 added, so 0x25 becomes 0x1025. ')' is 41 and keeps its code.
  const Case cases[] = {
      {U'a', 'A', "letters fold to upper case"},
      {U'Z', 'Z', "upper case stays"},
      {U'7', '7', "digits keep their code"},
      {U'*', 42, "'*' is mapped by buttons"},
      {U'#', 35, "'#' is mapped by buttons"},
      {U' ', 32, "space"},
      {U'%', 0x1025, "would read as up"},
      {U'&', 0x1026, "would read as left"},
      {U'\'', 0x1027, "would read as right"},
      {U'(', 0x1028, "would read as down"},
      {U')', 41, "the next character is safe"},
      {U'\u00e9', 0xE9, "non-ASCII keeps its value"},
      {U'\n', 0, "control characters have no key"},
      {U'\x7f', 0, "delete is a key, not a character"},
      {U'\U0001F600', 0, "outside 16 bits no key can report it"},
  };
  for (const Case& c : cases) EXPECT_EQ(EDeviceKeyForCharacter(c.c), c.key) << c.why;
}

TEST(InputTest, KeyNames) {
  struct Case {
    const char* name;
    int32_t key;
  };
  // Name matching ignores case, as "f12" and "escape" show, but spaces are not trimmed. F1 to F12
  // run from 0x120 to 0x12B, and names outside that range or with a leading zero give 0. Both
  // Return and Keypad Enter give 13.
  const Case cases[] = {
      {"Up", 37},          {"Down", 40},        {"Left", 38},       {"Right", 39},
      {"Return", 13},      {"Keypad Enter", 13}, {"Escape", 27},    {"Backspace", 8},
      {"Tab", 9},          {"Delete", 127},     {"Space", 32},      {"Left Shift", 16},
      {"Right Ctrl", 17},  {"Left Alt", 18},    {"CapsLock", 20},   {"Insert", 0x110},
      {"PageDown", 0x114}, {"F1", 0x120},       {"f12", 0x12B},     {"escape", 27},
      {"a", 'A'},          {"Z", 'Z'},          {"0", '0'},         {"*", 42},
      {"#", 35},           {"%", 0x1025},       {"F13", 0},         {"F0", 0},
      {"F01", 0},          {"", 0},             {"Jump", 0},        {" ", 0},
      {"Up ", 0},          {"Shift+Tab", EKEY_BACK_TAB}, {"shift+tab", EKEY_BACK_TAB},
  };
  for (const Case& c : cases) EXPECT_EQ(EDeviceKeyFromName(c.name), c.key) << "'" << c.name << "'";
}

TEST(InputTest, CharacterQueueIsFirstInFirstOut) {
  EInputState input;
  int32_t key = -1;
  // An empty queue returns 0 and writes 0 to the key.
  EXPECT_EQ(input.GetNextChar(&key), 0);
  EXPECT_EQ(key, 0);
  input.PushChar(u'a', 'A');
  input.PushChar(u'*', 42);
  EXPECT_EQ(input.GetNextChar(&key), u'a');
  EXPECT_EQ(key, 'A');
  // A null key pointer is allowed; the character is still taken from the queue.
  EXPECT_EQ(input.GetNextChar(nullptr), u'*');
  EXPECT_EQ(input.GetNextChar(&key), 0);
}

TEST(InputTest, CharacterQueueIsBounded) {
  EInputState input;
  // The test checks only that the queue length stays between 100 and 10000.
  for (int i = 0; i < 10000; ++i) input.PushChar(u'x', 'X');
  EXPECT_LT(input.PendingChars(), 10000u);
  EXPECT_GT(input.PendingChars(), 100u);
}

TEST(InputTest, PointerZeroOnly) {
  EInputState input;
  input.SetPointerPos(-5, 700);
  int32_t x = 1, y = 1;
  // Pointer 0 keeps the coordinates as given, negative ones included. Any other index reads back
  // 0, 0.
  input.GetPointerPos(0, &x, &y);
  EXPECT_EQ(x, -5);
  EXPECT_EQ(y, 700);
  input.GetPointerPos(1, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

}  // namespace
