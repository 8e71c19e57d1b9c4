// MS's shipped data, read from the archives the build made: every section
// and key the game reads, both cell strips with their 13 frames at the cell
// size, the pictures and sounds the layout names, and an English line for
// every text MS shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "gui/sprite.h"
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

// Each test reads the built games layout and the two built archives, so ids, pictures, sounds and
// text keys resolve against what the build produced.
class MSShippedTest : public GuiFixture {
 protected:
  // The base fixture is set up first. A fatal ASSERT here ends SetUp, and gtest then skips the
  // test body.
  void SetUp() override {
    GuiFixture::SetUp();
    std::string error;
    // On failure BuiltGamesLayout leaves a null parser and fills error, which the assertion then
    // prints.
    games_ = BuiltGamesLayout(&error);
    ASSERT_NE(games_, nullptr) << error;
    ASSERT_TRUE(AddBuiltArchives({"Games_R_480x800.erc", "Sound.erc"}));
  }
  // Returns null for an absent section. The first test asserts on this; the other tests use the
  // result directly.
  const SIniSectionInfo* Section(const char* name) { return games_->FindSection(name); }
  std::unique_ptr<CeIniParser> games_;
};

// A missing section stops the test through ASSERT. A missing key only records a failure, so every
// other key is still checked.
TEST_F(MSShippedTest, EverySectionAndKeyTheGameReadsIsThere) {
  struct Keys {
    const char* section;
    std::vector<const char*> keys;
  } const table[] = {
      {"ms_game_wnd",
       {"rect",
        "back_img_rect",
        "back_img",
        "g_nEasyYFieldSize",
        "g_nEasyXFieldSize",
        "g_nEasyBombsOnField",
        "g_nMedYFieldSize",
        "g_nMedXFieldSize",
        "g_nMedBombsOnField",
        "g_nHardYFieldSize",
        "g_nHardXFieldSize",
        "g_nHardBombsOnField",
        "g_nEasyEmptyCellCxf",
        "g_nEasyExlodedBombCfx",
        "g_nEasyTimePenaltyCfx",
        "g_nMedEmptyCellCxf",
        "g_nMedExlodedBombCfx",
        "g_nMedTimePenaltyCfx",
        "g_nHardEmptyCellCxf",
        "g_nHardExlodedBombCfx",
        "g_nHardTimePenaltyCfx",
        "MS_PAUSE",
        "g_nGestureOffset"}},
      {"ms_game_filed", {"rect", "good_move_sound", "wrong_move_sound", "win_sound"}},
      {"ms_theme_1",
       {"main_sprite", "big_sprite", "selection_sprite", "m_nSelectionSpeed", "maxZoomBorderSpace",
        "m_nOpenSquareOffset", "m_nClosedSquareOffset", "m_nFlagOffset", "m_nNumOffset",
        "m_nOpenBombOffset", "m_nBlownBombOffset"}},
      {"ms_field_border",
       {"fill_rect", "fill_color", "tile_offset", "left_tile", "top_tile", "right_tile",
        "bott_tile"}},
      {"ms_field_zoom_border", {"tile_rect", "zoom_border_color"}},
      {"ms_toolbar_border", {"fill_rect", "fill_color"}},
      {"ms_gmb_bottom", {"rect"}},
      {"ms_gmb_flag_checkbox", {"rect", "rel_ID", "pres_ID"}},
      {"ms_gmb_field_checkbox", {"rect", "rel_ID", "pres_ID"}},
      {"ms_gmb_field_zoom_btn", {"rect", "rel_ID", "pres_ID"}},
      {"ms_gmb_field_unzoom_btn", {"rect", "rel_ID", "pres_ID"}},
      {"mss_gmb_time_txt", {"text_rect", "text_font"}},
      {"ms_gmb_mines_txt", {"text_rect", "text_font", "text"}},
      {"ms_gmb_mines_img", {"image", "image_rect"}},
      {"ms_help", {"item_count"}},
      {"ms_show_results", {"items_count", "total_title", "total_subzero_title"}},
      {"ms_trainer_back_img", {"image"}},
  };
  for (const Keys& entry : table) {
    const SIniSectionInfo* section = Section(entry.section);
    ASSERT_NE(section, nullptr) << entry.section;
    for (const char* key : entry.keys)
      EXPECT_NE(section->GetValue(key), nullptr) << entry.section << " " << key;
  }
  // Easy asks 5 bombs: the rules would raise 4 to 5 anyway.
  EXPECT_EQ(Section("ms_game_wnd")->GetInt("g_nEasyBombsOnField", 0), 5);
}

TEST_F(MSShippedTest, CellStripsHoldEveryFrameAtTheCellSize) {
  const SIniSectionInfo* theme = Section("ms_theme_1");
  ASSERT_NE(theme, nullptr);
  struct Strip {
    const char* key;
    int32_t side;
  } const strips[] = {{"main_sprite", 30}, {"big_sprite", 48}};
  for (const Strip& strip : strips) {
    CeGLSprite sprite;
    ASSERT_EQ(sprite.LoadFromResource(theme->GetUInt(strip.key, 0)), 0) << strip.key;
    EXPECT_EQ(sprite.GetFrameCount(), 13) << strip.key;
    int32_t width = 0, height = 0;
    sprite.GetSize(0, &width, &height);
    EXPECT_EQ(width, strip.side) << strip.key;
    EXPECT_EQ(height, strip.side) << strip.key;
    // Numbers 1 to 8 use frames m_nNumOffset to m_nNumOffset + 7, so with offset 3 the number 8 is
    // frame 10, which is at most 12. The default 99 makes an absent key fail. The check does not
    // depend on the strip, so it repeats once per strip.
    EXPECT_LE(theme->GetInt("m_nNumOffset", 99) + 7, 12) << "number 8 lies inside the strip";
  }
  // 15 x 15 normal cells fit the field's width.
  efcRect field{0, 0, 0, 0};
  // The field rect must hold a 15 x 15 board of 30-pixel cells, which is 450 pixels each way.
  ASSERT_TRUE(Section("ms_game_filed")->GetRect("rect", &field));
  EXPECT_GE(field.right - field.left, 15 * 30);
  EXPECT_GE(field.bottom - field.top, 15 * 30);
}

// Each entry's id is read with default 0, so an absent key asks for resource 0. A nonzero result
// from GetResourceData counts as loaded. The buffer is released with EMemFree before the next
// entry; a failed ASSERT leaves the loop at once.
TEST_F(MSShippedTest, NamedPicturesAndSoundsLoad) {
  const struct {
    const char* section;
    const char* key;
  } named[] = {{"ms_theme_1", "selection_sprite"},
               {"ms_gmb_mines_img", "image"},
               {"ms_game_wnd", "back_img"},
               {"ms_field_border", "left_tile"},
               {"ms_field_border", "top_tile"},
               {"ms_easy", "logo_img"},
               {"ms_easy", "icon_img"},
               {"ms_game_filed", "good_move_sound"},
               {"ms_game_filed", "wrong_move_sound"},
               {"ms_game_filed", "win_sound"}};
  for (const auto& entry : named) {
    const uint32_t id = Section(entry.section)->GetUInt(entry.key, 0);
    void* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_NE(GetAppContext().m_Resource.GetResourceData(id, &buffer, &size), 0)
        << entry.section << " " << entry.key;
    EMemFree(buffer);
  }
}

// Text keys are gathered into keys through AddTextKey from the layout's entries. Each gathered key
// must then have a line in the English table.
TEST_F(MSShippedTest, ShownTextsHaveEnglishLines) {
  CeKestroLocalizer english;
  ASSERT_TRUE(LoadBuiltEnglish(&english));

  std::vector<std::string> keys;
  auto add = [&](const char* section, const std::string& key) { AddTextKey(*games_, section, key, &keys); };
  for (const char* variant : {"ms_easy", "ms_medium", "ms_hard"}) {
    for (const char* key : {"name", "short_name", "brief_text"}) add(variant, key);
  }
  // Adds "1_value" up to "<item_count>_value". A count of 0 or an absent key adds nothing.
  for (int32_t i = 1; i <= Section("ms_help")->GetInt("item_count", 0); ++i)
    add("ms_help", std::to_string(i) + "_value");
  // Adds result titles "i1_title" up to "i<items_count>_title", for example "i1_title" and
  // "i2_title" when items_count is 2.
  for (int32_t i = 1; i <= Section("ms_show_results")->GetInt("items_count", 0); ++i) {
    add("ms_show_results", "i" + std::to_string(i) + "_title");
  }
  add("ms_show_results", "total_title");
  add("ms_show_results", "total_subzero_title");
  add("ms_gmb_mines_txt", "text");
  // Guards against passing with nothing checked, for example if every AddTextKey call added
  // nothing.
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    CString text;
    EXPECT_TRUE(english.GetTable().Find(Utf8ToCString(key.c_str()), &text))
        << "no English text for \"" << key << '"';
  }
  // The mines label is a format for one number.
  CString mines;
  // The layout value of the mines text is itself the lookup key into the English table.
  ASSERT_TRUE(english.GetTable().Find(Utf8ToCString(Section("ms_gmb_mines_txt")->GetValue("text")),
                                      &mines));
  EXPECT_NE(CUtf8String(mines).GetText(), nullptr);
  // The English line must contain "%d", because the bar fills that slot with the mine count.
  EXPECT_NE(std::string(CUtf8String(mines).GetText()).find("%d"), std::string::npos);
}

}  // namespace
}  // namespace tovali::test
