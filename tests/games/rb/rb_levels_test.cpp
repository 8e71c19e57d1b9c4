// RB's level choice: the quick-play bag, the profile's list of unsolved
// levels and its branches, the board's saved keys.
#include "games/rb/rb_levels.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "tests/games/game_fixtures.h"

using tovali::test::EditableSection;
using tovali::test::EmptyProfile;
using tovali::test::LayoutFromText;
using tovali::test::ScriptedRandom;

namespace {

// Counts per difficulty; every level a one-row field worth 100 x (level + 1).
std::string Levels(int easy, int medium, int hard = 0) {
  // Writes all three counts, so a missing difficulty still reads as zero rather than being absent;
  // hard defaults to 0.
  std::string text = "[rb_levels]\neasy = " + std::to_string(easy) + "\nmedium = " + std::to_string(medium) +
                     "\nhard = " + std::to_string(hard) + "\n";
  const int counts[3] = {easy, medium, hard};
  // Sections are named rb_lev_l<difficulty>_<index>, so Levels(2, 3) yields rb_lev_l0_0 and
  // rb_lev_l0_1, then rb_lev_l1_0 to rb_lev_l1_2.
  for (int d = 0; d < 3; ++d) {
    for (int n = 0; n < counts[d]; ++n) {
      // Each level is worth 100 x (index + 1): level 3 has max_score 400, whatever its difficulty.
      text += "[rb_lev_l" + std::to_string(d) + "_" + std::to_string(n) + "]\nrbrow_1 = *..>\nmax_score = " +
              std::to_string(100 * (n + 1)) + "\n";
    }
  }
  return text;
}

// Reads the profile's stored list of unsolved levels as plain numbers, without the leading length
// the stored text carries.
std::vector<int32_t> StoredList(CeIniParser& profile) {
  efcArray<int32_t, int32_t> list;
  const SIniSectionInfo* section = profile.FindSection("rb_levlist");
  // Returns {-99} when the section or key is missing, so tests can tell "never written" apart from
  // an empty list.
  if (!section || !section->GetIntList("freelevlist", &list)) return {-99};
  return std::vector<int32_t>(list.begin(), list.end());
}

// Converts the wide level name to UTF-8 so it compares with narrow literals.
std::string Name(const CRBLevelChoice& choice) { return CUtf8String(choice.m_sCurLevName).GetText(); }

struct ChoiceFixture {
  // Members are built in declaration order, so run exists before field takes its address and
  // before choice is made from all of them.
  ChoiceFixture(const std::string& levelsText, std::vector<int32_t> draws)
      : layout(LayoutFromText(levelsText)), profile(EmptyProfile()), field(&run, 18, 22, 10) {
    run.g_RBCellSize = efcPoint{24, 24};
    // Starts the run's solved-level counter at 1, so the tests can see whether a choice increments
    // it or leaves it alone.
    run.g_nRB_LevelsDone = 1;
    // The scripted draws replace the random source, so each test fixes which level is dealt.
    choice = std::make_unique<CRBLevelChoice>(layout.get(), profile.get(), &run, ScriptedRandom(std::move(draws)));
  }
  std::unique_ptr<CeIniParser> layout;
  std::unique_ptr<CeIniParser> profile;
  SRBRunState run;
  CRBField field;
  std::unique_ptr<CRBLevelChoice> choice;
};

}  // namespace

TEST(RBLevels, NewProfileGetsEveryLevelAndSolvingRemovesOnlyThatOne) {
  // The draws {3, 3} deal level 3 on both choices, worth 100 x (3 + 1) = 400.
  ChoiceFixture f(Levels(5, 0), {3, 3});
  ASSERT_EQ(f.choice->ChooseLevel(0, &f.field, false), 0);
  EXPECT_EQ(Name(*f.choice), "rb_lev_l0_3");
  EXPECT_EQ(f.choice->m_nPlayerScore, 400);
  EXPECT_EQ(StoredList(*f.profile), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(f.profile->FindSection("rb_levlist")->GetInt("difficulty", -1), 0);
  EXPECT_EQ(f.run.g_nRB_LevelsDone, 1) << "branch R leaves the run's state alone";

  // Lost: the level stays. Solved: it leaves by its number.
  ASSERT_EQ(f.choice->ChooseLevel(0, &f.field, false), 0);
  // The second draw, 3, picks position 3 of the stored list {0, 1, 2, 3, 4}, which is level 3
  // again.
  EXPECT_EQ(Name(*f.choice), "rb_lev_l0_3") << "branch F draws from the stored list";
  EXPECT_EQ(f.run.g_nRB_LevelsDone, 2);
  EXPECT_EQ(StoredList(*f.profile), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  f.choice->MarkLevelPlayed();
  EXPECT_EQ(StoredList(*f.profile), (std::vector<int32_t>{0, 1, 2, 4}));
  EXPECT_FALSE(f.run.m_bAllLevelsDone);
}

TEST(RBLevels, ADifficultyChangeRestartsTheList) {
  ChoiceFixture f(Levels(2, 3), {0});
  SIniSectionInfo* stored = EditableSection(*f.profile, "rb_levlist");
  // "1 1" is a one-entry list holding level 1, stored under easy; asking for medium discards it
  // for the three medium levels.
  stored->SetValue("freelevlist", "1 1");
  stored->SetValue("difficulty", "0");
  ASSERT_EQ(f.choice->ChooseLevel(1, &f.field, false), 0);
  EXPECT_EQ(Name(*f.choice), "rb_lev_l1_0");
  EXPECT_EQ(StoredList(*f.profile), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(f.profile->FindSection("rb_levlist")->GetInt("difficulty", -1), 1);
}

TEST(RBLevels, DamagedProfileEntriesAreDroppedNotPlayed) {
  // Three levels, 0 to 2; the list's first number is its length.
  struct Case {
    const char* list;
    const char* played;
    std::vector<int32_t> kept;
  } cases[] = {
      {"3 -4 2 77", "rb_lev_l0_2", {2}},
      {"2 3 1", "rb_lev_l0_1", {1}},  // 3: one past the last level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    ChoiceFixture f(Levels(3, 0), {0});
    SIniSectionInfo* stored = EditableSection(*f.profile, "rb_levlist");
    stored->SetValue("freelevlist", c.list);
    stored->SetValue("difficulty", "0");
    ASSERT_EQ(f.choice->ChooseLevel(0, &f.field, false), 0);
    EXPECT_EQ(Name(*f.choice), c.played);
    EXPECT_EQ(StoredList(*f.profile), c.kept);
  }
}

TEST(RBLevels, QuickPlayEmptiesTheBagBeforeRepeatingAndLeavesTheProfileAlone) {
  // Every draw is 7, larger than the bag's three levels; the three distinct names show each level
  // is dealt once before any repeats.
  ChoiceFixture f(Levels(0, 3), {7, 7, 7, 7, 7, 7});
  f.run.g_nQuickPlay = 1;
  std::set<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(f.choice->ChooseLevel(1, &f.field, false), 0);
    seen.insert(Name(*f.choice));
    if (i == 1) {
      // Alternates between losing and solving, to show that both take the level out of the bag.
      f.choice->DropFromQuickBag();  // lost levels leave the bag too
    } else {
      f.choice->MarkLevelPlayed();
    }
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_TRUE(f.choice->m_QuickLevels.empty());
  ASSERT_EQ(f.choice->ChooseLevel(1, &f.field, false), 0) << "an empty bag is refilled";
  EXPECT_EQ(f.choice->m_QuickLevels.size(), 3u);
  // Quick play never writes the profile's level list.
  EXPECT_EQ(f.profile->FindSection("rb_levlist"), nullptr);
}

TEST(RBLevels, FailuresLeaveTheProfileUnwritten) {
  struct Case {
    const char* what;
    std::string levels;
    int32_t difficulty;
  };
  const Case cases[] = {
      {"no level count", "[rb_lev_l0_0]\nrbrow_1 = *\n", 0},
      {"count of zero", Levels(0, 0), 0},
      {"difficulty beyond hard", Levels(1, 1, 1), 3},
      {"level section missing", "[rb_levels]\neasy = 2\n[rb_lev_l0_1]\nrbrow_1 = *\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChoiceFixture f(c.levels, {0});
    EXPECT_EQ(f.choice->ChooseLevel(c.difficulty, &f.field, false), CE_E_FAIL);
    EXPECT_EQ(f.profile->FindSection("rb_levlist"), nullptr);
  }
}

TEST(RBLevels, LevelNamesAreCheckedBeforeTheyNameASection) {
  struct Case {
    const wchar_t* name;
    bool valid;
  };
  const Case cases[] = {
      {L"rb_lev_l0_0", true},    {L"rb_lev_l2_11", true},  {L"rb_lev_l1_01", false}, {L"rb_levels", false},
      {L"rb_lev_l0_0x", false},  {L"rb_lev_l-1_0", false}, {L"save_mg_manager", false}, {L"", false},
  };
  for (const Case& c : cases) {
    // Both outputs are null, so only the verdict is checked.
    EXPECT_EQ(ParseRBLevelName(CString(c.name), nullptr, nullptr), c.valid) << CUtf8String(CString(c.name)).GetText();
  }
}

TEST(RBLevels, SavedKeysRoundTrip) {
  ChoiceFixture f(Levels(4, 0), {2});
  f.run.g_nQuickPlay = 1;
  ASSERT_EQ(f.choice->ChooseLevel(0, &f.field, false), 0);
  auto store = EmptyProfile();
  SIniSectionInfo* saved = EditableSection(*store, "save_mg_manager");
  ASSERT_EQ(f.choice->SaveState(saved), 0);
  EXPECT_STREQ(saved->GetValue("m_sCurLevName"), "rb_lev_l0_2");
  // The bag is saved with its length first and still holds all four levels, because level 2 was
  // dealt but never marked played.
  EXPECT_STREQ(saved->GetValue("m_QuickLevels"), "4 0 1 2 3");

  // g draws 0, so restoring level 2 shows that the dealt level comes from the save, not from the
  // draws.
  ChoiceFixture g(Levels(4, 0), {0});
  ASSERT_EQ(g.choice->LoadState(saved), 0);
  EXPECT_EQ(Name(*g.choice), "rb_lev_l0_2");
  EXPECT_EQ(g.choice->m_nCurLevArrIdx, 2);
  EXPECT_EQ(g.choice->m_QuickLevels.size(), 4u);

  saved->DeleteKey("m_sCurLevName");
  // The key is deleted first so that only the new value remains.
  saved->SetValue("m_sCurLevName", "rb_levels");
  EXPECT_EQ(g.choice->LoadState(saved), CE_E_FAIL) << "a saved name may only name a level";
}

TEST(RBLevels, SavedLevelsBeyondTheCountAreRefused) {
  // Four easy levels counted, and a fifth section the count leaves out:
  // level 4 can never be dealt, so a save naming it is damaged.
  const std::string levels = Levels(4, 0) + "[rb_lev_l0_4]\nrbrow_1 = *..>\nmax_score = 500\n";
  struct Case {
    const char* what;
    const char* name;
    const char* quick;
    const char* session;
    int32_t result;
  } const cases[] = {
      {"the last level", "rb_lev_l0_3", "2 0 3", "1 3", 0},
      {"the name one past the last", "rb_lev_l0_4", "2 0 3", "1 3", CE_E_FAIL},
      {"the quick-play bag one past the last", "rb_lev_l0_3", "2 0 4", "1 3", CE_E_FAIL},
      {"the session's levels one past the last", "rb_lev_l0_3", "2 0 3", "2 3 4", CE_E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChoiceFixture f(levels, {0});
    auto store = EmptyProfile();
    SIniSectionInfo* saved = EditableSection(*store, "save_mg_manager");
    saved->SetValue("m_sCurLevName", c.name);
    saved->SetValue("m_QuickLevels", c.quick);
    saved->SetValue("m_SessionLevels", c.session);
    // A score is stored so that a refused load can be seen to leave m_nPlayerScore at 0.
    saved->SetValue("m_nPlayerScore", "400");
    EXPECT_EQ(f.choice->LoadState(saved), c.result);
    if (c.result != 0) {
      EXPECT_TRUE(f.choice->m_sCurLevName.IsEmpty()) << "nothing taken from a refused save";
      EXPECT_EQ(f.choice->m_nPlayerScore, 0);
    }
  }
}
