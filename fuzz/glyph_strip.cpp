// Fuzzes the glyph-strip path: an image decoded into a font's strip, the glyph
// table built from its marker row, then measuring and drawing a text with it.
// Byte 0 picks a mask or colour strip and a charset; the rest is the image.
#include <cstdint>
#include <cstring>

#include "gui/display.h"
#include "gui/font.h"
#include "platform/memory.h"
#include "platform/screen_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static EScreenDevice* display = [] {
    auto* device = new EScreenDevice();
    device->Open(EScreenConfig{}, nullptr);
    SetDisplay(device);
    return device;
  }();
  static E2DSurface* target = [] {
    auto* surface = new E2DSurface();
    surface->Create(96, 32, E_PIXELFORMAT_XBGR);
    return surface;
  }();
  // The decoder takes over a buffer of at least one byte; an empty one stays ours.
  if (size < 2 || size > (1u << 20) || display == nullptr) return 0;
  const bool mask = data[0] & 1;
  const int32_t charsets[4] = {16, 32, 48, 0};
  const int32_t charset = charsets[(data[0] >> 1) & 3];

  CeGLFont font;
  font.m_bMask = mask ? 1 : 0;
  void* copy = EMemAlloc(static_cast<uint32_t>(size - 1) + 1);
  if (copy == nullptr) return 0;
  std::memcpy(copy, data + 1, size - 1);
  if (LoadImageToSurface(&font, E_SURFACE_RGB565, copy, static_cast<uint32_t>(size - 1), nullptr) != 0) return 0;
  if (mask) font.SetColorKey(0);
  if (charset != 0) {
    font.BuildGlyphsForCharset(charset);
  } else {
    font.BuildGlyphs(L"0123456789#");
  }
  font.SetSource(data[0] >> 4, 2, 0xFFFFFF);
  int32_t width = 0;
  font.GetTextWidth(L"Hello, 42 #\u0416", &width);
  DrawText(target, -3, 5, L"Hello, 42 #\u0416", &font, 0x112 | (data[0] & 0xF0), data[0] >> 5, 0x80FFFFFF);
  return 0;
}
