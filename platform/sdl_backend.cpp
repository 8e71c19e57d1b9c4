// SDL2 window, presenting and event translation. Frames reach the window
// through its own surface (SDL_GetWindowSurface), scaled in software (nearest,
// or linear with --smooth) when the window is not the logical size, so SDL
// never starts a renderer and no GL library is loaded: that stack alone would
// more than double the program's resident memory.
#include "platform/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/application.h"
#include "platform/debug.h"
#include "platform/input.h"
#include "platform/sdl_display_connection.h"
#include "platform/sdl_input_method.h"
#include "platform/text_encoding.h"
#include "platform/typed_text.h"
#include "platform/window_scaler.h"

double EFitWindowScale(int logicalWidth, int logicalHeight, int usableWidth, int usableHeight) {
  if (logicalWidth <= 0 || logicalHeight <= 0 || usableWidth <= 0 || usableHeight <= 0) return 1.0;
  double scale = std::min({1.0, static_cast<double>(usableWidth) / logicalWidth,
                           static_cast<double>(usableHeight) / logicalHeight});
  return std::max(scale, 0.1);
}

namespace {

// Standard error held aside while SDL looks for a display. Finding none, the
// libraries of its drivers say so in their own words (libwayland's
// "XDG_RUNTIME_DIR is invalid or not set in the environment."), ahead of the
// program's one line that says what to do; when a display is found, what they
// said follows on standard error as it was written. A memory file, not a
// pipe, holds it, so a long text cannot block its writer. The program's own
// threads are not running yet, so nothing of theirs is held.
class HeldStandardError {
 public:
  HeldStandardError() {
    std::fflush(stderr);
    held_ = memfd_create("tovali-held-stderr", MFD_CLOEXEC);
    if (held_ < 0) return;
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ < 0 || dup2(held_, STDERR_FILENO) < 0) Release(false);
  }
  ~HeldStandardError() { Release(true); }
  HeldStandardError(const HeldStandardError&) = delete;
  HeldStandardError& operator=(const HeldStandardError&) = delete;

  // Puts standard error back; with `pass` what was held goes on to it.
  void Release(bool pass) {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
      if (pass) PassOn();
    }
    if (held_ >= 0) close(held_);
    held_ = -1;
  }

 private:
  void PassOn() {
    char buffer[4096];
    ssize_t n;
    for (off_t at = 0; (n = pread(held_, buffer, sizeof buffer, at)) > 0; at += n) {
      for (ssize_t done = 0; done < n;) {
        ssize_t written = write(STDERR_FILENO, buffer + done, static_cast<size_t>(n - done));
        if (written <= 0) return;
        done += written;
      }
    }
  }

  int held_ = -1;
  int saved_ = -1;
};

// Keys that produce no text, in the device's numbering.
int32_t DeviceKeyOfSymbol(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_UP: return EKEY_UP;
    case SDLK_DOWN: return EKEY_DOWN;
    case SDLK_LEFT: return EKEY_LEFT;
    case SDLK_RIGHT: return EKEY_RIGHT;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return EKEY_RETURN;
    case SDLK_BACKSPACE: return EKEY_BACKSPACE;
    case SDLK_TAB: return EKEY_TAB;
    case SDLK_ESCAPE: return EKEY_ESCAPE;
    case SDLK_DELETE: return EKEY_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return EKEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return EKEY_CTRL;
    case SDLK_LALT:
    case SDLK_RALT: return EKEY_ALT;
    case SDLK_CAPSLOCK: return EKEY_CAPSLOCK;
    case SDLK_INSERT: return EKEY_INSERT;
    case SDLK_HOME: return EKEY_HOME;
    case SDLK_END: return EKEY_END;
    case SDLK_PAGEUP: return EKEY_PAGEUP;
    case SDLK_PAGEDOWN: return EKEY_PAGEDOWN;
    default: break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return EKEY_F1 + (sym - SDLK_F1);
  return 0;
}

// The window surface formats written without SDL's converter.
std::optional<EWindowLayout> WindowLayoutOf(uint32_t format) {
  switch (format) {
    case SDL_PIXELFORMAT_XRGB8888: return EWindowLayout::Xrgb;
    case SDL_PIXELFORMAT_ARGB8888: return EWindowLayout::Argb;
    case SDL_PIXELFORMAT_XBGR8888: return EWindowLayout::Xbgr;
    case SDL_PIXELFORMAT_ABGR8888: return EWindowLayout::Abgr;
    default: return std::nullopt;
  }
}

// The code points of UTF-8 text; empty when it is not UTF-8.
std::u32string CharactersOf(const char* utf8) {
  std::u16string units;
  if (utf8 == nullptr || !EUtf8ToUtf16(utf8, &units)) return {};
  return ECodePointsOfUtf16(units);
}

class SdlBackend : public EBackend, private EPresenter {
 public:
  explicit SdlBackend(const EProcessOptions& options) : options_(options) {}
  ~SdlBackend() override {
    CloseDisplay();
    // The desktop back end owns SDL's lifetime; audio only ever closed its
    // own subsystem.
    SDL_Quit();
  }

  bool CanOpenDisplay(std::string* error) override {
    if (StartVideo(error)) return true;
    CloseDisplay();
    return false;
  }
  EScreenDevice* OpenDisplay(const EDisplaySettings& settings, std::string* error) override;
  void CloseDisplay() override;
  void PumpEvents(uint64_t timeoutUs, EEventSink& sink) override;
  void RequestMinimize() override {
    if (window_ != nullptr) SDL_MinimizeWindow(window_);
    pumpDue_ = true;
  }
  void SetKeepDisplayOn(bool on) override {
    keepDisplayOn_ = on;
    ApplyKeepDisplayOn();
  }
  bool SavePresentedPng(const std::string& path, std::string* error) override {
    return presented_.SavePng(path, error);
  }

 private:
  int Present(const E2DSurface& backBuffer, std::span<const ERect> areas) override;
  bool ResizeDisplay(uint32_t width, uint32_t height) override;

  // The window's surface (fetched again after a size change) and where the
  // logical screen lies in it: aspect kept, centred, black around.
  bool UpdatePlacement();
  // Asks the window system how large a full-screen window really is.
  void AskShownSize();
  // Starts SDL's video once; false with a message when it cannot start or
  // found no display to show a window on.
  bool StartVideo(std::string* error);
  // Copies (scaling when needed) a logical area of the kept frame into the
  // window surface; false when there is no surface.
  bool DrawArea(const ERect& area, SDL_Rect* drawn);
  // Shows the whole kept frame again (expose, resize, restore).
  void Redraw();
  // Window points to logical pixels, for the pen.
  void ToLogical(int32_t* x, int32_t* y) const;
  void ApplyKeepDisplayOn();
  // Waits on the window system's socket for up to *timeoutUs; true when SDL
  // must be asked for events now, *timeoutUs then being what is left to wait.
  bool AwaitWindowSystem(uint64_t* timeoutUs);
  void Translate(const SDL_Event& event, EEventSink& sink);
  // `methodText`: the input method's text for this press, in place of SDL's
  // (typed_text.h); empty when SDL's stands.
  void TranslateKeyDown(const SDL_KeyboardEvent& key, const std::u32string& methodText, EEventSink& sink);
  void DispatchKeyDown(const SDL_KeyboardEvent& key, const std::u32string& methodText, EEventSink& sink);
  // The input method's reading of a key press SDL dispatched.
  void TranslateWindowSystemKey(const SDL_SysWMmsg* msg, EEventSink& sink);
  void DispatchText(std::u32string text, int32_t key, EEventSink& sink);
  double WindowScale(uint32_t width, uint32_t height);

  EProcessOptions options_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  // The logical screen inside the window surface, in its pixels.
  SDL_Rect placed_{0, 0, 0, 0};
  // Full screen only: the window's size as the window system has it (0:
  // unknown, the surface's own), asked again when the size may change.
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  // Rows of a scaled area before conversion, and the rectangles handed to
  // SDL: kept so that presenting allocates nothing once they have grown.
  std::vector<uint32_t> scaledRow_;
  std::vector<SDL_Rect> updateRects_;
  EWindowScaler scaler_;
  EScreenDevice screen_;
  EPresentedFrame presented_;
  // Whether a frame has been presented since the window opened.
  bool frameShown_ = false;
  double scale_ = 1.0;
  bool keepDisplayOn_ = false;
  bool penHeld_ = false;
  int32_t pointerX_ = 0;
  int32_t pointerY_ = 0;
  // Device key of each key held, so its release reports the same code even
  // when the press was turned into a typed character.
  std::unordered_map<SDL_Scancode, int32_t> heldKeys_;
  // Device key of the press whose text has not arrived yet.
  int32_t pendingTextKey_ = 0;
  // SDL started without its input method (sdl_input_method.h): the program's
  // own opens once the first picture is up, tried once per window.
  bool inputMethodDeferred_ = false;
  bool inputMethodTried_ = false;
  std::unique_ptr<ESdlInputMethod> inputMethod_;
  // The input method's text for the key-down SDL queued right behind it.
  std::u32string methodTextForKey_;
  // The window system's socket (-1: wait through SDL); whether SDL must be
  // asked before waiting on it again, and when it last was.
  int displayFd_ = -1;
  bool pumpDue_ = true;
  bool followUpPump_ = false;
  uint64_t lastPumpUs_ = 0;
};

double SdlBackend::WindowScale(uint32_t width, uint32_t height) {
  if (options_.scale > 0) return std::clamp(options_.scale, 0.1, 8.0);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1.0;
  return EFitWindowScale(static_cast<int>(width), static_cast<int>(height), usable.w, usable.h);
}

bool SdlBackend::StartVideo(std::string* error) {
  if (videoStarted_) return true;
  // Without this SDL may back the window surface with a GL texture, which
  // loads the whole GL stack for a picture we scale ourselves.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int started;
  HeldStandardError held;
  {
    ESdlInputMethodDeferral deferral;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    inputMethodDeferred_ = started == 0 && deferral.Deferred();
  }
  if (started != 0) {
    held.Release(false);
    if (error != nullptr) *error = std::string("cannot start the video: ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  // Finding no window system, SDL falls back to drivers that draw into
  // memory: the game would run unseen until killed. Only a driver named in
  // SDL_VIDEODRIVER (the tests' "dummy") was chosen on purpose.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool windowless = false;
  for (const char* name : {"offscreen", "dummy", "evdev"}) {
    if (driver != nullptr && std::strcmp(driver, name) == 0) windowless = true;
  }
  if (windowless && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    held.Release(false);
    if (error != nullptr) {
      *error = "no display to open the window on (is DISPLAY or WAYLAND_DISPLAY set?); start the "
               "game in a desktop session, or with --headless to run it without a window";
    }
    return false;
  }
  return true;
}

EScreenDevice* SdlBackend::OpenDisplay(const EDisplaySettings& settings, std::string* error) {
  auto fail = [&](const std::string& what) -> EScreenDevice* {
    if (error != nullptr) *error = what + ": " + SDL_GetError();
    CloseDisplay();
    return nullptr;
  };
  if (!StartVideo(error)) {
    CloseDisplay();
    return nullptr;
  }
  EScreenConfig config;
  config.orientation = settings.orientation;
  if (int r = screen_.Open(config, this); r != E_SURFACE_OK) {
    if (error != nullptr) *error = "cannot make the back buffer (code " + std::to_string(r) + ")";
    CloseDisplay();
    return nullptr;
  }
  const uint32_t width = screen_.GetWidth();
  const uint32_t height = screen_.GetHeight();

  std::u16string caption16(settings.caption);
  std::string caption;
  if (!EUtf16ToUtf8(caption16, &caption)) caption = "Tovali";

  scale_ = WindowScale(width, height);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             static_cast<int>(std::lround(width * scale_)),
                             static_cast<int>(std::lround(height * scale_)), flags);
  if (window_ == nullptr) return fail("cannot open the window");

  presented_.Resize(width, height);
  AskShownSize();
  if (!UpdatePlacement()) return fail("cannot reach the window's surface");
  if (inputMethodDeferred_) ESdlInputMethod::KeepSdlKeyTextLatin1(window_);
  SDL_StartTextInput();
  ApplyKeepDisplayOn();
  displayFd_ = ESdlDisplayConnectionFd(window_);
  pumpDue_ = true;
  return &screen_;
}

void SdlBackend::CloseDisplay() {
  screen_.Close();
  // The input context belongs to the window, the input method to SDL's
  // connection: both go first.
  inputMethod_.reset();
  inputMethodTried_ = false;
  methodTextForKey_.clear();
  // The window surface belongs to the window.
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  surface_ = nullptr;
  window_ = nullptr;
  frameShown_ = false;
  displayFd_ = -1;
  heldKeys_.clear();
  penHeld_ = false;
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    inputMethodDeferred_ = false;
  }
}

void SdlBackend::ApplyKeepDisplayOn() {
  if (!videoStarted_) return;
  pumpDue_ = true;
  if (keepDisplayOn_) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

bool SdlBackend::UpdatePlacement() {
  surface_ = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
  if (surface_ == nullptr || presented_.Width() == 0 || presented_.Height() == 0) {
    placed_ = SDL_Rect{0, 0, 0, 0};
    return false;
  }
  const ERect place = EPlacePicture(static_cast<int32_t>(presented_.Width()), static_cast<int32_t>(presented_.Height()),
                                    surface_->w, surface_->h, shownWidth_, shownHeight_);
  placed_ = SDL_Rect{place.left, place.top, place.right - place.left, place.bottom - place.top};
  return true;
}

void SdlBackend::AskShownSize() {
  shownWidth_ = 0;
  shownHeight_ = 0;
  // Out of full screen SDL follows the window's every size change itself.
  if (!options_.fullscreen || window_ == nullptr) return;
  int width = 0;
  int height = 0;
  if (ESdlWindowServerSize(window_, &width, &height)) {
    shownWidth_ = width;
    shownHeight_ = height;
  }
  // The answer's wait may have read events into the window system's queue.
  pumpDue_ = true;
}

bool SdlBackend::DrawArea(const ERect& area, SDL_Rect* drawn) {
  if (surface_ == nullptr || placed_.w <= 0 || placed_.h <= 0) return false;
  const int64_t width = presented_.Width();
  const int64_t height = presented_.Height();
  const uint32_t format = surface_->format->format;
  auto* pixels = static_cast<uint8_t*>(surface_->pixels);
  const int bytes = surface_->format->BytesPerPixel;
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return false;
  const std::optional<EWindowLayout> layout = WindowLayoutOf(format);
  if (placed_.w == width && placed_.h == height) {
    // Unscaled: the kept frame's rows convert straight into the window.
    const uint32_t* first = presented_.Words() + area.top * width + area.left;
    uint8_t* to = pixels + static_cast<size_t>(placed_.y + area.top) * surface_->pitch +
                  static_cast<size_t>(placed_.x + area.left) * bytes;
    if (layout) {
      const auto across = static_cast<size_t>(area.right - area.left);
      for (int32_t row = area.top; row < area.bottom; ++row) {
        EConvertToWindowRow(first, across, *layout, reinterpret_cast<uint32_t*>(to));
        first += width;
        to += surface_->pitch;
      }
    } else {
      SDL_ConvertPixels(area.right - area.left, area.bottom - area.top, SDL_PIXELFORMAT_XBGR8888, first,
                        static_cast<int>(width * 4), format, to, surface_->pitch);
    }
    *drawn = SDL_Rect{placed_.x + area.left, placed_.y + area.top, area.right - area.left, area.bottom - area.top};
  } else {
    scaler_.Place(static_cast<int32_t>(width), static_cast<int32_t>(height), placed_.w, placed_.h, options_.smooth);
    const ERect window = scaler_.WindowArea(area);
    if (window.left >= window.right || window.top >= window.bottom) {
      if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
      *drawn = SDL_Rect{0, 0, 0, 0};
      return true;
    }
    const int32_t across = window.right - window.left;
    scaledRow_.resize(static_cast<size_t>(across));
    for (int32_t y = window.top; y < window.bottom; ++y) {
      scaler_.ScaleRow(presented_.Words(), y, window.left, window.right, scaledRow_.data());
      uint8_t* to = pixels + static_cast<size_t>(placed_.y + y) * surface_->pitch +
                    static_cast<size_t>(placed_.x + window.left) * bytes;
      if (layout) {
        EConvertToWindowRow(scaledRow_.data(), scaledRow_.size(), *layout, reinterpret_cast<uint32_t*>(to));
      } else {
        SDL_ConvertPixels(across, 1, SDL_PIXELFORMAT_XBGR8888, scaledRow_.data(), across * 4, format, to,
                          surface_->pitch);
      }
    }
    *drawn = SDL_Rect{placed_.x + window.left, placed_.y + window.top, across, window.bottom - window.top};
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  return true;
}

int SdlBackend::Present(const E2DSurface& backBuffer, std::span<const ERect> areas) {
  updateRects_.clear();
  if (!frameShown_) {
    // The window's first picture: whatever the frame left unchanged is shown
    // as the kept frame has it, with the margins black.
    for (const ERect& area : areas) presented_.Update(backBuffer, area);
    frameShown_ = true;
    Redraw();
    return 0;
  }
  // Cheap while the surface is valid; a window resized since the last frame
  // gets its new surface here.
  UpdatePlacement();
  for (const ERect& area : areas) {
    presented_.Update(backBuffer, area);
    SDL_Rect drawn;
    if (DrawArea(area, &drawn) && drawn.w > 0 && drawn.h > 0) updateRects_.push_back(drawn);
  }
  if (!updateRects_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, updateRects_.data(), static_cast<int>(updateRects_.size()));
    pumpDue_ = true;
  }
  return 0;
}

void SdlBackend::Redraw() {
  // Until the first frame arrives there is nothing to show: converting the
  // empty frame for the window's first exposures cost as much as the first
  // picture itself, which they only delayed.
  if (!frameShown_ || !UpdatePlacement()) return;
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  SDL_Rect drawn;
  const ERect whole{0, 0, static_cast<int32_t>(presented_.Width()), static_cast<int32_t>(presented_.Height())};
  DrawArea(whole, &drawn);
  SDL_UpdateWindowSurface(window_);
  pumpDue_ = true;
}

void SdlBackend::ToLogical(int32_t* x, int32_t* y) const {
  if (window_ == nullptr || placed_.w <= 0 || placed_.h <= 0 || surface_ == nullptr) return;
  // Pen positions come in window points; the surface may have more pixels
  // than points on a high-density screen.
  int pointsWide = 0;
  int pointsHigh = 0;
  SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
  if (pointsWide <= 0 || pointsHigh <= 0) return;
  const int64_t px = static_cast<int64_t>(*x) * surface_->w / pointsWide;
  const int64_t py = static_cast<int64_t>(*y) * surface_->h / pointsHigh;
  // Floor division, so positions left of or above the picture stay outside it.
  auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  *x = static_cast<int32_t>(floorDiv((px - placed_.x) * static_cast<int64_t>(presented_.Width()), placed_.w));
  *y = static_cast<int32_t>(floorDiv((py - placed_.y) * static_cast<int64_t>(presented_.Height()), placed_.h));
}

bool SdlBackend::ResizeDisplay(uint32_t width, uint32_t height) {
  if (window_ == nullptr) return false;
  presented_.Resize(width, height);
  if (!options_.fullscreen) {
    scale_ = WindowScale(width, height);
    SDL_SetWindowSize(window_, static_cast<int>(std::lround(width * scale_)),
                      static_cast<int>(std::lround(height * scale_)));
  }
  Redraw();
  return true;
}

namespace {

// SDL is asked at least this often while nothing arrives on the window
// system's socket, for what reaches it another way (input methods, signals).
constexpr uint64_t kQuietPumpIntervalUs = 250000;

uint64_t MonotonicUs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

// Asking SDL for events costs a dozen calls into the window system even when
// there are none, which on an idle window every frame was most of its CPU.
// So the socket is watched directly while nothing happens, and SDL is asked
// (and waits, as it always did) when something arrived and on the frame
// after it (an input method answers through another channel), after
// anything that may have read events off the socket into the window
// system's own queue (drawing, window calls, the last events' handlers),
// and every kQuietPumpIntervalUs regardless.
bool SdlBackend::AwaitWindowSystem(uint64_t* timeoutUs) {
  if (displayFd_ < 0 || pumpDue_) return true;
  const uint64_t start = MonotonicUs();
  const uint64_t sincePump = start - lastPumpUs_;
  if (sincePump >= kQuietPumpIntervalUs) return true;
  const uint64_t waitUs = std::min(*timeoutUs, kQuietPumpIntervalUs - sincePump);
  pollfd watched{displayFd_, POLLIN, 0};
  const int ready = poll(&watched, 1, static_cast<int>((waitUs + 999) / 1000));
  const uint64_t now = MonotonicUs();
  if (ready == 0 && now - lastPumpUs_ < kQuietPumpIntervalUs) return false;
  // Readable, failed or interrupted: SDL looks, and waits out the rest.
  *timeoutUs -= std::min(*timeoutUs, now - start);
  followUpPump_ = ready != 0;
  return true;
}

void SdlBackend::PumpEvents(uint64_t timeoutUs, EEventSink& sink) {
  if (!videoStarted_) return;
  if (frameShown_ && inputMethodDeferred_ && !inputMethodTried_) {
    // Reading the compose table here costs the frame after the first
    // picture what it cost the start before it.
    inputMethodTried_ = true;
    inputMethod_ = ESdlInputMethod::Open(window_);
    pumpDue_ = true;
  }
  if (!AwaitWindowSystem(&timeoutUs)) return;
  pumpDue_ = followUpPump_;
  followUpPump_ = false;
  lastPumpUs_ = MonotonicUs();
  SDL_Event event;
  bool have;
  if (timeoutUs == 0) {
    have = SDL_PollEvent(&event) != 0;
  } else {
    uint64_t ms = std::min<uint64_t>((timeoutUs + 999) / 1000, 1000);
    have = SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 0;
  }
  while (have) {
    // The handlers may call into SDL and the window system.
    pumpDue_ = true;
    Translate(event, sink);
    have = SDL_PollEvent(&event) != 0;
  }
}

void SdlBackend::TranslateKeyDown(const SDL_KeyboardEvent& key, const std::u32string& methodText,
                                  EEventSink& sink) {
  if (key.repeat == 0 || options_.keyRepeat) DispatchKeyDown(key, methodText, sink);
  // The text follows its key, as SDL's own text event does, and repeats with
  // it even where the key's repeats are not reported.
  if (!methodText.empty()) DispatchText(methodText, EDeviceKeyForCharacter(methodText[0]), sink);
}

void SdlBackend::DispatchKeyDown(const SDL_KeyboardEvent& key, const std::u32string& methodText, EEventSink& sink) {
  int32_t code = DeviceKeyOfSymbol(key.keysym.sym);
  if (code == EKEY_TAB && (key.keysym.mod & KMOD_SHIFT) != 0) code = EKEY_BACK_TAB;
  // A printable key is known by the character it typed (so Shift+8 on a US
  // layout is '*'): the input method's, or the one SDL reports in a text
  // event right behind it.
  if (code == 0 && !methodText.empty()) code = EDeviceKeyForCharacter(methodText[0]);
  if (code == 0) {
    // With the program's input method SDL's text for a press lies right
    // behind its key, and a later one may be another press's; without, an
    // input method over D-Bus may send it after other events.
    SDL_Event next;
    const int found = inputMethod_ != nullptr
                          ? SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)
                          : SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    if (found == 1 && next.type == SDL_TEXTINPUT) {
      const std::u32string typed = CharactersOf(next.text.text);
      code = EDeviceKeyForCharacter(typed.empty() ? 0 : typed[0]);
      pendingTextKey_ = code;
    }
    if (code == 0 && key.keysym.sym >= 32 && key.keysym.sym <= 126) {
      code = EDeviceKeyForCharacter(static_cast<char32_t>(key.keysym.sym));
    }
  }
  if (code == 0) return;
  if (key.repeat == 0) heldKeys_[key.keysym.scancode] = code;
  EInputEvent out;
  out.kind = EInputEventKind::KeyDown;
  out.value = code;
  sink.Dispatch(out);
}

void SdlBackend::TranslateWindowSystemKey(const SDL_SysWMmsg* msg, EEventSink& sink) {
  std::string utf8;
  if (inputMethod_ == nullptr || !inputMethod_->TakeKeyText(msg, &utf8)) return;
  const std::u32string text = EPrintableText(CharactersOf(utf8.c_str()));
  // What SDL queued for the same press lies between this event and the next
  // window-system one: SDL pushes them all while it dispatches the press.
  SDL_Event behind[3];
  const int count = SDL_PeepEvents(behind, 3, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  ESdlKeyReport sdl;
  for (int i = 0; i < count && behind[i].type != SDL_SYSWMEVENT; ++i) {
    sdl.keyDown = sdl.keyDown || behind[i].type == SDL_KEYDOWN;
    sdl.text = sdl.text || behind[i].type == SDL_TEXTINPUT;
  }
  const ETypedTextChoice choice = EChooseTypedText(text, sdl);
  if (choice == ETypedTextChoice::Sdl) return;
  // SDL's text for this press is the first one queued: the ones before it
  // were translated already.
  SDL_Event dropped;
  if (sdl.text) SDL_PeepEvents(&dropped, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
  if (choice == ETypedTextChoice::MethodWithKey) {
    methodTextForKey_ = text;
  } else {
    DispatchText(text, EDeviceKeyForCharacter(text[0]), sink);
  }
}

void SdlBackend::DispatchText(std::u32string text, int32_t key, EEventSink& sink) {
  EInputEvent out;
  out.kind = EInputEventKind::Text;
  out.text = std::move(text);
  out.value = key;
  sink.Dispatch(out);
}

void SdlBackend::Translate(const SDL_Event& event, EEventSink& sink) {
  // Meant for the key-down right behind the press; anything else means SDL
  // queued none for it.
  const std::u32string methodText = std::move(methodTextForKey_);
  methodTextForKey_.clear();
  EInputEvent out;
  switch (event.type) {
    case SDL_QUIT:
      out.kind = EInputEventKind::Close;
      sink.Dispatch(out);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          out.kind = EInputEventKind::Minimise;
          sink.Dispatch(out);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          // The loop reports a restore only after a minimise.
          out.kind = EInputEventKind::Restore;
          sink.Dispatch(out);
          AskShownSize();
          Redraw();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // A new size invalidates the window surface; Redraw fetches it.
          AskShownSize();
          Redraw();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys released elsewhere never come back; forget them.
          heldKeys_.clear();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      pointerX_ = event.button.x;
      pointerY_ = event.button.y;
      ToLogical(&pointerX_, &pointerY_);
      penHeld_ = true;
      // Drags leaving the window keep reporting until the release.
      SDL_CaptureMouse(SDL_TRUE);
      out.kind = EInputEventKind::PenDown;
      out.x = pointerX_;
      out.y = pointerY_;
      sink.Dispatch(out);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      pointerX_ = event.button.x;
      pointerY_ = event.button.y;
      ToLogical(&pointerX_, &pointerY_);
      penHeld_ = false;
      SDL_CaptureMouse(SDL_FALSE);
      out.kind = EInputEventKind::PenUp;
      out.x = pointerX_;
      out.y = pointerY_;
      sink.Dispatch(out);
      break;
    case SDL_MOUSEMOTION:
      pointerX_ = event.motion.x;
      pointerY_ = event.motion.y;
      ToLogical(&pointerX_, &pointerY_);
      out.kind = penHeld_ ? EInputEventKind::PenMove : EInputEventKind::PointerMove;
      out.x = pointerX_;
      out.y = pointerY_;
      sink.Dispatch(out);
      break;
    case SDL_MOUSEWHEEL: {
      int32_t steps = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps == 0) break;
      out.kind = EInputEventKind::Wheel;
      out.value = steps;
      out.x = pointerX_;
      out.y = pointerY_;
      sink.Dispatch(out);
      break;
    }
    case SDL_KEYDOWN:
      TranslateKeyDown(event.key, methodText, sink);
      break;
    case SDL_SYSWMEVENT:
      TranslateWindowSystemKey(event.syswm.msg, sink);
      break;
    case SDL_KEYUP: {
      auto held = heldKeys_.find(event.key.keysym.scancode);
      if (held == heldKeys_.end()) break;
      out.kind = EInputEventKind::KeyUp;
      out.value = held->second;
      heldKeys_.erase(held);
      sink.Dispatch(out);
      break;
    }
    case SDL_TEXTINPUT: {
      std::u32string text = CharactersOf(event.text.text);
      if (text.empty()) break;
      const int32_t key = pendingTextKey_ != 0 ? pendingTextKey_ : EDeviceKeyForCharacter(text[0]);
      pendingTextKey_ = 0;
      DispatchText(std::move(text), key, sink);
      break;
    }
    default:
      break;
  }
}

}  // namespace

std::unique_ptr<EBackend> ECreateSdlBackend(const EProcessOptions& options) {
  return std::make_unique<SdlBackend>(options);
}
