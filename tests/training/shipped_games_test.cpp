// The shipped games registry, read from the archives the build made: the
// registry section exists with its default list, every listed variant has its
// sections, a usable level-up record and a row in the table of shells, and
// every game can be opened: its easy variant is in the default list or opened
// by a level-up counter the player reaches (two rises per opened game), and
// its medium and hard variants open only by rising; every counter a game's
// results section shows is one the game names and fills. Each game keeps
// this passing as it lands.
#include <gtest/gtest.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/game_shells.h"
#include "foundation/narrow_string.h"
#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "resources/res_file.h"
#include "tests/games/section_fixture.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "training/minigames_manager.h"
#include "training/run_result.h"

namespace {

std::string BuiltResDir() {
#ifdef TOVALI_TEST_RES_DIR
  return TOVALI_TEST_RES_DIR;
#else
  return "res/";
#endif
}

// The counter value that opens each of the twelve games' easy variant; AntHead
// and CR open through the default list. A game beyond them is held only to
// being reachable (below), so it needs no row here.
const std::map<uint32_t, int32_t> kOpeningCounter = {
    {101, 0}, {102, 0}, {103, 1}, {114, 2}, {105, 2}, {106, 3},
    {107, 3}, {108, 4}, {112, 4}, {111, 5}, {109, 5}, {110, 6},
};

// The names a game's descriptor gives the counters it fills; null for a game
// without a descriptor.
const RunResultSlotNames* ResultSlotsOf(uint32_t gameId) {
  for (const SGameDescriptor* game : GetGameDescriptors()) {
    if (game->gameId == gameId) return &game->resultSlots;
  }
  return nullptr;
}

// Every counter a results section uses that the game does not fill, as
// "key: what": a line's text ("@P1", "@DIST@P2") and points ("@P7") name
// counters, and the second number of a line's "param" (or of "total_param")
// is the counter that hides the line. Such a line would show a 0 the game
// never wrote, or hide on a counter that never moves.
std::vector<std::string> UnnamedCounters(const SIniSectionInfo& section, RunResultSlotNames names) {
  std::vector<std::string> found;
  auto check = [&](const std::string& key, int32_t n, const std::string& what) {
    if (RunResultSlotName(names, n) == nullptr) found.push_back(key + ": " + what);
  };
  auto checkTags = [&](const std::string& key) {
    const char* value = section.GetValue(key.c_str());
    const std::string text = value != nullptr ? value : "";
    for (size_t at = text.find("@P"); at != std::string::npos; at = text.find("@P", at + 2)) {
      size_t end = at + 2;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      const std::string tag = text.substr(at, end - at);
      check(key, end > at + 2 && end - at <= 4 ? std::stoi(tag.substr(2)) : 0, tag);
    }
  };
  auto checkHiding = [&](const std::string& key) {
    int32_t param[4] = {0, 0, 0, 0};
    section.GetInt4(key.c_str(), param);
    if (param[1] != 0) check(key, param[1], "hides by counter " + std::to_string(param[1]));
  };
  const int32_t count = section.GetInt("items_count", 0);
  for (int32_t line = 1; line <= count; ++line) {
    const std::string prefix = "i" + std::to_string(line) + "_";
    checkTags(prefix + "text");
    checkTags(prefix + "points_arr");
    checkHiding(prefix + "param");
  }
  checkHiding("total_param");
  return found;
}

TEST(ResultCounters, ALineOnACounterTheGameDoesNotFillIsFound) {
  static const char* const kNames[] = {"right", nullptr, "fields"};
  CeIniParser store;
  const SIniSectionInfo* section = tovali::test::SectionFromText(store,
                                                                 "[x_show_results]\n"
                                                                 "items_count = 4\n"
                                                                 "i1_text = @P1\n"
                                                                 "i1_points_arr = @P3\n"
                                                                 "i1_param = 10 3 0\n"
                                                                 "i2_text = @DIST@P2\n"
                                                                 "i3_text = @P4\n"
                                                                 "i3_points_arr = 3 1 1 1\n"
                                                                 "i4_text = @P\n"
                                                                 "i4_param = 10 9 0\n"
                                                                 "i5_text = @P2\n"
                                                                 "total_param = 10 2 0\n",
                                                                 "x_show_results");
  ASSERT_NE(section, nullptr);
  const std::vector<std::string> expected = {
      "i2_text: @P2",  // a null entry names nothing
      "i3_text: @P4",  // beyond the game's names
      "i4_text: @P",   "i4_param: hides by counter 9", "total_param: hides by counter 2",
  };
  EXPECT_EQ(UnnamedCounters(*section, kNames), expected) << "line 5 is beyond items_count and not shown";
}

// What keeps a game out of the assessment and the day's hints, as "what"
// lines: no point table in "b_mark_pnt_tables" (its score would count as
// raw points), no list of "b_mark_lists" naming it (a variant in a fixed
// list, the game in an adaptive one), no "idN" row of "hints_for_games", or
// a row whose "N_text" is missing or names no text.
std::vector<std::string> MissingRows(const CeIniParser& shell, const CeIniParser& games, uint32_t gameId,
                                     const std::function<bool(const char*)>& hasText) {
  std::vector<std::string> missing;
  const std::string id = std::to_string(gameId);
  const SIniSectionInfo* points = shell.FindSection("b_mark_pnt_tables");
  efcArray<int32_t, int32_t> values;
  if (points == nullptr || !points->GetIntList(id.c_str(), &values) || values.GetSize() < 2) {
    missing.push_back("b_mark_pnt_tables: no points for " + id);
  }
  const SIniSectionInfo* lists = shell.FindSection("b_mark_lists");
  bool inAList = false;
  for (int32_t n = 1; lists != nullptr && n <= lists->GetInt("list_count", 0) && !inAList; ++n) {
    efcArray<int32_t, int32_t> list;
    if (!lists->GetIntList((std::to_string(n) + "_list").c_str(), &list)) continue;
    for (int32_t i = 1; i < list.GetSize(); ++i) {
      const int64_t entry = list[0] == 0 ? list[i] / 10 : list[i];
      if (list[i] != 0 && entry == static_cast<int64_t>(gameId)) inAList = true;
    }
  }
  if (!inAList) missing.push_back("b_mark_lists: no list plays " + id);
  const SIniSectionInfo* hints = games.FindSection("hints_for_games");
  int32_t textNumber = -1;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = hints != nullptr ? hints->EnumKeys(&key, &value, 0) : 0; offset > 0 && textNumber < 0;
       offset = hints->EnumKeys(&key, &value, offset)) {
    unsigned long rowGame = 0;
    int rowText = -1;
    if (std::strncmp(key, "id", 2) == 0 && std::sscanf(value, "%lu %d", &rowGame, &rowText) == 2 &&
        rowGame == gameId) {
      textNumber = rowText;
    }
  }
  const char* text =
      textNumber < 0 ? nullptr : hints->GetValue((std::to_string(textNumber) + "_text").c_str());
  if (textNumber < 0) {
    missing.push_back("hints_for_games: no row for " + id);
  } else if (text == nullptr || !hasText(text)) {
    missing.push_back("hints_for_games: no text for " + id);
  }
  return missing;
}

TEST(AssessmentAndHintRows, AGameLeftOutOfEitherIsFound) {
  CeIniParser shell;
  CeIniParser games;
  ASSERT_NE(tovali::test::SectionFromText(shell,
                                          "[b_mark_lists]\n"
                                          "list_count = 2\n"
                                          "1_list = 3 0 1010 1021\n"
                                          "2_list = 3 1 103 0\n"
                                          "[b_mark_pnt_tables]\n"
                                          "101 = 2 0 0 100 10000\n"
                                          "102 = 2 0 0 100 10000\n"
                                          "103 = 0\n",
                                          "b_mark_lists"),
            nullptr);
  ASSERT_NE(tovali::test::SectionFromText(games,
                                          "[hints_for_games]\n"
                                          "id1 = 101 1\n"
                                          "id2 = 103 3\n"
                                          "id3 = 104 4\n"
                                          "1_text = hint_one\n"
                                          "3_text = hint_gone\n",
                                          "hints_for_games"),
            nullptr);
  auto hasText = [](const char* key) { return std::strcmp(key, "hint_one") == 0; };
  const struct {
    uint32_t gameId;
    std::vector<std::string> missing;
  } cases[] = {
      {101, {}},  // a fixed list's variant
      {102, {"hints_for_games: no row for 102"}},
      {103, {"b_mark_pnt_tables: no points for 103", "hints_for_games: no text for 103"}},
      {104, {"b_mark_pnt_tables: no points for 104", "b_mark_lists: no list plays 104",
             "hints_for_games: no text for 104"}},
  };
  for (const auto& c : cases) EXPECT_EQ(MissingRows(shell, games, c.gameId, hasText), c.missing) << c.gameId;
}

class ShippedGamesTest : public tovali::test::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    LoadLayoutSet("Games_R_480x800.erc", &archive_, &games_);
  }
  // Every layout file the archive's manifest names, into `parser`.
  void LoadLayoutSet(const std::string& name, CeResFile* archive, CeIniParser* parser) {
    std::string path = BuiltResDir() + name;
    ASSERT_EQ(archive->Open(std::wstring(path.begin(), path.end()).c_str(), 0), 1) << path;
    uint32_t first = 0;
    uint32_t last = 0;
    ASSERT_EQ(archive->GetIdRange(&first, &last), 1);
    CeIniParser manifest;
    ASSERT_GE(Add(*archive, first, &manifest), 0);
    const SIniSectionInfo* main = manifest.FindSection("main");
    ASSERT_NE(main, nullptr);
    const char* key = nullptr;
    const char* value = nullptr;
    for (int offset = 0; (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
      if (std::string(key) == "ino") {
        ASSERT_GE(Add(*archive, static_cast<uint32_t>(std::strtoul(value, nullptr, 10)), parser), 0);
      }
    }
  }
  static int Add(CeResFile& archive, uint32_t id, CeIniParser* parser) {
    void* buffer = nullptr;
    uint32_t size = 0;
    if (!archive.LoadById(id, &buffer, &size)) return -100;
    int file = parser->AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", 3);
    if (file < 0) EMemFree(buffer);
    return file;
  }
  CeResFile archive_;
  CeIniParser games_;
};

TEST_F(ShippedGamesTest, SharedSectionsOfTheRunsArePresent) {
  for (const char* name : {"trainer_msg_ready_begin", "trainer_msg_lose", "ms_trainer_back_img"}) {
    EXPECT_NE(games_.FindSection(name), nullptr) << name;
  }
  const SIniSectionInfo* back = games_.FindSection("ms_trainer_back_img");
  ASSERT_NE(back, nullptr);
  uint32_t id = back->GetUInt("image", 0);
  void* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(archive_.LoadById(id, &buffer, &size)) << "the shared background picture";
  EMemFree(buffer);
}

TEST_F(ShippedGamesTest, EveryListedVariantCanStartAndEveryGameCanBeOpened) {
  const SIniSectionInfo* registry = games_.FindSection("mini_games");
  ASSERT_NE(registry, nullptr);
  efcArray<int32_t, int32_t> opened;
  ASSERT_TRUE(registry->GetIntList("def_opened_gmid_arr", &opened));
  std::set<int32_t> defaults;
  for (int32_t i = 0; i < opened.GetSize(); ++i) defaults.insert(opened[i]);

  std::map<uint32_t, const SGameShellEntry*> rows;
  for (const SGameShellEntry& row : GetGameShellTable()) rows[row.gameId] = &row;

  std::map<uint32_t, int32_t> easyCounter;  // game id -> level_up_param[3] of its easy variant
  std::set<uint32_t> resultsChecked;  // a game's three variants share its results section
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = registry->EnumKeys(&key, &value, 0); offset > 0;
       offset = registry->EnumKeys(&key, &value, offset)) {
    if (std::string(key) != "game") continue;
    const SIniSectionInfo* variant = games_.FindSection(value);
    ASSERT_NE(variant, nullptr) << value;
    uint32_t gameId = variant->GetUInt("ID", 0);
    uint32_t mgid = variant->GetUInt("mg_id", 0);
    int32_t diff = variant->GetInt("diff", -1);
    EXPECT_EQ(mgid, gameId * 10 + static_cast<uint32_t>(diff)) << value;
    int32_t levelUp[4] = {0, 0, 0, 0};
    ASSERT_TRUE(variant->GetInt4("level_up_param", levelUp)) << value;
    EXPECT_GE(levelUp[2], 1) << value << ": the progress needed must be reachable";
    efcArray<int32_t, int32_t> pairs;
    EXPECT_TRUE(variant->GetIntList("bm_dif_arr", &pairs) && pairs.GetSize() == 8) << value;

    ASSERT_TRUE(rows.count(gameId)) << value << ": no row in the table of shells";
    std::unique_ptr<CMiniGame_BaseWnd> shell(rows[gameId]->makeShell());
    auto* template_shell = dynamic_cast<CGameShellWnd*>(shell.get());
    ASSERT_NE(template_shell, nullptr) << value;
    const SGameShellTraits& traits = template_shell->Traits();
    for (const char* section : {traits.helpSection, traits.resultsSection, traits.backSection}) {
      EXPECT_NE(games_.FindSection(section), nullptr) << value << ": no section " << section;
    }
    const RunResultSlotNames* slots = ResultSlotsOf(gameId);
    ASSERT_NE(slots, nullptr) << value << ": the game has no descriptor to name its counters";
    const SIniSectionInfo* results = games_.FindSection(traits.resultsSection);
    if (results != nullptr && resultsChecked.insert(gameId).second) {
      for (const std::string& unnamed : UnnamedCounters(*results, *slots)) {
        ADD_FAILURE() << traits.resultsSection << "." << unnamed << ": a counter game " << gameId << " does not fill";
      }
      // A line explains its points by a count ("12 x 100"); "@DIST" alone
      // shows a bare sum.
      for (int32_t line = 1; line <= results->GetInt("items_count", 0); ++line) {
        const std::string key = "i" + std::to_string(line) + "_text";
        const char* text = results->GetValue(key.c_str());
        EXPECT_FALSE(text != nullptr && strcasecmp(text, "@DIST") == 0)
            << traits.resultsSection << "." << key << ": a sum without a count";
      }
    }

    if (diff == 0) {
      easyCounter[gameId] = levelUp[3];
      const auto opening = kOpeningCounter.find(gameId);
      if (opening != kOpeningCounter.end() && opening->second == 0) {
        EXPECT_TRUE(defaults.count(static_cast<int32_t>(mgid))) << value << " opens through the default list";
      } else if (opening != kOpeningCounter.end()) {
        EXPECT_EQ(levelUp[3], opening->second) << value;
      }
    } else {
      EXPECT_EQ(levelUp[3], 0) << value << ": medium and hard variants open by rising";
    }
  }

  // Two rises per opened game: every easy variant that counts on the counter
  // must be reached, unless the games it waits for are not in yet.
  std::set<uint32_t> open;
  for (const auto& [gameId, counter] : easyCounter) {
    if (defaults.count(static_cast<int32_t>(gameId * 10))) open.insert(gameId);
  }
  for (bool grew = true; grew;) {
    grew = false;
    int32_t rises = 2 * static_cast<int32_t>(open.size());
    for (const auto& [gameId, counter] : easyCounter) {
      if (!open.count(gameId) && counter > 0 && counter <= rises) grew = open.insert(gameId).second || grew;
    }
  }
  bool firstGamesIn = easyCounter.count(101) && easyCounter.count(102) && easyCounter.count(103);
  for (const auto& [gameId, counter] : easyCounter) {
    if (firstGamesIn) {
      EXPECT_TRUE(open.count(gameId)) << "game " << gameId << " can never be opened";
    }
  }
}

// A game is written down once, in its descriptor: the game ids and codes
// the rest of the program names (EGameID, the manager's "pregames" codes),
// the table of shells and the registry's "game" lines all agree with the
// descriptors the build lists. A game beyond the twelve needs only a code
// and an id of its own.
TEST_F(ShippedGamesTest, EveryGameIsItsDescriptor) {
  const std::map<uint32_t, std::string> kTwelve = {
      {GID_ANTHEAD, "#GUES"}, {GID_CR, "#MEMO"},   {GID_CC, "#ARIT"},     {GID_IV, "#ENCY"},
      {GID_MATCHES, "#MATC"}, {GID_MS, "#MINE"},   {GID_NUMBERS, "#NUMB"}, {GID_RB, "#BALL"},
      {GID_SUDOKU, "#SUDO"},  {GID_ZNAX, "#QUAD"}, {GID_PAIRS, "#PAIR"},   {GID_GEOMETRY, "#GEOM"},
  };
  std::span<const SGameDescriptor* const> descriptors = GetGameDescriptors();
  GameShellTable shells = GetGameShellTable();
  ASSERT_EQ(shells.size(), descriptors.size());
  std::set<uint32_t> ids;
  std::set<std::string> codes;
  std::vector<std::string> variants;
  for (size_t i = 0; i < descriptors.size(); ++i) {
    const SGameDescriptor& game = *descriptors[i];
    SCOPED_TRACE(game.gameId);
    // In id order, the order of the registry's lines.
    EXPECT_TRUE(ids.empty() || *ids.rbegin() < game.gameId);
    ids.insert(game.gameId);
    ASSERT_NE(game.code, nullptr);
    EXPECT_TRUE(codes.insert(game.code).second) << game.code << " names two games";
    if (kTwelve.count(game.gameId)) {
      EXPECT_EQ(game.code, kTwelve.at(game.gameId));
      EXPECT_STREQ(CMiniGames_ManagerWnd::GameCode(game.gameId), game.code);
    } else {
      EXPECT_EQ(CMiniGames_ManagerWnd::GameCode(game.gameId), nullptr);
    }
    EXPECT_EQ(shells[i].gameId, game.gameId);
    EXPECT_EQ(shells[i].code, game.code);
    EXPECT_EQ(shells[i].makeShell, game.makeShell);
    ASSERT_NE(game.shell, nullptr);
    EXPECT_EQ(game.shell->gameId, game.gameId);
    EXPECT_NE(game.shell->makeGameWnd, nullptr);
    if (game.frame != nullptr) {
      EXPECT_NE(games_.FindSection(game.frame->windowSection), nullptr) << game.frame->windowSection;
    }
    for (int32_t diff = 0; diff < 3; ++diff) {
      const SIniSectionInfo* variant = games_.FindSection(game.variantSections[diff]);
      ASSERT_NE(variant, nullptr) << game.variantSections[diff];
      EXPECT_EQ(variant->GetUInt("ID", 0), game.gameId) << game.variantSections[diff];
      EXPECT_EQ(variant->GetInt("diff", -1), diff) << game.variantSections[diff];
      variants.push_back(game.variantSections[diff]);
    }
  }
  for (const auto& [id, code] : kTwelve) EXPECT_TRUE(ids.count(id)) << "no descriptor for game " << id;

  const SIniSectionInfo* registry = games_.FindSection("mini_games");
  ASSERT_NE(registry, nullptr);
  std::vector<std::string> listed;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = registry->EnumKeys(&key, &value, 0); offset > 0;
       offset = registry->EnumKeys(&key, &value, offset)) {
    if (std::string(key) == "game") listed.push_back(value);
  }
  EXPECT_EQ(listed, variants);
  EXPECT_EQ(registry->GetInt("total_games_count", 0), static_cast<int32_t>(descriptors.size()));
}

// A game in the registry is in the assessment and the day's hints: its
// rows sit in shared files (res/layout/assessment.ini, res/layout/hints.ini
// and its text in res/lang/en/), which a new game must not forget.
TEST_F(ShippedGamesTest, EveryGameHasItsAssessmentAndHintRows) {
  CeResFile shellArchive;
  CeIniParser shell;
  LoadLayoutSet("Shell_R_480x800.erc", &shellArchive, &shell);
  if (HasFatalFailure()) return;
  CeKestroLocalizer texts;
  const std::string path = BuiltResDir() + "KESTROTovali_en.txt";
  ASSERT_EQ(texts.LoadLanguageFile(std::wstring(path.begin(), path.end()).c_str()), 1) << path;
  auto hasText = [&texts](const char* key) {
    CString text;
    return texts.GetTable().Find(Utf8ToCString(key), &text) != 0;
  };
  for (const SGameDescriptor* game : GetGameDescriptors()) {
    for (const std::string& missing : MissingRows(shell, games_, game->gameId, hasText)) {
      ADD_FAILURE() << "game " << game->gameId << ": " << missing;
    }
  }
}

}  // namespace
