// The calendar's month arithmetic and grid, a day's trainings, and which
// interesting fact opens next and how its text is shown.
#include "training/training_history.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/date_time.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

namespace tovali::test {
namespace {

TEST(Calendar, MonthIndexAroundTheYearsEnd) {
  struct Case {
    int32_t index;
    int32_t month, year;
  } cases[] = {
      {2026 * 12 + 12, 12, 2026},  // December of 2026
      {2026 * 12 + 13, 1, 2027},   // the month after
      {2026 * 12 + 11, 11, 2026},  // the month before
      {2027 * 12 + 1, 1, 2027},
  };
  for (const Case& c : cases) {
    SMonth m = MonthFromIndex(c.index);
    EXPECT_EQ(m.month, c.month) << c.index;
    EXPECT_EQ(m.year, c.year) << c.index;
    EXPECT_EQ(MonthIndex(m.year, m.month), c.index);
  }
}

TEST(Calendar, GridStartsAtTheFirstWeekdayAndWraps) {
  // August 2026 begins on a Saturday and has 31 days.
  const int32_t first = GetFirstWeekday(8, 2026);
  ASSERT_EQ(first, 6);
  struct Case {
    int32_t day, row, column;
  } cases[] = {{1, 0, 6}, {2, 1, 0}, {8, 1, 6}, {30, 5, 0}, {31, 5, 1}};
  for (const Case& c : cases) {
    SDayCell cell = DayCell(c.day, first);
    EXPECT_EQ(cell.row, c.row) << c.day;
    EXPECT_EQ(cell.column, c.column) << c.day;
  }
  // Labels with the week starting at 100: Sunday's key first, then 0..5.
  const int32_t expected[] = {100, 0, 1, 2, 3, 4, 5};
  for (int32_t column = 0; column < 7; ++column) EXPECT_EQ(WeekdayLabelKey(column, 100), expected[column]);
}

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetAppContext().m_Profile.FreeAll();
    GetAppContext().m_Profile.NewFile(1, -1);
  }
  void TearDown() override { GetAppContext().m_Profile.FreeAll(); }
  static SIniSectionInfo* Add(const char* name) {
    auto& store = GetAppContext().m_Profile;
    return store.GetSection(store.AddSection(0, name, 512));
  }
};

TEST_F(HistoryTest, DayTrainingsInHistoryOrder) {
  SIniSectionInfo* history = Add("bt_history");
  history->SetValue("last_tr_num", "3");
  history->SetValue("d1", "20261213 1");
  history->SetValue("g1_1", "1010 50 0 30 600 0 0 0");
  history->SetValue("d2", "20261214 2");
  history->SetValue("g2_1", "1020 300 0 40 600 0 0 0");
  history->SetValue("g2_2", "1030 200 5 41 600 0 0 0");
  history->SetValue("d3", "20261214 1");
  history->SetValue("g3_1", "1040 100");  // short record: the rest reads 0
  // A later day after the one asked for: neither it nor its games belong.
  history->SetValue("d4", "20261215 1");
  history->SetValue("g4_1", "1050 70 0 30 600 0 0 0");
  std::vector<STrainingsData> day = CollectDayTrainings(history, 20261214);
  ASSERT_EQ(day.size(), 2u);
  EXPECT_EQ(day[0].number, 2);
  EXPECT_EQ(day[0].games, 2);
  ASSERT_EQ(day[0].results.size(), 2u);
  EXPECT_EQ(day[0].results[1][0], 1030);
  EXPECT_EQ(day[0].results[1][2], 5);
  EXPECT_EQ(day[1].number, 3);
  ASSERT_EQ(day[1].results.size(), 1u);
  EXPECT_EQ(day[1].results[0][1], 100);
  EXPECT_EQ(day[1].results[0][3], 0);
  EXPECT_EQ(CollectDayTrainings(history, 20261215).size(), 1u);
  EXPECT_TRUE(CollectDayTrainings(history, 20261216).empty());
  EXPECT_TRUE(CollectDayTrainings(nullptr, 20261214).empty());
}

TEST(Facts, Cropping) {
  const CString thirty = L"abcdefghijklmnopqrstuvwxyz0123";
  struct Case {
    const char* what;
    const wchar_t* text;
    int32_t letters;
    const wchar_t* expected;
  } cases[] = {
      {"longer: cut and dots", thirty, 20, L"abcdefghijklmnopqrst..."},
      {"halved for a wide language", thirty, 10, L"abcdefghij..."},
      {"an 'n' at the cut: one fewer", L"abcdefghijklmnopqrsnuvwxyz", 19, L"abcdefghijklmnopqr..."},
      {"short enough: whole", L"short", 20, L"short"},
      {"exactly the length: whole", L"abcdefghijklmnopqrst", 20, L"abcdefghijklmnopqrst"},
      {"negative: only dots", L"text", -1, L"..."},
  };
  for (const Case& c : cases) EXPECT_STREQ(CropFactText(c.text, c.letters).GetString(), c.expected) << c.what;
}

TEST(Facts, Replacements) {
  CString text = L"\u00ABQuoted\u00BB \u2014 dash \u0097 old dash";
  ReplaceFactCharacters(text);
  EXPECT_STREQ(text.GetString(), L"\"Quoted\" - dash - old dash");
}

TEST_F(HistoryTest, OpenedFactCount) {
  EXPECT_EQ(OpenedFactCount(nullptr, 20), 3);  // a new profile has opened three
  EXPECT_EQ(OpenedFactCount(nullptr, 2), 2);
  SIniSectionInfo* facts = Add("interesting_facts");
  facts->SetInt("last_opened_fact_index", 7);
  EXPECT_EQ(OpenedFactCount(facts, 20), 7);
  facts->DeleteKey("last_opened_fact_index");
  facts->SetInt("last_opened_fact_index", -5);
  EXPECT_EQ(OpenedFactCount(facts, 20), 0);
}

TEST_F(HistoryTest, NextFactAfterTraining) {
  CeIniParser layout;
  layout.NewFile(0, -1);
  SIniSectionInfo* facts = layout.GetSection(layout.AddSection(0, "interesting_facts", 512));
  facts->SetValue("count", "5");
  facts->SetValue("4", "");
  facts->SetValue("5", "Fifth");
  facts->SetValue("all_facts", "All read");
  SIniSectionInfo* opened = Add("interesting_facts");
  opened->SetInt("last_opened_fact_index", 3);
  SIniSectionInfo* plan = Add("brain_train");

  // Fact 4 exists but is empty: the closing text, every fact now opened.
  SFactStep step = OpenNextFact(opened, plan, facts);
  EXPECT_TRUE(step.allFacts);
  EXPECT_EQ(opened->GetInt("last_opened_fact_index", 0), 3);
  EXPECT_TRUE(opened->GetBool("all_facts_opened_1_1", 0));
  EXPECT_TRUE(plan->GetBool("calendar_shown", 0));
  // The same day again shows the last opened one.
  step = OpenNextFact(opened, plan, facts);
  EXPECT_EQ(step.number, 3);
  // A later day with every fact opened: nothing to show.
  plan->Clear();
  step = OpenNextFact(opened, plan, facts);
  EXPECT_TRUE(step.skip);
  EXPECT_TRUE(plan->GetBool("calendar_shown", 0));

  // From fact 4 on, fact 5 opens and is remembered.
  opened->Clear();
  opened->SetInt("last_opened_fact_index", 4);
  plan->Clear();
  step = OpenNextFact(opened, plan, facts);
  EXPECT_EQ(step.number, 5);
  EXPECT_EQ(opened->GetInt("last_opened_fact_index", 0), 5);
  EXPECT_STREQ(FactText(facts, 5).GetString(), L"Fifth");
  EXPECT_STREQ(FactText(facts, 4).GetString(), L"All read");
}

}  // namespace
}  // namespace tovali::test
