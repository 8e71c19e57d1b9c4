// Keyed effect and music lists (see music_mixer.h).
#include "resources/music_mixer.h"

#include <new>

#include "foundation/result_codes.h"
#include "resources/ini_parser.h"
#include "resources/sound.h"

CeMusicMixer::CeMusicMixer() = default;

// m_bOwnsSounds starts at 1 and no member changes it.
CeMusicMixer::~CeMusicMixer() {
  if (m_bOwnsSounds != 0) {
    DeleteAll();
  } else {
    UnloadAll();
  }
}

// The sound and its key are appended together, keeping the two arrays parallel by index. A
// non-zero answer from Load counts as failure. Duplicate keys are allowed.
CePlaySound* CeMusicMixer::AddEffect(uint32_t key, uint32_t id, int32_t defer, int32_t volume) {
  CePlaySound* sound = new (std::nothrow) CePlaySound();
  if (sound == nullptr) return nullptr;
  if (sound->Load(id, defer) != 0) {
    delete sound;
    return nullptr;
  }
  sound->SetVolume(volume);
  m_Effects.Add(sound);
  m_EffectKeys.Add(key);
  return sound;
}

CePlaySound* CeMusicMixer::AddEffectFromSection(uint32_t key, const SIniSectionInfo* section, int32_t defer) {
  if (section == nullptr) return nullptr;
  // A section without these keys gives id 0 and volume 64.
  return AddEffect(key, section->GetUInt("soundRCID", 0), defer,
                   static_cast<int32_t>(section->GetUInt("sound_vol", 64)));
}

CePlaySound* CeMusicMixer::AddMusic(uint32_t key, uint32_t id, int32_t defer, int32_t volume) {
  CePlaySound* sound = new (std::nothrow) CePlaySound();
  if (sound == nullptr) return nullptr;
  if (sound->LoadMusic(id, defer) != 0) {
    delete sound;
    return nullptr;
  }
  sound->SetMusicVolume(volume);
  m_Music.Add(sound);
  m_MusicKeys.Add(key);
  return sound;
}

CePlaySound* CeMusicMixer::AddMusicFromSection(uint32_t key, const SIniSectionInfo* section, int32_t defer) {
  if (section == nullptr) return nullptr;
  return AddMusic(key, section->GetUInt("musicRCID", 0), defer,
                  static_cast<int32_t>(section->GetUInt("music_vol", 64)));
}

// The last entry with the key is the one chosen. Every other playing entry is stopped, and also
// unloaded when unloadOthers is set.
int CeMusicMixer::PlayEffect(uint32_t key, int32_t count, int32_t unloadOthers, int32_t reload) {
  if (m_Effects.GetSize() == 0) return CE_E_FAIL;
  CePlaySound* chosen = nullptr;
  for (int32_t i = 0; i < m_Effects.GetSize(); ++i) {
    CePlaySound* sound = m_Effects[i];
    if (m_EffectKeys[i] == key) {
      chosen = sound;
    } else if (sound->IsPlaying()) {
      sound->Stop();
      if (unloadOthers != 0) sound->Unload(0);
    }
  }
  if (chosen == nullptr) return CE_E_FAIL;
  // With reload set, Load is called with id 0 and defer 0 before playing.
  if (reload != 0) chosen->Load(0, 0);
  chosen->Play(count, 64);
  return 0;
}

int CeMusicMixer::PlayMusic(uint32_t key, int32_t count, int32_t unloadOthers, int32_t reload) {
  if (m_Music.GetSize() == 0) return CE_E_FAIL;
  CePlaySound* chosen = nullptr;
  for (int32_t i = 0; i < m_Music.GetSize(); ++i) {
    CePlaySound* sound = m_Music[i];
    if (m_MusicKeys[i] == key) {
      chosen = sound;
    } else if (sound->IsMusicPlaying()) {
      sound->StopMusic();
      if (unloadOthers != 0) sound->UnloadMusic(1);
    }
  }
  if (chosen == nullptr) return CE_E_FAIL;
  hssSpeaker* speaker = GetSoundSpeaker();
  // A track plays only when a speaker exists and its music volume is above 4. A track already
  // playing is not restarted.
  if (speaker != nullptr && speaker->GetMusicVolume() > 4) {
    if (!chosen->IsMusicPlaying()) {
      if (reload != 0) chosen->LoadMusic(0, 0);
      chosen->PlayMusic(count, 64);
    }
  } else if (chosen->IsMusicPlaying()) {
    chosen->UnloadMusic(1);
  }
  return 0;
}

// Only the first entry with the key is stopped.
int CeMusicMixer::StopEffect(uint32_t key, int32_t unload) {
  for (int32_t i = 0; i < m_Effects.GetSize(); ++i) {
    if (m_EffectKeys[i] != key) continue;
    m_Effects[i]->Stop();
    if (unload != 0) m_Effects[i]->Unload(0);
    return 0;
  }
  return CE_E_FAIL;
}

int CeMusicMixer::StopMusic(uint32_t key, int32_t unload) {
  for (int32_t i = 0; i < m_Music.GetSize(); ++i) {
    if (m_MusicKeys[i] != key) continue;
    m_Music[i]->StopMusic();
    if (unload != 0) m_Music[i]->UnloadMusic(1);
    return 0;
  }
  return CE_E_FAIL;
}

void CeMusicMixer::UnloadAllEffects() {
  for (CePlaySound* sound : m_Effects) sound->Unload(0);
}

void CeMusicMixer::UnloadAllMusic() {
  for (CePlaySound* sound : m_Music) sound->UnloadMusic(1);
}

void CeMusicMixer::UnloadAll() {
  UnloadAllMusic();
  UnloadAllEffects();
}

void CeMusicMixer::DeleteAllMusic() {
  // Both arrays are emptied together, so keys stay parallel to their sounds.
  for (CePlaySound* sound : m_Music) delete sound;
  m_Music.SetSize(0);
  m_MusicKeys.SetSize(0);
}

void CeMusicMixer::DeleteAllEffects() {
  for (CePlaySound* sound : m_Effects) delete sound;
  m_Effects.SetSize(0);
  m_EffectKeys.SetSize(0);
}

void CeMusicMixer::DeleteAll() {
  DeleteAllMusic();
  DeleteAllEffects();
}
