// The settings store: "Game.ino" in the user-data folder, always saved
// scrambled. It keeps the installation id, a start counter per program
// version, the options and sections that other parts keep there (users, best
// lists, network requests). Changes stay in memory until Save.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/cstring.h"
#include "resources/ini_parser.h"

// A counter read from a file, one higher; it stops at the largest value
// instead of turning negative.
constexpr int32_t CountOneMore(int32_t value) { return value < INT32_MAX ? value + 1 : value; }

// A pair's two halves share a number, so that neither is ever taken for the
// other's partner when it is not: "main" of each half holds it under
// kPairTokenKey, and Game.ino's "main" names its partner's profile number
// under kPairPartnerKey. Readers that know nothing of pairs pass the keys
// by. Each pair's number is above any either file held before, so a
// profile in place holds its half's number only once that pair's first
// rename happened, and a later save of the profile alone only raises it.
// Halves written before the number existed hold neither key.
//
// The number is a counter every installation starts at 1, and two copies
// of one data folder count on alike: which pair a half is of is told by an
// id no other pair is given (kPairIdKey, in both halves), and who wrote it
// by the installation's id, which Game.ino and its half hold as "guid" in
// "main", and which each pair writes into the profile's "main" under
// kPairInstallationKey. The profile also keeps the ids of the pairs made
// since the list was last known in place (kPairIdsKey, oldest first), so
// that its own saves, which go on while the list's rename keeps failing,
// never lose the id of the list's half still waiting.
inline constexpr const char* kPairTokenKey = "pair_token";
inline constexpr const char* kPairPartnerKey = "pair_partner";
inline constexpr const char* kPairInstallationKey = "pair_installation";
inline constexpr const char* kPairIdKey = "pair_id";
inline constexpr const char* kPairIdsKey = "pair_ids";

// A pair number as a half or a profile holds it: absent (written before
// numbers were), a number (1 to UINT32_MAX, decimal digits alone), or
// damaged (anything else: 0, a sign, a letter, nothing).
enum class EPairNumber { kAbsent, kNumber, kDamaged };
// Reads kPairTokenKey of `main` (null: absent); *number is 0 unless a number.
EPairNumber ReadPairNumber(const SIniSectionInfo* main, uint32_t* number);

// What the start makes of Game.ino's half of a save pair.
enum class EListHalf {
  kTake,               // the pair's first rename happened: the half is the list
  kNeverCompleted,     // the pair never reached its first rename: removed
  kNotItsPartner,      // its partner is not the one on disk: kept aside and told
  kOtherInstallation,  // another installation wrote it: kept aside and told
  kNoPartner,          // a number, but no profile named as its partner: kept aside
  kDamagedNumber,      // its pair number is damaged: kept aside and told
};
// The verdicts that keep a sound half aside, unread.
constexpr bool KeepsHalfAside(EListHalf verdict) {
  return verdict != EListHalf::kTake && verdict != EListHalf::kNeverCompleted;
}
// Judges the half from its "main" section (null when the half is there but
// cannot be opened, or holds no "main"; only kTake or kNeverCompleted count
// for a half that cannot be opened).
using ListHalfJudge = std::function<EListHalf(const SIniSectionInfo* main)>;

class CGameSettings {
 public:
  CGameSettings();
  ~CGameSettings();
  CGameSettings(const CGameSettings&) = delete;
  CGameSettings& operator=(const CGameSettings&) = delete;

  // Reads folder + "Game.ino" (or its ".tmp" copy left by a cut save), or
  // makes a new store in memory (WasCreated; written by the first Save). A
  // damaged file is kept as "Game_error.err" (or the next free
  // "Game_error_N.err", GetMovedAside). 1, or 0 when the sections cannot be
  // copied or the file is there but cannot be opened (IsUnreadable): then
  // nothing may be written over it.
  //
  // "Game.ino.pair" is Game.ino's half of a save pair (ESaver::HandPair)
  // cut between its renames, or before its first: with `pairCompleted` (the
  // caller found no partner's half left, so the first rename happened) it is
  // read instead of the file (CompletedFromPair); otherwise it is only noted
  // (LeftPair), for the start to remove. A half that fails its checks is
  // kept aside as a damaged file is (GetHalfMovedAside) and the file read;
  // one that is there but cannot be opened, while it is the list to take,
  // is unreadable as the file would be.
  //
  // The half is judged by `judge` (CGameSettings::Load with a bool judges
  // every half alike: taken with `pairCompleted`, else left). One the judge
  // keeps aside (KeepsHalfAside: another installation's, not its partner's,
  // its number or partner damaged) is kept as a damaged one is
  // (GetHalfMovedAside, ListHalfVerdict) and the file read.
  int Load(const CString& folder, CString* installationId, const ListHalfJudge& judge);
  int Load(const CString& folder, CString* installationId, bool pairCompleted = false);
  // Writes the file now, on this thread; 1 saved.
  int Save();
  // Hands the file to the saver (ESaver; `after` as ESaveRequest::after);
  // 1 handed over (the outcome comes later), 0 when its bytes could not be
  // built.
  int HandToSaver(const std::string& after = std::string());
  // The request HandToSaver hands, for a pair (ESaver::HandPair): 1 made,
  // 0 when its bytes could not be built, -1 when no file is held (nothing
  // to save).
  int MakeSaveRequest(ESaveRequest* request);
  void Reset();

  int32_t GetInt(const char* section, const char* key, int32_t defaultValue) const;
  uint32_t GetUInt(const char* section, const char* key, uint32_t defaultValue) const;
  // Rewrites the key (signed decimal) when its value differs.
  int SetInt(const char* section, const char* key, int32_t value);
  // Rewrites the key (unsigned decimal) when its unsigned value differs.
  int SetIntIfChanged(const char* section, const char* key, uint32_t value);
  int SetString(const char* section, const char* key, const CString& text);
  CString GetString(const char* section, const char* key, const wchar_t* defaultValue) const;
  // Null key: clears the whole section.
  int DeleteKey(const char* section, const char* key);

  bool WasCreated() const { return created_; }
  // The last Load read the pair's half: the file is due a save, which puts
  // it in place.
  bool CompletedFromPair() const { return completedFromPair_; }
  // A pair's half the last Load did not take (empty when none): a pair that
  // never completed, to be removed before any later save could make it look
  // completed.
  const std::string& LeftPair() const { return leftPair_; }
  bool IsUnreadable() const { return unreadable_; }
  // The file that could not be read or moved aside (Game.ino or its half).
  const CString& GetUnreadablePath() const { return unreadablePath_; }
  // The path the damaged file was moved to by the last Load; empty if none.
  const CString& GetMovedAside() const { return movedAside_; }
  // The same for a damaged "Game.ino.pair", or a sound one the judge kept
  // aside (HalfNotItsPartner, ListHalfVerdict).
  const CString& GetHalfMovedAside() const { return halfMovedAside_; }
  bool HalfNotItsPartner() const { return listHalfRead_ && KeepsHalfAside(listHalfVerdict_); }
  // The last Load opened "Game.ino.pair" (taken, left or kept aside by the
  // judge): the judge's verdict, its pair number (0 when it held none or a
  // damaged one), its partner's profile number and the installation id it
  // holds ("guid", as written). A profile's half is that half's partner
  // only when both agree (and hold the same pair id, ListHalfPairId).
  bool ListHalfRead() const { return listHalfRead_; }
  EListHalf ListHalfVerdict() const { return listHalfVerdict_; }
  uint32_t ListHalfToken() const { return listHalfToken_; }
  int32_t ListHalfPartner() const { return listHalfPartner_; }
  const std::string& ListHalfInstallation() const { return listHalfInstallation_; }
  // Its pair's id (kPairIdKey), empty when it holds none.
  const std::string& ListHalfPairId() const { return listHalfPairId_; }

  CeIniParser& GetParser() { return parser_; }
  int GetFileIndex() const { return fileIndex_; }
  const CString& GetPath() const { return path_; }

  // "Version 2.1 (3644)": the version counter's key in section "version".
  static const char* VersionKey();

 private:
  SIniSectionInfo* FindOrAddSection(const char* section);
  void ChooseTemporarySuffix();
  // Moves the damaged file `from` aside as "Game_error.err" or the next
  // free name (*movedTo); false, the store unreadable, when it cannot be.
  bool KeepDamaged(const CString& folder, const std::string& from, CString* movedTo);

  int fileIndex_ = -1;
  CString path_;
  CString movedAside_;
  CString halfMovedAside_;
  CString unreadablePath_;
  bool created_ = false;
  bool completedFromPair_ = false;
  bool listHalfRead_ = false;
  EListHalf listHalfVerdict_ = EListHalf::kTake;
  uint32_t listHalfToken_ = 0;
  int32_t listHalfPartner_ = 0;
  std::string listHalfInstallation_;
  std::string listHalfPairId_;
  std::string leftPair_;
  bool unreadable_ = false;
  bool temporaryReported_ = false;
  CeIniParser parser_;
};
