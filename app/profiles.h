// The active player, process-wide: index, name and the highest index given
// so far. The profile store itself is the context's m_Profile; the main
// window's profile operations (profiles.cpp) load, create, save and move
// profiles aside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/cstring.h"
#include "resources/game_settings.h"

struct SActiveUser {
  int32_t index = -1;          // -1: no profile loaded
  CString name;                // the caller sets it before creating a profile
  int32_t highestIndex = 0;    // "count" of Game.ino's "users"
  int32_t namedProfiles = 0;   // written by the intro when it counts
  // A new player's profile (its file, as handed to the saver) until its
  // first save came back: Game.ino, which lists the player, is held back
  // when that save fails.
  std::string firstSavePending;
};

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
// A new profile asked for at an index whose file is on disk: the player
// there keeps it; nothing is moved or written.
constexpr int32_t PROFILE_INDEX_TAKEN = -6;

// The highest profile number. Screens make window and command ids from a
// profile's number (2000 + n for its row, up to 8000 + n for the row's
// pieces), and each must stay a 32-bit int; nine digits leave them room.
constexpr int32_t kHighestProfileIndex = 999999999;

// The index in text written as the list and the file names write it (no
// sign, no leading zero, at most kHighestProfileIndex) directly followed by
// `suffix` and the end of the text ("3_name" with "_name"); 0 for anything
// else.
int32_t ParseUserIndex(const char* text, const char* suffix);
struct SIniSectionInfo;
// The highest index Game.ino's "users" gives: its "count" (a damaged one
// clamped so that one more still fits) or a listed name above it.
int32_t HighestListedIndex(const SIniSectionInfo* users);
// The player's profile is on disk: "User_<n>.ino" is a file, or, with
// nothing at that name, its ".tmp" copy is complete (a save cut off before
// its rename; the loader takes it from there and puts it in place).
bool ProfileOnDisk(int32_t index);
// The indexes of the profiles in the data folder ("User_<n>.ino", or only
// its ".tmp" copy), ascending, each once.
std::vector<int32_t> ProfileFileIndexes();
// The index a new player gets: above every index Game.ino lists or counts
// and above every profile file; once kHighestProfileIndex is held, the
// lowest number no listed name and nothing at "User_<n>.ino" or its ".tmp"
// holds, so no player's file is ever in the way; 0 when every number is
// held (NoProfileIndexLeftText says so).
int32_t NextProfileIndex();
CString NoProfileIndexLeftText();

// The words for a profile load that failed with `result` (one of the
// negative answers above): a save error only for a profile that was not
// written, what failed otherwise.
CString ProfileLoadFailureText(int32_t result);
// Tells the player that a profile load failed with `result`, in a box whose
// answer ends the game: the box of damaged game files when a damaged file
// was met (what failed is the installation: EndOnDamagedFiles), else one
// with ProfileLoadFailureText. False when no box could be shown.
bool ShowProfileLoadFailure(int32_t result);

// The name of a data-folder file as the player is shown it (no folder).
CString DataFileName(const std::string& path);
// Keeps a file that cannot be used as `stem` + ".err", or the next free
// `stem`_N.err: the player's progress is never deleted or replaced by the
// program. The name used, or empty when nothing could be moved (said on
// standard error).
CString KeepFileAside(const std::string& from, const std::string& stem);

// What the start found of players Game.ino did not list.
struct SPlayerListRecovery {
  std::vector<CString> listed;     // names listed again from their profiles
  std::vector<CString> keptAside;  // "User_3.ino kept as User_3_error.err"
  std::vector<CString> nameless;   // "User_3.ino held no name ..."
  // "User_1000000000.ino has a number above ...": left where it is
  std::vector<CString> pastTheBound;
  bool changed = false;            // Game.ino's list changed: save it
};
// Lists every profile of the data folder that Game.ino's "users" does not
// name (a damaged or cut-off Game.ino, a hand-lowered "count") under its own
// saved name, and raises "count" above every profile file. A profile that
// fails its checks is moved aside as a load would; one that cannot be
// opened is left as it is; a sound one that holds no name is listed under
// StandInName, with its progress; one numbered past kHighestProfileIndex is
// left as it is and named. Game.ino is not written here.
SPlayerListRecovery RecoverPlayerList();
// The name a sound profile without one is listed under: "Player <n>".
CString StandInName(int32_t index);
// The one message a start shows about Game.ino: the damaged halves of
// pairs (SettlePairsLeft), damaged (kept as `aside`, empty when it was not)
// and what the recovery found; empty when there is nothing to tell.
CString PlayerListNotice(const CString& aside, const SPlayerListRecovery& recovery,
                         const std::vector<CString>& pairsLeft = {});

// A section of the active profile's store, added to the profile's file (index
// fileIndex, 0 when negative) with room for kProfileSectionRoom bytes when
// missing; null when the store refuses it.
constexpr uint32_t kProfileSectionRoom = 512;
SIniSectionInfo* FindOrAddProfileSection(int32_t fileIndex, const char* name);
