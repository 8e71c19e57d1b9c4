// SDL2 and SDL2_mixer, opened the first time the window or the sound needs
// them.
//
// The desktop back end and the mixer back end call SDL's functions by their
// own names; the program does not link the libraries but defines the few
// functions it uses here, each handing the call on to the library once it is
// loaded. SDL2 brings the window systems and sound servers it might talk to,
// SDL2_mixer its decoders: some seventy shared libraries that a start would
// otherwise map and relocate, though a headless run (tests, scripted
// scenarios) uses neither. Without the libraries the window and the sound
// fail to start as they would on a machine without a display or a sound
// device, and say why.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

// Only passed on; its window system parts stay in sdl_display_connection.cpp.
struct SDL_SysWMinfo;

namespace {

// Both sonames have stayed the same through SDL 2's whole life.
constexpr const char* kSdlName = "libSDL2-2.0.so.0";
constexpr const char* kMixerName = "libSDL2_mixer-2.0.so.0";

struct Library {
  void* handle = nullptr;
  std::string failure;  // why it is not there
};

Library OpenLibrary(const char* name) {
  Library library;
  // Lazily bound, as a program linked against them would be: binding every
  // function of the seventy libraries up front was a quarter of their
  // loading, for the few dozen functions a run ever calls.
  library.handle = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
  if (library.handle == nullptr) {
    const char* why = dlerror();
    library.failure = std::string("cannot load ") + (why != nullptr ? why : name);
  }
  return library;
}

const Library& Sdl() {
  static const Library sdl = OpenLibrary(kSdlName);
  return sdl;
}

const Library& Mixer() {
  static const Library mixer = OpenLibrary(kMixerName);
  return mixer;
}

// The function `name` of `library`; null when the library or the function is
// missing (then the caller answers as SDL does on failure).
void* Symbol(const Library& library, const char* name) {
  return library.handle != nullptr ? dlsym(library.handle, name) : nullptr;
}

template <typename Function>
Function Bound(const Library& library, const char* name) {
  return reinterpret_cast<Function>(Symbol(library, name));
}

// What SDL_GetError says while SDL itself cannot: the loader's own reason.
const char* MissingReason() {
  if (Sdl().handle == nullptr) return Sdl().failure.c_str();
  if (Mixer().handle == nullptr) return Mixer().failure.c_str();
  return "a function of SDL2 is missing from the installed library";
}

// A mixer call that cannot reach the mixer: SDL_GetError, which the mixer's
// errors go through, must then tell why.
int MixerMissing(int failed) {
  SDL_SetError("%s", MissingReason());
  return failed;
}

}  // namespace

// Each function binds once; `failed` is what SDL itself answers when a call
// fails, so callers take their usual failure path.
#define TOVALI_SDL_FORWARD(library, ret, name, params, args, failed)          \
  extern "C" ret SDLCALL name params {                                        \
    using Function = ret(SDLCALL*) params;                                    \
    static const Function bound = Bound<Function>(library(), #name);          \
    if (bound == nullptr) return failed;                                      \
    return bound args;                                                        \
  }

#define TOVALI_SDL_FORWARD_VOID(library, name, params, args)                  \
  extern "C" void SDLCALL name params {                                       \
    using Function = void(SDLCALL*) params;                                   \
    static const Function bound = Bound<Function>(library(), #name);          \
    if (bound != nullptr) bound args;                                         \
  }

// The window, events and surfaces.
TOVALI_SDL_FORWARD(Sdl, int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_QuitSubSystem, (Uint32 flags), (flags))
TOVALI_SDL_FORWARD(Sdl, Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)
TOVALI_SDL_FORWARD(Sdl, const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_Quit, (void), ())
TOVALI_SDL_FORWARD(Sdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
TOVALI_SDL_FORWARD(Sdl, SDL_bool, SDL_SetHintWithPriority,
                   (const char* name, const char* value, SDL_HintPriority priority), (name, value, priority),
                   SDL_FALSE)
TOVALI_SDL_FORWARD(Sdl, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                   (title, x, y, w, h, flags), nullptr)
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_DestroyWindow, (SDL_Window * window), (window))
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_MinimizeWindow, (SDL_Window * window), (window))
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
TOVALI_SDL_FORWARD(Sdl, SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window), nullptr)
TOVALI_SDL_FORWARD(Sdl, int, SDL_UpdateWindowSurface, (SDL_Window * window), (window), -1)
TOVALI_SDL_FORWARD(Sdl, int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect* rects, int count),
                   (window, rects, count), -1)
TOVALI_SDL_FORWARD(Sdl, int, SDL_GetDisplayUsableBounds, (int display, SDL_Rect* rect), (display, rect), -1)
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_DisableScreenSaver, (void), ())
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_EnableScreenSaver, (void), ())
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_StartTextInput, (void), ())
TOVALI_SDL_FORWARD(Sdl, int, SDL_CaptureMouse, (SDL_bool enabled), (enabled), -1)
TOVALI_SDL_FORWARD(Sdl, int, SDL_PollEvent, (SDL_Event * event), (event), 0)
TOVALI_SDL_FORWARD(Sdl, SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo * info),
                   (window, info), SDL_FALSE)
TOVALI_SDL_FORWARD(Sdl, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
TOVALI_SDL_FORWARD(Sdl, Uint8, SDL_EventState, (Uint32 type, int state), (type, state), 0)
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_AddEventWatch, (SDL_EventFilter filter, void* data), (filter, data))
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_DelEventWatch, (SDL_EventFilter filter, void* data), (filter, data))
TOVALI_SDL_FORWARD(Sdl, int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout), 0)
TOVALI_SDL_FORWARD(Sdl, int, SDL_PeepEvents,
                   (SDL_Event * events, int count, SDL_eventaction action, Uint32 minType, Uint32 maxType),
                   (events, count, action, minType, maxType), -1)
TOVALI_SDL_FORWARD(Sdl, int, SDL_LockSurface, (SDL_Surface * surface), (surface), -1)
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
TOVALI_SDL_FORWARD(Sdl, int, SDL_FillRect, (SDL_Surface * surface, const SDL_Rect* rect, Uint32 color),
                   (surface, rect, color), -1)
TOVALI_SDL_FORWARD(Sdl, Uint32, SDL_MapRGB, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b),
                   (format, r, g, b), 0)
TOVALI_SDL_FORWARD(Sdl, int, SDL_ConvertPixels,
                   (int width, int height, Uint32 fromFormat, const void* from, int fromPitch, Uint32 toFormat,
                    void* to, int toPitch),
                   (width, height, fromFormat, from, fromPitch, toFormat, to, toPitch), -1)
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_Delay, (Uint32 ms), (ms))

// The audio device, as the mixer opens it.
TOVALI_SDL_FORWARD(Sdl, const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)
TOVALI_SDL_FORWARD(Sdl, SDL_AudioStatus, SDL_GetAudioDeviceStatus, (SDL_AudioDeviceID device), (device),
                   SDL_AUDIO_STOPPED)
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_PauseAudioDevice, (SDL_AudioDeviceID device, int pause), (device, pause))
TOVALI_SDL_FORWARD(Sdl, SDL_RWops*, SDL_RWFromConstMem, (const void* memory, int size), (memory, size), nullptr)
TOVALI_SDL_FORWARD(Sdl, SDL_AudioSpec*, SDL_LoadWAV_RW,
                   (SDL_RWops * source, int freeSource, SDL_AudioSpec* format, Uint8** samples, Uint32* length),
                   (source, freeSource, format, samples, length), nullptr)
TOVALI_SDL_FORWARD_VOID(Sdl, SDL_FreeWAV, (Uint8 * samples), (samples))

// The mixer.
TOVALI_SDL_FORWARD(Mixer, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunkSize),
                   (frequency, format, channels, chunkSize), MixerMissing(-1))
TOVALI_SDL_FORWARD(Mixer, int, Mix_OpenAudioDevice,
                   (int frequency, Uint16 format, int channels, int chunkSize, const char* device, int changes),
                   (frequency, format, channels, chunkSize, device, changes), MixerMissing(-1))
TOVALI_SDL_FORWARD_VOID(Mixer, Mix_CloseAudio, (void), ())
TOVALI_SDL_FORWARD(Mixer, int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
                   (frequency, format, channels), 0)
TOVALI_SDL_FORWARD(Mixer, Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * source, int freeSource), (source, freeSource),
                   nullptr)
TOVALI_SDL_FORWARD_VOID(Mixer, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
TOVALI_SDL_FORWARD(Mixer, int, Mix_PlayChannelTimed, (int channel, Mix_Chunk* chunk, int loops, int ticks),
                   (channel, chunk, loops, ticks), -1)
TOVALI_SDL_FORWARD(Mixer, int, Mix_HaltChannel, (int channel), (channel), 0)
TOVALI_SDL_FORWARD_VOID(Mixer, Mix_Pause, (int channel), (channel))
TOVALI_SDL_FORWARD_VOID(Mixer, Mix_Resume, (int channel), (channel))
TOVALI_SDL_FORWARD(Mixer, int, Mix_Paused, (int channel), (channel), 0)
TOVALI_SDL_FORWARD(Mixer, int, Mix_Playing, (int channel), (channel), 0)
TOVALI_SDL_FORWARD(Mixer, int, Mix_Volume, (int channel, int volume), (channel, volume), 0)

// The mixer reports its errors through SDL's, so both read the same message.
extern "C" const char* SDLCALL SDL_GetError(void) {
  using Function = const char*(SDLCALL*)(void);
  static const Function bound = Bound<Function>(Sdl(), "SDL_GetError");
  return bound != nullptr ? bound() : MissingReason();
}

extern "C" int SDLCALL SDL_SetError(SDL_PRINTF_FORMAT_STRING const char* format, ...) {
  using Function = int(SDLCALL*)(const char*, ...);
  static const Function bound = Bound<Function>(Sdl(), "SDL_SetError");
  if (bound == nullptr) return -1;
  char message[512];
  va_list values;
  va_start(values, format);
  std::vsnprintf(message, sizeof message, format, values);
  va_end(values);
  return bound("%s", message);
}
