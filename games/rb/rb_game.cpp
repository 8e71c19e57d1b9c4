// The rules of one RB run (games/rb/rb_game.h).
#include "games/rb/rb_game.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "resources/ini_parser.h"

namespace {

// Layout data decides the points: sums saturate instead of wrapping.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

efcPoint RBArrowPosition(ERBDirection direction, efcPoint ball, efcSize ballSize, efcSize arrowSize, efcPoint space) {
  switch (direction) {
    case ERBDirection::kUp: return efcPoint{ball.x + space.x, ball.y - space.y - arrowSize.height};
    case ERBDirection::kDown: return efcPoint{ball.x + space.x, ball.y + ballSize.height + space.y};
    case ERBDirection::kRight: return efcPoint{ball.x + ballSize.width + space.y, ball.y + space.x};
    // The same gap on the left as on the other sides.
    case ERBDirection::kLeft: return efcPoint{ball.x - space.y - arrowSize.width, ball.y + space.x};
  }
  return ball;
}

CRBGame::CRBGame(const SRBGameOptions& options, const CeIniParser* levels, CeIniParser* profile, RBRandom random)
    : options_(options),
      levelSet_(levels),
      random_(std::move(random)),
      levels_(std::make_unique<CRBLevelChoice>(levels, profile, &run_, random_)),
      arrowCountdown_(options.arrowDelay) {}

CRBGame::~CRBGame() = default;

int32_t CRBGame::StartRun(int32_t difficulty, bool quickPlay) {
  run_.g_nQuickPlay = quickPlay ? 1 : 0;
  run_.g_GameOverFlag = 0;
  run_.m_bAllLevelsDone = false;
  if (difficulty >= 0 && difficulty <= 2) wrongCoefficient = options_.tuning.wrongCfx[difficulty];
  char name[24];
  std::snprintf(name, sizeof name, "rb_lev_%d", difficulty);
  const SIniSectionInfo* run = levelSet_ ? levelSet_->FindSection(name) : nullptr;
  if (!run) return CE_E_FAIL;
  m_nFieldsCount = run->GetInt("m_nFieldsCount", 0);
  m_nDifficulty = std::abs(difficulty);
  run_.g_nRB_LevelsDone = 1;
  finished_ = false;
  return InitLevel(difficulty);
}

int32_t CRBGame::InitLevel(int32_t difficulty) {
  levels_->m_enGameMode = 0;
  levels_->m_nPlayerScore = 1;
  field_ = std::make_unique<CRBField>(&run_, options_.tuning.fieldWidth, options_.tuning.fieldHeight,
                                      options_.tuning.tries);
  if (levels_->ChooseLevel(difficulty, field_.get(), options_.rotateLevels) != 0) {
    field_.reset();
    return CE_E_FAIL;
  }
  RestartArrowDelay();
  return 0;
}

void CRBGame::RestartArrowDelay() {
  arrowCountdown_ = options_.arrowDelay;
  arrowsShown_ = false;
}

bool CRBGame::PushKey(ERBDirection direction) {
  RestartArrowDelay();
  if (!field_) return false;
  return field_->Push(direction, options_.tuning.dxSpeed, options_.tuning.dySpeed);
}

void CRBGame::OnOtherKey() { RestartArrowDelay(); }

bool CRBGame::PushToward(efcPoint offset) {
  RestartArrowDelay();
  if (!field_) return false;
  ERBDirection direction;
  if (std::abs(static_cast<int64_t>(offset.x)) > std::abs(static_cast<int64_t>(offset.y))) {
    direction = offset.x > 0 ? ERBDirection::kRight : ERBDirection::kLeft;
  } else {
    direction = offset.y > 0 ? ERBDirection::kDown : ERBDirection::kUp;
  }
  return field_->Push(direction, options_.tuning.dxSpeed, options_.tuning.dySpeed);
}

SRBStep CRBGame::StepBall() {
  SRBStep step;
  if (!field_) return step;
  step.move = field_->MoveBall();
  if (step.move == RB_BALL_AT_REST) --arrowCountdown_;
  // Once per rest: the countdown leaves 0 for -1 as the arrows show.
  if (arrowCountdown_ == 0) {
    arrowsShown_ = true;
    arrowOpacity_ = options_.arrowStartOpacity;
    arrowCountdown_ = -1;
    step.arrowsAppeared = true;
  }
  if (arrowCountdown_ < -1) arrowCountdown_ = -1;
  switch (step.move) {
    case RB_TRY_LOST:
      if (m_nWrongAnswersCount < INT32_MAX) ++m_nWrongAnswersCount;
      field_->Reload();
      break;
    case RB_LAST_TRY_LOST:
      // The level's last try is lost, not answered wrongly: no wrong count.
      run_.g_GameOverFlag = -1;
      if (run_.g_nQuickPlay == 1) levels_->DropFromQuickBag();
      break;
    default:
      break;
  }
  if (arrowOpacity_ < options_.arrowEndOpacity) {
    arrowOpacity_ = std::min(255, arrowOpacity_ + options_.arrowOpacityStep);
  }
  return step;
}

ERBRunEvent CRBGame::EndLevelIfOver() {
  if (finished_) return ERBRunEvent::kNone;
  if (run_.g_GameOverFlag != 1 && run_.g_GameOverFlag != -1) return ERBRunEvent::kNone;
  if (run_.g_GameOverFlag == 1) levels_->MarkLevelPlayed();
  // A lost level adds its points as a solved one does.
  m_nPlayScore = Saturated(static_cast<int64_t>(m_nPlayScore) + levels_->m_nPlayerScore);
  --m_nFieldsCount;
  if (m_nFieldsCount > 0) {
    run_.g_GameOverFlag = 0;
    if (InitLevel(m_nDifficulty) == 0) return ERBRunEvent::kNextLevel;
  }
  finished_ = true;
  return ERBRunEvent::kRunFinished;
}

void CRBGame::CountTick(int32_t ticksPerSecond) {
  ++tickCounter_;
  if (ticksPerSecond > 0 && tickCounter_ % ticksPerSecond == 0) CountUpTo(m_nPlayTime, kMostPlaySeconds);
  if (tickCounter_ == INT32_MAX) tickCounter_ = 0;
}

SRBResults CRBGame::Results() const {
  SRBResults results;
  results.PlayerDistance = m_nPlayScore;
  results.PlayerScore =
      Saturated(m_nPlayScore + static_cast<int64_t>(m_nWrongAnswersCount) * static_cast<int64_t>(wrongCoefficient));
  results.PlayerTime = 0;
  results.param[kRBWrongAnswers] = m_nWrongAnswersCount;
  // The run's length less the levels still to play: a run cut short by a
  // level that cannot be set up counts what was played.
  char name[24];
  std::snprintf(name, sizeof name, "rb_lev_%d", m_nDifficulty);
  const SIniSectionInfo* run = levelSet_ ? levelSet_->FindSection(name) : nullptr;
  const int32_t length = run ? run->GetInt("m_nFieldsCount", 0) : 0;
  results.param[kRBLevelsPlayed] = std::max(0, length - std::max(0, m_nFieldsCount));
  results.rule = run_.m_bAllLevelsDone ? ERBLevelRule::kForceLevelUp : ERBLevelRule::kNoLevelRule;
  return results;
}

int32_t CRBGame::SaveState(SIniSectionInfo* section) const {
  if (!section) return CE_E_FAIL;
  section->ReplaceInt("m_nDifficulty", m_nDifficulty);
  section->ReplaceInt("g_GameOverFlag", run_.g_GameOverFlag);
  section->ReplaceInt("g_nQuickPlay", run_.g_nQuickPlay);
  section->ReplaceInt("m_nFieldsCount", m_nFieldsCount);
  section->ReplaceInt("g_nRB_LevelsDone", run_.g_nRB_LevelsDone);
  levels_->SaveState(section);
  if (!field_ || field_->SaveState(section) != 0) return CE_E_FAIL;
  section->ReplaceInt("m_nPlayTime", m_nPlayTime);
  section->ReplaceInt("m_nPlayScore", m_nPlayScore);
  section->ReplaceInt("m_nWrongAnswersCount", m_nWrongAnswersCount);
  return 0;
}

int32_t CRBGame::MostLevelWorth(int32_t difficulty) const {
  int32_t most = 0;
  for (int32_t level = 0; level < levels_->LevelCount(difficulty); ++level) {
    char name[32];
    std::snprintf(name, sizeof name, "rb_lev_l%d_%d", difficulty, level);
    const SIniSectionInfo* section = levelSet_ ? levelSet_->FindSection(name) : nullptr;
    // The levels are numbered from 0 without a gap: a count past the last
    // section is damage, never a reason to look on.
    if (!section) break;
    most = std::max(most, section->GetInt("max_score", 0));
  }
  return most;
}

int32_t CRBGame::LoadState(const SIniSectionInfo* section) {
  refused_ = "the saved level, board or ball";
  if (!section) return CE_E_FAIL;
  const int32_t difficulty = section->GetInt("m_nDifficulty", m_nDifficulty);
  SRBRunState run = run_;
  run.g_GameOverFlag = section->GetInt("g_GameOverFlag", 0);
  run.g_nQuickPlay = section->GetInt("g_nQuickPlay", 0);
  run.g_nRB_LevelsDone = section->GetInt("g_nRB_LevelsDone", 0);
  // The list ran out in the saved run exactly when its state became 0.
  run.m_bAllLevelsDone = run.g_nRB_LevelsDone == 0;
  const int32_t fieldsCount = section->GetInt("m_nFieldsCount", 0);

  bool sound = difficulty >= 0 && difficulty <= 2 && (run.g_nQuickPlay == 0 || run.g_nQuickPlay == 1) &&
               run.g_nRB_LevelsDone >= -1 && run.g_nRB_LevelsDone <= 2;
  // The candidate board reads into its own copies: a refused state leaves
  // the run just started untouched.
  auto levels = std::make_unique<CRBLevelChoice>(*levels_);
  auto field = std::make_unique<CRBField>(&run_, options_.tuning.fieldWidth, options_.tuning.fieldHeight,
                                          options_.tuning.tries);
  if (sound) sound = levels->LoadState(section) == 0;
  const SIniSectionInfo* level = sound ? levels->FindLevelSection(levels->m_sCurLevName) : nullptr;
  if (sound) sound = level && field->LoadLevelRows(level, options_.rotateLevels);
  if (sound) {
    // The ball's checks see the saved level state (an exited ball waits off
    // the field for the level's end).
    const SRBRunState current = run_;
    run_ = run;
    sound = field->LoadState(section) == 0;
    run_ = current;
  }
  // Counters no run reaches. Each level played adds its worth once, each
  // try lost before a level's last counts one wrong, the clock stops at its
  // longest, and the level in play is worth what its section says.
  char name[24];
  std::snprintf(name, sizeof name, "rb_lev_%d", difficulty);
  const SIniSectionInfo* runLevels = sound && levelSet_ ? levelSet_->FindSection(name) : nullptr;
  const int32_t length = runLevels ? std::max(runLevels->GetInt("m_nFieldsCount", 0), 0) : 0;
  const int32_t played = static_cast<int32_t>(std::clamp<int64_t>(int64_t{length} - fieldsCount, 0, length));
  int32_t playTime = 0;
  int32_t playScore = 0;
  int32_t wrong = 0;
  int32_t fields = 0;
  int32_t worth = 0;
  int32_t mode = 0;
  int32_t index = 0;
  int32_t gameOver = 0;
  if (sound) {
    // The ball that left through an arrow waits at (-100, -100) with the
    // level solved (1) until the game window ends the level at its next
    // tick; on the field the level is in play (0). A lost level's -1 comes
    // with no try left, which the field refuses: believed, it would end the
    // level with tries the run never lost.
    const bool exited = field->m_Ball.x == -100 && field->m_Ball.y == -100;
    const int64_t mostWorth = static_cast<int64_t>(played) * MostLevelWorth(difficulty);
    const int64_t mostWrong = static_cast<int64_t>(played + 1) * std::max(options_.tuning.tries - 1, 0);
    const int32_t levelWorth = level->GetInt("max_score", 0);
    const SSavedBound table[] = {
        {"m_nFieldsCount", 0, length, &fields},
        {"m_nPlayTime", 0, kMostPlaySeconds, &playTime},
        {"m_nPlayScore", 0, HeldScore(mostWorth), &playScore},
        {"m_nWrongAnswersCount", 0, HeldScore(mostWrong), &wrong},
        {"m_nPlayerScore", levelWorth, levelWorth, &worth},
        // InitLevel's only mode.
        {"m_enGameMode", 0, 0, &mode},
        // A place in the list the level was drawn from, or none.
        {"m_nCurLevArrIdx", -1, std::max(levels->LevelCount(difficulty), 1) - 1, &index},
        {"g_GameOverFlag", exited ? 1 : 0, exited ? 1 : 0, &gameOver},
    };
    sound = LoadSavedBounds(section, table, &refused_) == 0;
  }
  // A refused state leaves the run just started, of the run's own
  // difficulty, as it is.
  if (!sound) return CE_E_FAIL;
  m_nDifficulty = difficulty;
  m_nFieldsCount = fieldsCount;
  run_.g_GameOverFlag = gameOver;
  run_.g_nQuickPlay = run.g_nQuickPlay;
  run_.g_nRB_LevelsDone = run.g_nRB_LevelsDone;
  run_.m_bAllLevelsDone = run.m_bAllLevelsDone;
  levels_ = std::move(levels);
  field_ = std::move(field);
  m_nPlayTime = playTime;
  m_nPlayScore = playScore;
  m_nWrongAnswersCount = wrong;
  refused_ = nullptr;
  finished_ = false;
  RestartArrowDelay();
  return 0;
}
