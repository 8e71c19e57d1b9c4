// SDL2 window, renderer and event translation.
#include "platform/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/application.h"
#include "platform/debug.h"
#include "platform/input.h"
#include "platform/memory.h"

double EFitWindowScale(int logicalWidth, int logicalHeight, int usableWidth, int usableHeight) {
  if (logicalWidth <= 0 || logicalHeight <= 0 || usableWidth <= 0 || usableHeight <= 0) return 1.0;
  double scale = std::min({1.0, static_cast<double>(usableWidth) / logicalWidth,
                           static_cast<double>(usableHeight) / logicalHeight});
  return std::max(scale, 0.1);
}

namespace {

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

// First code point of SDL's UTF-8 text; 0 when there is none.
char32_t FirstCharacter(const char* text) {
  std::u16string units;
  if (text == nullptr || !EUtf8ToUtf16(text, &units) || units.empty()) return 0;
  char32_t c = units[0];
  if (c >= 0xD800 && c <= 0xDBFF && units.size() > 1) {
    c = 0x10000 + ((c - 0xD800) << 10) + (units[1] - 0xDC00);
  }
  return c;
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

  EScreenDevice* OpenDisplay(const EDisplaySettings& settings, std::string* error) override;
  void CloseDisplay() override;
  void PumpEvents(uint64_t timeoutUs, EEventSink& sink) override;
  void RequestMinimize() override {
    if (window_ != nullptr) SDL_MinimizeWindow(window_);
  }
  void SetKeepDisplayOn(bool on) override {
    keepDisplayOn_ = on;
    ApplyKeepDisplayOn();
  }
  bool SavePresentedPng(const std::string& path, std::string* error) override {
    return presented_.SavePng(path, error);
  }

 private:
  int Present(const E2DSurface& backBuffer, const ERect& area) override;
  bool ResizeDisplay(uint32_t width, uint32_t height) override;

  bool MakeTexture(uint32_t width, uint32_t height);
  // Shows the kept presented frame again (expose, resize, lost textures).
  void Redraw(bool reupload);
  void ApplyKeepDisplayOn();
  void Translate(const SDL_Event& event, EEventSink& sink);
  void TranslateKeyDown(const SDL_KeyboardEvent& key, EEventSink& sink);
  double WindowScale(uint32_t width, uint32_t height);

  EProcessOptions options_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  EScreenDevice screen_;
  EPresentedFrame presented_;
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
};

double SdlBackend::WindowScale(uint32_t width, uint32_t height) {
  if (options_.scale > 0) return std::clamp(options_.scale, 0.1, 8.0);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1.0;
  return EFitWindowScale(static_cast<int>(width), static_cast<int>(height), usable.w, usable.h);
}

EScreenDevice* SdlBackend::OpenDisplay(const EDisplaySettings& settings, std::string* error) {
  auto fail = [&](const std::string& what) -> EScreenDevice* {
    if (error != nullptr) *error = what + ": " + SDL_GetError();
    CloseDisplay();
    return nullptr;
  };
  if (!videoStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video");
    videoStarted_ = true;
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

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, options_.smooth ? "linear" : "nearest");
  scale_ = WindowScale(width, height);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             static_cast<int>(std::lround(width * scale_)),
                             static_cast<int>(std::lround(height * scale_)), flags);
  if (window_ == nullptr) return fail("cannot open the window");

  // Frames are paced by the clock; the dummy driver (CI) only has the
  // software renderer, and vsync there would mean nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool dummy = driver != nullptr && std::strcmp(driver, "dummy") == 0;
  if (!dummy) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return fail("cannot make a renderer");
  // Keeps the aspect (letterboxing a stretched window) and maps mouse
  // positions back to screen pixels.
  SDL_RenderSetLogicalSize(renderer_, static_cast<int>(width), static_cast<int>(height));
  if (!MakeTexture(width, height)) return fail("cannot make the screen texture");
  presented_.Resize(width, height);
  Redraw(true);
  SDL_StartTextInput();
  ApplyKeepDisplayOn();
  return &screen_;
}

bool SdlBackend::MakeTexture(uint32_t width, uint32_t height) {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  // XBGR8888 is the colour word's own byte layout: rows upload as they are.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING,
                               static_cast<int>(width), static_cast<int>(height));
  return texture_ != nullptr;
}

void SdlBackend::CloseDisplay() {
  screen_.Close();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  heldKeys_.clear();
  penHeld_ = false;
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
  }
}

void SdlBackend::ApplyKeepDisplayOn() {
  if (!videoStarted_) return;
  if (keepDisplayOn_) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

int SdlBackend::Present(const E2DSurface& backBuffer, const ERect& area) {
  presented_.Update(backBuffer, area);
  if (texture_ == nullptr) return 0;
  SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
  const uint32_t* first = presented_.Words() + static_cast<size_t>(area.top) * presented_.Width() +
                          static_cast<size_t>(area.left);
  SDL_UpdateTexture(texture_, &rect, first, static_cast<int>(presented_.Width() * 4));
  Redraw(false);
  return 0;
}

void SdlBackend::Redraw(bool reupload) {
  if (renderer_ == nullptr || texture_ == nullptr) return;
  if (reupload && presented_.Width() != 0) {
    SDL_UpdateTexture(texture_, nullptr, presented_.Words(), static_cast<int>(presented_.Width() * 4));
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

bool SdlBackend::ResizeDisplay(uint32_t width, uint32_t height) {
  if (renderer_ == nullptr) return false;
  if (!MakeTexture(width, height)) {
    // Keep showing the old size rather than nothing.
    MakeTexture(presented_.Width(), presented_.Height());
    return false;
  }
  SDL_RenderSetLogicalSize(renderer_, static_cast<int>(width), static_cast<int>(height));
  presented_.Resize(width, height);
  if (!options_.fullscreen) {
    scale_ = WindowScale(width, height);
    SDL_SetWindowSize(window_, static_cast<int>(std::lround(width * scale_)),
                      static_cast<int>(std::lround(height * scale_)));
  }
  Redraw(true);
  return true;
}

void SdlBackend::PumpEvents(uint64_t timeoutUs, EEventSink& sink) {
  if (!videoStarted_) return;
  SDL_Event event;
  bool have;
  if (timeoutUs == 0) {
    have = SDL_PollEvent(&event) != 0;
  } else {
    uint64_t ms = std::min<uint64_t>((timeoutUs + 999) / 1000, 1000);
    have = SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 0;
  }
  while (have) {
    Translate(event, sink);
    have = SDL_PollEvent(&event) != 0;
  }
}

void SdlBackend::TranslateKeyDown(const SDL_KeyboardEvent& key, EEventSink& sink) {
  if (key.repeat != 0 && !options_.keyRepeat) return;
  int32_t code = DeviceKeyOfSymbol(key.keysym.sym);
  if (code == 0) {
    // A printable key is known by the character it typed (so Shift+8 on a US
    // layout is '*'), which SDL reports in a text event right behind it.
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
      code = EDeviceKeyForCharacter(FirstCharacter(next.text.text));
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

void SdlBackend::Translate(const SDL_Event& event, EEventSink& sink) {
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
          Redraw(true);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Redraw(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys released elsewhere never come back; forget them.
          heldKeys_.clear();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      Redraw(true);
      break;
    case SDL_RENDER_DEVICE_RESET:
      if (MakeTexture(presented_.Width(), presented_.Height())) Redraw(true);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      pointerX_ = event.button.x;
      pointerY_ = event.button.y;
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
      TranslateKeyDown(event.key, sink);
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
      std::u16string units;
      if (!EUtf8ToUtf16(event.text.text, &units)) break;
      out.kind = EInputEventKind::Text;
      for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size()) {
          c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
          ++i;
        }
        out.text.push_back(c);
      }
      out.value = pendingTextKey_ != 0 ? pendingTextKey_ : EDeviceKeyForCharacter(out.text.empty() ? 0 : out.text[0]);
      pendingTextKey_ = 0;
      sink.Dispatch(out);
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
