// The SDL2_mixer audio back end and the process-wide back end choice.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <string>

#include "platform/audio.h"
#include "platform/debug.h"

namespace {

class SdlAudioBackend : public EAudioBackend {
 public:
  int InitAudio() override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return 0;
    std::string reason = SDL_GetError();
    return SwitchToSilentDriver(reason) ? 0 : -1;
  }

  void QuitAudio() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

  int OpenAudio(int32_t frequency, uint16_t format, int32_t channels, int32_t chunkSize) override {
    if (Mix_OpenAudio(frequency, format, channels, chunkSize) == 0) return 0;
    // The handheld always had its speaker; a desktop may have no sound
    // device at all. SDL 2.26 does not fall back to silence by itself, so
    // reopen the subsystem on the dummy driver and let the game start mute.
    std::string reason = Mix_GetError();
    if (!SwitchToSilentDriver(reason)) return -1;
    return Mix_OpenAudio(frequency, format, channels, chunkSize) == 0 ? 0 : -1;
  }

  void CloseAudio() override { Mix_CloseAudio(); }

  EAudioChunk* LoadWav(const void* bytes, uint32_t n) override {
    if (bytes == nullptr || n == 0 || n > INT32_MAX) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(n));
    if (rw == nullptr) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (chunk == nullptr) return nullptr;
    EAudioChunk* wrapped = new EAudioChunk;
    wrapped->native = chunk;
    wrapped->size = n;
    return wrapped;
  }

  void FreeChunk(EAudioChunk* chunk) override {
    if (chunk == nullptr) return;
    Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk->native));
    delete chunk;
  }

  int32_t PlayChannel(EAudioChunk* chunk) override {
    if (chunk == nullptr) return -1;
    return Mix_PlayChannelTimed(-1, static_cast<Mix_Chunk*>(chunk->native), 0, -1);
  }

  int32_t Volume(int32_t channel, int32_t volume) override { return Mix_Volume(channel, volume); }
  int32_t Playing(int32_t channel) override { return Mix_Playing(channel); }
  int32_t Paused(int32_t channel) override { return Mix_Paused(channel); }
  void Pause(int32_t channel) override { Mix_Pause(channel); }
  void Resume(int32_t channel) override { Mix_Resume(channel); }
  void Halt(int32_t channel) override { Mix_HaltChannel(channel); }
  const char* LastError() override { return SDL_GetError(); }

 private:
  // Closes the audio subsystem (never the whole of SDL: the window lives on)
  // and reopens it on the dummy driver. False when already silent or the
  // dummy driver fails too.
  bool SwitchToSilentDriver(const std::string& reason) {
    const char* current = SDL_GetCurrentAudioDriver();
    if (current != nullptr && std::string(current) == "dummy") return false;
    if (silent_) return false;
    silent_ = true;
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    std::string warning = "tovali: no sound device (" + reason + "); continuing without sound";
    EDebugPrintUtf8(warning.c_str());
    return true;
  }

  bool silent_ = false;
};

std::atomic<EAudioBackend*> g_installed{nullptr};

}  // namespace

std::unique_ptr<EAudioBackend> ECreateSdlAudioBackend() { return std::make_unique<SdlAudioBackend>(); }

EAudioBackend& EGetAudioBackend() {
  if (EAudioBackend* installed = g_installed.load()) return *installed;
  static EAudioBackend* sdl = ECreateSdlAudioBackend().release();  // lives to the end
  return *sdl;
}

void ESetAudioBackend(EAudioBackend* backend) { g_installed.store(backend); }
