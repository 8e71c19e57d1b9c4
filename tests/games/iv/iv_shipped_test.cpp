// IV's shipped data, read from the archives the build made: every section
// and key the game reads, the pictures and sounds the layout names, an
// English line for every text IV shows (the values' names and units
// included), and a value library that reads alike in no two entries of
// either unit system and can make every level.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "games/iv/iv_values.h"
#include "gui/builtin_fonts_charsets.h"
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

// Adds no members of its own: each IV test below relies only on what the shipped-game fixture
// gives it.
class IVShippedTest : public ShippedGameTest {};

// Checks only that each section and key exists, never its value, so a key present with an unusable
// value still passes here.
TEST_F(IVShippedTest, EverySectionAndKeyTheGameReadsIsThere) {
  struct Keys {
    const char* section;
    std::vector<const char*> keys;
  } const table[] = {
      {"iv_game_wnd",
       {"rect", "back_img_rect", "back_img", "g_nIVDoneShowTimer", "g_nIVEasyRightAnswerCfx",
        "g_nIVEasyWrongAnswerCfx", "g_nIVMedRightAnswerCfx", "g_nIVMedWrongAnswerCfx", "g_nIVHardRightAnswerCfx",
        "g_nIVHardWrongAnswerCfx", "good_move_sound", "wrong_move_sound"}},
      {"iv_time_txt", {"text_rect", "text_font"}},
      {"iv_time_picture", {"image", "image_rect"}},
      {"iv_remember_txt", {"text_rect", "text_font", "text"}},
      {"iv_skip_btn", {"rect", "rel_ID", "text"}},
      {"iv_demo_field", {"rect", "draw_clip_rect"}},
      {"iv_drawing_params",
       {"m_nTextLeftRightOffset", "m_nLineLenght1", "m_nLineThick1", "oLineColor1", "m_nLineLenght2",
        "m_nLineThick2", "oLineColor2", "m_oNumberRect", "m_nNumberRectOffset", "m_oNumberRectColor",
        "m_nNumberRectBorderThick", "m_oNumberBorderColor", "m_nValueTextOffset"}},
      {"iv_text1_txt", {"text_rect", "text_font"}},
      {"iv_text2_txt", {"text_rect", "text_font"}},
      {"iv_howmuch_field", {"rect", "draw_clip_rect", "wrong_move_time", "wrong_move_rect", "wrong_move_thick"}},
      {"iv_howmuch_txt", {"text_rect", "text_font"}},
      {"iv_howmuch_answer_btn1", {"rect", "rel_ID"}},
      {"iv_howmuch_answer_btn2", {"rect", "rel_ID"}},
      {"iv_howmuch_answer_btn3", {"rect", "rel_ID"}},
      {"iv_howmuch_answer_btn4", {"rect", "rel_ID"}},
      {"iv_demo_field_border", {"fill_rect"}},
      {"iv_timer_border", {"fill_rect"}},
      {"iv_howmuch_field_border", {"fill_rect"}},
      {"iv_howmuch_bottom_border", {"fill_rect"}},
      {"iv_help", {"item_count"}},
      {"iv_show_results", {"items_count", "total_title", "total_subzero_title"}},
      {"ms_trainer_back_img", {"image"}},
      {"iv_values_general", {"nValuesCount"}},
  };
  // ASSERT_NE ends the test at the first missing section, because later lookups would go through a
  // null section; missing keys use EXPECT, so all of them are reported together with their
  // section's name.
  for (const Keys& entry : table) {
    const SIniSectionInfo* section = Section(entry.section);
    ASSERT_NE(section, nullptr) << entry.section;
    for (const char* key : entry.keys) EXPECT_NE(section->GetValue(key), nullptr) << entry.section << " " << key;
  }
  // Each difficulty has its own section, named after the game name the run saves, such as iv_easy.
  for (const char* variant : {"iv_easy", "iv_medium", "iv_hard"}) {
    const SIniSectionInfo* section = Section(variant);
    ASSERT_NE(section, nullptr) << variant;
    for (const char* key : {"mg_id", "ID", "diff", "name", "short_name", "brief_text", "level_up_param",
                            "bm_dif_arr", "logo_img", "icon_img"}) {
      EXPECT_NE(section->GetValue(key), nullptr) << variant << " " << key;
    }
    // level_up_param is read as four integers; the array starts at zero, so a failed read cannot
    // leave unset values for the checks below.
    int32_t levelUp[4] = {0, 0, 0, 0};
    ASSERT_TRUE(section->GetInt4("level_up_param", levelUp));
    EXPECT_GE(levelUp[2], 1) << variant;
    // The fourth value is 2 for iv_easy and 0 for iv_medium and iv_hard.
    EXPECT_EQ(levelUp[3], std::string(variant) == "iv_easy" ? 2 : 0) << variant;
  }
}

// Each key holds a resource id read as an unsigned number, and the resource must then be found in
// the opened archives.
TEST_F(IVShippedTest, NamedPicturesAndSoundsLoad) {
  const struct {
    const char* section;
    const char* key;
  } named[] = {{"iv_game_wnd", "back_img"},         {"iv_time_picture", "image"},
               {"iv_easy", "logo_img"},             {"iv_easy", "icon_img"},
               {"iv_game_wnd", "good_move_sound"},  {"iv_game_wnd", "wrong_move_sound"}};
  for (const auto& entry : named) {
    const uint32_t id = Section(entry.section)->GetUInt(entry.key, 0);
    void* buffer = nullptr;
    uint32_t size = 0;
    // A nonzero return means the resource was found and its bytes were handed over in buffer,
    // which the test frees on the next line in each round.
    ASSERT_NE(GetAppContext().m_Resource.GetResourceData(id, &buffer, &size), 0) << entry.section << " " << entry.key;
    EMemFree(buffer);
  }
}

// Runs once for each unit system: the same library must hold at least 120 entries, read with no
// two alike, and serve every shipped level.
TEST_F(IVShippedTest, TheLibraryReadsDistinctlyInBothSystemsAndMakesEveryLevel) {
  CeKestroLocalizer english;
  ASSERT_TRUE(LoadBuiltEnglish(&english));
  for (int32_t system : {kIVMetric, kIVUS}) {
    SCOPED_TRACE(system == kIVMetric ? "metric" : "US");
    // The lookup reports whether the built English table has a line for a text; the captions below
    // rely on it to turn name and unit keys into words.
    SIVReadContext context{games_.get(), system, [&english](CString& text) { return english.Lookup(text) != 0; }};
    // No random source is given, because only the library is read here and no game is drawn.
    CIV_Values values(nullptr);
    ASSERT_TRUE(values.LoadLibrary(context, SIVSeparators{}));
    // 120 matches the lowest count the converter test allows for the committed table.
    EXPECT_GE(values.m_aValues.size(), 120u);
    // The page and question fonts hold the Western European letters only,
    // and draw the no-break spaces of a caption as blanks.
    const std::u32string font = tovali::fonts::CharsetString(64);
    auto printable = [&font](const CString& text) {
      for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char32_t ch = static_cast<char32_t>(text.GetAt(i));
        // A character passes if it is printable ASCII (0x20 to 0x7E), a no-break space (0xA0), or
        // one of the font's own letters; a tab (0x09) or a letter outside the font fails.
        if ((ch < 0x20 || ch > 0x7E) && ch != 0xA0 && font.find(ch) == std::u32string::npos) return false;
      }
      return true;
    };
    // std::set::insert returns false in .second for a text already seen, which flags two library
    // entries that would read alike as answers.
    std::set<std::string> texts;
    for (CIV_Value& value : values.m_aValues) {
      const std::string text = CString(value.m_strValue).GetMultiByte();
      EXPECT_FALSE(text.empty()) << "value " << value.m_nIndex;
      EXPECT_TRUE(texts.insert(text).second) << "two values read \"" << text << '"';
      // Names and units are keys with English lines: a caption shows no key.
      const CString caption = FormatIVValue(value, context);
      // Any "iv_" left in a caption is a name or unit key shown as it stands, because no English
      // line replaced it.
      EXPECT_EQ(std::string(caption.GetMultiByte()).find("iv_"), std::string::npos) << caption.GetMultiByte();
      EXPECT_TRUE(printable(caption) && printable(value.m_strValue)) << "a letter the fonts lack: "
                                                                      << caption.GetMultiByte();
    }
    for (int32_t level = 0; level < 3; ++level) {
      SIVLevelParams params;
      // Levels are read from sections iv_lev_0, iv_lev_1 and iv_lev_2.
      ASSERT_TRUE(ReadIVLevelParams(Section(("iv_lev_" + std::to_string(level)).c_str()), &params));
      // CheckIVLevel returns null when the library can serve the level; otherwise its message is
      // printed with the failing level's number.
      EXPECT_EQ(CheckIVLevel(params, static_cast<int32_t>(values.m_aValues.size())), nullptr) << level;
    }
  }
}

TEST_F(IVShippedTest, ShownTextsHaveEnglishLines) {
  CeKestroLocalizer english;
  ASSERT_TRUE(LoadBuiltEnglish(&english));
  std::vector<std::string> keys;
  // Each call passes one section and key to AddTextKey, which collects text keys into keys for the
  // check at the end.
  auto add = [&](const char* section, const std::string& key) { AddTextKey(*games_, section, key, &keys); };
  for (const char* variant : {"iv_easy", "iv_medium", "iv_hard"}) {
    for (const char* key : {"name", "short_name", "brief_text"}) add(variant, key);
  }
  // Help items are numbered from 1, so an item_count of 3 adds 1_value, 2_value and 3_value; a
  // count of 0 adds none.
  for (int32_t i = 1; i <= Section("iv_help")->GetInt("item_count", 0); ++i) add("iv_help", std::to_string(i) + "_value");
  // Result lines follow the pattern i1_title, i2_title and so on, up to items_count.
  for (int32_t i = 1; i <= Section("iv_show_results")->GetInt("items_count", 0); ++i) {
    add("iv_show_results", "i" + std::to_string(i) + "_title");
  }
  add("iv_show_results", "total_title");
  add("iv_show_results", "total_subzero_title");
  add("iv_remember_txt", "text");
  add("iv_skip_btn", "text");
  // Stops the test from passing with nothing checked when no keys were collected.
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    CString text;
    // Keys are UTF-8, so each one is converted before it is looked up in the English table.
    EXPECT_TRUE(english.GetTable().Find(Utf8ToCString(key.c_str()), &text)) << "no English text for \"" << key << '"';
  }
}

}  // namespace
}  // namespace tovali::test
