// The SDL2_mixer audio back end and the process-wide back end choice.
//
// The mixer keeps its output running, and so its thread mixing silence, while
// nothing plays; an idle window should cost next to nothing. So the output
// device is paused while no channel sounds, closed after a longer silence,
// and resumed (or reopened) by the next sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/debug.h"

namespace {

// Frames of silence before the output pauses: long enough for the device to
// have played out the last mixed buffer, short enough to cost nothing idle.
constexpr int32_t kSilentFramesBeforePause = 15;
// SDL's output thread keeps waking to write silence while paused; after a
// longer silence (a player reading, thinking, away) the mixer is closed, and
// the next sound opens it again, which a sound server does within a buffer
// or two.
constexpr int32_t kSilentFramesBeforeClose = 150;
// SDL never has more output devices open than this.
constexpr SDL_AudioDeviceID kMaxDeviceId = 16;

class SdlAudioBackend : public EAudioBackend {
 public:
  int InitAudio() override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return 0;
    std::string reason = SDL_GetError();
    return SwitchToSilentDriver(reason) ? 0 : -1;
  }

  void QuitAudio() override {
    // Quitting the subsystem under an open mixer would leave the mixer
    // believing it is open, and the next OpenAudio would do nothing.
    CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int OpenAudio(int32_t frequency, uint16_t format, int32_t channels, int32_t chunkSize) override {
    // One mixer per back end: a second open must not stack a reference that
    // the idle close would then fail to release.
    if (open_ || closedWhileSilent_) return 0;
    if (!Open(frequency, format, channels, chunkSize)) {
      // The handheld always had its speaker; a desktop may have no sound
      // device at all. SDL 2.26 does not fall back to silence by itself, so
      // reopen the subsystem on the dummy driver and let the game start mute.
      std::string reason = Mix_GetError();
      if (!SwitchToSilentDriver(reason)) return -1;
      if (!Open(frequency, format, channels, chunkSize)) return -1;
    }
    std::fill(std::begin(volumes_), std::end(volumes_), MIX_MAX_VOLUME);
    ConvertWaiting();
    return 0;
  }

  void CloseAudio() override {
    if (open_) Mix_CloseAudio();
    open_ = false;
    closedWhileSilent_ = false;
    device_ = 0;
    outputPaused_ = false;
    silentFrames_ = 0;
  }

  EAudioChunk* LoadWav(const void* bytes, uint32_t n) override {
    if (bytes == nullptr || n == 0 || n > INT32_MAX) return nullptr;
    // The mixer converts at load to its open output, so it must be open.
    if (closedWhileSilent_ && !Reopen()) return nullptr;
    if (!open_) return KeepUntilOpen(bytes, n);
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
    std::erase_if(waiting_, [chunk](const WaitingSound& waiting) { return waiting.chunk == chunk; });
    // A sound never converted has nothing of the mixer's to free.
    if (chunk->native != nullptr) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk->native));
    delete chunk;
  }

  int32_t PlayChannel(EAudioChunk* chunk) override {
    if (chunk == nullptr) return -1;
    if (closedWhileSilent_ && !Reopen()) return -1;
    if (!open_ || chunk->native == nullptr) return -1;
    const int32_t channel = Mix_PlayChannelTimed(-1, static_cast<Mix_Chunk*>(chunk->native), 0, -1);
    if (channel >= 0) WakeOutput();
    return channel;
  }

  int32_t Volume(int32_t channel, int32_t volume) override {
    if (channel >= EAUDIO_CHANNELS) return 0;
    // Kept here as well: closing the mixer forgets them, and a reopened
    // output must play at the volumes the game set.
    int32_t previous = 0;
    if (channel >= 0) {
      previous = SetVolume(volumes_[channel], volume);
    } else {
      for (int32_t& each : volumes_) previous += SetVolume(each, volume);
      previous /= EAUDIO_CHANNELS;
    }
    return open_ ? Mix_Volume(channel, volume) : previous;
  }

  // While closed for silence no channel plays or stands paused: the output
  // is closed only once every channel has finished.
  int32_t Playing(int32_t channel) override { return open_ ? Mix_Playing(channel) : 0; }
  int32_t Paused(int32_t channel) override { return open_ ? Mix_Paused(channel) : 0; }
  void Pause(int32_t channel) override {
    if (open_) Mix_Pause(channel);
  }
  void Resume(int32_t channel) override {
    if (!open_) return;
    Mix_Resume(channel);
    if (Sounding()) WakeOutput();
  }
  void Halt(int32_t channel) override {
    if (open_) Mix_HaltChannel(channel);
  }
  const char* LastError() override { return SDL_GetError(); }

  void OnFrame() override {
    if (!open_) return;
    if (Sounding()) {
      silentFrames_ = 0;
      return;
    }
    ++silentFrames_;
    // A paused channel would be lost with the mixer: it keeps the output
    // paused, never closed.
    if (silentFrames_ >= kSilentFramesBeforeClose && Mix_Playing(-1) == 0) {
      Mix_CloseAudio();
      open_ = false;
      device_ = 0;
      outputPaused_ = false;
      closedWhileSilent_ = true;
    } else if (silentFrames_ >= kSilentFramesBeforePause) {
      PauseOutput();
    }
  }

  bool IsOutputPaused() const override { return closedWhileSilent_ || (open_ && outputPaused_); }

 private:
  // Whether any channel is playing and not paused.
  static bool Sounding() { return Mix_Playing(-1) > Mix_Paused(-1); }

  // A sound loaded while no output is open (the game opens it only after its
  // first picture; a minimised game closes it) is checked by SDL's own WAV
  // reader at once, so damaged bytes are refused as they always were, and
  // kept until an output opens to convert it for.
  EAudioChunk* KeepUntilOpen(const void* bytes, uint32_t n) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(n));
    if (rw == nullptr) return nullptr;
    SDL_AudioSpec format;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(rw, 1, &format, &samples, &length) == nullptr) return nullptr;
    SDL_FreeWAV(samples);
    auto* chunk = new EAudioChunk;
    chunk->size = n;
    const auto* from = static_cast<const uint8_t*>(bytes);
    waiting_.push_back({chunk, std::vector<uint8_t>(from, from + n)});
    return chunk;
  }

  // Converts the kept sounds for the output just opened.
  void ConvertWaiting() {
    for (WaitingSound& waiting : waiting_) {
      SDL_RWops* rw = SDL_RWFromConstMem(waiting.bytes.data(), static_cast<int>(waiting.bytes.size()));
      waiting.chunk->native = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
      if (waiting.chunk->native == nullptr) {
        EDebugPrintUtf8((std::string("tovali: a sound cannot be played: ") + Mix_GetError()).c_str());
      }
    }
    waiting_.clear();
  }

  bool Open(int32_t frequency, uint16_t format, int32_t channels, int32_t chunkSize) {
    const SDL_AudioDeviceID before = OpenDevices();
    if (Mix_OpenAudio(frequency, format, channels, chunkSize) != 0) return false;
    int gotFrequency = 0;
    Uint16 gotFormat = 0;
    int gotChannels = 0;
    Mix_QuerySpec(&gotFrequency, &gotFormat, &gotChannels);
    opened_ = {gotFrequency, gotFormat, gotChannels, chunkSize};
    Opened(before);
    return true;
  }

  // Reopens the mixer closed for silence in exactly the format it had:
  // loaded chunks were converted to that format and stay valid only in it,
  // so SDL is asked to convert to the device rather than change the format.
  bool Reopen() {
    const SDL_AudioDeviceID before = OpenDevices();
    if (Mix_OpenAudioDevice(opened_.frequency, opened_.format, opened_.channels, opened_.chunkSize, nullptr, 0) != 0) {
      return false;
    }
    int gotFrequency = 0;
    Uint16 gotFormat = 0;
    int gotChannels = 0;
    Mix_QuerySpec(&gotFrequency, &gotFormat, &gotChannels);
    if (gotFrequency != opened_.frequency || gotFormat != opened_.format || gotChannels != opened_.channels) {
      Mix_CloseAudio();
      SDL_SetError("the audio output reopened in another format");
      return false;
    }
    closedWhileSilent_ = false;
    Opened(before);
    for (int32_t i = 0; i < EAUDIO_CHANNELS; ++i) Mix_Volume(i, volumes_[i]);
    return true;
  }

  // The mixer's output device, told apart from any opened before it. Nothing
  // plays yet: the output starts paused and the first sound wakes it.
  void Opened(SDL_AudioDeviceID before) {
    open_ = true;
    silentFrames_ = 0;
    const SDL_AudioDeviceID after = OpenDevices();
    const SDL_AudioDeviceID added = after & ~before;
    // Exactly one new device, or none known: then the output only closes.
    device_ = 0;
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id) {
      if (added == (1u << id)) device_ = id;
    }
    outputPaused_ = false;
    PauseOutput();
  }

  // A bit for each open output device id.
  static SDL_AudioDeviceID OpenDevices() {
    SDL_AudioDeviceID bits = 0;
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id) {
      if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) bits |= 1u << id;
    }
    return bits;
  }

  void PauseOutput() {
    if (device_ == 0 || outputPaused_) return;
    SDL_PauseAudioDevice(device_, 1);
    outputPaused_ = true;
  }

  // The output stood on silence, so a sound just started plays as it would
  // have anyway, within a buffer.
  void WakeOutput() {
    silentFrames_ = 0;
    if (device_ == 0 || !outputPaused_) return;
    SDL_PauseAudioDevice(device_, 0);
    outputPaused_ = false;
  }

  static int32_t SetVolume(int32_t& kept, int32_t volume) {
    const int32_t previous = kept;
    if (volume >= 0) kept = std::min<int32_t>(volume, MIX_MAX_VOLUME);
    return previous;
  }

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

  struct Format {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    int chunkSize = 0;
  };
  Format opened_;
  struct WaitingSound {
    EAudioChunk* chunk;
    std::vector<uint8_t> bytes;
  };
  std::vector<WaitingSound> waiting_;
  int32_t volumes_[EAUDIO_CHANNELS] = {};
  SDL_AudioDeviceID device_ = 0;
  bool open_ = false;
  bool closedWhileSilent_ = false;
  bool outputPaused_ = false;
  int32_t silentFrames_ = 0;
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
