// Matches' shipped layout, read from the archives the build made: every
// section and key the windows read, the pictures and sounds it names (the
// eight directions in each match strip, hit masks whose empty pixels read
// 0), an English line for every text Matches shows, the levels' tasks
// included, and a results panel that says how the level ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "games/matches/matches_game.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "training/minigame_info.h"
#include "training/results_panel.h"
#include "tests/app/trainer_test_support.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/shipped_texts.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

// Each test starts from the GUI fixture, then loads the built games layout and the 480x800
// graphics and sound archives, whose pictures and sounds the resource checks load; an ASSERT
// failing here keeps the test body from running.
class MatchesShippedTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    std::string error;
    games_ = BuiltGamesLayout(&error);
    ASSERT_NE(games_, nullptr) << error;
    ASSERT_TRUE(AddBuiltArchives({"Games_R_480x800.erc", "Sound.erc"}));
  }
  // Null when the layout has no such section.
  const SIniSectionInfo* Section(const char* name) { return games_->FindSection(name); }
  std::unique_ptr<CeIniParser> games_;
};

// The six bottom-bar buttons; each needs rect, rel_ID and press_sound, and its picture and sound
// must load from the archives.
const char* const kButtons[] = {"matches_bottom_accept_move_btn", "matches_bottom_reset_btn",
                                "matches_bottom_rot_left_btn",    "matches_bottom_rot_right_btn",
                                "matches_bottom_plus_btn",        "matches_bottom_minus_btn"};

TEST_F(MatchesShippedTest, EverySectionAndKeyTheGameReadsIsThere) {
  // Each section paired with the keys the Matches windows read from it.
  struct Keys {
    const char* section;
    std::vector<const char*> keys;
  } const table[] = {
      {"matches_wnd", {"rect", "back_img", "points_good_move_arr", "points_wrong_move_arr", "time_penalty_arr"}},
      {"matches_game_field",
       {"rect", "draw_clip_rect", "field_number_size", "use_smart_scroll", "max_overboard_ltrb", "matches_sprite",
        "matches_sel_sprite", "matches_hit_sprite", "diff_max_moves", "cursor_img", "cursor_animpar", "tile_rect",
        "field_tile", "tile_borders_color", "tile_borders_thick", "wrong_move_time", "wrong_move_rect",
        "wrong_move_color", "wrong_move_thick", "good_move_sound", "wrong_move_sound"}},
      {"matches_bottom",
       {"rect", "first_lbtn_offset", "lbtn_offset", "first_rbtn_offset", "rbtn_offset", "one_btn_rotate_mode",
        "mini_rect", "mini_back_rect", "mini_back_img", "field_number_size", "matches_sprite", "matches_sel_sprite",
        "mini_sel_rect_size", "mini_sel_color", "mini_sel_thick"}},
      {"matches_levs", {"d0_count", "d1_count", "d2_count"}},
      {"matches_help", {"item_count"}},
      {"matches_show_results", {"items_count", "total_title", "total_subzero_title"}},
      {"matches_trainer_back_img", {"image"}},
  };
  // A missing section stops the test, since its keys can't be looked up; a missing key is only
  // reported, so one run lists them all.
  for (const Keys& entry : table) {
    const SIniSectionInfo* section = Section(entry.section);
    ASSERT_NE(section, nullptr) << entry.section;
    for (const char* key : entry.keys) EXPECT_NE(section->GetValue(key), nullptr) << entry.section << " " << key;
  }
  for (const char* button : kButtons) {
    const SIniSectionInfo* section = Section(button);
    ASSERT_NE(section, nullptr) << button;
    for (const char* key : {"rect", "rel_ID", "press_sound"})
      EXPECT_NE(section->GetValue(key), nullptr) << button << " " << key;
  }
  // A try for every difficulty, and points for each.
  efcArray<int32_t, int32_t> list;
  // GetIntList refills the one list for each key; three entries stand for difficulties 0, 1 and 2.
  ASSERT_TRUE(Section("matches_game_field")->GetIntList("diff_max_moves", &list));
  EXPECT_EQ(list.GetSize(), 3);
  for (const char* key : {"points_good_move_arr", "points_wrong_move_arr"}) {
    ASSERT_TRUE(Section("matches_wnd")->GetIntList(key, &list)) << key;
    EXPECT_EQ(list.GetSize(), 3) << key;
  }
}

// Every strip the field and bottom bar draw from, then the hit masks, then each picture and sound
// by id.
TEST_F(MatchesShippedTest, PicturesHoldEveryDirectionAndMasksAreEmptyAtTheirCorners) {
  struct Strip {
    const char* section;
    const char* key;
  } const strips[] = {{"matches_game_field", "matches_sprite"},
                      {"matches_game_field", "matches_sel_sprite"},
                      {"matches_game_field", "matches_hit_sprite"},
                      {"matches_bottom", "matches_sprite"},
                      {"matches_bottom", "matches_sel_sprite"}};
  // LoadFromResource returns 0 on success; each strip holds 8 frames, one per direction a match
  // can point.
  for (const Strip& strip : strips) {
    CeGLSprite sprite;
    ASSERT_EQ(sprite.LoadFromResource(Section(strip.section)->GetUInt(strip.key, 0)), 0)
        << strip.section << " " << strip.key;
    EXPECT_EQ(sprite.GetFrameCount(), 8) << strip.section << " " << strip.key;
  }
  // The field tests the pen against the masks: nonzero is a hit, so their
  // empty pixels must read black, not the colour key. A match's middle hits.
  CeGLSprite masks;
  // The masks are loaded on their own so their pixels can be read frame by frame, one frame per
  // direction.
  ASSERT_EQ(masks.LoadFromResource(Section("matches_game_field")->GetUInt("matches_hit_sprite", 0)), 0);
  for (int32_t direction = 0; direction < 8; ++direction) {
    int32_t w = 0, h = 0;
    masks.GetSize(direction, &w, &h);
    SCOPED_TRACE("direction " + std::to_string(direction));
    // The & 0xFFFFFF keeps only the colour bytes, so a pixel's top byte does not count; both far
    // corners must be empty and the middle must hit.
    EXPECT_EQ(masks.GetPixel(0, 0, direction) & 0xFFFFFF, 0u);
    EXPECT_EQ(masks.GetPixel(w - 1, h - 1, direction) & 0xFFFFFF, 0u);
    EXPECT_NE(masks.GetPixel(w / 2, h / 2, direction) & 0xFFFFFF, 0u);
  }
  const struct {
    const char* section;
    const char* key;
  } named[] = {{"matches_wnd", "back_img"},
               {"matches_game_field", "cursor_img"},
               {"matches_game_field", "field_tile"},
               {"matches_game_field", "good_move_sound"},
               {"matches_game_field", "wrong_move_sound"},
               {"matches_bottom", "mini_back_img"},
               {"matches_trainer_back_img", "image"},
               {"matches_easy", "logo_img"},
               {"matches_easy", "icon_img"}};
  // Every picture and sound named by a key, as section and key pairs; dis_ID is added only for
  // buttons that have one.
  std::vector<std::pair<std::string, std::string>> all;
  for (const auto& entry : named) all.emplace_back(entry.section, entry.key);
  for (const char* button : kButtons) {
    all.emplace_back(button, "rel_ID");
    all.emplace_back(button, "press_sound");
    if (Section(button)->GetValue("dis_ID") != nullptr) all.emplace_back(button, "dis_ID");
  }
  // GetResourceData returns nonzero when the id is found, and hands back a buffer this loop frees
  // with EMemFree.
  for (const auto& [section, key] : all) {
    const uint32_t id = Section(section.c_str())->GetUInt(key.c_str(), 0);
    void* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_NE(GetAppContext().m_Resource.GetResourceData(id, &buffer, &size), 0) << section << " " << key;
    EMemFree(buffer);
  }
}

TEST_F(MatchesShippedTest, ShownTextsHaveEnglishLines) {
  CeKestroLocalizer english;
  // The English table as the build made it.
  ASSERT_TRUE(LoadBuiltEnglish(&english));

  std::vector<std::string> keys;
  // Adds the text keys from the layout's matches sections to keys.
  AddGameTextKeys(*games_, "matches", &keys);
  // Every level's task: the game shows it in place of @TASK.
  for (int32_t d = 0; d < 3; ++d) {
    // The same dN_count keys the first test checks give how many level sections each difficulty
    // has.
    const int32_t count = Section("matches_levs")->GetInt(("d" + std::to_string(d) + "_count").c_str(), 0);
    for (int32_t n = 1; n <= count; ++n) {
      const std::string level = "matches_d" + std::to_string(d) + "_lev_" + std::to_string(n);
      AddTextKey(*games_, level.c_str(), "task", &keys);
    }
  }
  // Expects an English line for each collected key.
  ExpectEnglishLines(english, keys);
  // The help's task line carries the level's task.
  CString taskLine;
  // The help's 2_value names a text key; its English line must hold the @TASK placeholder the game
  // fills in.
  ASSERT_TRUE(english.GetTable().Find(Utf8ToCString(Section("matches_help")->GetValue("2_value")), &taskLine));
  EXPECT_NE(std::string(CUtf8String(taskLine).GetText()).find("@TASK"), std::string::npos);
}

TEST_F(MatchesShippedTest, ResultsPanelSaysWhetherTheLevelWasSolvedOrTheTriesRanOut) {
  std::string error;
  // A FakeShell holding the built shell layout is installed for the panel and removed again at the
  // end, so no later test sees this host.
  std::unique_ptr<CeIniParser> shell = BuiltLayoutSet("Shell_R_480x800.erc", &error);
  ASSERT_NE(shell, nullptr) << error;
  FakeShell host;
  host.shell = shell.get();
  SetShell(&host);
  // Each case names the title the panel must show and the one it must leave out.
  struct Case {
    const char* what;
    bool solved;
    const wchar_t* shown;
    const wchar_t* hidden;
  } const cases[] = {
      {"solved", true, L"matches_res_level_title", L"matches_res_tries_over_title"},
      {"the tries ran out", false, L"matches_res_tries_over_title", L"matches_res_level_title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The record as the game window fills it: the level's points count
    // either way.
    SMiniGameInfo info;
    // The solved and tries-over flags are set opposite, one per case, with 2 level points either
    // way.
    info.Difficulty = 0;
    info.PlayerScore = 200;
    info.param[kMatchesLevelPoints] = 2;
    info.param[kMatchesSolved] = c.solved ? 1 : 0;
    info.param[kMatchesTriesOver] = c.solved ? 0 : 1;
    CeScrollWnd scroller;
    // Create returns 0 on success; the panel adds its lines as the scroller's items.
    ASSERT_EQ(scroller.Create(1, efcRect{0, 0, 400, 600}, nullptr, 0), 0);
    CMGResultsWnd panel;
    panel.CreateLines(&scroller, Section("matches_show_results"), &info);
    std::vector<std::wstring> texts;
    // The text of each item, in order.
    for (int32_t i = 0; i < scroller.GetItemCount(); ++i) texts.emplace_back(scroller.GetItem(i)->m_strText.GetString());
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), c.hidden), texts.end());
    // rfind with position 0 tests whether a text begins with "= 200", the total for 2 level
    // points.
    EXPECT_NE(std::find_if(texts.begin(), texts.end(), [](const std::wstring& t) { return t.rfind(L"= 200", 0) == 0; }),
              texts.end())
        << "2 x 100 for the level";
  }
  // Clears the shell installed above.
  SetShell(nullptr);
}

}  // namespace
}  // namespace tovali::test
