// The shipped layouts of the first screens and of the trainer, read from the
// archives the build made: every section and key the start-up, the intro,
// the name entry and the trainer need is there, the pictures and sounds they
// name load (and stretch where a layout asks for it), the on-screen keyboard
// makes working keys, the screens' parts lie inside their screens, and every
// text shown has an English entry whose placeholders match its key's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "resources/res_file.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/resources/resource_fixtures.h"

namespace {

// The build's resource folder: given by the build when it knows it, else the
// res/ folder of the build tree this test binary lives in (tests/app/).
std::string BuiltResDir() {
#ifdef TOVALI_TEST_RES_DIR
  return TOVALI_TEST_RES_DIR;
#else
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return (exe.parent_path().parent_path().parent_path() / "res").string() + "/";
#endif
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

efcRect Rect(const SIniSectionInfo* section, const char* key) {
  efcRect rect{};
  if (section != nullptr) section->GetRect(key, &rect);
  return rect;
}

bool Inside(const efcRect& inner, const efcRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

using tovali::test::Conversions;

// The layout sections the milestone's code reads, and the keys each must
// carry for its screen to come up usable.
struct SectionKeys {
  const char* section;
  std::vector<const char*> keys;
};

const std::vector<SectionKeys>& MilestoneSections() {
  static const std::vector<SectionKeys> sections = {
      {"font_button", {"font0_a"}},
      {"font_text", {"font0_a"}},
      {"font_tab", {"font0_a"}},
      {"main_wnd", {"rect"}},
      {"m_manager", {}},
      {"intro_wnd", {"rect", "BackTileRCID", "show_intro_frames", "head_text"}},
      {"intro_tr_f_start", {"item_count", "1_type", "1_value"}},
      {"keyb_wnd",
       {"rect", "BackTileRCID", "edit_rect", "edit_font", "edit_back", "edit_text_rect", "max_letters_in_name",
        "text_head", "text_login_head", "text_password_head", "trainer_img", "trainer_rect"}},
      {"keyb_head_txt", {"text_rect", "text_font"}},
      {"keyb_ok_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"keyb_cancel_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"keybaord_keys", {"rect", "img", "type_count", "line_count"}},
      {"trainer_wnd", {"rect", "games_back", "back_img"}},
      {"trainer_head_txt", {"text_rect", "text_font"}},
      {"trainer_menu_btn", {"rect", "rel_ID", "pres_ID"}},
      {"trainer_ex_menu_btn", {"rect", "rel_ID", "pres_ID"}},
      // Pause and help start disabled, so they need a picture for it.
      {"trainer_pause_btn", {"rect", "rel_ID", "pres_ID", "dis_ID"}},
      {"trainer_play_btn", {"rect", "rel_ID", "pres_ID"}},
      {"trainer_help_btn", {"rect", "rel_ID", "pres_ID", "dis_ID"}},
      {"trainer_exit_btn", {"rect", "rel_ID", "pres_ID"}},
      {"trainer_pause", {"pause_rect", "pause_img"}},
      // Without its back tile the box gets no scroller and no buttons.
      {"trainer_msgbox",
       {"rect", "BackTileRCID", "scroller_wnd_rect", "scroller_bar_rect", "scroller_wnd_select_rect",
        "min_max_scroll_size"}},
      {"trainer_msgbox_btn", {"rel_ID", "pres_ID", "text"}},
      {"trainer_msgbox_scroll_up_btn", {"rect", "rel_ID", "pres_ID"}},
      {"trainer_msgbox_scroll_down_btn", {"rect", "rel_ID", "pres_ID"}},
      {"trainer_msgbox_scroll_bar_back_img", {"image_rect", "image"}},
      {"ex_menu_wnd", {"stop_BT", "stop_BM", "skip_BM"}},
      {"ex_menu_border_txt", {"text_rect", "text"}},
      {"ex_menu_brain_train_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"ex_menu_brain_mark_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"ex_menu_int_facts_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"ex_menu_highscores_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"ex_menu_my_awards_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"ex_menu_profiles_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"ex_menu_help_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      {"ex_menu_stop_game_btn", {"rect", "rel_ID", "pres_ID", "text"}},
      // The results panel after play and the level-change messages.
      {"mg_results_wnd", {"rect", "items_show_delay"}},
      {"mg_results_title", {"text_rect", "text_font"}},
      {"mg_results_text", {"text_rect", "text_font"}},
      {"mg_results_res", {"text_rect", "text_font"}},
      {"mg_results_total", {"text_rect", "text_font"}},
      {"mg_results_splitter_img", {"image_rect", "image"}},
      {"dif_down_trainer", {"item_count", "show_trainer_sound"}},
      {"dif_up_trainer", {"item_count", "show_trainer_sound"}},
      {"level_up_trainer", {"item_count", "show_trainer_sound"}},
      {"all_done_trainer", {"item_count", "show_trainer_sound"}},
  };
  return sections;
}

class ShippedLayoutsTest : public tovali::test::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    const std::string dir = BuiltResDir();
    for (const char* name : {"Shell_R_480x800.erc", "Games_R_480x800.erc", "Sound.erc", "languages.erc"}) {
      auto archive = std::make_unique<CeResFile>();
      ASSERT_EQ(archive->Open(Wide(dir + name).c_str(), 0), 1) << dir << name << " (build the archives first)";
      archives_[name] = std::move(archive);
    }
    ASSERT_NO_FATAL_FAILURE(AddLayouts("Shell_R_480x800.erc", &shell_));
    ASSERT_NO_FATAL_FAILURE(AddLayouts("Games_R_480x800.erc", &games_));
  }

  // Every layout file the archive's manifest lists ("ino"), into one set, as
  // the start-up builds it.
  void AddLayouts(const char* name, CeIniParser* set) {
    CeResFile& archive = *archives_[name];
    uint32_t first = 0;
    uint32_t last = 0;
    ASSERT_EQ(archive.GetIdRange(&first, &last), 1);
    CeIniParser manifest;
    ASSERT_GE(AddEntry(archive, first, &manifest), 0) << name;
    const SIniSectionInfo* main = manifest.FindSection("main");
    ASSERT_NE(main, nullptr) << name;
    const char* key = nullptr;
    const char* value = nullptr;
    for (int offset = 0; (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
      if (std::string(key) != "ino") continue;
      EXPECT_GE(AddEntry(archive, static_cast<uint32_t>(std::strtoul(value, nullptr, 10)), set), 0) << value;
    }
  }

  static int AddEntry(CeResFile& archive, uint32_t id, CeIniParser* parser) {
    void* buffer = nullptr;
    uint32_t size = 0;
    if (!archive.LoadById(id, &buffer, &size)) return -100;
    int file = parser->AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", 3);
    if (file < 0) EMemFree(buffer);
    return file;
  }

  // The archive whose id block holds the id, as the program looks it up.
  CeResFile* ArchiveOf(uint32_t id) {
    for (auto& [name, archive] : archives_) {
      uint32_t first = 0;
      uint32_t last = 0;
      if (archive->GetIdRange(&first, &last) && id >= first && id <= last) return archive.get();
    }
    return nullptr;
  }

  const SIniSectionInfo* Shell(const char* name) { return shell_.FindSection(name); }

  std::map<std::string, std::unique_ptr<CeResFile>> archives_;
  CeIniParser shell_;
  CeIniParser games_;
};

TEST_F(ShippedLayoutsTest, SectionsAndKeysTheScreensReadArePresent) {
  std::map<std::string, int> copies;
  for (int i = 0; i < shell_.GetSectionCount(); ++i) ++copies[shell_.GetSection(i)->name];
  for (const SectionKeys& entry : MilestoneSections()) {
    const SIniSectionInfo* section = Shell(entry.section);
    ASSERT_NE(section, nullptr) << "missing section " << entry.section;
    for (const char* key : entry.keys) EXPECT_NE(section->GetValue(key), nullptr) << entry.section << "." << key;
    // Two layout files defining one section: the first silently hides the other.
    EXPECT_EQ(copies[entry.section], 1) << entry.section << " is defined more than once";
  }
  // The intro decides only after a positive number of ticks.
  EXPECT_GT(Shell("intro_wnd")->GetInt("show_intro_frames", 0), 0);
  // Its presence would switch the menus to a training screen not built yet.
  EXPECT_EQ(Shell("b_train2_wnd"), nullptr);
  // The start needs a section in the games set too.
  EXPECT_GT(games_.GetSectionCount(), 0);
}

TEST_F(ShippedLayoutsTest, ButtonsBecomeUsable) {
  // An appearing picture without a play-once animation keeps a button in its
  // appearing state for good, where it takes no pen input.
  for (const SectionKeys& entry : MilestoneSections()) {
    const SIniSectionInfo* section = Shell(entry.section);
    if (section == nullptr || section->GetValue("rel_ID") == nullptr) continue;
    if (section->GetUInt("app_ID", 0) == 0) continue;
    int32_t animation[4] = {};
    EXPECT_TRUE(section->GetInt4("animpar", animation) && animation[3] != 0) << entry.section;
  }
}

TEST_F(ShippedLayoutsTest, NamedPicturesAndSoundsLoadAndStretchWhereAsked) {
  // Keys naming a picture: the slice mode the control asks for comes from the
  // key's second value, from a key of its own, or is fixed by the control.
  struct PictureKey {
    const char* key;
    int sliceFrom;  // 0 none, 1 second value, 2 "tile", 3 menu-screen back tile
  };
  const PictureKey pictureKeys[] = {
      {"rel_ID", 1},        {"pres_ID", 1},    {"dis_ID", 1},        {"app_ID", 1},
      {"focus_ID", 1},      {"edit_back", 1},  {"scroller_bar_back", 1}, {"scroller_bar_rel_btn", 1},
      {"scroller_bar_pr_btn", 1}, {"image", 2}, {"BackTileRCID", 3}, {"games_back", 0},
      {"back_img", 0},      {"img", 0},        {"trainer_img", 0},    {"pause_img", 0},
      {"separator_img", 0}, {"bott_img", 0},   {"tr_hide_img", 0},
  };
  const char* soundKeys[] = {"press_sound", "show_sound", "hide_sound", "key_press_sound", "DefBtnPressSoundRCID",
                             "show_trainer_sound"};
  int pictures = 0;
  for (const SectionKeys& entry : MilestoneSections()) {
    const SIniSectionInfo* section = Shell(entry.section);
    if (section == nullptr) continue;
    for (const PictureKey& picture : pictureKeys) {
      int32_t values[4] = {};
      if (!section->GetInt4(picture.key, values) || values[0] == 0) continue;
      SCOPED_TRACE(std::string(entry.section) + "." + picture.key);
      CeResFile* archive = ArchiveOf(static_cast<uint32_t>(values[0]));
      ASSERT_NE(archive, nullptr) << "no archive holds id " << values[0];
      CeGLSprite sprite;
      ASSERT_EQ(sprite.LoadFromResource(archive, static_cast<uint32_t>(values[0])), 0);
      ++pictures;
      int32_t mode = 0;
      if (picture.sliceFrom == 1) mode = values[1];
      if (picture.sliceFrom == 2) mode = section->GetInt("tile", 0);
      if (picture.sliceFrom == 3 && !section->GetBool("BackTileingDiable", 0))
        mode = section->GetBool("BackTileTypeHor", 0) ? 1 : 2;
      if (mode == 0) continue;
      // A stretched picture without its guides cannot be laid out at all.
      ASSERT_EQ(sprite.SetSliceMode(mode), 0);
      EXPECT_GE(sprite.GetSliceInfo().guideG, 0) << "no repeating middle";
      int32_t width = 300;
      int32_t height = 300;
      EXPECT_EQ(sprite.CalcSlices(&width, &height, nullptr), 0);
      EXPECT_GT(width, 0);
      EXPECT_GT(height, 0);
    }
    for (const char* key : soundKeys) {
      uint32_t id = section->GetUInt(key, 0);
      if (id == 0) continue;
      SCOPED_TRACE(std::string(entry.section) + "." + key);
      ASSERT_EQ(ArchiveOf(id), archives_["Sound.erc"].get()) << "sounds come from Sound.erc";
      void* buffer = nullptr;
      uint32_t size = 0;
      ASSERT_TRUE(ArchiveOf(id)->LoadById(id, &buffer, &size));
      EXPECT_TRUE(size > 12 && std::memcmp(buffer, "RIFF", 4) == 0 && std::memcmp(static_cast<char*>(buffer) + 8, "WAVE", 4) == 0);
      EMemFree(buffer);
    }
  }
  EXPECT_GT(pictures, 20);
}

TEST_F(ShippedLayoutsTest, KeyboardRowsMakeWorkingKeys) {
  const SIniSectionInfo* keys = Shell("keybaord_keys");
  ASSERT_NE(keys, nullptr);
  const int32_t languages = keys->GetInt("lang_count", 1);
  ASSERT_GE(languages, 1);
  ASSERT_LE(languages, 2);
  const int32_t sets = 2 * languages;

  CeGLSprite picture;
  ASSERT_EQ(picture.LoadFromResource(ArchiveOf(keys->GetUInt("img", 0)), keys->GetUInt("img", 0)), 0);
  EXPECT_EQ(picture.GetFrameCount(), sets) << "one frame of the picture per character set";
  int32_t pictureWidth = 0;
  int32_t pictureHeight = 0;
  picture.GetSize(0, &pictureWidth, &pictureHeight);

  const int32_t typeCount = keys->GetInt("type_count", 0);
  std::vector<std::pair<int32_t, int32_t>> types;  // width, height
  for (int32_t t = 1; t <= typeCount; ++t) {
    int32_t values[8] = {};
    ASSERT_TRUE(keys->GetInt8(("key_type_" + std::to_string(t)).c_str(), values)) << t;
    EXPECT_GT(values[0], 0);
    EXPECT_GT(values[1], 0);
    types.emplace_back(values[0], values[1]);
  }

  // Characters whose codes are also function codes or the default device
  // keys (next language, shift, caps, backspace, left, right) would not type.
  const std::set<int> swallowed = {2, 8, 16, 20, 38, 39};
  std::vector<std::set<std::string>> functions(sets);
  std::vector<std::string> typed(sets);
  const int32_t lines = keys->GetInt("line_count", 0);
  ASSERT_GT(lines, 0);
  efcPoint origin{0, 0};
  for (int32_t line = 0; line < lines; ++line) {
    keys->GetPoint(("line_" + std::to_string(line) + "_xy").c_str(), &origin);
    std::vector<int> counts;
    for (int32_t set = 0; set < sets; ++set) {
      SCOPED_TRACE("line " + std::to_string(line) + " set " + std::to_string(set));
      CString text;
      ASSERT_TRUE(keys->GetPlainString(("line_" + std::to_string(line) + "_chars_" + std::to_string(set)).c_str(),
                                       &text));
      std::string row = CUtf8String(text).GetText();
      const long stated = std::strtol(row.c_str(), nullptr, 0);
      size_t at = row.find_first_of(" \t");
      ASSERT_NE(at, std::string::npos);
      int count = 0;
      int32_t x = origin.x;
      while (count < stated) {
        at = row.find_first_not_of(" \t", at);
        ASSERT_TRUE(at != std::string::npos && at + 3 <= row.size()) << "fewer keys than stated";
        const char type = row[at];
        ASSERT_TRUE(type >= '1' && type - '0' <= typeCount) << "key without a size: " << row.substr(at, 3);
        const auto [width, height] = types[type - '1'];
        x += width;
        EXPECT_LE(origin.y + height, pictureHeight);
        if (row[at + 1] == '$') {
          const unsigned char c = static_cast<unsigned char>(row[at + 2]);
          EXPECT_TRUE(c >= 32 && c < 128 && swallowed.count(c) == 0) << "key " << row.substr(at, 3);
          typed[set] += static_cast<char>(c);
        } else {
          functions[set].insert(std::string(1, row[at + 2]));
        }
        at += 3;
        ++count;
      }
      EXPECT_LE(x, pictureWidth) << "keys beyond the picture";
      counts.push_back(count);
    }
    for (int32_t set = 1; set < sets; ++set) EXPECT_EQ(counts[set], counts[0]) << "line " << line;
  }
  for (int32_t set = 0; set < sets; ++set) {
    SCOPED_TRACE("set " + std::to_string(set));
    // Enter confirms, backspace corrects, shift reaches the other case.
    for (const char* function : {"E", "B", "^"}) EXPECT_EQ(functions[set].count(function), 1u) << function;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      const char wanted = set % 2 == 0 ? letter : static_cast<char>(letter - 'a' + 'A');
      EXPECT_NE(typed[set].find(wanted), std::string::npos) << wanted;
    }
    for (char digit = '0'; digit <= '9'; ++digit) EXPECT_NE(typed[set].find(digit), std::string::npos) << digit;
    // A microblog login is often a mail address: a pen-only player types it here.
    for (char sign : {'@', '.'}) EXPECT_NE(typed[set].find(sign), std::string::npos) << sign;
  }
}

// Picture buttons of the shipped layouts without a focus picture, each with
// the reason. Every other one must name a focus picture that loads: the keyboard
// player sees which control Return will press.
const std::map<std::string, const char*>& ButtonsWithoutFocusLook() {
  static const std::map<std::string, const char*> exempt = {
      // List arrows: a list's own keys scroll it, so the arrows its
      // scroller connects are made unfocusable (gui/controls/scroller.cpp).
      {"ctl_list_up_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"ctl_list_down_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"profile_scroll_up_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"profile_scroll_down_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"highscores_scroll_up_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"highscores_scroll_down_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"trainer_msgbox_scroll_up_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"trainer_msgbox_scroll_down_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"b_train_scroll_up_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"b_train_scroll_down_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"awards_list_scroll_up_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"awards_list_scroll_down_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"int_fact_scroll_up_btn", "list arrows: unfocusable, the list's keys scroll"},
      {"int_fact_scroll_down_btn", "list arrows: unfocusable, the list's keys scroll"},
  };
  return exempt;
}

// Relative luminance of a 0x00BBGGRR colour, as contrast ratios measure it.
double Luminance(uint32_t colour) {
  auto channel = [](uint32_t value) {
    const double c = static_cast<double>(value & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour) + 0.7152 * channel(colour >> 8) + 0.0722 * channel(colour >> 16);
}

TEST_F(ShippedLayoutsTest, EveryPictureButtonShowsTheKeyboardFocus) {
  shell_.LinkParents(-1);
  games_.LinkParents(-1);
  int checked = 0;
  for (CeIniParser* set : {&shell_, &games_}) {
    for (int i = 0; i < set->GetSectionCount(); ++i) {
      const SIniSectionInfo* section = set->GetSection(i);
      const std::string name = section->name != nullptr ? section->name : "";
      if (section->GetValue("rel_ID") == nullptr && section->GetValue("pres_ID") == nullptr) continue;
      if (ButtonsWithoutFocusLook().count(name) != 0) continue;
      ++checked;
      int32_t focus[8] = {};
      if (!section->GetInt8("focus_ID", focus) || focus[0] == 0) {
        ADD_FAILURE() << name << ": a button the keys can reach shows no focus (\"focus_ID\")";
        continue;
      }
      CeGLSprite picture;
      const auto id = static_cast<uint32_t>(focus[0]);
      EXPECT_EQ(picture.LoadFromResource(ArchiveOf(id), id), 0) << name << ": its focus picture does not load";
    }
  }
  EXPECT_GT(checked, 50);
}

TEST_F(ShippedLayoutsTest, AFocusedRowsCaptionStaysReadableOnItsFocusPicture) {
  // A focused button's caption turns to its font's first highlight colour;
  // the focus picture under the caption must keep it readable (contrast 3:1).
  shell_.LinkParents(-1);
  const struct {
    const char* section;
    const char* font;
  } rows[] = {{"highscores_top_btn", "font_text"}, {"highscores_cent_btn", "font_text"},
              {"highscores_bott_btn", "font_text"}, {"profile_top_btn", "font_text"},
              {"profile_cent_btn", "font_text"},    {"profile_bott_btn", "font_text"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.section);
    const SIniSectionInfo* section = Shell(row.section);
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->GetInt("text_font", -1), 3) << "the table names font 3's section";
    uint32_t ink = 0;
    ASSERT_TRUE(Shell(row.font) != nullptr && Shell(row.font)->GetColor("font0_highlite1_color", &ink));
    int32_t focus[8] = {};
    ASSERT_TRUE(section->GetInt8("focus_ID", focus));
    CeGLSprite picture;
    const auto id = static_cast<uint32_t>(focus[0]);
    ASSERT_EQ(picture.LoadFromResource(ArchiveOf(id), id), 0);
    const efcRect text = Rect(section, "text_rect");
    const ECOLOR under = picture.GetPixel((text.left + text.right) / 2, text.top + 2, 0);
    const double a = Luminance(under & 0xFFFFFF);
    const double b = Luminance(ink & 0xFFFFFF);
    const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    EXPECT_GE(contrast, 3.0) << std::hex << "caption 0x" << (ink & 0xFFFFFF) << " on 0x" << (under & 0xFFFFFF);
  }
}

TEST_F(ShippedLayoutsTest, PartsLieInsideTheirScreens) {
  const efcRect screen{0, 0, kScreenWidth, kScreenHeight};
  const SIniSectionInfo* dialog = Shell("keyb_wnd");
  ASSERT_NE(dialog, nullptr);
  efcRect dialogRect = Rect(dialog, "rect");
  const efcRect dialogArea{0, 0, dialogRect.right - dialogRect.left, dialogRect.bottom - dialogRect.top};
  EXPECT_TRUE(Inside(dialogArea, screen));
  struct Part {
    const char* section;
    const char* key;
  };
  for (const Part& part : {Part{"keyb_wnd", "edit_rect"}, Part{"keybaord_keys", "rect"}, Part{"keyb_ok_btn", "rect"},
                           Part{"keyb_cancel_btn", "rect"}, Part{"keyb_head_txt", "text_rect"}}) {
    EXPECT_TRUE(Inside(Rect(Shell(part.section), part.key), dialogArea)) << part.section << "." << part.key;
  }
  // The trainer's picture may look over the dialog's edge, but not off the screen.
  efcRect guide = Rect(dialog, "trainer_rect");
  const int32_t dialogTop = (kScreenHeight - dialogArea.bottom) / 2;
  const int32_t dialogLeft = (kScreenWidth - dialogArea.right) / 2;
  EXPECT_TRUE(Inside({guide.left + dialogLeft, guide.top + dialogTop, guide.right + dialogLeft,
                      guide.bottom + dialogTop},
                     screen));

  const efcRect strip = Rect(Shell("trainer_wnd"), "rect");
  EXPECT_TRUE(Inside(strip, screen));
  const efcRect stripArea{0, 0, strip.right - strip.left, strip.bottom - strip.top};
  for (const char* button : {"trainer_menu_btn", "trainer_ex_menu_btn", "trainer_pause_btn", "trainer_play_btn",
                             "trainer_help_btn", "trainer_exit_btn"}) {
    EXPECT_TRUE(Inside(Rect(Shell(button), "rect"), stripArea)) << button;
  }

  // The box at its tallest (largest scroller, a row of buttons) stays on screen.
  const SIniSectionInfo* box = Shell("trainer_msgbox");
  ASSERT_NE(box, nullptr);
  const efcRect boxRect = Rect(box, "rect");
  const efcRect scroller = Rect(box, "scroller_wnd_rect");
  int32_t sizes[4] = {};
  ASSERT_TRUE(box->GetInt4("min_max_scroll_size", sizes));
  EXPECT_LT(sizes[0], sizes[1]) << "the bar takes width from the text";
  EXPECT_LE(sizes[2], sizes[3]);
  CeGLSprite button;
  ASSERT_EQ(button.LoadFromResource(ArchiveOf(Shell("trainer_msgbox_btn")->GetUInt("rel_ID", 0)),
                                    Shell("trainer_msgbox_btn")->GetUInt("rel_ID", 0)),
            0);
  int32_t buttonWidth = 0;
  int32_t buttonHeight = 0;
  button.GetSize(0, &buttonWidth, &buttonHeight);
  const int32_t tallest = boxRect.top + scroller.top + sizes[3] + box->GetInt("scroller_to_btn_offset", 5) + 1 +
                          buttonHeight + box->GetInt("btn_to_border_offset", 5);
  EXPECT_LE(tallest, kScreenHeight);
  const efcRect boxArea{0, 0, boxRect.right - boxRect.left, boxRect.top + scroller.top + sizes[3]};
  for (const Part& part : {Part{"trainer_msgbox", "scroller_bar_rect"}, Part{"trainer_msgbox_scroll_up_btn", "rect"},
                           Part{"trainer_msgbox_scroll_down_btn", "rect"},
                           Part{"trainer_msgbox_scroll_bar_back_img", "image_rect"}}) {
    EXPECT_TRUE(Inside(Rect(Shell(part.section), part.key), boxArea)) << part.section << "." << part.key;
  }
  EXPECT_LE(scroller.left + sizes[1], boxArea.right);
}

// The extra menu is as tall as its controls. The panel is fitted to the box
// list's children, itself among them: a height of its own beyond theirs
// stands as an empty band under them. On a screen its six buttons and its
// line lie where the layout puts them; during a game the stop button lies
// below the help and the line below the stop button, each its layout top
// below the one before.
TEST_F(ShippedLayoutsTest, TheExtraMenuHasNoRoomOfItsOwnBelowItsControls) {
  const efcRect panel = Rect(Shell("ex_menu_wnd"), "rect");
  const efcRect line = Rect(Shell("ex_menu_border_txt"), "text_rect");
  int32_t onScreen = line.bottom;
  for (const char* button : {"ex_menu_brain_train_btn", "ex_menu_brain_mark_btn", "ex_menu_int_facts_btn",
                             "ex_menu_highscores_btn", "ex_menu_my_awards_btn", "ex_menu_profiles_btn"}) {
    onScreen = std::max(onScreen, Rect(Shell(button), "rect").bottom);
  }
  const efcRect help = Rect(Shell("ex_menu_help_btn"), "rect");
  const efcRect stop = Rect(Shell("ex_menu_stop_game_btn"), "rect");
  const int32_t duringAGame = help.bottom + stop.bottom + line.bottom;
  EXPECT_LE(panel.bottom, onScreen) << "on a screen";
  EXPECT_LE(panel.bottom, duringAGame) << "during a game";
}

TEST_F(ShippedLayoutsTest, ShownTextsHaveEnglishEntriesWithMatchingPlaceholders) {
  CeKestroLocalizer english;
  void* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(archives_["languages.erc"]->LoadByName("EN_TXT", "TXT", &buffer, &size), 1);
  ASSERT_EQ(english.ParseLanguageText(buffer, static_cast<int32_t>(size) + 2), 1);

  // Keys named by the code itself, then every text key of the layouts.
  std::vector<std::string> keys = {"Back", "Next", "OK", "Cancel", "New Profile", "Publish", "points", "Points",
                                   "To run the game you need at least %d KB of free space on drive %ls. Now free %d KB.",
                                   // The box of a start that cannot go on (app/application.cpp).
                                   "The game cannot start", "The data folder %ls cannot be used: %ls.",
                                   "The data folder %ls cannot be used.",
                                   "The settings file %ls cannot be read (check its permissions). The game does not "
                                   "start, so as not to write over it.",
                                   "The game's resource files in %ls are missing or damaged: the shell and games "
                                   "layouts must both be there.",
                                   // The notice of damaged game files (app/error_box.cpp).
                                   "Damaged game files",
                                   "The game's files are damaged: the part %ls of %ls cannot be read. Please "
                                   "reinstall the game.",
                                   "The game cannot go on",
                                   "The game cannot go on without the damaged part of its files. Please reinstall "
                                   "the game."};
  auto add = [&](const SIniSectionInfo* section, const char* key) {
    const char* value = section == nullptr ? nullptr : section->GetValue(key);
    if (value != nullptr && value[0] != 0 && value[0] != '^') keys.push_back(value);
  };
  for (const SectionKeys& entry : MilestoneSections()) {
    const SIniSectionInfo* section = Shell(entry.section);
    add(section, "text");
    add(section, "head_text");
  }
  for (const char* key : {"text_head", "text_login_head", "text_password_head"}) add(Shell("keyb_wnd"), key);
  for (const char* key : {"stop_BT", "stop_BM", "skip_BM"}) add(Shell("ex_menu_wnd"), key);
  const SIniSectionInfo* items = Shell("intro_tr_f_start");
  ASSERT_NE(items, nullptr);
  EXPECT_FALSE(items->GetBool("no_loc_mode", 0));
  for (int32_t i = 1; i <= items->GetInt("item_count", 0); ++i) {
    int32_t type[8] = {};
    if (items->GetInt8((std::to_string(i) + "_type").c_str(), type) && type[0] == 1)
      add(items, (std::to_string(i) + "_value").c_str());
  }

  // Texts of item lists: the trainer's messages of the shell and games sets.
  // A value starting with a placeholder keeps its key after it; a value that
  // is only a placeholder is no text.
  struct ItemText {
    const SIniSectionInfo* section;
    std::vector<const char*> placeholders;  // what the code fills in the list
  };
  const ItemText itemTexts[] = {
      {Shell("dif_down_trainer"), {"@DD"}},
      {Shell("dif_up_trainer"), {"@DU"}},
      {Shell("level_up_trainer"), {"@LU"}},
      {Shell("all_done_trainer"), {"@LU"}},
      {games_.FindSection("trainer_msg_best_scores"), {"@PL1", "@PS3", "@SCORE", "@UNITS", "@PUBLISH"}},
  };
  std::string listed;
  for (const ItemText& list : itemTexts) {
    ASSERT_NE(list.section, nullptr);
    EXPECT_FALSE(list.section->GetBool("no_loc_mode", 0)) << list.section->name;
    for (int32_t i = 1; i <= list.section->GetInt("item_count", 0); ++i) {
      int32_t type[8] = {};
      const std::string valueKey = std::to_string(i) + "_value";
      const char* value = list.section->GetValue(valueKey.c_str());
      ASSERT_TRUE(list.section->GetInt8((std::to_string(i) + "_type").c_str(), type) && value != nullptr)
          << list.section->name << " item " << i;
      std::string text = value;
      listed += text + "\n";
      if (text.rfind("@PUBLISH", 0) == 0) text = text.substr(8);
      if (!text.empty() && text[0] != '@') keys.push_back(text);
    }
  }
  const SIniSectionInfo* publish = games_.FindSection("com_game_texts");
  ASSERT_NE(publish, nullptr);
  for (const char* key : {"publish_game_to_web", "dif_0", "dif_1", "dif_2"}) add(publish, key);
  keys.emplace_back("%d sec. x %ls");

  for (const std::string& key : keys) {
    CString text;
    ASSERT_TRUE(english.GetTable().Find(Utf8ToCString(key.c_str()), &text)) << "no English text for \"" << key << '"';
    // The texts used as formats must take what the code hands them.
    EXPECT_EQ(Conversions(CUtf8String(text).GetText()), Conversions(key)) << key;
  }
  // Every placeholder the code fills reaches the player somewhere.
  for (const ItemText& list : itemTexts) {
    std::string shown = listed;
    for (int32_t i = 1; i <= list.section->GetInt("item_count", 0); ++i) {
      CString text;
      const char* value = list.section->GetValue((std::to_string(i) + "_value").c_str());
      std::string key = value;
      if (key.rfind("@PUBLISH", 0) == 0) key = key.substr(8);
      if (english.GetTable().Find(Utf8ToCString(key.c_str()), &text)) shown += CUtf8String(text).GetText();
    }
    for (const char* placeholder : list.placeholders) {
      EXPECT_NE(shown.find(placeholder), std::string::npos) << list.section->name << ": " << placeholder;
    }
  }
  CString message;
  ASSERT_TRUE(english.GetTable().Find(Utf8ToCString(publish->GetValue("publish_game_to_web")), &message));
  for (const char* placeholder : {"@APP_NAME", "@SCORES", "@MG_NAME"}) {
    EXPECT_NE(std::string(CUtf8String(message).GetText()).find(placeholder), std::string::npos) << placeholder;
  }
  // The stop button's caption is a format for exactly one name.
  const char* stop = Shell("ex_menu_stop_game_btn")->GetValue("text");
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(Conversions(stop), std::vector<std::string>{"%ls"});
}

}  // namespace
