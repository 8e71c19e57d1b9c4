// CTrainingPlan: the daily training ("Zaruv Idovodav") without windows. The
// plan lives in the active player's profile ("brain_train", "bt_load_mg",
// "bt_history", "bt_hdate", "bt_hints"); this unit builds the day's list of
// games from the registry, decides what a new date means, sizes the day,
// counts finished runs, writes the history once the day is complete and
// answers the questions the screens ask (Vizaz Izaze, the hint, the training
// diploma). Both training screens own one; the two forms are a policy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cstring.h"

class CeButton;
struct SIniSectionInfo;
struct SMiniGameDescription;

// One game of the day's list: the hardest opened and playable variant of its
// game, or the game's first variant while it is locked.
struct SListGameItem {
  int32_t ID = 0;
  uint32_t mg_id = 0;     // 0 while the game has no playable variant
  uint32_t flags = 0;
  int32_t max_dif = -1;   // -1: locked
  CeButton* button = nullptr;  // the scroller owns it
  CString short_name;
  CString brief_text;
  std::string section;
  uint32_t logo_img = 0;
  uint32_t icon_img = 0;
  int32_t done = 0;
  int32_t level_up_param[4] = {0, 0, 0, 0};

  bool Playable() const { return max_dif >= 0; }
  bool Mastered() const { return (flags & 4u) != 0; }
};

enum class ETrainingForm { First = 1, Second = 2 };

// What a new date did to the plan.
enum class EDayBoundary {
  SameDay,           // nothing changed
  NewPlan,           // a fresh plan for today was written
  AskUnfinished,     // form 1: yesterday's unfinished plan, ask the player
  KeptUnfinished,    // form 2: yesterday's unfinished plan carries over
  Failed,            // "brain_train" could not be made
};

struct SDaySize {
  int32_t items = 2;
  int32_t subItems = 2;
};

// What starting the selected game asks of the main window.
struct SStartRequest {
  uint32_t mgid = 0;
  uint32_t runFlags = 0;  // 1 quick play, 2 training
};

// Cells of the level bar towards the next difficulty.
struct SLevelBarCells {
  int32_t percent = 0;
  int32_t full = 0;
  int32_t half = 0;
};

class CTrainingPlan {
 public:
  using Registry = std::vector<const SMiniGameDescription*>;

  explicit CTrainingPlan(ETrainingForm form = ETrainingForm::First);

  // The profile file new sections go into.
  void SetProfileFile(int32_t index) { m_nProfileFile = index; }
  ETrainingForm Form() const { return m_Form; }

  // Rebuilds the list from the registry (registry order of each game's first
  // variant) and marks today's finished games. CE_E_FAIL without
  // "brain_train".
  int32_t UpdateGamesList(const Registry& registry);
  // What a new date means; makes today's plan when there was none or the old
  // one is complete.
  EDayBoundary TryNewDay(const Registry& registry);
  // Writes today's plan (clears "brain_train"); 1 when written, 0 when today
  // already has one, CE_E_FAIL without the section.
  int32_t CreateNewPlan(const Registry& registry);
  static SDaySize DaySize(ETrainingForm form, int32_t playable);

  // Records the run about to start in "bt_load_mg" (quick play for a done
  // game or a complete day); mgid 0 when it cannot be recorded.
  SStartRequest PrepareStart(const SListGameItem& item);
  // Takes a finished run's result (1 scored, 2 no score, 3 aborted) and
  // answers the index of the game to select.
  int32_t TakeResult(int32_t result, const Registry& registry);
  // Removes "brain_train" and "bt_load_mg": the next boundary makes a plan.
  void Reset();

  int32_t DoneCount() const;
  int32_t ItemsCount() const;
  bool IsComplete() const;
  bool CalendarShown() const;
  void SetCalendarShown();
  // Writes "all_done" and the day's history once; 1 written, 0 nothing to
  // write, CE_E_FAIL when a section cannot be made (nothing marked done then).
  int32_t WriteCompletion(int32_t brainPower = 0);

  // Vizaz Izaze of the day's list with the layout's four parameters.
  int32_t BrainPower(const int32_t params[4]) const;
  // Chooses the game id the start-of-day hint names (0 none) and remembers
  // it in "bt_hints".
  int32_t ChooseHint();
  // Percent of the way to the next difficulty ("dif_up_progress" of the
  // variant's statistics over its third level-up parameter), 0..100.
  static int32_t ProgressPercent(const SListGameItem& item);

  int32_t GetCount() const { return static_cast<int32_t>(m_Items.size()); }
  SListGameItem* GetItem(int32_t index) const;
  // Index of the first record of the game, -1 none.
  int32_t FindGame(int32_t gameId) const;
  const std::vector<std::unique_ptr<SListGameItem>>& Items() const { return m_Items; }
  void FreeGamesList() { m_Items.clear(); }

 private:
  SIniSectionInfo* Section(const char* name) const;
  SIniSectionInfo* FindOrAdd(const char* name) const;

  ETrainingForm m_Form;
  int32_t m_nProfileFile = 0;
  std::vector<std::unique_ptr<SListGameItem>> m_Items;
};

// The registry of the mini-games manager, when there is one.
CTrainingPlan::Registry CurrentRegistry();

// Level bar: progress over the needed value in 2n half cells.
SLevelBarCells LevelBarCells(int32_t progress, int32_t needed, int32_t cellCount);
// The most cells a level bar's layout may ask for: a row of pictures across
// the screen, each a few pixels wide at the least.
inline constexpr int32_t kMaxLevelBarCells = 100;

// Whether the training diploma is due: every distinct "all_done" game of
// "all_done_diploma" against the registry's "total_games_count" (the number
// of distinct game ids when that is missing), and not yet seen.
bool TrainingDiplomaDue(int32_t profileFile, int32_t totalGamesCount, const CTrainingPlan::Registry& registry);

// Reads up to `count` blank-separated integers; missing ones are 0. False
// without the text.
bool ReadIntegers(const char* text, int32_t* values, int32_t count);
