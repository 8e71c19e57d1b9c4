// Sound effects against the audio back end's recording fake: the speaker's
// device handling, the shared byte cache, and channels that really belong
// to the sound that started them.
#include "resources/sound.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/result_codes.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "resources/resource_set.h"
#include "tests/support/temp_dir.h"
#include "tools/respack/archive_writer.h"

namespace {

// These three ids lie inside the archive SetUp builds, which spans 40000 to 40003.
constexpr uint32_t kClick = 40001;
constexpr uint32_t kChime = 40002;
constexpr uint32_t kNotWav = 40003;
// Lies outside every registered archive, so no archive is asked for it.
constexpr uint32_t kOutsideEveryArchive = 50000;

// 44 bytes that begin with "RIFF". The fill byte keeps CLICK and CHIME distinct. The fake decodes
// these, while BROKEN's bytes are refused (see LoadFailures).
std::string Wav(char fill) { return "RIFF" + std::string(40, fill); }

// Builds a small sound archive in a temporary file, registers it as the sound resources and opens
// a 22050 Hz, 16-bit speaker on the recording fake. TearDown undoes all of this.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake is installed before the speaker opens, so the device's init and open land on it
    // rather than on a real back end.
    ESetAudioBackend(&audio_);
    tovali::respack::ArchivePlan plan;
    // The manifest takes the smallest id. CHIME's fifth field asks for packing, so loads of it go
    // through the unpacking path while CLICK is stored raw.
    plan.entries = {{40000, "[main]", "INI", "manifest"},
                    {kClick, Wav('c'), "WAV", "CLICK"},
                    {kChime, Wav('h'), "WAV", "CHIME", true},
                    {kNotWav, "these bytes are not a sample", "WAV", "BROKEN"}};
    std::string bytes, error;
    ASSERT_TRUE(tovali::respack::BuildArchive(plan, &bytes, &error)) << error;
    const std::string path = tovali::test::WriteTempFile("Sound.erc", bytes);
    ASSERT_GE(resources_.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0), 0);
    SetSoundResources(&resources_);
    ASSERT_EQ(speaker_.Open(22050, 16, 0, 0, 0), 0);
    SetSoundSpeaker(&speaker_);
    // Clears the calls recorded during setup (init, open, volume), so the counts in each test
    // cover only that test.
    audio_.ClearCalls();
  }
  // Caches are freed first so no record outlives the test, and file faults are cleared so none
  // reach the next test. The fake is detached last because closing the speaker still calls it.
  void TearDown() override {
    FreeSoundCaches();
    EFileFaults::Clear();
    SetSoundSpeaker(nullptr);
    SetSoundResources(nullptr);
    speaker_.Close();
    ESetAudioBackend(nullptr);
  }

  // From here on every read of the archive fails, so a load that still
  // succeeds took its bytes from the cache.
  void RefuseArchiveReads() { EFileFaults::FailNext(EFileOp::Read, 1000, "Sound.erc"); }

  // Scans the recorded calls in order and keeps the last volume set on the given channel. Returns
  // -1 when none was.
  int32_t LastVolume(int32_t channel) const {
    int32_t volume = -1;
    for (const auto& call : audio_.Calls()) {
      if (call.op == "volume" && call.a == channel) volume = static_cast<int32_t>(call.b);
    }
    return volume;
  }

  EFakeAudioBackend audio_;
  CeResource resources_;
  hssSpeaker speaker_;
};

// The first load reads the archive and caches the bytes. The second runs with reads refused, so it
// can succeed only from the cache.
TEST_F(SoundTest, TwoLoadsOfOneIdReadTheArchiveOnce) {
  {
    CePlaySound first;
    ASSERT_EQ(first.Load(kClick, 0), 0);
    RefuseArchiveReads();
    CePlaySound second;
    ASSERT_EQ(second.Load(kClick, 0), 0);
    EXPECT_EQ(EFileFaults::Injected(), 0u) << "the second load read nothing";
    ASSERT_NE(GetEffectCache().Get(kClick), nullptr);
    EXPECT_EQ(GetEffectCache().Get(kClick)->refCount, 2);
    // The cache shares bytes, but each loaded sound holds its own decoded chunk in the fake.
    EXPECT_EQ(audio_.LiveChunks(), 2) << "each sound decodes its own sample";
  }
  EXPECT_EQ(audio_.LiveChunks(), 0) << "destruction frees the decoded samples";
  SCACHE_DATA* record = GetEffectCache().Get(kClick);
  // Sounds leaving scope drop the count to 0 but keep the record. The third load then succeeds
  // without reading and raises the count back to 1.
  ASSERT_NE(record, nullptr) << "the bytes stay for the next user";
  EXPECT_EQ(record->refCount, 0);
  CePlaySound third;
  EXPECT_EQ(third.Load(kClick, 0), 0);
  EXPECT_EQ(EFileFaults::Injected(), 0u);
  EXPECT_EQ(record->refCount, 1);
}

// Unload(1) removes the cache record only when the last user of the id leaves.
TEST_F(SoundTest, UnloadWithDropFreesTheRecordOfTheLastUser) {
  CePlaySound a, b;
  ASSERT_EQ(a.Load(kChime, 0), 0);
  ASSERT_EQ(b.Load(kChime, 0), 0);
  a.Unload(1);
  ASSERT_NE(GetEffectCache().Get(kChime), nullptr) << "b still uses it";
  b.Unload(1);
  EXPECT_EQ(GetEffectCache().Get(kChime), nullptr);
  EXPECT_FALSE(b.IsLoaded());
  EXPECT_EQ(b.GetId(), kChime) << "the id stays for a reload";
  RefuseArchiveReads();
  // Load(0, …) reloads the stored id. With the record gone and reads refused it returns 2, the
  // code for a failed archive read.
  EXPECT_EQ(b.Load(0, 0), 2) << "the reload has to read the archive again";
}

// A second argument of 1 only stores the id. The later Load(0, 0) does the actual load, and a
// further one finds it already loaded.
TEST_F(SoundTest, DeferredLoadStoresTheIdOnly) {
  CePlaySound sound;
  EXPECT_EQ(sound.Load(kClick, 1), 0);
  EXPECT_FALSE(sound.IsLoaded());
  EXPECT_EQ(audio_.CountCalls("load"), 0);
  EXPECT_EQ(sound.Load(0, 0), 0);
  EXPECT_TRUE(sound.IsLoaded());
  EXPECT_EQ(sound.Load(0, 0), 0) << "loading again changes nothing";
  EXPECT_EQ(audio_.CountCalls("load"), 1);

  CePlaySound none;
  EXPECT_EQ(none.Load(0, 0), 0) << "no id: nothing to load";
  EXPECT_FALSE(none.IsLoaded());
}

// Codes by cause: CE_E_FAIL for an id no archive holds and for missing resources, -1 for bytes
// that do not decode, 2 for a failed read. The last two leave the cache empty.
TEST_F(SoundTest, LoadFailures) {
  CePlaySound outside;
  EXPECT_EQ(outside.Load(kOutsideEveryArchive, 0), CE_E_FAIL);

  CePlaySound broken;
  EXPECT_EQ(broken.Load(kNotWav, 0), -1);
  EXPECT_FALSE(broken.IsLoaded());
  EXPECT_EQ(GetEffectCache().Get(kNotWav), nullptr) << "undecodable bytes are not cached";

  CePlaySound unreadable;
  RefuseArchiveReads();
  EXPECT_EQ(unreadable.Load(kClick, 0), 2);
  EXPECT_EQ(GetEffectCache().GetSize(), 0);

  SetSoundResources(nullptr);
  CePlaySound noResources;
  EXPECT_EQ(noResources.Load(kClick, 0), CE_E_FAIL);
}

// The first free channel is 0. A second Play on a playing sound makes no new play call. Stop fails
// once nothing is playing.
TEST_F(SoundTest, PlayRemembersItsChannelAndStopStopsIt) {
  CePlaySound sound;
  EXPECT_EQ(sound.Stop(), CE_E_FAIL) << "never played";
  ASSERT_EQ(sound.Load(kClick, 0), 0);
  EXPECT_EQ(sound.Play(1, 50), 0) << "a started sound reports success";
  EXPECT_EQ(sound.GetChannel(), 0);
  EXPECT_TRUE(sound.IsPlaying());
  EXPECT_EQ(sound.Play(1, 50), 0);
  EXPECT_EQ(audio_.CountCalls("play"), 1) << "a playing sound is not started twice";

  EXPECT_EQ(sound.Stop(), 0);
  EXPECT_EQ(audio_.Playing(0), 0) << "stop reaches the channel";
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_EQ(sound.Stop(), CE_E_FAIL);

  EXPECT_EQ(sound.Play(1, 50), 0);
  // Once the fake ends playback, IsPlaying turns false and the channel reads -1, so a later Stop
  // cannot reach a channel that another sound may now hold.
  audio_.Finish(-1);
  EXPECT_FALSE(sound.IsPlaying()) << "played out";
  EXPECT_EQ(sound.GetChannel(), -1);
}

// CLICK's channel is finished and then reused by CHIME. After that, every control of CLICK must
// fail or do nothing rather than act on CHIME's channel.
TEST_F(SoundTest, AChannelTakenOverByAnotherSoundIsLeftAlone) {
  CePlaySound click, chime;
  ASSERT_EQ(click.Load(kClick, 0), 0);
  ASSERT_EQ(chime.Load(kChime, 0), 0);
  ASSERT_EQ(click.Play(1, 64), 0);
  audio_.Finish(0);
  ASSERT_EQ(chime.Play(1, 64), 0);
  ASSERT_EQ(chime.GetChannel(), 0) << "the freed channel is reused";
  audio_.ClearCalls();

  EXPECT_FALSE(click.IsPlaying());
  EXPECT_EQ(click.Pause(), CE_E_FAIL);
  click.SetVolume(10);
  EXPECT_EQ(click.Stop(), CE_E_FAIL) << "the click had already forgotten the channel";
  EXPECT_EQ(audio_.CountCalls("halt") + audio_.CountCalls("pause") + audio_.CountCalls("volume"), 0);
  EXPECT_TRUE(chime.IsPlaying());
}

// Pause and Resume fail before any Play. A Play on a paused sound unpauses it instead of issuing a
// second play call.
TEST_F(SoundTest, PauseAndResume) {
  CePlaySound sound;
  ASSERT_EQ(sound.Load(kClick, 0), 0);
  EXPECT_EQ(sound.Pause(), CE_E_FAIL);
  EXPECT_EQ(sound.Resume(), CE_E_FAIL);
  ASSERT_EQ(sound.Play(1, 40), 0);
  EXPECT_EQ(sound.Resume(), CE_E_FAIL) << "not paused";
  EXPECT_EQ(sound.Pause(), 0);
  EXPECT_EQ(audio_.Paused(0), 1);
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_EQ(sound.Play(1, 40), 0) << "play resumes a paused sound";
  EXPECT_EQ(audio_.CountCalls("play"), 1);
  EXPECT_EQ(audio_.Paused(0), 0);
  EXPECT_TRUE(sound.IsPlaying());
}

TEST_F(SoundTest, VolumesAreAShareOfTheMasterVolume) {
  struct Case {
    int32_t master;
    int32_t volume;
    int32_t channelVolume;
  };
  // Channel volume comes out as volume × master / 32, held to 128. For example, 50 at master 64
  // gives 100, and 99 at master 64 gives 198, which is held to 128.
  const Case cases[] = {{64, 64, 128}, {64, 50, 100}, {32, 64, 64}, {32, 50, 50}, {0, 64, 0}, {64, 99, 128}};
  for (const Case& c : cases) {
    speaker_.SetVolume(c.master);
    CePlaySound sound;
    ASSERT_EQ(sound.Load(kClick, 0), 0);
    ASSERT_EQ(sound.Play(1, c.volume), 0);
    EXPECT_EQ(LastVolume(sound.GetChannel()), c.channelVolume) << c.master << " " << c.volume;
    sound.Stop();
  }
  speaker_.SetVolume(64);
  CePlaySound sound;
  ASSERT_EQ(sound.Load(kClick, 0), 0);
  ASSERT_EQ(sound.Play(1, 50), 0);
  // At master 64, a share of 20 becomes channel volume 40 at once. GetVolume(1) still reports the
  // share, not the channel value.
  sound.SetVolume(20);
  EXPECT_EQ(LastVolume(0), 40) << "a playing sound changes at once";
  EXPECT_EQ(sound.GetVolume(1), 20);
}

TEST_F(SoundTest, ChangingTheMasterVolumeKeepsEachSoundsShare) {
  speaker_.SetVolume(64);
  CePlaySound quiet, loud;
  ASSERT_EQ(quiet.Load(kClick, 0), 0);
  ASSERT_EQ(loud.Load(kChime, 0), 0);
  ASSERT_EQ(quiet.Play(1, 16), 0);
  ASSERT_EQ(loud.Play(1, 64), 0);
  ASSERT_NE(quiet.GetChannel(), loud.GetChannel());
  // Each channel is rescaled from its stored share: 16 at master 32 gives 16, 64 gives 64, and 16
  // gives 32 again back at master 64.
  speaker_.SetVolume(32);
  EXPECT_EQ(LastVolume(quiet.GetChannel()), 16) << "a quarter of the new master volume";
  EXPECT_EQ(LastVolume(loud.GetChannel()), 64);
  speaker_.SetVolume(64);
  EXPECT_EQ(LastVolume(quiet.GetChannel()), 32);
  EXPECT_EQ(quiet.GetVolume(1), 16);
}

// Play needs a loaded sample, a speaker set through SetSoundSpeaker and an open device. Each case
// fails with no play call made.
TEST_F(SoundTest, NothingPlaysWithoutSpeakerOrSample) {
  CePlaySound unloaded;
  EXPECT_EQ(unloaded.Play(1, 50), CE_E_FAIL);
  CePlaySound sound;
  ASSERT_EQ(sound.Load(kClick, 0), 0);
  SetSoundSpeaker(nullptr);
  EXPECT_EQ(sound.Play(1, 50), CE_E_FAIL);
  EXPECT_FALSE(sound.IsPlaying());
  SetSoundSpeaker(&speaker_);
  speaker_.Close();
  EXPECT_EQ(sound.Play(1, 50), CE_E_FAIL) << "a closed device plays nothing";
  EXPECT_EQ(audio_.CountCalls("play"), 0);
}

TEST_F(SoundTest, SpeakerOpensTheDeviceOnce) {
  speaker_.Close();
  EXPECT_FALSE(audio_.IsInitialised()) << "close ends the audio subsystem";
  audio_.ClearCalls();

  hssSpeaker speaker;
  // A 12-bit request fails after init, and the subsystem is quit again, so exactly two calls are
  // recorded.
  EXPECT_EQ(speaker.Open(22050, 12, 0, 0, 0), -1);
  ASSERT_EQ(audio_.Calls().size(), 2u);
  EXPECT_EQ(audio_.Calls()[0].op, "init");
  EXPECT_EQ(audio_.Calls()[1].op, "quit") << "the subsystem is not left open";
  EXPECT_FALSE(speaker.IsOpen());

  // With the fake refusing signed 16-bit output, a 16-bit Open fails outright. Only a fresh call
  // asking for 8 bits opens, and it opens as unsigned 8-bit.
  audio_.FailOpenFormat(EAUDIO_S16LSB);
  EXPECT_EQ(speaker.Open(22050, 16, 0, 0, 0), -1);
  EXPECT_EQ(speaker.Open(22050, 8, 0, 0, 0), 0) << "8 bits when 16 are refused";
  EXPECT_EQ(audio_.Calls().back().b, EAUDIO_U8);
  speaker.Close();
  audio_.FailOpenFormat(0);

  audio_.ClearCalls();
  ASSERT_EQ(speaker.Open(22050, 16, 0, 0, 0), 0);
  const auto& open = audio_.Calls().back();
  EXPECT_EQ(open.op, "open");
  EXPECT_EQ(open.a, 22050);
  EXPECT_EQ(open.b, EAUDIO_S16LSB);
  EXPECT_EQ(open.c, 2);
  EXPECT_EQ(open.d, 256);
  // A second Open on an open speaker returns -1 without touching the device.
  EXPECT_EQ(speaker.Open(22050, 16, 0, 0, 0), -1) << "already open";
  speaker.Close();
}

// Master 64 sets every channel to 128; the first and the last channel are checked. Closing resets
// the reported master volume to 32.
TEST_F(SoundTest, MasterVolume) {
  speaker_.SetVolume(64);
  EXPECT_EQ(audio_.Calls().back().op, "volume");
  EXPECT_EQ(LastVolume(0), 128);
  EXPECT_EQ(LastVolume(hssSpeaker::kChannels - 1), 128);
  EXPECT_EQ(speaker_.GetVolume(), 64);
  speaker_.SetVolume(24);
  EXPECT_EQ(speaker_.GetVolume(), 24);
  speaker_.Close();
  EXPECT_EQ(speaker_.GetVolume(), 32);
  audio_.ClearCalls();
  speaker_.SetVolume(10);
  // A closed speaker sends no volume calls and reports a music volume of 0.
  EXPECT_EQ(audio_.CountCalls("volume"), 0) << "nothing while closed";
  EXPECT_EQ(speaker_.GetMusicVolume(), 0);
}

// A speaker that was never opened resumes with 0, and Suspend on it records no state and makes no
// calls.
TEST_F(SoundTest, SuspendAndResume) {
  hssSpeaker speaker;
  EXPECT_EQ(speaker.Resume(), 0);
  speaker.Suspend();
  EXPECT_FALSE(speaker.IsSuspended()) << "suspending a closed device marks nothing";
  EXPECT_EQ(audio_.Calls().size(), 0u);

  speaker_.SetVolume(40);
  // Suspend closes the device but remembers that it was suspended. Resume reopens it at the stored
  // rate and reapplies master 40, which shows as channel volume 80.
  speaker_.Suspend();
  EXPECT_FALSE(speaker_.IsOpen());
  EXPECT_TRUE(speaker_.IsSuspended());
  EXPECT_FALSE(audio_.IsOpen());
  audio_.ClearCalls();
  EXPECT_EQ(speaker_.Resume(), 0);
  EXPECT_TRUE(speaker_.IsOpen());
  EXPECT_EQ(audio_.Calls()[1].a, 22050);
  EXPECT_EQ(speaker_.GetVolume(), 40) << "the player's volume survives a minimise";
  EXPECT_EQ(audio_.Calls().back().b, 80);
}

// Records are kept sorted by id compared as unsigned, so 0xF0000000 sorts last. Null and duplicate
// adds fail, and the first record for an id stays.
TEST_F(SoundTest, DataCacheKeepsIdsSortedAndTheFirstRecord) {
  CeDataCache cache;
  const uint32_t keys[] = {30, 10, 0xF0000000u, 20};
  for (uint32_t key : keys) EXPECT_TRUE(cache.Add(new SCACHE_DATA{key, nullptr, 0, 0}, key));
  EXPECT_FALSE(cache.Add(nullptr, 40));
  SCACHE_DATA* first = cache.Get(20);
  SCACHE_DATA duplicate{20, nullptr, 0, 0};
  // The duplicate is refused, so the cache never holds this stack record.
  EXPECT_FALSE(cache.Add(&duplicate, 20));
  EXPECT_EQ(cache.Get(20), first);
  EXPECT_EQ(cache.Find(10), 0);
  EXPECT_EQ(cache.Find(20), 1);
  EXPECT_EQ(cache.Find(30), 2);
  EXPECT_EQ(cache.Find(0xF0000000u), 3) << "ids compare unsigned";
  EXPECT_EQ(cache.Find(0), -1);
  EXPECT_EQ(cache.Find(25), -1);
  // Removal shifts the later records down one index. Removing an id the cache lacks leaves its
  // size unchanged.
  cache.Remove(20, true);
  EXPECT_EQ(cache.Find(30), 1);
  cache.Remove(99, true);
  EXPECT_EQ(cache.GetSize(), 3);
}

TEST_F(SoundTest, FreeSoundCachesLeavesLoadedSoundsTheirBytes) {
  // The caches are emptied while sounds are still loaded (the framework shuts
  // down before every owner is gone): their records must stay valid until
  // they unload, then be freed once (ASan and LeakSanitizer check both).
  CePlaySound kept, other;
  ASSERT_EQ(kept.Load(kClick, 0), 0);
  ASSERT_EQ(other.Load(kClick, 0), 0);
  ASSERT_EQ(kept.LoadMusic(kChime, 0), 0);
  // Both caches are emptied while kept and other still use their records; those records must stay
  // valid until the sounds unload.
  FreeSoundCaches();
  EXPECT_EQ(GetEffectCache().GetSize(), 0);
  EXPECT_EQ(GetMusicCache().GetSize(), 0);
  other.Unload(1);
  CePlaySound later;
  // With the cache empty, this load reads the archive and creates a new record distinct from the
  // orphaned one.
  ASSERT_EQ(later.Load(kClick, 0), 0) << "a new load reads the archive again";
  EXPECT_EQ(GetEffectCache().GetSize(), 1);
  // UnloadAll(1, 1) frees kept's effect and music records. The cache keeps later's record, which
  // must still play below.
  kept.UnloadAll(1, 1);
  EXPECT_EQ(GetEffectCache().GetSize(), 1) << "the freed record was not the cached one";
  EXPECT_EQ(later.Play(1, 50), 0);
}

TEST_F(SoundTest, FreeSoundCachesEmptiesBoth) {
  CePlaySound sound;
  ASSERT_EQ(sound.Load(kClick, 0), 0);
  ASSERT_EQ(sound.LoadMusic(kChime, 0), 0);
  EXPECT_EQ(GetMusicCache().GetSize(), 1);
  // Everything is unloaded before the caches are freed; this is the ordinary shutdown order.
  sound.UnloadAll(0, 0);
  FreeSoundCaches();
  EXPECT_EQ(GetEffectCache().GetSize(), 0);
  EXPECT_EQ(GetMusicCache().GetSize(), 0);
}

TEST_F(SoundTest, MusicNeverPlaysOnThisDevice) {
  CePlaySound sound;
  ASSERT_EQ(sound.LoadMusic(kChime, 0), 0);
  // PlayMusic returns 0, yet no play call is made and IsMusicPlaying stays false. StopMusic then
  // succeeds once and fails on the second call.
  EXPECT_EQ(sound.PlayMusic(1, 64), 0);
  EXPECT_FALSE(sound.IsMusicPlaying());
  EXPECT_EQ(audio_.CountCalls("play"), 0);
  EXPECT_EQ(sound.StopMusic(), 0);
  EXPECT_EQ(sound.StopMusic(), CE_E_FAIL);
}

}  // namespace
