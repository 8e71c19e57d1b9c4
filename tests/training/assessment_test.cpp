// The assessment's rules on stores in memory: the list draw and its pool,
// the next game and its difficulty, points through the spline tables, the
// mark, the history records and damaged records read back.
#include "training/assessment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

namespace tovali::test {
namespace {

// A list written out in a test.
struct List {
  List(std::initializer_list<int32_t> values) {
    for (int32_t v : values) list.Add(v);
  }
  operator const AssessmentList&() const { return list; }  // NOLINT: reads as the list
  AssessmentList list;
};

class AssessmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Profile().FreeAll();
    Profile().NewFile(1, -1);
    layout_.NewFile(0, -1);
  }
  void TearDown() override { Profile().FreeAll(); }
  static CeIniParser& Profile() { return GetAppContext().m_Profile; }
  static SIniSectionInfo* Add(CeIniParser& store, const char* name) {
    return store.GetSection(store.AddSection(0, name, 512));
  }
  SIniSectionInfo* Runs() {
    SIniSectionInfo* s = Profile().FindSection("brain_mark");
    return s ? s : Add(Profile(), "brain_mark");
  }
  // A "%d_res" record as the manager writes it.
  void Result(int32_t gameId, int32_t mgid, int32_t score, int32_t nextDifficulty) {
    const std::string key = std::to_string(gameId) + "_res";
    const std::string value = std::to_string(mgid) + " " + std::to_string(score) + " 3 4 0 0 " +
                              std::to_string(nextDifficulty) + " 9";
    Runs()->SetValue(key.c_str(), value.c_str());
  }
  static std::string Value(const char* section, const char* key) {
    const SIniSectionInfo* s = Profile().FindSection(section);
    const char* v = s ? s->GetValue(key) : nullptr;
    return v ? v : "(none)";
  }

  CeIniParser layout_;
};

TEST_F(AssessmentTest, AdaptiveListsChainTheNextDifficultyAndFixedListsPlayTheirVariants) {
  // 101, 102, 105: the first at the start difficulty, each later one at the
  // difficulty the result before it names.
  List adaptive{1, 101, 102, 105};
  EXPECT_EQ(NextAssessmentGame(adaptive, Runs(), 1).mgid, 1011u);
  Result(101, 1011, 500, 2);
  EXPECT_EQ(NextAssessmentGame(adaptive, Runs(), 1).mgid, 1022u);
  Result(102, 1022, 500, 0);
  EXPECT_EQ(NextAssessmentGame(adaptive, Runs(), 1).mgid, 1050u);
  Result(105, 1050, 500, 1);
  EXPECT_EQ(NextAssessmentGame(adaptive, Runs(), 1).status, 0);

  // 101, 0, 105: the 0 is skipped and has no record, so 105 starts at the
  // start difficulty.
  Runs()->Clear();
  List gap{1, 101, 0, 105};
  Result(101, 1011, 500, 2);
  EXPECT_EQ(NextAssessmentGame(gap, Runs(), 1).mgid, 1051u);

  // Fixed: the variants as listed, their results under the game ids.
  Runs()->Clear();
  List fixed{0, 1011, 1102};
  EXPECT_EQ(NextAssessmentGame(fixed, Runs(), 1).mgid, 1011u);
  Result(101, 1011, 500, 0);
  EXPECT_EQ(NextAssessmentGame(fixed, Runs(), 1).mgid, 1102u);
  Result(110, 1102, 500, 0);
  EXPECT_EQ(NextAssessmentGame(fixed, Runs(), 1).status, 0);

  // Without a list or a section there is nothing to play.
  EXPECT_EQ(NextAssessmentGame(List{1}, Runs(), 1).status, -1);
  EXPECT_EQ(NextAssessmentGame(adaptive, nullptr, 1).status, -1);
  // A damaged next difficulty falls back to the start difficulty.
  Runs()->Clear();
  Result(101, 1011, 500, 77);
  EXPECT_EQ(NextAssessmentGame(adaptive, Runs(), 1).mgid, 1021u);
}

TEST_F(AssessmentTest, PointsFollowTheTableClampedToItsEndsAndTheMaximum) {
  SIniSectionInfo* tables = Add(layout_, "b_mark_pnt_tables");
  tables->SetValue("101", "3 0 0 100 5000 200 10000");
  tables->SetValue("102", "1 50 4000");
  tables->SetValue("103", "0");
  struct Case {
    const char* what;
    int32_t game, score, maximum, points;
  } cases[] = {
      {"a table point", 101, 100, 10000, 5000},
      {"between points: the flat start bends the curve under the chord", 101, 50, 10000, 1562},
      {"above the last point: its value", 101, 999, 10000, 10000},
      {"negative: the value at 0", 101, -40, 10000, 0},
      {"clamped to the maximum", 101, 200, 8000, 8000},
      {"one point gives its value", 102, 7, 10000, 4000},
      {"an empty table: the score itself", 103, 12345, 10000, 12345},
      {"no table: the score, not clamped", 999, 12345, 10000, 12345},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScoreToPoints(tables, c.game, c.score, c.maximum), c.points) << c.what;
  }
  // Repeated scores in a table do not break the curve.
  tables->SetValue("104", "3 0 0 100 5000 100 6000");
  EXPECT_EQ(ScoreToPoints(tables, 104, 100, 10000), 5000);
}

TEST_F(AssessmentTest, TheMarkAveragesOverEveryEntryAndStaysWithinOneToHundred) {
  SIniSectionInfo* tables = Add(layout_, "b_mark_pnt_tables");
  tables->SetValue("101", "2 0 0 1000 10000");
  tables->SetValue("105", "2 0 0 1000 10000");
  List list{1, 101, 0, 105};
  // 10000 + 5000 points over three entries (the 0 counts in the divisor).
  Result(101, 1011, 1000, 1);
  Result(105, 1051, 500, 1);
  const int32_t mark = ComputeMark(list, Runs(), tables, 10000);
  EXPECT_GE(mark, 45);
  EXPECT_LE(mark, 55);

  Runs()->Clear();
  Result(101, 1011, 0, 1);
  Result(105, 1051, -1, 1);
  EXPECT_EQ(ComputeMark(list, Runs(), tables, 10000), 1) << "a mean of 0 still gives 1";
  Runs()->Clear();
  Result(101, 1011, 1000, 1);
  Result(105, 1051, 1000, 1);
  EXPECT_EQ(ComputeMark(List{1, 101, 105}, Runs(), tables, 10000), 100);
  EXPECT_EQ(ComputeMark(List{1, 101, 105}, Runs(), nullptr, 0), 10) << "raw 1000 points of 10000";
  // The mark truncates: 10000 + 6789 points over two entries are 83.94.
  tables->SetValue("102", "1 50 6789");
  Runs()->Clear();
  Result(101, 1011, 1000, 1);
  Result(102, 1021, 5, 1);
  EXPECT_EQ(ComputeMark(List{1, 101, 102}, Runs(), tables, 10000), 83);
  // Fixed list: the results are read under the game ids, divisor 2.
  Runs()->Clear();
  Result(101, 1011, 1000, 0);
  EXPECT_EQ(ComputeMark(List{0, 1011, 1102}, Runs(), tables, 10000), 50);
}

TEST_F(AssessmentTest, EveryListIsDrawnOnceBeforeAnyRepeats) {
  SIniSectionInfo* lists = Add(layout_, "b_mark_lists");
  lists->SetInt("list_count", 3);
  lists->SetValue("1_list", "3 0 1011 1021");
  lists->SetValue("2_list", "3 1 101 102");
  lists->SetValue("3_list", "2 1 105");
  SIniSectionInfo* pool = Add(Profile(), "bm_list");
  AssessmentList list;
  int32_t index = 0;
  std::vector<int32_t> drawn;
  for (int32_t round = 0; round < 3; ++round) {
    ASSERT_EQ(DrawAssessmentList(Runs(), pool, lists, 16000, &list, &index), 0);
    drawn.push_back(index);
  }
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Value("bm_list", "not_used_list"), "(none)") << "the last number taken leaves no pool";
  EXPECT_EQ(Value("brain_mark", "cur_bm_list_index_id"), std::to_string(index));

  // A pool of one: that list, and the key is gone.
  pool->SetValue("not_used_list", "1 2");
  ASSERT_EQ(DrawAssessmentList(Runs(), pool, lists, 32767, &list, &index), 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(Value("brain_mark", "cur_bm_list"), "3 1 101 102");
  EXPECT_EQ(Value("bm_list", "not_used_list"), "(none)");

  // Damaged pools start over from every list instead of reading outside them.
  for (const char* damaged : {"0", "2 7 -1", "1 99999"}) {
    pool->Clear();
    pool->SetValue("not_used_list", damaged);
    ASSERT_EQ(DrawAssessmentList(Runs(), pool, lists, 0, &list, &index), 0) << damaged;
    EXPECT_EQ(index, 1) << damaged;
    EXPECT_EQ(Value("bm_list", "not_used_list"), "2 2 3") << damaged;
  }

  // A list that is missing or has no entries fails and keeps the pool.
  lists->SetValue("4_list", "1 1");
  lists->DeleteKey("list_count");
  lists->SetInt("list_count", 5);
  for (const char* pooled : {"1 4", "1 5"}) {
    pool->Clear();
    pool->SetValue("not_used_list", pooled);
    EXPECT_EQ(DrawAssessmentList(Runs(), pool, lists, 0, &list, &index), CE_E_FAIL) << pooled;
    EXPECT_EQ(Value("bm_list", "not_used_list"), pooled);
  }
  SIniSectionInfo* none = Add(layout_, "no_lists");
  EXPECT_EQ(DrawAssessmentList(Runs(), pool, none, 0, &list, &index), CE_E_FAIL);
}

TEST_F(AssessmentTest, HistoryRecordsAndTheAbortRecord) {
  List list{1, 101, 0, 105};
  Result(101, 1011, 700, 2);
  Result(105, 1052, 300, 1);
  Profile().GetSection(Profile().AddSection(0, "last_bm", 512))->SetValue("res", "20090301 10 1 2");
  ASSERT_EQ(WriteAssessmentHistory(0, SAssessmentRecord{20090314, 42, 2, 3}, list, Runs()), 1);
  EXPECT_EQ(Value("last_bm", "res"), "20090314 42 2 3") << "cleared first";
  EXPECT_EQ(Value("bm_history", "res_20090314"), "20090314 42 2 3");
  EXPECT_EQ(Value("dbm_history", "res"), "20090314 42 2 3");
  EXPECT_EQ(Value("dbm_history", "g1011"), "700 3 4 9");
  EXPECT_EQ(Value("dbm_history", "g1052"), "300 3 4 9");
  SAssessmentRecord last;
  ASSERT_TRUE(ReadLastMark(Profile(), &last));
  EXPECT_EQ(last.mark, 42);
  EXPECT_EQ(last.count, 2);

  ASSERT_EQ(WriteAbortRecord(0, SAssessmentRecord{20090314, 0, 3, 1}), 1);
  EXPECT_EQ(Value("last_bm", "res"), "20090314 0 3 1");
  EXPECT_EQ(Value("bm_history", "res"), "20090314 0 3 1");

  // A damaged mark reads back within 0..100.
  Profile().FindSection("last_bm")->Clear();
  Profile().FindSection("last_bm")->SetValue("res", "20090314 500 -4 1");
  ASSERT_TRUE(ReadLastMark(Profile(), &last));
  EXPECT_EQ(last.mark, 100);
  EXPECT_EQ(last.count, 0);
}

TEST_F(AssessmentTest, MarksReadBackStayWithinWhatAMarkCanBe) {
  SIniSectionInfo* history = Add(Profile(), "bm_history");
  history->SetValue("res_20090301", "20090301 30 1 1");
  history->SetValue("res", "20090302 -7 2 1");
  history->SetValue("other", "20090303 60 3 1");
  history->SetValue("res_20090304", "20090304 2147483647 4 1");
  history->SetValue("res_20090305", "broken");  // reads as zeros, as every record
  history->SetValue("res_20090306", "20090306 55 5 1");
  EXPECT_EQ(ReadMarkHistory(history), (std::vector<int32_t>{30, 0, 100, 0, 55}));
  EXPECT_TRUE(ReadMarkHistory(nullptr).empty());

  // A damaged count still leaves room for the next assessment.
  Add(Profile(), "last_bm")->SetValue("res", "20090314 50 2147483647 1");
  SAssessmentRecord last;
  ASSERT_TRUE(ReadLastMark(Profile(), &last));
  EXPECT_LT(last.count, INT32_MAX);
}

TEST_F(AssessmentTest, ASavedRunIsRestoredOnlyFromASoundRecord) {
  struct Case {
    const char* what;
    const char* list;
    const char* state;
    int32_t size, savedState;
  } cases[] = {
      {"a running assessment", "4 1 101 0 105", "2", 4, 2},
      {"a list without entries", "1 1", "1", 0, 1},
      {"an overlong list", "65535 1 2 3", "2", 0, 2},
      {"an unknown state", "3 0 1011 1021", "77", 3, 0},
  };
  for (const Case& c : cases) {
    Runs()->Clear();
    Runs()->SetValue("cur_bm_list", c.list);
    Runs()->SetValue("cur_bm_list_index_id", "2");
    Runs()->SetValue("GameState", c.state);
    AssessmentList list;
    const SSavedAssessment saved = ReadSavedAssessment(Runs(), &list);
    EXPECT_EQ(list.GetSize(), c.size) << c.what;
    EXPECT_EQ(saved.state, c.savedState) << c.what;
  }
}

TEST_F(AssessmentTest, TheFirstBandHoldingTheMarkIsTaken) {
  SIniSectionInfo* screen = Add(layout_, "b_mark_wnd");
  screen->SetInt("status_count", 3);
  screen->SetValue("status1_param", "1 40 0 0");
  screen->SetValue("status2_param", "30 80 0 0");
  screen->SetValue("status3_param", "81 100 0 0");
  const int32_t cases[][2] = {{0, 0}, {1, 1}, {35, 1}, {41, 2}, {80, 2}, {81, 3}, {100, 3}, {101, 0}};
  for (const auto& c : cases) EXPECT_EQ(FindStatusBand(screen, c[0]), c[1]) << c[0];
}

}  // namespace
}  // namespace tovali::test
