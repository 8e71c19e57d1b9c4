// What the image, drawing and sprite tests share: an in-memory display handed
// over with SetDisplay, buffers in the program's allocator, and raw pixel
// reads that look at the bytes a surface holds rather than at its own
// conversions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gui/display.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "platform/screen_device.h"
#include "tools/art/ebm_writer.h"

namespace tovali::test {

class ImageDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EScreenConfig config;
    config.format = displayFormat_;
    ASSERT_EQ(display_.Open(config, nullptr), 0);
    ASSERT_EQ(SetDisplay(&display_), 0);
  }
  void TearDown() override {
    CeGLSprite::ClearCache();
    ClearDisplay();
  }

  int32_t displayFormat_ = E_PIXELFORMAT_XBGR;
  EScreenDevice display_;
};

// A copy of the bytes in a block the decoders may own and release.
inline void* Block(const std::vector<uint8_t>& bytes) {
  void* block = EMemAlloc(static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

// The stored value of one pixel, read through the lock the decoders use.
inline uint32_t RawPixel(E2DSurfaceBase& surface, int32_t x, int32_t y) {
  ESurfaceInfo info;
  auto* pixels = static_cast<uint8_t*>(surface.Lock(&info));
  if (pixels == nullptr) return 0xDEADBEEF;
  const uint8_t* p = pixels + info.originOffset + x * info.xStep + y * info.yStep;
  uint32_t value = 0;
  std::memcpy(&value, p, static_cast<size_t>(info.bitsPerPixel / 8));
  surface.Unlock();
  return value;
}

inline int32_t FormatOf(E2DSurfaceBase& surface) {
  ESurfaceInfo info;
  if (surface.Lock(&info) == nullptr) return 0;
  surface.Unlock();
  return info.format;
}

}  // namespace tovali::test
