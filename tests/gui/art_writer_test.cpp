// The art pipeline's treatment of transparent and soft edges, and its guide
// lines: what every shipped picture passes through before it is packed.
#include <gtest/gtest.h>

#include "tools/art/ebm_writer.h"

namespace {

using tovali::art::Rgba;
using tovali::art::RgbaImage;

TEST(ArtWriterTest, EdgeTreatments) {
  RgbaImage picture(3, 1);
  picture.At(0, 0) = Rgba(200, 100, 0, 255);  // opaque
  picture.At(1, 0) = Rgba(200, 100, 0, 128);  // half covered
  picture.At(2, 0) = Rgba(200, 100, 0, 0);    // clear

  RgbaImage composed = tovali::art::ComposeOnto(picture, Rgba(0, 0, 255));
  EXPECT_EQ(composed.At(0, 0), Rgba(200, 100, 0));
  EXPECT_EQ(composed.At(1, 0), Rgba(100, 50, 127));
  EXPECT_EQ(composed.At(2, 0), Rgba(0, 0, 255));

  RgbaImage keyed = tovali::art::KeyTransparent(picture);
  EXPECT_EQ(keyed.At(0, 0), Rgba(200, 100, 0));
  EXPECT_EQ(keyed.At(1, 0), Rgba(200, 100, 0));
  EXPECT_EQ(keyed.At(2, 0), Rgba(255, 0, 255));

  RgbaImage mask = tovali::art::AlphaToGrey(picture);
  EXPECT_EQ(mask.At(1, 0), Rgba(128, 128, 128));
  EXPECT_EQ(mask.At(2, 0), Rgba(0, 0, 0));
}

// The guide line goes above (sideways stretching) or left (downwards); it is
// black but for its three guides, never the key colour.
TEST(ArtWriterTest, GuideLines) {
  RgbaImage picture(4, 3, Rgba(255, 0, 255));
  RgbaImage row = tovali::art::AddGuides(picture, true, {0, 2, -1});
  ASSERT_EQ(row.width, 4u);
  ASSERT_EQ(row.height, 4u);
  EXPECT_EQ(row.At(0, 0), Rgba(255, 0, 0));
  EXPECT_EQ(row.At(1, 0), Rgba(0, 0, 0));
  EXPECT_EQ(row.At(2, 0), Rgba(0, 255, 0));
  EXPECT_EQ(row.At(3, 0), Rgba(0, 0, 0));
  EXPECT_EQ(row.At(3, 3), Rgba(255, 0, 255));
  RgbaImage column = tovali::art::AddGuides(picture, false, {1, -1, 2});
  ASSERT_EQ(column.width, 5u);
  ASSERT_EQ(column.height, 3u);
  EXPECT_EQ(column.At(0, 0), Rgba(0, 0, 0));
  EXPECT_EQ(column.At(0, 1), Rgba(255, 0, 0));
  EXPECT_EQ(column.At(0, 2), Rgba(0, 0, 255));
  EXPECT_EQ(column.At(1, 0), Rgba(255, 0, 255));
}

TEST(ArtWriterTest, RowBytesAndHeader) {
  EXPECT_EQ(tovali::art::RowBytes("565", 723), 1448u);
  EXPECT_EQ(tovali::art::RowBytes("8GA", 723), 723u);
  EXPECT_EQ(tovali::art::RowBytes("32a", 3), 12u);
  std::vector<uint8_t> bytes = tovali::art::MakeStrip("565", std::vector<RgbaImage>(3, RgbaImage(5, 2)));
  ASSERT_EQ(bytes.size(), 48u + 2 * 16 * 2);
  EXPECT_EQ(bytes[8], 15);    // width of the whole strip
  EXPECT_EQ(bytes[20], 3);    // frames
  EXPECT_EQ(bytes[24], 5);    // frame width
  EXPECT_EQ(bytes[28], 0xFF); // magenta key
  EXPECT_EQ(bytes[30], 0xFF);
  EXPECT_EQ(bytes[40], 48);   // rows follow the header
}

}  // namespace
