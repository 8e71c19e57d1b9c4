// The graphs' arithmetic (see graph_scale.h).
#include "training/graph_scale.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "foundation/date_time.h"
#include "resources/ini_parser.h"
#include "training/training_plan.h"

namespace {

// Widening the range until the labels fall on whole steps gives up after
// this many rounds and keeps the uneven distance.
constexpr int32_t kWideningRounds = 10;
// A damaged layout value or record beyond these would draw a grid that never
// ends or overflow the range arithmetic; no screen shows more.
constexpr int32_t kMaxGridCells = 100;
constexpr int32_t kMaxGraphValue = 1000000;

}  // namespace

SColumnGraph BuildColumnGraph(const SColumnGraphInput& input) {
  SColumnGraph graph;
  std::vector<int32_t> values;
  values.reserve(input.values.size() + 1);
  for (int32_t value : input.values) values.push_back(std::clamp(value, 0, kMaxGraphValue));
  // The line rises from 0 to the first mark.
  if (!values.empty() && values.front() > 0) values.insert(values.begin(), 0);
  graph.many = values.size() > 1;

  int32_t columns = std::clamp(input.columns, 2, kMaxGridCells);
  const int32_t rows = std::clamp(input.rows, 2, kMaxGridCells);
  const int32_t step = input.step > 0 ? std::min(input.step, kMaxGraphValue) : 5;
  if (static_cast<int64_t>(values.size()) > columns) {
    graph.shown.assign(values.end() - (columns + 1), values.end());
    graph.scrolling = true;
    ++columns;
  } else {
    graph.shown = values;
  }
  graph.columns = columns;
  if (input.hasLatest && !graph.shown.empty()) graph.shown.back() = std::clamp(input.latest, 0, kMaxGraphValue);

  const int32_t lowest = std::clamp(input.low, -kMaxGraphValue, kMaxGraphValue);
  int32_t low = lowest;
  int32_t high = std::clamp(input.high, -kMaxGraphValue, kMaxGraphValue);
  if (!graph.shown.empty()) {
    low = *std::min_element(graph.shown.begin(), graph.shown.end());
    high = *std::max_element(graph.shown.begin(), graph.shown.end());
  }
  int32_t bottom = low / step * step;
  int32_t top = high / step * step;
  if (high > top) top += step;

  if (graph.many && input.withLabels) {
    int32_t distance = 0;
    if (rows > 2) {
      const int32_t n = rows - 1;
      distance = (top - bottom) / n;
      for (int32_t round = 0; round < kWideningRounds; ++round) {
        distance = distance / step * step;
        if (n * distance == top - bottom) break;
        if (bottom > lowest) {
          bottom -= step;
        } else {
          top += step;
        }
        distance = (top - bottom) / n;
      }
    }
    graph.labels.push_back(top);
    for (int32_t k = 1; k <= rows - 2; ++k) graph.labels.push_back(bottom + (rows - 1 - k) * distance);
    graph.labels.push_back(bottom);
  }
  graph.bottom = bottom;
  graph.top = top;
  return graph;
}

void ReadColumnGraphLayout(const SIniSectionInfo* section, SColumnGraphInput* input) {
  int32_t grid[2] = {2, 2};
  section->GetIntPair("mash_count_x_y", grid);
  input->columns = grid[0];
  input->rows = grid[1];
  // The fourth value is not read.
  int32_t range[4] = {5, 0, 100, 0};
  section->GetInt4("min_max_param", range);
  input->step = range[0];
  input->low = range[1];
  input->high = range[2];
}

efcFixed ColumnGraphY(const SColumnGraph& graph, int32_t value, int32_t yTop, int32_t yBottom, int32_t areaTop) {
  const int32_t span = std::abs(graph.top - graph.bottom);
  if (span == 0) return efcFixed(yBottom + areaTop);
  const efcFixed scale = efcFixed(std::abs(yBottom - yTop)) / efcFixed(span);
  return efcFixed(yBottom + areaTop) - efcFixed(value - graph.bottom) * scale;
}

SMonthGraph BuildMonthGraph(const SIniSectionInfo* source, int32_t year, int32_t month, const efcRect& area,
                            int32_t step, int32_t highest) {
  SMonthGraph graph;
  const int32_t days = GetDaysInMonth(month, year);
  const int32_t first = year * 10000 + month * 100 + 1;
  const int32_t last = first + days - 1;

  std::vector<SMonthPoint> points;
  // Each day's point by its place in `points` (-1 none): a month's log may
  // hold a thousand records for its 31 days.
  int32_t pointOfDay[31];
  std::fill(std::begin(pointOfDay), std::end(pointOfDay), -1);
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = source ? source->EnumKeys(&key, &value, 0) : -1; offset > 0;
       offset = source->EnumKeys(&key, &value, offset)) {
    if (std::strncmp(key, "res", 3) != 0) continue;
    int32_t record[2] = {0, 0};
    if (!ReadIntegers(value, record, 2) || record[0] < first || record[0] > last) continue;
    const int32_t score = std::clamp(record[1], 0, std::max(highest, 0));
    int32_t& slot = pointOfDay[record[0] - first];
    if (slot < 0) {
      slot = static_cast<int32_t>(points.size());
      points.push_back(SMonthPoint{record[0], score, 0, 0});
    } else if (score > points[static_cast<size_t>(slot)].value) {
      points[static_cast<size_t>(slot)].value = score;
    }
    graph.top = std::max(graph.top, score);
  }

  if (step <= 0) step = 20;
  const int32_t height = area.bottom - area.top;
  graph.pixelsPerUnit =
      static_cast<double>(height) / (static_cast<double>(step) * (graph.top / step) + static_cast<double>(step / 2));
  const double lineStep = step * graph.pixelsPerUnit;
  // A damaged log with a huge score would ask for millions of lines closer
  // than a pixel; the area never shows more than one per row.
  if (lineStep > 0) {
    int64_t label = step;
    for (double y = area.bottom - lineStep; y > area.top && static_cast<int32_t>(graph.lines.size()) < height;
         y -= lineStep, label += step) {
      graph.lines.push_back(SScaleLine{static_cast<int32_t>(std::min<int64_t>(label, INT32_MAX)), static_cast<int32_t>(y)});
    }
  }
  int32_t lastDrawn = 0;
  for (SMonthPoint& point : points) {
    // Records are in write order: a date earlier than one drawn already
    // would send the line backwards.
    if (point.date <= lastDrawn) continue;
    lastDrawn = point.date;
    const int32_t day = point.date - first + 1;
    point.x = static_cast<int32_t>(area.left + static_cast<double>(day) * (area.right - area.left) / (days + 1));
    point.y = static_cast<int32_t>(area.bottom - point.value * graph.pixelsPerUnit);
    graph.points.push_back(point);
  }
  return graph;
}
