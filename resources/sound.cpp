// Sound effects over the platform's audio back end (see sound.h).
#include "resources/sound.h"

#include <cstring>
#include <new>
#include <string>

#include "foundation/result_codes.h"
#include "platform/audio.h"
#include "platform/debug.h"
#include "platform/memory.h"
#include "resources/damaged_resources.h"
#include "resources/res_file.h"
#include "resources/resource_set.h"

namespace {

// Master, channel, effect and music volumes all run 0..64; every setter clamps through
// ClampVolume, so -5 becomes 0 and 100 becomes 64.
constexpr int32_t kMaxVolume = 64;

// Set by SetSoundSpeaker and cleared by that speaker's destructor; samples use it to detach from
// channels before their chunk is freed.
hssSpeaker* g_pSpeaker = nullptr;
// The archive set LoadShared looks entries up in; without it every load returns CE_E_FAIL.
CeResource* g_pResources = nullptr;

int32_t ClampVolume(int32_t volume) { return volume < 0 ? 0 : volume > kMaxVolume ? kMaxVolume : volume; }

}  // namespace

// ---------------------------------------------------------------- samples

hssSound::hssSound() = default;

hssSound::~hssSound() {
  // A sample that never decoded has no chunk to detach or free.
  if (m_pChunk == nullptr) return;
  // A channel must not go on playing (or be asked about) freed sample data.
  if (g_pSpeaker != nullptr) g_pSpeaker->ForgetSound(this);
  EGetAudioBackend().FreeChunk(m_pChunk);
}

int hssSound::LoadFromMemory(const void* bytes, uint32_t size) {
  // On reload the old chunk is detached and freed before the new bytes are decoded, so a failed
  // reload leaves the sample empty rather than holding the old sound.
  if (m_pChunk != nullptr) {
    if (g_pSpeaker != nullptr) g_pSpeaker->ForgetSound(this);
    EGetAudioBackend().FreeChunk(m_pChunk);
  }
  // Null bytes or a zero size never reach the back end and give -1.
  m_pChunk = bytes != nullptr && size != 0 ? EGetAudioBackend().LoadWav(bytes, size) : nullptr;
  return m_pChunk != nullptr ? 0 : -1;
}

int hssSound::LoadFromFile(const wchar_t*) { return 0; }

void hssSound::SetLooping(int32_t) {}

int hssMusic::LoadFromMemory(const void*, uint32_t) { return 0; }

int hssMusic::LoadFromFile(const wchar_t*) { return 0; }

int hssMusic::SetLooping(int32_t) { return 0; }

// ---------------------------------------------------------------- channels

hssSound* hssChannel::GetSound() const {
  // The sound counts only while the speaker is open and the back end still plays this channel
  // number; a finished sound leaves m_pSound set, but this returns null, which is how CePlaySound
  // notices a finished effect.
  if (m_pSpeaker == nullptr || !m_pSpeaker->IsOpen() || m_pSound == nullptr) return nullptr;
  return EGetAudioBackend().Playing(m_nNumber) != 0 ? m_pSound : nullptr;
}

// A paused channel still has its sound but does not count as playing.
bool hssChannel::IsPlaying() const { return GetSound() != nullptr && !IsPaused(); }

bool hssChannel::IsPaused() const { return GetSound() != nullptr && EGetAudioBackend().Paused(m_nNumber) != 0; }

void hssChannel::SetVolume(int32_t volume) {
  // The share is stored even while the speaker is closed.
  m_nVolume = ClampVolume(volume);
  // When open, the back end gets share × master × 2 / 64: share 32 at master 64 gives 64, share 64
  // at master 64 gives 128, share 64 at master 32 gives 64.
  if (m_pSpeaker == nullptr || !m_pSpeaker->IsOpen()) return;
  // A sound's own volume is a share of the master volume the player chose.
  EGetAudioBackend().Volume(m_nNumber, m_nVolume * m_pSpeaker->m_nMasterVolume * 2 / kMaxVolume);
}

int32_t hssChannel::GetVolume() const { return m_nVolume; }

void hssChannel::Stop() {
  // Halts only a channel still playing its sound; the pointer is cleared either way.
  if (GetSound() != nullptr) EGetAudioBackend().Halt(m_nNumber);
  m_pSound = nullptr;
}

void hssChannel::Pause() {
  if (GetSound() != nullptr) EGetAudioBackend().Pause(m_nNumber);
}

void hssChannel::Resume() {
  if (GetSound() != nullptr) EGetAudioBackend().Resume(m_nNumber);
}

// ---------------------------------------------------------------- speaker

hssSpeaker::hssSpeaker() {
  // Each channel knows its speaker and uses its array index as the back end's channel number.
  for (int32_t i = 0; i < kChannels; ++i) {
    m_Channels[i].m_pSpeaker = this;
    m_Channels[i].m_nNumber = i;
  }
}

hssSpeaker::~hssSpeaker() {
  // Clears the global only when it points here, so destroying another speaker leaves the installed
  // one in place.
  if (g_pSpeaker == this) g_pSpeaker = nullptr;
}

int hssSpeaker::Open(int32_t frequency, int32_t bits, uint8_t flag, int32_t setting1, int32_t setting2) {
  // Opening twice is refused.
  if (m_bOpen) return -1;
  // The settings are stored before any step can fail, so Resume reopens with the same ones.
  m_nFrequency = frequency;
  m_nBits = bits;
  m_nFlag = flag;
  m_nSetting1 = setting1;
  m_nSetting2 = setting2;
  EAudioBackend& audio = EGetAudioBackend();
  // Only 16-bit (signed, little-endian) and 8-bit (unsigned) output is accepted.
  if (audio.InitAudio() != 0) return -1;
  uint16_t format;
  if (bits == 16) {
    format = EAUDIO_S16LSB;
  } else if (bits == 8) {
    format = EAUDIO_U8;
  } else {
    // Leave the subsystem as it was, so a later attempt starts afresh.
    audio.QuitAudio();
    return -1;
  }
  // Two output channels; on failure the back end's error text is logged and the subsystem quit, so
  // the speaker stays closed.
  if (audio.OpenAudio(frequency, format, 2, 256) != 0) {
    const char* error = audio.LastError();
    EDebugPrintUtf8((std::string("audio output not opened: ") + (error ? error : "")).c_str());
    audio.QuitAudio();
    return -1;
  }
  m_bOpen = true;
  // Every fresh open starts at master 64, every share at 64 and no channel holding a sound.
  ResetChannels();
  return 0;
}

void hssSpeaker::Close() {
  if (!m_bOpen) return;
  EAudioBackend& audio = EGetAudioBackend();
  audio.CloseAudio();
  audio.QuitAudio();
  m_bOpen = false;
  // Closing forgets the channels' sounds, and ResetChannels also sets the master back to 64.
  ResetChannels();
}

void hssSpeaker::Suspend() {
  if (!m_bOpen) return;
  // Close resets the master volume; it is kept here so Resume can apply it again.
  const int32_t master = m_nMasterVolume;
  Close();
  m_nMasterVolume = master;
  m_bSuspended = true;
}

int hssSpeaker::Resume() {
  // Only a suspended speaker is reopened; otherwise this returns 0 and does nothing.
  if (!m_bSuspended) return 0;
  const int32_t master = m_nMasterVolume;
  const int result = Open(m_nFrequency, m_nBits, m_nFlag, m_nSetting1, m_nSetting2);
  // Reopening resets the mixer's channels to full volume; the player's
  // choice must survive a minimise.
  if (result == 0) SetVolume(master);
  return result;
}

void hssSpeaker::SetVolume(int32_t volume) {
  // A closed speaker neither stores nor applies a master volume.
  if (!m_bOpen) return;
  m_nMasterVolume = ClampVolume(volume);
  // Each channel keeps its sound's own share of the new master volume; one
  // volume for all channels would undo every share.
  for (hssChannel& channel : m_Channels) channel.SetVolume(channel.m_nVolume);
}

// A closed speaker reports 32, not the stored master.
int32_t hssSpeaker::GetVolume() const { return m_bOpen ? m_nMasterVolume : 32; }

int32_t hssSpeaker::PlaySound(hssSound* sound) {
  if (!m_bOpen || sound == nullptr || sound->GetChunk() == nullptr) return -1;
  const int32_t channel = EGetAudioBackend().PlayChannel(sound->GetChunk());
  // The back end chooses the channel; a number outside 0..kChannels-1 could not be recorded in
  // m_Channels, so it counts as failure.
  if (channel < 0 || channel >= kChannels) return -1;
  // The record lets GetSound and ForgetSound match the channel to its sample.
  m_Channels[channel].m_pSound = sound;
  return channel;
}

hssChannel* hssSpeaker::GetChannel(int32_t number) {
  if (!m_bOpen || number < 0 || number >= kChannels) return nullptr;
  return &m_Channels[number];
}

// Every channel still pointing at the sample is halted and cleared; the sample is about to free
// its chunk.
void hssSpeaker::ForgetSound(hssSound* sound) {
  for (hssChannel& channel : m_Channels) {
    if (channel.m_pSound != sound) continue;
    channel.Stop();
    channel.m_pSound = nullptr;
  }
}

int hssSpeaker::PlayMusic(hssMusic*) { return 0; }

// The music volume is only clamped and stored.
void hssSpeaker::SetMusicVolume(int32_t volume) { m_nMusicVolume = ClampVolume(volume); }

int32_t hssSpeaker::GetMusicVolume() const { return m_nMusicVolume; }

hssChannel* hssSpeaker::GetMusicChannel(int32_t) { return nullptr; }

void hssSpeaker::ResetChannels() {
  m_nMasterVolume = kMaxVolume;
  for (hssChannel& channel : m_Channels) {
    channel.m_pSound = nullptr;
    channel.m_nVolume = kMaxVolume;
  }
}

// ---------------------------------------------------------------- cache

CeDataCache::~CeDataCache() { Clear(); }

int32_t CeDataCache::Find(uint32_t key) const {
  // Add refuses key 0, so it is never found.
  if (key == 0) return -1;
  // m_Items is kept in ascending key order by Add. For keys {3,7,9}, looking up 8 gives mid 1 (7 <
  // 8, lo 2), then mid 2 (9 > 8, hi 2), and the search ends with -1.
  int32_t lo = 0;
  int32_t hi = m_Items.GetSize();
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    const uint32_t at = m_Items[mid].key;
    if (key < at) {
      hi = mid;
    } else if (key > at) {
      lo = mid + 1;
    } else {
      return mid;
    }
  }
  return -1;
}

SCACHE_DATA* CeDataCache::Get(uint32_t key) const {
  const int32_t index = Find(key);
  return index < 0 ? nullptr : m_Items[index].data;
}

bool CeDataCache::Add(SCACHE_DATA* data, uint32_t key) {
  if (data == nullptr || key == 0) return false;
  // The same search; when it ends without a hit, lo is where the key keeps the order: for keys
  // {3,7,9} and key 8, lo ends at 2 and the item goes before 9. A duplicate key is refused, and
  // the cache then does not hold the record.
  int32_t lo = 0;
  int32_t hi = m_Items.GetSize();
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    const uint32_t at = m_Items[mid].key;
    if (key < at) {
      hi = mid;
    } else if (key > at) {
      lo = mid + 1;
    } else {
      return false;
    }
  }
  SCACHE_ITEM item{key, data};
  m_Items.InsertAt(lo, item);
  return true;
}

// With free, the bytes (EMemFree) and the record are released; without it, the record only leaves
// the cache and its holder keeps it.
void CeDataCache::Remove(uint32_t key, bool free) {
  const int32_t index = Find(key);
  if (index < 0) return;
  SCACHE_DATA* data = m_Items[index].data;
  m_Items.RemoveAt(index);
  if (free && data != nullptr) {
    EMemFree(data->bytes);
    delete data;
  }
}

void CeDataCache::Clear() {
  for (SCACHE_ITEM& item : m_Items) {
    // A record a loaded sound still counts is only let go of: that sound
    // frees it when it unloads (ReleaseRecord), never reading freed memory.
    if (item.data == nullptr || item.data->refCount > 0) continue;
    EMemFree(item.data->bytes);
    delete item.data;
  }
  // The array is emptied whatever was skipped; a skipped record lives on only through its users'
  // pointers.
  m_Items.SetSize(0);
}

// One cache for effects and one for music, created on first use; each destructor runs Clear at
// exit.
CeDataCache& GetEffectCache() {
  static CeDataCache cache;
  return cache;
}

CeDataCache& GetMusicCache() {
  static CeDataCache cache;
  return cache;
}

void SetSoundSpeaker(hssSpeaker* speaker) { g_pSpeaker = speaker; }

hssSpeaker* GetSoundSpeaker() { return g_pSpeaker; }

void SetSoundResources(CeResource* resources) { g_pResources = resources; }

CeResource* GetSoundResources() { return g_pResources; }

void FreeSoundCaches() {
  GetEffectCache().Clear();
  GetMusicCache().Clear();
}

// ---------------------------------------------------------------- CePlaySound

namespace {

// Twelve bytes with "RIFF" at 0 and "WAVE" at 8; used only to decide whether a refused decode is
// the entry's damage.
bool LooksLikeWav(const void* bytes, uint32_t size) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  return size >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WAVE", 4) == 0;
}

// Steps 3 to 9 of loading, shared by the effect and the music half: find the
// archive once, take the bytes from the cache or read them, decode them, and
// count one more user of the cache record.
template <typename Sample>
int LoadShared(uint32_t id, CeResFile** archive, Sample** sample, SCACHE_DATA** record, CeDataCache& cache) {
  // Results: 0 when loaded or already loaded; CE_E_FAIL without a resource set or archive; 2 when
  // the entry does not load or no sample object could be made; -1 when the decode is refused.
  if (g_pResources == nullptr) return CE_E_FAIL;
  // The archive is looked up once and kept in the caller's field for later loads.
  if (*archive == nullptr) {
    *archive = g_pResources->FindArchive(id);
    if (*archive == nullptr) return CE_E_FAIL;
  }
  // An already loaded sample is kept as it is, and its record is not counted again.
  if (*sample != nullptr) return 0;

  SCACHE_DATA* cached = cache.Get(id);
  void* bytes = nullptr;
  uint32_t size = 0;
  if (cached != nullptr) {
    bytes = cached->bytes;
    size = cached->size;
  } else if ((*archive)->LoadById(id, &bytes, &size) == 0 || bytes == nullptr) {
    ReportDamagedEntry(*archive, id, "does not load");
    return 2;
  }
  Sample* decoded = new (std::nothrow) Sample();
  if (decoded == nullptr || decoded->LoadFromMemory(bytes, size) != 0) {
    // The audio output may refuse a sound for its own reasons (closed, out
    // of channels); only bytes that are no WAV file are the entry's damage.
    if (decoded != nullptr && !LooksLikeWav(bytes, size)) ReportDamagedEntry(*archive, id, "is not a WAV sound");
    // Bytes from a cache record belong to that record; only freshly read bytes are freed here.
    if (cached == nullptr) EMemFree(bytes);
    delete decoded;
    return decoded == nullptr ? 2 : -1;
  }
  *sample = decoded;
  if (cached == nullptr) {
    // A new record starts at refCount 0; the increment below counts this sample.
    cached = new (std::nothrow) SCACHE_DATA{id, bytes, size, 0};
    if (cached == nullptr) {
      // Without a record the sample still plays; its bytes are not shared.
      EMemFree(bytes);
      *record = nullptr;
      return 0;
    }
    cache.Add(cached, id);
  }
  *record = cached;
  // Each loaded sample counts once; ReleaseRecord undoes exactly this.
  ++cached->refCount;
  return 0;
}

void ReleaseRecord(SCACHE_DATA** record, bool drop, CeDataCache& cache) {
  SCACHE_DATA* data = *record;
  *record = nullptr;
  if (data == nullptr) return;
  if (data->refCount > 0) --data->refCount;
  if (data->refCount != 0) return;
  // With drop, the last user removes and frees a record the cache still holds; without drop it
  // stays cached for the next load. For example, two players of one id bring refCount to 2: the
  // first Unload(1) leaves 1, and the second reaches 0 and frees it.
  if (cache.Get(data->id) != data) {
    // Let go of by the cache (FreeSoundCaches) while in use: the last user frees it.
    EMemFree(data->bytes);
    delete data;
  } else if (drop) {
    cache.Remove(data->id, true);
  }
}

// Frees a loaded sample and lets go of its share of the cached bytes.
template <typename Sample>
void ReleaseShared(Sample** sample, SCACHE_DATA** record, bool drop, CeDataCache& cache) {
  // The sample is deleted first (detaching and freeing its chunk), then its share of the bytes is
  // released.
  if (*sample == nullptr) return;
  delete *sample;
  *sample = nullptr;
  ReleaseRecord(record, drop, cache);
}

// Loads a sample from a file, making the sample object on first use; an empty
// name loads nothing and is no failure.
template <typename Sample>
int LoadSampleFile(Sample** sample, const wchar_t* name) {
  // File loads bypass the cache and record; 2 means the sample object could not be made.
  if (name == nullptr || name[0] == 0) return 0;
  if (*sample == nullptr) *sample = new (std::nothrow) Sample();
  return *sample != nullptr ? (*sample)->LoadFromFile(name) : 2;
}

}  // namespace

CePlaySound::CePlaySound() = default;

// The effect's bytes stay cached; the music's are dropped.
CePlaySound::~CePlaySound() { UnloadAll(0, 1); }

// Id 0 keeps the stored id; with defer set, only the id is stored and a later Load(0, 0) loads it.
int CePlaySound::Load(uint32_t id, int32_t defer) {
  if (id != 0) m_dwEffectId = id;
  if (defer != 0 || m_dwEffectId == 0) return 0;
  return LoadShared(m_dwEffectId, &m_pEffectArchive, &m_pSound, &m_pEffectData, GetEffectCache());
}

// A channel counts as this player's only while it still plays this sample; after it finishes, the
// number may belong to another sound.
hssChannel* CePlaySound::OwnChannel() {
  if (m_nEffectChannel < 0 || g_pSpeaker == nullptr || m_pSound == nullptr) return nullptr;
  hssChannel* channel = g_pSpeaker->GetChannel(m_nEffectChannel);
  return channel != nullptr && channel->GetSound() == m_pSound ? channel : nullptr;
}

bool CePlaySound::IsPlaying() {
  if (m_nEffectChannel < 0 || m_pSound == nullptr || g_pSpeaker == nullptr) return false;
  hssChannel* channel = OwnChannel();
  // A finished or reassigned channel is forgotten, so later calls start fresh.
  if (channel == nullptr) {
    m_nEffectChannel = -1;
    return false;
  }
  return channel->IsPlaying();
}

int CePlaySound::Play(int32_t count, int32_t volume) {
  if (!IsPlaying() && g_pSpeaker != nullptr && m_pSound != nullptr) {
    m_pSound->SetLooping(count <= 0 ? 1 : 0);
    // A paused effect continues on its channel; only when there is nothing to resume is a new
    // channel asked for. The volume is applied in either case.
    if (Resume() != 0) m_nEffectChannel = g_pSpeaker->PlaySound(m_pSound);
    SetVolume(volume);
  }
  // 0 while a channel is held, including when the effect was already playing.
  return m_nEffectChannel >= 0 ? 0 : CE_E_FAIL;
}

int CePlaySound::Stop() {
  if (m_nEffectChannel < 0) return CE_E_FAIL;
  // Only this player's channel is halted; the number is forgotten either way.
  if (hssChannel* channel = OwnChannel()) channel->Stop();
  m_nEffectChannel = -1;
  return 0;
}

int CePlaySound::Pause() {
  if (m_nEffectChannel < 0 || g_pSpeaker == nullptr) return CE_E_FAIL;
  if (hssChannel* channel = OwnChannel()) {
    channel->Pause();
    return 0;
  }
  // A channel that no longer plays this sample cannot be paused and is forgotten.
  m_nEffectChannel = -1;
  return CE_E_FAIL;
}

int CePlaySound::Resume() {
  if (m_nEffectChannel < 0 || g_pSpeaker == nullptr) return CE_E_FAIL;
  hssChannel* channel = OwnChannel();
  if (channel == nullptr) {
    m_nEffectChannel = -1;
    return CE_E_FAIL;
  }
  // Only a paused channel resumes; Play relies on this failure to start a new channel.
  if (!channel->IsPaused()) return CE_E_FAIL;
  channel->Resume();
  // The effect volume is applied again after resuming.
  channel->SetVolume(m_nEffectVolume);
  return 0;
}

void CePlaySound::SetVolume(int32_t volume) {
  // The volume is stored even without a channel, for Resume and the next Play.
  m_nEffectVolume = ClampVolume(volume);
  if (m_nEffectChannel < 0 || g_pSpeaker == nullptr) return;
  if (hssChannel* channel = OwnChannel()) {
    channel->SetVolume(m_nEffectVolume);
  } else {
    m_nEffectChannel = -1;
  }
}

int32_t CePlaySound::GetVolume(int32_t read) {
  if (read != 0) {
    // With read set, the stored volume is refreshed from this player's channel.
    if (hssChannel* channel = OwnChannel()) m_nEffectVolume = channel->GetVolume();
  }
  return m_nEffectVolume;
}

void CePlaySound::Unload(int32_t drop) {
  // Stopping first halts the channel before the sample and its cached bytes are released.
  Stop();
  ReleaseShared(&m_pSound, &m_pEffectData, drop != 0, GetEffectCache());
  m_nEffectChannel = -1;
}

int CePlaySound::LoadFile(const wchar_t* name) {
  return LoadSampleFile(&m_pSound, name);
}

// The music half: music streams never play on this device, so these keep
// their bookkeeping and the cache, and ask no channel.

int CePlaySound::LoadMusic(uint32_t id, int32_t defer) {
  if (id != 0) m_dwMusicId = id;
  if (defer != 0 || m_dwMusicId == 0) return 0;
  return LoadShared(m_dwMusicId, &m_pMusicArchive, &m_pMusic, &m_pMusicData, GetMusicCache());
}

bool CePlaySound::IsMusicPlaying() {
  if (m_nMusicChannel < 0 || m_pMusic == nullptr || g_pSpeaker == nullptr) return false;
  // In the shown speaker, GetMusicChannel returns null, so this reports false.
  hssChannel* channel = g_pSpeaker->GetMusicChannel(m_nMusicChannel);
  return channel != nullptr && channel->IsPlaying();
}

int CePlaySound::PlayMusic(int32_t count, int32_t volume) {
  if (!IsMusicPlaying() && g_pSpeaker != nullptr && m_pMusic != nullptr) {
    m_pMusic->SetLooping(count <= 0 ? 1 : 0);
    // The channel number is whatever hssSpeaker::PlayMusic returns.
    if (ResumeMusic() != 0) m_nMusicChannel = g_pSpeaker->PlayMusic(m_pMusic);
    SetMusicVolume(volume);
  }
  return m_nMusicChannel >= 0 ? 0 : CE_E_FAIL;
}

int CePlaySound::StopMusic() {
  // Without a speaker, stopping music succeeds, unlike Stop for effects.
  if (g_pSpeaker == nullptr) return 0;
  if (m_nMusicChannel < 0) return CE_E_FAIL;
  if (hssChannel* channel = g_pSpeaker->GetMusicChannel(m_nMusicChannel)) channel->Stop();
  m_nMusicChannel = -1;
  return 0;
}

int CePlaySound::PauseMusic() {
  if (m_nMusicChannel < 0 || g_pSpeaker == nullptr) return CE_E_FAIL;
  hssChannel* channel = g_pSpeaker->GetMusicChannel(m_nMusicChannel);
  if (channel == nullptr) return CE_E_FAIL;
  channel->Pause();
  return 0;
}

int CePlaySound::ResumeMusic() {
  if (m_nMusicChannel < 0 || g_pSpeaker == nullptr) return CE_E_FAIL;
  hssChannel* channel = g_pSpeaker->GetMusicChannel(m_nMusicChannel);
  if (channel == nullptr || !channel->IsPaused()) return CE_E_FAIL;
  channel->Resume();
  channel->SetVolume(m_nMusicVolume);
  return 0;
}

void CePlaySound::SetMusicVolume(int32_t volume) {
  m_nMusicVolume = ClampVolume(volume);
  if (m_nMusicChannel < 0 || g_pSpeaker == nullptr) return;
  if (hssChannel* channel = g_pSpeaker->GetMusicChannel(m_nMusicChannel)) channel->SetVolume(m_nMusicVolume);
}

int32_t CePlaySound::GetMusicVolume(int32_t read) {
  if (read != 0 && m_nMusicChannel >= 0 && g_pSpeaker != nullptr) {
    if (hssChannel* channel = g_pSpeaker->GetMusicChannel(m_nMusicChannel)) m_nMusicVolume = channel->GetVolume();
  }
  return m_nMusicVolume;
}

void CePlaySound::UnloadMusic(int32_t drop) {
  StopMusic();
  // The same release as for effects, against the music cache.
  ReleaseShared(&m_pMusic, &m_pMusicData, drop != 0, GetMusicCache());
  m_nMusicChannel = -1;
}

int CePlaySound::LoadMusicFile(const wchar_t* name) {
  return LoadSampleFile(&m_pMusic, name);
}

void CePlaySound::UnloadAll(int32_t dropEffect, int32_t dropMusic) {
  // The effect is released first, then the music, each with its own drop choice.
  Unload(dropEffect);
  UnloadMusic(dropMusic);
}
