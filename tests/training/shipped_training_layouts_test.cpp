// The shipped layouts of the daily training (both forms: the second one's
// file ships unlisted), the calendar, the facts, the awards list, the
// assessment, the first start and the graphs (and the chosen looks of the
// game rows, the high-score screen's modes and the players' rows against the
// focus ring),
// read from the archives the build made: the sections and keys the screens
// read are there, every picture they name loads, every text they show has
// an English entry taking the values the screens hand it, and the controls
// built from them are drawn where the layout puts them and can be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/narrow_string.h"
#include "gui/controls/button.h"
#include "gui/controls/image.h"
#include "gui/controls/text.h"
#include "gui/font.h"
#include "gui/font_store.h"
#include "gui/frame_check.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "resources/res_file.h"
#include "resources/app_context.h"
#include "app/app_ids.h"
#include "app/application.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "training/assessment.h"
#include "training/brain_train2_wnd.h"
#include "training/training_plan.h"

namespace {

std::string LayoutsResDir() {
#ifdef TOVALI_TEST_RES_DIR
  return TOVALI_TEST_RES_DIR;
#else
  return "res/";
#endif
}

// The sections each screen reads, with the keys it needs to come up usable.
const std::map<std::string, std::vector<const char*>> kSections = {
    {"b_train_wnd",
     {"rect", "main_backRCID", "scroller_wnd_rect", "train_in_progress", "train_in_complete", "mg_logo_rect", "dif_0",
      "dif_1", "dif_2", "all_done_item_img", "lev_dif_back_img", "lev_dif_item_rect", "lev_dif_item_count",
      "lev_dif_item_img", "lev_dif_item2_img", "head_text"}},
    {"b_train_train_train_text", {"text_rect"}},
    {"b_train2_wnd",
     {"rect", "main_backRCID", "scroller_wnd_rect", "scroller_bar_rect", "train_in_progress", "train_in_complete",
      "btn_start_offset", "brain_power_param", "mg_back_top_img", "mg_back_cent_img", "mg_back_bott_img",
      "mg_icon_rect", "mark_game_v_img", "mark_game_medal_img", "lev_done_rect", "lev_lock_text", "mark_game_l_img",
      "lev_dif_item_img", "publish_brain_power_to_web", "head_text"}},
    {"b_train_game_top_btn", {"rel_ID"}},
    {"b_train_game_cent_btn", {"rect", "rel_ID", "pres_ID"}},
    {"b_train_game_bott_btn", {"rel_ID"}},
    {"b_train_index_graphic",
     {"rect", "back_img", "mash_count_x_y", "min_max_param", "out_rect", "mash_rect", "point_img", "index_text",
      "index_text_na", "index_text_rect", "y_axis_text_rect"}},
    {"b_train_graphic_press_btn", {"rel_ID"}},
    {"b_train_locked_game", {"item_count"}},
    {"b_train_training_nothing_publish", {"item_count"}},
    {"b_train2_help", {"item_count"}},
    {"b_train2_start_new_train", {"item_count"}},
    {"b_train2_all_done", {"item_count"}},
    {"b_train2_publish_btn", {"rect", "text_font"}},
    {"awards_list_wnd", {"rect", "head_text", "main_backRCID", "scroller_wnd_rect", "scroller_bar_rect"}},
    {"awards_list_scroll_up_btn", {"rect", "rel_ID"}},
    {"awards_list_scroll_down_btn", {"rect", "rel_ID"}},
    {"awards_list_bt_back_img", {"image_rect", "image"}},
    {"awards_list_bt_img", {"image_rect", "image"}},
    {"awards_list_bt_sert_txt", {"text_rect", "text"}},
    {"awards_list_bt_btn", {"rect", "rel_ID", "pres_ID"}},
    {"awards_list_bm_back_img", {"image_rect", "image"}},
    {"awards_list_bm_img", {"image_rect", "image"}},
    {"awards_list_bm_sert_txt", {"text_rect", "text"}},
    {"awards_list_bm_btn", {"rect", "rel_ID", "pres_ID"}},
    {"awards_list_games_back_img", {"image_rect", "image"}},
    {"awards_list_v_game_img", {"image_rect", "image"}},
    {"awards_list_game_btn", {"rect", "rel_ID", "pres_ID", "text"}},
    {"awards_list_help", {"item_count"}},
    {"awards_bt_trainer_help", {"item_count"}},
    {"awards_bm_trainer_help", {"item_count"}},
    {"awards_games_trainer_help", {"item_count"}},
    {"b_train_new_training_btn", {"rect", "text"}},
    {"b_train_b_mark_tab", {"rect", "text"}},
    {"b_train_b_train_tab", {"rect", "text"}},
    {"b_train_mtab_my_diary", {"rect", "text"}},
    {"b_train_mtab_settings", {"rect", "text"}},
    {"b_train_scroll_up_btn", {"rect", "rel_ID"}},
    {"b_train_scroll_down_btn", {"rect", "rel_ID"}},
    {"b_train_start_game_btn", {"rect", "text"}},
    {"b_train_difficulty_text", {"text_rect", "text"}},
    {"b_train_results_text", {"text_rect", "text"}},
    {"b_train_blocked_game_text", {"text_rect", "text"}},
    {"b_train_game_btn", {"rect", "rel_ID", "pres_ID"}},
    {"b_train_done_game_btn", {"rel_ID", "pres_ID"}},
    {"b_train_blocked_game_btn", {"rel_ID", "pres_ID"}},
    {"b_train_border_left", {"fill_rect"}},
    {"b_train_border_right", {"fill_rect"}},
    {"b_train_border_bott", {"fill_rect"}},
    {"b_train_help", {"item_count"}},
    {"b_train_create_new_train", {"item_count"}},
    {"b_train_start_new_train", {"item_count"}},
    {"b_train_all_done", {"item_count"}},
    {"b_train_quick_play_msg", {"item_count"}},
    {"b_train_training_compl_msg", {"item_count"}},
    {"calendar_wnd",
     {"rect", "head_text", "back", "back_rect", "day_rect", "tick_img", "text_font", "year_rect", "day_of_week_rect",
      "day_name_rect", "day_100", "day_0", "day_5", "month_1", "month_12", "tr_count_rect", "cur_date_tick",
      "cur_date_sprite"}},
    {"calendar_day_btn", {"rect", "rel_ID"}},
    {"calendar_day_tick_btn", {"app_ID"}},
    {"calendar_left_btn", {"rect", "rel_ID"}},
    {"calendar_right_btn", {"rect", "rel_ID"}},
    {"calendar_statistics_tab", {"rect", "text"}},
    {"calendar_inter_facts_tab", {"rect", "text"}},
    {"calendar_show_awards_btn", {"rect", "text"}},
    {"calendar_brain_mark_stat_btn", {"rect", "text"}},
    {"calendar_mtab_play", {"rect", "text"}},
    {"calendar_mtab_settings", {"rect", "text"}},
    {"calendar_bottom_border", {"fill_rect"}},
    {"calendar_help", {"item_count"}},
    {"calendar_trainer_info", {"1_type", "1_value", "2_type", "2_value", "3_type", "4_type"}},
    {"int_fact_wnd", {"rect", "main_backRCID", "scroller_wnd_rect", "top_cent_bottom_btn", "crop_text_letters"}},
    {"int_fact_scroll_up_btn", {"rect"}},
    {"int_fact_scroll_down_btn", {"rect"}},
    {"int_fact_top_back_img", {"image"}},
    {"int_fact_cent1_back_img", {"image"}},
    {"int_fact_cent2_back_img", {"image"}},
    {"int_fact_bott1_back_img", {"image"}},
    {"int_fact_bott2_back_img", {"image"}},
    {"int_fact_top_btn", {"rel_ID"}},
    {"int_fact_cent_btn", {"rel_ID"}},
    {"int_fact_bott_btn", {"rel_ID"}},
    {"int_fact_num_txt", {"text_rect", "text"}},
    {"int_fact_fact_txt", {"text_rect"}},
    {"int_fact_help", {"item_count"}},
    {"interesting_fact_trainer", {"item_count"}},
    {"interesting_facts", {"count", "all_facts", "1"}},
    {"b_mark_wnd",
     {"rect", "head_text", "main_backRCID", "max_brain_mark", "progress_img_rect", "progress_back", "progress_img",
      "bm_graphic", "status_count", "status_img_rect", "publish_bm_to_web"}},
    {"b_mark_head_txt", {"text_rect", "text"}},
    {"b_mark_progress_txt", {"text_rect", "text"}},
    {"b_mark_status_txt", {"text_rect", "text"}},
    {"b_mark_status_info", {"text_rect"}},
    {"b_mark_graph", {"rect", "back_img", "mash_count_x_y", "min_max_param", "out_rect", "mash_rect", "point_img",
                      "y_axis_text_rect"}},
    {"b_mark_b_open_graphic_btn", {"rect", "text"}},
    {"b_mark_publish_btn", {"rect", "text"}},
    {"b_mark_start_btn", {"rect", "text"}},
    {"b_mark_fs_bt_start_btn", {"rect", "text"}},
    {"b_mark_new_border", {"fill_rect"}},
    {"b_mark_border", {"fill_rect"}},
    {"b_mark_head_border", {"fill_rect"}},
    {"b_mark_help", {"item_count"}},
    {"b_mark_trainer_begin", {"item_count"}},
    {"b_mark_trainer_begin_again", {"item_count"}},
    {"b_mark_trainer_end", {"item_count"}},
    {"f_start_wnd", {"rect", "head_text"}},
    {"f_start_tr_1", {"item_count"}},
    {"f_start_bm_abort", {"item_count"}},
    {"graphics_wnd",
     {"rect", "head_text", "back", "back_rect", "dot_img", "year_rect", "month_1", "month_12", "graph_rect",
      "scores_rect"}},
    {"graphics_left_btn", {"rect", "rel_ID"}},
    {"graphics_right_btn", {"rect", "rel_ID"}},
    {"graphics_header_txt", {"text_rect", "text"}},
    {"graphics_back_to_bm_btn", {"rect", "text"}},
    {"graphics_bottom_border", {"fill_rect"}},
    {"graphics_help", {"item_count"}},
};

// The language key of an item's value: a placeholder the screen empties
// ("@PUBLISH", "@HINT") may stand before or after it; a value that is only a
// placeholder is filled by the screen (a hint, an icon) and has no key.
std::string KeyOfValue(std::string value) {
  const auto placeholder = [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!value.empty() && value[0] == '@') {
    size_t end = 1;
    while (end < value.size() && placeholder(value[end])) ++end;
    value.erase(0, end);
  }
  const size_t at = value.rfind('@');
  if (at != std::string::npos && at + 1 < value.size() &&
      std::all_of(value.begin() + static_cast<std::ptrdiff_t>(at) + 1, value.end(), placeholder)) {
    value.erase(at);
  }
  return value;
}

// The printf conversions of a text, in order.
std::vector<std::string> Conversions(const std::string& text) {
  std::vector<std::string> found;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (text[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && std::string("dsl").find(text[end]) == std::string::npos) ++end;
    if (end < text.size() && text[end] == 'l') ++end;
    found.push_back(text.substr(i, end - i + 1));
    i = end;
  }
  return found;
}

class ShippedTrainingLayoutsTest : public tovali::test::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    for (const char* name : {"Shell_R_480x800.erc", "languages.erc"}) {
      std::string path = LayoutsResDir() + name;
      ASSERT_EQ(archives_[name].Open(std::wstring(path.begin(), path.end()).c_str(), 0), 1) << path;
    }
    LoadLayouts("Shell_R_480x800.erc", &shell_);
    // The second training form's file, as listing it would load it.
    void* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(archives_["Shell_R_480x800.erc"].LoadByName("TRAINING2_LAYOUT", "INI", &buffer, &size), 1);
    ASSERT_GE(shell_.AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", 3), 0);
    shell_.LinkParents(-1);
  }
  // The variants the registry of `games` lists, each with its section (null
  // where the registry names a section the layouts lack).
  static std::vector<std::pair<std::string, const SIniSectionInfo*>> RegisteredVariants(CeIniParser& games) {
    std::vector<std::pair<std::string, const SIniSectionInfo*>> variants;
    const SIniSectionInfo* registry = games.FindSection("mini_games");
    const char* key = nullptr;
    const char* value = nullptr;
    for (int offset = 0; registry != nullptr && (offset = registry->EnumKeys(&key, &value, offset)) != -1;) {
      if (std::string(key) == "game") variants.emplace_back(value, games.FindSection(value));
    }
    return variants;
  }
  // Every layout file the archive's manifest lists, as the program loads them.
  void LoadLayouts(const char* archive, CeIniParser* parser) {
    if (archives_.count(archive) == 0) {
      std::string path = LayoutsResDir() + archive;
      ASSERT_EQ(archives_[archive].Open(std::wstring(path.begin(), path.end()).c_str(), 0), 1) << path;
    }
    uint32_t first = 0;
    uint32_t last = 0;
    ASSERT_EQ(archives_[archive].GetIdRange(&first, &last), 1);
    CeIniParser manifest;
    ASSERT_GE(Add(archive, first, &manifest), 0);
    const char* key = nullptr;
    const char* value = nullptr;
    const SIniSectionInfo* main = manifest.FindSection("main");
    ASSERT_NE(main, nullptr);
    for (int offset = 0; (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
      if (std::string(key) != "ino") continue;
      ASSERT_GE(Add(archive, static_cast<uint32_t>(std::strtoul(value, nullptr, 10)), parser), 0);
    }
    parser->LinkParents(-1);
  }
  int Add(const char* archive, uint32_t id, CeIniParser* parser) {
    void* buffer = nullptr;
    uint32_t size = 0;
    if (!archives_[archive].LoadById(id, &buffer, &size)) return -100;
    int file = parser->AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", 3);
    if (file < 0) EMemFree(buffer);
    return file;
  }
  void LoadEnglish(CeKestroLocalizer* english) {
    void* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(archives_["languages.erc"].LoadByName("EN_TXT", "TXT", &buffer, &size), 1);
    ASSERT_EQ(english->ParseLanguageText(buffer, static_cast<int32_t>(size) + 2), 1);
  }
  std::map<std::string, CeResFile> archives_;
  CeIniParser shell_;
};

// The same layouts with the shell archive as the resource set and the fonts
// the screens use defined as the start-up defines them, on a root window:
// controls built from the shipped sections, painted by the frame.
class ShippedTrainingControlsTest : public ShippedTrainingLayoutsTest {
 protected:
  void SetUp() override {
    ShippedTrainingLayoutsTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string path = LayoutsResDir() + "Shell_R_480x800.erc";
    ASSERT_GE(
        GetAppContext().m_Resource.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0),
        0);
    fonts_.SetResources(&GetAppContext().m_Resource);
    const std::pair<uint32_t, const char*> kFonts[] = {
        {1, "font_button"}, {2, "font_tab"}, {3, "font_text"}, {10, "font_small_font_numbers"}};
    for (const auto& [id, name] : kFonts) {
      ASSERT_EQ(fonts_.DefineFont(id, shell_.FindSection(name), 1), 0) << name;
    }
    GetAppContext().m_pFontStore = &fonts_;
    root_ = std::make_unique<CeWnd>();
    root_->Create(0, efcRect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0);
  }
  void TearDown() override {
    buttons_.clear();
    root_.reset();
    GetAppContext().m_pFontStore = nullptr;
    ShippedTrainingLayoutsTest::TearDown();
  }
  // A button of a shipped section on the root, placed by its own "rect".
  CeButton* Button(const char* section) {
    auto button = std::make_unique<CeButton>();
    if (button->LoadLayout(1, nullptr, root_.get(), 0, shell_.FindSection(section)) != 0) {
      return nullptr;
    }
    buttons_.push_back(std::move(button));
    return buttons_.back().get();
  }
  // A button's pixels in one state, over the paper the screens lie on, row
  // by row; `edge` (when given) marks those of the band along its edge that
  // holds every focus picture's ring.
  std::vector<ECOLOR> ButtonLook(const char* section, int32_t state, bool focused,
                                 std::vector<bool>* edge = nullptr) {
    constexpr int32_t kEdge = 6;
    std::vector<ECOLOR> pixels;
    Screen()->FillRect(nullptr, kPaper);
    CeButton* button = Button(section);
    if (button == nullptr) return pixels;
    button->SetState(state, 0);
    if (focused) SetFocus(button);
    Frame();
    const efcRect r = button->m_rcWnd;
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) {
        pixels.push_back(Pixel(x, y));
        const int32_t inside = std::min({x - r.left, r.right - 1 - x, y - r.top, r.bottom - 1 - y});
        if (edge != nullptr) edge->push_back(inside < kEdge);
      }
    }
    SetFocus(nullptr);
    buttons_.clear();
    return pixels;
  }
  // The ring's colour: what focusing an unchosen button changes most along
  // its edge (a focus picture may fill the button too); none when nothing
  // changes there.
  static std::optional<ECOLOR> RingColour(const std::vector<ECOLOR>& plain, const std::vector<ECOLOR>& focused,
                                          const std::vector<bool>& edge) {
    std::map<ECOLOR, int> changed;
    for (size_t i = 0; i < plain.size() && i < focused.size(); ++i) {
      if (edge[i] && plain[i] != focused[i]) ++changed[focused[i]];
    }
    if (changed.empty()) return std::nullopt;
    return std::max_element(changed.begin(), changed.end(), [](const auto& a, const auto& b) {
             return a.second < b.second;
           })->first;
  }
  // The ring's colour as a focused start button shows it.
  std::optional<ECOLOR> FocusRing() {
    std::vector<bool> edge;
    const std::vector<ECOLOR> plain = ButtonLook("b_train_start_game_btn", CE_BS_NORMAL, false, &edge);
    return RingColour(plain, ButtonLook("b_train_start_game_btn", CE_BS_NORMAL, true), edge);
  }
  // Calls `visit` (section, key, value) for every key of the layouts.
  template <typename Visit>
  static void ForEachKey(std::initializer_list<CeIniParser*> parsers, Visit&& visit) {
    for (CeIniParser* parser : parsers) {
      for (int position = 0; position < parser->GetSectionCount(); ++position) {
        const SIniSectionInfo* section = parser->GetSection(position);
        const char* key = nullptr;
        const char* value = nullptr;
        for (int offset = 0; section != nullptr && (offset = section->EnumKeys(&key, &value, offset)) != -1;) {
          visit(*section, key, value);
        }
      }
    }
  }
  static constexpr ECOLOR kPaper = ERgb(0xF4, 0xF1, 0xEA);
  CeFontStore fonts_;
  std::unique_ptr<CeWnd> root_;
  std::vector<std::unique_ptr<CeButton>> buttons_;
};

// How far apart two colours must lie to be told apart at a glance (RGB
// distance, as the board cursors' test measures it).
constexpr double kColoursApart = 80.0;
double ColourDistance(ECOLOR a, ECOLOR b) {
  const double r = static_cast<double>(ERed(a)) - static_cast<double>(ERed(b));
  const double g = static_cast<double>(EGreen(a)) - static_cast<double>(EGreen(b));
  const double bl = static_cast<double>(EBlue(a)) - static_cast<double>(EBlue(b));
  return std::sqrt(r * r + g * g + bl * bl);
}

// A run of text in a picture's SVG source: the glyphs of one <text> or
// <tspan> with the fill and the stroke it is drawn in ("none" for none), as
// the element has them or inherits them from the groups around it.
struct SArtText {
  std::string glyphs;
  std::string fill;
  std::string stroke;
};

// The value of an attribute in an element's opening tag (with a space in
// front of its first attribute), from the attribute itself or from its
// "style"; null when the element gives none. Attributes are found by hand:
// a regular expression per tag makes the walk over every picture slow.
std::optional<std::string> ArtAttribute(const std::string& tag, const std::string& name) {
  for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    const char before = at > 0 ? tag[at - 1] : ' ';
    size_t after = tag.find_first_not_of(" \t\r\n", at + name.size());
    if (after == std::string::npos) break;
    if (std::isspace(static_cast<unsigned char>(before)) && tag[after] == '=') {
      const size_t open = tag.find('"', after);
      const size_t close = open == std::string::npos ? open : tag.find('"', open + 1);
      if (close != std::string::npos) return tag.substr(open + 1, close - open - 1);
    } else if ((before == '"' || before == ';' || before == ' ') && tag[after] == ':') {
      const size_t start = tag.find_first_not_of(" ", after + 1);
      const size_t end = tag.find_first_of(";\"", start);
      if (start != std::string::npos && end != std::string::npos) {
        std::string value = tag.substr(start, end - start);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        return value;
      }
    }
  }
  return std::nullopt;
}

// The texts an SVG picture draws (comments and declarations skipped). SVG
// fills a text black unless told otherwise and strokes it with nothing.
std::vector<SArtText> ArtTexts(const std::string& svg) {
  struct Open {
    std::string name;
    std::string fill;
    std::string stroke;
  };
  std::vector<Open> open{{"", "#000000", "none"}};
  std::vector<SArtText> texts;
  size_t at = 0;
  while (at < svg.size()) {
    const size_t tag = svg.find('<', at);
    const std::string between = svg.substr(at, tag == std::string::npos ? std::string::npos : tag - at);
    const bool inText = open.back().name == "text" || open.back().name == "tspan";
    if (inText && between.find_first_not_of(" \t\r\n") != std::string::npos) {
      texts.push_back(SArtText{between, open.back().fill, open.back().stroke});
    }
    if (tag == std::string::npos) break;
    if (svg.compare(tag, 4, "<!--") == 0) {
      const size_t end = svg.find("-->", tag);
      at = end == std::string::npos ? svg.size() : end + 3;
      continue;
    }
    const size_t end = svg.find('>', tag);
    if (end == std::string::npos) break;
    const std::string body = svg.substr(tag + 1, end - tag - 1);
    at = end + 1;
    if (body.empty() || body[0] == '?' || body[0] == '!') continue;
    if (body[0] == '/') {
      if (open.size() > 1) open.pop_back();
      continue;
    }
    Open element{body.substr(0, body.find_first_of(" \t\r\n/")), open.back().fill, open.back().stroke};
    const std::string attributes = " " + body;
    if (auto fill = ArtAttribute(attributes, "fill")) element.fill = *fill;
    if (auto stroke = ArtAttribute(attributes, "stroke")) element.stroke = *stroke;
    if (body.back() != '/') open.push_back(element);
  }
  return texts;
}

// A colour an SVG names as #RRGGBB or #RGB; none for anything else.
std::optional<ECOLOR> ArtColour(const std::string& value) {
  std::string hex = value.size() == 4 && value[0] == '#'
                        ? std::string{'#', value[1], value[1], value[2], value[2], value[3], value[3]}
                        : value;
  if (hex.size() != 7 || hex[0] != '#' || hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
    return std::nullopt;
  }
  const auto rgb = static_cast<uint32_t>(std::strtoul(hex.c_str() + 1, nullptr, 16));
  return ERgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Relative luminance of a pixel and the contrast ratio of two (1 to 21).
double Luminance(ECOLOR c) {
  auto channel = [](uint32_t v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(ERed(c)) + 0.7152 * channel(EGreen(c)) + 0.0722 * channel(EBlue(c));
}
double Contrast(ECOLOR a, ECOLOR b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(ShippedTrainingLayoutsTest, SectionsKeysAndPicturesArePresent) {
  int pictures = 0;
  for (const auto& [name, keys] : kSections) {
    const SIniSectionInfo* section = shell_.FindSection(name.c_str());
    ASSERT_NE(section, nullptr) << name;
    for (const char* key : keys) EXPECT_NE(section->GetValue(key), nullptr) << name << "." << key;
    for (const char* key : {"rel_ID", "pres_ID", "dis_ID", "app_ID", "image", "main_backRCID", "back", "tick_img",
                            "all_done_item_img", "lev_dif_back_img", "lev_dif_item_img", "lev_dif_item2_img",
                            "progress_back", "progress_img", "back_img", "point_img", "dot_img", "status1_img",
                            "status2_img", "status3_img", "status4_img", "status5_img", "status6_img", "mg_back_top_img",
                            "mg_back_cent_img", "mg_back_bott_img",
                            "mark_game_v_img", "mark_game_medal_img", "mark_game_l_img"}) {
      int32_t values[4] = {};
      if (!section->GetInt4(key, values) && !(values[0] = static_cast<int32_t>(section->GetUInt(key, 0)))) continue;
      if (values[0] == 0) continue;
      CeGLSprite sprite;
      EXPECT_EQ(sprite.LoadFromResource(&archives_["Shell_R_480x800.erc"], static_cast<uint32_t>(values[0])), 0)
          << name << "." << key;
      ++pictures;
    }
  }
  EXPECT_GT(pictures, 25);
  // The week starts on Sunday here: its label is "day_100".
  EXPECT_STREQ(shell_.FindSection("calendar_wnd")->GetValue("day_100"), "Sun");
  EXPECT_GE(shell_.FindSection("interesting_facts")->GetInt("count", 0), 20);
}

TEST_F(ShippedTrainingLayoutsTest, ShownTextsHaveEnglishEntriesTakingTheScreensValues) {
  CeKestroLocalizer english;
  ASSERT_NO_FATAL_FAILURE(LoadEnglish(&english));

  // Formats and the values the screens hand them; every other text takes none.
  const std::map<std::string, std::vector<std::string>> formats = {
      {"b_train_wnd.train_in_progress", {"%d", "%d"}}, {"b_train_difficulty_text.text", {"%ls"}},
      {"b_train_results_text.text", {"%ls", "%ls"}},   {"b_train_blocked_game_text.text", {"%d"}},
      {"calendar_trainer_info.1_value", {"%d", "%ls", "%d"}}, {"calendar_trainer_info.2_value", {"%d"}},
      {"int_fact_num_txt.text", {"%d"}}, {"b_train2_wnd.train_in_progress", {"%d", "%d"}},
      {"awards_list_game_btn.text", {"%ls"}},
      {"b_mark_progress_txt.text", {"%d"}}, {"b_mark_status_txt.text", {"%ls"}},
  };
  int texts = 0;
  for (const auto& [name, keys] : kSections) {
    const SIniSectionInfo* section = shell_.FindSection(name.c_str());
    ASSERT_NE(section, nullptr);
    const char* key = nullptr;
    const char* value = nullptr;
    for (int offset = 0; (offset = section->EnumKeys(&key, &value, offset)) != -1;) {
      const std::string k = key;
      const bool weekday = k.rfind("day_", 0) == 0 && k.find("rect") == std::string::npos;
      const bool fact = name == "interesting_facts" && k != "count";
      const bool shown = k == "text" || k == "head_text" || k.find("_value") != std::string::npos ||
                         k.rfind("train_in_", 0) == 0 || k.rfind("dif_", 0) == 0 || k.rfind("month_", 0) == 0 ||
                         weekday || fact || k == "publish_bm_to_web" || k == "publish_brain_power_to_web" ||
                         k == "lev_lock_text" || k == "index_text" || k == "index_text_na" ||
                         (k.rfind("status", 0) == 0 && (k.find("_name") != std::string::npos ||
                                                        k.find("_text") != std::string::npos));
      // "^" marks a literal text (an empty caption the screen fills in).
      if (!shown || value[0] == '\0' || value[0] == '^') continue;
      const std::string languageKey = KeyOfValue(value);
      if (languageKey.empty()) continue;
      CString text;
      ASSERT_TRUE(english.GetTable().Find(Utf8ToCString(languageKey.c_str()), &text))
          << name << "." << k << ": \"" << value << '"';
      auto expected = formats.find(name + "." + k);
      EXPECT_EQ(Conversions(CUtf8String(text).GetText()),
                expected == formats.end() ? std::vector<std::string>{} : expected->second)
          << name << "." << k;
      ++texts;
    }
  }
  EXPECT_GT(texts, 60);
}

// A locked game tells how many level-ups it still needs, often just one: its
// texts must read right with a count of one ("1 more level-ups" does not).
TEST_F(ShippedTrainingLayoutsTest, LockedGameTextsReadRightWithOneLevelUpLeft) {
  CeKestroLocalizer english;
  ASSERT_NO_FATAL_FAILURE(LoadEnglish(&english));
  for (const char* key : {"bt_blocked", "bt2_locked_text"}) {
    CString text;
    ASSERT_TRUE(english.GetTable().Find(Utf8ToCString(key), &text)) << key;
    text.Replace(L"%d", L"1");
    text.Replace(L"@TIMES", L"1");
    const std::wstring shown = text.GetString();
    EXPECT_NE(shown.find(L'1'), std::wstring::npos) << key;
    EXPECT_FALSE(std::regex_search(shown, std::wregex(L"\\b1 (more )?[A-Za-z-]+s\\b"))) << CUtf8String(text).GetText();
  }
}

// Every list names games of the registry, each with a point table; the
// status bands cover every mark; once every game is in, every game has a
// point table.
TEST_F(ShippedTrainingLayoutsTest, AssessmentListsNameRegisteredGamesWithPointTables) {
  // The registry lists the variants of the games in the build; each
  // variant's section (in its game's layout) names its game id.
  CeIniParser games;
  LoadLayouts("Games_R_480x800.erc", &games);
  const SIniSectionInfo* registry = games.FindSection("mini_games");
  ASSERT_NE(registry, nullptr);
  std::set<int32_t> registered;
  for (const auto& [name, variant] : RegisteredVariants(games)) {
    ASSERT_NE(variant, nullptr) << name;
    registered.insert(variant->GetInt("ID", 0));
  }
  ASSERT_FALSE(registered.empty());

  const SIniSectionInfo* lists = shell_.FindSection("b_mark_lists");
  const SIniSectionInfo* tables = shell_.FindSection("b_mark_pnt_tables");
  ASSERT_NE(lists, nullptr);
  ASSERT_NE(tables, nullptr);
  const int32_t count = lists->GetInt("list_count", 0);
  ASSERT_GE(count, 1);
  bool fixedList = false;
  for (int32_t number = 1; number <= count; ++number) {
    const std::string name = std::to_string(number) + "_list";
    efcArray<int32_t, int32_t> entries;
    ASSERT_TRUE(lists->GetIntList(name.c_str(), &entries)) << name;
    ASSERT_GE(entries.GetSize(), 2) << name;
    fixedList = fixedList || entries[0] == 0;
    for (int32_t i = 1; i < entries.GetSize(); ++i) {
      const int32_t gameId = entries[0] == 0 ? entries[i] / 10 : entries[i];
      EXPECT_TRUE(registered.count(gameId)) << name << " names game " << gameId << ", not in the registry";
      efcArray<efcPoint, const efcPoint&> points;
      EXPECT_TRUE(tables->GetPointList(std::to_string(gameId).c_str(), &points) && points.GetSize() >= 2)
          << "no point table for game " << gameId;
      for (int32_t p = 1; p < points.GetSize(); ++p) EXPECT_LT(points[p - 1].x, points[p].x) << gameId;
    }
  }
  EXPECT_TRUE(fixedList) << "at least one list of fixed variants";
  // With all twelve games in, none may lack a point table.
  if (registered.size() == 12) {
    for (int32_t gameId : registered) {
      EXPECT_NE(tables->GetValue(std::to_string(gameId).c_str()), nullptr) << "no point table for game " << gameId;
    }
  }
  // The bands cover every mark 0..100.
  const SIniSectionInfo* screen = shell_.FindSection("b_mark_wnd");
  for (int32_t mark = 0; mark <= 100; ++mark) EXPECT_GT(FindStatusBand(screen, mark), 0) << mark;
}

// The captions the screens write into the game list's buttons and the
// calendar's day buttons: in the section's font, and readable on the card
// in every look the list gives them (the chosen game is pressed and, while
// the list has the keys, focused too), a muted locked game's too.
TEST_F(ShippedTrainingControlsTest, CaptionsTheScreensSetAreReadableOnTheirCards) {
  struct Case {
    const char* section;
    int32_t state;
    bool focused;
    double minimum;
  } cases[] = {
      {"b_train_game_btn", CE_BS_NORMAL, false, 4.5},
      {"b_train_game_btn", CE_BS_PRESSED, false, 4.5},
      {"b_train_game_btn", CE_BS_PRESSED, true, 4.5},
      {"b_train_done_game_btn", CE_BS_NORMAL, false, 4.5},
      {"b_train_done_game_btn", CE_BS_PRESSED, true, 4.5},
      // A locked game's muted name is still read: which game opens next.
      {"b_train_blocked_game_btn", CE_BS_NORMAL, false, 4.5},
      {"b_train_blocked_game_btn", CE_BS_PRESSED, true, 4.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " state " + std::to_string(c.state) +
                 (c.focused ? " focused" : ""));
    CeButton* button = Button(c.section);
    ASSERT_NE(button, nullptr);
    button->SetText(L"Matches", -1);
    CeText* caption = button->GetCaption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->m_nFontCode & 0xFFF,
              static_cast<int32_t>(shell_.FindSection(c.section)->GetUInt("text_font", 0) & 0xFFF));
    button->SetState(c.state, 0);
    if (c.focused) SetFocus(button);
    Frame();
    // The card's fill is the commonest colour under the caption; the ink
    // is the pixel farthest from it.
    const efcRect& r = caption->m_rcWnd;
    ASSERT_GT(r.right, r.left);
    std::map<ECOLOR, int> counts;
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) ++counts[Pixel(x, y)];
    }
    const ECOLOR fill =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
          return a.second < b.second;
        })->first;
    double best = 1.0;
    for (const auto& [colour, count] : counts) best = std::max(best, Contrast(colour, fill));
    EXPECT_GE(best, c.minimum);
    SetFocus(nullptr);
    buttons_.clear();
  }
  // The day buttons' captions take their section's font too.
  CeButton* day = Button("calendar_day_btn");
  ASSERT_NE(day, nullptr);
  day->SetText(L"14", -1);
  ASSERT_NE(day->GetCaption(), nullptr);
  EXPECT_EQ(day->GetCaption()->m_nFontCode,
            static_cast<int32_t>(shell_.FindSection("calendar_day_btn")->GetUInt("text_font", 0)));
}

// A chosen look and the keyboard's focus ring are never taken for each other:
// wherever the focus is, a player on the keys must tell the control Return
// presses from the chosen game row, list mode or player's row. The ring's
// colour is what focusing an unchosen button changes most along its edge (a
// focus picture may fill the button too). No pixel of a chosen look comes
// near it; where the chosen item can hold the focus (a row), the ring shows
// over it as fully as over an unchosen one, and the chosen look still shows
// under the ring.
TEST_F(ShippedTrainingControlsTest, AChosenLookIsNeverTakenForTheFocusRing) {
  auto count = [](const std::vector<ECOLOR>& pixels, auto&& near) {
    return std::count_if(pixels.begin(), pixels.end(), near);
  };
  // The pixels of a mark the row lays beside its button (an image section).
  auto markLook = [&](const char* section) {
    std::vector<ECOLOR> pixels;
    Screen()->FillRect(nullptr, kPaper);
    auto image = std::make_unique<CeImage>();
    if (image->LoadLayout(1, nullptr, root_.get(), 0, shell_.FindSection(section)) != 0) return pixels;
    Frame();
    const efcRect r = image->m_rcWnd;
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  };
  struct Case {
    const char* section;
    int32_t chosen;          // the state that shows the choice
    bool focusedWhenChosen;  // the chosen item can hold the focus
    const char* mark;        // a mark of its own the row shows (the loaded player's), or null
  } cases[] = {
      {"b_train_game_btn", CE_BS_PRESSED, true, nullptr},
      {"b_train_done_game_btn", CE_BS_PRESSED, true, nullptr},
      {"b_train_blocked_game_btn", CE_BS_PRESSED, true, nullptr},
      {"highscores_7day_mode_btn", CE_BS_DISABLED, false, nullptr},
      {"highscores_all_day_mode_btn", CE_BS_DISABLED, false, nullptr},
      {"profile_top_btn", CE_BS_PRESSED, true, "profile_cur_marker_img"},
      {"profile_cent_btn", CE_BS_PRESSED, true, "profile_cur_marker_img"},
      {"profile_bott_btn", CE_BS_PRESSED, true, "profile_cur_marker_img"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    std::vector<bool> edge;
    const std::vector<ECOLOR> plain = ButtonLook(c.section, CE_BS_NORMAL, false, &edge);
    const std::vector<ECOLOR> focused = ButtonLook(c.section, CE_BS_NORMAL, true);
    ASSERT_FALSE(plain.empty());
    ASSERT_EQ(plain.size(), focused.size());
    const std::optional<ECOLOR> measured = RingColour(plain, focused, edge);
    ASSERT_TRUE(measured.has_value()) << "the focus does not show";
    const ECOLOR ring = *measured;
    auto onRing = [&](ECOLOR p) { return ColourDistance(p, ring) <= kColoursApart; };
    const auto ringPixels = count(focused, onRing);
    EXPECT_GT(ringPixels, 200) << "a ring of 0x" << std::hex << ring;

    const std::vector<ECOLOR> chosen = ButtonLook(c.section, c.chosen, false);
    EXPECT_EQ(count(chosen, onRing), 0) << "the chosen look wears the ring's colour 0x" << std::hex << ring;
    if (c.mark != nullptr) {
      const std::vector<ECOLOR> mark = markLook(c.mark);
      ASSERT_FALSE(mark.empty()) << c.mark;
      EXPECT_EQ(count(mark, onRing), 0) << c.mark << " wears the ring's colour 0x" << std::hex << ring;
    }
    if (!c.focusedWhenChosen) continue;
    const std::vector<ECOLOR> both = ButtonLook(c.section, c.chosen, true);
    ASSERT_EQ(both.size(), focused.size());
    EXPECT_GE(count(both, onRing), ringPixels * 9 / 10) << "the ring is hidden on the chosen item";
    size_t marks = 0;
    for (size_t i = 0; i < both.size(); ++i) marks += ColourDistance(both[i], focused[i]) > kColoursApart ? 1 : 0;
    EXPECT_GE(marks * 50, both.size()) << "the ring hides the choice";
  }
}

// A text in the ring's colour reads as the control the keys act on (the
// best three's new row did). No font code a shipped layout names, in a
// control's section or a message's row, draws its text near that colour,
// and nor does a focused button's caption (entry 1 of its font, which the
// button picks itself while it holds the focus): amber reads on no ground
// of ours.
TEST_F(ShippedTrainingControlsTest, NoLayoutDrawsATextInTheFocusRingsColour) {
  const std::optional<ECOLOR> ring = FocusRing();
  ASSERT_TRUE(ring.has_value()) << "the focus does not show";
  // The fonts the start defines beside the fixture's.
  const std::pair<uint32_t, const char*> kMoreFonts[] = {
      {0x81, "font_vbutton"}, {0x82, "font_vtab"},          {0x83, "font_vtext"}, {5, "font_numbers"},
      {9, "font_numbers_small"}, {11, "font_timer"}, {12, "font_numbers_sudoku"}};
  for (const auto& [id, name] : kMoreFonts) ASSERT_EQ(fonts_.DefineFont(id, shell_.FindSection(name), 1), 0) << name;

  // Each code with the first place that names it: keys naming a font (not
  // the font definitions' own keys, nor the scale of vector fonts) and the
  // font of a message's text rows.
  CeIniParser games;
  LoadLayouts("Games_R_480x800.erc", &games);
  std::map<uint32_t, std::string> codes;
  ForEachKey({&shell_, &games}, [&](const SIniSectionInfo& section, const char* key, const char* value) {
    std::string name = key;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string place = std::string(section.name) + "." + key;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, "_type") == 0) {
      int32_t item[8] = {};
      if (section.GetInt8(key, item) && item[0] == 1) codes.emplace(static_cast<uint32_t>(item[6]), place);
    } else if (name.find("font") != std::string::npos && name.rfind("font0_", 0) != 0 && name != "scale_fonts") {
      codes.emplace(static_cast<uint32_t>(std::strtoul(value, nullptr, 0)), place);
    }
  });
  ASSERT_TRUE(codes.count(games.FindSection("trainer_msg_best_scores")->GetUInt("highlight_new_score_font", 0)))
      << "the best three's new row is among the codes looked at";

  // Each code as named and in its focused form.
  std::map<uint32_t, std::string> drawn = codes;
  for (const auto& [code, place] : codes) drawn.emplace((code & ~0xF000u) | 0x1000u, place + " (focused)");
  for (const auto& [code, place] : drawn) {
    SCOPED_TRACE(place);
    Screen()->FillRect(nullptr, kPaper);
    auto text = std::make_unique<CeText>();
    const efcRect area{0, 0, 300, 60};
    ASSERT_EQ(text->Create(1, area, root_.get(), 0, L"Ann 367", static_cast<int32_t>(code), CE_ALIGN_LEFT, 0), 0);
    Frame();
    int32_t inked = 0;
    int32_t amber = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x) {
        inked += Pixel(x, y) != kPaper;
        amber += ColourDistance(Pixel(x, y), *ring) <= kColoursApart;
      }
    }
    EXPECT_EQ(amber, 0) << "font code 0x" << std::hex << code << " draws in the ring's colour 0x" << *ring;
    // A code no font answers draws nothing, and so proves nothing.
    if ((code & 0xFF) != 0) {
      EXPECT_GT(inked, 0) << "font code 0x" << std::hex << code << " draws nothing";
    }
  }
}

// The reader of the pictures' texts below sees what SVG draws: a colour
// inherited from a group, a <tspan>'s own colour inside its <text>, a
// colour given by "style", SVG's black where none is given, and nothing of
// a comment.
TEST(ArtTextsTest, ReadsEachRunInTheColourItIsDrawnIn) {
  const std::string svg =
      "<!-- <text fill=\"#E69F00\">x</text> -->\n"
      "<svg><g font-size=\"9\" fill=\"#112233\"><rect fill=\"#FFFFFF\"/><text x=\"1\">12</text></g>"
      "<text fill=\"#FFFFFF\" stroke=\"#445566\">=<tspan fill=\"#E69F00\">?</tspan></text>"
      "<text style=\"font-weight:bold;fill:#abc\">7</text><text>8</text></svg>";
  const std::vector<SArtText> texts = ArtTexts(svg);
  struct Run {
    const char* glyphs;
    const char* fill;
    const char* stroke;
  } expected[] = {{"12", "#112233", "none"}, {"=", "#FFFFFF", "#445566"}, {"?", "#E69F00", "#445566"},
                  {"7", "#abc", "none"},     {"8", "#000000", "none"}};
  ASSERT_EQ(texts.size(), std::size(expected));
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(expected[i].glyphs);
    EXPECT_EQ(texts[i].glyphs, expected[i].glyphs);
    EXPECT_EQ(texts[i].fill, expected[i].fill);
    EXPECT_EQ(texts[i].stroke, expected[i].stroke);
  }
  EXPECT_EQ(ArtColour("#abc"), ArtColour("#AABBCC"));
  EXPECT_FALSE(ArtColour("white").has_value());
}

// A digit, a letter or a sign a picture draws is text as much as a font's
// (CC's "?" still to type was drawn in amber), and in the ring's colour it
// reads as the control the keys act on. No text of any picture's source
// comes near that colour, in its fill or its stroke; the palette's wrong
// orange is a signal of its own, as above. A colour this check cannot read
// fails it, so that no picture's text goes unseen.
TEST_F(ShippedTrainingControlsTest, NoPictureDrawsATextInTheFocusRingsColour) {
  const std::optional<ECOLOR> ring = FocusRing();
  ASSERT_TRUE(ring.has_value()) << "the focus does not show";
  constexpr ECOLOR kWrong = ERgb(0xD5, 0x5E, 0x00);
  int pictures = 0;
  int texts = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TOVALI_ART_SOURCE_DIR)) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::vector<SArtText> found = ArtTexts(svg);
    pictures += found.empty() ? 0 : 1;
    for (const SArtText& text : found) {
      const std::string place = entry.path().lexically_relative(TOVALI_ART_SOURCE_DIR).string() + " \"" +
                                text.glyphs + "\"";
      for (const std::string& colour : {text.fill, text.stroke}) {
        if (colour == "none") continue;
        ++texts;
        const std::optional<ECOLOR> drawn = ArtColour(colour);
        ASSERT_TRUE(drawn.has_value()) << place << " is drawn in " << colour << ", a colour not read here";
        if (*drawn == kWrong) continue;
        EXPECT_GT(ColourDistance(*drawn, *ring), kColoursApart)
            << place << " is drawn in " << colour << ", near the ring's colour 0x" << std::hex << *ring;
      }
    }
  }
  EXPECT_GE(pictures, 20) << "the glyph strips, the logos and the boards' pictures that hold text";
  EXPECT_GE(texts, 200);
}

// Words drawn into a picture are out of the check mode's reach; each reads
// at 4.5:1 on the ground the picture gives it. The diplomas' lines under the
// player's name were a pale grey at 2.9:1 on the white card, the name entry
// keyboard's "space" 4.1:1 on its pale key.
TEST(ArtWordsTest, EveryWordReadsOnItsGround) {
  const struct {
    const char* picture;
    const char* only;  // the one word held, or nullptr for every word
    ECOLOR ground;
  } cases[] = {
      {"diploma/bt_diploma.svg", nullptr, ERgb(0xFF, 0xFF, 0xFF)},
      {"diploma/bm_diploma.svg", nullptr, ERgb(0xFF, 0xFF, 0xFF)},
      {"name_entry/kb_lower.svg", "space", ERgb(0xD6, 0xEC, 0xEE)},
      {"name_entry/kb_upper.svg", "space", ERgb(0xD6, 0xEC, 0xEE)},
  };
  for (const auto& art : cases) {
    std::ifstream file(std::filesystem::path(TOVALI_ART_SOURCE_DIR) / art.picture, std::ios::binary);
    ASSERT_TRUE(file) << art.picture;
    const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int held = 0;
    for (const SArtText& text : ArtTexts(svg)) {
      if (art.only != nullptr && text.glyphs != art.only) continue;
      ++held;
      const std::optional<ECOLOR> drawn = ArtColour(text.fill);
      ASSERT_TRUE(drawn.has_value()) << art.picture << " \"" << text.glyphs << "\"";
      EXPECT_GE(ContrastRatio(*drawn, art.ground), 4.5) << art.picture << " \"" << text.glyphs << "\" in " << text.fill;
    }
    EXPECT_GE(held, 1) << art.picture;
  }
}

// An outline, a frame or a graph's point in the ring's colour reads as a
// second focus (the mini-map's view mark and the history graph's points
// did). No colour a shipped layout gives for drawing, and no marker it
// names for a graph's points, comes near the ring; only the ring's own
// colours take it: the frame a list draws while it holds the focus and the
// volume scale's focus. The palette's wrong orange is a signal of its own
// (a wrong move's flash, the player's figure against the blue one), and the
// fonts' colours are texts, which the check above holds.
TEST_F(ShippedTrainingControlsTest, NoLayoutDrawsAnOutlineOrAPointInTheFocusRingsColour) {
  const std::optional<ECOLOR> ring = FocusRing();
  ASSERT_TRUE(ring.has_value()) << "the focus does not show";
  const std::set<std::string> kTheRingsOwn = {"scroller_wnd_select_color", "volume_focus_color"};
  constexpr ECOLOR kWrong = ERgb(0xD5, 0x5E, 0x00);
  CeIniParser games;
  LoadLayouts("Games_R_480x800.erc", &games);
  const std::pair<CeIniParser*, const char*> layouts[] = {{&shell_, "Shell_R_480x800.erc"},
                                                          {&games, "Games_R_480x800.erc"}};
  int colours = 0;
  int points = 0;
  for (const auto& layout : layouts) {
    // Named, not bound: a lambda may not take a structured binding (C++17).
    const auto archive = layout.second;
    ForEachKey({layout.first}, [&](const SIniSectionInfo& section, const char* key, const char*) {
      std::string name = key;
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      const std::string place = std::string(section.name) + "." + key;
      uint32_t colour = 0;
      const bool isColour = name.size() > 5 && name.compare(name.size() - 5, 5, "color") == 0;
      if (isColour && kTheRingsOwn.count(name) == 0 && name.rfind("font0_", 0) != 0 &&
          section.GetColor(key, &colour) && (colour & 0xFFFFFF) != kWrong) {
        ++colours;
        EXPECT_GT(ColourDistance(colour & 0xFFFFFF, *ring), kColoursApart)
            << place << " draws in the ring's colour 0x" << std::hex << *ring;
      }
      if (name != "point_img" && name != "dot_img") return;
      int32_t picture[4] = {};
      ASSERT_TRUE(section.GetInt4(key, picture)) << place;
      CeGLSprite sprite;
      ASSERT_EQ(sprite.LoadFromResource(&archives_[archive], static_cast<uint32_t>(picture[0])), 0) << place;
      int32_t width = 0;
      int32_t height = 0;
      sprite.GetSize(0, &width, &height);
      Screen()->FillRect(nullptr, kPaper);
      sprite.Draw(Screen(), 0, 0, 0, nullptr, EFX_COLORKEY);
      int32_t near = 0;
      for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) near += ColourDistance(Pixel(x, y), *ring) <= kColoursApart;
      }
      ++points;
      EXPECT_EQ(near, 0) << place << " marks a point in the ring's colour 0x" << std::hex << *ring;
    });
  }
  EXPECT_GE(colours, 50) << "the drawing colours of every screen and game";
  EXPECT_EQ(points, 3) << "the history graph's, the index graph's and the month graph's points";
}

// Every button of the two screens is drawn at the width its layout asks (a
// stretching picture may add less than one of its middle tiles) and inside
// the screen.
TEST_F(ShippedTrainingControlsTest, ButtonsAreDrawnWhereTheLayoutPutsThem) {
  int stretched = 0;
  for (const auto& [name, keys] : kSections) {
    const SIniSectionInfo* section = shell_.FindSection(name.c_str());
    efcRect asked{};
    if (section == nullptr || section->GetValue("rel_ID") == nullptr ||
        !section->GetRect("rect", &asked)) {
      continue;
    }
    CeButton* button = Button(name.c_str());
    ASSERT_NE(button, nullptr) << name;
    EXPECT_LE(button->m_rcWnd.right, kScreenWidth) << name;
    if (button->m_nSizedState < 0) continue;
    ++stretched;
    EXPECT_GE(button->GetWidth(), asked.right - asked.left) << name;
    EXPECT_LT(button->GetWidth(), asked.right - asked.left + 8) << name;
  }
  EXPECT_GE(stretched, 10) << "the tabs and the start buttons stretch";
}

// The count of a day's trainings is drawn within the day's cell, even with
// two digits.
TEST_F(ShippedTrainingControlsTest, TheCalendarCountStaysInsideItsDayCell) {
  const SIniSectionInfo* calendar = shell_.FindSection("calendar_wnd");
  efcRect cell{};
  efcRect count{};
  ASSERT_TRUE(calendar->GetRect("day_rect", &cell));
  ASSERT_TRUE(calendar->GetRect("tr_count_rect", &count));
  const int32_t width = cell.right - cell.left;
  const int32_t height = cell.bottom - cell.top;
  EXPECT_GE(count.left, 0);
  EXPECT_GE(count.top, 0);
  EXPECT_LE(count.right, width)
      << "the count's rectangle is erased and redrawn: it must not reach the next cell";
  EXPECT_LE(count.bottom, height);
  CeGLFont* font = fonts_.GetFont(calendar->GetUInt("tr_count_FontID", 0), 1);
  ASSERT_NE(font, nullptr);
  const int32_t textWidth = font->GetTextWidth(L"12", 2);
  const int32_t textHeight = font->GetGlyphHeight();
  const int32_t centre = (count.left + count.right) / 2;
  EXPECT_GE(centre - textWidth / 2, 0);
  EXPECT_LE(centre + (textWidth + 1) / 2, width);
  EXPECT_LE(count.top + textHeight, height);
}

// The second form's texts fit their places: the graph's heading (with no
// value yet, and with a three-digit one) within its rectangle, and the
// caption a card's button puts over the card clear of what the card draws
// (its level, the lock's words, the marks).
TEST_F(ShippedTrainingControlsTest, TheSecondFormsTextsFitTheirPlaces) {
  CeKestroLocalizer english;
  void* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(archives_["languages.erc"].LoadByName("EN_TXT", "TXT", &buffer, &size), 1);
  ASSERT_EQ(english.ParseLanguageText(buffer, static_cast<int32_t>(size) + 2), 1);
  const auto translated = [&](const SIniSectionInfo* section, const char* key) {
    CString text;
    english.GetTable().Find(Utf8ToCString(section->GetValue(key)), &text);
    return text;
  };

  const SIniSectionInfo* graph = shell_.FindSection("b_train_index_graphic");
  efcRect heading{};
  ASSERT_TRUE(graph->GetRect("index_text_rect", &heading));
  CeGLFont* font = fonts_.GetFont(graph->GetUInt("index_text_font_id", 0), 1);
  ASSERT_NE(font, nullptr);
  CString valued = translated(graph, "index_text");
  valued.Replace(L"@VALUE", L"100");
  for (const CString& text : {translated(graph, "index_text_na"), valued}) {
    int32_t width = 0;
    font->GetTextWidth(text.GetString(), &width);
    EXPECT_LE(width, heading.right - heading.left) << CUtf8String(text).GetText();
  }

  const SIniSectionInfo* screen = shell_.FindSection("b_train2_wnd");
  CeButton* card = Button("b_train_game_cent_btn");
  ASSERT_NE(card, nullptr);
  for (const wchar_t* name : {L"Geometry", L"Matches", L"CC"}) {
    card->SetText(name, -1);
    ASSERT_NE(card->GetCaption(), nullptr);
    const efcRect caption = card->GetCaption()->m_rcWnd;
    for (const char* key : {"lev_lock_rect", "lev_dif_text_rect", "lev_dif_back_rect", "lev_done_rect",
                            "mark_game_l_rect", "mark_game_v_rect", "mark_game_medal_rect", "mg_icon_rect"}) {
      efcRect drawn{};
      ASSERT_TRUE(screen->GetRect(key, &drawn)) << key;
      const bool apart = caption.right <= drawn.left || drawn.right <= caption.left ||
                         caption.bottom <= drawn.top || drawn.bottom <= caption.top;
      EXPECT_TRUE(apart) << CUtf8String(CString(name)).GetText() << " over " << key << ": caption " << caption.left
                         << "," << caption.top << "," << caption.right << "," << caption.bottom;
    }
    // "Opens later" ends inside the card, before the lock.
    CString later = translated(screen, "lev_lock_text");
    efcRect lock{};
    ASSERT_TRUE(screen->GetRect("lev_lock_rect", &lock));
    CeGLFont* lockFont = fonts_.GetFont(screen->GetUInt("lev_lock_font_id", 0), 1);
    ASSERT_NE(lockFont, nullptr);
    int32_t width = 0;
    lockFont->GetTextWidth(later.GetString(), &width);
    EXPECT_LE(width, lock.right - lock.left);
  }
}

// Every game of the registry has a start-of-day hint, and every hint a text.
TEST_F(ShippedTrainingLayoutsTest, EveryRegisteredGameHasAHintWithAnEnglishText) {
  CeIniParser games;
  LoadLayouts("Games_R_480x800.erc", &games);
  const SIniSectionInfo* registry = games.FindSection("mini_games");
  const SIniSectionInfo* hints = games.FindSection("hints_for_games");
  ASSERT_NE(registry, nullptr);
  ASSERT_NE(hints, nullptr);
  CeKestroLocalizer english;
  void* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(archives_["languages.erc"].LoadByName("EN_TXT", "TXT", &buffer, &size), 1);
  ASSERT_EQ(english.ParseLanguageText(buffer, static_cast<int32_t>(size) + 2), 1);
  std::map<int32_t, int32_t> textOf;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = 0; (offset = hints->EnumKeys(&key, &value, offset)) != -1;) {
    int32_t pair[2] = {0, -1};
    if (std::string(key).rfind("id", 0) == 0 && ReadIntegers(value, pair, 2)) textOf.emplace(pair[0], pair[1]);
  }
  for (int offset = 0; (offset = registry->EnumKeys(&key, &value, offset)) != -1;) {
    if (std::string(key) != "game") continue;
    const int32_t id = games.FindSection(value)->GetInt("ID", 0);
    ASSERT_TRUE(textOf.count(id)) << "no hint for game " << id;
    const char* text = hints->GetValue((std::to_string(textOf[id]) + "_text").c_str());
    ASSERT_NE(text, nullptr) << id;
    CString english_text;
    EXPECT_TRUE(english.GetTable().Find(Utf8ToCString(text), &english_text)) << text;
  }
}

// The second form comes up from its shipped file with the shipped pictures:
// its index graph panel heads the column (no game registry here, so no
// cards).
TEST_F(ShippedTrainingLayoutsTest, TheSecondFormBuildsFromItsShippedFile) {
  const std::string path = LayoutsResDir() + "Shell_R_480x800.erc";
  ASSERT_GE(GetAppContext().m_Resource.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0), 0);
  LoadLayouts("Shell_R_480x800.erc", &GetShellIni());
  void* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(archives_["Shell_R_480x800.erc"].LoadByName("TRAINING2_LAYOUT", "INI", &buffer, &size), 1);
  ASSERT_GE(GetShellIni().AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", 3), 0);
  GetShellIni().LinkParents(-1);
  ASSERT_GE(GetAppContext().m_Profile.NewFile(1, -1), 0);
  CeWnd root;
  root.Create(0, efcRect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0);
  {
    CBrainTrain2MenuWnd screen;
    ASSERT_EQ(screen.Create(IDM_BRAIN_TRAIN, efcRect{0, 96, 480, 800}, &root, 0), 0);
    CeWnd* graph = screen.Scroller().FindItemById(IDC_BT_INDEX_IMAGE);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetWidth(), 408);
    EXPECT_EQ(graph->GetHeight(), 224);
    EXPECT_FALSE(screen.GetIndexGraph().history);
  }
  GetShellIni().FreeAll();
  GetAppContext().m_Profile.FreeAll();
}

}  // namespace

// Every variant's logo and icon fit the slots they are drawn in: the logo
// the training screen's beside the level and lock texts and the pause
// card's, the icon a second-form card's beside the game's name and its
// level or lock line. A larger one would be cut at the slot's edges.
TEST_F(ShippedTrainingLayoutsTest, EveryShippedLogoAndIconFitsItsSlots) {
  CeIniParser games;
  LoadLayouts("Games_R_480x800.erc", &games);
  ASSERT_NE(games.FindSection("mini_games"), nullptr);
  efcRect logoSlot{};
  efcRect pauseSlot{};
  efcRect iconSlot{};
  ASSERT_TRUE(shell_.FindSection("b_train_wnd")->GetRect("mg_logo_rect", &logoSlot));
  ASSERT_NE(shell_.FindSection("trainer_pause"), nullptr);
  ASSERT_TRUE(shell_.FindSection("trainer_pause")->GetRect("logo_rect", &pauseSlot));
  ASSERT_TRUE(shell_.FindSection("b_train2_wnd")->GetRect("mg_icon_rect", &iconSlot));
  const std::pair<const char*, std::vector<efcRect>> pictures[] = {{"logo_img", {logoSlot, pauseSlot}},
                                                                   {"icon_img", {iconSlot}}};
  for (const auto& [key, slots] : pictures) {
    SCOPED_TRACE(key);
    std::set<uint32_t> seen;
    for (const auto& [name, variant] : RegisteredVariants(games)) {
      const char* value = name.c_str();
      ASSERT_NE(variant, nullptr) << value;
      const uint32_t picture = variant->GetUInt(key, 0);
      EXPECT_NE(picture, 0u) << value;
      if (picture == 0 || !seen.insert(picture).second) continue;
      CeGLSprite sprite;
      ASSERT_EQ(sprite.LoadFromResource(&archives_["Games_R_480x800.erc"], picture), 0) << value;
      int32_t width = 0;
      int32_t height = 0;
      sprite.GetSize(0, &width, &height);
      for (const efcRect& slot : slots) {
        EXPECT_LE(width, slot.right - slot.left) << value << ": " << width << " x " << height;
        EXPECT_LE(height, slot.bottom - slot.top) << value << ": " << width << " x " << height;
      }
    }
    EXPECT_EQ(seen.size(), 12u) << "one per game";
  }
}

// A second-form card's icon slot lies clear of the lines the card draws
// beside it (the lock's words, the level, the marks): no text is drawn over
// a game's picture.
TEST_F(ShippedTrainingLayoutsTest, TheCardsIconSlotIsClearOfTheCardsTexts) {
  const SIniSectionInfo* screen = shell_.FindSection("b_train2_wnd");
  ASSERT_NE(screen, nullptr);
  efcRect slot{};
  ASSERT_TRUE(screen->GetRect("mg_icon_rect", &slot));
  for (const char* key : {"lev_lock_rect", "lev_dif_text_rect", "lev_dif_back_rect", "lev_done_rect",
                          "mark_game_l_rect", "mark_game_v_rect", "mark_game_medal_rect"}) {
    efcRect drawn{};
    ASSERT_TRUE(screen->GetRect(key, &drawn)) << key;
    EXPECT_TRUE(slot.right <= drawn.left || drawn.right <= slot.left || slot.bottom <= drawn.top ||
                drawn.bottom <= slot.top)
        << "the icon slot under " << key;
  }
}

// A month's columns line up: the calendar centres a plain day's number in
// its text cell, the weekday's name over its column and a training day's
// number on its button, so the three cells of a column share one centre.
// The day box's rows, centred texts, share the box's centre.
TEST_F(ShippedTrainingLayoutsTest, TheCalendarsColumnsAndTheDayBoxsRowsStandOnOneCentre) {
  const SIniSectionInfo* calendar = shell_.FindSection("calendar_wnd");
  ASSERT_NE(calendar, nullptr);
  efcRect day{}, weekday{}, number{};
  ASSERT_TRUE(calendar->GetRect("day_rect", &day));
  ASSERT_TRUE(calendar->GetRect("day_of_week_rect", &weekday));
  ASSERT_TRUE(calendar->GetRect("day_name_rect", &number));
  EXPECT_EQ(number.left + number.right, weekday.left + weekday.right) << "a day's number beside its weekday";
  EXPECT_EQ(day.left + day.right, weekday.left + weekday.right) << "a training day's number beside its weekday";
  EXPECT_EQ(number.right - number.left, day.right - day.left) << "the numbers' columns drift from the days'";

  // A centred row whose width runs to the box's edge (a negative width) is
  // centred on (x + W) / 2: its x must be 0 for every row to share W / 2.
  const SIniSectionInfo* box = shell_.FindSection("calendar_trainer_info");
  ASSERT_NE(box, nullptr);
  int rows = 0;
  for (int item = 1; item <= 9; ++item) {
    int32_t type[8] = {};
    if (!box->GetInt8((std::to_string(item) + "_type").c_str(), type)) continue;
    ++rows;
    SCOPED_TRACE("row " + std::to_string(item));
    ASSERT_EQ(type[0], 1);
    EXPECT_NE(type[1], 1) << "a left-aligned row";
    EXPECT_NE(type[1], 2) << "a right-aligned row";
    EXPECT_LT(type[4], 0);
    EXPECT_EQ(type[2], 0) << "a centred row moved off the box's centre by half its indent";
  }
  EXPECT_EQ(rows, 4);
}

// A training day's tick and count lie clear of its number: the tick's
// stroke and the count's digits never share a pixel with the number's ink,
// for the widest numbers of a month.
TEST_F(ShippedTrainingControlsTest, ATrainingDaysTickAndCountStayClearOfItsNumber) {
  const SIniSectionInfo* calendar = shell_.FindSection("calendar_wnd");
  ASSERT_NE(calendar, nullptr);
  CeGLSprite tick;
  ASSERT_EQ(calendar->LoadSprite(&tick, "tick_img", 0), 1);
  efcRect countPlace{};
  ASSERT_TRUE(calendar->GetRect("tr_count_rect", &countPlace));
  CeGLFont* countFont = fonts_.GetFont(calendar->GetUInt("tr_count_FontID", 0), 1);
  ASSERT_NE(countFont, nullptr);
  constexpr ECOLOR kGround = ERgb(0xFF, 0xFF, 0xFF);
  auto changed = [&](auto&& draw) {
    Screen()->FillRect(nullptr, kGround);
    draw();
    Frame();
    std::vector<bool> ink;
    for (int32_t y = 0; y < 56; ++y) {
      for (int32_t x = 0; x < 62; ++x) ink.push_back(Pixel(x, y) != kGround);
    }
    return ink;
  };
  // The tick's own square is the number's ground; its stroke is the mark.
  Screen()->FillRect(nullptr, kGround);
  std::vector<bool> stroke;
  {
    Screen()->FillRect(nullptr, kGround);
    tick.Draw(Screen(), 0, 0, 0, nullptr, EFX_COLORKEY);
    const ECOLOR square = Pixel(31, 28);
    for (int32_t y = 0; y < 56; ++y) {
      for (int32_t x = 0; x < 62; ++x) {
        const ECOLOR p = Pixel(x, y);
        stroke.push_back(p != kGround && ColourDistance(p, square) > kColoursApart);
      }
    }
  }
  ASSERT_GT(std::count(stroke.begin(), stroke.end(), true), 20) << "no tick found";
  const std::vector<bool> count = changed([&] {
    DrawText(Screen(), (countPlace.left + countPlace.right) / 2, countPlace.top, L"8", countFont, CE_TEXT_CENTER, 0, 0);
  });
  // The number's ink: what its caption adds to the day's button.
  auto dayButton = [&](const wchar_t* text) {
    return changed([&] {
      CeButton* button = Button("calendar_day_btn");
      ASSERT_NE(button, nullptr);
      const efcRect cell{0, 0, 62, 56};
      button->SetWindowRect(&cell);
      button->SetText(text, -1);
    });
  };
  const std::vector<bool> frame = dayButton(L"");
  buttons_.clear();
  for (const wchar_t* text : {L"28", L"18", L"30", L"17"}) {
    SCOPED_TRACE(CUtf8String(text).GetText());
    std::vector<bool> number = dayButton(text);
    buttons_.clear();
    for (size_t i = 0; i < number.size(); ++i) number[i] = number[i] && !frame[i];
    ASSERT_GT(std::count(number.begin(), number.end(), true), 20) << "no number drawn";
    int underTick = 0, underCount = 0;
    for (size_t i = 0; i < number.size(); ++i) {
      underTick += number[i] && stroke[i] ? 1 : 0;
      underCount += number[i] && count[i] ? 1 : 0;
    }
    EXPECT_EQ(underTick, 0) << "the tick crosses the number";
    EXPECT_EQ(underCount, 0) << "the count touches the number";
  }
}

// An earned certificate fills its block's empty slot: no dash of the slot's
// frame shows around or through the certificate's picture.
TEST_F(ShippedTrainingControlsTest, AnEarnedCertificateHidesItsEmptySlot) {
  for (const auto& sections :
       {std::pair{"awards_list_bt_back_img", "awards_list_bt_img"}, std::pair{"awards_list_bm_back_img", "awards_list_bm_img"}}) {
    // Named copies, not structured bindings: a lambda below uses them.
    const char* const backSection = sections.first;
    const char* const earnedSection = sections.second;
    SCOPED_TRACE(earnedSection);
    auto draw = [&](bool earned) {
      Screen()->FillRect(nullptr, kPaper);
      auto back = std::make_unique<CeImage>();
      EXPECT_EQ(back->LoadLayout(1, nullptr, root_.get(), 0, shell_.FindSection(backSection)), 0);
      std::unique_ptr<CeImage> picture;
      if (earned) {
        // The list puts the certificate at its place inside the block.
        picture = std::make_unique<CeImage>();
        EXPECT_EQ(picture->LoadLayout(2, nullptr, root_.get(), 0, shell_.FindSection(earnedSection)), 0);
        efcRect at = picture->m_rcWnd;
        at.left += back->m_rcWnd.left;
        at.right += back->m_rcWnd.left;
        at.top += back->m_rcWnd.top;
        at.bottom += back->m_rcWnd.top;
        picture->SetWindowRect(&at);
      }
      Frame();
      std::vector<ECOLOR> pixels;
      for (int32_t y = 0; y < 140; ++y) {
        for (int32_t x = 0; x < 408; ++x) pixels.push_back(Pixel(x, y));
      }
      return pixels;
    };
    const std::vector<ECOLOR> empty = draw(false);
    const std::vector<ECOLOR> earned = draw(true);
    constexpr ECOLOR kSlotFrame = ERgb(0x8A, 0x9B, 0xA8);
    size_t dashes = 0, shown = 0;
    for (size_t i = 0; i < empty.size(); ++i) {
      if (ColourDistance(empty[i], kSlotFrame) > 40) continue;
      ++dashes;
      shown += earned[i] == empty[i] ? 1 : 0;
    }
    ASSERT_GT(dashes, 50u) << "no empty slot drawn";
    EXPECT_EQ(shown, 0u) << "dashes of the empty slot show beside the earned certificate";
  }
}

// A game row's name starts as far past the chosen card's marker as it
// starts past an unchosen card's edge: the marker is the chosen card's
// edge, and a name crowding it reads as cut. The edge and the marker are
// found in the card's pixels along its middle row, the name's first column
// as what its caption adds to the empty card.
TEST_F(ShippedTrainingControlsTest, AChosenRowsNameStandsAsFarFromItsMarkerAsTheOthersFromTheirEdge) {
  auto look = [&](const char* section, int32_t state, const wchar_t* text) {
    std::vector<ECOLOR> pixels;
    Screen()->FillRect(nullptr, kPaper);
    CeButton* button = Button(section);
    if (button == nullptr) return pixels;
    button->SetText(text, -1);
    button->SetState(state, 0);
    Frame();
    const efcRect r = button->m_rcWnd;
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) pixels.push_back(Pixel(x, y));
    }
    buttons_.clear();
    return pixels;
  };
  // The gap between the last column of the card's left edge (or marker) on
  // its middle row and the first column the name inks, on any row.
  auto gap = [&](const char* section, int32_t state) -> int32_t {
    // The cards' "rect": every game row is 200 x 56.
    constexpr int32_t width = 200;
    constexpr int32_t height = 56;
    const std::vector<ECOLOR> empty = look(section, state, L"");
    const std::vector<ECOLOR> named = look(section, state, L"Matches");
    if (empty.size() != static_cast<size_t>(width * height) || named.size() != empty.size()) return -100;
    const int32_t middle = height / 2;
    const ECOLOR fill = empty[static_cast<size_t>(middle * width + width / 2)];
    int32_t edgeEnd = -1;
    for (int32_t x = 0; x < width / 4; ++x) {
      if (empty[static_cast<size_t>(middle * width + x)] != fill) edgeEnd = x;
    }
    int32_t nameStart = width;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(y * width + x);
        if (named[i] != empty[i]) nameStart = std::min(nameStart, x);
      }
    }
    if (edgeEnd < 0 || nameStart == width) return -100;
    return nameStart - edgeEnd;
  };
  for (const char* section : {"b_train_game_btn", "b_train_done_game_btn", "b_train_blocked_game_btn"}) {
    SCOPED_TRACE(section);
    const int32_t plain = gap(section, CE_BS_NORMAL);
    const int32_t chosen = gap(section, CE_BS_PRESSED);
    ASSERT_GT(plain, 0) << "no edge or no name found on the unchosen card";
    ASSERT_GT(chosen, 0) << "no marker or no name found on the chosen card";
    EXPECT_NEAR(chosen, plain, 1) << "the name stands " << chosen << " px past the marker, " << plain
                                  << " px past the edge";
  }
}
