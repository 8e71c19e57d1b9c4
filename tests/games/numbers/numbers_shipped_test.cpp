// Numbers' shipped data, read from the archives the build made: every
// section and key the game reads, the cell strip with its 12 frames at the
// cell size (9 cells fit the field), the pictures and sounds the layout
// names, the score tiles that stretch, and an English line for every text
// Numbers shows (the task a format of three numbers).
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
#include "tests/games/game_fixtures.h"
#include "tests/games/shipped_texts.h"
#include "tests/games/shipped_fixture.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

// Checks Numbers' data as the build packed it, reading sections through the fixture's Section
// lookup and loading what their keys name. One test checks that every section and key the game
// reads is present and that each score array holds three values. Another loads the cell strip,
// score tiles, pictures, sounds and button images and checks frames and sizes against the field.
// The last gathers every shown text key, looks each up in the built English table, and checks the
// task line's conversions.
class NumbersShippedTest : public ShippedGameTest {};

TEST_F(NumbersShippedTest, EverySectionAndKeyTheGameReadsIsThere) {
  struct Keys {
    const char* section;
    std::vector<const char*> keys;
  } const table[] = {
      {"numbers_wnd", {"rect", "back_img"}},
      {"numbers_game_field",
       {"rect", "draw_clip_rect", "field_number_size", "numbers_big", "border_offset", "border_color", "border_thick",
        "border_transparent", "border1_color", "border1_thick", "border1_transparent", "number_disappear_speed",
        "help_anim", "inc_scores_tile", "dec_scores_tile", "scores_show_param", "scores_text_param",
        "wrong_move_time", "wrong_move_rect", "wrong_move_color", "wrong_move_thick", "good_move_sound",
        "wrong_move_sound", "points_good_move_arr", "points_wrong_move_arr", "time_penalty_arr"}},
      {"numbers_bottom", {"rect"}},
      {"numbers_bottom_accept_move_btn", {"rect", "rel_ID", "pres_ID"}},
      {"numbers_bottom_task_txt", {"text_rect", "text"}},
      {"numbers_field_border", {"borders_count"}},
      {"numbers_bottom_border", {"fill_rect"}},
      {"numbers_help", {"item_count"}},
      {"numbers_show_results", {"items_count", "total_title", "total_subzero_title"}},
      {"numbers_trainer_back_img", {"image"}},
  };
  // A missing section ends the test at once through the assertion, while each missing key is
  // reported on its own and the loop goes on.
  for (const Keys& entry : table) {
    const SIniSectionInfo* section = Section(entry.section);
    ASSERT_NE(section, nullptr) << entry.section;
    for (const char* key : entry.keys) EXPECT_NE(section->GetValue(key), nullptr) << entry.section << " " << key;
  }
  // The score arrays hold a value for every difficulty.
  for (const char* key : {"points_good_move_arr", "points_wrong_move_arr", "time_penalty_arr"}) {
    efcArray<int32_t, int32_t> list;
    Section("numbers_game_field")->GetIntList(key, &list);
    // Three values, one for each difficulty from easy (0) to hard (2).
    EXPECT_EQ(list.GetSize(), 3) << key;
  }
}

TEST_F(NumbersShippedTest, PicturesLoadWithTheFramesAndSizesTheFieldNeeds) {
  const SIniSectionInfo* field = Section("numbers_game_field");
  ASSERT_NE(field, nullptr);
  int32_t size[2] = {0, 0};
  ASSERT_TRUE(field->GetIntPair("field_number_size", size));
  CeGLSprite cells;
  // LoadSprite reports success as 1 here, unlike LoadFromResource below, which reports it as 0.
  ASSERT_EQ(field->LoadSprite(&cells, "numbers_big", 0), 1);
  EXPECT_EQ(cells.GetFrameCount(), 12);
  int32_t width = 0, height = 0;
  // Frame 0 stands for the whole strip: its size must equal the cell size the layout gives.
  cells.GetSize(0, &width, &height);
  EXPECT_EQ(width, size[0]);
  EXPECT_EQ(height, size[1]);
  efcRect rect{0, 0, 0, 0};
  ASSERT_TRUE(field->GetRect("rect", &rect));
  // Nine cells each way must fit the field, so with 30-pixel cells the field needs at least 270
  // pixels across and down.
  EXPECT_GE(rect.right - rect.left, 9 * size[0]);
  EXPECT_GE(rect.bottom - rect.top, 9 * size[1]);
  // A vanishing digit is gone in well under a second.
  EXPECT_LE(size[0] / 2 / field->GetInt("number_disappear_speed", 0), 15);

  for (const char* key : {"inc_scores_tile", "dec_scores_tile"}) {
    CeGLSprite tile;
    ASSERT_EQ(field->LoadSprite(&tile, key, 0), 1) << key;
    // Slice mode must be accepted and the green guide found, otherwise the tile cannot stretch to
    // fit the score.
    EXPECT_EQ(tile.SetSliceMode(1), 0) << key;
    EXPECT_GE(tile.GetSliceInfo().guideG, 0) << key << " has a middle to stretch";
  }
  const struct {
    const char* section;
    const char* key;
  } named[] = {{"numbers_wnd", "back_img"},          {"numbers_trainer_back_img", "image"},
               {"numbers_easy", "logo_img"},         {"numbers_easy", "icon_img"},
               {"numbers_game_field", "good_move_sound"}, {"numbers_game_field", "wrong_move_sound"}};
  for (const auto& entry : named) {
    void* buffer = nullptr;
    uint32_t bytes = 0;
    // Each named id is read as raw resource data and the buffer is freed. This checks only that
    // the data exists, not its format.
    ASSERT_NE(GetAppContext().m_Resource.GetResourceData(Section(entry.section)->GetUInt(entry.key, 0), &buffer,
                                                         &bytes),
              0)
        << entry.section << " " << entry.key;
    EMemFree(buffer);
  }
  for (const char* key : {"rel_ID", "pres_ID"}) {
    CeGLSprite button;
    // A button image that fails to load makes LoadFromResource return nonzero.
    EXPECT_EQ(button.LoadFromResource(Section("numbers_bottom_accept_move_btn")->GetUInt(key, 0)), 0) << key;
  }
}

TEST_F(NumbersShippedTest, ShownTextsHaveEnglishLines) {
  CeKestroLocalizer english;
  ASSERT_TRUE(LoadBuiltEnglish(&english));
  std::vector<std::string> keys;
  // Keys are collected through AddTextKey into keys and looked up together after all sections are
  // walked.
  auto add = [&](const char* section, const std::string& key) { AddTextKey(*games_, section, key, &keys); };
  for (const char* variant : {"numbers_easy", "numbers_medium", "numbers_hard"}) {
    for (const char* key : {"name", "short_name", "brief_text"}) add(variant, key);
  }
  const SIniSectionInfo* help = Section("numbers_help");
  // Help items are numbered from 1 to item_count, and only items of type 1 carry a text key.
  for (int32_t i = 1; i <= help->GetInt("item_count", 0); ++i) {
    // Items of type 2 are pictures.
    if (help->GetInt((std::to_string(i) + "_type").c_str(), 0) == 1) add("numbers_help", std::to_string(i) + "_value");
  }
  // Result titles are named i1_title up to i<items_count>_title.
  for (int32_t i = 1; i <= Section("numbers_show_results")->GetInt("items_count", 0); ++i)
    add("numbers_show_results", "i" + std::to_string(i) + "_title");
  add("numbers_show_results", "total_title");
  add("numbers_show_results", "total_subzero_title");
  add("numbers_bottom_task_txt", "text");
  for (const std::string& key : keys) {
    CString text;
    EXPECT_TRUE(english.GetTable().Find(Utf8ToCString(key.c_str()), &text)) << "no English text for \"" << key << '"';
  }
  CString task;
  // The task key's value is itself the key into the English table, so the shown format is the
  // English line, not the layout's text.
  ASSERT_TRUE(english.GetTable().Find(Utf8ToCString(Section("numbers_bottom_task_txt")->GetValue("text")), &task));
  const std::string format = CUtf8String(task).GetText();
  size_t conversions = 0;
  // Each search resumes two characters past a '%', so every '%' must begin "%d"; a "%%" would fail
  // the check. For example, "Sums %d, %d, %d" counts three.
  for (size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at + 2)) {
    EXPECT_EQ(format.compare(at, 2, "%d"), 0) << format;
    ++conversions;
  }
  EXPECT_EQ(conversions, 3u) << "the task shows the target and the target plus 10 and 20";
}

}  // namespace
}  // namespace tovali::test
