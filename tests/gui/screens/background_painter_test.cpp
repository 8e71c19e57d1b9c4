// The background painter: fills, edge tiles and frames from layout sections
// compiled in the test, and the placement helpers.
#include "gui/screens/background_painter.h"

#include <memory>
#include <string>
#include <vector>

#include "gui/sprite.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/screens/screen_test_support.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

using tovali::art::Rgba;

// The expected pixels: kRed and kBlue are what the layout colours "200 0 0 255" and "0 0 200 255"
// paint, and kTile and kOtherTile are the Rgba colours the sliced test pictures are built from.
constexpr ECOLOR kRed = ERgb(200, 0, 0);
constexpr ECOLOR kBlue = ERgb(0, 0, 200);
constexpr ECOLOR kTile = ERgb(10, 200, 30);
constexpr ECOLOR kOtherTile = ERgb(250, 250, 10);

class BackgroundPainterTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // Every paint lands on this 300 x 120 surface; the absurd-counts test reads its corners 0,0
    // and 299,119.
    ASSERT_EQ(surface_.Create(300, 120, E_PIXELFORMAT_XBGR), 0);
  }
  void TearDown() override {
    // Clears whatever OpenArchive put in the resource set, so the next test starts with none;
    // WithoutResourceSetThereAreNoTiles counts on that.
    GetAppContext().m_Resource.RemoveAll();
    GuiFixture::TearDown();
  }

  // Paints one section "[bg]" made of the given key lines.
  int32_t Paint(const std::string& keys) {
    CeIniParser parser;
    // -1 means the layout text did not compile, which keeps it apart from PaintBackground's own
    // results, 0 and 1.
    if (!AddLayoutText(parser, "[bg]\n" + keys)) return -1;
    return PaintBackground(&surface_, parser.FindSection("bg"));
  }
  ECOLOR At(int32_t x, int32_t y) { return surface_.GetPixel(x, y); }

  CeGLSurface surface_;
};

// With a null surface or a null section, PaintBackground returns 0; in the other tests it returns
// 1 when it paints.
TEST_F(BackgroundPainterTest, NothingToPaintOnWithoutSurfaceOrSection) {
  CeIniParser parser;
  ASSERT_TRUE(AddLayoutText(parser, "[bg]\nfill_color = 200 0 0 255\nfill_rect = 0 0 10 10\n"));
  EXPECT_EQ(PaintBackground(nullptr, parser.FindSection("bg")), 0);
  EXPECT_EQ(PaintBackground(&surface_, nullptr), 0);
}

TEST_F(BackgroundPainterTest, MainFillNeedsColourAndRectangleAndHonoursOpacity) {
  struct Case {
    const char* what;
    std::string keys;
    ECOLOR inside;
  };
  // fill_rect is x y width height, so 10 10 20 20 covers columns and rows 10..29. Blending 128 of
  // red 200 over black gives about 100.
  const Case cases[] = {
      {"colour without rectangle paints nothing", "fill_color = 200 0 0 255\n", 0},
      {"rectangle without colour paints nothing", "fill_rect = 10 10 20 20\n", 0},
      {"no opacity key is opaque", "fill_color = 200 0 0 255\nfill_rect = 10 10 20 20\n", kRed},
      {"255 is opaque", "fill_color = 200 0 0 255\nfill_rect = 10 10 20 20\nfill_transparent = 255\n", kRed},
      {"above 255 is opaque", "fill_color = 200 0 0 255\nfill_rect = 10 10 20 20\nfill_transparent = 999\n", kRed},
      {"128 blends by half", "fill_color = 200 0 0 255\nfill_rect = 10 10 20 20\nfill_transparent = 128\n",
       ERgb(100, 0, 0)},
      {"0 leaves the picture", "fill_color = 200 0 0 255\nfill_rect = 10 10 20 20\nfill_transparent = 0\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the surface to 0 before each case, so a red fill left by the case before cannot pass
    // for this one.
    surface_.FillRect(nullptr, 0);
    EXPECT_EQ(Paint(c.keys), 1);
    const ECOLOR inside = At(15, 15);
    // Red is compared within 1 because blending by 128 of 255 does not give exactly half; green
    // must match exactly.
    EXPECT_NEAR(static_cast<int>(ERed(inside)), static_cast<int>(ERed(c.inside)), 1);
    EXPECT_EQ(EGreen(inside), EGreen(c.inside));
    // Columns 9 and 30 lie just outside 10..29.
    EXPECT_EQ(At(9, 15), 0u) << "the rectangle's edges hold";
    EXPECT_EQ(At(30, 15), 0u);
  }
}

TEST_F(BackgroundPainterTest, FurtherFillsFollowTheMainOneAndSkipIncompleteEntries) {
  // Fill 1 has colour and rectangle, fill 2 has no colour, and fill 3 has opacity 0. Each further
  // rectangle is 10 x 10, so 15, 35 and 55 are the middles of the three.
  EXPECT_EQ(Paint("fill_color = 200 0 0 255\nfill_rect = 0 0 100 100\n"
                  "fill_count = 3\n"
                  "f1_color = 0 0 200 255\nf1_rect = 10 10 10 10\n"
                  "f2_rect = 30 10 10 10\n"
                  "f3_color = 0 0 200 255\nf3_rect = 50 10 10 10\nf3_transparent = 0\n"),
            1);
  EXPECT_EQ(At(15, 15), kBlue) << "painted over the main fill";
  EXPECT_EQ(At(35, 15), kRed) << "fill 2 has no colour";
  EXPECT_EQ(At(55, 15), kRed) << "fill 3 is fully transparent";
}

// The example of a left tile 8 pixels wide (guide column included) whose two
// caps make 48 pixels and nothing more: the left tile covers 48 of the 50
// rows and the right tile is asked for the 48 the left one took.
TEST_F(BackgroundPainterTest, EdgeTilesFollowWhatTheSlicesCanMake) {
  ASSERT_TRUE(OpenArchive({PictureEntry(1001, SlicedPicture(7, 48, Rgba(10, 200, 30), false, {0, -1, 24}))}));
  // tile_rect is x 10, y 10, width 100, height 50. The left tile's seven picture columns are
  // 10..16, and its caps give rows 10..57, which is 48 rows.
  EXPECT_EQ(Paint("tile_rect = 10 10 100 50\nleft_tile = 1001\nright_tile = 1001\n"), 1);
  EXPECT_EQ(At(10, 10), kTile);
  EXPECT_EQ(At(16, 57), kTile);
  EXPECT_EQ(At(10, 58), 0u) << "the caps stop at 48 rows";
  EXPECT_EQ(At(17, 30), 0u) << "the guide column is not drawn";
  // Right tile: 110 + 1 - 8 = 103, its seven picture columns 103..109.
  EXPECT_EQ(At(102, 30), 0u);
  EXPECT_EQ(At(103, 30), kTile);
  EXPECT_EQ(At(109, 57), kTile);
  EXPECT_EQ(At(110, 30), 0u);
  EXPECT_EQ(At(109, 58), 0u) << "asked for the left tile's 48 rows, not 50";
}

TEST_F(BackgroundPainterTest, RightTileEndsOnTheRectanglesLastColumn) {
  ASSERT_TRUE(OpenArchive({PictureEntry(1002, SlicedPicture(8, 20, Rgba(250, 250, 10), false, {0, 5, 15}))}));
  // The picture is 8 columns plus its guide column: 200 + 1 - 9 = 192, so columns 192..199 end on
  // the rectangle's last column.
  EXPECT_EQ(Paint("tile_rect = 100 10 100 40\nright_tile = 1002\n"), 1);
  EXPECT_EQ(At(191, 20), 0u);
  EXPECT_EQ(At(192, 20), kOtherTile);
  EXPECT_EQ(At(199, 20), kOtherTile);
  EXPECT_EQ(At(200, 20), 0u);
}

TEST_F(BackgroundPainterTest, TopAndBottomTilesStretchAlongTheWidth) {
  ASSERT_TRUE(OpenArchive({PictureEntry(1003, SlicedPicture(30, 6, Rgba(10, 200, 30), true, {0, 10, 20}))}));
  // The rectangle spans x 20..119 and y 20..79. The top tile takes rows 20..25 and is stretched to
  // column 119.
  EXPECT_EQ(Paint("tile_rect = 20 20 100 60\ntop_tile = 1003\nbott_tile = 1003\n"), 1);
  EXPECT_EQ(At(20, 20), kTile);
  EXPECT_EQ(At(119, 25), kTile);
  EXPECT_EQ(At(20, 26), 0u) << "six picture rows, the guide row not drawn";
  // Bottom tile: 80 + 1 - 7 = 74, picture rows 74..79.
  EXPECT_EQ(At(50, 73), 0u);
  EXPECT_EQ(At(50, 74), kTile);
  EXPECT_EQ(At(50, 79), kTile);
  EXPECT_EQ(At(50, 80), 0u);
}

TEST_F(BackgroundPainterTest, UnusableTilesAreSkippedAlone) {
  // Column 0 is plain black, so the picture carries no guides.
  tovali::art::RgbaImage unguided(8, 20, Rgba(10, 200, 30));
  for (uint32_t y = 0; y < 20; ++y) unguided.At(0, y) = Rgba(0, 0, 0);
  // 1005 is a broken entry and 1009 is not in the archive. Only 1006 can be laid, as the bottom
  // tile: 50 + 1 - 5 = 46, rows 46..49.
  ASSERT_TRUE(OpenArchive({PictureEntry(1004, unguided),
                           {1005, "not a picture", "EBM", "BROKEN", false, 0},
                           PictureEntry(1006, SlicedPicture(30, 4, Rgba(250, 250, 10), true, {0, 10, 20}))}));
  EXPECT_EQ(Paint("tile_rect = 10 10 100 40\nleft_tile = 1004\ntop_tile = 1005\nright_tile = 1009\n"
                  "bott_tile = 1006\nfill_count = 1\nf1_color = 0 0 200 255\nf1_rect = 50 30 4 4\n"),
            1);
  EXPECT_EQ(At(10, 20), 0u) << "no guides: not a tile";
  EXPECT_EQ(At(10, 46), kOtherTile) << "the bottom tile is still laid";
  EXPECT_EQ(At(52, 32), kBlue) << "painting goes on after the skipped tiles";
}

TEST_F(BackgroundPainterTest, WithoutResourceSetThereAreNoTiles) {
  // No archive is opened here, yet the paint still reports 1.
  EXPECT_EQ(Paint("tile_rect = 10 10 100 40\nleft_tile = 1001\n"), 1);
  EXPECT_EQ(At(10, 20), 0u);
}

// Frame 1 two pixels thick and frame 2 one pixel thick on {10, 10, 20, 20}
// (x 10, y 10, 10 x 10): rings {10..20}, {9..21} in colour 1, {8..22} in 2.
TEST_F(BackgroundPainterTest, FramesGrowOutwardsRingByRing) {
  // b2 has no thickness key and is drawn one pixel thick, so a missing thickness counts as 1.
  EXPECT_EQ(Paint("start_b_rect = 10 10 10 10\nborders_count = 2\n"
                  "b1_color = 200 0 0 255\nb1_thick = 2\nb2_color = 0 0 200 255\n"),
            1);
  EXPECT_EQ(At(10, 10), kRed);
  EXPECT_EQ(At(19, 19), kRed) << "outline right and bottom exclusive";
  EXPECT_EQ(At(20, 20), kRed) << "second ring of frame 1";
  EXPECT_EQ(At(9, 9), kRed);
  EXPECT_EQ(At(8, 8), kBlue);
  EXPECT_EQ(At(21, 21), kBlue);
  EXPECT_EQ(At(15, 15), 0u) << "frames leave the inside alone";
  EXPECT_EQ(At(7, 7), 0u);
}

TEST_F(BackgroundPainterTest, FrameWithoutColourOrThicknessIsSkipped) {
  // b1 has no keys and b2 has thickness 0; both are skipped. b3 therefore takes the first ring,
  // with the default thickness.
  EXPECT_EQ(Paint("start_b_rect = 10 10 10 10\nborders_count = 3\n"
                  "b2_color = 0 0 200 255\nb2_thick = 0\nb3_color = 200 0 0 255\n"),
            1);
  EXPECT_EQ(At(10, 10), kRed) << "frame 3 lies directly around the start rectangle";
  EXPECT_EQ(At(9, 9), 0u);
}

TEST_F(BackgroundPainterTest, OnePixelHighStartDrawsGrowingLines) {
  // A start rectangle of height 1 gives lines that grow upwards and sideways by one pixel per
  // ring.
  EXPECT_EQ(Paint("start_b_rect = 20 30 10 1\nborders_count = 1\nb1_color = 200 0 0 255\nb1_thick = 2\n"), 1);
  // First line y 30 from x 20 to 30 (both ends), then y 29 from 19 to 31.
  EXPECT_EQ(At(20, 30), kRed);
  EXPECT_EQ(At(30, 30), kRed);
  EXPECT_EQ(At(31, 30), 0u);
  EXPECT_EQ(At(19, 29), kRed);
  EXPECT_EQ(At(31, 29), kRed);
  EXPECT_EQ(At(25, 31), 0u) << "lines, not outlines: nothing below the start";
}

TEST_F(BackgroundPainterTest, HalfTransparentFrameBlends) {
  // The fill is black, so the blend of red 200 by 128 can be read directly as about 100.
  surface_.FillRect(nullptr, ERgb(0, 0, 0));
  EXPECT_EQ(Paint("start_b_rect = 10 10 10 10\nborders_count = 1\nb1_color = 200 0 0 255\nb1_transparent = 128\n"),
            1);
  EXPECT_NEAR(static_cast<int>(ERed(At(10, 10))), 100, 1);
}

// A damaged layout value must not keep the paint busy: rings that already
// lie outside the surface end the work, and counts are bounded.
TEST_F(BackgroundPainterTest, AbsurdCountsAndThicknessesFinish) {
  // Frame 1 alone covers the whole surface. Neither the two-billion ring count nor the fill count
  // of two billion with no fN keys may keep the paint running.
  EXPECT_EQ(Paint("start_b_rect = 10 10 10 10\nborders_count = 2000000000\n"
                  "b1_color = 200 0 0 255\nb1_thick = 2000000000\nb2_color = 0 0 200 255\n"
                  "fill_count = 2000000000\n"),
            1);
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(299, 119), kRed);
}

TEST_F(BackgroundPainterTest, BorderSpritesUseTheCallersSpritesAndRectangle) {
  CeGLSprite left, top, unsliced;
  auto load = [](CeGLSprite& sprite, const tovali::art::RgbaImage& picture) {
    std::vector<uint8_t> bytes = tovali::art::MakeEbm("32-", picture);
    void* block = EMemAlloc(static_cast<uint32_t>(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    return sprite.LoadImage(block, static_cast<uint32_t>(bytes.size()), 0, 0);
  };
  ASSERT_EQ(load(left, SlicedPicture(5, 30, Rgba(10, 200, 30), false, {0, -1, 15})), 0);
  // Slice mode 2 is set for the left picture with its vertical guides, and mode 1 for the top
  // picture with its horizontal guides.
  ASSERT_EQ(left.SetSliceMode(2), 0);
  ASSERT_EQ(load(top, SlicedPicture(30, 4, Rgba(250, 250, 10), true, {0, 10, 20})), 0);
  ASSERT_EQ(top.SetSliceMode(1), 0);
  ASSERT_EQ(load(unsliced, tovali::art::RgbaImage(5, 5, Rgba(0, 0, 200))), 0);

  // efcRect is left, top, right, bottom: 100 x 60.
  efcRect rect{40, 40, 140, 100};
  EXPECT_EQ(DrawBorderSprites(nullptr, &rect, &left, nullptr, nullptr, nullptr), 0);
  // The third sprite has no slice mode; the call still returns 1 and draws the other two.
  EXPECT_EQ(DrawBorderSprites(&surface_, &rect, &left, &top, &unsliced, nullptr), 1);
  // The left tile's caps give 30 rows from top 40, so the returned bottom is 70, while the right
  // stays at 140.
  EXPECT_EQ(rect.bottom, 70) << "the left tile's caps made 30 of 60 rows";
  EXPECT_EQ(rect.right, 140) << "whole middle tiles reach the width exactly";
  EXPECT_EQ(At(40, 69), kTile);
  EXPECT_EQ(At(40, 70), 0u);
  EXPECT_EQ(At(139, 41), kOtherTile) << "the top tile drawn over the left one, to the end";
  EXPECT_EQ(At(137, 60), 0u) << "a sprite without slice mode is not drawn";
}

class PlaceBesideTest : public GuiFixture {
 protected:
  // Windows are made after the fixture has reset the window registry.
  void SetUp() override {
    GuiFixture::SetUp();
    // The windows live in a heap block, so they can be built after the fixture's SetUp and
    // destroyed in TearDown before the fixture's own teardown.
    windows_ = std::make_unique<Windows>();
    root_ = &windows_->root;
    panel_ = &windows_->panel;
    anchor_ = &windows_->anchor;
    other_ = &windows_->other;
    moved_ = &windows_->moved;
    // The panel is 300 x 500 inside the root, and the anchor is 50 x 30 inside the panel. moved is
    // a 30 x 20 child of the panel, and other is a child of the root.
    root_->Open(nullptr, {0, 0, 480, 800});
    panel_->Open(root_, {100, 100, 400, 600});
    anchor_->Open(panel_, {50, 50, 100, 80});  // root 150,150 .. 200,180
    other_->Open(root_, {10, 400, 60, 420});   // its own parent is the root
    moved_->Open(panel_, {0, 0, 30, 20});
  }
  void TearDown() override {
    windows_.reset();
    GuiFixture::TearDown();
  }
  struct Windows {
    ProbeWnd root{"root"}, panel{"panel"}, anchor{"anchor"}, other{"other"}, moved{"moved"};
  };
  std::unique_ptr<Windows> windows_;
  ProbeWnd *root_ = nullptr, *panel_ = nullptr, *anchor_ = nullptr, *other_ = nullptr, *moved_ = nullptr;
};

TEST_F(PlaceBesideTest, BesideAnAnchorOrAgainstTheParent) {
  struct Case {
    const char* what;
    CeWnd* anchor;
    int32_t dx, dy;
    efcRect expected;
  };
  // Right of the anchor: 100 + 5 = 105..135. Left: 50 - 5 - 30 = 15. Below: 80 + 5 = 85. Above: 50
  // - 5 - 20 = 25. other's right edge, 60 in the root, is -40 in the panel, so -40 + 5 = -35. With
  // no anchor, the panel edges are used: 300 - 7 - 30 = 263, and 500 - 10 - 20 = 470.
  const Case cases[] = {
      {"right of the anchor", anchor_, 5, 0, {105, 0, 135, 20}},
      {"left of the anchor", anchor_, -5, 0, {15, 0, 45, 20}},
      {"below the anchor", anchor_, 0, 5, {0, 85, 30, 105}},
      {"above the anchor", anchor_, 0, -5, {0, 25, 30, 45}},
      {"anchor under another parent", other_, 5, 0, {-35, 0, -5, 20}},
      {"from the parent's left", nullptr, 7, 0, {7, 0, 37, 20}},
      {"from the parent's right", nullptr, -7, 0, {263, 0, 293, 20}},
      {"10 above the parent's bottom", nullptr, 0, -10, {0, 470, 30, 490}},
      {"nothing to do", anchor_, 0, 0, {0, 0, 30, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // PlaceBeside moves the window, so each case starts again from 0,0.
    moved_->m_rcWnd = {0, 0, 30, 20};
    EXPECT_EQ(PlaceBeside(c.anchor, moved_, c.dx, c.dy), 1);
    EXPECT_EQ(moved_->m_rcWnd, c.expected);
  }
}

TEST_F(PlaceBesideTest, NeedsTheWindowAndItsParent) {
  // Without a window, or with a window that has no parent (the root), PlaceBeside returns 0 and
  // nothing moves.
  EXPECT_EQ(PlaceBeside(anchor_, nullptr, 5, 5), 0);
  efcRect before = root_->m_rcWnd;
  EXPECT_EQ(PlaceBeside(anchor_, root_, 5, 5), 0);
  EXPECT_EQ(root_->m_rcWnd, before);
}

TEST_F(PlaceBesideTest, AlignsToTheReferencesEdges) {
  moved_->m_rcWnd = {10, 10, 40, 30};
  // Edge 1 against the parent puts the right edge at the panel width: 300 - 30 = 270. Edge 3
  // against the parent puts the bottom at 500. Edge 7 changes nothing.
  AlignToEdge(moved_, nullptr, 1);
  EXPECT_EQ(moved_->m_rcWnd, (efcRect{270, 10, 300, 30}));
  AlignToEdge(moved_, anchor_, 3);
  EXPECT_EQ(moved_->m_rcWnd, (efcRect{270, 10, 300, 30})) << "bottom = the anchor's height, 30";
  AlignToEdge(moved_, nullptr, 3);
  EXPECT_EQ(moved_->m_rcWnd, (efcRect{270, 480, 300, 500}));
  AlignToEdge(moved_, anchor_, 7);
  EXPECT_EQ(moved_->m_rcWnd, (efcRect{270, 480, 300, 500}));
}

TEST_F(PlaceBesideTest, SortsByLayer) {
  // The sort runs by ascending m_nLayer: -1, 3, 5.
  anchor_->m_nLayer = 5;
  other_->m_nLayer = -1;
  moved_->m_nLayer = 3;
  efcArray<CeWnd*, CeWnd*> list;
  list.Add(anchor_);
  list.Add(other_);
  list.Add(moved_);
  SortWndsByLayer(list);
  EXPECT_EQ(list[0], other_);
  EXPECT_EQ(list[1], moved_);
  EXPECT_EQ(list[2], anchor_);
}

}  // namespace
}  // namespace tovali::test
