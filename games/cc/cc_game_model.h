// CC's run: the level from the run's difficulty, the bar's clock and answer
// counters with the difficulty's score coefficients, the result, the pad's
// keyboard walk, and the saved run. The game window owns one; the field and
// bar windows work on its parts.
#pragma once

#include <cstdint>

#include "games/cc/cc_field_model.h"
#include "training/run_result.h"

class CeIniParser;
struct SIniSectionInfo;

// The score coefficients by base difficulty (easy, medium, hard), handed in
// by the game window (keys in cc_tuning.h).
struct SCCTuning {
  int32_t right[3] = {100, 100, 100};
  int32_t wrong[3] = {-50, -50, -50};
  int32_t time[3] = {-10, -10, -10};
};

// The bar's clock and counters.
class CCC_ScoreModel {
 public:
  // Base difficulty 0-2 picks its coefficients; another value changes none.
  void SetScoreCoefficients(int32_t base, const SCCTuning& tuning);
  // One tick of play; every ticksPerSecond ticks make a second.
  void Tick(int32_t ticksPerSecond);
  // Right x right coefficient + wrong x wrong coefficient + seconds x time
  // coefficient; may be negative.
  int32_t CalcScore() const;
  // 0, or CE_E_FAIL without section or when a record cannot be written.
  int SaveState(SIniSectionInfo* section) const;
  // 0, or CE_E_FAIL without section or for a value no real run reaches (the
  // key in *problem; nothing changes): the clock past its longest, right
  // answers other than rightAnswers (the chain's steps done).
  int LoadState(const SIniSectionInfo* section, int32_t rightAnswers, const char** problem = nullptr);

  uint32_t m_nTicks = 0;
  int32_t m_nPlayTime = 1;  // the clock starts at one second
  int32_t m_nRightAnswersCount = 0;
  int32_t m_nWrongAnswersCount = 0;
  int32_t m_nRightCfx = 0;
  int32_t m_nWrongCfx = 0;
  int32_t m_nTimeCfx = 0;
};

// The run record's counters CC fills, by their place in `param`, and their
// names by the same place ("@P1" is place 0).
enum ECCResultSlot : int32_t { kCCRightAnswers = 0, kCCWrongAnswers = 1 };
inline constexpr const char* kCCResultSlots[] = {"right_answers", "wrong_answers"};

// The last level number: the hard assessment level.
constexpr int32_t kCCLastLevel = 5;

class CCC_GameModel {
 public:
  // layouts: the games layout set holding "cc_lev_%d" (may be null: no level
  // can start).
  CCC_GameModel(const CeIniParser* layouts, const SCCTuning& tuning, CCC_StepGenerator::RandomSource random);

  // The level a run plays: its difficulty, 3 more in an assessment run.
  static int32_t LevelNumber(int32_t difficulty, bool assessmentRun);
  // The parameters of "cc_lev_<level>": CE_E_FAIL when the section is
  // missing, else 0.
  int LoadLevelParams(int32_t level, SCCLevelParams* params) const;

  // Starts the run's level: CE_E_RESOURCE when its section is missing or
  // unusable, CE_E_FAIL when no step can be made, else 0.
  int StartLevel(int32_t difficulty, bool assessmentRun);
  // The same for a level number (LevelNumber's result).
  int StartLevelNumber(int32_t level);
  void Tick(int32_t ticksPerSecond) { score_.Tick(ticksPerSecond); }
  // What the run record receives when the chain is done.
  SRunResult Result() const;

  // "m_nDifficulty", the chain, the bar's counters. 1 when written, else 0.
  int SaveGameState(SIniSectionInfo* section) const;
  // 0 without section, 1 when restored, CE_E_FAIL for a damaged state, one
  // of another level than the running one (the run's), a value no real run
  // of it reaches, or a level that cannot be loaded (the reason in
  // *problem); a refused state changes nothing.
  int LoadGameState(const SIniSectionInfo* section, const char** problem = nullptr);

  CCC_FieldModel& Field() { return field_; }
  const CCC_FieldModel& Field() const { return field_; }
  CCC_ScoreModel& Score() { return score_; }
  const CCC_ScoreModel& Score() const { return score_; }

  int32_t m_nDifficulty = 0;  // the level number

 private:
  int PrepareLevel(int32_t level, SCCLevelParams* params, const char** problem) const;

  const CeIniParser* layouts_;
  SCCTuning tuning_;
  CCC_FieldModel field_;
  CCC_ScoreModel score_;
};
