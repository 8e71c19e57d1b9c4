// The halves of save pairs (ESaver::HandPair) that a kill or a failure left
// in the data folder, and the marks each pair gives its two files so that
// the start can judge them: which half is taken as the list, which goes
// (its pair never completed) and which is kept aside and told (damaged,
// another installation's, another pair's). The main window's profiles
// (profiles.cpp) stamp the marks; the start (application.cpp) judges.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/cstring.h"
#include "resources/game_settings.h"

// Gives the pair about to be made of profile number `index` (its "main",
// `profile`) and Game.ino (its "main", `list`) their marks: one number
// above the one either holds (kPairTokenKey), an id no other pair is given
// (kPairIdKey), the partner's number in the list (kPairPartnerKey), and in
// the profile the installation's id, the list's "guid"
// (kPairInstallationKey), and the ids of the pairs made since the list was
// last known in place (kPairIdsKey): only this one when `listSettled` (no
// save of Game.ino waits or runs and no half of it is left), else the ones
// it held and this one. At the top of the range (a hand-edited file), or
// without a partner, the halves go without marks and are judged as halves
// written before numbers were.
void StampPair(SIniSectionInfo* list, SIniSectionInfo* profile, int32_t index, bool listSettled);

// What the start makes of Game.ino's half of a save pair ("Game.ino.pair"),
// given its "main" (null when it cannot be opened or holds none):
//
// - kept aside as another installation's when the installation id it
//   holds is not the one of the files in place (Game.ino's, else that of
//   its partner's profile), whatever its number;
// - judged as halves were before numbers when it holds neither a number nor
//   a partner: left while a profile's half that may be its partner (one
//   without a number, or one that cannot be read) is there, else taken;
// - kept aside when its number is damaged (kDamagedNumber), or when it
//   names no profile a player can have as its partner (kNoPartner);
// - left when its partner's half beside it holds its pair's id, or cannot
//   be read (the pair never reached its first rename: the damaged half is
//   kept aside and told by SettlePairsLeft);
// - taken when its partner's profile in place, of this installation, holds
//   its pair's id among its pairs (the first rename happened, and the
//   profile's own saves since, going on while the list's rename kept
//   failing, kept it); a half written before ids by its number as then
//   (the profile holds it, or a later one of this installation's);
// - else kept aside as not its partner's (a stale half, one of a copy of
//   this folder that went on apart, one whose partner in place another
//   installation wrote, or whose profile is gone).
EListHalf JudgeListHalf(const SIniSectionInfo* main);

// Settles what a kill or a failure left of save pairs, once `settings` is
// loaded and before anything is saved, so that the next start finds
// nothing to do: the list taken from its half is put in place by the next
// save of Game.ino (ESaver::NoteLeftHalf), which the caller makes; a half
// that never completed is removed (never read as a profile: the pair did
// not happen), so that one left now cannot hold back the completion of a
// later pair; a half that fails its checks, a profile's half another
// installation wrote, and beside a list's half of this installation a
// profile's half that is not its partner (another pair's number), are kept
// aside as a damaged file of its own is; every half's temporary copy is
// removed. Answers the notice's lines for the halves kept aside, one each.
std::vector<CString> SettlePairsLeft(const CGameSettings& settings);
