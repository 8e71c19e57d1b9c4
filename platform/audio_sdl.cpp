// The SDL audio back end, with a mixer of its own, and the process-wide back
// end choice.
//
// The game plays short WAV effects on eight channels and nothing else, which
// SDL itself decodes, converts and mixes. A general mixer library would bring
// dozens of music decoders the game never uses into every start, and would
// keep its mixing running while nothing plays; here the output is paused
// while every channel is silent, closed after a longer silence, and resumed
// by the next sound.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/debug.h"

namespace {

// A WAV effect converted once, at load, into the output's sample layout.
struct Samples {
  SDL_AudioFormat format = 0;
  uint8_t channels = 0;
  int frequency = 0;
  std::vector<uint8_t> bytes;
};

struct Channel {
  const Samples* samples = nullptr;
  uint32_t position = 0;
  int32_t volume = SDL_MIX_MAXVOLUME;
  bool playing = false;
  bool paused = false;
};

// Frames of silence before the output pauses: long enough for the device to
// have played out the last mixed sound, short enough to cost nothing idle.
constexpr int32_t kSilentFramesBeforePause = 15;
// SDL's output thread keeps waking to write silence while paused; after a
// longer silence (a player reading, thinking, away) the device is closed,
// and the next sound opens it again, which a sound server does within a
// buffer or two.
constexpr int32_t kSilentFramesBeforeClose = 150;

class SdlAudioBackend : public EAudioBackend {
 public:
  ~SdlAudioBackend() override { CloseAudio(); }

  int InitAudio() override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return 0;
    std::string reason = SDL_GetError();
    return SwitchToSilentDriver(reason) ? 0 : -1;
  }

  void QuitAudio() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

  int OpenAudio(int32_t frequency, uint16_t format, int32_t channels, int32_t chunkSize) override {
    if (device_ != 0 || closedWhileSilent_) return 0;
    if (Open(frequency, format, channels, chunkSize)) return 0;
    // The handheld always had its speaker; a desktop may have no sound
    // device at all. SDL 2.26 does not fall back to silence by itself, so
    // reopen the subsystem on the dummy driver and let the game start mute.
    std::string reason = SDL_GetError();
    if (!SwitchToSilentDriver(reason)) return -1;
    return Open(frequency, format, channels, chunkSize) ? 0 : -1;
  }

  void CloseAudio() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    closedWhileSilent_ = false;
    for (Channel& channel : channels_) channel = Channel{};
  }

  EAudioChunk* LoadWav(const void* bytes, uint32_t n) override {
    if (bytes == nullptr || n == 0 || n > INT32_MAX) return nullptr;
    if (!IsOpen()) {
      SDL_SetError("the audio output is not open");
      return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(n));
    if (rw == nullptr) return nullptr;
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(rw, 1, &wav, &data, &length) == nullptr) return nullptr;
    auto* samples = new (std::nothrow) Samples;
    bool converted = samples != nullptr && Convert(wav, data, length, samples);
    SDL_FreeWAV(data);
    if (!converted) {
      delete samples;
      return nullptr;
    }
    auto* chunk = new (std::nothrow) EAudioChunk;
    if (chunk == nullptr) {
      delete samples;
      return nullptr;
    }
    chunk->native = samples;
    chunk->size = n;
    return chunk;
  }

  void FreeChunk(EAudioChunk* chunk) override {
    if (chunk == nullptr) return;
    auto* samples = static_cast<Samples*>(chunk->native);
    {
      Lock lock(device_);
      for (Channel& channel : channels_) {
        if (channel.samples != samples) continue;
        channel.samples = nullptr;
        channel.playing = false;
        channel.paused = false;
      }
    }
    delete samples;
    delete chunk;
  }

  int32_t PlayChannel(EAudioChunk* chunk) override {
    if (chunk == nullptr || !IsOpen()) return -1;
    auto* samples = static_cast<const Samples*>(chunk->native);
    int32_t found = -1;
    {
      Lock lock(device_);
      for (int32_t i = 0; i < EAUDIO_CHANNELS && found < 0; ++i) {
        Channel& channel = channels_[i];
        if (channel.playing) continue;
        channel.samples = samples;
        channel.position = 0;
        channel.playing = true;
        channel.paused = false;
        found = i;
      }
    }
    if (found >= 0 && !WakeOutput()) {
      channels_[found] = Channel{nullptr, 0, channels_[found].volume, false, false};
      return -1;
    }
    return found;
  }

  int32_t Volume(int32_t channel, int32_t volume) override {
    if (channel >= EAUDIO_CHANNELS) return 0;
    Lock lock(device_);
    if (channel < 0) {
      int32_t total = 0;
      for (Channel& each : channels_) total += SetVolume(each, volume);
      return total / EAUDIO_CHANNELS;
    }
    return SetVolume(channels_[channel], volume);
  }

  int32_t Playing(int32_t channel) override {
    Lock lock(device_);
    return Count(channel, [](const Channel& c) { return c.playing; });
  }

  int32_t Paused(int32_t channel) override {
    Lock lock(device_);
    return Count(channel, [](const Channel& c) { return c.playing && c.paused; });
  }

  void Pause(int32_t channel) override {
    Lock lock(device_);
    Each(channel, [](Channel& c) { c.paused = c.playing; });
  }

  void Resume(int32_t channel) override {
    {
      Lock lock(device_);
      Each(channel, [](Channel& c) { c.paused = false; });
    }
    WakeOutput();
  }

  void Halt(int32_t channel) override {
    Lock lock(device_);
    Each(channel, [](Channel& c) {
      c.playing = false;
      c.paused = false;
      c.samples = nullptr;
    });
  }

  const char* LastError() override { return SDL_GetError(); }

  void OnFrame() override {
    if (device_ == 0) return;
    bool sounding = false;
    {
      Lock lock(device_);
      for (const Channel& channel : channels_) sounding = sounding || (channel.playing && !channel.paused);
    }
    if (sounding) {
      silentFrames_ = 0;
      return;
    }
    ++silentFrames_;
    if (silentFrames_ >= kSilentFramesBeforeClose) {
      // The channels are this back end's own: a paused one keeps its place.
      SDL_CloseAudioDevice(device_);
      device_ = 0;
      closedWhileSilent_ = true;
    } else if (silentFrames_ >= kSilentFramesBeforePause && !outputPaused_) {
      SDL_PauseAudioDevice(device_, 1);
      outputPaused_ = true;
    }
  }

  bool IsOutputPaused() const override { return closedWhileSilent_ || (device_ != 0 && outputPaused_); }

 private:
  // The channels are shared with the output's thread.
  class Lock {
   public:
    explicit Lock(SDL_AudioDeviceID device) : device_(device) {
      if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~Lock() {
      if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    SDL_AudioDeviceID device_;
  };

  bool IsOpen() const { return device_ != 0 || closedWhileSilent_; }

  bool Open(int32_t frequency, uint16_t format, int32_t channels, int32_t chunkSize) {
    wanted_ = {frequency, format, channels, chunkSize};
    if (!OpenDevice()) return false;
    for (Channel& channel : channels_) channel = Channel{};
    return true;
  }

  bool OpenDevice() {
    const auto [frequency, format, channels, chunkSize] = wanted_;
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = format;
    wanted.channels = static_cast<Uint8>(std::clamp(channels, 1, 8));
    wanted.samples = static_cast<Uint16>(std::clamp(chunkSize, 64, 8192));
    wanted.callback = &SdlAudioBackend::Mix;
    wanted.userdata = this;
    // No changes allowed: SDL converts to the device, the effects are
    // converted to exactly this at load.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_, 0);
    if (device_ == 0) return false;
    // Nothing plays yet: the output starts paused and the first sound wakes it.
    outputPaused_ = true;
    silentFrames_ = 0;
    closedWhileSilent_ = false;
    return true;
  }

  // Unpauses (or reopens) the output for a sound just started or resumed.
  // The output stood on silence, so the sound starts as it would have
  // anyway, within a buffer. False when a closed output cannot reopen.
  bool WakeOutput() {
    silentFrames_ = 0;
    if (closedWhileSilent_ && !OpenDevice()) return false;
    if (device_ == 0 || !outputPaused_) return true;
    SDL_PauseAudioDevice(device_, 0);
    outputPaused_ = false;
    return true;
  }

  bool Convert(const SDL_AudioSpec& wav, const Uint8* data, Uint32 length, Samples* out) const {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, spec_.format, spec_.channels, spec_.freq) < 0) {
      return false;
    }
    const Uint32 frame = (SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    if (frame == 0) return false;
    length -= length % frame;
    if (cvt.len_mult <= 0 || static_cast<uint64_t>(length) * static_cast<uint64_t>(cvt.len_mult) > INT32_MAX) {
      SDL_SetError("the sound is too long");
      return false;
    }
    out->bytes.resize(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    if (length != 0) std::memcpy(out->bytes.data(), data, length);
    cvt.buf = out->bytes.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return false;
    out->bytes.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length);
    out->format = spec_.format;
    out->channels = spec_.channels;
    out->frequency = spec_.freq;
    return true;
  }

  static int32_t SetVolume(Channel& channel, int32_t volume) {
    const int32_t previous = channel.volume;
    if (volume >= 0) channel.volume = std::min<int32_t>(volume, SDL_MIX_MAXVOLUME);
    return previous;
  }

  template <typename Test>
  int32_t Count(int32_t channel, Test test) const {
    if (channel >= EAUDIO_CHANNELS) return 0;
    if (channel >= 0) return test(channels_[channel]) ? 1 : 0;
    return static_cast<int32_t>(std::count_if(std::begin(channels_), std::end(channels_), test));
  }

  template <typename Change>
  void Each(int32_t channel, Change change) {
    if (channel >= EAUDIO_CHANNELS) return;
    if (channel >= 0) {
      change(channels_[channel]);
      return;
    }
    for (Channel& each : channels_) change(each);
  }

  // The output's thread: every playing channel added in at its volume.
  static void SDLCALL Mix(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioBackend*>(user);
    std::memset(stream, self->spec_.silence, static_cast<size_t>(length));
    for (Channel& channel : self->channels_) {
      if (!channel.playing || channel.paused || channel.samples == nullptr) continue;
      const Samples& samples = *channel.samples;
      // Effects loaded for another output (before an 8-bit fall-back) are
      // not mixed as noise.
      if (samples.format != self->spec_.format || samples.channels != self->spec_.channels ||
          samples.frequency != self->spec_.freq) {
        channel.playing = false;
        continue;
      }
      const size_t left = samples.bytes.size() - std::min<size_t>(channel.position, samples.bytes.size());
      const size_t n = std::min(left, static_cast<size_t>(length));
      if (n > 0 && channel.volume > 0) {
        SDL_MixAudioFormat(stream, samples.bytes.data() + channel.position, self->spec_.format,
                           static_cast<Uint32>(n), channel.volume);
      }
      channel.position += static_cast<uint32_t>(n);
      if (channel.position >= samples.bytes.size()) {
        channel.playing = false;
        channel.samples = nullptr;
      }
    }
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

  struct Wanted {
    int32_t frequency = 0;
    uint16_t format = 0;
    int32_t channels = 0;
    int32_t chunkSize = 0;
  };
  Wanted wanted_;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  bool closedWhileSilent_ = false;
  Channel channels_[EAUDIO_CHANNELS];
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
