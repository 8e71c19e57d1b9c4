// The arithmetic of a run's results panel without its windows: which lines
// of a game's results section show for a run record, each line's points per
// unit and points, and the total. The panel (training/results_panel.*) lays
// out exactly these numbers, and the saved-run fuzz targets judge them, so
// the sums live here once. Header only: a game's window-free fuzz target
// uses it without the GUI library the panel links.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/cstring.h"
#include "resources/ini_parser.h"
#include "training/run_result.h"

// What a line's text asks for: a counter ("@P1".."@P7", or "@P8" as a
// percent), the play time, the distance (alone or explained by a counter),
// an unknown counter tag (worth 0) or plain words (worth 0).
enum class EResultsLineTag { kCount, kPercent, kTime, kDistance, kDistanceByCount, kNoCounter, kWords };

struct SResultsLine {
  int32_t number = 0;  // the "i<number>_" of its keys
  bool shown = false;  // false: hidden by its condition (a counter above its most)
  int32_t delay = 0;   // ticks before it shows
  int32_t cond_param = 0;
  int32_t cond_max = 0;
  bool hasText = false;
  CString text;  // the line's text, translated
  EResultsLineTag tag = EResultsLineTag::kWords;
  int32_t counter = 0;        // the counter the explanation names (count, percent, time)
  int32_t pointsPerUnit = 0;  // what each unit of the counter is worth
  int32_t value = 0;          // the line's points, held within 32 bits
  bool wrapped = false;       // the exact points did not fit 32 bits (value is held)
};

namespace results_lines_detail {

inline std::string LineKey(int32_t line, const char* name) { return "i" + std::to_string(line) + "_" + name; }

// Tags compare without regard to the case of A to Z only.
inline bool IsTag(const CString& text, int32_t from, int32_t length, const wchar_t* tag) {
  if (static_cast<size_t>(length) != std::wcslen(tag) || from + length > text.GetLength()) return false;
  for (int32_t i = 0; i < length; ++i) {
    wchar_t c = text[from + i];
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    if (c != tag[i]) return false;
  }
  return true;
}

inline int32_t Held(int64_t value, bool* wrapped) {
  const int64_t held =
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  *wrapped = *wrapped || held != value;
  return static_cast<int32_t>(held);
}

}  // namespace results_lines_detail

// Points per unit of a line: a run counter ("@P1".."@P8", when not 0) or the
// list's value at the run's difficulty.
inline int32_t ResultsPointsPerUnit(const SIniSectionInfo& section, int32_t line, const SRunResult& run,
                                    int32_t difficulty) {
  const std::string key = results_lines_detail::LineKey(line, "points_arr");
  const char* value = section.GetValue(key.c_str());
  if (value != nullptr && value[0] == '@' && value[1] == 'P' && value[2] >= '1' && value[2] <= '8') {
    const int32_t counter = run.param[value[2] - '1'];
    if (counter != 0) return counter;
  }
  efcArray<int32_t, int32_t> list;
  section.GetIntList(key.c_str(), &list);
  return difficulty >= 0 && difficulty < list.GetSize() ? list[difficulty] : 0;
}

// Line `number` (from 1) of the section for the run; defaultDelay is the
// panel's delay for a line whose "param" gives none.
inline SResultsLine WorkOutResultsLine(const SIniSectionInfo& section, int32_t number, const SRunResult& run,
                                       int32_t difficulty, int32_t defaultDelay) {
  using results_lines_detail::Held;
  using results_lines_detail::IsTag;
  using results_lines_detail::LineKey;
  SResultsLine line;
  line.number = number;
  int32_t param[4] = {defaultDelay, 0, 0, 0};
  section.GetInt4(LineKey(number, "param").c_str(), param);
  line.delay = param[0];
  line.cond_param = param[1];
  line.cond_max = param[2];
  line.shown = !(line.cond_param >= 1 && line.cond_param <= 8 && run.param[line.cond_param - 1] > line.cond_max);
  line.pointsPerUnit = ResultsPointsPerUnit(section, number, run, difficulty);
  line.hasText = section.GetString(LineKey(number, "text").c_str(), &line.text, 1) != 0;
  if (!line.hasText) return line;
  const CString& text = line.text;
  const int64_t points = line.pointsPerUnit;
  if (text.GetLength() >= 2 && text[0] == L'@' && text[1] == L'P') {
    const wchar_t k = text.GetLength() == 3 ? text[2] : L'\0';
    if (k >= L'1' && k <= L'7') {
      line.tag = EResultsLineTag::kCount;
      line.counter = run.param[k - L'1'];
      line.value = Held(line.counter * points, &line.wrapped);
    } else if (k == L'8') {
      line.tag = EResultsLineTag::kPercent;
      line.counter = run.param[7];
      line.value = Held(line.counter * points / 100, &line.wrapped);
    } else {
      line.tag = EResultsLineTag::kNoCounter;
    }
  } else if (IsTag(text, 0, text.GetLength(), L"@TIME")) {
    line.tag = EResultsLineTag::kTime;
    line.counter = run.PlayerTime;
    line.value = Held(line.counter * points, &line.wrapped);
  } else if (IsTag(text, 0, text.GetLength(), L"@DIST")) {
    line.tag = EResultsLineTag::kDistance;
    line.value = run.PlayerDistance;
  } else if (text.GetLength() == 8 && IsTag(text, 0, 5, L"@DIST") && text[5] == L'@' && text[6] == L'P' &&
             text[7] >= L'1' && text[7] <= L'8') {
    // The distance, explained by the counter it is the sum of (levels
    // played) where the parts are worth different points, so that no one
    // "count x points" multiplies out to it.
    line.tag = EResultsLineTag::kDistanceByCount;
    line.counter = run.param[text[7] - L'1'];
    line.value = run.PlayerDistance;
  }
  return line;
}

// The total the panel shows: -1 marks a run without a result (nothing
// removed), which no line adds up to, and the player is shown none.
inline int32_t ResultsTotal(const SRunResult& run) { return run.PlayerScore == -1 ? 0 : run.PlayerScore; }

// Every line of the section for the run, the hidden ones included.
inline std::vector<SResultsLine> WorkOutResultsLines(const SIniSectionInfo& section, const SRunResult& run,
                                                     int32_t difficulty, int32_t defaultDelay) {
  std::vector<SResultsLine> lines;
  const int32_t count = section.GetInt("items_count", 0);
  for (int32_t number = 1; number <= count; ++number) {
    lines.push_back(WorkOutResultsLine(section, number, run, difficulty, defaultDelay));
  }
  return lines;
}

// Whether the run's panel holds together: its shown lines sum to its total
// (a run without a result, -1, shows 0) and no line's points wrapped. A
// saved record whose panel does not was never a game's result.
inline bool ResultsAddUp(const SIniSectionInfo& section, const SRunResult& run, int32_t difficulty) {
  int64_t sum = 0;
  for (const SResultsLine& line : WorkOutResultsLines(section, run, difficulty, 0)) {
    if (!line.shown) continue;
    if (line.wrapped) return false;
    sum += line.value;
  }
  return sum == ResultsTotal(run);
}
