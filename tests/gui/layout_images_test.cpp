// The layout readers that load the pictures a layout section names by id,
// from an archive built in the test and a section compiled from ini text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/result_codes.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "tests/gui/image_test_support.h"
#include "tests/support/temp_dir.h"
#include "tools/respack/archive_writer.h"
#include "tools/respack/record_image.h"

namespace {

using tovali::art::MakeEbm;
using tovali::art::Rgba;
using tovali::art::RgbaImage;

// The archive plan takes each entry's contents as a string, so the encoded picture bytes are
// copied into one unchanged, length included.
std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

// Each test starts from an archive registered with the app context's resources and an "images"
// section compiled from ini text into the parser; TearDown unregisters the archives before the
// base fixture clears the sprite cache and the display.
class LayoutImagesTest : public tovali::test::ImageDisplayTest {
 protected:
  void SetUp() override {
    ImageDisplayTest::SetUp();
    tovali::respack::ArchivePlan archive;
    RgbaImage panel(30, 4, Rgba(250, 250, 250));
    // The panel carries guides at 0, 10 and 20, so it is the one picture for which slice mode 1
    // can be granted.
    archive.entries.push_back({1001, AsString(MakeEbm("32-", tovali::art::AddGuides(panel, true, {0, 10, 20}))), "EBM",
                            "PANEL", true, 0});
    // No guide: its first row is black.
    RgbaImage plain(8, 8, Rgba(1, 2, 3));
    for (uint32_t x = 0; x < 8; ++x) plain.At(x, 0) = Rgba(0, 0, 0);
    archive.entries.push_back({1002, AsString(MakeEbm("32-", plain)), "EBM", "PLAIN", false, 0});
    archive.entries.push_back({1003, "not a picture at all", "EBM", "BROKEN", false, 0});
    archive.entries.push_back({1004, AsString(MakeEbm("565", RgbaImage(5, 3, Rgba(0, 255, 0)))), "EBM", "GREEN", false, 0});
    // Id 1010 stretches the archive's id range past 1005, so 1005 is an id the archive covers but
    // lacks, while 5000 lies outside every archive.
    archive.entries.push_back({1010, AsString(MakeEbm("32-", RgbaImage(1, 1))), "EBM", "FAR", false, 0});
    std::string bytes, error;
    ASSERT_TRUE(tovali::respack::BuildArchive(archive, &bytes, &error)) << error;
    std::string path = tovali::test::WriteTempFile("images.erc", bytes);
    std::wstring widePath(path.begin(), path.end());
    ASSERT_GE(GetAppContext().m_Resource.AddArchive(widePath.c_str(), 0), 0);

    // Each key names an id and, optionally, a slice mode: plain_unsliced asks mode 0 for the same
    // picture that plain asks mode 1 for, and zero names no picture at all.
    const char* text =
        "[images]\n"
        "panel = 1001 1\n"
        "plain = 1002 1\n"
        "plain_unsliced = 1002 0\n"
        "broken = 1003\n"
        "green = 1004\n"
        "not_in_archive = 1005\n"
        "outside_archives = 5000\n"
        "zero = 0\n";
    tovali::respack::IniDocument document;
    ASSERT_TRUE(tovali::respack::ParseIniText(text, nullptr, &document, &error)) << error;
    std::string image;
    ASSERT_TRUE(tovali::respack::BuildRecordImage(document, {}, &image, &error)) << error;
    // The compiled section is handed to the parser in a block from the program's allocator, made
    // by Block.
    auto* block = static_cast<uint8_t*>(tovali::test::Block(std::vector<uint8_t>(image.begin(), image.end())));
    ASSERT_GE(parser_.AddFileFromMemory(block, static_cast<int32_t>(image.size()), L"images", 3), 0);
    section_ = parser_.FindSection("images");
    ASSERT_NE(section_, nullptr);
  }
  void TearDown() override {
    GetAppContext().m_Resource.RemoveAll();
    ImageDisplayTest::TearDown();
  }

  CeIniParser parser_;
  SIniSectionInfo* section_ = nullptr;
};

// Any key that yields no picture must return 0 and leave the sprite at its one frame and the
// surface at width 3; a null target or a null key returns 0 as well.
TEST_F(LayoutImagesTest, NoPictureLeavesTargetsAsTheyWere) {
  CeGLSprite sprite;
  ASSERT_EQ(section_->LoadSprite(&sprite, "plain", 0), 1);
  CeGLSurface surface;
  ASSERT_EQ(surface.Create(3, 3, E_PIXELFORMAT_XBGR), 0);
  for (const char* key : {"zero", "no_such_key", "outside_archives"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(section_->LoadSprite(&sprite, key, 1), 0);
    EXPECT_EQ(section_->LoadTwoSprites(&sprite, key, nullptr, nullptr), 0);
    EXPECT_EQ(section_->LoadSurface(&surface, key), 0);
    EXPECT_EQ(sprite.GetFrameCount(), 1);
    EXPECT_EQ(surface.GetWidth(), 3u);
  }
  EXPECT_EQ(section_->LoadSprite(nullptr, "plain", 0), 0);
  EXPECT_EQ(section_->LoadSprite(&sprite, nullptr, 0), 0);
  EXPECT_EQ(section_->LoadSurface(nullptr, "green"), 0);
  // An id inside the archive's range that it lacks keeps the old frames too.
  EXPECT_EQ(section_->LoadSprite(&sprite, "not_in_archive", 0), 0);
  // Row 1 of the plain picture is (1, 2, 3) and row 0 is black, so this colour shows the sprite
  // still holds its earlier frames.
  EXPECT_EQ(sprite.GetPixel(0, 1, 0), ERgb(1, 2, 3));
}

// A sprite gets mode 1 only when the flag asks for it, the layout gives 1 and the picture has
// guides; plain with the flag set fails outright rather than falling back to mode 0.
TEST_F(LayoutImagesTest, SpritesWithSliceModes) {
  struct Case {
    const char* key;
    int sliceFlag;
    int result;
    int32_t mode;
  } cases[] = {
      {"panel", 1, 1, 1},
      {"panel", 0, 1, 0},           // the flag off: no slice mode asked
      {"plain_unsliced", 1, 1, 0},  // mode 0 in the layout
      {"plain", 1, 0, 0},           // mode 1 asked, no guide in the picture
      {"plain", 0, 1, 0},
      {"broken", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.sliceFlag));
    CeGLSprite sprite;
    EXPECT_EQ(section_->LoadSprite(&sprite, c.key, c.sliceFlag), c.result);
    EXPECT_EQ(sprite.GetSliceInfo().mode, c.mode);
  }
  // Loaded twice, one picture: the frames are shared.
  CeGLSprite first, second;
  ASSERT_EQ(section_->LoadSprite(&first, "panel", 1), 1);
  ASSERT_EQ(section_->LoadSprite(&second, "panel", 1), 1);
  // Both sprites point at the same cached frame set, which the fixture's TearDown clears.
  EXPECT_EQ(first.GetFrameSet(), second.GetFrameSet());
}

// The result follows the first sprite only: a second that fails or names no picture is left
// untouched, and when the first fails, the second keeps its green too.
TEST_F(LayoutImagesTest, TwoSpritesFromOneArchive) {
  CeGLSprite first, second;
  EXPECT_EQ(section_->LoadTwoSprites(&first, "panel", &second, "broken"), 1);
  EXPECT_EQ(first.GetFrameCount(), 1);
  EXPECT_EQ(second.GetFrameCount(), 0);
  EXPECT_EQ(section_->LoadTwoSprites(&first, "plain", &second, "green"), 1);
  // Green 255 stored at 6 bits in 565 becomes 63, which reads back as 63 << 2 = 0xFC.
  EXPECT_EQ(second.GetPixel(0, 0, 0), ERgb(0, 0xFC, 0));
  CeGLSprite third;
  EXPECT_EQ(section_->LoadTwoSprites(&third, "broken", &second, "plain"), 0);
  EXPECT_EQ(second.GetPixel(0, 0, 0), ERgb(0, 0xFC, 0));
  EXPECT_EQ(section_->LoadTwoSprites(&third, "plain", &second, "zero"), 1);
  EXPECT_EQ(second.GetPixel(0, 0, 0), ERgb(0, 0xFC, 0));
}

// Loading straight by id tells an id outside every archive (bad argument) from one inside an
// archive's range that is missing (resource error); neither failure drops the frame loaded before.
TEST_F(LayoutImagesTest, SpriteFromTheContextsResourceSet) {
  CeGLSprite sprite;
  EXPECT_EQ(sprite.LoadFromResource(1004u), 0);
  EXPECT_EQ(sprite.GetPixel(0, 0, -1), ERgb(0, 0xFC, 0));
  EXPECT_EQ(sprite.LoadFromResource(5000u), E_SURFACE_BAD_ARGUMENT);
  EXPECT_EQ(sprite.LoadFromResource(1005u), CE_E_RESOURCE);
  EXPECT_EQ(sprite.GetFrameCount(), 1);
}

TEST_F(LayoutImagesTest, Surfaces) {
  CeGLSurface surface;
  EXPECT_EQ(section_->LoadSurface(&surface, "green"), 1);
  EXPECT_EQ(surface.GetWidth(), 5u);
  EXPECT_EQ(surface.GetPixel(4, 2), ERgb(0, 0xFC, 0));
  EXPECT_EQ(section_->LoadSurface(&surface, "broken"), 0);
  EXPECT_EQ(section_->LoadSurface(&surface, "not_in_archive"), 0);
}

}  // namespace
