// Sound output behind one small interface, so the program's speaker code can
// run on SDL2_mixer on the desktop and on a recording fake in tests and the
// headless back end. Results: 0 success, nonzero failure (as SDL's).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A loaded sound; owned by the back end that made it, freed with FreeChunk.
// Callers treat it as opaque.
struct EAudioChunk {
  void* native = nullptr;  // the back end's own object
  uint32_t size = 0;       // bytes it was loaded from
};

// Sample formats (the same values as SDL's).
constexpr uint16_t EAUDIO_U8 = 0x0008;
constexpr uint16_t EAUDIO_S16LSB = 0x8010;
// Mixer channels available to PlayChannel.
constexpr int32_t EAUDIO_CHANNELS = 8;

class EAudioBackend {
 public:
  virtual ~EAudioBackend() = default;

  // Opens and closes the audio subsystem only; never the whole of SDL.
  virtual int InitAudio() = 0;
  virtual void QuitAudio() = 0;
  // Opens the output (frequency in Hz, sample format, output channels,
  // samples per chunk). On a machine without a sound device the SDL back end
  // falls back to a silent output so the game still starts.
  virtual int OpenAudio(int32_t frequency, uint16_t format, int32_t channels,
                        int32_t chunkSize) = 0;
  virtual void CloseAudio() = 0;
  // Decodes WAV bytes (not taken over; the caller keeps them); null on failure.
  virtual EAudioChunk* LoadWav(const void* bytes, uint32_t n) = 0;
  virtual void FreeChunk(EAudioChunk* chunk) = 0;
  // Plays once on the first free channel: the channel, or -1 (no free
  // channel, not open, null chunk).
  virtual int32_t PlayChannel(EAudioChunk* chunk) = 0;
  // Sets the volume 0..128 of a channel (-1: all); returns the previous
  // volume (of channel 0 for -1).
  virtual int32_t Volume(int32_t channel, int32_t volume) = 0;
  // Channel queries and controls; channel -1 means all. Playing/Paused with
  // -1 answer how many channels are playing/paused.
  virtual int32_t Playing(int32_t channel) = 0;
  virtual int32_t Paused(int32_t channel) = 0;
  virtual void Pause(int32_t channel) = 0;
  virtual void Resume(int32_t channel) = 0;
  virtual void Halt(int32_t channel) = 0;
  virtual const char* LastError() = 0;
  // Once a frame, on the application thread: a back end may pause an output
  // that has had nothing to play for a while (the next sound resumes it).
  virtual void OnFrame() {}
  // Whether the output stands paused for lack of sound.
  virtual bool IsOutputPaused() const { return false; }
};

// The process-wide back end: the SDL2_mixer one unless another was installed.
EAudioBackend& EGetAudioBackend();
// Installs a back end (not taken over; keep it alive while installed); null
// returns to the SDL2_mixer back end.
void ESetAudioBackend(EAudioBackend* backend);
std::unique_ptr<EAudioBackend> ECreateSdlAudioBackend();

// Recording fake. Channels stay "playing" until the test finishes them.
class EFakeAudioBackend : public EAudioBackend {
 public:
  struct Call {
    std::string op;  // "init", "quit", "open", "close", "load", "free",
                     // "play", "volume", "pause", "resume", "halt"
    int64_t a = 0;   // open: frequency; load: byte size; play: channel;
                     // volume/pause/resume/halt: channel
    int64_t b = 0;   // open: format; volume: volume
    int64_t c = 0;   // open: channels
    int64_t d = 0;   // open: chunk size
  };

  EFakeAudioBackend();
  ~EFakeAudioBackend() override;

  int InitAudio() override;
  void QuitAudio() override;
  int OpenAudio(int32_t frequency, uint16_t format, int32_t channels,
                int32_t chunkSize) override;
  void CloseAudio() override;
  EAudioChunk* LoadWav(const void* bytes, uint32_t n) override;
  void FreeChunk(EAudioChunk* chunk) override;
  int32_t PlayChannel(EAudioChunk* chunk) override;
  int32_t Volume(int32_t channel, int32_t volume) override;
  int32_t Playing(int32_t channel) override;
  int32_t Paused(int32_t channel) override;
  void Pause(int32_t channel) override;
  void Resume(int32_t channel) override;
  void Halt(int32_t channel) override;
  const char* LastError() override;

  // Test controls.
  void FailInit(bool fail) { failInit_ = fail; }
  // OpenAudio fails for this sample format (0: none), e.g. to test the
  // fall-back from 16 to 8 bits.
  void FailOpenFormat(uint16_t format) { failOpenFormat_ = format; }
  void FailOpenAll(bool fail) { failOpenAll_ = fail; }
  // LoadWav refuses bytes that do not start with "RIFF" unless this is off.
  void RequireRiff(bool on) { requireRiff_ = on; }
  // Ends the sound on a channel (-1: all), as if it had played out.
  void Finish(int32_t channel);

  const std::vector<Call>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  int32_t CountCalls(const std::string& op) const;
  bool IsOpen() const { return open_; }
  bool IsInitialised() const { return initialised_; }
  // Chunks loaded and not yet freed.
  int32_t LiveChunks() const;

 private:
  std::vector<Call> calls_;
  std::vector<std::unique_ptr<EAudioChunk>> chunks_;
  EAudioChunk* channelChunk_[EAUDIO_CHANNELS] = {};
  bool channelPaused_[EAUDIO_CHANNELS] = {};
  int32_t channelVolume_[EAUDIO_CHANNELS];
  bool initialised_ = false;
  bool open_ = false;
  bool failInit_ = false;
  bool failOpenAll_ = false;
  bool requireRiff_ = true;
  uint16_t failOpenFormat_ = 0;
  std::string error_;
};
