// The keyed effect and music lists, on the audio back end's fake.
#include "resources/music_mixer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/result_codes.h"
#include "platform/audio.h"
#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "resources/resource_set.h"
#include "resources/sound.h"
#include "tests/support/temp_dir.h"
#include "tools/respack/archive_writer.h"
#include "tools/respack/record_image.h"

namespace {

// Ids of the two sound entries that SetUp writes into the test archive; the tests use 50000 as an
// id that the archive does not hold.
constexpr uint32_t kTick = 40001;
constexpr uint32_t kBell = 40002;

// Each test gets a fresh archive and a speaker, both registered globally before the body runs. The
// archive holds an INI entry and the two WAV entries.
class MusicMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The back end is installed before the speaker opens, so Open and every later play call reach
    // audio_, whose calls the music test counts.
    ESetAudioBackend(&audio_);
    tovali::respack::ArchivePlan plan;
    plan.entries = {{40000, "[main]", "INI", "manifest"},
                    {kTick, "RIFF" + std::string(20, 't'), "WAV", "TICK"},
                    {kBell, "RIFF" + std::string(20, 'b'), "WAV", "BELL"}};
    std::string bytes, error;
    ASSERT_TRUE(tovali::respack::BuildArchive(plan, &bytes, &error)) << error;
    const std::string path = tovali::test::WriteTempFile("Sound.erc", bytes);
    // AddArchive answers the archive's index, or a negative value when the open fails. The path is
    // widened byte by byte.
    ASSERT_GE(resources_.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0), 0);
    SetSoundResources(&resources_);
    // The speaker must open with result 0 before it is handed to the sound code.
    ASSERT_EQ(speaker_.Open(22050, 16, 0, 0, 0), 0);
    SetSoundSpeaker(&speaker_);
  }
  // TearDown runs in reverse order: caches are freed while speaker and resources are still set,
  // and the global pointers are cleared before the objects they point at are closed.
  void TearDown() override {
    FreeSoundCaches();
    SetSoundSpeaker(nullptr);
    SetSoundResources(nullptr);
    speaker_.Close();
    ESetAudioBackend(nullptr);
  }

  // A layout section from ini text.
  const SIniSectionInfo* Section(const std::string& text, const char* name) {
    tovali::respack::IniDocument document;
    std::string image, error;
    EXPECT_TRUE(tovali::respack::ParseIniText(text, nullptr, &document, &error)) << error;
    EXPECT_TRUE(tovali::respack::BuildRecordImage(document, {}, &image, &error)) << error;
    auto* copy = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(image.size())));
    std::memcpy(copy, image.data(), image.size());
    EXPECT_GE(parser_.AddFileFromMemory(copy, static_cast<int32_t>(image.size()), L"layout", 255), 0);
    return parser_.FindSection(name);
  }

  EFakeAudioBackend audio_;
  CeResource resources_;
  hssSpeaker speaker_;
  CeIniParser parser_;
};

// A null section yields null. A section without soundRCID still appends an effect, with id 0 and
// the default volume 64. A section with soundRCID loads the sound at its sound_vol.
TEST_F(MusicMixerTest, SectionDefaults) {
  CeMusicMixer mixer;
  EXPECT_EQ(mixer.AddEffectFromSection(1, nullptr, 0), nullptr);
  const SIniSectionInfo* empty = Section("[quiet]\nother = 1\n", "quiet");
  ASSERT_NE(empty, nullptr);
  CePlaySound* none = mixer.AddEffectFromSection(7, empty, 0);
  ASSERT_NE(none, nullptr) << "no id: nothing to load, still appended";
  EXPECT_EQ(none->GetId(), 0u);
  EXPECT_EQ(none->GetVolume(0), 64);
  EXPECT_EQ(mixer.GetEffectCount(), 1);

  const SIniSectionInfo* named = Section("[bell]\nsoundRCID = 40002\nsound_vol = 20\n", "bell");
  CePlaySound* bell = mixer.AddEffectFromSection(8, named, 0);
  ASSERT_NE(bell, nullptr);
  EXPECT_TRUE(bell->IsLoaded());
  EXPECT_EQ(bell->GetVolume(0), 20);
}

// Id 50000 is in no archive, so the load fails and nothing is appended. Playing from the then
// empty list fails.
TEST_F(MusicMixerTest, FailedLoadsAddNothing) {
  CeMusicMixer mixer;
  EXPECT_EQ(mixer.AddEffect(1, 50000, 0, 64), nullptr);
  EXPECT_EQ(mixer.GetEffectCount(), 0);
  EXPECT_EQ(mixer.PlayEffect(1, 1, 0, 0), CE_E_FAIL) << "empty list";
}

// PlayEffect's third argument set to 1 unloads the effects it stops. Its fourth argument set to 1
// reloads the chosen effect before playing.
TEST_F(MusicMixerTest, PlayingOneEffectStopsTheOthers) {
  CeMusicMixer mixer;
  CePlaySound* tick = mixer.AddEffect(1, kTick, 0, 10);
  CePlaySound* bell = mixer.AddEffect(2, kBell, 0, 10);
  ASSERT_NE(tick, nullptr);
  ASSERT_NE(bell, nullptr);
  EXPECT_EQ(mixer.PlayEffect(1, 1, 0, 0), 0);
  EXPECT_TRUE(tick->IsPlaying());
  EXPECT_EQ(tick->GetVolume(0), 64) << "plays at 64 whatever it was added with";

  EXPECT_EQ(mixer.PlayEffect(2, 1, 1, 0), 0);
  EXPECT_FALSE(tick->IsPlaying());
  EXPECT_FALSE(tick->IsLoaded()) << "unloaded with the flag";
  EXPECT_TRUE(bell->IsPlaying());

  EXPECT_EQ(mixer.PlayEffect(1, 1, 0, 1), 0) << "reloaded before playing";
  EXPECT_TRUE(tick->IsLoaded());
  EXPECT_TRUE(tick->IsPlaying());
  EXPECT_FALSE(bell->IsPlaying());

  // Key 9 matches nothing, yet tick was already stopped before the lookup failed.
  EXPECT_EQ(mixer.PlayEffect(9, 1, 0, 0), CE_E_FAIL);
  EXPECT_FALSE(tick->IsPlaying()) << "an unknown key has already stopped the others";
}

// StopEffect with second argument 1 stops and unloads. StopMusic fails because this mixer's music
// list is empty.
TEST_F(MusicMixerTest, StopByKey) {
  CeMusicMixer mixer;
  CePlaySound* tick = mixer.AddEffect(1, kTick, 0, 64);
  ASSERT_EQ(mixer.PlayEffect(1, 1, 0, 0), 0);
  EXPECT_EQ(mixer.StopEffect(3, 0), CE_E_FAIL);
  EXPECT_EQ(mixer.StopEffect(1, 1), 0);
  EXPECT_FALSE(tick->IsPlaying());
  EXPECT_FALSE(tick->IsLoaded());
  EXPECT_EQ(mixer.StopMusic(1, 0), CE_E_FAIL);
}

// Music added from musicRCID is listed with volume 64. PlayMusic answers 0 but starts nothing, and
// no play call reaches the back end.
TEST_F(MusicMixerTest, MusicIsKeptButNeverStarted) {
  CeMusicMixer mixer;
  const SIniSectionInfo* section = Section("[theme]\nmusicRCID = 40001\n", "theme");
  CePlaySound* theme = mixer.AddMusicFromSection(4, section, 0);
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->GetMusicVolume(0), 64);
  EXPECT_EQ(mixer.PlayMusic(4, 1, 0, 0), 0);
  EXPECT_FALSE(theme->IsMusicPlaying());
  EXPECT_EQ(audio_.CountCalls("play"), 0);
  EXPECT_EQ(mixer.StopMusic(4, 1), 0);
  mixer.DeleteAll();
  EXPECT_EQ(mixer.GetMusicCount(), 0);
}

}  // namespace
