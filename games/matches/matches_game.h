// The rules of one Matches run, window free: which level the run plays
// (quick play at random; training and assessment from the player's list of
// unsolved levels in the profile section "matches_lev_done"), the task shown
// at the first tick of a level, accepting, the result and the level rule it
// asks for, and the game window's saved keys. The game window
// (`CMatches_GameWnd`) owns one and routes the bar's commands to its board.
#pragma once

#include <cstdint>
#include <vector>

#include "games/matches/matches_board.h"
#include "training/run_result.h"

class CeIniParser;
struct SIniSectionInfo;

// What a finished run asks of the difficulty rule.
enum class EMatchesLevelRule { kUntouched, kNoLevelRule, kForceLevelUp };

// The run record's counters Matches fills, by their place in `param`. The
// results panel shows a line only while its counter stays within a bound,
// so the level's line comes in two forms, each hidden by the other's flag.
enum EMatchesResultParam : int32_t {
  kMatchesWrongChecks = 0,
  kMatchesResets = 1,
  kMatchesLevelPoints = 2,
  kMatchesTriesOver = 3,  // 1 when the tries ran out before the level was solved
  kMatchesSolved = 4,     // 1 when the level was solved
  kMatchesParamCount = 5,
};
// Their names, by the same place ("@P1" is place 0).
inline constexpr const char* kMatchesResultSlots[kMatchesParamCount] = {"wrong_checks", "resets", "level_points",
                                                                         "tries_over", "solved"};

// The run's result and the level rule it asks the run record for.
struct SMatchesResults : SRunResult {
  EMatchesLevelRule rule = EMatchesLevelRule::kUntouched;
};

struct SMatchesGameOptions {
  SMatchesBoardOptions board;
  // "points_good_move_arr" and "points_wrong_move_arr" of "matches_wnd": one
  // entry per difficulty, missing entries 0.
  std::vector<int32_t> goodPoints;
  std::vector<int32_t> wrongPoints;
};

enum class EMatchesAccept { kWrong, kSolved, kTriesOver, kNoLevel };

class CMatchesGame {
 public:
  // levels: the games layout set; profile: the player's profile store (may
  // be null: then nothing is remembered across runs).
  CMatchesGame(SMatchesGameOptions options, const CeIniParser* levels, CeIniParser* profile, MatchesRandom random);

  // Starts the run; a difficulty beyond hard plays medium. Answers the
  // difficulty played, which the window writes back into the run record.
  int32_t StartRun(int32_t difficulty, bool quickPlay, bool training);
  // A new level of a difficulty (-1: the current one); a level whose section
  // is missing falls back to level 1.
  int32_t StartLevel(int32_t difficulty);
  // level < 0 picks a level into m_nLevelNum; level >= 0 marks it solved.
  // 1 when marking left no unsolved level, else 0.
  int32_t ChooseLevel(int32_t level);

  // The window's tick; true once per new level: show the task now.
  bool Tick();
  // The accept button: a solved board or the last try ends the run and
  // fills Results().
  EMatchesAccept Accept();
  SMatchesResults CalcResults(bool solved);
  const SMatchesResults& Results() const { return results_; }

  // "m_dwTimer", "m_nLevelNum", "m_nDifficulty", then the board's keys. 1,
  // or 0 without a section.
  int32_t SaveState(SIniSectionInfo* section) const;
  // 1 restored (the task is not shown again); CE_E_FAIL for a damaged state,
  // a value past what a run of the level reaches (its key in *problem) or a
  // level that no longer exists, the running level kept.
  int32_t LoadState(const SIniSectionInfo* section, const char** problem = nullptr);

  MatchesBoard& Board() { return board_; }
  const MatchesBoard& Board() const { return board_; }

  uint32_t m_dwTimer = 0;
  int32_t m_nLevelNum = 1;
  int32_t m_nDifficulty = 0;

 private:
  int32_t LevelCount() const;
  bool LevelExists(int32_t level) const;
  int32_t Draw(int32_t count);

  SMatchesGameOptions options_;
  const CeIniParser* levels_;
  CeIniParser* profile_;
  MatchesRandom random_;
  MatchesBoard board_;
  bool quickPlay_ = false;
  bool training_ = false;
  bool showTask_ = false;
  SMatchesResults results_;
};
