// Znax's shipped data, read from the archives the build made: the sections
// and keys the game reads, the cell strip with its seven frames at the cell
// size, the board fitting the field, generation records the generator can
// meet without falling back, and an English line for every text Znax shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "games/znax/znax_board.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/shipped_texts.h"
#include "tests/games/test_random.h"
#include "tests/games/shipped_fixture.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

class ZnaxShippedTest : public ShippedGameTest {};

// Each entry pairs a section name with the keys the game reads from it; the loop below checks them
// against the layout the build shipped.
TEST_F(ZnaxShippedTest, EverySectionAndKeyTheGameReadsIsThere) {
  struct Keys {
    const char* section;
    std::vector<const char*> keys;
  } const table[] = {
      {"znax_wnd", {"rect", "back_img"}},
      {"znax_game_field",
       {"rect", "draw_clip_rect", "field_number_size", "field_width", "field_height", "items", "item_select",
        "number_disappear_speed", "cursor_img", "cursor_anim", "inc_scores_tile", "dec_scores_tile",
        "scores_show_param", "scores_text_param", "wrong_move_time", "wrong_move_rect", "wrong_move_color",
        "wrong_move_thick", "set_mark_sound", "good_move_sound", "wrong_move_sound", "points_good_move_arr",
        "points_wrong_move_arr", "easy_gen_var", "med_gen_var", "hard_gen_var", "diff_max_time",
        "bm_diff_max_time"}},
      {"znax_bottom", {"rect"}},
      {"znax_bottom_time_txt", {"text_rect", "text_font", "text"}},
      {"znax_help", {"item_count"}},
      {"znax_show_results", {"items_count", "total_title", "total_subzero_title"}},
      {"znax_trainer_back_img", {"image"}},
  };
  for (const Keys& entry : table) {
    const SIniSectionInfo* section = Section(entry.section);
    // A missing section stops the test here, because its keys cannot be looked up; inside a
    // section that is present, each missing key is only reported, so one run lists all of them.
    ASSERT_NE(section, nullptr) << entry.section;
    for (const char* key : entry.keys) EXPECT_NE(section->GetValue(key), nullptr) << entry.section << " " << key;
  }
}

TEST_F(ZnaxShippedTest, PicturesLoadAndTheBoardFitsTheField) {
  const SIniSectionInfo* field = Section("znax_game_field");
  ASSERT_NE(field, nullptr);
  int32_t cell[2] = {0, 0};
  // The cell size is read as a width and height pair, and the board and picture checks below
  // measure against it.
  ASSERT_TRUE(field->GetIntPair("field_number_size", cell));
  CeGLSprite items;
  // A missing `items` key reads as resource id 0. LoadFromResource returns 0 on success, so a
  // missing key or an unloadable strip fails here.
  ASSERT_EQ(items.LoadFromResource(field->GetUInt("items", 0)), 0);
  EXPECT_EQ(items.GetFrameCount(), 7) << "six colours and the empty cell";
  int32_t width = 0, height = 0;
  items.GetSize(0, &width, &height);
  EXPECT_EQ(width, cell[0]);
  EXPECT_EQ(height, cell[1]);
  for (const char* key : {"item_select", "cursor_img", "inc_scores_tile", "dec_scores_tile"}) {
    CeGLSprite sprite;
    EXPECT_EQ(sprite.LoadFromResource(field->GetUInt(key, 0)), 0) << key;
  }
  for (const char* key : {"set_mark_sound", "good_move_sound", "wrong_move_sound"}) {
    void* buffer = nullptr;
    uint32_t size = 0;
    // A nonzero result means the sound's bytes were found. Each buffer is freed at once, so the
    // loop holds at most one sound.
    ASSERT_NE(GetAppContext().m_Resource.GetResourceData(field->GetUInt(key, 0), &buffer, &size), 0) << key;
    EMemFree(buffer);
  }
  efcRect rect{0, 0, 0, 0};
  ASSERT_TRUE(field->GetRect("rect", &rect));
  // The field rectangle must hold every column of cells; with the default of 9 columns and a
  // 30-pixel cell, it must be at least 270 wide.
  EXPECT_GE(rect.right - rect.left, field->GetInt("field_width", 9) * cell[0]);
  EXPECT_GE(rect.bottom - rect.top, field->GetInt("field_height", 9) * cell[1]);
  // The score text fades for longer than a cell takes to vanish.
  int32_t show[4] = {0, 0, 0, 0};
  ASSERT_TRUE(field->GetInt4("scores_show_param", show));
  ASSERT_GT(show[3], 0);
  // Counts the steps up from `show[0]` to `show[1]` and down from `show[1]` to `show[2]`, taking
  // `show[3]` per tick; with 100 255 0 50 this is 155/50 + 255/50 = 3 + 5 = 8 ticks.
  const int32_t fadeTicks = (show[1] - show[0]) / show[3] + (show[1] - show[2]) / show[3];
  // A cell vanishes over half its width at `number_disappear_speed` pixels a tick: a 30-pixel cell
  // at speed 5 takes 30/2/5 = 3 ticks. The `max` keeps a zero speed from dividing by zero.
  EXPECT_GT(fadeTicks, cell[0] / 2 / std::max(1, field->GetInt("number_disappear_speed", 1)));
}

TEST_F(ZnaxShippedTest, GenerationRecordsAreMetWithoutFallingBack) {
  const SIniSectionInfo* field = Section("znax_game_field");
  for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
    // Forty fixed seeds per difficulty make each generated board reproducible, so a failure names
    // the exact difficulty and seed that fell back.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      TestRandom random(seed);
      CZnaxBoard board(random.Source());
      std::string problem;
      // ReadLayout returns 0 on success and writes its reason into `problem` otherwise, so a
      // failure prints that reason.
      ASSERT_EQ(board.ReadLayout(field, &problem), 0) << problem;
      // The cell size is fixed here rather than taken from the shipped art, and it is set before
      // InitLevel, which generates the level.
      board.SetCellSize(52, 52);
      board.InitLevel(difficulty);
      // `m_nLastRetries` of 0 means the generator met the difficulty's record on its first
      // attempt.
      ASSERT_EQ(board.m_nLastRetries, 0) << "difficulty " << difficulty << " seed " << seed;
      ASSERT_TRUE(board.HasRectangle());
    }
  }
}

TEST_F(ZnaxShippedTest, ShownTextsHaveEnglishLines) {
  CeKestroLocalizer english;
  ASSERT_TRUE(LoadBuiltEnglish(&english));
  std::vector<std::string> keys;
  // The keys are taken from the game's own text sections plus the bar's time format, and every one
  // of them needs a line in the built English text.
  AddGameTextKeys(*games_, "znax", &keys);
  AddTextKey(*games_, "znax_bottom_time_txt", "text", &keys);
  ExpectEnglishLines(english, keys);
}

}  // namespace
}  // namespace tovali::test
