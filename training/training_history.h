// What the calendar and the interesting facts read from the player's
// training history, without windows: month arithmetic and the day grid, the
// trainings of one day ("bt_history"), and which interesting fact is opened
// next and how a fact's text is shown.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/cstring.h"

struct SIniSectionInfo;

// ---------------------------------------------------------------- calendar

struct SMonth {
  int32_t month = 1;  // 1..12
  int32_t year = 0;
};
// A month index is year x 12 + month; index y x 12 + 12 is December of y.
SMonth MonthFromIndex(int32_t index);
inline int32_t MonthIndex(int32_t year, int32_t month) { return year * 12 + month; }

struct SDayCell {
  int32_t row = 0;
  int32_t column = 0;  // weekday, 0 Sunday
};
// Day 1 sits at the column of its weekday; the days wrap after Saturday.
SDayCell DayCell(int32_t day, int32_t firstWeekday);

// The number behind the label key "day_%d" of column 0..6: the week starts
// at GetWeekStartDay (100 here) and the numbers after it count 0, 1, ...
int32_t WeekdayLabelKey(int32_t column, int32_t weekStart);

// One completed training of a day: its number and its games' first four
// result values {MGID, score, distance, time}.
struct STrainingsData {
  int32_t number = 0;
  int32_t games = 0;
  std::vector<std::array<int32_t, 4>> results;
};
// The trainings of the date in history order (oldest first).
std::vector<STrainingsData> CollectDayTrainings(const SIniSectionInfo* history, int32_t date);

// ---------------------------------------------------------------- facts

// The number of facts the player has opened (the profile's
// "last_opened_fact_index", 3 when missing), at most the layout's count.
int32_t OpenedFactCount(const SIniSectionInfo* profileFacts, int32_t layoutCount);
// Shows guillemets as straight quotes and long dashes as hyphens (the
// fonts have no glyphs for them).
void ReplaceFactCharacters(CString& text);
// The first `letters` characters and "..." for a longer text; one fewer
// when the cut would fall right after an 'n' (a cut "\n" would show half).
CString CropFactText(const CString& text, int32_t letters);
// The translated fact, "all_facts" when it is empty, with the replacements.
CString FactText(const SIniSectionInfo* layoutFacts, int32_t number);

// The calendar's fact step after a training: which fact to show (0: none,
// the day already showed one or every fact was opened) and what was marked.
struct SFactStep {
  int32_t number = 0;       // the fact shown; 0 with allFacts
  bool allFacts = false;    // show the closing "all_facts" text
  bool skip = false;        // every fact was opened before: show nothing
};
// Opens the next fact in the profile's "interesting_facts" and marks the
// plan's "calendar_shown"; profileFacts and plan must exist.
SFactStep OpenNextFact(SIniSectionInfo* profileFacts, SIniSectionInfo* plan, const SIniSectionInfo* layoutFacts);
