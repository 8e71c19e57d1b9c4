// The recording audio back end for tests and the headless back end.
#include <algorithm>
#include <cstring>

#include "platform/audio.h"

// Every channel starts at full volume 128, the same ceiling Volume clamps to, while the chunk and
// paused arrays start empty through their member initialisers.
EFakeAudioBackend::EFakeAudioBackend() {
  std::fill(std::begin(channelVolume_), std::end(channelVolume_), 128);
}

EFakeAudioBackend::~EFakeAudioBackend() = default;

int EFakeAudioBackend::InitAudio() {
  // Each call is recorded before its outcome is decided, so a refused init still counts as "init"
  // in CountCalls.
  calls_.push_back({"init"});
  if (failInit_) {
    error_ = "audio initialisation refused";
    return -1;
  }
  initialised_ = true;
  return 0;
}

void EFakeAudioBackend::QuitAudio() {
  calls_.push_back({"quit"});
  initialised_ = false;
  // Unlike CloseAudio, this leaves each channel's chunk and paused flag as they were.
  open_ = false;
}

int EFakeAudioBackend::OpenAudio(int32_t frequency, uint16_t format, int32_t channels,
                                 int32_t chunkSize) {
  calls_.push_back({"open", frequency, format, channels, chunkSize});
  // A failing format of 0 means none is set; e.g. FailOpenFormat(EAUDIO_S16LSB) refuses 0x8010 and
  // lets EAUDIO_U8 through.
  if (failOpenAll_ || (failOpenFormat_ != 0 && format == failOpenFormat_)) {
    error_ = "audio format not available";
    return -1;
  }
  open_ = true;
  return 0;
}

void EFakeAudioBackend::CloseAudio() {
  calls_.push_back({"close"});
  open_ = false;
  // Closing the output stops whatever was playing, as Mix_CloseAudio does.
  std::fill(std::begin(channelChunk_), std::end(channelChunk_), nullptr);
  std::fill(std::begin(channelPaused_), std::end(channelPaused_), false);
}

EAudioChunk* EFakeAudioBackend::LoadWav(const void* bytes, uint32_t n) {
  calls_.push_back({"load", n});
  // With RequireRiff on, fewer than 12 bytes are refused even when they start with "RIFF"; with it
  // off, any non-null, non-empty bytes load, and only their count is kept.
  if (bytes == nullptr || n == 0 || (requireRiff_ && (n < 12 || std::memcmp(bytes, "RIFF", 4) != 0))) {
    error_ = "not a WAV file";
    return nullptr;
  }
  // The fake owns each chunk, so LiveChunks equals successful loads minus frees of chunks it made.
  chunks_.push_back(std::make_unique<EAudioChunk>());
  chunks_.back()->size = n;
  return chunks_.back().get();
}

void EFakeAudioBackend::FreeChunk(EAudioChunk* chunk) {
  // A null chunk is still recorded, with size 0.
  calls_.push_back({"free", chunk ? chunk->size : 0});
  if (chunk == nullptr) return;
  // Channels playing the freed chunk fall silent, so none keeps a pointer to the deleted object.
  for (auto& c : channelChunk_) {
    if (c == chunk) c = nullptr;
  }
  chunks_.erase(std::remove_if(chunks_.begin(), chunks_.end(),
                               [chunk](const std::unique_ptr<EAudioChunk>& c) { return c.get() == chunk; }),
                chunks_.end());
}

int32_t EFakeAudioBackend::PlayChannel(EAudioChunk* chunk) {
  int32_t channel = -1;
  if (chunk != nullptr && open_) {
    for (int32_t i = 0; i < EAUDIO_CHANNELS; ++i) {
      if (channelChunk_[i] == nullptr) {
        channel = i;
        break;
      }
    }
  }
  // A failed play is recorded as channel -1; e.g. with all 8 channels busy the record is play -1
  // and the error reads "no free channel".
  calls_.push_back({"play", channel});
  if (channel < 0) {
    error_ = open_ ? "no free channel" : "audio not open";
    return -1;
  }
  channelChunk_[channel] = chunk;
  channelPaused_[channel] = false;
  return channel;
}

int32_t EFakeAudioBackend::Volume(int32_t channel, int32_t volume) {
  calls_.push_back({"volume", channel, volume});
  // A channel at or past 8 is recorded but changes nothing and returns 0; a negative volume only
  // queries, and Volume(-1, 200) stores 128 in every channel.
  if (channel >= EAUDIO_CHANNELS) return 0;
  int32_t previous = channelVolume_[channel < 0 ? 0 : channel];
  if (volume >= 0) {
    volume = std::min(volume, 128);
    if (channel < 0) {
      std::fill(std::begin(channelVolume_), std::end(channelVolume_), volume);
    } else {
      channelVolume_[channel] = volume;
    }
  }
  return previous;
}

int32_t EFakeAudioBackend::Playing(int32_t channel) {
  if (channel < 0) {
    return static_cast<int32_t>(std::count_if(std::begin(channelChunk_), std::end(channelChunk_),
                                              [](EAudioChunk* c) { return c != nullptr; }));
  }
  return channel < EAUDIO_CHANNELS && channelChunk_[channel] != nullptr ? 1 : 0;
}

int32_t EFakeAudioBackend::Paused(int32_t channel) {
  if (channel < 0) {
    int32_t n = 0;
    // A channel counts only when it holds a chunk and carries the paused flag.
    for (int32_t i = 0; i < EAUDIO_CHANNELS; ++i) n += channelChunk_[i] && channelPaused_[i];
    return n;
  }
  return channel < EAUDIO_CHANNELS && channelChunk_[channel] && channelPaused_[channel] ? 1 : 0;
}

void EFakeAudioBackend::Pause(int32_t channel) {
  calls_.push_back({"pause", channel});
  for (int32_t i = 0; i < EAUDIO_CHANNELS; ++i) {
    // Only busy channels take the flag, so pausing an idle channel has no effect on it.
    if ((channel < 0 || channel == i) && channelChunk_[i]) channelPaused_[i] = true;
  }
}

void EFakeAudioBackend::Resume(int32_t channel) {
  calls_.push_back({"resume", channel});
  for (int32_t i = 0; i < EAUDIO_CHANNELS; ++i) {
    // The flag is cleared on every matching channel, busy or not.
    if (channel < 0 || channel == i) channelPaused_[i] = false;
  }
}

void EFakeAudioBackend::Halt(int32_t channel) {
  calls_.push_back({"halt", channel});
  // Halt is Finish plus a record; Finish alone records nothing, so a test can end sounds without
  // adding to Calls.
  Finish(channel);
}

const char* EFakeAudioBackend::LastError() { return error_.c_str(); }

void EFakeAudioBackend::Finish(int32_t channel) {
  for (int32_t i = 0; i < EAUDIO_CHANNELS; ++i) {
    if (channel < 0 || channel == i) {
      channelChunk_[i] = nullptr;
      channelPaused_[i] = false;
    }
  }
}

int32_t EFakeAudioBackend::CountCalls(const std::string& op) const {
  return static_cast<int32_t>(
      std::count_if(calls_.begin(), calls_.end(), [&op](const Call& c) { return c.op == op; }));
}

int32_t EFakeAudioBackend::LiveChunks() const { return static_cast<int32_t>(chunks_.size()); }
