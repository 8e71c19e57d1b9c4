// RB's level choice (games/rb/rb_levels.h).
#include "games/rb/rb_levels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/array.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// The profile section holding the unsolved list and its difficulty; when it has to be made, it is
// given 512 of room.
constexpr const char* kProfileSection = "rb_levlist";
constexpr uint32_t kProfileSectionRoom = 512;
// Indexed by difficulty 0..2, these are the keys of "rb_levels" that hold each difficulty's level
// count.
constexpr const char* kCountKeys[3] = {"easy", "medium", "hard"};

// For example, difficulty 1, level 4 gives "rb_lev_l1_4".
CString LevelName(int32_t difficulty, int32_t level) {
  CString name;
  name.Format(L"rb_lev_l%d_%d", difficulty, level);
  return name;
}

// Replaces the key's list, so a section saved again holds it once.
void WriteList(SIniSectionInfo* section, const char* key, const std::vector<int32_t>& values) {
  efcArray<int32_t, int32_t> list;
  for (int32_t value : values) list.Add(value);
  section->ReplaceIntList(key, list);
}

std::vector<int32_t> ReadList(const SIniSectionInfo* section, const char* key) {
  efcArray<int32_t, int32_t> list;
  section->GetIntList(key, &list);
  return std::vector<int32_t>(list.begin(), list.end());
}

// Only the first occurrence is removed; the result tells whether the value was there.
bool EraseValue(std::vector<int32_t>* list, int32_t value) {
  auto found = std::find(list->begin(), list->end(), value);
  if (found == list->end()) return false;
  list->erase(found);
  return true;
}

}  // namespace

bool ParseRBLevelName(const CString& name, int32_t* difficulty, int32_t* level) {
  CUtf8String utf8(name);
  const char* text = utf8.GetText();
  int d = -1;
  int n = -1;
  int used = 0;
  // %n records how much text was consumed, so trailing text such as "rb_lev_l1_4x" is rejected.
  if (std::sscanf(text, "rb_lev_l%d_%d%n", &d, &n, &used) != 2 || text[used] != '\0') return false;
  if (d < 0 || n < 0) return false;
  // Only the canonical spelling: the name is looked up as a section.
  if (LevelName(d, n) != name) return false;
  if (difficulty) *difficulty = d;
  if (level) *level = n;
  return true;
}

CRBLevelChoice::CRBLevelChoice(const CeIniParser* levels, CeIniParser* profile, SRBRunState* run, RBRandom random)
    : levels_(levels), profile_(profile), run_(run), random_(std::move(random)) {}

int32_t CRBLevelChoice::LevelCount(int32_t difficulty) const {
  // Any difficulty outside 0..2, a missing layout set or a missing "rb_levels" section gives 0.
  if (!levels_ || difficulty < 0 || difficulty > 2) return 0;
  const SIniSectionInfo* counts = levels_->FindSection("rb_levels");
  if (!counts) return 0;
  return BoundedLayoutInt(counts, kCountKeys[difficulty], 0, 0);
}

const SIniSectionInfo* CRBLevelChoice::FindLevelSection(const CString& name) const {
  if (!levels_ || !ParseRBLevelName(name, nullptr, nullptr)) return nullptr;
  CUtf8String utf8(name);
  return levels_->FindSection(utf8.GetText());
}

SIniSectionInfo* CRBLevelChoice::ProfileSection() const {
  if (!profile_) return nullptr;
  if (SIniSectionInfo* found = profile_->FindSection(kProfileSection)) return found;
  // AddSection reports a negative position on failure, which gives null here.
  const int position = profile_->AddSection(0, kProfileSection, kProfileSectionRoom);
  return position >= 0 ? profile_->GetSection(position) : nullptr;
}

std::vector<int32_t> CRBLevelChoice::ReadProfileList(int32_t* storedDifficulty) const {
  const SIniSectionInfo* section = profile_ ? profile_->FindSection(kProfileSection) : nullptr;
  if (!section) {
    *storedDifficulty = -1;
    return {};
  }
  *storedDifficulty = section->GetInt("difficulty", *storedDifficulty);
  return ReadList(section, "freelevlist");
}

int32_t CRBLevelChoice::CurrentLevelNumber() const {
  int32_t level = -1;
  if (!ParseRBLevelName(m_sCurLevName, nullptr, &level)) return -1;
  return level;
}

int32_t CRBLevelChoice::ChooseLevel(int32_t difficulty, CRBField* field, bool rotate) {
  if (difficulty < 0 || difficulty > 2 || !field || !run_) return CE_E_FAIL;
  const int32_t count = LevelCount(difficulty);
  // The random value is taken as unsigned and reduced by the size; for example, 32767 with 5
  // entries gives index 2.
  const auto draw = [this](size_t size) { return static_cast<int32_t>(static_cast<uint32_t>(random_()) % size); };

  int32_t stored = difficulty;
  std::vector<int32_t> list = ReadProfileList(&stored);
  // A damaged profile may name levels that do not exist; they are dropped so
  // they cannot block the run.
  if (count > 0) std::erase_if(list, [count](int32_t level) { return level < 0 || level >= count; });

  int32_t level = 0;
  // In quick play the bag is refilled with every level once it is empty, so all levels come once
  // before any repeats; a level leaves the bag only through MarkLevelPlayed or DropFromQuickBag.
  if (run_->g_nQuickPlay == 1) {
    if (count > 0) std::erase_if(m_QuickLevels, [count](int32_t level) { return level < 0 || level >= count; });
    if (m_QuickLevels.empty()) {
      if (count <= 0) return CE_E_FAIL;
      for (int32_t i = 0; i < count; ++i) m_QuickLevels.push_back(i);
    }
    const int32_t i = draw(m_QuickLevels.size());
    level = m_QuickLevels[i];
    m_nCurLevArrIdx = i;
  } else if (!list.empty() && stored == difficulty) {
    const int32_t i = draw(list.size());
    level = list[i];
    m_nCurLevArrIdx = i;
    if (run_->g_nRB_LevelsDone != 0) run_->g_nRB_LevelsDone = 2;
    m_SessionLevels.push_back(level);
  } else if (stored != difficulty || run_->g_nRB_LevelsDone == 1) {
    if (count <= 0) return CE_E_FAIL;
    list.clear();
    for (int32_t i = 0; i < count; ++i) list.push_back(i);
    const int32_t i = draw(list.size());
    level = list[i];
    m_nCurLevArrIdx = i;
    m_SessionLevels.push_back(level);
  } else {
    // With an empty list for this difficulty, the lowest level not yet played this session is
    // taken, or 0 when all have been; for example, with a count of 3 and session levels {0, 2},
    // level 1 is chosen, and an empty list is written.
    if (count <= 0) return CE_E_FAIL;
    list.clear();
    level = 0;
    for (int32_t candidate = 0; candidate < count; ++candidate) {
      if (std::find(m_SessionLevels.begin(), m_SessionLevels.end(), candidate) == m_SessionLevels.end()) {
        level = candidate;
        break;
      }
    }
    m_nCurLevArrIdx = -1;
    m_SessionLevels.push_back(level);
  }

  m_sCurLevName = LevelName(difficulty, level);
  const SIniSectionInfo* section = FindLevelSection(m_sCurLevName);
  if (!section) {
    // The count of the difficulty names a level the layout does not hold.
    RefuseLayoutValue("CRBLevelChoice::ChooseLevel()", levels_->FindSection("rb_levels"), kCountKeys[difficulty],
                      "a level it counts is missing");
    return CE_E_FAIL;
  }
  if (!field->LoadLevelRows(section, rotate)) return CE_E_FAIL;
  // The level's "max_score", 0 when the key is missing.
  m_nPlayerScore = section->GetInt("max_score", 0);

  if (run_->g_nQuickPlay != 1) {
    if (SIniSectionInfo* progress = ProfileSection()) {
      // Clear drops any other keys, so only the list and its difficulty remain; this happens only
      // after the level has loaded.
      progress->Clear();
      WriteList(progress, "freelevlist", list);
      progress->SetInt("difficulty", difficulty);
    }
  }
  return 0;
}

void CRBLevelChoice::MarkLevelPlayed() {
  const int32_t level = CurrentLevelNumber();
  if (run_ && run_->g_nQuickPlay == 1) {
    DropFromQuickBag();
    return;
  }
  SIniSectionInfo* progress = ProfileSection();
  if (!progress) return;
  // By number, not by the index it was drawn at: the list is read back from
  // the profile, and an index into it may name another level by now.
  std::vector<int32_t> list = ReadList(progress, "freelevlist");
  // For example, with a list of {3} and level 3 solved, the list empties; if the done state is 2,
  // the run is marked all done and the state goes back to 0.
  if (level >= 0) EraseValue(&list, level);
  WriteList(progress, "freelevlist", list);
  if (run_ && run_->g_nRB_LevelsDone == 2 && list.empty()) {
    run_->m_bAllLevelsDone = true;
    run_->g_nRB_LevelsDone = 0;
  }
}

void CRBLevelChoice::DropFromQuickBag() {
  const int32_t level = CurrentLevelNumber();
  if (level >= 0) EraseValue(&m_QuickLevels, level);
}

int32_t CRBLevelChoice::SaveState(SIniSectionInfo* section) const {
  if (!section) return CE_E_FAIL;
  // The Replace calls keep one copy of each key when the same section is saved again.
  section->ReplaceInt("m_enGameMode", m_enGameMode);
  section->ReplaceInt("m_nPlayerScore", m_nPlayerScore);
  section->ReplaceInt("m_nCurLevArrIdx", m_nCurLevArrIdx);
  section->ReplaceString("m_sCurLevName", m_sCurLevName);
  WriteList(section, "m_QuickLevels", m_QuickLevels);
  WriteList(section, "m_SessionLevels", m_SessionLevels);
  return 0;
}

int32_t CRBLevelChoice::LoadState(const SIniSectionInfo* section) {
  if (!section) return CE_E_FAIL;
  CString name = m_sCurLevName;
  // When the key is missing, the current name is kept and checked like a saved one.
  section->GetPlainString("m_sCurLevName", &name);
  int32_t difficulty = -1;
  int32_t level = -1;
  if (!ParseRBLevelName(name, &difficulty, &level)) return CE_E_FAIL;
  // Only the counted levels can start; a section beyond the count is no
  // level, and a saved list naming one holds a level the run cannot deal.
  const int32_t count = LevelCount(difficulty);
  const auto counted = [count](int32_t n) { return n >= 0 && n < count; };
  // A missing bag key loads an empty bag, while a missing session key keeps the current session
  // list.
  std::vector<int32_t> quick =
      section->GetValue("m_QuickLevels") ? ReadList(section, "m_QuickLevels") : std::vector<int32_t>{};
  std::vector<int32_t> session = m_SessionLevels;
  if (section->GetValue("m_SessionLevels")) session = ReadList(section, "m_SessionLevels");
  if (!counted(level) || !std::all_of(quick.begin(), quick.end(), counted) ||
      !std::all_of(session.begin(), session.end(), counted)) {
    return CE_E_FAIL;
  }
  // All checks pass before any member is written, so a failure leaves the choice unchanged.
  m_enGameMode = section->GetInt("m_enGameMode", 0);
  m_nPlayerScore = section->GetInt("m_nPlayerScore", 0);
  m_nCurLevArrIdx = section->GetInt("m_nCurLevArrIdx", 0);
  m_sCurLevName = name;
  m_QuickLevels = std::move(quick);
  m_SessionLevels = std::move(session);
  return 0;
}
