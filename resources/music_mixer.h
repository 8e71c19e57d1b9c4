// Keyed lists of effects and music tracks, each a CePlaySound, played,
// stopped and unloaded by key; starting one entry stops the other playing
// entries of its list. Layout sections name them with "soundRCID"/"sound_vol"
// and "musicRCID"/"music_vol". Nothing in the program makes one yet; music
// never sounds on this device (the speaker's music volume is 0).
#pragma once

#include <cstdint>

#include "foundation/array.h"

class CePlaySound;
struct SIniSectionInfo;

class CeMusicMixer {
 public:
  CeMusicMixer();
  // Deletes every sound when it owns them (it does from construction),
  // otherwise unloads them.
  virtual ~CeMusicMixer();
  CeMusicMixer(const CeMusicMixer&) = delete;
  CeMusicMixer& operator=(const CeMusicMixer&) = delete;

  // A new sound loaded from `id` (see CePlaySound::Load) at `volume`; null,
  // with nothing added, when the load fails.
  CePlaySound* AddEffect(uint32_t key, uint32_t id, int32_t defer, int32_t volume);
  CePlaySound* AddEffectFromSection(uint32_t key, const SIniSectionInfo* section, int32_t defer);
  CePlaySound* AddMusic(uint32_t key, uint32_t id, int32_t defer, int32_t volume);
  CePlaySound* AddMusicFromSection(uint32_t key, const SIniSectionInfo* section, int32_t defer);

  // Stops the other playing entries (unloading them with `unloadOthers`),
  // reloads the chosen one with `reload`, and plays it at volume 64.
  // CE_E_FAIL for an empty list or a key no entry has.
  int PlayEffect(uint32_t key, int32_t count, int32_t unloadOthers, int32_t reload);
  int PlayMusic(uint32_t key, int32_t count, int32_t unloadOthers, int32_t reload);
  // The first entry with the key; CE_E_FAIL when none has it.
  int StopEffect(uint32_t key, int32_t unload);
  int StopMusic(uint32_t key, int32_t unload);

  void UnloadAllEffects();
  void UnloadAllMusic();
  void UnloadAll();
  void DeleteAllMusic();
  void DeleteAllEffects();
  void DeleteAll();

  int32_t GetEffectCount() const { return m_Effects.GetSize(); }
  int32_t GetMusicCount() const { return m_Music.GetSize(); }
  CePlaySound* GetEffect(int32_t index) const { return m_Effects[index]; }

 private:
  efcArray<CePlaySound*, CePlaySound*> m_Music;
  efcArray<unsigned long, unsigned long> m_MusicKeys;
  efcArray<CePlaySound*, CePlaySound*> m_Effects;
  efcArray<unsigned long, unsigned long> m_EffectKeys;
  int32_t m_bOwnsSounds = 1;
};
