// The rules of one RB run, window free: the pushes the board turns pen and
// keys into, the reaction to every step of the ball, when the direction
// arrows appear, the end of each level, the run's length, its counters, its
// score and the level rule it asks for, and the saved keys of the game
// window, the board and the bar. The game window owns one per run and lends
// the board and the bar what they draw and count.
#pragma once

#include <cstdint>
#include <memory>

#include "games/rb/rb_field.h"
#include "games/rb/rb_levels.h"
#include "training/run_result.h"

class CeIniParser;
struct SIniSectionInfo;

// What the finished run asks of the difficulty rule.
enum class ERBLevelRule { kNoLevelRule, kForceLevelUp };

enum class ERBRunEvent { kNone, kNextLevel, kRunFinished };

// The run record's counters RB fills, by their place in `param`, and their
// names by the same place ("@P1" is place 0).
enum ERBResultSlot : int32_t {
  kRBWrongAnswers = 0,
  kRBLevelsPlayed = 1,  // the levels whose points make the distance
};
inline constexpr const char* kRBResultSlots[] = {"wrong_answers", "levels_played"};

// The run's result and the level rule it asks the run record for.
struct SRBResults : SRunResult {
  ERBLevelRule rule = ERBLevelRule::kNoLevelRule;
};

struct SRBStep {
  int32_t move = RB_BALL_AT_REST;  // ERBMove
  bool arrowsAppeared = false;     // the direction arrows start fading in now
};

struct SRBGameOptions {
  SRBTuning tuning;
  bool rotateLevels = false;   // "rotate_levels_on_load" of "rb_game_filed"
  int32_t arrowDelay = 90;     // "arrows_show_delay" of "rb_arrows"
  // "arrows_start_opacity", "arrows_end_opacity", "arrows_opacity_step":
  // the direction arrows fade in; layouts give the step (16 without one).
  int32_t arrowStartOpacity = 0;
  int32_t arrowEndOpacity = 255;
  int32_t arrowOpacityStep = 16;
};

// Where a direction arrow is drawn beside the resting ball (top-left corner
// of the ball and of the arrow's picture): "ball_arrow_space" x shifts it
// along the ball's side, y is the gap; every arrow keeps the same gap.
efcPoint RBArrowPosition(ERBDirection direction, efcPoint ball, efcSize ballSize, efcSize arrowSize, efcPoint space);

class CRBGame {
 public:
  // levels: the games layout set; profile: the player's profile store.
  CRBGame(const SRBGameOptions& options, const CeIniParser* levels, CeIniParser* profile, RBRandom random);
  ~CRBGame();

  // Starts the run at a difficulty: its length from "rb_lev_%d", its wrong
  // coefficient, its first level. CE_E_FAIL when the run's section or the
  // first level is missing. The cell size (Run().g_RBCellSize) must be set
  // first: the ball's start is placed in pixels.
  int32_t StartRun(int32_t difficulty, bool quickPlay);

  // Keys 1..4 (and every other key the board gets: kNone) restart the arrow
  // delay and hide the arrows; a resting ball starts rolling.
  bool PushKey(ERBDirection direction);
  void OnOtherKey();
  // A pen point relative to the middle of the ball as last painted: the
  // larger offset decides, ties and (0, 0) go vertical.
  bool PushToward(efcPoint offset);

  // The board's tick.
  SRBStep StepBall();
  // The game window's tick: ends a finished level and starts the next one,
  // or finishes the run after its last level. A later level that cannot be
  // set up finishes the run with what was collected.
  ERBRunEvent EndLevelIfOver();
  // The bar's tick: whole seconds of play (kept and saved, counted nowhere).
  void CountTick(int32_t ticksPerSecond);

  SRBResults Results() const;

  // The keys of the game window, the board and the bar in this order.
  // 0, or CE_E_FAIL without a section or level.
  int32_t SaveState(SIniSectionInfo* section) const;
  // Lays a saved run over the one just started. A state whose level does not
  // load, whose ball lies off the field or whose values are damaged is
  // refused (CE_E_FAIL): a new run of the saved difficulty is started
  // instead, so the player plays on.
  int32_t LoadState(const SIniSectionInfo* section);
  // Why the last LoadState refused its state (the key, where one value was
  // past what a run reaches); null after one that loaded.
  const char* Refused() const { return refused_; }

  SRBRunState& Run() { return run_; }
  const SRBRunState& Run() const { return run_; }
  const CRBField* Field() const { return field_.get(); }
  CRBField* Field() { return field_.get(); }
  const CRBLevelChoice& Levels() const { return *levels_; }
  bool ArrowsShown() const { return arrowsShown_; }
  // 0..255; the fade goes on while the arrows are hidden.
  int32_t ArrowOpacity() const { return arrowOpacity_; }
  bool RunFinished() const { return finished_; }

  int32_t m_nDifficulty = 0;
  int32_t m_nFieldsCount = 0;
  int32_t m_nPlayTime = 1;
  int32_t m_nPlayScore = 0;
  int32_t m_nWrongAnswersCount = 0;
  int32_t wrongCoefficient = 0;

 private:
  int32_t InitLevel(int32_t difficulty);
  void RestartArrowDelay();
  // The most a level of the difficulty is worth ("max_score").
  int32_t MostLevelWorth(int32_t difficulty) const;

  SRBGameOptions options_;
  const CeIniParser* levelSet_;
  RBRandom random_;
  SRBRunState run_;
  std::unique_ptr<CRBLevelChoice> levels_;
  std::unique_ptr<CRBField> field_;
  int32_t arrowCountdown_;
  bool arrowsShown_ = false;
  int32_t arrowOpacity_ = 0;
  bool finished_ = false;
  int32_t tickCounter_ = 0;
  const char* refused_ = nullptr;
};
