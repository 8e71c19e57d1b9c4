// Sound effects: the speaker (the audio device, master volume, channels),
// samples decoded from WAV bytes, the cache that shares the raw bytes of a
// resource id between every user, and CePlaySound, the one object per effect
// that controls, screens and games load, play, stop and unload.
//
// Everything goes through the platform's audio back end (platform/audio.h),
// so tests run on its recording fake. The speaker remembers which sample it
// started on each mixer channel: that is how a sound knows whether its
// channel still plays it, and so how stop, pause, resume and its own volume
// reach the sound that is actually playing.
#pragma once

#include <cstdint>

#include "foundation/array.h"

struct EAudioChunk;
class CeResFile;
class CeResource;

// A decoded sample.
class hssSound {
 public:
  hssSound();
  virtual ~hssSound();
  hssSound(const hssSound&) = delete;
  hssSound& operator=(const hssSound&) = delete;

  // Decodes WAV bytes (the caller keeps them): 0, or -1 when they are not a
  // sample the mixer can play.
  int LoadFromMemory(const void* bytes, uint32_t size);
  // Loading from files and looping are not offered by this device.
  int LoadFromFile(const wchar_t* name);
  void SetLooping(int32_t looping);

  EAudioChunk* GetChunk() const { return m_pChunk; }

 private:
  EAudioChunk* m_pChunk = nullptr;
};

// Music streams are not played on this device; the type exists for the
// music half of CePlaySound and the music mixer.
class hssMusic {
 public:
  virtual ~hssMusic() = default;
  int LoadFromMemory(const void* bytes, uint32_t size);
  int LoadFromFile(const wchar_t* name);
  int SetLooping(int32_t looping);
};

class hssSpeaker;

// One mixer channel as the speaker tracks it.
class hssChannel {
 public:
  // The sample this channel plays (paused included), or null when it has
  // ended or plays a sample this speaker did not start.
  hssSound* GetSound() const;
  bool IsPlaying() const;  // sounding: playing and not paused
  bool IsPaused() const;
  // Volume 0..64 of this sound, scaled by the speaker's master volume.
  void SetVolume(int32_t volume);
  int32_t GetVolume() const;
  void Stop();
  void Pause();
  void Resume();

 private:
  friend class hssSpeaker;
  hssSpeaker* m_pSpeaker = nullptr;
  int32_t m_nNumber = 0;
  hssSound* m_pSound = nullptr;
  int32_t m_nVolume = 64;
};

class hssSpeaker {
 public:
  static constexpr int32_t kChannels = 8;

  hssSpeaker();
  // Does not close the device: the application closes it at exit.
  virtual ~hssSpeaker();
  hssSpeaker(const hssSpeaker&) = delete;
  hssSpeaker& operator=(const hssSpeaker&) = delete;

  // Opens the output: `bits` 16 (signed little-endian) or 8 (unsigned),
  // stereo, 256-sample chunks. 0; -1 when already open, for another bit
  // width, or when the device cannot be opened (the audio subsystem is
  // then closed again). The last three values are kept for Resume only.
  int Open(int32_t frequency, int32_t bits, uint8_t flag, int32_t setting1, int32_t setting2);
  // Closes the output and the audio subsystem (never the rest of SDL).
  void Close();
  // Close when open and remember to reopen; Resume reopens with the same
  // values and the same master volume (Open's result; 0 when not suspended).
  void Suspend();
  int Resume();
  void Activate() {}

  // Master volume 0..64 (x 2 on every channel); nothing while closed.
  void SetVolume(int32_t volume);
  // The master volume; 32 while closed.
  int32_t GetVolume() const;

  // Starts a sample once on the first free channel: the channel, or -1 when
  // the device is closed, the sound holds no sample or no channel is free.
  int32_t PlaySound(hssSound* sound);
  // The channel object of a number; null while closed or out of range.
  hssChannel* GetChannel(int32_t number);
  // Forgets (and stops) every channel that plays this sound, before it is freed.
  void ForgetSound(hssSound* sound);

  // Music is not played on this device. Its volume (0..64) is still the
  // player's setting: it is kept as given, so that the options compare
  // what is stored with what was set, not with a silent 0.
  int PlayMusic(hssMusic* music);
  void SetMusicVolume(int32_t volume);
  int32_t GetMusicVolume() const;
  hssChannel* GetMusicChannel(int32_t number);

  bool IsOpen() const { return m_bOpen; }
  bool IsSuspended() const { return m_bSuspended; }

 private:
  friend class hssChannel;
  void ResetChannels();

  bool m_bOpen = false;
  bool m_bSuspended = false;
  int32_t m_nFrequency = 0;
  int32_t m_nBits = 0;
  uint8_t m_nFlag = 0;
  int32_t m_nSetting1 = 0;
  int32_t m_nSetting2 = 0;
  int32_t m_nMasterVolume = 64;
  int32_t m_nMusicVolume = 0;
  hssChannel m_Channels[kChannels];
};

// One cached resource: its raw bytes (EMemAlloc) and how many loaded sounds
// were made from them.
struct SCACHE_DATA {
  uint32_t id = 0;
  void* bytes = nullptr;
  uint32_t size = 0;
  int32_t refCount = 0;
};

struct SCACHE_ITEM {
  uint32_t key;
  SCACHE_DATA* data;
};

// Cached resources in ascending order of id, one entry per id.
class CeDataCache {
 public:
  CeDataCache() = default;
  virtual ~CeDataCache();
  CeDataCache(const CeDataCache&) = delete;
  CeDataCache& operator=(const CeDataCache&) = delete;

  // Index of the id; -1 when absent or for id 0.
  int32_t Find(uint32_t key) const;
  SCACHE_DATA* Get(uint32_t key) const;
  // Takes the record over; nothing for a null record, id 0 or an id that is
  // present (the first record stays, and the caller keeps the new one).
  bool Add(SCACHE_DATA* data, uint32_t key);
  // Removes the id; with `free` the record and its bytes are freed.
  void Remove(uint32_t key, bool free);
  void Clear();
  int32_t GetSize() const { return m_Items.GetSize(); }

 private:
  efcArray<SCACHE_ITEM, SCACHE_ITEM&> m_Items;
};

// The two process-wide caches (effects and music) and the pointers the sound
// code works with; the application sets them at start-up. Without a speaker
// nothing plays; without a resource set nothing loads.
CeDataCache& GetEffectCache();
CeDataCache& GetMusicCache();
void SetSoundSpeaker(hssSpeaker* speaker);
hssSpeaker* GetSoundSpeaker();
void SetSoundResources(CeResource* resources);
CeResource* GetSoundResources();
// Empties both caches (at shutdown of the window framework).
void FreeSoundCaches();

class CePlaySound {
 public:
  CePlaySound();
  // Stops and unloads; the cached bytes of the effect stay for later users.
  virtual ~CePlaySound();
  CePlaySound(const CePlaySound&) = delete;
  CePlaySound& operator=(const CePlaySound&) = delete;

  // Id 0 keeps the stored id. With `defer`, or without an id, only the id is
  // stored (0). Otherwise 0 when loaded; CE_E_FAIL without a resource set
  // or an archive for the id; 2 when the bytes cannot be read; -1 when they
  // are not a playable sample.
  int Load(uint32_t id, int32_t defer);
  // Plays once at `volume` (0..64) unless it still plays; a paused sound
  // resumes. 0 when a channel plays it, else CE_E_FAIL. `count` 0 or less
  // asks for repeating, which this device does not offer.
  int Play(int32_t count, int32_t volume);
  bool IsPlaying();
  int Stop();
  int Pause();
  int Resume();
  void SetVolume(int32_t volume);
  // With `read` the volume of the playing channel is read back first.
  int32_t GetVolume(int32_t read);
  // Stops and frees the sample; the cache record loses one user and, with
  // `drop` and no user left, is freed. The id stays for Load(0, 0).
  void Unload(int32_t drop);
  int LoadFile(const wchar_t* name);

  int LoadMusic(uint32_t id, int32_t defer);
  int PlayMusic(int32_t count, int32_t volume);
  bool IsMusicPlaying();
  int StopMusic();
  int PauseMusic();
  int ResumeMusic();
  void SetMusicVolume(int32_t volume);
  int32_t GetMusicVolume(int32_t read);
  void UnloadMusic(int32_t drop);
  int LoadMusicFile(const wchar_t* name);
  void UnloadAll(int32_t dropEffect, int32_t dropMusic);

  uint32_t GetId() const { return m_dwEffectId; }
  bool IsLoaded() const { return m_pSound != nullptr; }
  int32_t GetChannel() const { return m_nEffectChannel; }

 private:
  // The channel object when the remembered channel still plays this sound.
  hssChannel* OwnChannel();

  CeResFile* m_pEffectArchive = nullptr;
  CeResFile* m_pMusicArchive = nullptr;
  uint32_t m_dwEffectId = 0;
  uint32_t m_dwMusicId = 0;
  hssSound* m_pSound = nullptr;
  hssMusic* m_pMusic = nullptr;
  int32_t m_nEffectChannel = -1;
  int32_t m_nMusicChannel = -1;
  int32_t m_nEffectVolume = 64;
  int32_t m_nMusicVolume = 64;
  SCACHE_DATA* m_pEffectData = nullptr;
  SCACHE_DATA* m_pMusicData = nullptr;
};
