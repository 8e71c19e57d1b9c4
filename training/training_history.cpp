// Calendar arithmetic, day records and interesting facts (see
// training_history.h).
#include "training/training_history.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/ini_parser.h"
#include "training/training_plan.h"

namespace {

// Used when the profile has no "last_opened_fact_index": a new player counts three facts as
// opened, so the first fact OpenNextFact opens is number 4.
constexpr int32_t kDefaultOpenedFacts = 3;
// A layout asking for more facts than this is damaged; the search stops.
constexpr int32_t kMaxFacts = 10000;

}  // namespace

// The remainder is 0 for December and negative for negative indices, and both move into 1..12 by
// borrowing a year: 24300 (2025 x 12 + 0) gives December 2024, and -1 gives November of year -1.
SMonth MonthFromIndex(int32_t index) {
  SMonth month;
  month.month = index % 12;
  month.year = index / 12;
  if (month.month <= 0) {
    month.month += 12;
    month.year -= 1;
  }
  return month;
}

// Counts cells from column 0 of the first row: with day 1 on a Wednesday (3), day 5 takes slot 7,
// which is row 1, column 0. Only the weekday is clamped; the day is used as given.
SDayCell DayCell(int32_t day, int32_t firstWeekday) {
  const int32_t slot = std::clamp(firstWeekday, 0, 6) + day - 1;
  return SDayCell{slot / 7, slot % 7};
}

// Steps the key once per column, wrapping from 6 to 0: a start of 1 gives 0 at column 6. A start
// above 6, as 100, stays at column 0, and the next columns read 0, 1, 2 and so on.
int32_t WeekdayLabelKey(int32_t column, int32_t weekStart) {
  int32_t key = weekStart;
  for (int32_t i = 0; i < column; ++i) key = key >= 6 ? 0 : key + 1;
  return key;
}

// Relies on each "g" result key following its "d" training key, as WriteCompletion writes them.
// open says whether the latest "d" key was of this date, so results of other days, and any before
// the first "d", are skipped. Missing numbers in a record read as 0.
std::vector<STrainingsData> CollectDayTrainings(const SIniSectionInfo* history, int32_t date) {
  std::vector<STrainingsData> trainings;
  if (history == nullptr) return trainings;
  bool open = false;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = history->EnumKeys(&key, &value, 0); offset > 0; offset = history->EnumKeys(&key, &value, offset)) {
    if (key[0] == 'd') {
      open = false;
      int32_t record[2];
      ReadIntegers(value, record, 2);
      if (record[0] != date) continue;
      STrainingsData training;
      training.number = std::atoi(key + 1);
      training.games = record[1];
      trainings.push_back(training);
      open = true;
    } else if (key[0] == 'g' && open) {
      int32_t result[4];
      ReadIntegers(value, result, 4);
      trainings.back().results.push_back({result[0], result[1], result[2], result[3]});
    }
  }
  return trainings;
}

int32_t OpenedFactCount(const SIniSectionInfo* profileFacts, int32_t layoutCount) {
  const int32_t opened =
      profileFacts ? profileFacts->GetInt("last_opened_fact_index", kDefaultOpenedFacts) : kDefaultOpenedFacts;
  return std::clamp(std::min(opened, layoutCount), 0, kMaxFacts);
}

void ReplaceFactCharacters(CString& text) {
  text.Replace(L"\u00AB", L"\"");
  text.Replace(L"\u00BB", L"\"");
  text.Replace(L"\u0097", L"-");
  text.Replace(L"\u2014", L"-");
}

// The character at index letters is the first one dropped. When it is 'n', one more is dropped, so
// "ab\ncd" cut at 3 becomes "ab..." rather than ending in a backslash. A letters of 0 or less
// leaves only "...".
CString CropFactText(const CString& text, int32_t letters) {
  if (text.GetLength() <= letters) return text;
  int32_t keep = std::max(letters, 0);
  if (letters >= 1 && text.GetAt(letters) == L'n') keep = letters - 1;
  CString cropped = text.Mid(0, keep);
  cropped += L"...";
  return cropped;
}

CString FactText(const SIniSectionInfo* layoutFacts, int32_t number) {
  CString text;
  if (layoutFacts == nullptr) return text;
  char key[16];
  std::snprintf(key, sizeof key, "%d", number);
  layoutFacts->GetString(key, &text, 1);
  if (text.IsEmpty()) layoutFacts->GetString("all_facts", &text, 1);
  ReplaceFactCharacters(text);
  return text;
}

// A day that already showed its fact returns the last opened number and changes nothing. Otherwise
// a player who opened every fact gets skip. Otherwise the first existing layout key after the last
// opened one is taken, and Clear leaves only its index in the section. A present but empty value
// ends the search with no fact, which sets the all-opened flag and shows the closing text.
SFactStep OpenNextFact(SIniSectionInfo* profileFacts, SIniSectionInfo* plan, const SIniSectionInfo* layoutFacts) {
  SFactStep step;
  const auto markShown = [plan] {
    plan->DeleteKey("calendar_shown");
    plan->SetBool("calendar_shown", 1);
  };
  const int32_t last = profileFacts->GetInt("last_opened_fact_index", kDefaultOpenedFacts);
  if (plan->GetBool("calendar_shown", 0)) {
    step.number = last;
    return step;
  }
  if (profileFacts->GetBool("all_facts_opened_1_1", 0)) {
    markShown();
    step.skip = true;
    return step;
  }
  const int32_t count = layoutFacts ? std::min(layoutFacts->GetInt("count", 0), kMaxFacts) : 0;
  char key[16];
  for (int32_t number = std::max(last, 0) + 1; number <= count; ++number) {
    std::snprintf(key, sizeof key, "%d", number);
    const char* value = layoutFacts->GetValue(key);
    if (value == nullptr) continue;
    if (value[0] != '\0') {
      profileFacts->Clear();
      profileFacts->SetInt("last_opened_fact_index", number);
      step.number = number;
    }
    break;
  }
  if (step.number == 0) {
    step.allFacts = true;
    profileFacts->DeleteKey("all_facts_opened_1_1");
    profileFacts->SetBool("all_facts_opened_1_1", 1);
  }
  markShown();
  return step;
}
