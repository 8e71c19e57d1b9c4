// The class of damaged layout values, over the built archives: each value a
// game, its board or the games registry reads and refuses or holds to a
// bound, changed alone in its layout as an edit that still parses leaves
// it, names the layout's archive entry as damaged (the box of damaged game
// files shows the first one a run meets), whether the game then starts
// without it, plays on with the bound, or cannot start. The shipped layouts
// name nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_ids.h"
#include "foundation/date_time.h"
#include "games/common/game_descriptor.h"
#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/game_shells.h"
#include "games/matches/matches_windows.h"
#include "games/sudoku/sudoku_game_wnd.h"
#include "platform/math_tables.h"
#include "foundation/narrow_string.h"
#include "resources/damaged_resources.h"
#include "resources/localizer.h"
#include "resources/res_file.h"
#include "tests/games/common/game_window_support.h"
#include "training/minigames_manager.h"

namespace tovali::test {
namespace {

// One value of a layout entry changed (ChangeRecordValue): a layout that
// still reads but holds a damaged value.
struct SLayoutChange {
  std::string entry;  // "NUMBERS_LAYOUT"
  std::string section;
  std::string key;
  // Null: the key goes; "@other": the shipped value of the section's key
  // "other" (another picture of the same layout, say).
  const char* value = nullptr;
};

struct Row {
  const char* what;
  uint32_t gameId;
  int32_t difficulty;
  SLayoutChange change;
  // The key the refusal names, when not the one changed ("": the section as
  // a whole, as a level's data that no run can play).
  const char* named = nullptr;
  // What play reaches the value that a start does not (a level it may not
  // deal); null: none.
  std::function<void(CMiniGame_BaseWnd*)> then = nullptr;
};

class DamagedLayoutValuesTest : public BuiltGameWindowTest<CMiniGame_BaseWnd> {
 protected:
  void TearDown() override {
    ResetDamagedEntries();
    BuiltGameWindowTest::TearDown();
  }
  // The games' layouts as the start-up reads them, with `change` made.
  void LoadChanged(const SLayoutChange* change) {
    if (game_ != nullptr && IsValidWnd(game_)) game_->DeleteWnd();
    game_ = nullptr;
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    std::string error;
    std::string value = change != nullptr && change->value != nullptr ? change->value : "";
    if (!value.empty() && value[0] == '@') {
      static const std::unique_ptr<CeIniParser> shipped = BuiltGamesLayout(&error);
      ASSERT_NE(shipped, nullptr) << error;
      const SIniSectionInfo* section = shipped->FindSection(change->section.c_str());
      const char* other = section != nullptr ? section->GetValue(value.substr(1).c_str()) : nullptr;
      ASSERT_NE(other, nullptr) << change->section << " " << value;
      value = other;
    }
    bool changed = false;
    const auto edit = [change, &changed, &value](const std::string& entry, const std::string& image) {
      if (change == nullptr || entry != change->entry) return image;
      changed = true;
      return ChangeRecordValue(image, change->section, change->key, change->value != nullptr ? value.c_str() : nullptr);
    };
    ASSERT_TRUE(AddBuiltLayouts("Games_R_480x800.erc", &GetGamesIni(), &error, edit)) << error;
    ASSERT_EQ(changed, change != nullptr) << "no entry " << change->entry;
    GetGamesIni().LinkParents(1);
    GetGamesIni().LinkParents(2);
    ResetDamagedEntries();
    ResetGameTuning();
    // The draws of a game that deals from its levels at random are the same
    // on every run: the one generator the games draw from, pinned.
    static EMathTables pinned;
    Random(&pinned);
    pinned.SetRandomSeed(20250);
  }
  // The game's window made and started as the shell makes and starts it,
  // then a second of play; a window that cannot be made is left out.
  void Play(uint32_t gameId, int32_t difficulty) {
    const SGameShellTraits* shell = nullptr;
    for (const SGameDescriptor* game : GetGameDescriptors()) {
      if (game->gameId == gameId) shell = game->shell;
    }
    ASSERT_NE(shell, nullptr) << gameId;
    info_ = SMiniGameInfo{};
    info_.ID = gameId;
    info_.MGID = MakeMGID(gameId, difficulty);
    info_.MGFlags = MGF_FREE_PLAY;
    info_.Difficulty = difficulty;
    game_ = shell->makeGameWnd();
    if (game_->Create(shell->gameWndId, efcRect{0, 0, 480, 704}, host_.get(), CE_WF_TOPMOST_HIT) != 0) {
      game_->DeleteWnd();
      game_ = nullptr;
      return;
    }
    game_->SetGameInfo(&info_);
    // A game that shows a picture while its level is made starts it on the
    // tick after that picture's frame.
    Frame();
    Frame(kGameTicksPerSecond);
  }
  // The games' layouts with the entry `entry` made what `edit` makes of it.
  void LoadEdited(const std::string& entry, const std::function<std::string(const std::string&)>& edit) {
    GetGamesIni().FreeAll();
    std::string error;
    bool changed = false;
    const auto change = [&](const std::string& name, const std::string& image) {
      if (name != entry) return image;
      changed = true;
      return edit(image);
    };
    ASSERT_TRUE(AddBuiltLayouts("Games_R_480x800.erc", &GetGamesIni(), &error, change)) << error;
    ASSERT_TRUE(changed) << "no entry " << entry;
    GetGamesIni().LinkParents(1);
    GetGamesIni().LinkParents(2);
    ResetDamagedEntries();
  }
  // The English texts, as the program reads them, with the check mode's
  // record of the keys they lack.
  static void LoadEnglish() {
    const std::string path = std::string(TOVALI_TEST_RES_DIR) + "languages.erc";
    CeResFile file;
    ASSERT_EQ(file.Open(std::wstring(path.begin(), path.end()).c_str(), 0), 1) << path;
    void* english = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(file.LoadByName("EN_TXT", "TXT", &english, &size), 1);
    ResetLocalizer();
    ASSERT_EQ(GetLocalizer(0)->ParseLanguageText(english, static_cast<int32_t>(size) + 2), 1);
    // Each load starts a fresh record: a key an earlier run missed is not
    // this one's.
    RecordMissedKeys(false);
    RecordMissedKeys(true);
  }
  // The games registry read for a new player.
  void LoadRegistry() {
    CMiniGames_ManagerWnd manager{GetGameShellTable()};
    ASSERT_EQ(manager.Create(IDW_GAMES_MANAGER, efcRect{0, 96, 480, 800}, host_.get(), 0), 0);
    ASSERT_EQ(manager.LoadGames(), 0);
  }
  static std::string Named() {
    const SDamagedEntry* entry = GetFirstDamagedEntry();
    return entry != nullptr ? entry->entry : "";
  }
  // The line standard error heard for the first damage: its entry, and the
  // section and key at fault.
  static void ExpectSaid(const std::string& said, const std::string& entry, const std::string& section,
                         const std::string& key) {
    const size_t at = said.find("its entry " + entry + " (id");
    ASSERT_NE(at, std::string::npos) << said;
    const std::string place = "cannot be used: [" + section + "]" + (key.empty() ? "" : " " + key + " ");
    EXPECT_EQ(said.find(place, at), said.find("cannot be used: ", at)) << said;
  }
};

TEST_F(DamagedLayoutValuesTest, TheShippedLayoutsNameNothing) {
  LoadChanged(nullptr);
  LoadEnglish();
  LoadRegistry();
  for (const SGameDescriptor* game : GetGameDescriptors()) {
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
      SCOPED_TRACE(std::to_string(game->gameId) + " at " + std::to_string(difficulty));
      Play(game->gameId, difficulty);
      EXPECT_NE(game_, nullptr);
      EXPECT_EQ(Named(), "");
      LoadChanged(nullptr);
    }
  }
}

TEST_F(DamagedLayoutValuesTest, EveryValueAGameRefusesOrHoldsNamesItsLayout) {
  const Row rows[] = {
      // The frame every game window follows, and the pieces the games share.
      {"a background that is no picture", GID_NUMBERS, 0, {"NUMBERS_LAYOUT", "numbers_wnd", "back_img", "7"}},
      {"a negative wrong-move time", GID_ZNAX, 0, {"ZNAX_LAYOUT", "znax_game_field", "wrong_move_time", "-1"}},
      {"a wrong-move line of no width", GID_PAIRS, 0, {"PAIRS_LAYOUT", "pairs_game_field", "wrong_move_thick", "-2"}},
      {"a score text that never fades", GID_ZNAX, 0,
       {"ZNAX_LAYOUT", "znax_game_field", "scores_show_param", "64 255 0 0"}},
      {"a cursor slower than a second a frame", GID_PAIRS, 0,
       {"PAIRS_LAYOUT", "pairs_game_field", "cursor_anim", "0 1 99 0"}},
      // AntHead.
      {"AntHead's pixel size", GID_ANTHEAD, 0, {"ANT_HEAD_LAYOUT", "ant_head_game_field", "pixel_size", "0"}},
      {"AntHead's colour count", GID_ANTHEAD, 0, {"ANT_HEAD_LAYOUT", "ant_head_game_field", "colors_count", "99"}},
      {"AntHead's level record", GID_ANTHEAD, 0, {"ANT_HEAD_LAYOUT", "ant_head_game_field", "easy_gen_var", "0 0 0 0"}},
      {"AntHead's antenna picture", GID_ANTHEAD, 0, {"ANT_HEAD_LAYOUT", "ant_head_game_field", "antennas_l", "7"}},
      {"AntHead's wrong-move time", GID_ANTHEAD, 0,
       {"ANT_HEAD_LAYOUT", "ant_head_game_field", "wrong_move_time", "-3"}},
      {"AntHead's wrong-move line", GID_ANTHEAD, 0,
       {"ANT_HEAD_LAYOUT", "ant_head_game_field", "wrong_move_thick", "-3"}},
      // CC.
      {"CC's level values", GID_CC, 0, {"CC_LAYOUT", "cc_lev_0", "m_nMaxLevValue", "0"}, ""},
      {"CC's pad", GID_CC, 0, {"CC_LAYOUT", "cc_lev_buttons", "buttons_count", "11"}},
      {"CC's scroll speed", GID_CC, 0, {"CC_LAYOUT", "cc_edit_wnd", "m_nScrollSpeed", "0"}},
      {"CC's answer strip", GID_CC, 0, {"CC_LAYOUT", "cc_edit_wnd", "edit_img", "7"}},
      {"CC's answer digits", GID_CC, 0, {"CC_LAYOUT", "cc_edit_wnd", "numbers_img", "7"}},
      // CR.
      {"CR's done time", GID_CR, 0, {"CR_LAYOUT", "cr_game_wnd", "g_nDoneShowTimer", "0"}},
      {"CR's background", GID_CR, 0, {"CR_LAYOUT", "cr_game_wnd", "back_img", "-1"}},
      {"CR's level values", GID_CR, 0, {"CR_LAYOUT", "cr_lev_4", "m_nDemoTime", "0"}, ""},
      {"CR's form without a picture", GID_CR, 0, {"CR_LAYOUT", "cr_figure_2", "state_1_col1_img", "0"}},
      {"CR's form picture nobody holds", GID_CR, 0, {"CR_LAYOUT", "cr_figure_2", "state_1_col1_img", "7"}},
      {"CR's tile", GID_CR, 0, {"CR_LAYOUT", "cr_demo_field", "tile_img", "7"}},
      {"CR's question tile", GID_CR, 0, {"CR_LAYOUT", "cr_show_field", "tile_img", "7"}},
      {"CR's chosen tile", GID_CR, 0, {"CR_LAYOUT", "cr_show_field", "sel_tile_img", "7"}},
      {"CR's clock picture", GID_CR, 0, {"CR_LAYOUT", "cr_time_picture", "image", "7"}},
      // IV.
      {"IV's pages", GID_IV, 0, {"IV_LAYOUT", "iv_lev_2", "m_nPages", "0"}, ""},
      {"IV's page time", GID_IV, 0, {"IV_LAYOUT", "iv_lev_0", "m_nTimePerOneScreen", "0"}},
      {"IV's value library", GID_IV, 0, {"IV_VALUES", "iv_values_general", "nValuesCount", "3"}},
      // Far past the sections, yet few enough that a count left unbounded
      // fails this row in a moment instead of walking two billion numbers.
      {"IV's value library past its sections", GID_IV, 0,
       {"IV_VALUES", "iv_values_general", "nValuesCount", "99999"}},
      {"IV's background", GID_IV, 0, {"IV_LAYOUT", "iv_game_wnd", "back_img", "7"}},
      {"IV's clock picture", GID_IV, 0, {"IV_LAYOUT", "iv_time_picture", "image", "7"}},
      // Matches.
      {"Matches' cell", GID_MATCHES, 0, {"MATCHES_LAYOUT", "matches_game_field", "field_number_size", "0 0"}},
      {"Matches' directions", GID_MATCHES, 0, {"MATCHES_LAYOUT", "matches_game_field", "matches_sprite", "7"}},
      {"Matches' too few directions", GID_MATCHES, 0,
       {"MATCHES_LAYOUT", "matches_game_field", "matches_sprite", "@field_tile"}},
      {"Matches' cursor speed", GID_MATCHES, 0, {"MATCHES_LAYOUT", "matches_game_field", "cursor_animpar", "0 1 -1 0"}},
      {"Matches' cursor frame", GID_MATCHES, 0, {"MATCHES_LAYOUT", "matches_game_field", "cursor_animpar", "99 1 0 0"}},
      {"Matches' tile outline", GID_MATCHES, 0, {"MATCHES_LAYOUT", "matches_game_field", "tile_borders_thick", "-1"}},
      {"Matches' map mark", GID_MATCHES, 0, {"MATCHES_LAYOUT", "matches_bottom", "mini_sel_thick", "-1"}},
      {"Matches' level count", GID_MATCHES, 0, {"MATCHES_LEVELS", "matches_levs", "d0_count", "900"}},
      {"Matches' level", GID_MATCHES, 0, {"MATCHES_LEVELS", "matches_d0_lev_3", "solution_count", "0"}, "",
       [](CMiniGame_BaseWnd* game) { static_cast<CMatches_GameWnd*>(game)->Board().InitLevel(0, 3); }},
      // MS.
      {"MS's board size", GID_MS, 0, {"MS_LAYOUT", "ms_game_wnd", "g_nEasyYFieldSize", "500"}},
      {"MS's pause", GID_MS, 0, {"MS_LAYOUT", "ms_game_wnd", "MS_PAUSE", "0"}},
      {"MS's cursor speed", GID_MS, 0, {"MS_LAYOUT", "ms_theme_1", "m_nSelectionSpeed", "0"}},
      {"MS's cells", GID_MS, 0, {"MS_LAYOUT", "ms_theme_1", "big_sprite", "7"}},
      {"MS's number frames", GID_MS, 0, {"MS_LAYOUT", "ms_theme_1", "m_nNumOffset", "999"}},
      {"MS's mines picture", GID_MS, 0, {"MS_LAYOUT", "ms_gmb_mines_img", "image", "7"}},
      {"MS's frame shade", GID_MS, 0, {"MS_LAYOUT", "ms_field_border", "fill_transparent", "300"}},
      // Numbers.
      {"Numbers' board beyond its window", GID_NUMBERS, 0,
       {"NUMBERS_LAYOUT", "numbers_game_field", "rect", "600 60 468 468"}},
      {"Numbers' board of no area", GID_NUMBERS, 0, {"NUMBERS_LAYOUT", "numbers_game_field", "rect", "x"}},
      {"Numbers' cell", GID_NUMBERS, 0, {"NUMBERS_LAYOUT", "numbers_game_field", "field_number_size", "0 52"}},
      {"Numbers' digits", GID_NUMBERS, 0, {"NUMBERS_LAYOUT", "numbers_game_field", "numbers_big", "7"}},
      {"Numbers' too few digits", GID_NUMBERS, 0,
       {"NUMBERS_LAYOUT", "numbers_game_field", "numbers_big", "@inc_scores_tile"}},
      // Pairs.
      {"Pairs' open cards", GID_PAIRS, 0, {"PAIRS_LAYOUT", "pairs_med_lev", "m_nMaxOpenItems", "1"}},
      {"Pairs' template count", GID_PAIRS, 0, {"PAIRS_LAYOUT", "pairs_levels", "hard", "9"}},
      {"Pairs' kinds a field deals", GID_PAIRS, 0, {"PAIRS_LAYOUT", "pairs_easy_lev", "m_nGenPairsTypeCount", "0"}},
      {"Pairs' card picture", GID_PAIRS, 0, {"PAIRS_LAYOUT", "pairs_item_3", "OpenedItemSprite", "7"}},
      {"Pairs' card speed", GID_PAIRS, 0, {"PAIRS_LAYOUT", "pairs_item_1", "OpenedItemSprite_AnimParam", "1 99 1 0"}},
      {"Pairs' kinds", GID_PAIRS, 0, {"PAIRS_LAYOUT", "pairs_items", "items_count", "13"}},
      {"Pairs' no kinds", GID_PAIRS, 0, {"PAIRS_LAYOUT", "pairs_items", "items_count", "0"}},
      {"Pairs' cursor", GID_PAIRS, 0, {"PAIRS_LAYOUT", "pairs_game_field", "cursor_img", "7"}},
      // RB.
      {"RB's board width", GID_RB, 0, {"RB_LAYOUT", "rb_game_wnd", "field_width", "0"}},
      {"RB's tile frame", GID_RB, 0, {"RB_LAYOUT", "rb_field_tile", "filledBlockOffset", "99"}},
      {"RB's ball speed", GID_RB, 0, {"RB_LAYOUT", "rb_ball", "animation", "1 0 1 0"}},
      {"RB's ball", GID_RB, 0, {"RB_LAYOUT", "rb_ball", "img", "7"}},
      {"RB's cell size", GID_RB, 0, {"RB_LAYOUT", "rb_pointers", "cellSize", "0 24"}},
      {"RB's level count", GID_RB, 0, {"RB_LEVELS", "rb_levels", "easy", "-1"}},
      {"RB's missing level", GID_RB, 0, {"RB_LEVELS", "rb_levels", "easy", "900"}},
      // Sudoku.
      {"Sudoku's background", GID_SUDOKU, 0, {"SUDOKU_LAYOUT", "sudoku_theme_1", "backImg", "-1"}},
      {"Sudoku's background picture", GID_SUDOKU, 0, {"SUDOKU_LAYOUT", "sudoku_theme_1", "backImg", "7"}},
      {"Sudoku's pad digit without its picture", GID_SUDOKU, 0, {"SUDOKU_LAYOUT", "sudoku_iphone_btn5", "rel_ID", "-1"}},
      {"Sudoku's pad digit pressed without its picture", GID_SUDOKU, 0,
       {"SUDOKU_LAYOUT", "sudoku_iphone_btn5", "pres_ID", "2147483647"}},
      {"Sudoku's pad digit caption", GID_SUDOKU, 0, {"SUDOKU_LAYOUT", "sudoku_iphone_btn5", "text", "-1"}},
      {"Sudoku's digits", GID_SUDOKU, 0, {"SUDOKU_LAYOUT", "sudoku_theme_1", "predefinedNumbers", "7"}},
      {"Sudoku's digit frames", GID_SUDOKU, 0, {"SUDOKU_LAYOUT", "sudoku_theme_1", "predefinedNumbers", "@emptyCell1"}},
      {"Sudoku's cell size", GID_SUDOKU, 0, {"SUDOKU_LAYOUT", "sudoku_theme_1", "cellSize", "0 0"}},
      {"Sudoku's rules", GID_SUDOKU, 0, {"SUDOKU_RULES_LAYOUT", "diflev_0", "rule1min", "60"}, ""},
      {"Sudoku's cost box", GID_SUDOKU, 0, {"SUDOKU_LAYOUT", "sud_msgbox", "sud_msg_box_pmcost_head", nullptr}, "",
       [](CMiniGame_BaseWnd* game) { static_cast<CSudokuGameWnd*>(game)->ShowPencilmarkCostBox(); }},
      {"Sudoku's bank", GID_SUDOKU, 2, {"SUDOKU_BANK_LAYOUT", "2_global", "puzzles_count", "0"}},
      {"Sudoku's bank entry", GID_SUDOKU, 2, {"SUDOKU_BANK_LAYOUT", "2_global", "puzzles_count", "9999"}},
      // Znax.
      {"Znax's board width", GID_ZNAX, 0, {"ZNAX_LAYOUT", "znax_game_field", "field_width", "1"}},
      {"Znax's colours", GID_ZNAX, 0, {"ZNAX_LAYOUT", "znax_game_field", "easy_gen_var", "5 10 0 4"}},
      {"Znax's many colours", GID_ZNAX, 0, {"ZNAX_LAYOUT", "znax_game_field", "easy_gen_var", "5 10 99 4"}},
      {"Znax's run time", GID_ZNAX, 0, {"ZNAX_LAYOUT", "znax_game_field", "diff_max_time", "3 0 90 90"}},
      {"Znax's vanishing speed", GID_ZNAX, 0, {"ZNAX_LAYOUT", "znax_game_field", "number_disappear_speed", "0"}},
      {"Znax's cells", GID_ZNAX, 0, {"ZNAX_LAYOUT", "znax_game_field", "items", "7"}},
      {"Znax's too few cells", GID_ZNAX, 0, {"ZNAX_LAYOUT", "znax_game_field", "items", "@item_select"}},
      {"Znax's cell size", GID_ZNAX, 0, {"ZNAX_LAYOUT", "znax_game_field", "field_number_size", "0 52"}},
      {"Znax's selection mark", GID_ZNAX, 0, {"ZNAX_LAYOUT", "znax_game_field", "item_select", "7"}},
      {"Znax's cursor", GID_ZNAX, 0, {"ZNAX_LAYOUT", "znax_game_field", "cursor_img", "7"}},
      // Geometry.
      {"Geometry's figure count", GID_GEOMETRY, 1, {"GEOMETRY_FIGURES", "geometry_fig_d1", "item_count", "0"}},
      {"Geometry's space", GID_GEOMETRY, 0, {"GEOMETRY_FIGURES", "geometry_fig_d0", "field_size", "0 100"}},
      {"Geometry's corners", GID_GEOMETRY, 0, {"GEOMETRY_FIGURES", "geometry_fig_d0", "field_size", "10 10"}, ""},
      {"Geometry's figures past the most", GID_GEOMETRY, 0,
       {"GEOMETRY_FIGURES", "geometry_fig_d0", "item_count", "99999"}},
      {"Geometry's field without its place", GID_GEOMETRY, 0,
       {"GEOMETRY_LAYOUT", "geometry_game_field", "rect", nullptr}},
      {"Geometry's acceptance time", GID_GEOMETRY, 0,
       {"GEOMETRY_LAYOUT", "geometry_game_field", "fig_done_accept_timer", "0"}},
      {"Geometry's figures a run", GID_GEOMETRY, 0,
       {"GEOMETRY_LAYOUT", "geometry_game_field", "questions_count", "3 -1 5 5"}},
      {"Geometry's result levels", GID_GEOMETRY, 0, {"GEOMETRY_LAYOUT", "geometry_results_data", "res_count", "2000"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LoadChanged(&row.change);
    LoadEnglish();
    testing::internal::CaptureStderr();
    Play(row.gameId, row.difficulty);
    if (row.then && game_ != nullptr) row.then(game_);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Named(), row.change.entry);
    ExpectSaid(said, row.change.entry, row.change.section, row.named != nullptr ? row.named : row.change.key);
  }
}

// The registry's rows of the daily training: a variant left out, or one
// whose row would stand there without a name, under another game, or with
// a language key for a name. A value the row can do without is held and
// the row stays, under its own game and with a name the language has.
TEST_F(DamagedLayoutValuesTest, ARegistryValueNoGameCanUseNamesItsLayout) {
  struct RegistryRow {
    SLayoutChange change;
    uint32_t keptMgid;  // 0: the variant is left out
  } rows[] = {
      {{"NUMBERS_LAYOUT", "numbers_easy", "short_name", nullptr}, 1080},
      {{"NUMBERS_LAYOUT", "numbers_medium", "name", ""}, 1081},
      {{"ZNAX_LAYOUT", "znax_hard", "diff", "9"}, 0},
      {{"CC_LAYOUT", "cc_easy", "diff", "-1"}, 1030},
      {{"MINI_GAMES_LAYOUT", "mini_games", "game", "no_such_variant"}, 0},
      {{"CR_LAYOUT", "cr_medium", "mg_id", "-1"}, 1021},
      {{"CR_LAYOUT", "cr_medium", "mg_id", "2147483647"}, 1021},
      {{"CR_LAYOUT", "cr_medium", "mg_id", "x"}, 1021},
      {{"CR_LAYOUT", "cr_medium", "mg_id", nullptr}, 1021},
      {{"CR_LAYOUT", "cr_medium", "mg_id", "1071"}, 1021},
      {{"SUDOKU_LAYOUT", "sudoku_hard", "ID", "-1"}, 1102},
      {{"SUDOKU_LAYOUT", "sudoku_hard", "ID", nullptr}, 1102},
      {{"SUDOKU_LAYOUT", "sudoku_hard", "ID", "2147483647"}, 1102},
      {{"PAIRS_LAYOUT", "pairs_easy", "short_name", "x"}, 1120},
      {{"PAIRS_LAYOUT", "pairs_easy", "name", "-1"}, 1120},
  };
  for (const RegistryRow& row : rows) {
    const SLayoutChange& change = row.change;
    SCOPED_TRACE(change.section + " " + change.key + " " + (change.value != nullptr ? change.value : "removed"));
    LoadChanged(&change);
    LoadEnglish();
    testing::internal::CaptureStderr();
    CMiniGames_ManagerWnd manager{GetGameShellTable()};
    ASSERT_EQ(manager.Create(IDW_GAMES_MANAGER, efcRect{0, 96, 480, 800}, host_.get(), 0), 0);
    ASSERT_EQ(manager.LoadGames(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Named(), change.entry);
    ExpectSaid(said, change.entry, change.section, change.key);
    EXPECT_EQ(manager.GetGameCount(), row.keptMgid != 0 ? 36 : 35);
    if (row.keptMgid == 0) continue;
    const SMiniGameDescription* kept = manager.FindGame(row.keptMgid);
    if (kept == nullptr) {
      ADD_FAILURE() << "the variant's row is gone";
      continue;
    }
    EXPECT_EQ(kept->ID, row.keptMgid / 10);
    EXPECT_EQ(kept->section, change.section);
    for (const CString* name : {&kept->name, &kept->short_name}) {
      EXPECT_FALSE(name->IsEmpty());
      EXPECT_FALSE(WasKeyMissed(name->GetString())) << CUtf8String(*name).GetText();
      EXPECT_NE(std::wstring(name->GetString()), L"x");
      EXPECT_NE(std::wstring(name->GetString()), L"-1");
    }
  }
}

// A registry that lists no variant leaves nothing to train or play: said,
// with its layout named, rather than an empty list.
TEST_F(DamagedLayoutValuesTest, ARegistryWithoutItsGamesNamesItsLayout) {
  LoadEdited("MINI_GAMES_LAYOUT", [](const std::string&) {
    return RecordImage("[mini_games]\ndef_opened_gmid_arr = 2 1010 1020\n");
  });
  testing::internal::CaptureStderr();
  CMiniGames_ManagerWnd manager{GetGameShellTable()};
  ASSERT_EQ(manager.Create(IDW_GAMES_MANAGER, efcRect{0, 96, 480, 800}, host_.get(), 0), 0);
  ASSERT_EQ(manager.LoadGames(), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(manager.GetGameCount(), 0);
  EXPECT_EQ(Named(), "MINI_GAMES_LAYOUT");
  ExpectSaid(said, "MINI_GAMES_LAYOUT", "mini_games", "game");
}

}  // namespace
}  // namespace tovali::test
