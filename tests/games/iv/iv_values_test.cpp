// IV's values: the wrong-value rule (with its ends and repeated texts), the
// locale's separators, names and captions, the library read from sparse
// sections, the level checks and the draw of a game.
#include "games/iv/iv_values.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "resources/ini_parser.h"
#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

using tovali::test::SectionFromText;
using tovali::test::TestRandom;

namespace {

std::string Narrow(const CString& text) { return text.GetMultiByte(); }

std::vector<CIV_Value> Library(const std::vector<std::string>& texts) {
  std::vector<CIV_Value> values;
  for (const std::string& text : texts) {
    CIV_Value value;
    value.Set(CString(), CString(text.c_str()), static_cast<int32_t>(values.size()) + 1);
    value.ParseNumber(kIVMetric, L' ');
    values.push_back(value);
  }
  return values;
}

TEST(IVWrongValues, FollowTheRuleAndStayInTheLibrary) {
  struct Case {
    const char* shows;
    std::vector<std::string> library;
    int32_t target;
    int32_t expected[3];
  };
  const std::vector<std::string> powers = {"5", "10", "20", "40", "80", "160", "320"};
  const Case cases[] = {
      // 20 (20 < 40), 10 (30 < 120), then 5 beside 320: position 0 is a
      // value like any other.
      {"the example: nearer of t-k and t+k", powers, 3, {2, 1, 0}},
      {"target first: only upper candidates", powers, 0, {1, 2, 3}},
      {"target last: only lower candidates", powers, 6, {5, 4, 3}},
      // Position 0 is nearer than 20; 20 is then passed by the rule's steps.
      {"target second: position 0 offered when nearer", powers, 1, {0, 3, 4}},
      {"equal distances take the lower", {"10", "20", "30", "40", "50", "60", "70"}, 3, {2, 1, 0}},
      // The other "20" repeats the target's text and is passed over.
      {"a text like the target's is never offered", {"10", "20", "20", "25", "80", "90", "99"}, 2, {3, 4, 5}},
      {"a text offered once is not offered again", {"1", "2", "2", "5", "50", "60", "70"}, 3, {2, 0, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    const std::vector<CIV_Value> library = Library(c.library);
    int32_t wrong[3] = {-1, -1, -1};
    ASSERT_TRUE(PickIVWrongValues(library, c.target, wrong));
    EXPECT_EQ(wrong[0], c.expected[0]);
    EXPECT_EQ(wrong[1], c.expected[1]);
    EXPECT_EQ(wrong[2], c.expected[2]);
  }
}

TEST(IVWrongValues, SmallOrRepeatedLibrariesNeverReachOutside) {
  // Four values, target second: the rule's sides run out in the third round;
  // the one value left is taken rather than a position past either end.
  const std::vector<CIV_Value> four = Library({"1", "2", "3", "4"});
  int32_t wrong[3] = {-1, -1, -1};
  ASSERT_TRUE(PickIVWrongValues(four, 1, wrong));
  EXPECT_EQ(std::set<int32_t>(wrong, wrong + 3), (std::set<int32_t>{0, 2, 3}));
  // Three distinct texts cannot give three wrong values.
  EXPECT_FALSE(PickIVWrongValues(Library({"1", "2", "2", "3", "3", "3"}), 0, wrong));
  EXPECT_FALSE(PickIVWrongValues(four, 4, wrong));
  EXPECT_FALSE(PickIVWrongValues(four, -1, wrong));
}

TEST(IVText, DisplayTextAndNumberFollowTheLocale) {
  struct Case {
    wchar_t decimalPoint, thousandsSep;
    const char* layout;
    const char* shown;
    double number;
  };
  const Case cases[] = {
      {L'.', L' ', "1 234.5", "1 234.5", 1234},
      {L',', L'.', "1 234.5", "1.234,5", 1234},
      {L'.', L',', "1 234.5", "1,234.5", 1234},
      {L',', L' ', "1 234.5", "1 234,5", 1234},
      {L',', L' ', "0.5", "0,5", 0},
      // Separators the game does not write with fall back to '.' and ' '.
      {L'\'', 0x202F, "29 029", "29 029", 29029},
      {L'.', L' ', "-273.15", "-273.15", -273},
      {L'.', L' ', "n/a", "n/a", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const SIVSeparators separators = IVSeparators(c.decimalPoint, c.thousandsSep);
    const CString shown = IVDisplayText(CString(c.layout), separators);
    EXPECT_EQ(Narrow(shown), c.shown);
    EXPECT_EQ(IVNumberOf(shown, separators.thousandsSep), c.number);
  }
}

constexpr const char* kLibraryText =
    "[iv_values_general]\nnValuesCount = 4\n"
    "[iv_value_1]\nname = \xC2\xAB" "Big\xC2\xBB \xE2\x80\x94 tall  \neu_value = 8 848\neu_text = m\n"
    "us_value = 29 029\nus_text = sq ft\n"
    "[iv_value_3]\nname = key_name\nvalue = 12\n"
    "[iv_value_4]\nname = Planets\neu_value = 1.5\n";

struct LibraryFixture {
  LibraryFixture() { SectionFromText(layouts, kLibraryText, "iv_values_general"); }
  SIVReadContext Context(int32_t system) {
    SIVReadContext context;
    context.layouts = &layouts;
    context.unitSystem = system;
    context.lookup = [](CString& text) {
      if (text == L"key_name") text = L"Translated";
      return text == L"Translated";
    };
    return context;
  }
  CeIniParser layouts;
};

TEST(IVValue, NamesAndCaptions) {
  LibraryFixture fixture;
  const SIVReadContext metric = fixture.Context(kIVMetric);
  const SIVReadContext us = fixture.Context(kIVUS);
  struct Case {
    const SIVReadContext* context;
    int32_t index;
    const char* caption;
  };
  // The unit and the question mark are held to the words before them by
  // no-break spaces (UTF-8 C2 A0), also inside a unit of two words.
  const Case cases[] = {
      // Guillemets become straight quotes, the em dash a hyphen, trailing
      // blanks go.
      {&metric, 1, "\"Big\" - tall,\xC2\xA0m"},
      {&us, 1, "\"Big\" - tall,\xC2\xA0sq\xC2\xA0" "ft"},
      {&metric, 3, "Translated"},
      {&us, 4, "Planets"},
      {&metric, 2, ""},  // no section: an empty caption, nothing reported
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    CIV_Value value;
    value.Set(CString(), CString(), c.index);
    EXPECT_EQ(Narrow(FormatIVValue(value, *c.context)), c.caption);
    EXPECT_EQ(Narrow(IVQuestionText(value, *c.context)), std::string(c.caption) + "\xC2\xA0?");
  }
  CIV_Value named;
  named.Set(CString(L"X"), CString(L"3"), 2);
  EXPECT_EQ(named.m_bLoaded, 1);
  EXPECT_EQ(named.Load(metric), 1);  // already loaded: the record's section is not read
  EXPECT_EQ(Narrow(FormatIVValue(named, metric)), "X");
}

TEST(IVValues, LibraryFromSparseSectionsSortedBySystem) {
  LibraryFixture fixture;
  TestRandom random;
  CIV_Values values(random.Source());
  struct Case {
    int32_t system;
    std::vector<std::string> texts;  // sorted
  };
  // Section 2 is missing; section 3 has only "value"; section 4 has no US text.
  const Case cases[] = {{kIVMetric, {"1.5", "12", "8 848"}}, {kIVUS, {"", "12", "29 029"}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(values.LoadLibrary(fixture.Context(c.system), SIVSeparators{}));
    std::vector<std::string> texts;
    for (const CIV_Value& value : values.m_aValues) texts.push_back(Narrow(value.m_strValue));
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(values.m_aValues.back().m_bLoaded, 0);
  }
  EXPECT_EQ(IVLibrarySize(fixture.Context(kIVMetric).layouts), 3) << "counted without being read";
  CeIniParser empty;
  EXPECT_EQ(IVLibrarySize(&empty), -1);
  values.m_aShown = {1};
  EXPECT_EQ(values.LoadValues(SIVReadContext{&empty, kIVMetric, {}}, SIVSeparators{}, SIVLevelParams{1, 1, 1, 1}), 0);
  EXPECT_TRUE(values.m_aShown.empty());
  EXPECT_EQ(values.m_aValues.size(), 3u);  // a missing library leaves the old one
}

// Equal numbers keep the order the game's exchange sort leaves, not the
// order they were written in: a seeded game's draws depend on it.
TEST(IVValues, EqualNumbersKeepTheExchangeSortsOrder) {
  CeIniParser layouts;
  SectionFromText(layouts,
                  "[iv_values_general]\nnValuesCount = 4\n[iv_value_1]\nvalue = 5.1\n[iv_value_2]\nvalue = 3\n"
                  "[iv_value_3]\nvalue = 5.2\n[iv_value_4]\nvalue = 1\n",
                  "iv_values_general");
  CIV_Values values(nullptr);
  ASSERT_TRUE(values.LoadLibrary(SIVReadContext{&layouts, kIVMetric, {}}, SIVSeparators{}));
  std::vector<std::string> texts;
  for (const CIV_Value& value : values.m_aValues) texts.push_back(Narrow(value.m_strValue));
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "3", "5.2", "5.1"}));
  EXPECT_EQ(values.m_aValues[2].m_nIndex, 3);
}

TEST(IVValues, BrowseParsesRawTextsWrittenAsInTheLayout) {
  LibraryFixture fixture;
  CIV_Values values(nullptr);
  // A locale that groups with points: the display text "1,5" and the raw
  // "1.5" both mean one and a half.
  ASSERT_TRUE(values.BrowseRebuild(fixture.Context(kIVMetric), IVSeparators(L',', L'.')));
  ASSERT_EQ(values.m_aShown.size(), 3u);
  EXPECT_EQ(values.m_aShown, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(values.m_aValues[0].m_dValue, 1);
  EXPECT_EQ(Narrow(values.m_aValues[0].m_strValue), "1,5");
  EXPECT_EQ(values.m_aValues[2].m_dValue, 8848);
  EXPECT_EQ(values.m_aValues[2].m_bLoaded, 1);
}

std::string LevelLibrary(int32_t count) {
  std::string text = "[iv_values_general]\nnValuesCount = " + std::to_string(count) + "\n";
  for (int32_t n = 1; n <= count; ++n) {
    // Written in falling order so the sort has work to do.
    text += "[iv_value_" + std::to_string(n) + "]\nname = v" + std::to_string(n) +
            "\nvalue = " + std::to_string((count + 1 - n) * 7) + "\n";
  }
  return text;
}

TEST(IVLevel, ChecksWhatADrawNeeds) {
  struct Case {
    const char* shows;
    SIVLevelParams level;
    int32_t library;
    bool ok;
  };
  const Case cases[] = {
      {"the shipped easy level", {2, 3, 20, 4}, 150, true},
      {"every value shown and asked", {2, 3, 1, 6}, 6, true},
      {"a library under six values", {1, 1, 1, 1}, 5, false},
      {"no pages", {0, 3, 20, 1}, 50, false},
      {"no values per page", {2, 0, 20, 1}, 50, false},
      {"no questions", {2, 3, 20, 0}, 50, false},
      {"more shown than the library", {4, 5, 20, 4}, 19, false},
      {"more asked than shown", {2, 3, 20, 7}, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    EXPECT_EQ(CheckIVLevel(c.level, c.library) == nullptr, c.ok);
  }
}

TEST(IVValues, DrawShowsDistinctValuesAndAsksShownOnes) {
  CeIniParser layouts;
  SectionFromText(layouts, LevelLibrary(30), "iv_values_general");
  const SIVReadContext context{&layouts, kIVMetric, {}};
  const SIVLevelParams level{4, 5, 30, 10};
  for (uint32_t seed : {1u, 2u, 99u}) {
    TestRandom random(seed);
    CIV_Values values(random.Source());
    ASSERT_EQ(values.LoadValues(context, SIVSeparators{}, level), 1);
    ASSERT_EQ(values.m_aShown.size(), 20u);
    const std::set<int32_t> shown(values.m_aShown.begin(), values.m_aShown.end());
    EXPECT_EQ(shown.size(), 20u);
    EXPECT_EQ(values.m_aPool.size(), 10u);
    ASSERT_EQ(values.m_aTests.size(), 10u);
    std::set<int32_t> targets;
    for (int32_t q = 0; q < 10; ++q) {
      const sIVTest& test = values.m_aTests[static_cast<size_t>(q)];
      EXPECT_TRUE(shown.count(test.m_nTarget));
      targets.insert(test.m_nTarget);
      const std::vector<CIV_Value> four = values.QuestionValues(q);
      ASSERT_EQ(four.size(), 4u);
      std::set<std::string> texts;
      for (const CIV_Value& value : four) texts.insert(Narrow(value.m_strValue));
      EXPECT_EQ(texts.size(), 4u);
    }
    EXPECT_EQ(targets.size(), 10u);
    for (size_t i = 1; i < values.m_aValues.size(); ++i) {
      EXPECT_LE(values.m_aValues[i - 1].m_dValue, values.m_aValues[i].m_dValue);
    }
  }
  // The draw follows the random source: steered draws pick pool entries.
  TestRandom steered;
  steered.Script({0, 0, 27, 1, 0});
  CIV_Values values(steered.Source());
  ASSERT_EQ(values.LoadValues(context, SIVSeparators{}, SIVLevelParams{1, 3, 5, 2}), 1);
  EXPECT_EQ(values.m_aShown, (std::vector<int32_t>{0, 1, 29}));
  EXPECT_EQ(values.m_aTests[0].m_nTarget, 1);
  EXPECT_EQ(values.m_aTests[1].m_nTarget, 0);
  EXPECT_EQ(values.LoadValues(context, SIVSeparators{}, SIVLevelParams{1, 31, 5, 2}), 0);
  EXPECT_TRUE(values.m_aTests.empty());
}

}  // namespace
