// Sprites: loading single pictures, strips and stacked frames, the shared
// frame cache, animation, and plain, scaled and three-slice drawing, checked
// on the pixels of memory surfaces.
#include "gui/sprite.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "foundation/result_codes.h"
#include "tests/gui/image_test_support.h"

namespace {

using tovali::art::EbmHeader;
using tovali::art::MakeEbm;
using tovali::art::MakeStacked;
using tovali::art::MakeStrip;
using tovali::art::Rgba;
using tovali::art::RgbaImage;
using tovali::test::Block;
using tovali::test::RawPixel;

class SpriteTest : public tovali::test::ImageDisplayTest {
 protected:
  static int32_t Load(CeGLSprite& sprite, const std::vector<uint8_t>& bytes, uint32_t key = 0) {
    return sprite.LoadImage(Block(bytes), static_cast<uint32_t>(bytes.size()), 0, key);
  }
  // Four 4 x 4 frames, frame i filled with red 10 * (i + 1).
  static std::vector<RgbaImage> Frames(int count = 4) {
    std::vector<RgbaImage> frames;
    for (int i = 0; i < count; ++i) frames.emplace_back(4, 4, Rgba(10 * (i + 1), 0, 0));
    return frames;
  }
  void SetUp() override {
    ImageDisplayTest::SetUp();
    ASSERT_EQ(screen_.Create(64, 32, E_PIXELFORMAT_XBGR), 0);
  }
  CeGLSurface screen_;
};

// --- Loading ---------------------------------------------------------------------

TEST_F(SpriteTest, StackedFramesEachFromTheirOwnRows) {
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, MakeStacked("32-", Frames())), 0);
  ASSERT_EQ(sprite.GetFrameCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sprite.GetPixel(3, 3, i), ERgb(10 * (i + 1), 0, 0)) << i;
    int32_t w = 0, h = 0;
    sprite.GetSize(i, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
  }
}

// Odd-width 16-bit rows are padded, so each frame is 6 x fh x 2 bytes; the
// key is cut to 5-6-5 precision, as the decoded key pixels are.
TEST_F(SpriteTest, StackedOddWidth565FramesAndKey) {
  std::vector<RgbaImage> frames;
  for (int i = 0; i < 3; ++i) frames.emplace_back(5, 2, Rgba(0, 40 * (i + 1), 0));
  frames[2].At(4, 1) = Rgba(255, 0, 255);
  std::vector<uint8_t> bytes = MakeStacked("565", frames);
  ASSERT_EQ(bytes.size(), 48u + 3 * 6 * 2 * 2);
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, bytes), 0);
  ASSERT_EQ(sprite.GetFrameCount(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(sprite.GetPixel(0, 1, i), ERgb(0, 40 * (i + 1), 0)) << i;
  EXPECT_EQ(sprite.GetColorKey(0), 0x00F800F8u);
  // The magenta pixel is transparent when drawn with the key.
  screen_.FillRect(nullptr, ERgb(1, 2, 3));
  ASSERT_EQ(sprite.Draw(&screen_, 2, 0, 0, nullptr, EFX_COLORKEY, 0), 0);
  EXPECT_EQ(screen_.GetPixel(4, 1), ERgb(1, 2, 3));
  EXPECT_EQ(screen_.GetPixel(3, 1), ERgb(0, 120, 0));
}

TEST_F(SpriteTest, StripIsCutIntoFrames) {
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, MakeStrip("565", Frames(3))), 0);
  ASSERT_EQ(sprite.GetFrameCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    int32_t w = 0, h = 0;
    sprite.GetSize(i, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(ERed(sprite.GetPixel(0, 0, i)), ((10u * (i + 1)) & 0xF8)) << i;
  }
  EXPECT_EQ(sprite.GetColorKey(1), 0x00F800F8u);
}

TEST_F(SpriteTest, AlphaTagWithFrameHeightKeepsAlpha) {
  std::vector<RgbaImage> frames = {RgbaImage(2, 2, Rgba(200, 100, 50, 128))};
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, MakeStacked("32a", frames)), 0);
  EXPECT_EQ(sprite.GetFrame(0), nullptr);
  ASSERT_NE(sprite.GetFrameRGBA(0), nullptr);
  EXPECT_EQ(sprite.GetPixel(1, 1, 0), Rgba(200, 100, 50, 128));
  EXPECT_EQ(sprite.GetColorKey(0), E_COLOR_KEY);
  // Drawn blended by its alpha even when the caller asks for the key.
  ASSERT_EQ(sprite.Draw(&screen_, 0, 0, 0, nullptr, EFX_COLORKEY, 0), 0);
  ECOLOR drawn = screen_.GetPixel(0, 0);
  EXPECT_NEAR(static_cast<int>(ERed(drawn)), 100, 2);
  // The same picture without a frame height is a plain picture.
  CeGLSprite plain;
  ASSERT_EQ(Load(plain, MakeEbm("32a", frames[0])), 0);
  EXPECT_NE(plain.GetFrame(0), nullptr);
}

TEST_F(SpriteTest, GreyImagesBecomeEightBitFramesUnlessAsked) {
  std::vector<uint8_t> bytes = MakeEbm("8GA", RgbaImage(2, 2, Rgba(0, 0x80, 0)));
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, bytes), 0);
  EXPECT_EQ(tovali::test::FormatOf(*sprite.GetFrame(0)), E_PIXELFORMAT_GREY8);
  EXPECT_EQ(sprite.GetSurfaceFlags(), 0u);
  sprite.SetSurfaceFlags(E_SURFACE_RGB565);
  ASSERT_EQ(Load(sprite, bytes), 0);
  EXPECT_EQ(RawPixel(*sprite.GetFrame(0), 0, 0), 0x8410u);
}

// PNG gives one plain frame with the magenta key.
TEST_F(SpriteTest, PngIsOnePlainFrame) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 3;
  image.height = 2;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(3 * 2 * 4, 0xFF);
  pixels[0] = 0x40;
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<uint8_t> bytes(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
  bytes.resize(size);
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, bytes), 0);
  EXPECT_EQ(sprite.GetFrameCount(), 1);
  ASSERT_NE(sprite.GetFrame(0), nullptr);
  EXPECT_EQ(sprite.GetColorKey(0), 0x00FF00FFu);
  EXPECT_EQ(sprite.GetPixel(0, 0, 0), ERgb(0x40, 0xFF, 0xFF));
}

TEST_F(SpriteTest, DamagedImagesAreRefused) {
  std::vector<uint8_t> stacked = MakeStacked("32-", Frames(3));
  EbmHeader noLayout;
  noLayout.tag = "32-";
  noLayout.width = 4;
  noLayout.height = 4;
  noLayout.frames = 3;
  std::vector<uint8_t> rows = tovali::art::EncodeRows("32-", RgbaImage(4, 4));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t result;
    bool keepsEmptySet;
  };
  std::vector<Case> cases;
  cases.push_back({"stacked frames past the end", std::vector<uint8_t>(stacked.begin(), stacked.end() - 1),
                   E_SURFACE_BAD_IMAGE, false});
  std::vector<uint8_t> many = stacked;
  many[20] = 200;  // 200 frames promised
  cases.push_back({"more stacked frames than data", many, E_SURFACE_BAD_IMAGE, false});
  EbmHeader zeroWidth = noLayout;
  zeroWidth.width = 0;
  zeroWidth.frames = 0x7FFFFFF0;
  zeroWidth.frameHeight = 4;
  cases.push_back({"stacked frames of no bytes", tovali::art::WriteEbm(zeroWidth, rows), E_SURFACE_BAD_IMAGE, false});
  std::vector<uint8_t> strip = MakeStrip("32-", Frames(3));
  strip[20] = 4;  // four frames of 4 in a strip 12 wide
  cases.push_back({"strip frames past its width", strip, E_SURFACE_BAD_IMAGE, false});
  cases.push_back({"frames without a layout", tovali::art::WriteEbm(noLayout, rows), E_SPRITE_NO_FRAME_LAYOUT, true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CeGLSprite sprite;
    ASSERT_EQ(Load(sprite, MakeEbm("32-", RgbaImage(2, 2))), 0);
    EXPECT_EQ(Load(sprite, c.bytes, 77), c.result);
    EXPECT_EQ(sprite.GetFrameSet() != nullptr, c.keepsEmptySet);
    EXPECT_EQ(sprite.GetFrameCount(), 0);
    EXPECT_EQ(CeGLSprite::FindInCache(77), -1);
  }
  CeGLSprite sprite;
  EXPECT_EQ(sprite.LoadImage(nullptr, 10, 0, 0), E_SURFACE_NO_DATA);
  EXPECT_EQ(sprite.GetFrameSet(), nullptr);
}

TEST_F(SpriteTest, StripWithoutDisplay) {
  std::vector<uint8_t> bytes = MakeStrip("32-", Frames(2));
  ClearDisplay();
  CeGLSprite sprite;
  EXPECT_EQ(Load(sprite, bytes), CE_E_NO_DISPLAY);
  EXPECT_EQ(sprite.GetFrameCount(), 0);
}

// --- Sharing and the cache --------------------------------------------------------

TEST_F(SpriteTest, SpritesOfOneResourceShareOneSet) {
  std::vector<uint8_t> bytes = MakeStacked("32-", Frames(2));
  auto first = std::make_unique<CeGLSprite>();
  auto second = std::make_unique<CeGLSprite>();
  ASSERT_EQ(Load(*first, bytes, 500), 0);
  // A cache hit needs no archive.
  ASSERT_EQ(second->LoadFromResource(nullptr, 500), 0);
  ASSERT_EQ(first->GetFrameSet(), second->GetFrameSet());
  EXPECT_EQ(first->GetFrameSet()->m_nRefs, 2);
  first.reset();
  EXPECT_EQ(second->GetFrameSet()->m_nRefs, 1);
  EXPECT_EQ(second->Draw(&screen_, 1, 0, 0, nullptr, 0, 0), 0);
  EXPECT_EQ(screen_.GetPixel(0, 0), ERgb(20, 0, 0));
  EXPECT_GE(CeGLSprite::FindInCache(500), 0);
  CeFrameSet* set = second->GetFrameSet();
  second.reset();
  // Let go by every sprite, the set stays for the next one to show it.
  ASSERT_EQ(CeGLSprite::GetFromCache(500), set);
  CeGLSprite third;
  ASSERT_EQ(third.LoadFromResource(nullptr, 500), 0);
  EXPECT_EQ(third.GetFrameSet(), set);
  EXPECT_EQ(set->m_nRefs, 1);
  third.Release(1);
  // Cleared, the kept set goes: without it the archive is needed.
  ClearSpriteCache();
  EXPECT_EQ(CeGLSprite::FindInCache(500), -1);
  EXPECT_EQ(third.LoadFromResource(nullptr, 500), E_SURFACE_BAD_ARGUMENT);
}

// Kept sets are bounded by their pixels: the least recently let go leave
// first, and one a sprite holds again is not counted while it is held.
TEST_F(SpriteTest, KeptSetsLeaveOldestFirstBeyondTheirBound) {
  // 1024 x 1024 x 4 bytes: four such pictures fill the bound.
  const std::vector<uint8_t> big = MakeEbm("32-", RgbaImage(1024, 1024, Rgba(1, 2, 3)));
  for (uint32_t key = 1; key <= 5; ++key) {
    CeGLSprite sprite;
    ASSERT_EQ(Load(sprite, big, key), 0);
    if (key == 3) {
      // Shown again before it could leave: it becomes the newest.
      CeGLSprite again;
      ASSERT_EQ(again.LoadFromResource(nullptr, 1), 0);
    }
  }
  EXPECT_EQ(CeGLSprite::FindInCache(2), -1) << "the oldest let go left first";
  for (uint32_t key : {1u, 3u, 4u, 5u}) EXPECT_GE(CeGLSprite::FindInCache(key), 0) << key;
  // A set cut from the cache while kept is freed with its entry.
  CeGLSprite::RemoveFromCache(4);
  EXPECT_EQ(CeGLSprite::FindInCache(4), -1);
  ClearSpriteCache();
  EXPECT_EQ(CeGLSprite::GetCacheSize(), 0);
}

TEST_F(SpriteTest, CacheStaysSortedAndUnique) {
  CeFrameSet a, b, c;
  for (uint32_t key : {30u, 10u, 20u, 0xFFFFFFF0u}) CeGLSprite::AddToCache(&a, key);
  CeGLSprite::AddToCache(&b, 10);  // present already: the first entry stays
  CeGLSprite::AddToCache(&c, 0);
  CeGLSprite::AddToCache(nullptr, 40);
  EXPECT_EQ(CeGLSprite::GetCacheSize(), 4);
  EXPECT_EQ(CeGLSprite::FindInCache(10), 0);
  EXPECT_EQ(CeGLSprite::FindInCache(20), 1);
  EXPECT_EQ(CeGLSprite::FindInCache(30), 2);
  EXPECT_EQ(CeGLSprite::FindInCache(0xFFFFFFF0u), 3);
  EXPECT_EQ(CeGLSprite::FindInCache(0), -1);
  EXPECT_EQ(CeGLSprite::GetFromCache(10), &a);
  CeGLSprite::RemoveFromCache(20);
  EXPECT_EQ(CeGLSprite::FindInCache(20), -1);
  EXPECT_EQ(CeGLSprite::FindInCache(30), 1);
  ClearSpriteCache();
  EXPECT_EQ(CeGLSprite::GetCacheSize(), 0);
}

// Clearing the cache at shutdown leaves live sprites alone; a set that
// outlives it must not take a newer set's entry with it when it goes.
TEST_F(SpriteTest, SetsOutlivingAClearedCache) {
  std::vector<uint8_t> bytes = MakeEbm("32-", RgbaImage(2, 2));
  auto old = std::make_unique<CeGLSprite>();
  ASSERT_EQ(Load(*old, bytes, 700), 0);
  ClearSpriteCache();
  EXPECT_EQ(old->GetFrameCount(), 1);
  CeGLSprite fresh, sharer;
  ASSERT_EQ(Load(fresh, bytes, 700), 0);
  EXPECT_NE(fresh.GetFrameSet(), old->GetFrameSet());
  old.reset();
  ASSERT_EQ(sharer.LoadFromResource(nullptr, 700), 0);
  EXPECT_EQ(sharer.GetFrameSet(), fresh.GetFrameSet());
}

TEST_F(SpriteTest, CacheKeyChanges) {
  std::vector<uint8_t> bytes = MakeEbm("32-", RgbaImage(2, 2));
  CeGLSprite first, second;
  ASSERT_EQ(Load(first, bytes, 600), 0);
  ASSERT_EQ(second.LoadFromResource(nullptr, 600), 0);
  // A shared set cannot leave the cache.
  EXPECT_EQ(first.SetCacheKey(0), 0);
  EXPECT_EQ(CeGLSprite::GetFromCache(600), first.GetFrameSet());
  EXPECT_EQ(first.SetCacheKey(600), 1);
  second.Reset(1);
  // Its sole holder withdraws it, then files it under a new key.
  EXPECT_EQ(first.SetCacheKey(0), 1);
  EXPECT_EQ(CeGLSprite::FindInCache(600), -1);
  EXPECT_EQ(first.SetCacheKey(601), 1);
  EXPECT_EQ(CeGLSprite::GetFromCache(601), first.GetFrameSet());
  EXPECT_EQ(first.SetCacheKey(602), 1);
  EXPECT_EQ(CeGLSprite::FindInCache(601), -1);
  EXPECT_EQ(CeGLSprite::GetFromCache(602), first.GetFrameSet());
  first.Release(1);
  EXPECT_EQ(CeGLSprite::FindInCache(601), -1);
  EXPECT_GE(CeGLSprite::FindInCache(602), 0) << "kept under the key it carries";
  EXPECT_EQ(first.SetCacheKey(5), 0);
}

TEST_F(SpriteTest, AssignSharesFramesAndCopiesAnimation) {
  CeGLSprite source, target;
  ASSERT_EQ(Load(source, MakeStacked("32-", Frames())), 0);
  source.SetAnimation(1, 5, -1, 1, 3, 3);
  source.SetFrame(2);
  source.SetSurfaceFlags(E_SURFACE_RGB565);
  ASSERT_EQ(target.Assign(source), 0);
  EXPECT_EQ(target.GetFrameSet(), source.GetFrameSet());
  EXPECT_EQ(source.GetFrameSet()->m_nRefs, 2);
  int32_t playing, ticks, step, once, last, counter;
  target.GetAnimation(&playing, &ticks, &step, &once, &last, &counter);
  EXPECT_EQ(std::vector<int32_t>({playing, ticks, step, once, last, counter}),
            std::vector<int32_t>({1, 5, -1, 1, 3, 3}));
  EXPECT_EQ(target.GetCurrentFrame(), source.GetCurrentFrame());
  EXPECT_EQ(target.GetSurfaceFlags(), 0u);
  // Onto itself: nothing changes.
  ASSERT_EQ(source.Assign(source), 0);
  EXPECT_EQ(source.GetFrameSet()->m_nRefs, 2);
  EXPECT_EQ(source.GetFrameCount(), 4);
  // From a sprite without a set: no frames.
  CeGLSprite empty;
  empty.Release(1);
  ASSERT_EQ(target.Assign(empty), 0);
  EXPECT_EQ(target.GetFrameCount(), 0);
  EXPECT_EQ(source.GetFrameSet()->m_nRefs, 1);
}

// --- Animation --------------------------------------------------------------------

TEST_F(SpriteTest, AnimationLoopsAndEnds) {
  struct Case {
    const char* what;
    int32_t playOnce;
    int32_t step;
    int32_t lastFrame;
    int32_t startFrame;
    std::vector<int32_t> framesEveryFourTicks;
  } cases[] = {
      {"looping forward", 0, 1, -1, 0, {1, 2, 3, 0, 1}},
      {"once forward", 1, 1, -1, 0, {1, 2, 3, 3, 3}},
      {"last frame 1 limits the loop", 0, 1, 1, 0, {1, 0, 1, 0, 1}},
      {"looping backward wraps to the last frame", 0, -1, -1, 1, {0, 3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CeGLSprite sprite;
    ASSERT_EQ(Load(sprite, MakeStacked("32-", Frames())), 0);
    sprite.SetAnimation(1, 3, c.step, c.playOnce, c.lastFrame, 0);
    sprite.SetFrame(c.startFrame);
    std::vector<int32_t> seen;
    for (int32_t change = 0; change < 5; ++change) {
      for (int32_t tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(sprite.Tick(), 0);
        if (change == 0) {
          EXPECT_EQ(sprite.GetCurrentFrame(), c.startFrame);
        }
      }
      sprite.Tick();
      seen.push_back(sprite.GetCurrentFrame());
    }
    EXPECT_EQ(seen, c.framesEveryFourTicks);
  }
}

// A play-once animation reports its end once, on the tick that would move
// past the last frame (four ticks after it appeared).
TEST_F(SpriteTest, PlayOnceReportsTheEndOnce) {
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, MakeStacked("32-", Frames())), 0);
  sprite.SetAnimation(1, 3, 1, 1, -1, 0);
  std::vector<int32_t> ends;
  for (int32_t tick = 1; tick <= 24; ++tick)
    if (sprite.Tick() == CE_E_ANIM_END) ends.push_back(tick);
  EXPECT_EQ(ends, std::vector<int32_t>{16});
  EXPECT_EQ(sprite.GetCurrentFrame(), 3);
  EXPECT_EQ(sprite.IsPlaying(), 0);
  EXPECT_EQ(sprite.SetPlaying(1), 0);
}

TEST_F(SpriteTest, SetFrameEndRules) {
  struct Case {
    int32_t playOnce;
    int32_t frame;
    int32_t shown;
    int32_t playing;
  } cases[] = {
      {0, 2, 2, 1}, {0, 3, 0, 1}, {0, 9, 0, 1}, {0, -1, 3, 1},
      {1, 2, 2, 1}, {1, 3, 3, 0}, {1, -4, 0, 0},
  };
  for (const Case& c : cases) {
    CeGLSprite sprite;
    ASSERT_EQ(Load(sprite, MakeStacked("32-", Frames())), 0);
    sprite.SetAnimation(1, 3, 1, c.playOnce, -1, 0);
    sprite.SetFrame(c.frame);
    EXPECT_EQ(sprite.GetCurrentFrame(), c.shown) << c.playOnce << " " << c.frame;
    EXPECT_EQ(sprite.IsPlaying(), c.playing) << c.playOnce << " " << c.frame;
  }
  CeGLSprite empty;
  empty.SetFrame(7);
  EXPECT_EQ(empty.GetCurrentFrame(), 7);
  EXPECT_EQ(empty.Tick(), 0);
}

// --- Drawing ----------------------------------------------------------------------

TEST_F(SpriteTest, DrawChoosesFrames) {
  CeGLSprite sprite;
  EXPECT_EQ(sprite.Draw(&screen_, 0, 0, 0, nullptr, 0, 0), E_SURFACE_NO_DATA);
  ASSERT_EQ(Load(sprite, MakeStacked("32-", Frames())), 0);
  EXPECT_EQ(sprite.Draw(&screen_, 4, 0, 0, nullptr, 0, 0), E_SURFACE_BAD_ARGUMENT);
  sprite.SetFrame(2);
  ASSERT_EQ(sprite.Draw(&screen_, -1, 5, 6, nullptr, 0, 0), 0);
  EXPECT_EQ(screen_.GetPixel(5, 6), ERgb(30, 0, 0));
  ERect part{1, 1, 2, 2};
  ASSERT_EQ(sprite.Draw(&screen_, 0, 20, 20, &part, 0, 0), 0);
  EXPECT_EQ(screen_.GetPixel(20, 20), ERgb(10, 0, 0));
  EXPECT_EQ(screen_.GetPixel(21, 20), 0u);
  // Scaled: plain frames only.
  ERect target{40, 0, 48, 8};
  ASSERT_EQ(sprite.DrawScaled(&screen_, 3, &target, nullptr, 0, 0, 0, 0), 0);
  EXPECT_EQ(screen_.GetPixel(40, 0), ERgb(40, 0, 0));
  EXPECT_EQ(screen_.GetPixel(47, 7), ERgb(40, 0, 0));
  EXPECT_EQ(sprite.DrawScaled(&screen_, 4, &target, nullptr, 0, 0, 0, 0), E_SURFACE_BAD_ARGUMENT);
  CeGLSprite alpha;
  ASSERT_EQ(Load(alpha, MakeStacked("32a", Frames(1))), 0);
  EXPECT_EQ(alpha.DrawScaled(&screen_, 0, &target, nullptr, 0, 0, 0, 0), E_SURFACE_BAD_ARGUMENT);
}

// A keyed draw touches only the frame's keyed bounds: every pixel, clipped
// at the screen's edges too, is as a keyed blit of the whole frame leaves
// it; and a frame handed out and drawn on after its first draw shows what
// was drawn, outside its old bounds as well.
TEST_F(SpriteTest, KeyedDrawsEqualWholeFrameBlitsAndFollowAFrameDrawnOn) {
  std::vector<RgbaImage> frames(3, RgbaImage(12, 10, Rgba(255, 0, 255)));
  for (int i = 2; i < 9; ++i) frames[0].At(i, i) = Rgba(200, 10 * i, 0);  // a diagonal
  for (int y = 3; y < 6; ++y) frames[1].At(5, y) = Rgba(0, 0, 90);       // a short upright
  // frames[2] stays all key; frames[3] holds no key pixel at all.
  frames.push_back(RgbaImage(12, 10, Rgba(30, 60, 90)));
  frames[3].At(4, 4) = Rgba(90, 60, 30);
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, MakeStacked("32-", frames)), 0);
  struct Place {
    const char* what;
    int32_t x, y;
  } places[] = {{"inside", 20, 10}, {"cut at the left and top", -4, -3}, {"cut at the right", 58, 5},
                {"cut at the bottom", 30, 27}};
  for (int32_t frame = 0; frame < 4; ++frame) {
    for (const Place& place : places) {
      CeGLSurface whole;
      ASSERT_EQ(whole.Create(64, 32, E_PIXELFORMAT_XBGR), 0);
      for (CeGLSurface* surface : {&screen_, &whole}) surface->FillRect(nullptr, ERgb(1, 2, 3));
      EXPECT_EQ(sprite.Draw(&screen_, frame, place.x, place.y, nullptr, EFX_COLORKEY, 0), 0);
      EXPECT_EQ(whole.Blit(place.x, place.y, sprite.GetFrameSet()->m_pFrames.get() + frame, nullptr, EFX_COLORKEY, 0), 0);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
          ASSERT_EQ(screen_.GetPixel(x, y), whole.GetPixel(x, y)) << place.what << " frame " << frame << " at " << x << "," << y;
    }
  }
  sprite.GetFrame(1)->PutPixel(11, 9, ERgb(7, 8, 9));
  screen_.FillRect(nullptr, ERgb(1, 2, 3));
  ASSERT_EQ(sprite.Draw(&screen_, 1, 0, 0, nullptr, EFX_COLORKEY, 0), 0);
  EXPECT_EQ(screen_.GetPixel(11, 9), ERgb(7, 8, 9));
  EXPECT_EQ(screen_.GetPixel(5, 4), ERgb(0, 0, 90));
}

// A picture in a slot: centred in a larger one, cut to a smaller one (its
// middle kept); nothing lands outside the slot either way.
TEST_F(SpriteTest, DrawCentredKeepsThePictureInItsSlot) {
  RgbaImage picture(6, 6, Rgba(0, 0, 200));
  for (int i = 0; i < 6; ++i) picture.At(i, i) = Rgba(200, 0, 0);
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, MakeStacked("32-", std::vector<RgbaImage>{picture})), 0);
  const struct {
    const char* what;
    ERect slot;
    int32_t firstX, firstY;  // where the shown part's top-left pixel lands
  } cases[] = {
      {"a larger slot", {10, 10, 20, 20}, 12, 12},
      {"the same size", {30, 10, 36, 16}, 30, 10},
      {"a smaller slot: a pixel cut on every side", {40, 10, 44, 14}, 40, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screen_.FillRect(nullptr, 0);
    ASSERT_EQ(sprite.DrawCentred(&screen_, 0, c.slot), 0);
    for (int32_t y = 0; y < static_cast<int32_t>(screen_.GetHeight()); ++y) {
      for (int32_t x = 0; x < static_cast<int32_t>(screen_.GetWidth()); ++x) {
        const bool inside = x >= c.slot.left && x < c.slot.right && y >= c.slot.top && y < c.slot.bottom;
        if (!inside) {
          ASSERT_EQ(screen_.GetPixel(x, y), 0u) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(screen_.GetPixel(c.firstX, c.firstY), ERgb(200, 0, 0)) << "the diagonal starts the shown part";
    EXPECT_EQ(screen_.GetPixel(c.firstX + 1, c.firstY), ERgb(0, 0, 200));
  }
}

// A 30-wide picture with guides at 0, 10 and 20: 10-wide caps, a 10-wide
// middle repeated in whole tiles; the guide row is not drawn.
TEST_F(SpriteTest, SlicesFromGuides) {
  RgbaImage picture(30, 5, Rgba(0, 0, 0));
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, MakeEbm("32-", tovali::art::AddGuides(picture, true, {0, 10, 20}))), 0);
  ASSERT_EQ(sprite.SetSliceMode(1), 0);
  EXPECT_EQ(sprite.GetSliceInfo().guideR, 0);
  EXPECT_EQ(sprite.GetSliceInfo().guideG, 10);
  EXPECT_EQ(sprite.GetSliceInfo().guideB, 20);
  struct Case {
    int32_t requested;
    int32_t drawn;
    int32_t tiles;
  } cases[] = {{100, 100, 8}, {95, 100, 8}, {25, 30, 1}, {15, 20, 0}};
  for (const Case& c : cases) {
    int32_t width = c.requested, height = 99;
    SSpriteSlices slices{};
    ASSERT_EQ(sprite.CalcSlices(&width, &height, &slices), 0);
    EXPECT_EQ(width, c.drawn) << c.requested;
    EXPECT_EQ(height, 5) << c.requested;
    EXPECT_EQ(slices.middleCount, c.tiles) << c.requested;
  }
}

TEST_F(SpriteTest, SlicesWithSomeGuides) {
  // Red and blue only: the first cap runs to the blue guide, no middle.
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, MakeEbm("32-", tovali::art::AddGuides(RgbaImage(30, 3), true, {5, -1, 20}))), 0);
  ASSERT_EQ(sprite.SetSliceMode(1), 0);
  EXPECT_EQ(sprite.GetSliceInfo().guideG, -1);
  int32_t width = 200, height = 0;
  SSpriteSlices slices{};
  ASSERT_EQ(sprite.CalcSlices(&width, &height, &slices), 0);
  EXPECT_EQ(width, 25);
  EXPECT_EQ(slices.firstEnd, 20);
  EXPECT_EQ(slices.middleCount, 0);
  // One pixel with red and green sets only red: one guide per pixel.
  RgbaImage yellow = tovali::art::AddGuides(RgbaImage(10, 2), true, {-1, -1, -1});
  yellow.At(3, 0) = Rgba(255, 255, 0);
  CeGLSprite mixed;
  ASSERT_EQ(Load(mixed, MakeEbm("565", yellow)), 0);
  ASSERT_EQ(mixed.SetSliceMode(1), 0);
  EXPECT_EQ(mixed.GetSliceInfo().guideR, 3);
  EXPECT_EQ(mixed.GetSliceInfo().guideG, -1);
}

TEST_F(SpriteTest, NoGuidesNoStretching) {
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, MakeEbm("32-", RgbaImage(30, 5, Rgba(0, 0, 0)))), 0);
  EXPECT_EQ(sprite.SetSliceMode(1), CE_E_FAIL);
  EXPECT_EQ(sprite.GetSliceInfo().mode, 0);
  EXPECT_EQ(sprite.SetSliceMode(4), CE_E_FAIL);
  int32_t width = 50, height = 50;
  EXPECT_EQ(sprite.CalcSlices(&width, &height, nullptr), CE_E_FAIL);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  screen_.FillRect(nullptr, ERgb(9, 9, 9));
  EXPECT_EQ(sprite.DrawStretched(&screen_, 0, 0, 0, 50, 5, 0, 0), 0);
  EXPECT_EQ(screen_.GetPixel(0, 0), ERgb(9, 9, 9));
  sprite.Release(1);
  EXPECT_EQ(sprite.DrawStretched(&screen_, 0, 0, 0, 50, 5, 0, 0), CE_E_FAIL);
  // A slice mode kept over an emptied set cannot be worked out.
  CeGLSprite emptied;
  ASSERT_EQ(Load(emptied, MakeEbm("32-", tovali::art::AddGuides(RgbaImage(30, 3), true, {0, 10, 20}))), 0);
  ASSERT_EQ(emptied.SetSliceMode(1), 0);
  emptied.Reset(0);
  EXPECT_EQ(emptied.DrawStretched(&screen_, 0, 0, 0, 50, 5, 0, 0), CE_E_LAYOUT);
}

// Caps drawn once, the middle repeated, the guide line left out; the same
// sideways with plain frames and downwards with alpha frames.
TEST_F(SpriteTest, DrawStretchedPlacesTheSlices) {
  RgbaImage picture(30, 4);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 30; ++x) picture.At(x, y) = x < 10 ? Rgba(200, 0, 0) : x < 20 ? Rgba(0, 200, 0) : Rgba(0, 0, 200);
  CeGLSprite sideways;
  ASSERT_EQ(Load(sideways, MakeEbm("32-", tovali::art::AddGuides(picture, true, {0, 10, 20}))), 0);
  ASSERT_EQ(sideways.SetSliceMode(1), 0);
  ASSERT_EQ(sideways.DrawStretched(&screen_, -1, 2, 3, 50, 0, 0, 0), 0);
  for (int32_t x = 2; x < 52; ++x) {
    ECOLOR expected = x < 12 ? ERgb(200, 0, 0) : x < 42 ? ERgb(0, 200, 0) : ERgb(0, 0, 200);
    EXPECT_EQ(screen_.GetPixel(x, 3), expected) << x;
    EXPECT_EQ(screen_.GetPixel(x, 6), expected) << x;
    EXPECT_EQ(screen_.GetPixel(x, 7), 0u) << x;
  }
  EXPECT_EQ(screen_.GetPixel(52, 3), 0u);

  RgbaImage column(3, 12);
  for (uint32_t y = 0; y < 12; ++y)
    for (uint32_t x = 0; x < 3; ++x) column.At(x, y) = y < 4 ? Rgba(200, 0, 0, 255) : y < 8 ? Rgba(0, 200, 0, 255) : Rgba(0, 0, 200, 255);
  CeGLSprite downwards;
  ASSERT_EQ(Load(downwards, MakeStacked("32a", std::vector<RgbaImage>{tovali::art::AddGuides(column, false, {0, 4, 8})})),
            0);
  ASSERT_EQ(downwards.SetSliceMode(2), 0);
  CeGLSurface tall;
  ASSERT_EQ(tall.Create(8, 40, E_PIXELFORMAT_XBGR), 0);
  ASSERT_EQ(downwards.DrawStretched(&tall, 0, 1, 0, 0, 18, 0, 0), 0);
  for (int32_t y = 0; y < 20; ++y) {
    ECOLOR expected = y < 4 ? ERgb(200, 0, 0) : y < 16 ? ERgb(0, 200, 0) : ERgb(0, 0, 200);
    EXPECT_EQ(tall.GetPixel(1, y), expected) << y;
    EXPECT_EQ(tall.GetPixel(3, y), expected) << y;
    EXPECT_EQ(tall.GetPixel(4, y), 0u) << y;
  }
  EXPECT_EQ(tall.GetPixel(1, 20), 0u);
}

// A clipped repaint draws, inside the clip, exactly what the whole stretch
// draws there, and nothing outside it, wherever the clip cuts the tiles.
TEST_F(SpriteTest, DrawStretchedUnderAClipMatchesTheWholeDrawing) {
  RgbaImage picture(16, 3);
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 16; ++x) picture.At(x, y) = Rgba(static_cast<uint8_t>(10 + x * 15), static_cast<uint8_t>(y * 40), 7);
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, MakeEbm("32-", tovali::art::AddGuides(picture, true, {0, 4, 9}))), 0);
  ASSERT_EQ(sprite.SetSliceMode(1), 0);
  CeGLSurface whole;
  ASSERT_EQ(whole.Create(120, 8, E_PIXELFORMAT_XBGR), 0);
  whole.FillRect(nullptr, ERgb(1, 2, 3));
  ASSERT_EQ(sprite.DrawStretched(&whole, 0, -7, 2, 110, 0, 0, 0), 0);
  const ERect clips[] = {{0, 0, 120, 8},   {0, 0, 3, 8},     {20, 0, 22, 8},  {23, 3, 24, 4},   {31, 0, 50, 8},
                         {95, 0, 120, 8},  {104, 0, 120, 8}, {0, 0, 120, 2},  {40, 6, 90, 8},   {60, 0, 60, 8}};
  for (const ERect& clip : clips) {
    CeGLSurface part;
    ASSERT_EQ(part.Create(120, 8, E_PIXELFORMAT_XBGR), 0);
    part.FillRect(nullptr, ERgb(1, 2, 3));
    part.SetClipRect(&clip);
    ASSERT_EQ(sprite.DrawStretched(&part, 0, -7, 2, 110, 0, 0, 0), 0);
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 120; ++x) {
        const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        ASSERT_EQ(part.GetPixel(x, y), inside ? whole.GetPixel(x, y) : ERgb(1, 2, 3))
            << "clip " << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom << " at " << x << ","
            << y;
      }
    }
  }
}

// The opaque part of a stretched soft-edged picture: the longest opaque run
// that every middle line shares, grown into the caps' lines that keep it.
// Wherever it says, the ground never shows through the drawing.
TEST_F(SpriteTest, OpaqueStretchedAreaIsWhereTheGroundNeverShows) {
  RgbaImage picture(8, 12, Rgba(200, 100, 50, 0));
  auto opaqueRun = [&](uint32_t y, uint32_t from, uint32_t to, uint32_t edge) {
    for (uint32_t x = 0; x < 8; ++x) picture.At(x, y) = Rgba(200, 100, 50, x >= from && x < to ? 255 : edge);
  };
  opaqueRun(1, 3, 7, 128);
  opaqueRun(2, 2, 7, 100);
  opaqueRun(3, 1, 7, 100);
  for (uint32_t y = 4; y < 8; ++y) opaqueRun(y, 1, 7, 100);
  // A lone opaque pixel first in the line: the longer run after it counts.
  picture.At(0, 4) = Rgba(200, 100, 50, 255);
  picture.At(1, 4) = Rgba(200, 100, 50, 90);
  opaqueRun(8, 1, 7, 0);
  opaqueRun(9, 2, 6, 0);
  const std::vector<RgbaImage> framed{tovali::art::AddGuides(picture, false, {0, 4, 8})};
  CeGLSprite sprite;
  ASSERT_EQ(Load(sprite, MakeStacked("32a", framed)), 0);
  ASSERT_EQ(sprite.SetSliceMode(2), 0);
  CeGLSprite keyed;
  ASSERT_EQ(Load(keyed, MakeStacked("32-", framed)), 0);
  ASSERT_EQ(keyed.SetSliceMode(2), 0);

  struct Case {
    const char* what;
    const CeGLSprite* sprite;
    int32_t height;
    uint32_t flags, value;
    ERect expected;
  };
  const Case cases[] = {
      {"stretched: the middle's run, two top cap lines and one bottom one", &sprite, 20, EFX_COLORKEY, 0,
       {2, 2, 7, 17}},
      {"full opacity is no translucency", &sprite, 20, EFX_COLORKEY | EFX_OPACITY, 255, {2, 2, 7, 17}},
      {"a translucent draw lets the ground through", &sprite, 20, EFX_OPACITY, 200, {0, 0, 0, 0}},
      {"caps alone: no middle to go by", &sprite, 8, EFX_COLORKEY, 0, {0, 0, 0, 0}},
      {"a keyed frame is not told", &keyed, 20, EFX_COLORKEY, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.sprite->OpaqueStretchedArea(0, 8, c.height, c.flags, c.value), c.expected) << c.what;
  }

  CeGLSurface dark, light;
  ASSERT_EQ(dark.Create(8, 20, E_PIXELFORMAT_XBGR), 0);
  ASSERT_EQ(light.Create(8, 20, E_PIXELFORMAT_XBGR), 0);
  dark.FillRect(nullptr, ERgb(0, 0, 0));
  light.FillRect(nullptr, ERgb(255, 255, 255));
  ASSERT_EQ(sprite.DrawStretched(&dark, 0, 0, 0, 8, 20, EFX_COLORKEY, 0), 0);
  ASSERT_EQ(sprite.DrawStretched(&light, 0, 0, 0, 8, 20, EFX_COLORKEY, 0), 0);
  const ERect area = sprite.OpaqueStretchedArea(0, 8, 20, EFX_COLORKEY, 0);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      ASSERT_EQ(dark.GetPixel(x, y), light.GetPixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_NE(dark.GetPixel(0, 5), light.GetPixel(0, 5)) << "a soft edge beside the area";
}

}  // namespace
