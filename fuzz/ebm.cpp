// Fuzzes the eBM decoders and the sprite loader (single pictures, strips and
// stacked frames, three-slice guides) on a small in-memory display. The first
// byte picks the pixel layout asked for; the rest is the image.
#include <cstdint>
#include <cstring>

#include "gui/display.h"
#include "gui/raw_image.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "platform/screen_device.h"

static void* Copy(const uint8_t* data, size_t size) {
  void* block = EMemAlloc(static_cast<uint32_t>(size));
  if (block && size) std::memcpy(block, data, size);
  return block;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty image is refused without being released, so it is never handed over.
  if (size < 2 || size > (1u << 20)) return 0;
  static const uint32_t kLayouts[] = {0, E_SURFACE_GREY8, E_SURFACE_RGB565, E_SURFACE_XRGB, E_SURFACE_XBGR};
  const uint32_t flags = kLayouts[data[0] % 5];
  ++data, --size;
  EScreenDevice display;
  EScreenConfig config;
  config.panelWidth = config.panelHeight = 32;
  if (display.Open(config, nullptr) != 0 || SetDisplay(&display) != 0) return 0;
  {
    CeGLSurface plain;
    LoadImageToSurface(&plain, flags, Copy(data, size), static_cast<uint32_t>(size), nullptr);
    CeGLSurfaceRGBA alpha;
    LoadImageToSurfaceRGBA(&alpha, flags & E_SURFACE_XBGR, Copy(data, size), static_cast<uint32_t>(size), nullptr);
    CeGLSprite sprite;
    sprite.SetSurfaceFlags(flags);
    if (sprite.LoadImage(Copy(data, size), static_cast<uint32_t>(size), 0, 0) == 0) {
      sprite.SetSliceMode(1 + (data[0] & 1));
      sprite.DrawStretched(display.GetBackSurface(), -1, 0, 0, 40, 40, 1, 0);
      sprite.SetAnimation(1, 0, 1, 0, -1, 0);
      for (int i = 0; i < 3; ++i) sprite.Tick();
      sprite.Draw(display.GetBackSurface(), -1, 1, 1, nullptr, 1, 0);
    }
  }
  CeGLSprite::ClearCache();
  ClearDisplay();
  return 0;
}
