// What the shipped-data tests of the games share for their texts: the
// built English table, and the text keys a layout names (values starting
// with '^' are shown as written, not looked up).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace tovali::test
