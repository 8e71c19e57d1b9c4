// The audio back ends: the recording fake and SDL2_mixer on SDL's dummy
// driver (the test runner sets SDL_AUDIODRIVER=dummy).
#include "platform/audio.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/debug.h"

namespace {

// A short mono 8-bit WAV file.
std::vector<uint8_t> Wav(uint32_t samples) {
  std::vector<uint8_t> bytes;
  auto put32 = [&bytes](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&bytes](uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&bytes](const char* t) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  put32(36 + samples);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(22050);
  put32(22050);
  put16(1);
  put16(8);
  tag("data");
  put32(samples);
  for (uint32_t i = 0; i < samples; ++i) bytes.push_back(static_cast<uint8_t>(128 + (i % 16) * 4));
  return bytes;
}

TEST(FakeAudio, RecordsCallsAndTracksChannels) {
  EFakeAudioBackend fake;
  ESetAudioBackend(&fake);
  EAudioBackend& audio = EGetAudioBackend();
  ASSERT_EQ(&audio, &fake);
  std::vector<uint8_t> wav = Wav(100);

  EAudioChunk* chunk = audio.LoadWav(wav.data(), static_cast<uint32_t>(wav.size()));
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(audio.PlayChannel(chunk), -1) << "not open yet";
  ASSERT_EQ(audio.InitAudio(), 0);
  ASSERT_EQ(audio.OpenAudio(22050, EAUDIO_S16LSB, 2, 256), 0);
  for (int32_t i = 0; i < EAUDIO_CHANNELS; ++i) EXPECT_EQ(audio.PlayChannel(chunk), i);
  EXPECT_EQ(audio.PlayChannel(chunk), -1) << "no free channel is silence";
  EXPECT_EQ(audio.Playing(-1), EAUDIO_CHANNELS);
  fake.Finish(3);
  EXPECT_EQ(audio.Playing(3), 0);
  EXPECT_EQ(audio.PlayChannel(chunk), 3) << "the freed channel is reused";

  audio.Pause(-1);
  EXPECT_EQ(audio.Paused(-1), EAUDIO_CHANNELS);
  audio.Resume(2);
  EXPECT_EQ(audio.Paused(2), 0);
  EXPECT_EQ(audio.Paused(1), 1);
  audio.Halt(1);
  EXPECT_EQ(audio.Playing(1), 0);
  EXPECT_EQ(audio.Paused(1), 0);

  EXPECT_EQ(audio.Volume(-1, 64), 128);
  EXPECT_EQ(audio.Volume(5, -1), 64) << "-1 only asks";
  EXPECT_EQ(audio.Volume(5, 500), 64);
  EXPECT_EQ(audio.Volume(5, -1), 128) << "clamped";

  // Freeing a playing chunk stops it; closing stops everything.
  audio.FreeChunk(chunk);
  EXPECT_EQ(audio.Playing(-1), 0);
  EXPECT_EQ(fake.LiveChunks(), 0);
  audio.CloseAudio();
  audio.QuitAudio();

  EXPECT_EQ(fake.CountCalls("play"), EAUDIO_CHANNELS + 3);
  ASSERT_EQ(fake.CountCalls("open"), 1);
  for (const EFakeAudioBackend::Call& call : fake.Calls()) {
    if (call.op == "open") {
      EXPECT_EQ(call.a, 22050);
      EXPECT_EQ(call.b, EAUDIO_S16LSB);
      EXPECT_EQ(call.c, 2);
      EXPECT_EQ(call.d, 256);
    }
    if (call.op == "load") {
      EXPECT_EQ(call.a, static_cast<int64_t>(wav.size()));
    }
  }
  ESetAudioBackend(nullptr);
}

TEST(FakeAudio, FailsWhereTheTestAsks) {
  EFakeAudioBackend fake;
  fake.FailOpenFormat(EAUDIO_S16LSB);
  EXPECT_NE(fake.OpenAudio(22050, EAUDIO_S16LSB, 2, 256), 0);
  EXPECT_FALSE(fake.IsOpen());
  EXPECT_EQ(fake.OpenAudio(22050, EAUDIO_U8, 2, 256), 0) << "the 8-bit fall-back";
  fake.FailInit(true);
  EXPECT_NE(fake.InitAudio(), 0);
  EXPECT_STRNE(fake.LastError(), "");
  EXPECT_EQ(fake.LoadWav("not a wav file", 14), nullptr);
  EXPECT_EQ(fake.LoadWav(nullptr, 0), nullptr);
}

TEST(SdlAudio, PlaysOnTheDummyDriver) {
  std::unique_ptr<EAudioBackend> audio = ECreateSdlAudioBackend();
  ASSERT_EQ(audio->InitAudio(), 0) << audio->LastError();
  ASSERT_EQ(audio->OpenAudio(22050, EAUDIO_S16LSB, 2, 256), 0) << audio->LastError();
  std::vector<uint8_t> wav = Wav(22050);
  EAudioChunk* chunk = audio->LoadWav(wav.data(), static_cast<uint32_t>(wav.size()));
  ASSERT_NE(chunk, nullptr) << audio->LastError();
  int32_t channel = audio->PlayChannel(chunk);
  ASSERT_GE(channel, 0);
  EXPECT_EQ(audio->Playing(channel), 1);
  audio->Halt(channel);
  EXPECT_EQ(audio->Playing(channel), 0);
  std::vector<uint8_t> damaged(wav.begin(), wav.begin() + 30);
  EXPECT_EQ(audio->LoadWav(damaged.data(), static_cast<uint32_t>(damaged.size())), nullptr);
  audio->FreeChunk(chunk);
  audio->CloseAudio();
  audio->QuitAudio();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// SDL's own view of its output devices, so the tests see the device itself
// pause and close, not only the back end's word for it.
SDL_AudioStatus OutputStatus() {
  SDL_AudioStatus status = SDL_AUDIO_STOPPED;
  for (SDL_AudioDeviceID id = 1; id <= 16; ++id) {
    const SDL_AudioStatus each = SDL_GetAudioDeviceStatus(id);
    if (each == SDL_AUDIO_PLAYING || (each == SDL_AUDIO_PAUSED && status == SDL_AUDIO_STOPPED)) status = each;
  }
  return status;
}

// An idle output costs a thread mixing silence: it pauses once nothing has
// sounded for a while, closes after a long silence, and the next sound (or
// a resumed channel) wakes it. The sound also plays out on its own: the
// mixer consumes it.
TEST(SdlAudio, OutputPausesWhileSilentAndWakesForTheNextSound) {
  std::unique_ptr<EAudioBackend> audio = ECreateSdlAudioBackend();
  ASSERT_EQ(audio->InitAudio(), 0) << audio->LastError();
  ASSERT_EQ(audio->OpenAudio(22050, EAUDIO_S16LSB, 2, 256), 0) << audio->LastError();
  EXPECT_TRUE(audio->IsOutputPaused()) << "nothing plays yet";
  EXPECT_EQ(OutputStatus(), SDL_AUDIO_PAUSED);
  std::vector<uint8_t> wav = Wav(2205);
  EAudioChunk* chunk = audio->LoadWav(wav.data(), static_cast<uint32_t>(wav.size()));
  ASSERT_NE(chunk, nullptr) << audio->LastError();
  auto playOut = [&audio](int32_t channel) {
    for (int i = 0; i < 400 && audio->Playing(channel) != 0; ++i) SDL_Delay(5);
    return audio->Playing(channel);
  };

  const int32_t channel = audio->PlayChannel(chunk);
  ASSERT_GE(channel, 0);
  EXPECT_FALSE(audio->IsOutputPaused());
  EXPECT_EQ(OutputStatus(), SDL_AUDIO_PLAYING);
  EXPECT_EQ(playOut(channel), 0) << "a tenth of a second of sound plays out";
  for (int frame = 0; frame < 14; ++frame) audio->OnFrame();
  EXPECT_FALSE(audio->IsOutputPaused()) << "a short gap keeps the output running";
  audio->OnFrame();
  EXPECT_TRUE(audio->IsOutputPaused());
  EXPECT_EQ(OutputStatus(), SDL_AUDIO_PAUSED);

  // A long silence closes the mixer, which forgets its volumes; the next
  // sound opens it again in the same format, so the chunk loaded before
  // still plays, at the volume the game set.
  EXPECT_EQ(audio->Volume(channel, 40), 128);
  for (int frame = 0; frame < 150; ++frame) audio->OnFrame();
  EXPECT_TRUE(audio->IsOutputPaused());
  EXPECT_EQ(OutputStatus(), SDL_AUDIO_STOPPED) << "the device is closed";
  EXPECT_EQ(audio->Playing(-1), 0);
  EXPECT_EQ(audio->Volume(channel, -1), 40) << "kept while closed";
  ASSERT_EQ(audio->PlayChannel(chunk), channel) << audio->LastError();
  EXPECT_FALSE(audio->IsOutputPaused());
  EXPECT_EQ(OutputStatus(), SDL_AUDIO_PLAYING);
  EXPECT_EQ(audio->Volume(channel, 128), 40) << "the reopened mixer plays at the set volume";
  EXPECT_EQ(playOut(channel), 0) << "the reopened output plays the sound out";

  // A sound loaded while closed opens the output again, still paused.
  for (int frame = 0; frame < 200; ++frame) audio->OnFrame();
  EAudioChunk* later = audio->LoadWav(wav.data(), static_cast<uint32_t>(wav.size()));
  ASSERT_NE(later, nullptr) << audio->LastError();
  EXPECT_TRUE(audio->IsOutputPaused());
  audio->FreeChunk(later);

  // A paused channel is silence too, but closing the mixer would lose it:
  // the output only pauses, and resuming the channel wakes it.
  ASSERT_EQ(audio->PlayChannel(chunk), channel);
  audio->Pause(channel);
  for (int frame = 0; frame < 200; ++frame) audio->OnFrame();
  EXPECT_TRUE(audio->IsOutputPaused());
  EXPECT_EQ(OutputStatus(), SDL_AUDIO_PAUSED);
  EXPECT_EQ(audio->Playing(channel), 1) << "a long pause keeps the channel's place";
  EXPECT_EQ(audio->Paused(channel), 1);
  audio->Resume(channel);
  EXPECT_FALSE(audio->IsOutputPaused());
  EXPECT_EQ(OutputStatus(), SDL_AUDIO_PLAYING);
  audio->OnFrame();
  EXPECT_FALSE(audio->IsOutputPaused()) << "a sound is playing";

  EXPECT_EQ(audio->Volume(-1, 64), 128);
  EXPECT_EQ(audio->Volume(5, -1), 64) << "-1 only asks";
  EXPECT_EQ(audio->Volume(5, 500), 64);
  EXPECT_EQ(audio->Volume(5, -1), 128) << "clamped";

  audio->FreeChunk(chunk);
  EXPECT_EQ(audio->Playing(-1), 0) << "freeing a sound stops it";
  audio->CloseAudio();
  audio->QuitAudio();
}

// A sound loaded while no output is open (before the game opens it, while
// it is minimised) is checked at once and converted when an output opens;
// one that never was converted frees cleanly.
TEST(SdlAudio, SoundsLoadedBeforeTheOutputOpensPlayOnceItHas) {
  std::unique_ptr<EAudioBackend> audio = ECreateSdlAudioBackend();
  const std::vector<uint8_t> wav = Wav(2205);
  std::vector<uint8_t> copy = wav;
  EAudioChunk* early = audio->LoadWav(copy.data(), static_cast<uint32_t>(copy.size()));
  ASSERT_NE(early, nullptr);
  EAudioChunk* dropped = audio->LoadWav(wav.data(), static_cast<uint32_t>(wav.size()));
  ASSERT_NE(dropped, nullptr);
  const std::vector<uint8_t> damaged(wav.begin(), wav.begin() + 30);
  EXPECT_EQ(audio->LoadWav(damaged.data(), static_cast<uint32_t>(damaged.size())), nullptr)
      << "damaged bytes are refused as before";
  EXPECT_EQ(audio->PlayChannel(early), -1) << "no output yet";
  audio->FreeChunk(dropped);
  std::fill(copy.begin(), copy.end(), 0);  // the caller's bytes need not live on

  ASSERT_EQ(audio->InitAudio(), 0) << audio->LastError();
  ASSERT_EQ(audio->OpenAudio(22050, EAUDIO_S16LSB, 2, 256), 0) << audio->LastError();
  const int32_t channel = audio->PlayChannel(early);
  EXPECT_GE(channel, 0) << "converted when the output opened";
  audio->Halt(channel);

  audio->CloseAudio();
  EAudioChunk* closed = audio->LoadWav(wav.data(), static_cast<uint32_t>(wav.size()));
  ASSERT_NE(closed, nullptr) << "kept while closed";
  ASSERT_EQ(audio->OpenAudio(22050, EAUDIO_S16LSB, 2, 256), 0) << audio->LastError();
  EXPECT_GE(audio->PlayChannel(closed), 0);
  EXPECT_GE(audio->PlayChannel(early), 0) << "what was converted before still plays";
  audio->FreeChunk(closed);
  audio->FreeChunk(early);
  audio->CloseAudio();
  audio->QuitAudio();
}

TEST(SdlAudio, MissingSoundDeviceFallsBackToSilenceAndKeepsVideo) {
  // No such driver: as on a desktop without any sound device.
  setenv("SDL_AUDIODRIVER", "no-such-device", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EDebugSetEcho(false);
  EDebugClearCapture();
  std::unique_ptr<EAudioBackend> audio = ECreateSdlAudioBackend();
  EXPECT_EQ(audio->InitAudio(), 0);
  ASSERT_EQ(audio->OpenAudio(22050, EAUDIO_S16LSB, 2, 256), 0) << audio->LastError();
  audio->CloseAudio();
  ASSERT_EQ(audio->OpenAudio(22050, EAUDIO_S16LSB, 2, 256), 0) << "reopens after a minimise";
  audio->CloseAudio();
  audio->QuitAudio();
  std::vector<std::string> lines = EDebugCapturedLines();
  ASSERT_EQ(lines.size(), 1u) << "one warning";
  EXPECT_NE(lines[0].find("no sound device"), std::string::npos);
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "audio never closes the rest of SDL";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
