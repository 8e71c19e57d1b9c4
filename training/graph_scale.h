// The arithmetic of the statistics graphs, without drawing: which values a
// column graph shows, its range and scale labels and where each point lies
// (the assessment's history graph; the training index graph uses it too),
// and the points and scale lines of one month (the statistics screen).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/fixed.h"
#include "foundation/geometry.h"

struct SIniSectionInfo;

// ---------------------------------------------------------------- columns

struct SColumnGraphInput {
  std::vector<int32_t> values;  // oldest first; below 0 counts as 0
  bool hasLatest = false;       // the newest shown value is replaced by latest
  int32_t latest = 0;
  int32_t columns = 2;          // 2..100, beyond counts as the nearer end
  int32_t rows = 2;             // scale labels; 2..100 as the columns
  int32_t step = 5;             // 0 counts as 5
  int32_t low = 0;              // the range without values, and the lowest
  int32_t high = 100;           // bottom the labels may widen down to
  bool withLabels = true;       // labels (and the range they widen) wanted
};

struct SColumnGraph {
  std::vector<int32_t> shown;
  bool many = false;       // more than one value: labels and points are drawn
  bool scrolling = false;  // the oldest shown value sits one column left
  int32_t columns = 2;     // grid columns, one more while scrolling
  int32_t bottom = 0;
  int32_t top = 0;
  std::vector<int32_t> labels;  // top to bottom; empty when none are drawn
};

SColumnGraph BuildColumnGraph(const SColumnGraphInput& input);
// The grid and range a graph's layout section asks for ("mash_count_x_y",
// "min_max_param"; the input's defaults where they are missing).
void ReadColumnGraphLayout(const SIniSectionInfo* section, SColumnGraphInput* input);

// y of a value in a plotting area whose scale runs from yTop to yBottom
// (relative to areaTop); only meaningful when top differs from bottom.
efcFixed ColumnGraphY(const SColumnGraph& graph, int32_t value, int32_t yTop, int32_t yBottom, int32_t areaTop);

// ---------------------------------------------------------------- months

struct SMonthPoint {
  int32_t date = 0;
  int32_t value = 0;
  int32_t x = 0;
  int32_t y = 0;
};
struct SScaleLine {
  int32_t value = 0;
  int32_t y = 0;
};
struct SMonthGraph {
  int32_t top = 100;  // the largest value, at least 100
  double pixelsPerUnit = 0;
  std::vector<SScaleLine> lines;   // bottom up
  std::vector<SMonthPoint> points;  // in drawing order
};

// The highest value a month graph of assessment marks takes from a record.
constexpr int32_t kMonthGraphMaxMark = 100;

// The records of `source` whose keys begin with "res" ({date, value, ...}),
// one point per day of the month (the day's highest value), over `area`;
// a step of 0 or less counts as 20. Values read bounded to 0..highest:
// kMonthGraphMaxMark for marks, INT32_MAX for game scores.
SMonthGraph BuildMonthGraph(const SIniSectionInfo* source, int32_t year, int32_t month, const efcRect& area,
                            int32_t step, int32_t highest);
