// The results panel in the trainer's box: its lines and their ids, the
// conditions, tags and points, the column of points, the total and the
// reveal on the ticks.
#include <gtest/gtest.h>

#include <string>

#include "foundation/result_codes.h"
#include "app/value_units.h"
#include "gui/controls/text.h"
#include "tests/app/trainer_test_support.h"
#include "training/minigame_info.h"
#include "training/results_panel.h"

namespace tovali::test {
namespace {

// The shell's sections of the panel: lines are 30 pixels high; the
// explanation ends at x = 250.
constexpr const char* kPanelLayout = R"(
[mg_results_wnd]
rect = 0 0 100 1
items_show_delay = 0
[mg_results_title]
text_rect = 0 0 200 30
[mg_results_text]
text_rect = 0 0 250 30
[mg_results_res]
text_rect = 0 0 10 20
[mg_results_total]
text_rect = 0 0 400 30
[mg_results_splitter_img]
image_rect = 0 26 400 4
)";

class ResultsPanelTest : public TrainerTest {
 protected:
  void SetUp() override {
    TrainerTest::SetUp();
    ResetPointsUnitText();
    RegisterTrainerPanel(TP_RESULTS, &MakeResultsPanel);
    info_.PlayerScore = 57;
    info_.Difficulty = 2;
  }
  // Shows the panel for a results section given as ini text.
  CMGResultsWnd* Show(const std::string& results, const char* panelLayout = kPanelLayout) {
    // A fresh box and layout for each table row.
    trainer_.reset();
    FlushDestroyQueue();
    layout_.FreeAll();
    MakeTrainer();
    Layout(panelLayout);
    Layout(("[results]\n" + results).c_str());
    box().ClearMsg(0);
    box().SetMsgText(0, Section("results"), 0);
    box().SetMsgValues(0, reinterpret_cast<intptr_t>(&info_), 0);
    box().SetMsgNextBtn(0, 1, nullptr, L"Onward", 0, 0);
    box().ShowMsg(TP_RESULTS);
    return dynamic_cast<CMGResultsWnd*>(box().GetPanelWindow());
  }
  CeWnd* Item(int32_t id) { return box().GetScroller()->FindItemById(id); }
  std::wstring Text(int32_t id) {
    CeWnd* item = Item(id);
    return item != nullptr ? item->m_strText.GetString() : L"<none>";
  }

  SMiniGameInfo info_;
};

TEST_F(ResultsPanelTest, TotalAloneShowsTheScoreWithItsUnit) {
  CMGResultsWnd* panel = Show("items_count = 0\ntotal_title = Total: %ls\n");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->m_dwId, IDW_MG_RESULTS);
  // Placed by its section, then as large as what the list holds.
  EXPECT_EQ(panel->m_rcWnd.left, 0);
  EXPECT_EQ(panel->m_rcWnd.top, 0);
  EXPECT_EQ(panel->m_rcWnd.bottom, Item(2015)->m_rcWnd.bottom);
  EXPECT_EQ(panel->GetWidth(), 400);
  EXPECT_EQ(panel->GetLineCount(), 1);
  EXPECT_EQ(Text(2015), L"Total: 57 points");
  // The panel comes with the shell's Back and Next.
  EXPECT_STREQ(box().GetRightButton()->m_strText.GetString(), L"Onward");
  // A score of 0 or less takes the other title; without it, no total line.
  info_.PlayerScore = 0;
  panel = Show("total_title = Total: %ls\ntotal_subzero_title = Nothing: %ls\n");
  EXPECT_EQ(Text(2015), L"Nothing: 0 points");
  // A run without a result (-1) shows no score the lines could not add up to.
  info_.PlayerScore = -1;
  Show("total_title = Total: %ls\ntotal_subzero_title = Nothing: %ls\n");
  EXPECT_EQ(Text(2015), L"Nothing: 0 points");
  panel = Show("total_title = Total: %ls\n");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetLineCount(), 0);
  EXPECT_EQ(Item(2015), nullptr);
}

TEST_F(ResultsPanelTest, ALowTotalWithItsAdviceKeepsItsNumberWhole) {
  // 41 letters of the 10-pixel font on a 400-pixel line.
  info_.PlayerScore = -630;
  CMGResultsWnd* panel = Show("total_subzero_title = Total: %ls. Try to answer faster!\n");
  ASSERT_NE(panel, nullptr);
  auto* total = dynamic_cast<CeText*>(Item(2015));
  ASSERT_NE(total, nullptr);
  bool number = false;
  for (int32_t row = 0; row < total->GetRowCount(); ++row) {
    EXPECT_LE(total->GetRowWidth(total->GetRow(row)), total->GetWidth()) << row;
    number = number || std::wstring(total->GetRow(row).GetString()).find(L"-630 points") != std::wstring::npos;
  }
  EXPECT_TRUE(number);
  EXPECT_EQ(panel->m_rcWnd.bottom, total->m_rcWnd.bottom) << "the panel holds every row";
}

TEST_F(ResultsPanelTest, ExplanationsAndPointsFollowTheTags) {
  info_.param[0] = 4;
  info_.param[7] = 85;
  info_.PlayerTime = 12;
  info_.PlayerDistance = 77;
  Show(R"(items_count = 7
i1_title = Found
i1_points_arr = 3 10 20 30
i1_text = @P1
i2_points_arr = 1 50
i2_text = @P8
i3_points_arr = 3 1 2 5
i3_text = @time
i4_text = @DIST
i5_text = @P9
i5_points_arr = 3 1 1 1
i6_text = Plain words
i6_points_arr = @P1
i7_text = @DIST@P1
total_title = %ls
)");
  struct Row {
    int32_t line;
    const wchar_t* text;
    const wchar_t* points;
  } rows[] = {
      {1, L"4 x 30", L"= 120 points"},
      // A list too short for the difficulty gives no points per unit.
      {2, L"85 % x 0", L"= 0 points"},
      {3, L"12 sec. x 5", L"= 60 points"},
      {4, L"", L"= 77 points"},
      {5, L"0 x 1", L"= 0 points"},
      {6, L"Plain words", L"= 0 points"},
      // Levels worth different points: their count explains the distance.
      {7, L"4", L"= 77 points"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Text(2001 + 10 * row.line), row.text) << row.line;
    EXPECT_EQ(Text(2002 + 10 * row.line), row.points) << row.line;
  }
  EXPECT_EQ(Text(2010), L"Found");
  EXPECT_EQ(Item(2020), nullptr);  // no title key, no title window
  EXPECT_NE(Item(2013), nullptr);  // every line has its splitter
  EXPECT_EQ(Text(2085), L"57 points");

  // The percentage tag with points per unit from the run, and a difficulty
  // outside the list.
  info_.param[1] = 50;
  info_.Difficulty = 5;
  Show("items_count = 2\ni1_points_arr = @P2\ni1_text = @P8\ni2_points_arr = 3 10 20 30\ni2_text = @P1\n");
  EXPECT_EQ(Text(2011), L"85 % x 50");
  EXPECT_EQ(Text(2012), L"= 42 points");
  EXPECT_EQ(Text(2021), L"4 x 0");
  EXPECT_EQ(Text(2022), L"= 0 points");
}

TEST_F(ResultsPanelTest, ConditionLeavesALineOutButUsesItsIds) {
  const std::string results =
      "items_count = 3\ni1_text = One\ni2_param = 10 2 0 0\ni2_text = Two\ni3_text = Three\ntotal_title = %ls\n";
  info_.param[1] = 1;
  CMGResultsWnd* panel = Show(results);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetLineCount(), 3);  // two lines and the total
  for (int32_t id = 2020; id <= 2023; ++id) EXPECT_EQ(Item(id), nullptr) << id;
  EXPECT_EQ(Text(2031), L"Three");
  EXPECT_EQ(Text(2045), L"57 points");
  // The line left out takes no room: the third follows the first.
  EXPECT_EQ(Item(2031)->m_rcWnd.top - Item(2011)->m_rcWnd.top, 30);

  info_.param[1] = 0;
  panel = Show(results);
  EXPECT_EQ(Text(2021), L"Two");
  EXPECT_EQ(panel->GetLine(1).delay, 10);
  EXPECT_EQ(Item(2031)->m_rcWnd.top - Item(2011)->m_rcWnd.top, 60);
}

TEST_F(ResultsPanelTest, PointsColumnMovesLeftByTheLargestOverflow) {
  // The explanation ends at 250 and 380: the second line's points reach past
  // the list's 400 pixels.
  Show("items_count = 1\ni1_text = A\ntotal_title = %ls\n");
  const int32_t shortWidth = Item(2012)->GetWidth();
  ASSERT_GT(shortWidth, 0);
  const std::string wide =
      std::string(kPanelLayout).replace(std::string(kPanelLayout).find("0 0 250 30"), 10, "0 0 380 30");
  Show("items_count = 1\ni1_text = A\n", wide.c_str());
  const int32_t overflow = 380 + Item(2012)->GetWidth() - box().GetScroller()->GetWidth();
  ASSERT_GT(overflow, 0);
  EXPECT_EQ(Item(2012)->m_rcWnd.left, 380 - overflow);
  EXPECT_EQ(Item(2012)->m_rcWnd.right, box().GetScroller()->GetWidth());
}

TEST_F(ResultsPanelTest, LinesAppearOneAfterAnotherOnTheTicks) {
  struct Case {
    const char* name;
    const char* panelDelay;
    const char* results;
    std::vector<int32_t> ticksBeforeEach;  // ticks after the previous line
  } cases[] = {
      {"default delay 0: consecutive ticks", "items_show_delay = 0",
       "items_count = 2\ni1_text = A\ni2_text = B\ntotal_title = %ls\n", {1, 1, 1}},
      {"a line's own delay", "items_show_delay = 0",
       "items_count = 2\ni1_text = A\ni2_param = 3 0 0 0\ni2_text = B\ntotal_title = %ls\n", {1, 4, 1}},
      {"the panel's delay", "items_show_delay = 2",
       "items_count = 1\ni1_text = A\ntotal_param = 0 0 0 0\ntotal_title = %ls\n", {3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string layout = std::string(kPanelLayout).replace(std::string(kPanelLayout).find("items_show_delay = 0"),
                                                          20, c.panelDelay);
    CMGResultsWnd* panel = Show(c.results, layout.c_str());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetLineCount(), static_cast<int32_t>(c.ticksBeforeEach.size()));
    for (int32_t line = 0; line < panel->GetLineCount(); ++line) {
      for (CeWnd* wnd : panel->GetLine(line).wnds) EXPECT_EQ(wnd->m_bShown, 0) << line;
    }
    for (int32_t line = 0; line < panel->GetLineCount(); ++line) {
      const int32_t ticks = c.ticksBeforeEach[static_cast<size_t>(line)];
      Tick(ticks - 1);
      EXPECT_EQ(panel->GetLine(line).wnds.front()->m_bShown, 0) << line;
      Tick(1);
      for (CeWnd* wnd : panel->GetLine(line).wnds) EXPECT_EQ(wnd->m_bShown, 1) << line;
      EXPECT_EQ(panel->GetLine(line).delay, -1);
    }
  }
}

TEST_F(ResultsPanelTest, LineWhoseWindowWasFreedStillAppears) {
  CMGResultsWnd* panel = Show("items_count = 1\ni1_title = T\ni1_text = A\n");
  ASSERT_NE(panel, nullptr);
  // The list may free a window of a line before the line is due.
  ::Destroy(Item(2010), 1);
  FlushDestroyQueue();
  Tick(1);
  EXPECT_EQ(Item(2011)->m_bShown, 1);
  EXPECT_EQ(panel->GetLine(0).wnds.front().Get(), nullptr);
}

TEST_F(ResultsPanelTest, WithoutItsLayoutOrRecordNothingIsShown) {
  // No "mg_results_wnd": the panel cannot be made, the box shows nothing.
  EXPECT_EQ(Show("items_count = 0\ntotal_title = %ls\n", "[mg_results_title]\ntext_rect = 0 0 10 10\n"), nullptr);
  Show("items_count = 0\ntotal_title = %ls\n");
  box().SetMsgValues(0, 0, 0);
  box().ShowMsg(TP_RESULTS);
  EXPECT_EQ(box().GetPanelWindow(), nullptr);
  // Without its own layout sections a line has only what could be made.
  CMGResultsWnd* panel = Show("items_count = 1\ni1_title = T\ni1_text = A\ntotal_title = %ls\n",
                              "[mg_results_wnd]\nitems_show_delay = 0\n[mg_results_res]\ntext_rect = 0 0 10 20\n");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetLine(0).wnds.size(), 1u);
  EXPECT_EQ(Text(2012), L"= 0 points");
  EXPECT_EQ(panel->GetLine(1).wnds.size(), 0u);
}

}  // namespace
}  // namespace tovali::test
