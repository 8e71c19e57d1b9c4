// The rules of one Matches run (games/matches/matches_game.h).
#include "games/matches/matches_game.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "foundation/array.h"
#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

constexpr const char* kProgressSection = "matches_lev_done";
constexpr uint32_t kProgressRoom = 512;
// A list whose every level has lost its section must not loop for ever.
constexpr int kPickAttempts = 50;

// Layout data decides the points: products saturate instead of wrapping.
int32_t Saturated(int64_t value) {
  // Clamps to the int32 range before narrowing: for example 100000 good points times 100000 level
  // points is 10^10, which comes back as INT32_MAX.
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Answers the entry for a difficulty, or 0 for any index outside the list (negatives included), so
// a short layout list scores nothing for the later difficulties.
int32_t Entry(const std::vector<int32_t>& values, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(values.size()) ? values[index] : 0;
}

// A level the difficulty's count names but the layout does not hold: the
// count is damaged (a level that is there but does not read names itself).
void ReportMissingLevel(const CeIniParser* levels, int32_t difficulty) {
  if (levels == nullptr) return;
  char key[24];
  std::snprintf(key, sizeof key, "d%d_count", static_cast<int>(difficulty));
  RefuseLayoutValue("CMatchesGame::ChooseLevel()", levels->FindSection("matches_levs"), key,
                    "a level it counts is missing");
}

void AllDoneKey(char* key, size_t size, int32_t difficulty) {
  std::snprintf(key, size, "all_lev_done_d%d", difficulty);
}

}  // namespace

CMatchesGame::CMatchesGame(SMatchesGameOptions options, const CeIniParser* levels, CeIniParser* profile,
                           MatchesRandom random)
    : options_(std::move(options)),
      levels_(levels),
      profile_(profile),
      random_(random),
      board_(levels, options_.board, random) {}

int32_t CMatchesGame::StartRun(int32_t difficulty, bool quickPlay, bool training) {
  quickPlay_ = quickPlay;
  training_ = training;
  // The unsigned cast also sends negatives past 2: -1 becomes 4294967295 and plays 1, as 5 does.
  if (static_cast<uint32_t>(difficulty) > 2) difficulty = 1;
  StartLevel(difficulty);
  return difficulty;
}

int32_t CMatchesGame::LevelCount() const {
  const SIniSectionInfo* counts = levels_ ? levels_->FindSection("matches_levs") : nullptr;
  if (!counts) return 0;
  char key[24];
  std::snprintf(key, sizeof key, "d%d_count", m_nDifficulty);
  return counts->GetInt(key, 0);
}

bool CMatchesGame::LevelExists(int32_t level) const {
  char name[48];
  std::snprintf(name, sizeof name, "matches_d%d_lev_%d", m_nDifficulty, level);
  return levels_ && levels_->FindSection(name);
}

int32_t CMatchesGame::Draw(int32_t count) {
  // Scales a 0..32767 draw to 0..count, since r*count*100/3276700 equals r*count/32767: count 10
  // with r 16384 gives 5, and only r 32767 reaches 10, which is why callers clamp the result.
  // Without a random source the draw is 0.
  const int64_t r = random_ ? random_() : 0;
  return static_cast<int32_t>(r * count * 100 / 3276700);
}

int32_t CMatchesGame::StartLevel(int32_t difficulty) {
  if (difficulty >= 0) m_nDifficulty = difficulty;
  m_dwTimer = 0;
  m_nLevelNum = 1;
  ChooseLevel(-1);
  showTask_ = true;
  // A level that is missing or does not decode falls back to level 1. Only a missing section is
  // reported against the count, because a damaged one reports itself.
  if (board_.InitLevel(m_nDifficulty, m_nLevelNum) == CE_E_NOTFOUND) {
    if (!LevelExists(m_nLevelNum)) ReportMissingLevel(levels_, m_nDifficulty);
    m_nLevelNum = 1;
    board_.InitLevel(m_nDifficulty, m_nLevelNum);
  }
  return 0;
}

int32_t CMatchesGame::ChooseLevel(int32_t level) {
  if (quickPlay_) {
    // Quick play draws from the whole count each time and leaves the profile alone, so marking a
    // level solved does nothing here.
    if (level >= 0 || !levels_ || !levels_->FindSection("matches_levs")) return 0;
    const int32_t count = LevelCount();
    m_nLevelNum = std::min(Draw(count) + 1, count);
    return 0;
  }
  if (!profile_) return 0;
  SIniSectionInfo* progress = profile_->FindSection(kProgressSection);
  if (!progress) {
    const int position = profile_->AddSection(0, kProgressSection, kProgressRoom);
    progress = position >= 0 ? profile_->GetSection(position) : nullptr;
  }
  if (!progress) return 0;

  char allDoneKey[32];
  AllDoneKey(allDoneKey, sizeof allDoneKey, m_nDifficulty);
  const bool allDone = progress->GetBool(allDoneKey, 0) != 0;
  efcArray<int32_t, int32_t> list;
  progress->GetIntList("not_done_lev", &list);
  // A list saved for another difficulty is dropped, so changing difficulty starts again from a
  // full list.
  if (progress->GetInt("dif", 0) != m_nDifficulty) list.SetSize(0);

  // The section holds one difficulty at a time: writing clears the rest.
  const auto write = [&](bool done) {
    progress->Clear();
    progress->SetIntList("not_done_lev", list);
    progress->SetInt("dif", m_nDifficulty);
    progress->SetBool(allDoneKey, done ? 1 : 0);
  };

  // Each failed pick drops one level that has lost its section. The bound ends the loop even when
  // every refill brings the same missing levels back.
  for (int attempt = 0; attempt < kPickAttempts; ++attempt) {
    // An empty list (first use, another difficulty, or every level solved) is refilled with
    // 1..count and saved, with the all-done flag kept as it was read.
    if (list.GetSize() == 0) {
      const int32_t count = LevelCount();
      for (int32_t n = 1; n <= count; ++n) list.Add(n);
      write(allDone);
    }
    if (level >= 0) {
      for (int32_t i = 0; i < list.GetSize(); ++i) {
        if (list[i] == level) {
          list.RemoveAt(i);
          break;
        }
      }
      // Solving the last unsolved level sets the all-done flag and answers 1; the next pick then
      // refills the list.
      const bool empty = list.GetSize() == 0;
      write(empty ? true : allDone);
      return empty ? 1 : 0;
    }
    if (list.GetSize() == 0) return 0;  // no level counted at all
    const int32_t n = list.GetSize();
    // Draw(n) can equal n, so the index is clamped: n 4 with r 32767 gives 4, which picks list[3].
    const int32_t i = std::min(Draw(n), n - 1);
    m_nLevelNum = list[i];
    if (LevelExists(m_nLevelNum)) return 0;
    ReportMissingLevel(levels_, m_nDifficulty);
    list.RemoveAt(i);
    write(allDone);
  }
  return 0;
}

bool CMatchesGame::Tick() {
  // The clock saturates at kMostRunTicks. The task flag is read and then cleared, so only the
  // first tick after StartLevel answers true.
  if (m_dwTimer < static_cast<uint32_t>(kMostRunTicks)) ++m_dwTimer;
  const bool show = showTask_;
  showTask_ = false;
  return show;
}

EMatchesAccept CMatchesGame::Accept() {
  const int32_t result = board_.CheckSolution();
  if (result == MG_LEVEL_DONE) {
    CalcResults(true);
    return EMatchesAccept::kSolved;
  }
  if (result == MG_NO_MORE_MOVES) {
    CalcResults(false);
    return EMatchesAccept::kTriesOver;
  }
  // Any other nonzero board result (no level loaded) ends nothing and fills no results.
  return result == 0 ? EMatchesAccept::kWrong : EMatchesAccept::kNoLevel;
}

SMatchesResults CMatchesGame::CalcResults(bool solved) {
  SMatchesResults results;
  results.PlayerTime = 0;  // Matches reports no play time
  results.param[kMatchesWrongChecks] = board_.MovesWrong;
  results.param[kMatchesResets] = board_.ResetCount;
  results.param[kMatchesLevelPoints] = board_.mips;
  results.param[kMatchesTriesOver] = solved ? 0 : 1;
  results.param[kMatchesSolved] = solved ? 1 : 0;
  const int32_t good = Entry(options_.goodPoints, m_nDifficulty);
  const int32_t wrong = Entry(options_.wrongPoints, m_nDifficulty);
  // Distance is good points times level points, and the score adds wrong checks times wrong
  // points: good 10, level points 3, wrong -5 and 2 wrong checks give 30 and 30 - 10 = 20.
  results.PlayerDistance = Saturated(static_cast<int64_t>(good) * board_.mips);
  // The same formula whether the level was solved or the tries ran out.
  results.PlayerScore =
      Saturated(results.PlayerDistance + static_cast<int64_t>(board_.MovesWrong) * static_cast<int64_t>(wrong));
  // Only a solved training run with a positive score marks the level solved. A zero or negative
  // score skips the marking, so the level stays in the unsolved list. Emptying the list forces a
  // level up.
  if (solved && training_) {
    if (results.PlayerScore > 0 && ChooseLevel(m_nLevelNum) == 1) {
      results.rule = EMatchesLevelRule::kForceLevelUp;
    } else {
      results.rule = EMatchesLevelRule::kNoLevelRule;
    }
  }
  results_ = results;
  return results;
}

int32_t CMatchesGame::SaveState(SIniSectionInfo* section) const {
  if (!section) return 0;
  section->ReplaceUInt("m_dwTimer", m_dwTimer);
  section->ReplaceInt("m_nLevelNum", m_nLevelNum);
  section->ReplaceInt("m_nDifficulty", m_nDifficulty);
  return board_.SaveState(section);
}

int32_t CMatchesGame::LoadState(const SIniSectionInfo* section, const char** problem) {
  if (!section) return 0;
  // The clock stops at its longest.
  int32_t ticks = 0;
  // The clock is checked against 0..kMostRunTicks before anything changes, so a failure leaves the
  // timer, the level and the board untouched.
  const SSavedBound clock[] = {{"m_dwTimer", 0, kMostRunTicks, &ticks}};
  if (LoadSavedBounds(section, clock, problem) != 0) return CE_E_FAIL;
  const int32_t restored = board_.LoadState(section, problem);
  // The board's 0 (no section) is refused as well, and the timer is written only after the board
  // has accepted the state.
  if (restored != 1) return CE_E_FAIL;
  m_dwTimer = static_cast<uint32_t>(ticks);
  // Level and difficulty are copied from the board, so the run and the board agree.
  m_nLevelNum = board_.m_nLevelNum;
  m_nDifficulty = board_.m_nDifficulty;
  showTask_ = false;
  return 1;
}
