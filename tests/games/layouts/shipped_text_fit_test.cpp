// Every text the shipped layouts show, in its place: built as the screens
// build it (the layout's rectangle and font, the shipped fonts and English
// texts) and held to the fit check (gui/controls/text_fit.h): inside its
// room with a margin, broken only at a blank, no sign or unit alone at a
// row's start, no short last word alone. Texts filled in at run time are
// given their largest plausible values: a score of 99999 points (-9999 for
// the texts of a score below zero), a player's name of eight W's, the
// longest game name for "@GAME" and a game's name, "medium" for a level, 99
// for a count (a fact's number, mines, minutes, a battery's percent), and
// every IV caption and question in both unit systems.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/value_units.h"
#include "foundation/narrow_string.h"
#include "games/iv/iv_values.h"
#include "gui/controls/text.h"
#include "gui/controls/text_fit.h"
#include "gui/font.h"
#include "gui/font_store.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "training/training_history.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/shipped_texts.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

std::wstring Wide(const CString& text) { return std::wstring(text.GetString(), static_cast<size_t>(text.GetLength())); }

// The placeholders a text is shown with, at their widest.
std::wstring FilledIn(std::wstring text, const std::wstring& longestGame, const std::wstring& value = L"WWWWWWWW") {
  const std::pair<std::wstring, std::wstring> fills[] = {
      {L"@GAME", longestGame}, {L"%ls", value}, {L"%02d", L"59"}, {L"%d", L"99"}, {L"%u", L"99"}, {L"%%", L"%"},
  };
  for (const auto& [from, to] : fills) {
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

class ShippedTextFitTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    std::string error;
    shell_ = BuiltLayoutSet("Shell_R_480x800.erc", &error);
    ASSERT_NE(shell_, nullptr) << error;
    games_ = BuiltGamesLayout(&error);
    ASSERT_NE(games_, nullptr) << error;
    ASSERT_TRUE(AddBuiltArchives({"Shell_R_480x800.erc", "Games_R_480x800.erc"}));
    ASSERT_TRUE(LoadBuiltEnglish(GetLocalizer(0)));
    fonts_.SetDefaultFont(GetBuiltinFont0());
    fonts_.SetResources(&GetAppContext().m_Resource);
    // The fonts the start-up defines, by the same ids.
    const std::pair<uint32_t, const char*> fonts[] = {
        {129, "font_vbutton"}, {131, "font_vtext"},         {130, "font_vtab"},
        {1, "font_button"},    {3, "font_text"},            {2, "font_tab"},
        {5, "font_numbers"},   {9, "font_numbers_small"},   {12, "font_numbers_sudoku"},
        {10, "font_small_font_numbers"}, {11, "font_timer"},
    };
    for (const auto& [id, name] : fonts) ASSERT_EQ(fonts_.DefineFont(id, shell_->FindSection(name), 1), 0) << name;
    GetAppContext().m_pFontStore = &fonts_;
    ResetPointsUnitText();
    root_ = std::make_unique<ProbeWnd>("root");
    root_->Open(nullptr, {0, 0, 480, 800});
    // The trainer box's list, where help and item texts are shown.
    int32_t sizes[4] = {0, 0, 0, 0};
    ASSERT_TRUE(shell_->FindSection("trainer_msgbox")->GetInt4("min_max_scroll_size", sizes));
    listWidth_ = sizes[1];
    for (const CeIniParser* set : {shell_.get(), games_.get()}) {
      for (int i = 0; i < set->GetSectionCount(); ++i) {
        const SIniSectionInfo* section = set->GetSection(i);
        const char* shortName = section->GetValue("short_name");
        if (shortName == nullptr || section->GetValue("mg_id") == nullptr) continue;
        const std::wstring name = Translated(shortName);
        gameShortNames_.insert(name);
        if (name.size() > longestGame_.size()) longestGame_ = name;
        if (const char* full = section->GetValue("name")) gameNames_.insert(Translated(full));
      }
    }
    ASSERT_GE(gameShortNames_.size(), 12u);
  }
  void TearDown() override {
    root_.reset();
    GetAppContext().m_pFontStore = nullptr;
    GuiFixture::TearDown();
  }

  std::wstring Translated(const char* key) {
    CString text = Utf8ToCString(key);
    LookupText(text);
    return Wide(text);
  }
  const SIniSectionInfo* Find(const char* name) {
    if (const SIniSectionInfo* section = shell_->FindSection(name)) return section;
    return games_->FindSection(name);
  }

  // One text in a text section's place, made as the screen makes it.
  void CheckInSection(const std::string& where, const SIniSectionInfo* section, uint32_t flags,
                      const std::wstring& shown, const std::vector<std::wstring>& units = {}) {
    efcRect rect{};
    section->GetRect("text_rect", &rect);
    CeText text;
    ASSERT_EQ(text.LoadLayout(1, nullptr, root_.get(), flags, section), 0) << where;
    text.SetText(shown.c_str());
    // A text that follows its rows' width wraps at its most and grows down.
    const bool grows = (flags & (CE_TEXT_HEIGHT_FOLLOWS | CE_TEXT_WIDTH_FOLLOWS)) != 0;
    const STextRoom room{rect.right - rect.left, grows ? 0 : rect.bottom - rect.top};
    Record(where, FindTextFitFaults(text, room, units));
  }
  // One text made by code in a place of its own (a list item, a caption).
  void CheckInPlace(const std::string& where, const efcRect& rect, uint32_t flags, int32_t font,
                    const std::wstring& shown, int32_t roomHeight, const std::vector<std::wstring>& units = {}) {
    CeText text;
    text.Create(1, rect, root_.get(), flags, shown.c_str(), font, CE_ALIGN_LEFT, 0);
    Record(where, FindTextFitFaults(text, STextRoom{rect.right - rect.left, roomHeight}, units));
  }
  void Record(const std::string& where, const std::vector<std::string>& faults) {
    ++checked_;
    for (const std::string& fault : faults) findings_.push_back(where + ": " + fault);
  }
  std::string Findings() const {
    std::string all;
    for (const std::string& line : findings_) all += line + "\n";
    return all;
  }

  std::unique_ptr<CeIniParser> shell_;
  std::unique_ptr<CeIniParser> games_;
  CeFontStore fonts_;
  std::unique_ptr<ProbeWnd> root_;
  int32_t listWidth_ = 0;
  std::set<std::wstring> gameShortNames_;
  std::set<std::wstring> gameNames_;
  std::wstring longestGame_;
  std::vector<std::string> findings_;
  int checked_ = 0;
};

// How the screens make the text sections whose text the layout names (0: one
// row per line, as most captions).
const std::map<std::string, uint32_t>& SectionFlags() {
  static const std::map<std::string, uint32_t> flags = {
      {"ant_head_info_txt", CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS},
      {"b_mark_status_info", CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS},
      {"int_fact_fact_txt", CE_TEXT_WRAP},
      {"geometry_timer_txt", CE_TEXT_HEIGHT_FOLLOWS},
      {"geometry_results_bot_txt", CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS},
      {"geometry_tipo_in_draw_bot_txt", CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS},
      {"numbers_bottom_task_txt", CE_TEXT_WRAP},
      {"options_battery", CE_TEXT_HEIGHT_FOLLOWS},
      {"sel_profile_txt", CE_TEXT_WIDTH_FOLLOWS},
      {"profile_act_txt", CE_TEXT_WIDTH_FOLLOWS},
      {"awards_game_text", CE_TEXT_WRAP},
      {"publish_head_txt", CE_TEXT_WIDTH_FOLLOWS},
      {"publish_msg_txt", CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS},
      {"publish_border_txt", CE_TEXT_HEIGHT_FOLLOWS},
      {"b_train_results_text", CE_TEXT_WRAP},
      {"b_train_blocked_game_text", CE_TEXT_WRAP},
      {"awards_list_bt_sert_txt", CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS},
      {"awards_list_bm_sert_txt", CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS},
  };
  return flags;
}

TEST_F(ShippedTextFitTest, EveryShownTextFitsItsPlaceAndBreaksOnlyAtABlank) {
  // The unit words: the score's and those of IV's values.
  std::vector<std::wstring> units = {Wide(CString(GetPointsUnitText(1))), Wide(CString(GetPointsUnitText(0))), L"days"};
  for (int system : {kIVMetric, kIVUS}) {
    SIVReadContext context{games_.get(), system, [](CString& text) { return LookupText(text); }};
    CIV_Values library(nullptr);
    ASSERT_TRUE(library.LoadLibrary(context, SIVSeparators{}));
    for (CIV_Value& value : library.m_aValues) {
      for (const CString& unit : {value.m_strEuText, value.m_strUsText}) {
        if (!unit.IsEmpty()) units.push_back(Wide(unit));
      }
    }
  }
  // What a section's "%ls" stands for where it is no player's name.
  CString score;
  FormatValueWithUnits(score, 99999, 1, 1);
  const std::map<std::string, std::wstring> values = {
      {"awards_game_text", longestGame_}, {"b_train_difficulty_text", L"medium"}, {"b_train_results_text", Wide(score)}};

  // Text sections naming their text: every one of both layout sets.
  for (const CeIniParser* set : {shell_.get(), games_.get()}) {
    for (int i = 0; i < set->GetSectionCount(); ++i) {
      const SIniSectionInfo* section = set->GetSection(i);
      const char* key = section->GetValue("text");
      if (section->GetValue("text_rect") == nullptr || key == nullptr || key[0] == '^') continue;
      const auto flags = SectionFlags().find(section->name);
      const auto value = values.find(section->name);
      CheckInSection(section->name, section, flags == SectionFlags().end() ? 0 : flags->second,
                     FilledIn(Translated(key), longestGame_, value == values.end() ? L"WWWWWWWW" : value->second),
                     units);
    }
  }

  // Button captions: one row inside the button, in its caption font.
  for (const CeIniParser* set : {shell_.get(), games_.get()}) {
    for (int i = 0; i < set->GetSectionCount(); ++i) {
      const SIniSectionInfo* section = set->GetSection(i);
      const char* key = section->GetValue("text");
      efcRect rect{};
      if (key == nullptr || key[0] == 0 || key[0] == '^' || section->GetValue("text_rect") != nullptr ||
          section->GetValue("rel_ID") == nullptr || !section->GetRect("rect", &rect) || rect.right <= rect.left) {
        continue;
      }
      CheckInPlace(std::string(section->name) + " (caption)", efcRect{0, 0, rect.right - rect.left, rect.bottom - rect.top},
                   0, static_cast<int32_t>(section->GetUInt("text_font", 0)), FilledIn(Translated(key), longestGame_),
                   rect.bottom - rect.top);
    }
  }

  // Item lists (help, the trainer's messages, the top lists' heads): each
  // text item in the trainer box's list, as the list makes it.
  for (const CeIniParser* set : {shell_.get(), games_.get()}) {
    for (int i = 0; i < set->GetSectionCount(); ++i) {
      const SIniSectionInfo* section = set->GetSection(i);
      const bool wrap = section->GetBool("word_wrap", 0) != 0 || section->GetValue("item_bm_7day_name") != nullptr ||
                        section->GetValue("item_game_7day_name") != nullptr;
      auto checkItem = [&](const std::string& where, const int32_t type[8], const std::wstring& shown) {
        if (type[0] != 1 || shown.find_first_not_of(L' ') == std::wstring::npos) return;
        const int32_t x = type[2];
        const int32_t right = type[4] < 0 ? listWidth_ : x + type[4];
        CheckInPlace(where, efcRect{x, 0, right, std::max(type[5], 1)},
                     (type[5] <= 0 ? CE_TEXT_HEIGHT_FOLLOWS : 0) | (wrap ? CE_TEXT_WRAP : 0), type[6], shown,
                     type[5] <= 0 ? 0 : type[5], units);
      };
      for (int32_t item = 1; item <= section->GetInt("item_count", 0); ++item) {
        int32_t type[8] = {};
        const char* value = section->GetValue((std::to_string(item) + "_value").c_str());
        if (!section->GetInt8((std::to_string(item) + "_type").c_str(), type) || value == nullptr) continue;
        std::string key = value;
        if (key.rfind("@PUBLISH", 0) == 0) key = key.substr(8);
        if (key.empty() || key[0] == '@' || key[0] == '$') continue;
        const std::wstring shown = section->GetBool("no_loc_mode", 0) ? Wide(Utf8ToCString(key.c_str()))
                                                                       : Translated(key.c_str());
        checkItem(std::string(section->name) + " item " + std::to_string(item), type, FilledIn(shown, longestGame_));
      }
      // A top list's head is its first item.
      int32_t headType[8] = {};
      if (!section->GetInt8("1_type", headType)) continue;
      for (const char* head : {"item_bm_7day_name", "item_bm_all_name", "item_bt_7day_name", "item_bt_all_name",
                               "item_game_7day_name", "item_game_all_name"}) {
        if (const char* key = section->GetValue(head)) {
          for (const std::wstring& game : gameNames_) {
            std::wstring shown = Translated(key);
            for (size_t at = shown.find(L"@GAME"); at != std::wstring::npos; at = shown.find(L"@GAME")) {
              shown.replace(at, 5, game);
            }
            checkItem(std::string(section->name) + " " + head, headType, shown);
          }
        }
      }
    }
  }

  // Texts the screens fill in at run time.
  const SIniSectionInfo* head = Find("trainer_head_txt");
  ASSERT_NE(head, nullptr);
  // The top bar's title: a game's name (the graphs show a variant's), or
  // the screen's "head_text".
  for (const std::wstring& name : gameShortNames_) CheckInSection("trainer_head_txt", head, 0, name, units);
  for (const std::wstring& name : gameNames_) CheckInSection("trainer_head_txt", head, 0, name, units);
  int heads = 0;
  for (const CeIniParser* set : {shell_.get(), games_.get()}) {
    for (int i = 0; i < set->GetSectionCount(); ++i) {
      const char* key = set->GetSection(i)->GetValue("head_text");
      // A message box's "head_text" names the section of its head.
      if (key == nullptr || key[0] == 0 || set->FindSection(key) != nullptr) continue;
      ++heads;
      CheckInSection(std::string("trainer_head_txt (") + set->GetSection(i)->name + ")", head, 0,
                     FilledIn(Translated(key), longestGame_), units);
    }
  }
  EXPECT_GE(heads, 5);

  // Every game's total, as the results panel shows it.
  const SIniSectionInfo* total = Find("mg_results_total");
  ASSERT_NE(total, nullptr);
  CString high;
  FormatValueWithUnits(high, 99999, 1, 1);
  CString low;
  FormatValueWithUnits(low, -9999, 1, 1);
  for (int i = 0; i < games_->GetSectionCount(); ++i) {
    const SIniSectionInfo* results = games_->GetSection(i);
    const std::string name = results->name;
    if (name.size() < 13 || name.compare(name.size() - 13, 13, "_show_results") != 0) continue;
    for (const auto& [key, score] : {std::pair{"total_title", &high}, std::pair{"total_subzero_title", &low}}) {
      const char* text = results->GetValue(key);
      if (text == nullptr) continue;
      std::wstring shown = Translated(text);
      const size_t at = shown.find(L"%ls");
      if (at != std::wstring::npos) shown.replace(at, 3, Wide(*score));
      CheckInSection(name + " " + key, total, CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS, shown, {L"points"});
    }
  }

  // IV's pages and questions, composed from every value of its library.
  for (int system : {kIVMetric, kIVUS}) {
    SIVReadContext context{games_.get(), system, [](CString& text) { return LookupText(text); }};
    CIV_Values values(nullptr);
    ASSERT_TRUE(values.LoadLibrary(context, SIVSeparators{}));
    for (CIV_Value& value : values.m_aValues) {
      CheckInSection("iv_text2_txt", Find("iv_text2_txt"), CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS,
                     Wide(FormatIVValue(value, context)), units);
      CheckInSection("iv_howmuch_txt", Find("iv_howmuch_txt"), CE_TEXT_WRAP, Wide(IVQuestionText(value, context)),
                     units);
    }
  }

  // The facts: cropped on the list's cards, whole in the trainer's box. A
  // fact's count words are units too, so "2 percent" stays on one row.
  std::vector<std::wstring> factUnits = units;
  factUnits.insert(factUnits.end(), {L"percent", L"billion"});
  const SIniSectionInfo* facts = Find("interesting_facts");
  const SIniSectionInfo* factsList = Find("int_fact_wnd");
  const SIniSectionInfo* factCard = Find("int_fact_fact_txt");
  ASSERT_NE(facts, nullptr);
  ASSERT_NE(factsList, nullptr);
  ASSERT_NE(factCard, nullptr);
  ASSERT_GT(facts->GetInt("count", 0), 0);
  for (int32_t number = 1; number <= facts->GetInt("count", 0); ++number) {
    const CString fact = FactText(facts, number);
    const std::string where = "fact " + std::to_string(number);
    CheckInSection(where + " (card)", factCard, CE_TEXT_WRAP,
                   Wide(CropFactText(fact, factsList->GetInt("crop_text_letters", 0))), factUnits);
    CheckInPlace(where + " (whole)", efcRect{8, 0, listWidth_, 1}, CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS, 3,
                 Wide(fact), 0, factUnits);
  }

  EXPECT_GT(checked_, 500);
  EXPECT_TRUE(findings_.empty()) << findings_.size() << " texts do not fit:\n" << Findings();
}

// The check sees a title one letter too long for the top bar's place.
TEST_F(ShippedTextFitTest, ATitleOneLetterTooLongForTheTopBarIsFound) {
  const SIniSectionInfo* head = Find("trainer_head_txt");
  ASSERT_NE(head, nullptr);
  CheckInSection("trainer_head_txt", head, 0, longestGame_);
  ASSERT_TRUE(findings_.empty()) << Findings();
  std::wstring title = longestGame_;
  // Letters until the title is one past what fits.
  while (findings_.empty() && title.size() < 40) {
    title += L'W';
    CheckInSection("trainer_head_txt", head, 0, title);
  }
  EXPECT_FALSE(findings_.empty());
  EXPECT_LT(title.size(), 40u);
}

}  // namespace
}  // namespace tovali::test
