// The daily training plan (see training_plan.h).
#include "training/training_plan.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "app/app_ids.h"
#include "app/shell.h"
#include "app/minigames_hook.h"
#include "app/profiles.h"
#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "training/minigame_info.h"
#include "training/minigames_manager.h"

namespace {

// Profile sections: the day's plan, the run being started, the finished trainings, a per-date
// summary and the hints last given.
constexpr const char* kPlanSection = "brain_train";
constexpr const char* kLoadSection = "bt_load_mg";
constexpr const char* kHistorySection = "bt_history";
constexpr const char* kDateSection = "bt_hdate";
constexpr const char* kHintsSection = "bt_hints";
// No day holds more finished runs than this; a damaged counter must not
// make the list walk billions of keys.
constexpr int32_t kMaxDoneRecords = 1000;

// Writes the numbers separated by spaces, in the form ReadIntegers reads back: {3, -1} gives "3
// -1".
std::string JoinNumbers(std::initializer_list<int32_t> values) {
  std::string text;
  for (int32_t v : values) {
    if (!text.empty()) text += ' ';
    text += std::to_string(v);
  }
  return text;
}

// Does nothing when the section is missing.
void RemoveProfileSection(const char* name) {
  int position = Profile().FindSectionIndex(name);
  if (position >= 0) Profile().RemoveSection(position);
}

// Clamps a missing, negative or damaged "done_counter" into 0..1000, so loops over the
// "done_%d_mgid" keys stay bounded.
int32_t DoneRecordCount(const SIniSectionInfo* plan) {
  return std::clamp<int32_t>(plan->GetInt("done_counter", 0), 0, kMaxDoneRecords);
}

}  // namespace

// Returns false only for null text; WriteCompletion uses this to tell a missing date record from
// one that holds zeros. Every value is zeroed first, and reading stops at the first text that is
// not a number, so "12 x 5" read as three gives {12, 0, 0}.
bool ReadIntegers(const char* text, int32_t* values, int32_t count) {
  for (int32_t i = 0; i < count; ++i) values[i] = 0;
  if (text == nullptr) return false;
  // Read as strtol reads base 10 (blanks, a sign, digits, saturating), but
  // through from_chars, which consults no locale: the logs behind the
  // graphs hold thousands of records.
  const char* const last = text + std::strlen(text);
  const char* p = text;
  for (int32_t i = 0; i < count; ++i) {
    const char* q = p;
    while (*q == ' ' || (*q >= '\t' && *q <= '\r')) ++q;
    // from_chars takes a minus sign only.
    if (*q == '+' && q[1] >= '0' && q[1] <= '9') ++q;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(q, last, value);
    if (error == std::errc::invalid_argument) break;
    // A number outside the int32 range saturates: "99999999999" reads as INT32_MAX, and reading
    // goes on after its digits.
    if (error == std::errc::result_out_of_range) value = *q == '-' ? INT32_MIN : INT32_MAX;
    values[i] = value;
    p = end;
  }
  return true;
}

CTrainingPlan::CTrainingPlan(ETrainingForm form) : m_Form(form) {}

SIniSectionInfo* CTrainingPlan::Section(const char* name) const { return Profile().FindSection(name); }

SIniSectionInfo* CTrainingPlan::FindOrAdd(const char* name) const {
  return FindOrAddProfileSection(m_nProfileFile, name);
}

// Returns null for any index outside the list, including FindGame's -1. UpdateGamesList relies on
// this to know when to make a new item.
SListGameItem* CTrainingPlan::GetItem(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_Items[static_cast<size_t>(index)].get();
}

int32_t CTrainingPlan::FindGame(int32_t gameId) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (m_Items[static_cast<size_t>(i)]->ID == gameId) return i;
  }
  return -1;
}

// Rebuilds the list from nothing. The registry holds one entry per variant, and variants sharing
// an ID collapse into one item, made from the first of them. Done marks are then restored from the
// plan's done records.
int32_t CTrainingPlan::UpdateGamesList(const Registry& registry) {
  m_Items.clear();
  SIniSectionInfo* plan = FindOrAdd(kPlanSection);
  if (plan == nullptr) return CE_E_FAIL;
  for (const SMiniGameDescription* game : registry) {
    if (game == nullptr) continue;
    int32_t index = FindGame(static_cast<int32_t>(game->ID));
    SListGameItem* item = GetItem(index);
    if (item == nullptr) {
      auto made = std::make_unique<SListGameItem>();
      made->ID = static_cast<int32_t>(game->ID);
      // In the first form an item's flags stay as made until a playable variant sets them below.
      if (m_Form == ETrainingForm::Second) made->flags = game->flags;
      made->short_name = game->short_name;
      made->brief_text = game->brief_text;
      made->section = game->section;
      made->logo_img = game->logo_img;
      made->icon_img = game->icon_img;
      std::copy(std::begin(game->level_up_param), std::end(game->level_up_param), made->level_up_param);
      item = made.get();
      m_Items.push_back(std::move(made));
    }
    // The playable variant with the highest difficulty supplies the item's level, MGID, level
    // rules and section. On equal difficulty the earlier variant stays.
    constexpr uint32_t kPlayable = MGI_OPENED | MGI_AVAILABLE;
    if ((game->flags & kPlayable) == kPlayable && game->diff > item->max_dif) {
      item->flags = game->flags;
      item->max_dif = game->diff;
      item->mg_id = game->mg_id;
      std::copy(std::begin(game->level_up_param), std::end(game->level_up_param), item->level_up_param);
      item->section = game->section;
    }
  }
  const int32_t done = DoneRecordCount(plan);
  char key[32];
  for (int32_t k = 1; k <= done; ++k) {
    std::snprintf(key, sizeof key, "done_%d_mgid", k);
    int32_t mgid = plan->GetInt(key, -1);
    if (mgid == -1) continue;
    // A done record holds an MGID, and dividing by 10 gives the game's ID, as 53 gives 5. Records
    // of games that are not in the list are ignored.
    int32_t index = FindGame(mgid / 10);
    if (index >= 0) m_Items[static_cast<size_t>(index)]->done = 1;
  }
  return 0;
}

// half is n / 2 rounded up. Second form: 2 items up to 4 playable games, then half, at most 5.
// First form: the defaults up to 4 games and half up to 10. Above that it takes a third rounded up
// with 3 sub-items while that is 5 or less, else a quarter rounded up with 4: 12 games give {4, 3}
// and 20 give {5, 4}.
SDaySize CTrainingPlan::DaySize(ETrainingForm form, int32_t playable) {
  const int32_t n = std::max(playable, 0);
  const int32_t half = (n + 1) / 2;
  SDaySize size;
  if (form == ETrainingForm::Second) {
    size.items = half <= 2 ? 2 : std::min(half, 5);
    return size;
  }
  if (half <= 2) return size;
  if (half <= 5) {
    size.items = half;
    return size;
  }
  const int32_t third = (n + 2) / 3;
  if (third <= 5) return SDaySize{third, 3};
  return SDaySize{(n + 3) / 4, 4};
}

int32_t CTrainingPlan::DoneCount() const {
  const SIniSectionInfo* plan = Section(kPlanSection);
  return plan ? DoneRecordCount(plan) : 0;
}

int32_t CTrainingPlan::ItemsCount() const {
  const SIniSectionInfo* plan = Section(kPlanSection);
  return plan ? plan->GetInt("train_items_count", 0) : 0;
}

// A plan whose item count is 0 or missing never counts as complete.
bool CTrainingPlan::IsComplete() const {
  const int32_t items = ItemsCount();
  return items > 0 && DoneCount() >= items;
}

bool CTrainingPlan::CalendarShown() const {
  const SIniSectionInfo* plan = Section(kPlanSection);
  return plan != nullptr && plan->GetBool("calendar_shown", 0) != 0;
}

void CTrainingPlan::SetCalendarShown() {
  if (SIniSectionInfo* plan = FindOrAdd(kPlanSection)) {
    plan->ReplaceInt("calendar_shown", 1);
  }
}

// Today's plan needs nothing. A first run (no date) or a finished earlier day starts a new plan.
// An unfinished earlier day is left for the caller to ask about in the first form and is kept as
// it is in the second.
EDayBoundary CTrainingPlan::TryNewDay(const Registry& registry) {
  SIniSectionInfo* plan = FindOrAdd(kPlanSection);
  if (plan == nullptr) return EDayBoundary::Failed;
  const uint32_t date = plan->GetUInt("date", 0);
  if (date == static_cast<uint32_t>(GetDateNumber())) return EDayBoundary::SameDay;
  if (date == 0 || IsComplete()) {
    return CreateNewPlan(registry) < 0 ? EDayBoundary::Failed : EDayBoundary::NewPlan;
  }
  return m_Form == ETrainingForm::First ? EDayBoundary::AskUnfinished : EDayBoundary::KeptUnfinished;
}

// Returns 0 without change when the plan is already today's, and 1 when a new one was written.
// Clear also removes the old day's done records and completion keys.
int32_t CTrainingPlan::CreateNewPlan(const Registry& registry) {
  SIniSectionInfo* plan = FindOrAdd(kPlanSection);
  if (plan == nullptr) return CE_E_FAIL;
  const uint32_t today = static_cast<uint32_t>(GetDateNumber());
  if (plan->GetUInt("date", 0) == today) return 0;
  plan->Clear();
  plan->SetUInt("date", today);
  // The playable count comes from the list as it stands, so build it first
  // when the caller has not.
  if (m_Items.empty()) UpdateGamesList(registry);
  int32_t playable = 0;
  for (const auto& item : m_Items) {
    if ((item->flags & (MGI_OPENED | MGI_AVAILABLE)) == (MGI_OPENED | MGI_AVAILABLE)) ++playable;
  }
  plan->SetInt("mg_count", playable);
  const SDaySize size = DaySize(m_Form, playable);
  plan->SetInt("train_items_count", size.items);
  plan->SetInt("train_sub_items_count", size.subItems);
  // Rebuilt after the plan was cleared, so the items lose the previous day's done marks.
  UpdateGamesList(registry);
  return 1;
}

// The key written tells TakeResult how to count the run: "MGID" for a training run that counts
// toward the day, and "qpMGID" for free play once the game is done or the day is complete. An item
// without a playable variant (mg_id 0) gets an empty request and leaves the section untouched.
SStartRequest CTrainingPlan::PrepareStart(const SListGameItem& item) {
  SStartRequest request;
  SIniSectionInfo* load = FindOrAdd(kLoadSection);
  if (load == nullptr || item.mg_id == 0) return request;
  load->Clear();
  request.mgid = item.mg_id;
  if (item.done || IsComplete()) {
    load->SetUInt("qpMGID", item.mg_id);
    request.runFlags = MGF_FREE_PLAY;
  } else {
    load->SetUInt("MGID", item.mg_id);
    request.runFlags = MGF_TRAINING;
  }
  return request;
}

int32_t CTrainingPlan::TakeResult(int32_t result, const Registry& registry) {
  // A zero result leaves the load section in place.
  if (result == 0) return 0;
  SIniSectionInfo* load = Section(kLoadSection);
  if (load == nullptr) return 0;
  const int32_t mgid = load->GetInt("MGID", -1);
  const int32_t quickPlay = load->GetInt("qpMGID", -1);
  // The section is removed before the run is counted, so each result is counted only once.
  RemoveProfileSection(kLoadSection);
  if (mgid >= 0 && result == MGR_SCORED) {
    if (SIniSectionInfo* plan = FindOrAdd(kPlanSection)) {
      const int32_t count = DoneRecordCount(plan) + 1;
      plan->ReplaceInt("done_counter", count);
      char key[32];
      std::snprintf(key, sizeof key, "done_%d_mgid", count);
      plan->ReplaceInt(key, mgid);
      UpdateGamesList(registry);
    }
  }
  // Returns the game's index in the list (the MGID's ID part, as above), or 0 when it is not
  // listed or no run was recorded.
  const int32_t found = mgid >= 0 ? mgid : quickPlay;
  if (found < 0) return 0;
  return std::max(FindGame(found / 10), 0);
}

void CTrainingPlan::Reset() {
  RemoveProfileSection(kPlanSection);
  RemoveProfileSection(kLoadSection);
}

// Runs once per completed day. "all_done" is set last, so when a section cannot be made the
// completion is written on a later call. The new history number is the last one plus 1.
int32_t CTrainingPlan::WriteCompletion(int32_t brainPower) {
  SIniSectionInfo* plan = Section(kPlanSection);
  if (plan == nullptr || !IsComplete() || plan->GetBool("all_done", 0)) return 0;
  SIniSectionInfo* history = FindOrAdd(kHistorySection);
  SIniSectionInfo* dates = FindOrAdd(kDateSection);
  if (history == nullptr || dates == nullptr) return CE_E_FAIL;
  const bool second = m_Form == ETrainingForm::Second;
  const int32_t today = GetDateNumber();
  const int32_t number = std::max(history->GetInt("last_tr_num", 0), 0) + 1;

  char key[48];
  std::snprintf(key, sizeof key, "%d", today);
  // The date's summary: day[0] counts that date's trainings and day[1] holds the number of its
  // first training. The second form also keeps the brain power in day[2] and carries day[3]
  // unchanged. Example: "2 7" for today becomes "3 7", and a missing record becomes "1 9" for
  // training 9.
  int32_t day[4] = {0, 0, 0, 0};
  const bool known = ReadIntegers(dates->GetValue(key), day, second ? 4 : 2);
  day[0] += 1;
  if (!known) day[1] = number;
  if (second) day[2] = brainPower;
  dates->ReplaceValue(key, (second ? JoinNumbers({day[0], day[1], day[2], day[3]}) : JoinNumbers({day[0], day[1]})).c_str());

  const int32_t done = DoneRecordCount(plan);
  std::snprintf(key, sizeof key, "d%d", number);
  history->ReplaceValue(key,
                        (second ? JoinNumbers({today, done, brainPower, day[3]}) : JoinNumbers({today, done})).c_str());
  int32_t k = 1;
  for (const auto& item : m_Items) {
    if (!item->done) continue;
    char resultKey[32];
    std::snprintf(resultKey, sizeof resultKey, "%u_mg_res", item->mg_id);
    const char* record = plan->GetValue(resultKey);
    if (record == nullptr) continue;
    // k grows only for copied records, so the "g" keys of a training stay consecutive from 1, in
    // list order.
    std::snprintf(key, sizeof key, "g%d_%d", number, k++);
    history->ReplaceValue(key, record);
  }
  history->ReplaceInt("last_tr_num", number);

  // The day counts as done only once its history is on record: a failure
  // above leaves the completion to be written on the next update.
  plan->ReplaceValue("active_train", JoinNumbers({today, number, day[0], second ? brainPower : 0}).c_str());
  if (second) plan->ReplaceInt("brain_power", brainPower);
  plan->ReplaceInt("all_done", 1);
  return 1;
}

// Example: a progress of 3 toward 5 gives 60. No level rule (needed 0 or less), no statistics or a
// negative progress give 0. The product is taken in 64 bits.
int32_t CTrainingPlan::ProgressPercent(const SListGameItem& item) {
  const int32_t needed = item.level_up_param[2];
  if (needed <= 0) return 0;
  const SIniSectionInfo* stats = Profile().FindSection(("stat_" + item.section).c_str());
  if (stats == nullptr) return 0;
  const int64_t progress = stats->GetInt("dif_up_progress", 0);
  if (progress < 0) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(progress * 100 / needed, 0, 100));
}

// Each playable item adds params[0] x (max_dif + 1) plus params[1] scaled by its progress percent.
// A done item with a result record also adds params[2] x score / divisor + params[3]. Example with
// {10, 20, 100, 5}: level 1 at 50% gives 20 + 10; a score of 3500 with no level-up score and no
// distance adds 100 x 3500 / 7000 + 5 = 55, for 85. The sum is clamped to 32 bits.
int32_t CTrainingPlan::BrainPower(const int32_t params[4]) const {
  const SIniSectionInfo* plan = Section(kPlanSection);
  int64_t sum = 0;
  for (const auto& item : m_Items) {
    if (!item->Playable()) continue;
    sum += static_cast<int64_t>(params[0]) * (item->max_dif + 1);
    sum += static_cast<int64_t>(params[1]) * ProgressPercent(*item) / 100;
    if (!item->done || plan == nullptr) continue;
    char key[32];
    std::snprintf(key, sizeof key, "%u_mg_res", item->mg_id);
    int32_t record[8];
    const char* value = plan->GetValue(key);
    if (value == nullptr) continue;
    ReadIntegers(value, record, 8);
    const int32_t score = record[1];
    const int32_t distance = record[2];
    const int32_t levelUpScore = record[4];
    // Fields 1, 2 and 4 of the record are score, distance and level-up score. The level-up score
    // is the divisor when above 1, else a positive distance, else 7000.
    const int32_t divisor = levelUpScore > 1 ? levelUpScore : (distance > 0 ? distance : 7000);
    sum += static_cast<int64_t>(params[2]) * score / divisor + params[3];
  }
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Returns 0 when every listed item is mastered, which includes an empty list. Playable items are
// ranked by difficulty x 1000 + progress percent, lowest first, with ties keeping list order.
int32_t CTrainingPlan::ChooseHint() {
  int32_t present = 0;
  int32_t mastered = 0;
  int32_t histogram[4] = {0, 0, 0, 0};
  struct Candidate {
    int32_t id;
    int32_t progress;
  };
  std::vector<Candidate> candidates;
  for (const auto& item : m_Items) {
    ++present;
    if (item->Mastered()) ++mastered;
    if (!item->Playable()) continue;
    histogram[std::min(item->max_dif, 3)] += 1;
    candidates.push_back({item->ID, item->max_dif * 1000 + ProgressPercent(*item)});
  }
  if (present <= mastered) return 0;
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.progress < b.progress; });
  SIniSectionInfo* hints = FindOrAdd(kHintsSection);
  efcArray<int32_t, int32_t> remembered;
  if (hints) hints->GetIntList("last", &remembered);
  // Recent hints are dropped only while the candidates outnumber them, so at least one candidate
  // always stays.
  if (static_cast<int32_t>(candidates.size()) > remembered.GetSize()) {
    for (int32_t i = remembered.GetSize() - 1; i >= 0; --i) {
      auto found = std::find_if(candidates.begin(), candidates.end(),
                                [&](const Candidate& c) { return c.id == remembered[i]; });
      if (found != candidates.end()) candidates.erase(found);
    }
  }
  const int32_t hint = candidates.empty() ? 0 : candidates.front().id;
  // Sets how many hints to remember: walk the difficulty counts, adding count - 1 for each
  // non-empty one, and take the first sum above 1, otherwise 2. Counts {4, 0, 1, 0} give 3 and {2,
  // 1, 2, 0} give 2.
  int32_t length = 2;
  int32_t sum = 0;
  for (int32_t count : histogram) {
    if (count == 0) continue;
    sum += count - 1;
    if (sum > 1) {
      length = sum;
      break;
    }
  }
  if (hints) {
    efcArray<int32_t, int32_t> kept;
    // The new hint goes first, then the older ones until the length is reached. A hint of 0 is
    // remembered too.
    kept.Add(hint);
    for (int32_t i = 0; i < remembered.GetSize() && kept.GetSize() < length; ++i) kept.Add(remembered[i]);
    hints->Clear();
    hints->SetIntList("last", kept);
  }
  return hint;
}

// Returns an empty registry when there is no manager.
CTrainingPlan::Registry CurrentRegistry() {
  CTrainingPlan::Registry registry;
  CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  if (manager == nullptr) return registry;
  for (int32_t i = 0; i < manager->GetGameCount(); ++i) registry.push_back(manager->GetGame(i));
  return registry;
}

// Counts half cells: percent x 2n / 100 of them. With 5 cells, 60% gives 6 halves, which is 3 full
// cells, and 100% gives 5 full. Progress too small to reach one half, as 5%, still shows one half
// cell. cellCount is clamped to 0..kMaxLevelBarCells.
SLevelBarCells LevelBarCells(int32_t progress, int32_t needed, int32_t cellCount) {
  SLevelBarCells cells;
  if (progress > 0 && needed > 0) {
    cells.percent = static_cast<int32_t>(std::clamp<int64_t>(int64_t{progress} * 100 / needed, 0, 100));
  }
  const int32_t n = std::clamp(cellCount, 0, kMaxLevelBarCells);
  const int32_t k = cells.percent * 2 * n / 100;
  if (k == 0 && cells.percent > 0 && n > 0) {
    cells.half = 1;
    return cells;
  }
  const int32_t halves = std::min(k, 2 * n);
  cells.full = halves / 2;
  cells.half = halves % 2;
  return cells;
}

// FindOrAdd makes the section when it is missing. The diploma is due once the distinct values of
// the section's "all_done" keys, each counted once, reach the total, unless "bt_dimploma" is
// already set.
bool TrainingDiplomaDue(int32_t profileFile, int32_t totalGamesCount, const CTrainingPlan::Registry& registry) {
  SIniSectionInfo* diploma = FindOrAddProfileSection(profileFile, "all_done_diploma");
  if (diploma == nullptr || diploma->GetBool("bt_dimploma", 0)) return false;
  std::set<int32_t> mastered;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = diploma->EnumKeys(&key, &value, 0); offset > 0; offset = diploma->EnumKeys(&key, &value, offset)) {
    if (std::strcmp(key, "all_done") == 0) mastered.insert(std::atoi(value));
  }
  int32_t total = totalGamesCount;
  if (total <= 0) {
    // Without the layout's count every game of the registry must be mastered.
    std::set<uint32_t> ids;
    for (const SMiniGameDescription* game : registry) {
      if (game) ids.insert(game->ID);
    }
    total = static_cast<int32_t>(ids.size());
  }
  // A total of 0 is never due.
  return total > 0 && static_cast<int32_t>(mastered.size()) >= total;
}
