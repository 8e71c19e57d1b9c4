// The program's own input method on SDL's X connection, opened once the first
// picture is up instead of inside SDL's video start.
//
// SDL opens an input method as its video starts, and the local one reads the
// locale's whole compose table there: half of the start's work, before any
// picture. The start now points SDL at an input method no server has (it then
// makes no input context, and still types Latin-1 keys itself), and the back
// end opens this one after the first present, reading each key press as SDL
// dispatches it; typed_text.h decides whose text reaches the game.
#pragma once

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_SysWMmsg;

// Keeps SDL's input method out of its video start while it lives: construct
// it right before SDL_InitSubSystem(SDL_INIT_VIDEO), destroy it right after.
class ESdlInputMethodDeferral {
 public:
  ESdlInputMethodDeferral();
  ~ESdlInputMethodDeferral();
  ESdlInputMethodDeferral(const ESdlInputMethodDeferral&) = delete;
  ESdlInputMethodDeferral& operator=(const ESdlInputMethodDeferral&) = delete;

  // Whether SDL started without its input method (and the program must open
  // its own); false where SDL's is left as it was.
  bool Deferred() const { return deferred_; }

 private:
  bool deferred_ = false;
  // The user's value, restored as it was; none: the variable was unset.
  std::optional<std::string> userValue_;
};

class ESdlInputMethod {
 public:
  // The input method and an input context for `window`; null where SDL kept
  // its own (no detectable auto-repeat), on another window system, or when
  // the user's input method cannot be opened (then keys type what SDL gives,
  // as with no input method at all). Call on the thread that pumps SDL's
  // events, after SDL started with its own deferred.
  static std::unique_ptr<ESdlInputMethod> Open(SDL_Window* window);
  // Has the window system hand SDL key text in Latin-1, as SDL expects where
  // it has no input context: in a UTF-8 locale it gets UTF-8, which it
  // converts again (an é arrives as "Ã©") and reads past the end of. Call
  // once the window exists, before its first key, when SDL's input method
  // was deferred.
  static void KeepSdlKeyTextLatin1(SDL_Window* window);
  ~ESdlInputMethod();
  ESdlInputMethod(const ESdlInputMethod&) = delete;
  ESdlInputMethod& operator=(const ESdlInputMethod&) = delete;

  // For an SDL_SYSWMEVENT just taken from SDL's queue: true when it is a key
  // press in the window, with *utf8 what the input method typed for it
  // (empty: nothing). Read it before the next call into SDL's queue, which
  // may reuse the message.
  bool TakeKeyText(const SDL_SysWMmsg* msg, std::string* utf8);

  struct State;

 private:
  explicit ESdlInputMethod(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};
