// AntHead's run: the difficulty rule, the level's clock, the end of play, the
// score from the difficulty's score arrays, and the saved run (the run's own
// keys, then the board). The game window owns one and copies the result into
// the run record.
#pragma once

#include <cstdint>

#include "foundation/array.h"
#include "games/anthead/anthead_field_model.h"
#include "games/common/saved_counters.h"
#include "training/run_result.h"

struct SIniSectionInfo;

// The run record's counters AntHead fills, by their place in `param`, and
// their names by the same place ("@P1" is place 0).
enum EAntHeadResultSlot : int32_t { kAntHeadRightPicks = 0, kAntHeadWrongPicks = 1 };
inline constexpr const char* kAntHeadResultSlots[] = {"right_picks", "wrong_picks"};

// What the run record receives at the end of play. Without a right pick
// (not scored) only PlayerScore is written, -1: a run without score.
struct SAntHeadResult : SRunResult {
  bool scored = false;
};

class CAntHead_GameModel {
 public:
  explicit CAntHead_GameModel(CAntHead_FieldModel::RandomSource random);

  CAntHead_FieldModel& Field() { return field_; }
  const CAntHead_FieldModel& Field() const { return field_; }

  // The run record's difficulty as AntHead plays it: above 2 (taken
  // unsigned, so negative too) is 1; the game window writes it back.
  static int32_t PlayableDifficulty(int32_t difficulty);

  // "points_good_move_arr", "points_wrong_move_arr" and "time_penalty_arr"
  // of the game window's section; a missing array counts 0.
  void ReadScoreArrays(const SIniSectionInfo* section);

  // Starts a level: a difficulty of 0 or more replaces the stored one; the
  // clock restarts. The field's result (0 or CE_E_LAYOUT).
  int StartLevel(int32_t difficulty, int32_t level);
  // One tick of play; the clock stops at the longest any run counts.
  void Tick() {
    if (m_dwTimer < static_cast<uint32_t>(kMostRunTicks)) ++m_dwTimer;
  }
  // Whether play is over (no board left after the last right pick).
  bool IsGameOver() const { return field_.IsLevelOver(); }
  SAntHeadResult CalcResults(int32_t ticksPerSecond) const;

  // The run's keys then the board. 1 when written, 0 otherwise.
  int SaveGameState(SIniSectionInfo* section) const;
  // 0 without section, 1 when restored, CE_E_FAIL for a damaged state, one
  // of another difficulty than the running level's (the run's), or a value
  // no real run reaches (the reason, or the key, in *problem); a refused
  // state changes nothing.
  int LoadGameState(const SIniSectionInfo* section, const char** problem = nullptr);

  uint32_t m_dwTimer = 0;
  int32_t m_nLevelNum = 1;
  int32_t m_nDifficulty = 1;

 private:
  static int32_t Entry(const efcArray<int32_t, int32_t>& list, int32_t index);

  CAntHead_FieldModel field_;
  efcArray<int32_t, int32_t> goodPoints_;
  efcArray<int32_t, int32_t> wrongPoints_;
  efcArray<int32_t, int32_t> timePenalty_;
};
