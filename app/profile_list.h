// The player profiles the screens and panels offer: the entries "n_name" of
// Game.ino's "users" whose "User_n.ino" is in the data folder (or, cut off
// before its rename, only its complete ".tmp" copy), by index.
// "count" is the highest index ever given; the list may have gaps (a number
// is given again only once the highest is taken: NextProfileIndex).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/cstring.h"

struct SListedProfile {
  int32_t index = 0;
  CString name;
};

// Reads the highest listed index ("count", or a listed name above it) into
// the active user's highest index (the one program-wide value) and returns
// the listed profiles in ascending index order. A damaged "count" neither
// overflows nor hides a listed name nor makes the walk visit every number up
// to it: only the names that are there are looked at. False without "users".
bool ListProfiles(std::vector<SListedProfile>* out);
// How many of "User_1.ino" .. "User_<count>.ino" are in the data folder
// (ProfileOnDisk), named or not.
int32_t CountProfileFiles(int32_t count);
bool ProfileFileExists(int32_t index);
