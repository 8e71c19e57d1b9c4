// Layout values a reader cannot use: a value held to its bounds is used at
// the nearer bound and names its layout; one inside names nothing; a refused
// picture that an archive holds is the picture's own damage, not the
// layout's.
#include "resources/layout_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/damaged_resources.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

class LayoutValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDamagedEntries();
    const std::string archive =
        tovali::test::Archive({{40, "layout", "INI", "GAME_LAYOUT"}, {41, "picture", "EBM", "PICTURE"}});
    const std::string path = tovali::test::WriteTempFile("layouts.erc", archive);
    ASSERT_GE(GetAppContext().m_Resource.AddArchive(tovali::test::Wide(path).c_str(), 0), 0);
    const std::string image = tovali::test::RecordImage("[field]\nspeed = -4\nsize = 9\npicture = 41\nother = 99\n");
    const int file =
        layouts_.AddFileFromMemory(tovali::test::OwnedCopy(image), static_cast<int32_t>(image.size()), L"mem", 1);
    ASSERT_GE(file, 0);
    layouts_.GetFile(file)->resourceId = 40;
    section_ = layouts_.FindSection("field");
    ASSERT_NE(section_, nullptr);
    testing::internal::CaptureStderr();
  }
  void TearDown() override {
    testing::internal::GetCapturedStderr();
    GetAppContext().m_Resource.RemoveAll();
    ResetDamagedEntries();
  }
  static std::string Named() {
    const SDamagedEntry* entry = GetFirstDamagedEntry();
    return entry != nullptr ? entry->entry : "";
  }

  CeIniParser layouts_;
  const SIniSectionInfo* section_ = nullptr;
};

TEST_F(LayoutValuesTest, AValueInsideItsBoundsNamesNothing) {
  EXPECT_EQ(BoundedLayoutInt(section_, "size", 1, 1, 9), 9);
  EXPECT_EQ(BoundedLayoutInt(section_, "absent", 5, 1, 9), 5) << "a missing key reads as its fallback";
  EXPECT_EQ(BoundedLayoutInt(nullptr, "size", 3, 1, 9), 3);
  EXPECT_EQ(Named(), "");
}

TEST_F(LayoutValuesTest, AValueOutsideItsBoundsIsHeldAndNamesItsLayout) {
  EDebugClearCapture();
  EXPECT_EQ(BoundedLayoutInt(section_, "speed", 1, 1), 1);
  EXPECT_EQ(Named(), "GAME_LAYOUT");
  EXPECT_NE(EDebugCaptured().find("[field] speed: -4 is outside 1..2147483647; 1 is used"), std::string::npos)
      << EDebugCaptured();
  EXPECT_EQ(HoldLayoutValue(section_, "size", 9, 0, 4), 4);
}

TEST_F(LayoutValuesTest, ARefusalNamesTheLayoutUnlessThePictureIsTheDamage) {
  EXPECT_EQ(RefuseLayoutPicture("Reader", section_, "picture", "the picture does not load"), CE_E_LAYOUT);
  EXPECT_EQ(Named(), "") << "an archive holds picture 41: its loader names it";
  EXPECT_EQ(RefuseLayoutPicture("Reader", section_, "other", "the picture does not load"), CE_E_LAYOUT);
  EXPECT_EQ(Named(), "GAME_LAYOUT") << "no archive holds 99: the layout names a picture that is not there";
  ResetDamagedEntries();
  EDebugClearCapture();
  EXPECT_EQ(RefuseLayoutValue("Reader", section_, "size", "too large"), CE_E_LAYOUT);
  EXPECT_EQ(Named(), "GAME_LAYOUT");
  EXPECT_NE(EDebugCaptured().find("Err:Reader: [field] size: too large"), std::string::npos) << EDebugCaptured();
}

// A count of items is believed only as far as the section backs it: the
// items walked are those listed, whatever the count says, and a count that
// leaves listed items out or names items that are not there names the
// layout.
TEST_F(LayoutValuesTest, AnItemCountCostsOnlyTheItemsThereAndADamagedOneIsNamed) {
  struct Case {
    const char* what;
    const char* section;  // the items of [help]; the count's line, or none
    std::vector<int32_t> numbers;
    bool named;
  } cases[] = {
      {"the count of the items there", "item_count = 3\n1_type = 1\n2_type = 1\n3_type = 1\n", {1, 2, 3}, false},
      {"no count and no items", "word_wrap = 1\n", {}, false},
      {"the largest count", "item_count = 2147483647\n1_type = 1\n2_type = 1\n", {1, 2}, true},
      {"a count past a gap", "item_count = 4\n1_type = 1\n4_type = 1\n", {1, 4}, false},
      {"a negative count", "item_count = -1\n1_type = 1\n2_type = 1\n", {}, true},
      {"a count that is no number", "item_count = x\n1_type = 1\n", {}, true},
      {"a missing count", "1_type = 1\n2_type = 1\n", {}, true},
      {"a count short of the items", "item_count = 1\n1_type = 1\n2_type = 1\n", {1}, true},
      {"keys that only look like items", "item_count = 1\n1_type = 1\n1_typeface = 2\nx1_type = 1\n", {1}, false},
      {"an item number past every count", "item_count = 1\n1_type = 1\n99999999999_type = 1\n", {1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetDamagedEntries();
    CeIniParser layouts;
    const std::string image = tovali::test::RecordImage(std::string("[help]\n") + c.section);
    const int file =
        layouts.AddFileFromMemory(tovali::test::OwnedCopy(image), static_cast<int32_t>(image.size()), L"mem", 1);
    ASSERT_GE(file, 0);
    layouts.GetFile(file)->resourceId = 40;
    EXPECT_EQ(LayoutItemNumbers(layouts.FindSection("help"), {"item_count", "", "_type"}), c.numbers);
    EXPECT_EQ(Named(), c.named ? "GAME_LAYOUT" : "");
  }
}

// The items a section inherits count as its own, as their lookup finds them.
TEST_F(LayoutValuesTest, AnItemOfTheParentCounts) {
  CeIniParser layouts;
  const std::string image =
      tovali::test::RecordImage("[base]\n1_type = 1\n[help]\nparent = base\nitem_count = 2\n2_type = 1\n");
  ASSERT_GE(layouts.AddFileFromMemory(tovali::test::OwnedCopy(image), static_cast<int32_t>(image.size()), L"mem", 1), 0);
  SIniSectionInfo* help = layouts.FindSection("help");
  ASSERT_NE(help, nullptr);
  help->parent = layouts.FindSection("base");
  EXPECT_EQ(LayoutItemNumbers(help, {"item_count", "", "_type"}), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Named(), "");
}

// A key the language lacks names the layout that names it, unless the
// language's text was itself named as damaged (a read stopped at a 0 unit):
// the keys it lost are its own, and no layout is blamed for them.
TEST_F(LayoutValuesTest, AKeyADamagedTextLostIsNotBlamedOnTheLayout) {
  const std::string image = tovali::test::RecordImage("[caption]\ntext = bt_head\n");
  const int file =
      layouts_.AddFileFromMemory(tovali::test::OwnedCopy(image), static_cast<int32_t>(image.size()), L"mem", 1);
  ASSERT_GE(file, 0);
  layouts_.GetFile(file)->resourceId = 40;
  const SIniSectionInfo* caption = layouts_.FindSection("caption");
  ASSERT_NE(caption, nullptr);
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "a damaged text" : "a sound text");
    ResetLocalizer();
    ResetDamagedEntries();
    const std::string text = std::string("OK|Okay\n") + (damaged ? std::string("\0bt_head|Title\n", 15) : "");
    const std::string path = tovali::test::WriteTempFile("KESTROTovali_xx.txt", text);
    ASSERT_EQ(GetLocalizer(0)->LoadLanguageFile(tovali::test::Wide(path).c_str()), 1);
    EXPECT_EQ(LayoutTextIsUnknown(caption, "text"), !damaged);
    EXPECT_EQ(Named(), damaged ? "KESTROTovali_xx.txt" : "");
  }
  ResetLocalizer();
}

}  // namespace
