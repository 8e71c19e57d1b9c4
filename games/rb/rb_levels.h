// RB's level choice: which level each level of a run plays, the quick-play
// bag, the player's list of unsolved levels in the profile section
// "rb_levlist", and the saved keys of the board that name the level. Window
// free: the board window owns one per run and hands it the games layout set,
// the profile store and the random source.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/cstring.h"
#include "games/rb/rb_field.h"

class CeIniParser;
struct SIniSectionInfo;

// 0..32767, as the program's Random; tests hand in a scripted sequence.
using RBRandom = std::function<int32_t()>;

class CRBLevelChoice {
 public:
  // levels: the games layout set; profile: the player's profile store (may
  // be null: nothing is then remembered across runs).
  CRBLevelChoice(const CeIniParser* levels, CeIniParser* profile, SRBRunState* run, RBRandom random);

  // Picks the level of difficulty 0..2 and reads it into the field (rotate:
  // the layout's "rotate_levels_on_load"); 0, or CE_E_FAIL (no level count,
  // bad difficulty, missing section), in which case the profile is not
  // written.
  int32_t ChooseLevel(int32_t difficulty, CRBField* field, bool rotate);
  // The level just played was solved: it leaves its list.
  void MarkLevelPlayed();
  // The level was lost in quick play: it leaves the bag all the same.
  void DropFromQuickBag();

  // Level count of a difficulty from "rb_levels"; 0 when unknown.
  int32_t LevelCount(int32_t difficulty) const;
  const SIniSectionInfo* FindLevelSection(const CString& name) const;

  int32_t SaveState(SIniSectionInfo* section) const;
  // Reads the keys back; CE_E_FAIL (nothing changed) when there is no
  // section, the level name is not one of RB's level sections, or the name
  // or a saved list holds a level beyond its difficulty's count.
  int32_t LoadState(const SIniSectionInfo* section);

  int32_t m_enGameMode = 0;
  int32_t m_nPlayerScore = 0;   // the level's "max_score"
  int32_t m_nCurLevArrIdx = -1;
  CString m_sCurLevName;
  std::vector<int32_t> m_QuickLevels;
  std::vector<int32_t> m_SessionLevels;

 private:
  int32_t CurrentLevelNumber() const;
  std::vector<int32_t> ReadProfileList(int32_t* storedDifficulty) const;
  SIniSectionInfo* ProfileSection() const;  // found or made

  const CeIniParser* levels_;
  CeIniParser* profile_;
  SRBRunState* run_;
  RBRandom random_;
};

// "rb_lev_l%d_%d" -> difficulty and level; false for any other text.
bool ParseRBLevelName(const CString& name, int32_t* difficulty, int32_t* level);
