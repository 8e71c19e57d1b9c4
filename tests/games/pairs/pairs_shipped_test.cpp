// Pairs' shipped data, read from the archives the build made: the sections
// and keys the game reads, every card kind's six pictures with the frames
// the turning needs, the cards fitting the field, templates that can all be
// completed, and an English line for every text Pairs shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/narrow_string.h"
#include "games/pairs/pairs_board.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/shipped_texts.h"
#include "tests/games/shipped_fixture.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

class PairsShippedTest : public ShippedGameTest {};

// Each table row names one section and the keys the game reads from it. The ASSERT on a missing
// section ends the test there, so a null section is never searched for keys. The key checks are
// EXPECTs, so every absent key is reported together.
TEST_F(PairsShippedTest, EverySectionAndKeyTheGameReadsIsThere) {
  struct Keys {
    const char* section;
    std::vector<const char*> keys;
  } const table[] = {
      {"pairs_wnd", {"rect", "back_img"}},
      {"pairs_game_field",
       {"rect", "m_nGameOverDelay", "cursor_img", "cursor_anim", "wrong_move_time", "wrong_move_rect",
        "wrong_move_color", "wrong_move_thick", "wrong_move_sound"}},
      {"pairs_items", {"items_count"}},
      {"pairs_levels", {"easy", "medium", "hard"}},
      {"pairs_help", {"item_count"}},
      {"pairs_show_results", {"items_count", "total_title", "total_subzero_title"}},
      {"pairs_trainer_back_img", {"image"}},
  };
  // Messages carry the section, and the key where there is one, so a failure names exactly what is
  // absent from the built archive.
  for (const Keys& entry : table) {
    const SIniSectionInfo* section = Section(entry.section);
    ASSERT_NE(section, nullptr) << entry.section;
    for (const char* key : entry.keys) EXPECT_NE(section->GetValue(key), nullptr) << entry.section << " " << key;
  }
  // The three difficulty sections must each hold the same seven keys as well as the two value
  // checks below.
  for (const char* name : {"pairs_easy_lev", "pairs_med_lev", "pairs_hard_lev"}) {
    const SIniSectionInfo* section = Section(name);
    ASSERT_NE(section, nullptr) << name;
    for (const char* key : {"m_nPairsClosingDelay", "m_nMaxOpenItems", "m_nGenPairsTypeCount", "m_nLevelCost",
                            "m_nWrongPairCost", "m_nFreeLooksCount", "m_nFieldsInTraining"}) {
      EXPECT_NE(section->GetValue(key), nullptr) << name << " " << key;
    }
    // A missing key reads as the default 0 and so fails here, the same as a value of 0.
    EXPECT_GE(section->GetInt("m_nFreeLooksCount", 0), 1) << name << ": a first look is free";
    // A level cannot ask for more pair kinds than the items section declares. A missing key
    // defaults to 99, which fails unless there are at least 99 kinds.
    EXPECT_LE(section->GetInt("m_nGenPairsTypeCount", 99), Section("pairs_items")->GetInt("items_count", 0)) << name;
  }
}

// ValidateLevels returns 0 when every template passes. Otherwise it writes the first problem it
// finds into `problem`, which the failure message prints.
TEST_F(PairsShippedTest, TemplatesCanAllBeCompletedAndFitTheField) {
  std::string problem;
  EXPECT_EQ(CPairsBoard::ValidateLevels(*games_, &problem), 0) << problem;
  const int32_t kinds = Section("pairs_items")->GetInt("items_count", 0);
  EXPECT_GE(kinds, 12);
  EXPECT_LE(kinds, 16);
  // The empty-place picture of kind 1 sets the cell size. The field rect must hold kPairsColumns
  // by kPairsRows cells of that size.
  CeGLSprite empty;
  ASSERT_EQ(empty.LoadFromResource(Section("pairs_item_1")->GetUInt("DisabledItemSprite", 0)), 0);
  int32_t width = 0, height = 0;
  empty.GetSize(0, &width, &height);
  efcRect field{0, 0, 0, 0};
  ASSERT_TRUE(Section("pairs_game_field")->GetRect("rect", &field));
  EXPECT_GE(field.right - field.left, kPairsColumns * width);
  EXPECT_GE(field.bottom - field.top, kPairsRows * height);
  efcRect window{0, 0, 0, 0};
  ASSERT_TRUE(Section("pairs_wnd")->GetRect("rect", &window));
  // The field's right and bottom edges are compared with the window's width and height, so the
  // field rect is taken relative to the window and must end inside it.
  EXPECT_LE(field.right, window.right - window.left);
  EXPECT_LE(field.bottom, window.bottom - window.top);
}

TEST_F(PairsShippedTest, EveryKindsPicturesLoadWithTheirFrames) {
  const char* const keys[] = {"ClosedItemSprite", "ClosingItemSprite", "OpeningItemSprite",
                              "OpenedItemSprite", "SolvedItemSprite",  "DisabledItemSprite"};
  const int32_t kinds = Section("pairs_items")->GetInt("items_count", 0);
  std::vector<uint32_t> faces;
  // Kinds are numbered from 1, so the sections read are pairs_item_1 up to
  // pairs_item_<items_count>.
  for (int32_t kind = 1; kind <= kinds; ++kind) {
    const std::string name = "pairs_item_" + std::to_string(kind);
    const SIniSectionInfo* section = Section(name.c_str());
    ASSERT_NE(section, nullptr) << name;
    for (const char* key : keys) {
      CeGLSprite sprite;
      ASSERT_EQ(sprite.LoadFromResource(section->GetUInt(key, 0)), 0) << name << " " << key;
      // Only the two turning pictures must have at least two frames; the other four may be single
      // pictures.
      const bool turning = std::string(key) == "ClosingItemSprite" || std::string(key) == "OpeningItemSprite";
      if (turning) {
        EXPECT_GE(sprite.GetFrameCount(), 2) << name << " " << key << " animates";
      }
    }
    // GetInt4 has to find all four values. The test checks only the first and the last of them.
    int32_t anim[4] = {0, 0, 0, 0};
    ASSERT_TRUE(section->GetInt4("OpeningItemSprite_AnimParam", anim)) << name;
    EXPECT_EQ(anim[0], 1) << name << ": the opening plays";
    EXPECT_EQ(anim[3], 1) << name << ": and stops at its end";
    const uint32_t face = section->GetUInt("OpenedItemSprite", 0);
    // Each new face is compared with every face seen before it. A repeated face fails once for
    // each earlier kind that shares it.
    for (uint32_t seen : faces) EXPECT_NE(face, seen) << name << ": every kind has its own face";
    faces.push_back(face);
  }
  // The cursor image and the wrong-move sound are fetched as raw resource data rather than loaded
  // as sprites. A nonzero return means the data was found, and each buffer is released with
  // EMemFree before the next key.
  for (const char* key : {"cursor_img", "wrong_move_sound"}) {
    void* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_NE(GetAppContext().m_Resource.GetResourceData(Section("pairs_game_field")->GetUInt(key, 0), &buffer, &size), 0)
        << key;
    EMemFree(buffer);
  }
}

// Collects the keys of every text the games section lists for "pairs" and expects the built
// English localizer to hold a line for each one.
TEST_F(PairsShippedTest, ShownTextsHaveEnglishLines) {
  CeKestroLocalizer english;
  ASSERT_TRUE(LoadBuiltEnglish(&english));
  std::vector<std::string> keys;
  AddGameTextKeys(*games_, "pairs", &keys);
  ExpectEnglishLines(english, keys);
}

}  // namespace
}  // namespace tovali::test
