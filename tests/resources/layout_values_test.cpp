// Layout values a reader cannot use: a value held to its bounds is used at
// the nearer bound and names its layout; one inside names nothing; a refused
// picture that an archive holds is the picture's own damage, not the
// layout's.
#include "resources/layout_values.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/result_codes.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/damaged_resources.h"
#include "resources/ini_parser.h"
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

}  // namespace
