// The base of the games' shipped-data tests: the built games layout set and
// archives opened on the headless fixture as the start-up opens them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
  std::unique_ptr<CeIniParser> games_;
};

}  // namespace tovali::test
