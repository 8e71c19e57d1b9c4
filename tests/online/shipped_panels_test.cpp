// The shipped layouts of the panels, the profile screen, the diploma screen
// and publishing (panel, questions, login editor, progress windows, the
// high-score screen), read from the archives the build made: every section and key their
// code reads is there, the pictures and sounds they name load, and every
// text they show has an English line taking the same conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "resources/res_file.h"
#include "resources/app_context.h"
#include "resources/resource_set.h"
#include "tests/games/game_fixtures.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace {

using tovali::test::Conversions;
using tovali::test::Wide;

// One layout section the panels read, with the keys that must be present in it; an empty key list
// means only that the section exists and is defined exactly once.
struct SectionKeys {
  const char* section;
  std::vector<const char*> keys;
};

// The table is a function-local static, built on first call and shared by every test here. Each
// test walks it in its own way: the presence test uses each entry's keys, while the picture, sound
// and text scans use fixed key lists and only use entry keys for the question and progress
// sections.
const std::vector<SectionKeys>& PanelSections() {
  static const std::vector<SectionKeys> sections = {
      {"options_wnd",
       {"rect", "sound_vol_img", "test_sound_vol_RCID", "stop_BT", "stop_BM", "skip_BM", "volume_scale_span"}},
      {"options_battery", {"text_rect", "text"}},
      {"options_splitter_1_img", {"image_rect", "image"}},
      {"options_sound_off_txt", {"text_rect", "text"}},
      {"options_sound_off_checkbox", {"rect", "rel_ID", "pres_ID"}},
      {"options_on_backlight_txt", {"text_rect", "text"}},
      {"options_on_backlight_checkbox", {"rect", "rel_ID", "pres_ID"}},
      {"options_splitter_2_img", {"image_rect", "image"}},
      {"options_stop_game_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"options_help_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"options_sa_about_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"options_border_txt", {"text_rect", "text"}},
      {"about_text", {"item_count", "1_type", "1_value", "2_value"}},
      {"sel_profile_wnd", {"rect"}},
      {"sel_profile_txt", {"text_rect", "text"}},
      {"sel_profile_btn", {"rect", "rel_ID", "pres_ID"}},
      {"sel_profile_border_txt", {"text_rect", "text"}},
      {"profile_act_wnd", {"rect"}},
      {"profile_act_txt", {"text_rect", "text"}},
      {"profile_act_load_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"profile_act_rename_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"profile_act_del_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"profile_border_txt", {"text_rect", "text"}},
      {"show_awards_wnd", {"rect"}},
      {"awards_bt_img", {"image_rect", "image"}},
      {"awards_bt_empty_img", {"image_rect", "image"}},
      {"awards_bt_text", {"text_rect", "text"}},
      {"awards_bm_img", {"image_rect", "image"}},
      {"awards_bm_empty_img", {"image_rect", "image"}},
      {"awards_bm_text", {"text_rect", "text"}},
      {"awards_splitter_img", {"image_rect", "image"}},
      {"awards_game_img", {"image_rect", "image"}},
      {"awards_game_text", {"text_rect", "text"}},
      {"awards_bt_trainer_help", {"item_count", "1_type", "1_value"}},
      {"awards_bm_trainer_help", {"item_count", "1_type", "1_value"}},
      {"profile_wnd", {"rect", "head_text", "scroller_wnd_rect", "scroller_bar_rect", "top_cent_bottom_btn"}},
      {"profile_border_left", {}},
      {"profile_border_right", {}},
      {"profile_border_bottom", {}},
      {"profile_profile_btn", {"rect", "rel_ID", "pres_ID"}},
      {"profile_top_btn", {"rect", "pres_ID"}},
      {"profile_cent_btn", {"rect", "pres_ID"}},
      {"profile_bott_btn", {"rect", "pres_ID"}},
      {"profile_top_back_img", {"image_rect", "image"}},
      {"profile_cent1_back_img", {"image_rect", "image"}},
      {"profile_cent2_back_img", {"image_rect", "image"}},
      {"profile_bott1_back_img", {"image_rect", "image"}},
      {"profile_bott2_back_img", {"image_rect", "image"}},
      {"profile_marker_img", {"image_rect", "image"}},
      {"profile_cur_marker_img", {"image_rect", "image"}},
      {"profile_scroll_up_btn", {"rect", "rel_ID"}},
      {"profile_scroll_down_btn", {"rect", "rel_ID"}},
      {"profile_load_profile_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"profile_change_name_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"profile_del_profile_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"profile_create_profile_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"profile_help", {"item_count", "1_type", "1_value"}},
      {"profile_tr_del_profile", {"item_count", "1_type", "1_value"}},
      {"diploma_wnd",
       {"rect", "show_sound_RCID", "bt_dimploma_img", "bm_dimploma_img", "ask_save_diploma_msg",
        "save_diploma_info_msg"}},
      {"diploma_bt_user_name_text", {"text_rect"}},
      {"diploma_bm_user_name_text", {"text_rect"}},
      {"publish_wnd", {"rect"}},
      {"publish_head_txt", {"text_rect", "text"}},
      {"publish_msg_txt", {"text_rect"}},
      {"publish_splitter_img", {"image_rect", "image"}},
      {"publish_checkbox_txt", {"text_rect"}},
      {"publish_checkbox", {"rect", "rel_ID", "pres_ID"}},
      {"publish_border_txt", {"text_rect", "text"}},
      {"inet_msg",
       {"on_inet_connect_head", "on_inet_infrom_user_about_publish", "on_inet_connect_text",
        "on_inet_connect_checkbox", "on_roaming_head", "on_roaming_text"}},
      {"message_box", {"btn", "check_box", "check_box_text"}},
      {"edit_publish_providers", {"item_count"}},
      {"publish_login_field", {"rect", "rel_ID", "pres_ID"}},
      {"proc_publish_wnd",
       {"rect", "BackTileRCID", "btn_to_text_offset", "border_to_btn_offset", "net_state_ok",
        "net_state_invalid_login", "net_state_already_published", "net_state_cant_connect",
        "net_state_server_error"}},
      {"proc_download_wnd",
       {"rect", "BackTileRCID", "btn_to_text_offset", "border_to_btn_offset", "net_state_ok",
        "net_state_err_in_respond", "net_state_invalid_login", "net_state_already_published",
        "net_state_cant_connect", "net_state_server_error"}},
      {"proc_publish_head_txt", {"text_rect", "text"}},
      {"proc_publish_msg_txt", {"text_rect"}},
      {"proc_publish_anim_img", {"image_rect", "image"}},
      {"proc_publish_btn", {"rect", "rel_ID", "pres_ID"}},
      {"proc_download_head_txt", {"text_rect", "text"}},
      {"proc_download_msg_txt", {"text_rect"}},
      {"proc_download_anim_img", {"image_rect", "image"}},
      {"proc_download_btn", {"rect", "rel_ID", "pres_ID"}},
      {"highscores_wnd",
       {"rect", "head_text", "item_bm_name", "item_bt_name", "item_format", "scroller_wnd_rect", "scroller_bar_rect",
        "scroller_bar_back", "scroller_bar_rel_btn", "scroller_bar_pr_btn"}},
      {"highscores_border_bottom", {}},
      {"highscores_top_btn", {"rect", "pres_ID"}},
      {"highscores_cent_btn", {"rect", "pres_ID"}},
      {"highscores_bott_btn", {"rect", "pres_ID"}},
      {"highscores_top_back_img", {"image_rect", "image"}},
      {"highscores_cent1_back_img", {"image_rect", "image"}},
      {"highscores_cent2_back_img", {"image_rect", "image"}},
      {"highscores_bott1_back_img", {"image_rect", "image"}},
      {"highscores_bott2_back_img", {"image_rect", "image"}},
      {"highscores_BM_ico", {"image_rect", "image"}},
      {"highscores_BT_ico", {"image_rect", "image"}},
      {"highscores_games_ico", {"image_rect", "image"}},
      {"highscores_7day_mode_btn", {"rect", "rel_ID", "dis_ID", "text"}},
      {"highscores_all_day_mode_btn", {"rect", "rel_ID", "dis_ID", "text"}},
      {"highscores_scroll_up_btn", {"rect", "rel_ID"}},
      {"highscores_scroll_down_btn", {"rect", "rel_ID"}},
      {"highscores_help", {"item_count", "1_type", "1_value"}},
  };

  // A reference to the static is returned, so it stays valid for the whole run.
  return sections;
}

// Reads the built 480x800 shell layout, links its sections to their shared parents, and registers
// the shell and sound archives with the app's resources, so tests can both read keys and load the
// ids those keys name.
class ShippedPanelsTest : public tovali::test::GuiFixture {
 protected:
  // A fatal assertion here ends setup and skips the test body, so every test can rely on `shell_`
  // being non-null and on both archives being registered.
  void SetUp() override {
    GuiFixture::SetUp();
    std::string error;
    // On failure this returns null and fills `error`, which the assertion prints.
    shell_ = tovali::test::BuiltLayoutSet("Shell_R_480x800.erc", &error);
    ASSERT_NE(shell_, nullptr) << error;
    // As the start links them: sections inherit the shared control sections.
    shell_->LinkParents(1);
    shell_->LinkParents(2);
    // The shell archive holds the pictures and the sound archive the sounds; a negative result
    // from AddArchive fails setup and names the path that would not register.
    for (const char* name : {"Shell_R_480x800.erc", "Sound.erc"}) {
      const std::string path = tovali::test::BuiltArchivePath(name);
      ASSERT_GE(GetAppContext().m_Resource.AddArchive(Wide(path).c_str(), 0), 0) << path;
    }
  }
  // The archive whose id block holds the id, as the program looks it up.
  CeResFile* ArchiveOf(uint32_t id) { return GetAppContext().m_Resource.FindArchive(id); }
  // Returns null when the linked set has no section of that name; the tests check this before use
  // except for sections the table guarantees.
  const SIniSectionInfo* Shell(const char* name) { return shell_->FindSection(name); }

  // Owned by the fixture and freed with it after each test.
  std::unique_ptr<CeIniParser> shell_;
};

// Counts every section name across the whole set first, so a second definition shows up even when
// lookup by name finds only one of them.
TEST_F(ShippedPanelsTest, SectionsAndKeysArePresentOnce) {
  std::map<std::string, int> copies;
  // `operator[]` starts an unseen name at zero, so a listed section that is absent would count as
  // 0 rather than 1.
  for (int i = 0; i < shell_->GetSectionCount(); ++i) ++copies[shell_->GetSection(i)->name];
  for (const SectionKeys& entry : PanelSections()) {
    const SIniSectionInfo* section = Shell(entry.section);
    ASSERT_NE(section, nullptr) << "missing section " << entry.section;
    // EXPECT rather than ASSERT, so every missing key of a section is reported in one run.
    for (const char* key : entry.keys) EXPECT_NE(section->GetValue(key), nullptr) << entry.section << "." << key;
    EXPECT_EQ(copies[entry.section], 1) << entry.section << " is defined more than once";
  }
}

// Every listed section is probed for the same picture and sound keys, whether or not its entry
// names them; a key that is absent or holds id 0 is skipped, so only keys that really name a
// resource are loaded.
TEST_F(ShippedPanelsTest, PicturesAndSoundsLoad) {
  const char* pictureKeys[] = {"rel_ID", "pres_ID", "dis_ID", "image", "sound_vol_img", "bt_dimploma_img",
                               "bm_dimploma_img", "BackTileRCID"};
  const char* soundKeys[] = {"press_sound", "test_sound_vol_RCID", "show_sound_RCID"};
  int pictures = 0;
  for (const SectionKeys& entry : PanelSections()) {
    const SIniSectionInfo* section = Shell(entry.section);
    if (section == nullptr) continue;
    for (const char* key : pictureKeys) {
      int32_t values[4] = {};
      // Picture keys may carry up to four numbers; only the first, the resource id, is used here.
      if (!section->GetInt4(key, values) || values[0] == 0) continue;
      SCOPED_TRACE(std::string(entry.section) + "." + key);
      // A null archive means no registered archive claims the id's block, so the id could not be
      // shown at all.
      CeResFile* archive = ArchiveOf(static_cast<uint32_t>(values[0]));
      ASSERT_NE(archive, nullptr);
      CeGLSprite sprite;
      // LoadFromResource reports success with 0.
      EXPECT_EQ(sprite.LoadFromResource(archive, static_cast<uint32_t>(values[0])), 0);
      // Only pictures actually tried are counted, for the floor check below.
      ++pictures;
    }
    for (const char* key : soundKeys) {
      uint32_t id = section->GetUInt(key, 0);
      if (id == 0) continue;
      SCOPED_TRACE(std::string(entry.section) + "." + key);
      ASSERT_NE(ArchiveOf(id), nullptr);
      void* buffer = nullptr;
      uint32_t size = 0;
      ASSERT_TRUE(ArchiveOf(id)->LoadById(id, &buffer, &size));
      // A sound must be a RIFF file larger than its 12-byte header: four bytes of "RIFF", four of
      // size and four of form type.
      EXPECT_TRUE(size > 12 && std::memcmp(buffer, "RIFF", 4) == 0);
      EMemFree(buffer);
    }
  }
  // A floor on the number of pictures tried, so that renamed keys cannot make the scan pass by
  // finding nothing.
  EXPECT_GT(pictures, 25);
  // The volume strip is the size of the scale the player sees.
  int32_t strip[4] = {};
  // The options panel's volume strip and the first splitter picture must name the same resource
  // id; only the first number of each key is compared.
  ASSERT_TRUE(Shell("options_wnd")->GetInt4("sound_vol_img", strip));
  int32_t scale[4] = {};
  ASSERT_TRUE(Shell("options_splitter_1_img")->GetInt4("image", scale));
  EXPECT_EQ(strip[0], scale[0]);
}

// The span the options panel keeps the level's bar on is the wedge its
// volume picture draws: every column of it holds the wedge, and the columns
// just beside it are the white of the box (the speakers lie further out).
TEST_F(ShippedPanelsTest, TheVolumeBarsSpanIsTheScalesWedge) {
  // The span is read as a half-open column range [start, end) within the scale picture.
  int32_t span[2] = {};
  ASSERT_TRUE(Shell("options_wnd")->GetIntPair("volume_scale_span", span));
  // The scale is the picture the first options splitter shows, loaded from whichever archive owns
  // its id.
  int32_t picture[4] = {};
  ASSERT_TRUE(Shell("options_splitter_1_img")->GetInt4("image", picture));
  CeGLSprite scale;
  ASSERT_EQ(scale.LoadFromResource(ArchiveOf(static_cast<uint32_t>(picture[0])), static_cast<uint32_t>(picture[0])), 0);
  int32_t width = 0;
  int32_t height = 0;
  // Frame 0's size bounds the columns and rows inspected.
  scale.GetSize(0, &width, &height);
  constexpr ECOLOR kBox = ERgb(255, 255, 255);
  // The screen is filled with the box white before drawing, so any pixel that differs from white
  // was put there by the picture.
  Screen()->FillRect(nullptr, kBox);
  scale.Draw(Screen(), 0, 0, 0, nullptr, 0);
  // Counts the non-white pixels in one column over the picture's height.
  auto inked = [&](int32_t x) {
    int32_t count = 0;
    for (int32_t y = 0; y < height; ++y) count += Screen()->GetPixel(x, y) != kBox ? 1 : 0;
    return count;
  };
  // These two asserts keep both probed neighbour columns, start - 1 and end, inside the picture.
  // For example, a span of {10, 50} needs columns 10 through 49 inked and columns 9 and 50 all
  // white.
  ASSERT_GT(span[0], 0);
  ASSERT_LT(span[1], width);
  for (int32_t x = span[0]; x < span[1]; ++x) EXPECT_GT(inked(x), 0) << "column " << x << " of the span";
  EXPECT_EQ(inked(span[0] - 1), 0) << "left of the span";
  EXPECT_EQ(inked(span[1]), 0) << "right of the span";
}

// The buttons a panel or screen stacks as one set wear one caption font
// (the options panel's "Stop IV" once stood in a smaller face than its Help
// and About). Fonts are read as the buttons read them, through the shared
// control sections.
TEST_F(ShippedPanelsTest, EachSetOfButtonsSharesOneCaptionFont) {
  // The last set's sections are not in the panel table, so their presence is asserted here before
  // their fonts are read.
  const std::vector<std::vector<const char*>> sets = {
      {"options_stop_game_btn", "options_help_btn", "options_sa_about_btn"},
      {"profile_act_load_btn", "profile_act_rename_btn", "profile_act_del_btn"},
      {"profile_load_profile_btn", "profile_change_name_btn", "profile_del_profile_btn",
       "profile_create_profile_btn"},
      {"highscores_7day_mode_btn", "highscores_all_day_mode_btn"},
      {"ex_menu_brain_train_btn", "ex_menu_brain_mark_btn", "ex_menu_int_facts_btn", "ex_menu_highscores_btn",
       "ex_menu_my_awards_btn", "ex_menu_profiles_btn", "ex_menu_help_btn", "ex_menu_stop_game_btn"},
  };
  for (const std::vector<const char*>& set : sets) {
    SCOPED_TRACE(set.front());
    for (const char* name : set) {
      const SIniSectionInfo* section = Shell(name);
      ASSERT_NE(section, nullptr) << name;
      ASSERT_NE(section->GetValue("text_font"), nullptr) << name << " names no caption font";
      // Each button's font number must equal the first button's; the -1 default never matches a
      // real font, because the line above already requires the key to be present.
      EXPECT_EQ(section->GetInt("text_font", -1), Shell(set.front())->GetInt("text_font", -1)) << name;
    }
  }
}

// Collects every text the listed sections show, plus texts the code uses directly, then requires
// each to have an English entry with the same printf conversions; it finally checks that a few
// formats carry exactly the conversions their code fills.
TEST_F(ShippedPanelsTest, ShownTextsHaveEnglishEntries) {
  CeResFile languages;
  // Open and LoadByName report success with 1 in this API.
  ASSERT_EQ(languages.Open(Wide(tovali::test::BuiltArchivePath("languages.erc")).c_str(), 0), 1);
  CeKestroLocalizer english;
  void* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(languages.LoadByName("EN_TXT", "TXT", &buffer, &size), 1);
  ASSERT_EQ(english.ParseLanguageText(buffer, static_cast<int32_t>(size) + 2), 1);
  // Texts the screens use directly rather than naming them in a layout key.
  std::vector<std::string> keys = {"OK", "Cancel", "New Profile", "Yes", "No", "Version %d.%d (%d)",
                                   "The certificate link could not be saved.", "Publish", "points", "Points"};
  // A missing section or key adds nothing, so the same key list can be tried on every section.
  auto add = [&](const SIniSectionInfo* section, const char* key) {
    const char* value = section == nullptr ? nullptr : section->GetValue(key);
    if (value == nullptr) return;
    std::string text = value;
    // The login editor's captions show with their account's block: the
    // empty placeholder in front of the key.
    if (text.size() > 8 && text[0] == '@' && text.compare(2, 6, "_EXIST") == 0) text = text.substr(8);
    // After the strip above, a caption such as "@A_EXISTLogin" is looked up as "Login". Values
    // that still begin with '^' or '@', empty values and a lone space are not looked up.
    if (!text.empty() && text[0] != '^' && text[0] != '@' && text != " ") keys.push_back(text);
  };
  // Every listed section is tried against the fixed list of text keys, whichever keys its own
  // entry names.
  for (const SectionKeys& entry : PanelSections()) {
    // The message box's keys name its child sections.
    if (std::strcmp(entry.section, "message_box") == 0) continue;
    // May be null; both `add` and the item count below allow for that.
    const SIniSectionInfo* section = Shell(entry.section);
    for (const char* key : {"text", "head_text", "stop_BT", "stop_BM", "skip_BM", "ask_save_diploma_msg",
                            "save_diploma_info_msg", "item_bm_name", "item_bt_name", "item_format"}) {
      add(section, key);
    }
    // The question boxes' and the progress windows' texts.
    if (std::strcmp(entry.section, "inet_msg") == 0 || std::strncmp(entry.section, "proc_", 5) == 0) {
      for (const char* key : entry.keys) {
        if (std::strncmp(key, "on_", 3) == 0 || std::strncmp(key, "net_state_", 10) == 0) add(section, key);
      }
    }
    // Numbered items run from 1 to item_count. A missing or zero count adds none, and only the
    // `_value` keys are texts; the `_type` keys are not.
    const int32_t items = section != nullptr ? section->GetInt("item_count", 0) : 0;
    for (int32_t i = 1; i <= items; ++i) add(section, (std::to_string(i) + "_value").c_str());
  }
  // A missing entry stops the test at that key. The conversion lists must match in order, so the
  // English line consumes the same arguments as the layout text.
  for (const std::string& key : keys) {
    CString text;
    ASSERT_TRUE(english.GetTable().Find(Utf8ToCString(key.c_str()), &text)) << "no English text for \"" << key << '"';
    EXPECT_EQ(Conversions(CUtf8String(text).GetText()), Conversions(key)) << key;
  }
  // Formats the code fills with exactly one text or number.
  struct Format {
    const char* section;
    const char* key;
    std::vector<std::string> conversions;
  } formats[] = {
      {"options_battery", "text", {"%d"}},
      {"options_stop_game_btn", "text", {"%ls"}},
      {"profile_act_txt", "text", {"%ls"}},
      {"awards_game_text", "text", {"%ls"}},
      {"diploma_wnd", "save_diploma_info_msg", {"%ls"}},
  };
  // These sections all come from the panel table, which the presence test requires, so the lookup
  // is not checked for null here.
  for (const Format& f : formats) {
    const char* value = Shell(f.section)->GetValue(f.key);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(Conversions(value), f.conversions) << f.section;
  }
}

}  // namespace
