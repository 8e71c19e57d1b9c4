// RB's shipped layout, read from the archives the build made: every section
// and key the windows read, the theme loading at the cell size the board's
// rectangle is laid out for, the pictures and sounds the layout names, and
// an English line for every text RB shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "games/rb/rb_theme.h"
#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "resources/res_file.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/shipped_texts.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

// Fixture for the tests below: SetUp loads the built games layout into games_ and opens the games
// and sound archives. A fatal failure in SetUp keeps googletest from running the test body, so
// each test can rely on games_ being set.
class RBShippedTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    std::string error;
    games_ = BuiltGamesLayout(&error);
    ASSERT_NE(games_, nullptr) << error;
    // Opening these archives lets GetAppContext().m_Resource find the picture and sound ids that
    // NamedPicturesAndSoundsLoad reads from the layout.
    ASSERT_TRUE(AddBuiltArchives({"Games_R_480x800.erc", "Sound.erc"}));
  }
  // Answers null when the layout has no section of that name; only the key table test checks for
  // that before reading from it.
  const SIniSectionInfo* Section(const char* name) { return games_->FindSection(name); }
  std::unique_ptr<CeIniParser> games_;
};

// Pairs each section the RB windows read with its keys. A missing section stops the test through
// ASSERT, while a missing key is only reported, so one run lists every absent key of the sections
// that are there.
TEST_F(RBShippedTest, EverySectionAndKeyTheGameReadsIsThere) {
  struct Keys {
    const char* section;
    std::vector<const char*> keys;
  } const table[] = {
      {"rb_game_wnd",
       {"rect", "back_img_rect", "back_img", "dxSpeed", "dySpeed", "g_nTryes", "g_nRBEasyWrongCfx",
        "g_nRBMedWrongCfx", "g_nRBHardWrongCfx", "field_width", "field_height"}},
      {"rb_gmb_bottom", {"rect"}},
      {"rb_game_filed",
       {"rect", "wrong_move_time", "wrong_move_rect", "wrong_move_color", "wrong_move_thick", "good_move_sound",
        "wrong_move_sound", "wall_hit_sound", "rotate_levels_on_load"}},
      {"rb_field_tile", {"img", "emptyBlockOffset", "filledBlockOffset"}},
      {"rb_ball", {"img", "animation"}},
      {"rb_pointers", {"left_img", "right_img", "up_img", "down_img", "cellSize"}},
      {"rb_arrows",
       {"arrows_show_delay", "up_img", "down_img", "right_img", "left_img", "ball_arrow_space",
        "arrows_opacity_step"}},
      {"rb_levels", {"easy", "medium", "hard"}},
      {"rb_help", {"item_count"}},
      {"rb_show_results", {"items_count", "total_title", "total_subzero_title"}},
      {"ms_trainer_back_img", {"image"}},
  };
  for (const Keys& entry : table) {
    const SIniSectionInfo* section = Section(entry.section);
    ASSERT_NE(section, nullptr) << entry.section;
    for (const char* key : entry.keys) EXPECT_NE(section->GetValue(key), nullptr) << entry.section << " " << key;
  }
}

// LoadFromLayout returns 0 on success and sets run.g_RBCellSize. The board rectangle must then be
// exactly field_width by field_height cells: for example, 20 cells of 24 pixels need a rect 480
// wide.
TEST_F(RBShippedTest, ThemeLoadsAtTheCellSizeTheBoardIsLaidOutFor) {
  CRBTheme theme;
  SRBRunState run;
  ASSERT_EQ(theme.LoadFromLayout(*games_, &run), 0);
  const SIniSectionInfo* window = Section("rb_game_wnd");
  efcRect board{0, 0, 0, 0};
  ASSERT_TRUE(Section("rb_game_filed")->GetRect("rect", &board));
  EXPECT_EQ(board.right - board.left, window->GetInt("field_width", 0) * run.g_RBCellSize.x);
  EXPECT_EQ(board.bottom - board.top, window->GetInt("field_height", 0) * run.g_RBCellSize.y);
  // The ball stops on a cell: the speeds divide the cell.
  EXPECT_EQ(run.g_RBCellSize.x % window->GetInt("dxSpeed", 0), 0);
  // With a 24-pixel cell, a speed of 6 reaches the next cell in exactly four steps; a speed of 5
  // would step past it and leave a remainder of 4.
  EXPECT_EQ(run.g_RBCellSize.y % window->GetInt("dySpeed", 0), 0);
}

// Each id is read with a default of 0. GetResourceData returns nonzero when the id is found in the
// opened archives, and the buffer it fills is freed before the next entry.
TEST_F(RBShippedTest, NamedPicturesAndSoundsLoad) {
  const struct {
    const char* section;
    const char* key;
  } named[] = {{"rb_game_wnd", "back_img"},        {"rb_easy", "logo_img"},
               {"rb_easy", "icon_img"},            {"rb_game_filed", "good_move_sound"},
               {"rb_game_filed", "wrong_move_sound"}, {"rb_game_filed", "wall_hit_sound"}};
  for (const auto& entry : named) {
    const uint32_t id = Section(entry.section)->GetUInt(entry.key, 0);
    void* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_NE(GetAppContext().m_Resource.GetResourceData(id, &buffer, &size), 0) << entry.section << " " << entry.key;
    EMemFree(buffer);
  }
}

// The results panel accounts for the whole score: a line of the levels'
// points (the run's distance, explained by the count of levels played) and
// one of the tries lost, priced with the coefficients the game scores with.
TEST_F(RBShippedTest, ResultLinesAccountForTheWholeScore) {
  const SIniSectionInfo* results = Section("rb_show_results");
  bool levels = false;
  efcArray<int32_t, int32_t> triesCost;
  for (int32_t i = 1; i <= results->GetInt("items_count", 0); ++i) {
    const char* text = results->GetValue(("i" + std::to_string(i) + "_text").c_str());
    // A line without text becomes an empty tag, so the comparisons below never read through a null
    // pointer.
    const std::string tag = text != nullptr ? text : "";
    if (tag == "@DIST@P2") levels = true;
    if (tag == "@P1") {
      results->GetIntList(("i" + std::to_string(i) + "_points_arr").c_str(), &triesCost);
    }
  }
  EXPECT_TRUE(levels) << "no line shows the levels' points";
  // The array must hold exactly three prices, in the order easy, medium, hard. The loop below
  // compares them index by index with the game's three coefficients.
  ASSERT_EQ(triesCost.GetSize(), 3) << "no line prices the tries lost at each difficulty";
  const char* coefficients[] = {"g_nRBEasyWrongCfx", "g_nRBMedWrongCfx", "g_nRBHardWrongCfx"};
  for (int32_t d = 0; d < 3; ++d) {
    EXPECT_EQ(triesCost[d], Section("rb_game_wnd")->GetInt(coefficients[d], 0)) << d;
  }
}

// Collects every text key the RB sections name and checks that each one has an entry in the built
// English table. AddTextKey skips values starting with '^', because those are shown as written.
TEST_F(RBShippedTest, ShownTextsHaveEnglishLines) {
  CeKestroLocalizer english;
  ASSERT_TRUE(LoadBuiltEnglish(&english));

  std::vector<std::string> keys;
  auto add = [&](const char* section, const std::string& key) { AddTextKey(*games_, section, key, &keys); };
  for (const char* variant : {"rb_easy", "rb_medium", "rb_hard"}) {
    for (const char* key : {"name", "short_name", "brief_text"}) add(variant, key);
  }
  for (int32_t i = 1; i <= Section("rb_help")->GetInt("item_count", 0); ++i)
    add("rb_help", std::to_string(i) + "_value");
  for (int32_t i = 1; i <= Section("rb_show_results")->GetInt("items_count", 0); ++i)
    add("rb_show_results", "i" + std::to_string(i) + "_title");
  add("rb_show_results", "total_title");
  add("rb_show_results", "total_subzero_title");
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    CString text;
    EXPECT_TRUE(english.GetTable().Find(Utf8ToCString(key.c_str()), &text)) << "no English text for \"" << key << '"';
  }
}

}  // namespace
}  // namespace tovali::test
