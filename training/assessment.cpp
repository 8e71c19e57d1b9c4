// The assessment's rules (see assessment.h).
#include "training/assessment.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/profiles.h"
#include "foundation/geometry.h"
#include "foundation/result_codes.h"
#include "foundation/spline.h"
#include "resources/ini_parser.h"
#include "training/results_records.h"

namespace {

// Game ids are three digits and difficulties one; anything far beyond is a
// damaged record and would overflow the variant number.
constexpr int32_t kMaxEntry = 9999999;
constexpr int32_t kMaxMarkCount = 1000000000;

// Entries of zero or below count as empty slots, so AssessmentGameId answers 0 for them and every
// caller skips them.
bool UsableEntry(int32_t entry) { return entry > 0 && entry <= kMaxEntry; }

// Element 0 of a list is its flag rather than a game: nonzero makes the list adaptive, and an
// empty list counts as fixed. Games start at element 1.
bool Adaptive(const AssessmentList& list) { return list.GetSize() > 0 && list[0] != 0; }

// The key is the game id followed by "_res", so game 123 reads "123_res". A null section or an id
// of zero or below answers null without a lookup.
const char* ResultRecord(const SIniSectionInfo* runs, int32_t gameId) {
  if (runs == nullptr || gameId <= 0) return nullptr;
  char key[24];
  std::snprintf(key, sizeof key, "%d_res", gameId);
  return runs->GetValue(key);
}

// {MGID, score, distance, time, 0, 0, next difficulty, pass count}.
bool ReadResult(const SIniSectionInfo* runs, int32_t gameId, int32_t values[8]) {
  const char* record = ResultRecord(runs, gameId);
  if (record == nullptr) return false;
  // Zeroed first, so any fields that sscanf cannot fill stay 0. The answer is true whenever a
  // record exists, even when none of its numbers parse.
  std::fill(values, values + 8, 0);
  std::sscanf(record, "%d %d %d %d %d %d %d %d", &values[0], &values[1], &values[2], &values[3], &values[4],
              &values[5], &values[6], &values[7]);
  return true;
}

// The order date, mark, count, list is the one ReadLastMark and ReadMarkHistory expect back from
// ParseInt4.
int32_t SetRecord(SIniSectionInfo* section, const char* key, const SAssessmentRecord& record) {
  const int32_t values[4] = {record.date, record.mark, record.count, record.list};
  return section->SetInt4(key, values);
}

}  // namespace

int32_t DrawAssessmentList(SIniSectionInfo* runs, SIniSectionInfo* pool, const SIniSectionInfo* lists,
                           int32_t random, AssessmentList* list, int32_t* listIndex) {
  if (runs == nullptr || pool == nullptr || lists == nullptr || list == nullptr || listIndex == nullptr) {
    return CE_E_FAIL;
  }
  // Cleared before any check, so even a failed draw leaves the runs section empty.
  runs->Clear();
  const int32_t listCount = std::min(lists->GetInt("list_count", 0), 1000);
  if (listCount < 1) return CE_E_FAIL;
  // A pool left empty, or holding numbers of lists that are no longer there,
  // starts over: the draw must never look outside the lists.
  std::vector<int32_t> numbers;
  AssessmentList stored;
  if (pool->GetIntList("not_used_list", &stored)) {
    for (int32_t number : stored) {
      if (number >= 1 && number <= listCount && std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
        numbers.push_back(number);
      }
    }
  }
  if (numbers.empty()) {
    for (int32_t number = 1; number <= listCount; ++number) numbers.push_back(number);
  }
  const auto n = static_cast<int32_t>(numbers.size());
  // The random value is clamped to 0..32767 and scaled to an index. With n = 3: r = 16000 gives
  // 4*16000/32767 = 1, and r = 32767 gives 4, cut to the last index 2.
  int32_t index = (n + 1) * std::clamp(random, 0, 32767) / 32767;
  if (index >= n) index = n - 1;
  const int32_t drawn = numbers[static_cast<size_t>(index)];

  char key[24];
  std::snprintf(key, sizeof key, "%d_list", drawn);
  AssessmentList chosen;
  // Failing here returns before the pool is rewritten, so the number stays available for the next
  // draw.
  if (!lists->GetIntList(key, &chosen) || chosen.GetSize() < 2 || chosen.GetSize() > kMaxListElements) {
    return CE_E_FAIL;
  }
  numbers.erase(numbers.begin() + index);
  list->SetSize(0);
  for (int32_t value : chosen) list->Add(value);
  *listIndex = drawn;
  runs->SetInt("cur_bm_list_index_id", drawn);
  runs->SetIntList("cur_bm_list", *list);
  pool->Clear();
  // When the last number is drawn the key is left out, and the next draw starts over with every
  // list from 1 to list_count.
  if (!numbers.empty()) pool->SetIntArray("not_used_list", numbers.data(), static_cast<int32_t>(numbers.size()));
  return 0;
}

int32_t AssessmentGameId(const AssessmentList& list, int32_t position) {
  if (position < 1 || position >= list.GetSize() || !UsableEntry(list[position])) return 0;
  // In a fixed list each entry already holds game id times ten plus difficulty, so 1234 gives game
  // 123.
  return Adaptive(list) ? list[position] : list[position] / 10;
}

// This returns the default SNextGame for a list shorter than two or a null runs section. Status 0
// means every usable game has a result. Status 1 carries the mgid of the first game without one.
SNextGame NextAssessmentGame(const AssessmentList& list, const SIniSectionInfo* runs, int32_t startDifficulty) {
  SNextGame next;
  if (list.GetSize() < 2 || runs == nullptr) return next;
  next.status = 0;
  for (int32_t i = 1; i < list.GetSize(); ++i) {
    const int32_t gameId = AssessmentGameId(list, i);
    if (gameId == 0 || ResultRecord(runs, gameId) != nullptr) continue;
    next.status = 1;
    if (!Adaptive(list)) {
      next.mgid = static_cast<uint32_t>(list[i]);
      return next;
    }
    int32_t difficulty = startDifficulty;
    int32_t previous[8];
    // The entry before is read as a game id whatever it holds: a 0 there has
    // no record, so the game starts at the start difficulty.
    if (i > 1 && ReadResult(runs, list[i - 1], previous) && previous[6] >= 0 && previous[6] <= 9) {
      difficulty = previous[6];
    }
    // Game 123 at difficulty 4 gives mgid 1234. This is the same layout a fixed list stores
    // directly.
    next.mgid = static_cast<uint32_t>(gameId) * 10u + static_cast<uint32_t>(std::clamp(difficulty, 0, 9));
    return next;
  }
  return next;
}

int32_t ScoreToPoints(const SIniSectionInfo* tables, int32_t gameId, int32_t score, int32_t maximum) {
  efcArray<efcPoint, const efcPoint&> points;
  char key[16];
  std::snprintf(key, sizeof key, "%d", gameId);
  // Without a table for the game, the raw score passes through as points.
  if (tables == nullptr || !tables->GetPointList(key, &points) || points.GetSize() == 0) return score;
  const int32_t lastX = points[points.GetSize() - 1].x;
  // The score is clamped to the x of the last point, not the largest x, so a table must list its
  // points in rising score order for this bound to mean the top score.
  const double x = std::clamp(score, 0, std::max(lastX, 0));
  // The spline needs distinct x: a repeated score keeps its first points.
  std::vector<double> xs;
  std::vector<double> ys;
  for (const efcPoint& point : points) {
    if (std::find(xs.begin(), xs.end(), static_cast<double>(point.x)) != xs.end()) continue;
    xs.push_back(point.x);
    ys.push_back(point.y);
  }
  SCubicSpline spline;
  const auto n = static_cast<int32_t>(xs.size());
  // The spline is clamped with both end slopes 0, so the curve flattens at the first and last
  // points. The result is then kept within 0..maximum.
  BuildCubicSpline(n, kSplineClamped, xs.data(), ys.data(), 0.0, 0.0, &spline);
  const double value = EvalCubicSpline(n, &spline, x);
  const double limit = std::max(maximum, 0);
  return static_cast<int32_t>(std::clamp(value, 0.0, limit));
}

int32_t ComputeMark(const AssessmentList& list, const SIniSectionInfo* runs, const SIniSectionInfo* tables,
                    int32_t maximum) {
  if (maximum <= 0) maximum = kDefaultMaxPoints;
  int64_t sum = 0;
  for (int32_t i = 1; i < list.GetSize(); ++i) {
    const int32_t gameId = AssessmentGameId(list, i);
    int32_t result[8];
    // Games without a result, or with a negative score, add nothing but still count in the divisor
    // below.
    if (gameId == 0 || !ReadResult(runs, gameId, result) || result[1] < 0) continue;
    sum += ScoreToPoints(tables, gameId, result[1], maximum);
  }
  const int64_t entries = std::max(list.GetSize() - 1, 1);
  const int64_t average = sum / entries;
  // Suppose maximum is 1000, there are four games, and two of them scored 800 and 600 points. The
  // sum is 1400, the integer average is 350, and the mark is 35. Anything below 1 is raised to 1.
  const double mark = static_cast<double>(average) / maximum * 100.0;
  if (mark >= 100.0) return 100;
  return std::max(static_cast<int32_t>(mark), 1);
}

int32_t WriteAssessmentHistory(int32_t profileFile, const SAssessmentRecord& record, const AssessmentList& list,
                               const SIniSectionInfo* runs) {
  // This writes three sections in turn. A section that cannot be had stops the write with 0, and
  // the sections before it stay written.
  SIniSectionInfo* last = FindOrAddProfileSection(profileFile, kLastMarkSection);
  if (last == nullptr) return 0;
  last->Clear();
  SetRecord(last, "res", record);
  SIniSectionInfo* history = FindOrAddProfileSection(profileFile, kMarkHistorySection);
  if (history == nullptr) return 0;
  char key[24];
  // History keys carry the date, so a second assessment with the same date replaces the first.
  std::snprintf(key, sizeof key, "res_%d", record.date);
  SetRecord(history, key, record);
  SIniSectionInfo* details = FindOrAddProfileSection(profileFile, kMarkDetailsSection);
  if (details == nullptr) return 0;
  SetRecord(details, "res", record);
  for (int32_t i = 1; runs != nullptr && i < list.GetSize(); ++i) {
    int32_t result[8];
    const int32_t gameId = AssessmentGameId(list, i);
    if (gameId == 0 || !ReadResult(runs, gameId, result)) continue;
    // The per-game key uses the MGID stored in the result record, not the list entry. Its values
    // are score, distance, time and pass count.
    std::snprintf(key, sizeof key, "g%d", result[0]);
    const int32_t values[4] = {result[1], result[2], result[3], result[7]};
    details->SetInt4(key, values);
  }
  return 1;
}

int32_t WriteAbortRecord(int32_t profileFile, const SAssessmentRecord& record) {
  SIniSectionInfo* last = FindOrAddProfileSection(profileFile, kLastMarkSection);
  if (last == nullptr) return 0;
  last->Clear();
  SetRecord(last, "res", record);
  for (const char* name : {kMarkHistorySection, kMarkDetailsSection}) {
    SIniSectionInfo* section = FindOrAddProfileSection(profileFile, name);
    if (section == nullptr) return 0;
    // History here gets the plain key "res". ReadMarkHistory accepts any key starting with "res",
    // so this mark is read back with the dated ones.
    SetRecord(section, "res", record);
  }
  return 1;
}

bool ReadLastMark(const CeIniParser& profile, SAssessmentRecord* out) {
  const SIniSectionInfo* last = profile.FindSection(kLastMarkSection);
  int32_t values[4] = {0, 0, 0, 0};
  // On false, *out is left untouched.
  if (last == nullptr || !ParseInt4(last->GetValue("res"), values)) return false;
  out->date = values[0];
  out->mark = std::clamp(values[1], 0, 100);
  // Counted on by one per assessment: a damaged count must leave room.
  out->count = std::clamp(values[2], 0, kMaxMarkCount);
  out->list = values[3];
  return true;
}

std::vector<int32_t> ReadMarkHistory(const SIniSectionInfo* history) {
  std::vector<int32_t> marks;
  const char* key = nullptr;
  const char* value = nullptr;
  // EnumKeys answers the next offset, and a value of zero or below ends the walk. A null section
  // gives an empty list. Marks come out in the section's key order.
  for (int offset = history ? history->EnumKeys(&key, &value, 0) : -1; offset > 0;
       offset = history->EnumKeys(&key, &value, offset)) {
    int32_t record[4] = {0, 0, 0, 0};
    if (std::strncmp(key, "res", 3) == 0 && ParseInt4(value, record)) marks.push_back(std::clamp(record[1], 0, 100));
  }
  return marks;
}

SSavedAssessment ReadSavedAssessment(const SIniSectionInfo* runs, AssessmentList* list) {
  SSavedAssessment saved;
  if (runs == nullptr) return saved;
  AssessmentList stored;
  // The caller's list and the index are replaced only by a stored list of 2..kMaxListElements
  // entries. Otherwise the list stays as given and listIndex keeps its default.
  if (runs->GetIntList("cur_bm_list", &stored) && stored.GetSize() >= 2 && stored.GetSize() <= kMaxListElements) {
    list->SetSize(0);
    for (int32_t value : stored) list->Add(value);
    saved.listIndex = runs->GetInt("cur_bm_list_index_id", 0);
  }
  const int32_t state = runs->GetInt("GameState", 0);
  // The states the screens know; anything else is a damaged record.
  saved.state = state >= 0 && state <= 10 ? state : 0;
  return saved;
}

int32_t FindStatusBand(const SIniSectionInfo* screen, int32_t mark) {
  if (screen == nullptr) return 0;
  // The first band whose range holds the mark wins, with both ends inclusive. With status1_param =
  // 0 49 and status2_param = 50 100, a mark of 50 gives band 2. No match gives 0.
  const int32_t count = std::min(screen->GetInt("status_count", 0), 100);
  for (int32_t band = 1; band <= count; ++band) {
    char key[24];
    std::snprintf(key, sizeof key, "status%d_param", band);
    int32_t range[4] = {0, 0, 0, 0};
    if (screen->GetInt4(key, range) && range[0] <= mark && mark <= range[1]) return band;
  }
  return 0;
}
