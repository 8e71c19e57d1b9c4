// Geometry's shipped data, read from the archives the build made: every
// section and key the game reads, its pictures, an English line for every
// text it shows, result levels rising with the accuracy, and figure sets
// whose figures each compare 100 with themselves and stay apart from the
// others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "games/common/saved_counters.h"
#include "games/geometry/geometry_figures.h"
#include "gui/controls/image.h"
#include "gui/controls/text.h"
#include "gui/font.h"
#include "gui/font_store.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/results_check.h"
#include "tests/games/shipped_texts.h"
#include "tests/games/shipped_fixture.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

// Adds nothing of its own; each test below runs on the shipped game data that ShippedGameTest
// provides.
class GeometryShippedTest : public ShippedGameTest {};

// Each section must be found, and each of its listed keys must have a value.
TEST_F(GeometryShippedTest, EverySectionAndKeyTheGameReadsIsThere) {
  struct Keys {
    const char* section;
    std::vector<const char*> keys;
  } const table[] = {
      {"geometry_wnd", {"rect", "back_img"}},
      {"geometry_game_field",
       {"rect", "draw_clip_rect", "fig_done_accept_timer", "good_move_sound", "base_fig_item", "base_fig_line_color",
        "base_fig_line_thick", "user_fig_item_base_rel", "user_fig_item_base_pr", "user_fig_item_rel",
        "user_fig_item_pr", "user_fig_line_color", "user_fig_line_thick", "edit_item_press_radius", "cursor_img",
        "cursor_animpar", "cursor_step", "back_tile_img", "diff_max_time", "questions_count",
        "max_fig_diff_miss_percent", "time_penalty_arr"}},
      {"geometry_bottom", {"rect"}},
      {"geometry_timer_back_img", {"image", "image_rect"}},
      {"geometry_timer_txt", {"text_rect", "text"}},
      {"geometry_results_bot_txt", {"text_rect", "text"}},
      {"geometry_skip_btn", {"rect", "rel_ID", "text"}},
      {"geometry_ok_next_btn", {"rect", "rel_ID", "text"}},
      {"geometry_tipo_in_draw_bot_txt", {"text_rect", "text"}},
      {"geometry_remember_fig_txt", {"text_rect", "text"}},
      {"geometry_draw_fig_txt", {"text_rect", "text"}},
      {"geometry_edit_fig_txt", {"text_rect", "text"}},
      {"geometry_compare_fig_txt", {"text_rect", "text"}},
      {"geometry_results_data", {"res_count"}},
      {"geometry_help", {"item_count"}},
      {"geometry_show_results", {"items_count", "total_title", "total_subzero_title"}},
      {"geometry_trainer_back_img", {"image"}},
  };
  // ASSERT rather than EXPECT on the section, because the key lookups below would otherwise run on
  // a null section.
  for (const Keys& entry : table) {
    const SIniSectionInfo* section = Section(entry.section);
    ASSERT_NE(section, nullptr) << entry.section;
    for (const char* key : entry.keys) EXPECT_NE(section->GetValue(key), nullptr) << entry.section << " " << key;
  }
  // Enough figures for a run at every difficulty.
  for (int d = 0; d < 3; ++d) {
    // The figure sections are named geometry_fig_d0 to geometry_fig_d2, one per difficulty. Each
    // item_count must be at least that difficulty's entry in questions_count, so a run never asks
    // for more figures than its section holds.
    const SIniSectionInfo* figures = Section(("geometry_fig_d" + std::to_string(d)).c_str());
    ASSERT_NE(figures, nullptr) << d;
    efcArray<int32_t, int32_t> perRun;
    Section("geometry_game_field")->GetIntList("questions_count", &perRun);
    EXPECT_GE(figures->GetInt("item_count", 0), perRun[d]) << d;
  }
}

// Each picture key must load through LoadSprite, which returns 1 on success.
TEST_F(GeometryShippedTest, PicturesLoad) {
  const struct {
    const char* section;
    const char* key;
  } named[] = {{"geometry_game_field", "base_fig_item"},         {"geometry_game_field", "user_fig_item_base_rel"},
               {"geometry_game_field", "user_fig_item_base_pr"}, {"geometry_game_field", "user_fig_item_rel"},
               {"geometry_game_field", "user_fig_item_pr"},      {"geometry_game_field", "cursor_img"},
               {"geometry_game_field", "back_tile_img"},         {"geometry_wnd", "back_img"},
               {"geometry_easy", "logo_img"},                    {"geometry_easy", "icon_img"},
               {"geometry_timer_back_img", "image"},             {"geometry_trainer_back_img", "image"}};
  for (const auto& entry : named) {
    CeGLSprite sprite;
    EXPECT_EQ(Section(entry.section)->LoadSprite(&sprite, entry.key, 0), 1) << entry.section << " " << entry.key;
  }
  // The cursor is loaded a second time only to count its frames. Its load result goes unchecked
  // here because the loop above already checked it.
  CeGLSprite cursor;
  Section("geometry_game_field")->LoadSprite(&cursor, "cursor_img", 0);
  EXPECT_GT(cursor.GetFrameCount(), 1) << "the cursor is animated";
}

// Every text key is gathered through AddTextKey, and each must then be found in the built English
// table.
TEST_F(GeometryShippedTest, ShownTextsHaveEnglishLines) {
  CeKestroLocalizer english;
  ASSERT_TRUE(LoadBuiltEnglish(&english));
  std::vector<std::string> keys;
  auto add = [&](const char* section, const std::string& key) { AddTextKey(*games_, section, key, &keys); };
  // Each of the three variants must have its name, short name and brief text.
  for (const char* variant : {"geometry_easy", "geometry_medium", "geometry_hard"}) {
    for (const char* key : {"name", "short_name", "brief_text"}) add(variant, key);
  }
  const SIniSectionInfo* help = Section("geometry_help");
  // Help items are numbered from 1 up to item_count. An item with no _type key is skipped.
  for (int32_t i = 1; i <= help->GetInt("item_count", 0); ++i) {
    // Items of type 1 are texts; the others pictures.
    const char* type = help->GetValue((std::to_string(i) + "_type").c_str());
    if (type != nullptr && type[0] == '1') add("geometry_help", std::to_string(i) + "_value");
  }
  for (int32_t i = 1; i <= Section("geometry_show_results")->GetInt("items_count", 0); ++i)
    add("geometry_show_results", "i" + std::to_string(i) + "_title");
  add("geometry_show_results", "total_title");
  add("geometry_show_results", "total_subzero_title");
  for (const char* section : {"geometry_timer_txt", "geometry_results_bot_txt", "geometry_skip_btn",
                              "geometry_ok_next_btn", "geometry_tipo_in_draw_bot_txt", "geometry_remember_fig_txt",
                              "geometry_draw_fig_txt", "geometry_edit_fig_txt", "geometry_compare_fig_txt"}) {
    add(section, "text");
  }
  // One name per result level, from res_1_name up to res_<res_count>_name.
  for (int32_t k = 1; k <= Section("geometry_results_data")->GetInt("res_count", 0); ++k)
    add("geometry_results_data", "res_" + std::to_string(k) + "_name");
  // Guards against a pass on an empty list, where the loop below would check nothing.
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    CString text;
    EXPECT_TRUE(english.GetTable().Find(Utf8ToCString(key.c_str()), &text)) << "no English text for \"" << key << '"';
  }
}

// The model gets null callbacks and reads only the layout. At every difficulty, every accuracy
// from 0 to 100 must reach some level (1 or more), and neither the level nor its points may drop
// as accuracy rises.
TEST_F(GeometryShippedTest, ResultLevelsRiseAndCoverEveryAccuracy) {
  CGeometryModel model(games_.get(), nullptr, nullptr, nullptr);
  for (int32_t d = 0; d < 3; ++d) {
    model.InitLevel(d);
    // Starting at 0 and -1 lets the first accuracy pass both rising checks whatever it finds.
    int32_t lastLevel = 0;
    int32_t lastPoints = -1;
    for (int32_t accuracy = 0; accuracy <= 100; ++accuracy) {
      int32_t points = 0;
      const int32_t level = model.FindResultLevel(accuracy, nullptr, &points);
      ASSERT_GE(level, 1) << d << " " << accuracy;
      EXPECT_GE(level, lastLevel);
      EXPECT_GE(points, lastPoints);
      lastLevel = level;
      lastPoints = points;
    }
  }
}

// The results panel shows each result level as a count ("@Pk", the figures
// of level k) times a price; the prices are the levels' own points at every
// difficulty, and only a level worth nothing may go without a line, so the
// lines add up to the run's score whatever the accuracies.
TEST_F(GeometryShippedTest, ResultLinesPriceEveryScoringLevelAtItsPoints) {
  const SIniSectionInfo* results = Section("geometry_show_results");
  const SIniSectionInfo* levels = Section("geometry_results_data");
  ASSERT_NE(results, nullptr);
  ASSERT_NE(levels, nullptr);
  // Maps a level number to its panel line's key prefix, such as "i4_", for each line whose text is
  // "@Pk".
  std::map<int32_t, std::string> lineOfLevel;
  bool timeLine = false;
  for (int32_t i = 1; i <= results->GetInt("items_count", 0); ++i) {
    const std::string line = "i" + std::to_string(i) + "_";
    const char* value = results->GetValue((line + "text").c_str());
    const std::string text = value != nullptr ? value : "";
    timeLine = timeLine || text == "@TIME";
    // Only three-character texts count, so "@P3" maps level 3 (text[2] - '0'). A level numbered 10
    // or more could not be named this way.
    if (text.size() == 3 && text.rfind("@P", 0) == 0) lineOfLevel[text[2] - '0'] = line;
    // "@DIST" would show the summed points without a count.
    EXPECT_NE(text, "@DIST") << line << ": a sum with no count";
  }
  EXPECT_TRUE(timeLine);
  for (int32_t k = 1; k <= levels->GetInt("res_count", 0); ++k) {
    SCOPED_TRACE("level " + std::to_string(k));
    efcArray<int32_t, int32_t> points;
    ASSERT_TRUE(levels->GetIntList(("res_" + std::to_string(k) + "_points").c_str(), &points));
    const auto line = lineOfLevel.find(k);
    // A level with no panel line must be worth 0 at every difficulty; otherwise the lines would
    // not add up to the score.
    if (line == lineOfLevel.end()) {
      for (int32_t d = 0; d < points.GetSize(); ++d) EXPECT_EQ(points[d], 0) << "a scoring level without a line";
      continue;
    }
    efcArray<int32_t, int32_t> prices;
    ASSERT_TRUE(results->GetIntList((line->second + "points_arr").c_str(), &prices));
    ASSERT_EQ(prices.GetSize(), 3);
    // A difficulty past the end of the level's points list is priced at 0. Example: points "1 9"
    // gives expected prices 9, 0, 0.
    for (int32_t d = 0; d < 3; ++d) EXPECT_EQ(prices[d], d < points.GetSize() ? points[d] : 0) << "difficulty " << d;
  }
  // Every figure of a run lands in a counted level.
  CGeometryModel model(games_.get(), nullptr, nullptr, nullptr);
  model.InitLevel(1);
  model.m_oFigureAccuracyPercentArr = {100, 95, 81, 61, 10};
  const SRunResult run = model.CalcResults(0);
  int32_t counted = 0;
  for (int32_t k = 1; k <= kRunResultSlotCount; ++k) counted += run.param[k - 1];
  EXPECT_EQ(counted, 5);
}

// A saved run's accuracies, on the shipped easy run of five figures: one per
// figure compared and each a percent, the list's count believed only when
// that many numbers follow. At the bound the run comes back and, its figures
// done, shows a panel that adds up; past it the run is refused naming the key.
TEST_F(GeometryShippedTest, SavedAccuraciesHoldUpToTheRunsFiguresAndNoFurther) {
  // refused names the key that LoadState must report as the problem; null means the row must be
  // restored.
  struct Row {
    const char* what;
    const char* list;
    int32_t current;
    const char* refused;  // null: restored
  } rows[] = {
      {"every figure of the run done", "5 100 95 81 61 10", 10, nullptr},
      {"no figure yet", "0", 0, nullptr},
      {"the current accuracy at a full percent", "1 50", 100, nullptr},
      // "Perfect 7 x 800" was shown for a run of five figures.
      {"seven accuracies in a run of five", "7 100 100 100 100 100 100 100", 100, "m_oFigureAccuracyPercentArr"},
      {"a count of 65535 over five numbers", "65535 100 100 100 100 100", 100, "m_oFigureAccuracyPercentArr"},
      {"a count its numbers do not reach", "3 100 90", 90, "m_oFigureAccuracyPercentArr"},
      {"more numbers than counted", "2 100 90 80", 80, "m_oFigureAccuracyPercentArr"},
      {"an accuracy past a percent", "1 101", 0, "m_oFigureAccuracyPercentArr"},
      {"a word for a number", "1 high", 0, "m_oFigureAccuracyPercentArr"},
      {"the current accuracy past a percent", "1 50", 101, "m_nCurFigureAccuracyPercent"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeometryModel model(games_.get(), nullptr, nullptr, nullptr);
    model.InitLevel(0);
    // Pre-set to {42}, so a refused load can be seen to have left the list untouched.
    model.m_oFigureAccuracyPercentArr = {42};
    CeIniParser store;
    // A fresh in-memory profile section holds just the two saved keys of each row.
    SIniSectionInfo* saved = store.GetSection(store.AddSection(store.NewFile(0, -1), "save_mg_manager", 256));
    ASSERT_NE(saved, nullptr);
    saved->SetValue("m_oFigureAccuracyPercentArr", row.list);
    saved->SetInt("m_nCurFigureAccuracyPercent", row.current);
    const char* problem = nullptr;
    if (row.refused != nullptr) {
      EXPECT_EQ(model.LoadState(saved, &problem), 0);
      EXPECT_STREQ(problem, row.refused);
      EXPECT_EQ(model.m_oFigureAccuracyPercentArr, std::vector<int32_t>{42}) << "nothing taken";
      continue;
    }
    ASSERT_EQ(model.LoadState(saved, &problem), 1);
    // Figures are added until none are left, capped at ten steps. A five-figure run must end with
    // exactly five accuracies. Example: the "1 50" row gets four more (0, 20, 40, 60).
    for (int32_t figure = 0; figure < 10 && model.GetFiguresLeft() > 0; ++figure) {
      model.m_oFigureAccuracyPercentArr.push_back(figure * 20);
    }
    EXPECT_EQ(model.m_oFigureAccuracyPercentArr.size(), 5u);
    // With the run complete, the panel lines for these accuracies must add up to the run's result
    // at kMostRunTicks.
    ExpectPanelAddsUp("geometry_show_results", model.CalcResults(kMostRunTicks), 0);
  }
}

// Each row gives the least and most corners per difficulty: 3 to 4 at d0, 5 to 6 at d1, 6 to 8 at
// d2.
TEST_F(GeometryShippedTest, FiguresCompareFullWithThemselvesAndApartFromEachOther) {
  const int32_t corners[3][2] = {{3, 4}, {5, 6}, {6, 8}};
  // Each section holds 25 to 30 figures. Each figure, placed on the game's 456 x 504 field with a
  // turn of 700, must score 100 against itself and below 100 against every earlier figure. No two
  // figures of a set can then be mistaken for each other.
  for (int32_t d = 0; d < 3; ++d) {
    const SIniSectionInfo* section = Section(("geometry_fig_d" + std::to_string(d)).c_str());
    ASSERT_NE(section, nullptr);
    std::vector<GeometryFigure> figures;
    const int32_t count = section->GetInt("item_count", 0);
    EXPECT_GE(count, 25);
    EXPECT_LE(count, 30);
    for (int32_t i = 0; i < count; ++i) {
      efcArray<efcPoint, const efcPoint&> points;
      ASSERT_TRUE(section->GetPointList((std::to_string(i) + "_fig").c_str(), &points)) << d << " " << i;
      GeometryFigure figure(points.begin(), points.end());
      EXPECT_GE(static_cast<int32_t>(figure.size()), corners[d][0]) << d << " " << i;
      EXPECT_LE(static_cast<int32_t>(figure.size()), corners[d][1]) << d << " " << i;
      const GeometryFigure placed = PlaceFigure(figure, efcSize{100, 100}, efcSize{456, 504}, 700);
      EXPECT_EQ(FigureAccuracy(placed, placed, 50), 100) << d << " " << i;
      for (const GeometryFigure& other : figures) {
        EXPECT_LT(FigureAccuracy(placed, PlaceFigure(other, efcSize{100, 100}, efcSize{456, 504}, 700), 50), 100)
            << d << " " << i;
      }
      // The figure is kept unplaced, so later comparisons place it again the same way as their own
      // figure.
      figures.push_back(figure);
    }
  }
}

// The seconds left stand in the middle of their card's height: the clock's
// ink (what its text adds to the card) has as many rows of card above it
// as below, give or take a row of the font's rounding. At the card's top
// the digits crowd its upper edge and leave its lower half empty.
TEST_F(GeometryShippedTest, TheSecondsStandInTheMiddleOfTheirCard) {
  // The clock's font definition is read from the built shell layout.
  std::string error;
  const std::unique_ptr<CeIniParser> shell = BuiltLayoutSet("Shell_R_480x800.erc", &error);
  ASSERT_NE(shell, nullptr) << error;
  CeFontStore fonts;
  fonts.SetDefaultFont(GetBuiltinFont0());
  fonts.SetResources(&GetAppContext().m_Resource);
  // The clock's font by the id the start-up gives it.
  ASSERT_EQ(fonts.DefineFont(11, shell->FindSection("font_timer"), 1), 0);
  // The controls find their font through the app context. It is cleared again once the pixels are
  // read, before the checks.
  GetAppContext().m_pFontStore = &fonts;
  CeWnd root;
  root.Create(0, efcRect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0);
  CeImage card;
  ASSERT_EQ(card.LoadLayout(1, nullptr, &root, 0, Section("geometry_timer_back_img")), 0);
  CeText clock;
  // As the bar makes it: a fixed place.
  ASSERT_EQ(clock.LoadLayout(2, nullptr, &root, 0x10000, Section("geometry_timer_txt")), 0);
  constexpr ECOLOR kGround = ERgb(0x12, 0x34, 0x56);
  // Sets the clock's text, fills the screen with a ground colour no control draws, and redraws. It
  // then captures the top quarter of the screen row by row.
  auto rows = [&](const wchar_t* text) {
    clock.SetText(text);
    Screen()->FillRect(nullptr, kGround);
    root.Invalidate();
    Frame();
    std::vector<ECOLOR> pixels;
    for (int32_t y = 0; y < kScreenHeight / 4; ++y) {
      for (int32_t x = 0; x < kScreenWidth; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  };
  // With no text, any pixel other than the ground colour is the card. Pixels that change when
  // "0:59" is shown are the clock's ink.
  const std::vector<ECOLOR> empty = rows(L"");
  const std::vector<ECOLOR> shown = rows(L"0:59");
  int32_t cardTop = kScreenHeight, cardBottom = -1, inkTop = kScreenHeight, inkBottom = -1;
  for (size_t i = 0; i < empty.size(); ++i) {
    // The capture is row-major, so the index divided by the screen width gives the row.
    const int32_t y = static_cast<int32_t>(i) / kScreenWidth;
    if (empty[i] != kGround) cardTop = std::min(cardTop, y), cardBottom = std::max(cardBottom, y);
    if (shown[i] != empty[i]) inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
  }
  GetAppContext().m_pFontStore = nullptr;
  ASSERT_GE(cardBottom, cardTop) << "no card drawn";
  ASSERT_GE(inkBottom, inkTop) << "no seconds drawn";
  EXPECT_GE(inkTop, cardTop);
  EXPECT_LE(inkBottom, cardBottom);
  const int32_t above = inkTop - cardTop;
  const int32_t below = cardBottom - inkBottom;
  // Three rows of slack allow for the font's rounding. Example: 10 rows above and 12 below passes,
  // 10 and 14 fails.
  EXPECT_LE(std::abs(above - below), 3) << above << " rows of card above the seconds, " << below << " below";
}

}  // namespace
}  // namespace tovali::test
