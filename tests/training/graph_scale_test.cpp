// The graphs' arithmetic: the history graph's shown values, range, labels
// and point heights, and a month's points and scale lines.
#include "training/graph_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "resources/ini_parser.h"

namespace tovali::test {
namespace {

SColumnGraphInput Input(std::vector<int32_t> values, int32_t columns, int32_t rows) {
  SColumnGraphInput input;
  input.values = std::move(values);
  input.columns = columns;
  input.rows = rows;
  return input;
}

TEST(ColumnGraph, ValuesRangeAndLabels) {
  // No history: the default range, nothing to draw.
  SColumnGraph none = BuildColumnGraph(Input({}, 5, 5));
  EXPECT_TRUE(none.shown.empty());
  EXPECT_FALSE(none.many);
  EXPECT_TRUE(none.labels.empty());
  EXPECT_EQ(none.top, 100);

  // A single 0: one value, no labels.
  SColumnGraph zero = BuildColumnGraph(Input({0}, 5, 5));
  EXPECT_EQ(zero.shown, std::vector<int32_t>{0});
  EXPECT_FALSE(zero.many);
  EXPECT_TRUE(zero.labels.empty());

  // A single 55 rises from 0; two rows label both ends.
  SColumnGraph single = BuildColumnGraph(Input({55}, 5, 2));
  EXPECT_EQ(single.shown, (std::vector<int32_t>{0, 55}));
  EXPECT_TRUE(single.many);
  EXPECT_EQ(single.labels, (std::vector<int32_t>{55, 0}));

  // Marks 0..73, five rows, step 5: the range widens to 0..80 by 20s.
  SColumnGraph widened = BuildColumnGraph(Input({0, 12, 73, 40}, 8, 5));
  EXPECT_EQ(widened.labels, (std::vector<int32_t>{80, 60, 40, 20, 0}));
  EXPECT_EQ(widened.bottom, 0);
  EXPECT_EQ(widened.top, 80);

  // Without a font no labels are drawn and the range stays unwidened.
  SColumnGraphInput quiet = Input({0, 12, 73, 40}, 8, 5);
  quiet.withLabels = false;
  EXPECT_EQ(BuildColumnGraph(quiet).top, 75);

  // A range that widens down, above the lowest value of the default range.
  SColumnGraph down = BuildColumnGraph(Input({37, 52}, 8, 4));
  EXPECT_EQ(down.labels.front() - down.labels.back(), (down.labels.size() - 1) * (down.labels[0] - down.labels[1]));
  EXPECT_LE(down.bottom, 35);
}

TEST(ColumnGraph, MoreValuesThanColumnsScrollAndTheLatestMarkReplacesTheNewest) {
  SColumnGraphInput input = Input({10, 20, 30, 40, 50}, 3, 2);
  input.hasLatest = true;
  input.latest = 77;
  SColumnGraph graph = BuildColumnGraph(input);
  // 0 in front makes six values; the last four are shown, one column more.
  EXPECT_EQ(graph.shown, (std::vector<int32_t>{20, 30, 40, 77}));
  EXPECT_TRUE(graph.scrolling);
  EXPECT_EQ(graph.columns, 4);
  // Heights: the bottom of the scale at the bottom value, the top at the top.
  EXPECT_EQ(ColumnGraphY(graph, graph.bottom, 10, 110, 50).ToInt(), 160);
  EXPECT_EQ(ColumnGraphY(graph, graph.top, 10, 110, 50).ToInt(), 60);
}

// A damaged layout or record must neither draw a grid that never ends nor
// overflow the range arithmetic.
TEST(ColumnGraph, DamagedLayoutValuesAndRecordsStayBounded) {
  SColumnGraphInput input = Input({INT32_MAX, 5, INT32_MAX - 1}, INT32_MAX, INT32_MAX);
  input.step = INT32_MAX;
  input.low = INT32_MIN;
  input.high = INT32_MAX;
  SColumnGraph graph = BuildColumnGraph(input);
  EXPECT_LE(graph.columns, 101);
  EXPECT_LE(graph.labels.size(), 100u);
  EXPECT_GT(graph.top, graph.bottom);
  for (int32_t value : graph.shown) EXPECT_LE(value, graph.top);

  SColumnGraphInput empty = Input({}, 5, 5);
  empty.step = INT32_MAX;
  empty.low = INT32_MIN;
  empty.high = INT32_MAX;
  SColumnGraph none = BuildColumnGraph(empty);
  EXPECT_GE(none.top, none.bottom);
}

class MonthGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_.NewFile(0, -1);
    history_ = store_.GetSection(store_.AddSection(0, "bm_history", 512));
  }
  CeIniParser store_;
  SIniSectionInfo* history_ = nullptr;
};

TEST_F(MonthGraphTest, AnEmptyMonthHasTheScaleUpToHundred) {
  const efcRect area{0, 0, 320, 330};
  SMonthGraph graph = BuildMonthGraph(history_, 2009, 3, area, 20, kMonthGraphMaxMark);
  EXPECT_TRUE(graph.points.empty());
  std::vector<int32_t> labels;
  for (const SScaleLine& line : graph.lines) labels.push_back(line.value);
  EXPECT_EQ(labels, (std::vector<int32_t>{20, 40, 60, 80, 100}));
  // 110 units over 330 pixels.
  EXPECT_DOUBLE_EQ(graph.pixelsPerUnit, 3.0);
  EXPECT_EQ(graph.lines.back().y, 330 - 300);
  // A step of 0 counts as 20.
  EXPECT_EQ(BuildMonthGraph(history_, 2009, 3, area, 0, kMonthGraphMaxMark).lines.size(), 5u);
}

TEST_F(MonthGraphTest, OnePointPerDayInsideTheMonth) {
  history_->SetValue("res_20090228", "20090228 90 1 1");  // the month before
  history_->SetValue("res_20090305", "20090305 40 2 1");
  history_->SetValue("res_20090305", "20090305 60 3 1");  // same day, higher
  history_->SetValue("res_20090305", "20090305 50 4 1");  // same day, lower
  history_->SetValue("res_20090331", "20090331 100 5 1");
  history_->SetValue("res", "20090310 -5 6 1");           // an abort record
  history_->SetValue("res_20090401", "20090401 70 7 1");  // the month after
  history_->SetValue("other", "20090311 70 7 1");
  const efcRect area{10, 20, 330, 350};
  SMonthGraph graph = BuildMonthGraph(history_, 2009, 3, area, 20, kMonthGraphMaxMark);
  // The abort record's day comes after the 31st in the records: not drawn.
  ASSERT_EQ(graph.points.size(), 2u);
  EXPECT_EQ(graph.points[0].date, 20090305);
  EXPECT_EQ(graph.points[0].value, 60);
  EXPECT_EQ(graph.points[1].date, 20090331);
  // A mark of 100 tops the scale out at 110 units; 31 days over 320 pixels.
  EXPECT_DOUBLE_EQ(graph.pixelsPerUnit, 3.0);
  EXPECT_EQ(graph.points[0].x, 10 + 5 * 320 / 32);
  EXPECT_EQ(graph.points[0].y, 350 - 180);
  // A damaged mark draws as the highest mark, not as a scale of millions.
  history_->SetValue("res_20090320", "20090320 2147483647 8 1");
  graph = BuildMonthGraph(history_, 2009, 3, area, 20, kMonthGraphMaxMark);
  EXPECT_EQ(graph.top, 100);
  EXPECT_EQ(graph.lines.size(), 5u);
}

TEST_F(MonthGraphTest, LargeScoresWidenTheScaleAndLaterEarlierDatesAreSkippedInDrawing) {
  history_->SetValue("res", "20091210 1234 0 0");
  history_->SetValue("res", "20091205 300 0 0");
  SMonthGraph graph = BuildMonthGraph(history_, 2009, 12, efcRect{0, 0, 100, 1230}, 20, INT32_MAX);
  EXPECT_EQ(graph.top, 1234);
  EXPECT_DOUBLE_EQ(graph.pixelsPerUnit, 1.0) << "1230 units: 20 x 61 + 10";
  EXPECT_EQ(graph.lines.size(), 61u);
  ASSERT_EQ(graph.points.size(), 1u) << "the 5th comes after the 10th in the records";
  // A damaged huge score never asks for more lines than the area has rows.
  history_->SetValue("res", "20091211 2147483647 0 0");
  EXPECT_LE(BuildMonthGraph(history_, 2009, 12, efcRect{0, 0, 100, 300}, 1, INT32_MAX).lines.size(), 300u);
}

}  // namespace
}  // namespace tovali::test
