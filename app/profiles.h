// The active player, process-wide: index, name and the highest index given
// so far. The profile store itself is the context's m_Profile; the main
// window's profile operations (profiles.cpp) load, create, save and move
// profiles aside.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"

struct SActiveUser {
  int32_t index = -1;          // -1: no profile loaded
  CString name;                // the caller sets it before creating a profile
  int32_t highestIndex = 0;    // "count" of Game.ino's "users"
  int32_t namedProfiles = 0;   // written by the intro when it counts
};

struct SIniSectionInfo;

SActiveUser& GetActiveUser();
void ResetActiveUser();

// "User_%d.ino" and "User_%d_error.err" in the user-data folder.
CString UserProfilePath(int32_t index);
CString UserErrorPath(int32_t index);

// LoadUserSettings answers.
constexpr int32_t PROFILE_LOADED = 0;
constexpr int32_t PROFILE_CREATED = 1;
constexpr int32_t PROFILE_STORE_REFUSED = -1;
constexpr int32_t PROFILE_REGISTRY_FAILED = -2;
constexpr int32_t PROFILE_UNREADABLE = -3;
// A new profile whose file could not be written: a failure, so the intro can
// tell the player instead of starting a game that would never be saved.
constexpr int32_t PROFILE_NOT_WRITTEN = -4;
// A profile that is there but cannot be opened (permissions, a folder in
// its place): not damaged, so it is neither moved aside nor written over.
constexpr int32_t PROFILE_CANNOT_OPEN = -5;

// A section of the active profile's store, added to the profile's file (index
// fileIndex, 0 when negative) with room for kProfileSectionRoom bytes when
// missing; null when the store refuses it.
constexpr uint32_t kProfileSectionRoom = 512;
SIniSectionInfo* FindOrAddProfileSection(int32_t fileIndex, const char* name);
