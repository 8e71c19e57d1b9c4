// The logical key codes every window, board and game model compares keys
// by: what the key map (gui/window.h) turns device keys into. Free of the
// window framework, so window-free models use the same names.
#pragma once

#include <cstdint>

// Logical key codes: what the key map turns device keys into (SetDefaultKeyMap
// and the application's own additions). Compare codes by these names only.
constexpr int32_t CE_KEY_UP = 1;
constexpr int32_t CE_KEY_DOWN = 2;
constexpr int32_t CE_KEY_LEFT = 3;
constexpr int32_t CE_KEY_RIGHT = 4;
constexpr int32_t CE_KEY_SELECT = 5;
constexpr int32_t CE_KEY_SECOND = 8;  // a game's second key (X)
constexpr int32_t CE_KEY_NEXT_AREA = 9;  // Tab, and the handheld's Z
constexpr int32_t CE_KEY_THIRD = 10;  // a game's third key (C)
// The handheld has no key for it; the desktop's Shift+Tab is mapped to it.
constexpr int32_t CE_KEY_PREVIOUS_AREA = 11;
// Logical key code of an unmapped key.
constexpr int32_t CE_KEY_NONE = 0xFFFF;

constexpr bool IsArrowKey(int32_t code) { return code >= CE_KEY_UP && code <= CE_KEY_RIGHT; }
constexpr bool IsAreaKey(int32_t code) { return code == CE_KEY_NEXT_AREA || code == CE_KEY_PREVIOUS_AREA; }
// The keys a board takes while it holds the focus.
constexpr bool IsBoardKey(int32_t code) { return IsArrowKey(code) || code == CE_KEY_SELECT; }
