// The program's own input method on SDL's X connection (sdl_input_method.h).
// Kept apart from the back end, as sdl_display_connection.cpp is, because the
// window system's headers bring macros (None, Bool, Status) that collide
// with names there.
#include "platform/sdl_input_method.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <type_traits>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/XKBlib.h>
#endif

namespace {

// An input method name no X server registers: Xlib looks it up once on the
// root window, finds nothing, and fails without reading a compose table.
constexpr const char* kNoInputMethod = "@im=tovali-after-first-picture";

// The input methods SDL reaches over D-Bus instead; with these it opens the
// X input method differently and must keep doing so.
bool NamesBusInputMethod(const char* modifiers) {
  return modifiers != nullptr &&
         (std::strstr(modifiers, "@im=ibus") != nullptr || std::strstr(modifiers, "@im=fcitx") != nullptr);
}

// Whether the calling thread is the process's only one.
bool OnlyThread() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return false;
  int count = 0;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(tasks);
  return count == 1;
}

// Whether D-Bus reaches a running session bus without starting one. Where
// none runs, SDL's video start has libdbus launch one, and that process
// would keep the changed variable and hand it to everything it starts.
bool SessionBusRuns() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] == '\0') return false;
  struct stat bus {};
  return stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode);
}

}  // namespace

// The environment is changed only while the process has one thread: setenv
// and unsetenv may move the environment under a getenv running elsewhere.
// At the video's start that is the rule (the saver starts with the first
// save, the sound after the first picture, and SDL's video start makes none
// of its own), so the check only guards against a caller that changed it;
// with another thread about, SDL opens its input method as it always did.
// No process may start meanwhile and inherit the value: the only one SDL's
// video start can make is D-Bus's autolaunched bus, so where no session bus
// runs (a bare X server, not a desktop session) SDL keeps its own way.
ESdlInputMethodDeferral::ESdlInputMethodDeferral() {
  const char* user = std::getenv("XMODIFIERS");
  if (NamesBusInputMethod(user) || !SessionBusRuns() || !OnlyThread()) return;
  if (user != nullptr) userValue_ = user;
  deferred_ = setenv("XMODIFIERS", kNoInputMethod, 1) == 0;
}

ESdlInputMethodDeferral::~ESdlInputMethodDeferral() {
  if (!deferred_) return;
  if (userValue_) {
    setenv("XMODIFIERS", userValue_->c_str(), 1);
  } else {
    unsetenv("XMODIFIERS");
  }
}

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// What the input method read for one key press, as SDL dispatched it.
struct ReadKey {
  unsigned long serial = 0;
  Time time = 0;
  unsigned int keycode = 0;
  std::string utf8;
};

// Key presses read but not yet taken from SDL's queue; more means SDL
// dropped the events (a full queue), and the oldest are forgotten.
constexpr size_t kMaxReadKeys = 256;

// libX11's functions, from the copy SDL loaded: the program links nothing of
// the window system.
struct XFunctions {
  void* library = nullptr;
  decltype(&XSetLocaleModifiers) setLocaleModifiers = nullptr;
  decltype(&XOpenIM) openIM = nullptr;
  decltype(&XCloseIM) closeIM = nullptr;
  decltype(&XCreateIC) createIC = nullptr;
  decltype(&XDestroyIC) destroyIC = nullptr;
  decltype(&XSetICFocus) setICFocus = nullptr;
  decltype(&XUnsetICFocus) unsetICFocus = nullptr;
  decltype(&Xutf8LookupString) utf8LookupString = nullptr;
  decltype(&XkbSetDetectableAutoRepeat) setDetectableAutoRepeat = nullptr;
  decltype(&XkbSetXlibControls) setXlibControls = nullptr;

  XFunctions() = default;
  XFunctions(const XFunctions&) = delete;
  XFunctions& operator=(const XFunctions&) = delete;
  ~XFunctions() {
    if (library != nullptr) dlclose(library);
  }

  bool Load() {
    // RTLD_NOLOAD: only the library SDL's X11 driver already uses.
    library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (library == nullptr) return false;
    auto bind = [this](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      return function != nullptr;
    };
    if (bind(setLocaleModifiers, "XSetLocaleModifiers") && bind(openIM, "XOpenIM") && bind(closeIM, "XCloseIM") &&
        bind(createIC, "XCreateIC") && bind(destroyIC, "XDestroyIC") && bind(setICFocus, "XSetICFocus") &&
        bind(unsetICFocus, "XUnsetICFocus") && bind(utf8LookupString, "Xutf8LookupString") &&
        bind(setDetectableAutoRepeat, "XkbSetDetectableAutoRepeat") && bind(setXlibControls, "XkbSetXlibControls")) {
      return true;
    }
    dlclose(library);
    library = nullptr;
    return false;
  }
};

}  // namespace

struct ESdlInputMethod::State {
  XFunctions x;
  Display* display = nullptr;
  Window window = 0;
  XIM im = nullptr;
  XIC ic = nullptr;
  std::deque<ReadKey> readKeys;

  ~State() {
    if (ic != nullptr) x.destroyIC(ic);
    if (im != nullptr) x.closeIM(im);
  }

  std::string Lookup(XKeyEvent* key) {
    std::string text(64, '\0');
    KeySym symbol = 0;
    Status status = 0;
    int length = x.utf8LookupString(ic, key, text.data(), static_cast<int>(text.size()), &symbol, &status);
    if (status == XBufferOverflow) {
      text.resize(static_cast<size_t>(length));
      length = x.utf8LookupString(ic, key, text.data(), static_cast<int>(text.size()), &symbol, &status);
    }
    if ((status != XLookupChars && status != XLookupBoth) || length <= 0) return {};
    text.resize(static_cast<size_t>(length));
    return text;
  }

  // SDL calls this from SDL_PushEvent on the thread pumping its events, while
  // it dispatches the X event the message carries, after XFilterEvent ran
  // the context's filter: a finished compose sequence is in the context now
  // and only now, so its text must be read here, not when the game takes
  // the event from the queue.
  static int SDLCALL Watch(void* data, SDL_Event* event) {
    auto* state = static_cast<State*>(data);
    if (event->type != SDL_SYSWMEVENT || event->syswm.msg == nullptr) return 1;
    const SDL_SysWMmsg& msg = *event->syswm.msg;
    if (msg.subsystem != SDL_SYSWM_X11) return 1;
    XEvent copy = msg.msg.x11.event;
    switch (copy.type) {
      case KeyPress: {
        if (copy.xkey.window != state->window) break;
        if (state->readKeys.size() >= kMaxReadKeys) state->readKeys.pop_front();
        state->readKeys.push_back(
            ReadKey{copy.xkey.serial, copy.xkey.time, copy.xkey.keycode, state->Lookup(&copy.xkey)});
        break;
      }
      // The window's focus, judged as SDL judges it for its own context.
      case FocusIn:
      case FocusOut:
        if (copy.xfocus.window != state->window || copy.xfocus.mode == NotifyGrab ||
            copy.xfocus.mode == NotifyUngrab || copy.xfocus.detail == NotifyInferior ||
            copy.xfocus.detail == NotifyPointer) {
          break;
        }
        if (copy.type == FocusIn) {
          state->x.setICFocus(state->ic);
        } else {
          state->x.unsetICFocus(state->ic);
        }
        break;
      default:
        break;
    }
    return 1;
  }
};

namespace {

// SDL's X connection and window behind `window`; false on another system.
bool XWindowOf(SDL_Window* window, Display** display, Window* xWindow) {
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *xWindow = info.info.x11.window;
  return *display != nullptr;
}

}  // namespace

void ESdlInputMethod::KeepSdlKeyTextLatin1(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = 0;
  XFunctions x;
  if (!XWindowOf(window, &display, &xWindow) || !x.Load()) return;
  // What the X protocol's own lookup promises; the input method's UTF-8
  // lookup sets it for itself anyway.
  x.setXlibControls(display, XkbLC_ForceLatin1Lookup, XkbLC_ForceLatin1Lookup);
}

std::unique_ptr<ESdlInputMethod> ESdlInputMethod::Open(SDL_Window* window) {
  auto state = std::make_unique<State>();
  if (!XWindowOf(window, &state->display, &state->window) || !state->x.Load()) return nullptr;
  // Without detectable auto-repeat SDL opened its own input method whatever
  // XMODIFIERS said (asking again changes nothing: SDL asked already).
  Bool detectable = False;
  state->x.setDetectableAutoRepeat(state->display, True, &detectable);
  if (detectable != True) return nullptr;
  // The user's modifiers for this one opening, as SDL took them; the
  // locale's character type is the environment's already (the process set
  // it at its start), so unlike SDL the locale is left alone, as the sound
  // and the saver's threads run now.
  const char* previous = state->x.setLocaleModifiers(nullptr);
  const std::string restore = previous != nullptr ? previous : "";
  state->x.setLocaleModifiers("");
  state->im = state->x.openIM(state->display, nullptr, nullptr, nullptr);
  state->x.setLocaleModifiers(restore.c_str());
  if (state->im == nullptr) return nullptr;
  state->ic = state->x.createIC(state->im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                                state->window, XNFocusWindow, state->window, nullptr);
  if (state->ic == nullptr) return nullptr;
  // A window focused before the context existed had its focus event
  // dispatched already.
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0) state->x.setICFocus(state->ic);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_AddEventWatch(&State::Watch, state.get());
  return std::unique_ptr<ESdlInputMethod>(new ESdlInputMethod(std::move(state)));
}

ESdlInputMethod::ESdlInputMethod(std::unique_ptr<State> state) : state_(std::move(state)) {}

ESdlInputMethod::~ESdlInputMethod() {
  SDL_DelEventWatch(&State::Watch, state_.get());
  SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
}

bool ESdlInputMethod::TakeKeyText(const SDL_SysWMmsg* msg, std::string* utf8) {
  utf8->clear();
  if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = msg->msg.x11.event;
  if (event.type != KeyPress || event.xkey.window != state_->window) return false;
  // Presses read before this one whose events never reached the queue (a
  // full queue drops them) are stale; SDL keeps its queue in dispatch order.
  std::deque<ReadKey>& keys = state_->readKeys;
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    if (it->serial == event.xkey.serial && it->time == event.xkey.time && it->keycode == event.xkey.keycode) {
      *utf8 = std::move(it->utf8);
      keys.erase(keys.begin(), it + 1);
      break;
    }
  }
  return true;
}

#else  // SDL built without X11: there is no input method of ours to open.

struct ESdlInputMethod::State {};

std::unique_ptr<ESdlInputMethod> ESdlInputMethod::Open(SDL_Window*) { return nullptr; }
void ESdlInputMethod::KeepSdlKeyTextLatin1(SDL_Window*) {}
ESdlInputMethod::ESdlInputMethod(std::unique_ptr<State> state) : state_(std::move(state)) {}
ESdlInputMethod::~ESdlInputMethod() = default;
bool ESdlInputMethod::TakeKeyText(const SDL_SysWMmsg*, std::string* utf8) {
  utf8->clear();
  return false;
}

#endif
