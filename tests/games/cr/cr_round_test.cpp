// CR's round generator: object counts, the library and its target, placement
// order, question kinds, question texts and the how-much answer.
#include "games/cr/cr_round.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

using tovali::test::SectionFromText;
using tovali::test::TestRandom;

namespace {

// Every combination has a picture id; form n's words are "form<n>_show" and
// "form<n>_howmuch".
std::string FiguresText() {
  // Four cr_figure sections are built, one per form, each with a picture id for every state and
  // colour, 3 x 4. The id 1000 + form x 100 + state x 10 + colour differs for every combination.
  std::string text;
  for (int form = 1; form <= 4; ++form) {
    text += "[cr_figure_" + std::to_string(form) + "]\n";
    for (int state = 1; state <= 3; ++state) {
      for (int color = 1; color <= 4; ++color) {
        text += "state_" + std::to_string(state) + "_col" + std::to_string(color) +
                "_img = " + std::to_string(1000 + form * 100 + state * 10 + color) + "\n";
      }
    }
    text += "show_quest = form" + std::to_string(form) + "_show\n";
    text += "howmuch_quest = form" + std::to_string(form) + "_howmuch\n";
  }
  return text;
}

std::string LibText(bool twoRows) {
  // Each question-frame key maps to its own name, so the expected texts can be read off directly.
  // The colour and state words get short _s and _h values for show and how-much questions.
  std::string text = "[cr_figures_lib]\n";
  for (const char* key : {"cr_quest_show_begin", "cr_quest_show_end", "cr_quest_howmuch_begin",
                          "cr_quest_howmuch_end", "cr_quest_color_show_end", "cr_quest_color_howmuch_end"}) {
    text += std::string(key) + " = " + key + "\n";
  }
  for (int i = 1; i <= 4; ++i) {
    text += "cr_col" + std::to_string(i) + "_show = col" + std::to_string(i) + "_s\n";
    text += "cr_col" + std::to_string(i) + "_howmuch = col" + std::to_string(i) + "_h\n";
  }
  for (int i = 1; i <= 3; ++i) {
    text += "cr_state" + std::to_string(i) + "_show = st" + std::to_string(i) + "_s\n";
    text += "cr_state" + std::to_string(i) + "_howmuch = st" + std::to_string(i) + "_h\n";
  }
  // use_2_row_quest joins the end text onto the middle line.
  if (twoRows) text += "use_2_row_quest = 1\n";
  return text;
}

struct RoundSetup {
  // figures is loaded from layouts, and texts is a section found in layouts, which belongs to the
  // same struct. The seed makes the unscripted draws repeat from run to run.
  explicit RoundSetup(bool twoRows = false, uint32_t seed = 7) : random(seed) {
    SectionFromText(layouts, FiguresText() + LibText(twoRows), "cr_figures_lib");
    figures.Load(layouts);
    texts = layouts.FindSection("cr_figures_lib");
  }
  // Every round draws from this setup's random source, so a Script call before Make or Generate
  // fixes the draws.
  CCR_Round Make(CRLookup lookup = nullptr) { return CCR_Round(random.Source(), std::move(lookup)); }
  CeIniParser layouts;
  CCR_FigureLibrary figures;
  const SIniSectionInfo* texts = nullptr;
  TestRandom random;
};

// m_nDemoTime keeps its default, which passes the level checks, as the full-grid case at the end
// shows.
SCRLevelParams Level(int32_t minCount, int32_t maxCount, int32_t forms, int32_t colors, int32_t states) {
  SCRLevelParams level;
  level.MIN_OBJ_COUNT = minCount;
  level.MAX_OBJ_COUNT = maxCount;
  level.m_nTotalForms = forms;
  level.m_nTotalColors = colors;
  level.m_nTotalStates = states;
  return level;
}

// Objects are collected in cell order, from 0 to kCRCells - 1, not in the order they were placed.
std::vector<const CCR_FieldObject*> Placed(const CCR_Round& round) {
  std::vector<const CCR_FieldObject*> objects;
  for (int32_t i = 0; i < kCRCells; ++i) {
    if (round.Cell(i) != nullptr) objects.push_back(round.Cell(i));
  }
  return objects;
}

}  // namespace

// With MIN 2 and MAX 5 the count stays between 2 and 4. Over 300 rounds MAX never appears, and
// every value below it does.
TEST(CRRound, ObjectCountStaysBelowMax) {
  RoundSetup setup;
  CCR_Round round = setup.Make();
  std::set<int32_t> seen;
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(round.Generate(Level(2, 5, 2, 2, 2), 1, 1, setup.figures, setup.texts));
    seen.insert(round.m_nObjCount);
    EXPECT_EQ(static_cast<int32_t>(Placed(round).size()), round.m_nObjCount);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{2, 3, 4}));
}

// One form, one colour and one state give a single library entry. With no show question left the
// kind is a how-much one, 6 or above, and since every object matches, the answer is the object
// count.
TEST(CRRound, SingleCombinationAnswersTheObjectCount) {
  RoundSetup setup;
  CCR_Round round = setup.Make();
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(round.Generate(Level(3, 8, 1, 1, 1), 0, 1, setup.figures, setup.texts));
    ASSERT_EQ(round.m_nLibSize, 1);
    ASSERT_GE(round.m_nQuestType, 6);
    EXPECT_EQ(round.m_nQuestAnswer, round.m_nObjCount);
    for (const CCR_FieldObject* object : Placed(round)) {
      EXPECT_EQ(object->m_nForm, round.m_nQuestForm);
      EXPECT_EQ(object->m_nColor, round.m_nQuestColor);
      EXPECT_EQ(object->m_nState, round.m_nQuestState);
    }
  }
}

TEST(CRRound, LibraryOrderTargetAndPlacement) {
  RoundSetup setup;
  // Count draw 0 (3 objects), forms: pool[1]=2 then pool[0]=1; colours
  // pool[2]=3 then pool[0]=1 ... ; states pool[0]=1, pool[1]=3, pool[0]=2.
  setup.random.Script({0, 1, 0, 2, 0, 0, 1, 0, /*kind*/ 0, /*cell*/ 29, /*next*/ 11, /*cell*/ 0, /*next*/ 0,
                       /*cell*/ 5, /*next*/ 3});
  CCR_Round round = setup.Make();
  ASSERT_TRUE(round.Generate(Level(3, 4, 2, 2, 3), 1, 1, setup.figures, setup.texts));
  // The library has 2 forms x 2 colours x 3 states = 12 entries.
  ASSERT_EQ(round.m_nLibSize, 12);
  // Entry (f x 2 + c) x 3 + s: forms 2,1, colours 3,1, states 1,3,2.
  const auto& library = round.Library();
  // Entry 0 takes the first value of each drawn order: form 2, colour 3, state 1. Entry 6 = (1 x 2
  // + 0) x 3 + 0 moves to the second form, 1, and keeps colour 3 and state 1.
  EXPECT_EQ(library[0].m_nForm, 2);
  EXPECT_EQ(library[0].m_nColor, 3);
  EXPECT_EQ(library[0].m_nState, 1);
  EXPECT_EQ(library[4].m_nState, 3);
  EXPECT_EQ(library[6].m_nForm, 1);
  EXPECT_EQ(library[6].m_nColor, 3);
  EXPECT_EQ(library[6].m_nState, 1);
  // The target is entry 6, and it is the first placed object.
  EXPECT_EQ(round.m_nQuestForm, 1);
  EXPECT_EQ(round.m_nQuestColor, 3);
  EXPECT_EQ(round.m_nQuestState, 1);
  ASSERT_NE(round.Cell(29), nullptr);
  EXPECT_EQ(round.Cell(29)->m_nForm, 1);
  EXPECT_EQ(round.Cell(29)->m_nColor, 3);
  // Then entry 11 into free cell 0, entry 0 into free cell 5 (cell 6 once 0
  // is taken).
  ASSERT_NE(round.Cell(0), nullptr);
  EXPECT_EQ(round.Cell(0)->m_nForm, library[11].m_nForm);
  EXPECT_EQ(round.Cell(0)->m_nState, library[11].m_nState);
  ASSERT_NE(round.Cell(6), nullptr);
  EXPECT_EQ(round.Cell(6)->m_nColor, library[0].m_nColor);
}

TEST(CRRound, FewEntriesArePlacedInTurn) {
  RoundSetup setup;
  CCR_Round round = setup.Make();
  // One form, two colours and one state give two entries. MIN 4 and MAX 5 leave 4 as the only
  // possible count.
  ASSERT_TRUE(round.Generate(Level(4, 5, 1, 2, 1), 1, 1, setup.figures, setup.texts));
  ASSERT_EQ(round.m_nLibSize, 2);
  // Free cells shrink from the front as objects are placed; read the grid
  // in placement order by following the library's colours: 1, 0, 1, 0.
  std::map<int32_t, int32_t> colorCount;
  for (const CCR_FieldObject* object : Placed(round)) ++colorCount[object->m_nColor];
  EXPECT_EQ(colorCount[round.Library()[0].m_nColor], 2);
  EXPECT_EQ(colorCount[round.Library()[1].m_nColor], 2);

  setup.random.Script({0, 0, 0, 0, 0, /*kind*/ 0, 0, 0, 0, 0});
  ASSERT_TRUE(round.Generate(Level(4, 5, 1, 2, 1), 1, 1, setup.figures, setup.texts));
  // Cell k = 0 each time: objects land in cells 0, 1, 2, 3 in turn.
  const int32_t expected[4] = {1, 0, 1, 0};
  for (int32_t i = 0; i < 4; ++i) {
    ASSERT_NE(round.Cell(i), nullptr);
    EXPECT_EQ(round.Cell(i)->m_nColor, round.Library()[static_cast<size_t>(expected[i])].m_nColor) << i;
  }
}

// Whenever the object count equals the library size, every entry is placed exactly once, for each
// seed from 1 to 12.
TEST(CRRound, AsManyObjectsAsKindsShowEveryKindOnce) {
  // 1 form x 2 colours x 2 states: four kinds for four objects.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    RoundSetup setup(false, seed);
    CCR_Round round = setup.Make();
    ASSERT_TRUE(round.Generate(Level(4, 5, 1, 2, 2), 1, 1, setup.figures, setup.texts));
    ASSERT_EQ(round.m_nLibSize, 4);
    std::set<std::pair<int32_t, int32_t>> kinds;
    for (const CCR_FieldObject* object : Placed(round)) kinds.insert({object->m_nColor, object->m_nState});
    EXPECT_EQ(Placed(round).size(), 4u);
    EXPECT_EQ(kinds.size(), 4u) << "seed " << seed;
  }
}

// The questions left limit the kind draw. Kinds 0-4 are drawn when no how-much question is left,
// even when no show question is left either. Only kinds 6-10 are drawn when no show question is
// left. All of 0-10 are drawn when both kinds remain.
TEST(CRRound, QuestionKindFollowsTheQuestionsLeft) {
  struct Case {
    const char* shows;
    int32_t showLeft, howmuchLeft, low, high;
  } cases[] = {
      {"no how-much left: show kinds 0-4", 3, 0, 0, 4},
      {"nothing left: still 0-4", 0, 0, 0, 4},
      {"no show left: how-much kinds", 0, 2, 6, 10},
      {"both left: every kind", 1, 1, 0, 10},
  };
  for (const Case& c : cases) {
    RoundSetup setup;
    CCR_Round round = setup.Make();
    std::set<int32_t> kinds;
    for (int i = 0; i < 400; ++i) {
      ASSERT_TRUE(round.Generate(Level(2, 4, 2, 2, 2), c.showLeft, c.howmuchLeft, setup.figures, setup.texts));
      kinds.insert(round.m_nQuestType);
    }
    EXPECT_EQ(*kinds.begin(), c.low) << c.shows;
    EXPECT_EQ(*kinds.rbegin(), c.high) << c.shows;
    // A set size of high - low + 1 shows that every kind in the range occurred, not just the two
    // ends.
    EXPECT_EQ(static_cast<int32_t>(kinds.size()), c.high - c.low + 1) << c.shows;
  }
}

// The answer must equal the number of placed objects Meets accepts. It is at least 1 because the
// target is placed.
TEST(CRRound, HowmuchAnswerCountsTheMatchingObjects) {
  RoundSetup setup;
  CCR_Round round = setup.Make();
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(round.Generate(Level(5, 20, 2, 2, 2), 0, 1, setup.figures, setup.texts));
    int32_t matching = 0;
    for (const CCR_FieldObject* object : Placed(round)) matching += round.Meets(*object) ? 1 : 0;
    EXPECT_EQ(round.m_nQuestAnswer, matching);
    EXPECT_GE(round.m_nQuestAnswer, 1) << "the target itself is on the grid";
  }
}

// Kinds 0-5 use the show frame and 6-10 the how-much frame. Kinds naming only a colour, only a
// state, or a state with a colour close with the colour end key. The combined kinds put the colour
// or state word before the form word on the middle line.
TEST(CRRound, QuestionTexts) {
  struct Case {
    int32_t kind;
    const char* text;
  } cases[] = {
      {0, "cr_quest_show_begin\nform1_show\ncr_quest_show_end"},
      {1, "cr_quest_show_begin\ncol1_s\ncr_quest_color_show_end"},
      {2, "cr_quest_show_begin\nst1_s\ncr_quest_color_show_end"},
      {3, "cr_quest_show_begin\ncol1_s form1_show\ncr_quest_show_end"},
      {4, "cr_quest_show_begin\nst1_s form1_show\ncr_quest_show_end"},
      {5, "cr_quest_show_begin\nst1_s col1_s\ncr_quest_color_show_end"},
      {6, "cr_quest_howmuch_begin\nform1_show\ncr_quest_howmuch_end"},
      {7, "cr_quest_howmuch_begin\ncol1_h\ncr_quest_color_howmuch_end"},
      {8, "cr_quest_howmuch_begin\nst1_h\ncr_quest_color_howmuch_end"},
      {9, "cr_quest_howmuch_begin\ncol1_h form1_howmuch\ncr_quest_howmuch_end"},
      {10, "cr_quest_howmuch_begin\nst1_h form1_show\ncr_quest_howmuch_end"},
  };
  for (const Case& c : cases) {
    RoundSetup setup;
    // One form, colour and state: pools drawn at index 0 give form 1 etc.;
    // the kind draw (from 0-10) then gives the case's kind.
    setup.random.Script({0, 0, 0, 0, c.kind});
    CCR_Round round = setup.Make();
    ASSERT_TRUE(round.Generate(Level(2, 3, 1, 1, 1), 1, 1, setup.figures, setup.texts));
    ASSERT_EQ(round.m_nQuestType, c.kind);
    EXPECT_STREQ(round.m_sQuestText.GetMultiByte(), c.text) << "kind " << c.kind;
  }
}

TEST(CRRound, TwoRowTextsPutTheEndOnTheMiddleLine) {
  RoundSetup setup(true);
  setup.random.Script({0, 0, 0, 0, 3});
  CCR_Round round = setup.Make();
  ASSERT_TRUE(round.Generate(Level(2, 3, 1, 1, 1), 1, 1, setup.figures, setup.texts));
  // With two rows the end key joins the middle line instead of taking a third.
  EXPECT_STREQ(round.m_sQuestText.GetMultiByte(), "cr_quest_show_begin\ncol1_s form1_show cr_quest_show_end");
}

TEST(CRRound, CombinedKeyReplacesBothWords) {
  RoundSetup setup;
  const std::map<std::wstring, std::wstring> language = {
      {L"col1_s", L"red"}, {L"form1_show", L"circles"}, {L"col1_s form1_show", L"^rote Kreise"}};
  // The lookup replaces text in place and reports whether it found a translation.
  auto lookup = [&language](CString& text) {
    auto found = language.find(text.GetString());
    if (found == language.end()) return false;
    text = found->second.c_str();
    return true;
  };
  setup.random.Script({0, 0, 0, 0, 3});
  CCR_Round round = setup.Make(lookup);
  ASSERT_TRUE(round.Generate(Level(2, 3, 1, 1, 1), 1, 1, setup.figures, setup.texts));
  // The combined key "col1_s form1_show" is found, and its leading ^ does not reach the text.
  EXPECT_STREQ(round.m_sQuestText.GetMultiByte(), "cr_quest_show_begin\nrote Kreise\ncr_quest_show_end");

  // Without the combined key each word is translated on its own.
  setup.random.Script({0, 0, 0, 0, 5});
  ASSERT_TRUE(round.Generate(Level(2, 3, 1, 1, 1), 1, 1, setup.figures, setup.texts));
  // Kind 5 has no combined translation, so st1_s stays as it is and col1_s becomes red.
  EXPECT_STREQ(round.m_sQuestText.GetMultiByte(), "cr_quest_show_begin\nst1_s red\ncr_quest_color_show_end");
}

// MAX equal to MIN, MAX above 31, more than four forms, no colours, more than three states and a
// zero demo time are all rejected. The check and Generate agree on each case, while 30 to 31
// objects with 4 forms, 4 colours and 3 states pass.
TEST(CRRound, BadLevelsAndMissingPicturesMakeNoRound) {
  struct Case {
    const char* shows;
    SCRLevelParams level;
  } cases[] = {
      {"MAX equal to MIN", Level(3, 3, 1, 1, 1)},
      {"MAX above 31", Level(3, 32, 1, 1, 1)},
      {"five forms", Level(2, 4, 5, 1, 1)},
      {"no colour", Level(2, 4, 1, 0, 1)},
      {"four states", Level(2, 4, 1, 1, 4)},
  };
  for (const Case& c : cases) {
    EXPECT_NE(CheckCRLevelParams(c.level), nullptr) << c.shows;
    RoundSetup setup;
    CCR_Round round = setup.Make();
    EXPECT_FALSE(round.Generate(c.level, 1, 1, setup.figures, setup.texts)) << c.shows;
  }
  SCRLevelParams noTime = Level(2, 4, 1, 1, 1);
  noTime.m_nDemoTime = 0;
  EXPECT_NE(CheckCRLevelParams(noTime), nullptr);
  EXPECT_EQ(CheckCRLevelParams(Level(30, 31, 4, 4, 3)), nullptr) << "a full grid is allowed";

  CeIniParser layouts;
  // Only form 1 in state 1 and colour 1 has a picture, so CheckComplete reports a problem.
  SectionFromText(layouts, "[cr_figure_1]\nstate_1_col1_img = 5\n" + LibText(false), "cr_figures_lib");
  CCR_FigureLibrary figures;
  figures.Load(layouts);
  EXPECT_NE(figures.CheckComplete(), nullptr);
  TestRandom random;
  CCR_Round round(random.Source(), nullptr);
  // Form 1 alone in one colour and state would do, but a second colour has
  // no picture: no round rather than an object nobody can see.
  random.Script({0, 0, 0, 0, 0});
  EXPECT_FALSE(round.Generate(Level(2, 3, 1, 2, 1), 1, 1, figures, layouts.FindSection("cr_figures_lib")));
  RoundSetup full;
  EXPECT_EQ(full.figures.CheckComplete(), nullptr);
}
