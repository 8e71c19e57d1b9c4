// What the shipped-data tests of the games share for their texts: the
// built English table, and the text keys a layout names (values starting
// with '^' are shown as written, not looked up).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "resources/app_context.h"

#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "resources/res_file.h"
#include "tests/games/game_fixtures.h"

namespace tovali::test {

inline ::testing::AssertionResult LoadBuiltEnglish(CeKestroLocalizer* english) {
  CeResFile languages;
  const std::string path = BuiltResDir() + "languages.erc";
  if (languages.Open(std::wstring(path.begin(), path.end()).c_str(), 0) != 1)
    return ::testing::AssertionFailure() << path << " cannot be opened";
  void* buffer = nullptr;
  uint32_t size = 0;
  if (languages.LoadByName("EN_TXT", "TXT", &buffer, &size) != 1)
    return ::testing::AssertionFailure() << "no EN_TXT in " << path;
  if (english->ParseLanguageText(buffer, static_cast<int32_t>(size) + 2) != 1)
    return ::testing::AssertionFailure() << "EN_TXT does not parse";
  return ::testing::AssertionSuccess();
}

// Adds the text key of section/key to keys; a missing one fails the test.
inline void AddTextKey(const CeIniParser& games, const char* section, const std::string& key,
                       std::vector<std::string>* keys) {
  const SIniSectionInfo* found = games.FindSection(section);
  ASSERT_NE(found, nullptr) << section;
  const char* value = found->GetValue(key.c_str());
  ASSERT_NE(value, nullptr) << section << " " << key;
  if (value[0] != '^') keys->push_back(value);
}

// The keys every game's layout names for texts: each variant's names and
// brief ("<game>_easy", "_medium", "_hard"), the help's items
// ("<game>_help") and the results' titles ("<game>_show_results").
inline void AddGameTextKeys(const CeIniParser& games, const std::string& game, std::vector<std::string>* keys) {
  for (const char* variant : {"_easy", "_medium", "_hard"}) {
    for (const char* key : {"name", "short_name", "brief_text"}) AddTextKey(games, (game + variant).c_str(), key, keys);
  }
  const std::string help = game + "_help";
  const std::string results = game + "_show_results";
  const SIniSectionInfo* helpSection = games.FindSection(help.c_str());
  const SIniSectionInfo* resultsSection = games.FindSection(results.c_str());
  ASSERT_NE(helpSection, nullptr) << help;
  ASSERT_NE(resultsSection, nullptr) << results;
  for (int32_t i = 1; i <= helpSection->GetInt("item_count", 0); ++i)
    AddTextKey(games, help.c_str(), std::to_string(i) + "_value", keys);
  for (int32_t i = 1; i <= resultsSection->GetInt("items_count", 0); ++i)
    AddTextKey(games, results.c_str(), "i" + std::to_string(i) + "_title", keys);
  AddTextKey(games, results.c_str(), "total_title", keys);
  AddTextKey(games, results.c_str(), "total_subzero_title", keys);
}

// Every key has a line in the English table.
inline void ExpectEnglishLines(const CeKestroLocalizer& english, const std::vector<std::string>& keys) {
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    CString text;
    EXPECT_TRUE(english.GetTable().Find(Utf8ToCString(key.c_str()), &text)) << "no English text for \"" << key << '"';
  }
}

}  // namespace tovali::test
