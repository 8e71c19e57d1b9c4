// The base of the games' shipped-data tests: the built games layout set and
// archives opened on the headless fixture as the start-up opens them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "resources/app_context.h"

#include "resources/ini_parser.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/shipped_texts.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {

class ShippedGameTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    std::string error;
    games_ = BuiltGamesLayout(&error);
    ASSERT_NE(games_, nullptr) << error;
    ASSERT_TRUE(AddBuiltArchives({"Games_R_480x800.erc", "Shell_R_480x800.erc", "Sound.erc"}));
  }
  const SIniSectionInfo* Section(const char* name) { return games_->FindSection(name); }

  // Every section of the table is there with every key listed.
  struct SectionKeys {
    const char* section;
    std::vector<const char*> keys;
  };
  void ExpectSectionKeys(std::initializer_list<SectionKeys> table) {
    for (const SectionKeys& entry : table) {
      const SIniSectionInfo* section = Section(entry.section);
      ASSERT_NE(section, nullptr) << entry.section;
      for (const char* key : entry.keys) EXPECT_NE(section->GetValue(key), nullptr) << entry.section << " " << key;
    }
  }
  // The resource each section's key names is in the opened archives.
  struct NamedResource {
    const char* section;
    const char* key;
  };
  void ExpectResourcesLoad(std::initializer_list<NamedResource> named) {
    for (const NamedResource& entry : named) {
      const SIniSectionInfo* section = Section(entry.section);
      ASSERT_NE(section, nullptr) << entry.section;
      void* buffer = nullptr;
      uint32_t size = 0;
      ASSERT_NE(GetAppContext().m_Resource.GetResourceData(section->GetUInt(entry.key, 0), &buffer, &size), 0)
          << entry.section << " " << entry.key;
      EMemFree(buffer);
    }
  }

  std::unique_ptr<CeIniParser> games_;
};

}  // namespace tovali::test
