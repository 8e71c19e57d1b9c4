// Which text a key press typed, when two sources can tell it: SDL, and the
// program's own input method on the window system (sdl_input_method.h).
//
// SDL's own input method is kept out of the start (its compose table is
// half of it). Without one, SDL still types Latin-1 keys itself but not a
// key beyond it (a Czech č), and dead keys and compose sequences type
// nothing. The program's input method reads every key press as SDL
// dispatches it; this rule says whose text reaches the game, so that a key
// types once, and what the user meant.
#pragma once

#include <string>
#include <string_view>

enum class ETypedTextChoice {
  // SDL's text event, if any, carries it: the input method read nothing.
  Sdl,
  // The input method's text in place of SDL's, sent behind SDL's key-down
  // for the same press, which is then known by the character it typed.
  MethodWithKey,
  // The input method's text in place of SDL's, on its own: SDL reports no
  // key for the press (a finished compose sequence, a key code SDL has no
  // name for).
  MethodAlone,
};

// What SDL queued for one key press, right behind its window-system event.
struct ESdlKeyReport {
  bool keyDown = false;
  bool text = false;
};

// `methodText`: what the input method read for the press (after its
// filtering: a dead key or a compose sequence's middle never gets here).
ETypedTextChoice EChooseTypedText(std::u32string_view methodText, ESdlKeyReport sdl);

// The characters of `text` a text event may carry: control characters
// (Return, Tab, Backspace, Ctrl+letter) reach the game as keys, as SDL sends
// them, never as text.
std::u32string EPrintableText(std::u32string_view text);
