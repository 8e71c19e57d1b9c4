// The display object: back buffer, orientation, presenting and the making of
// surfaces. Image bytes are decoded in image_decode.cpp and converted here into
// the surface's layout.
#include "platform/screen_device.h"

#include <algorithm>
#include <span>

#include "platform/image_decode.h"

namespace {

// Only the two orientation constants pass: Open refuses any other value, and SetOrientation
// ignores it.
bool IsOrientation(int32_t orientation) {
  return orientation == E_ORIENTATION_PORTRAIT || orientation == E_ORIENTATION_LANDSCAPE;
}

// Converts a decoded image into a surface's pixels; the surface already has
// the image's size.
void StoreImage(const EDecodedImage& image, E2DSurfaceBase* surface, bool keepAlpha) {
  // Bytes per pixel come from the surface's own layout, so one loop fills RGB565 (2 bytes per
  // pixel) and the 32-bit layouts alike.
  const int32_t format = surface->GetFormat();
  const int32_t bytes = EBytesPerPixel(format);
  for (uint32_t y = 0; y < image.height; ++y) {
    // Decoded pixels are packed with no padding, so row y starts y * width words in. The cast to
    // size_t keeps that product from wrapping in 32 bits. The surface row comes from Row(y) rather
    // than from arithmetic.
    const uint32_t* from = image.pixels.data() + static_cast<size_t>(y) * image.width;
    uint8_t* to = surface->Row(y);
    for (uint32_t x = 0; x < image.width; ++x) {
      uint32_t word = from[x];
      // With hasAlpha set, 0x7FFF0000 (alpha 127) becomes the key and 0x80FF0000 becomes
      // 0x00FF0000. Without it, only the top byte is cleared.
      if (!keepAlpha) {
        // A plain surface has no alpha: what is mostly transparent becomes
        // the colour key, so keyed blits leave it out.
        word = (image.hasAlpha && (word >> 24) < 128) ? E_COLOR_KEY : (word & 0xFFFFFF);
      }
      uint32_t pixel = EColorToPixel(word, format);
      uint8_t* p = to + static_cast<size_t>(x) * bytes;
      // The pixel is written lowest byte first: a 4-byte 0x00112233 lands as 33 22 11 00. A 2-byte
      // layout stores only the low 16 bits.
      for (int32_t b = 0; b < bytes; ++b) p[b] = static_cast<uint8_t>(pixel >> (8 * b));
    }
  }
}

}  // namespace

// Close runs first, so a refused or failed reopen never keeps the previous buffer. The sides are
// stored as short and long, so a 800x480 panel and a 480x800 panel give the same device; only the
// orientation decides which side lies across.
int EScreenDevice::Open(const EScreenConfig& config, EPresenter* presenter) {
  Close();
  if (!IsOrientation(config.orientation) || config.panelWidth == 0 || config.panelHeight == 0 ||
      config.panelWidth > E_SURFACE_MAX_SIDE || config.panelHeight > E_SURFACE_MAX_SIDE ||
      (config.format != E_PIXELFORMAT_XBGR && config.format != E_PIXELFORMAT_XRGB &&
       config.format != E_PIXELFORMAT_RGB565)) {
    return E_SURFACE_BAD_ARGUMENT;
  }
  shortSide_ = std::min(config.panelWidth, config.panelHeight);
  longSide_ = std::max(config.panelWidth, config.panelHeight);
  orientation_ = config.orientation;
  format_ = config.format;
  // The buffer gets the logical size, which depends on the fields set just above. For example,
  // landscape on a 480x800 panel gives 800x480.
  int result = back_.Create(GetWidth(), GetHeight(), format_);
  if (result != E_SURFACE_OK) return result;
  // The presenter is kept only once the buffer exists. updateWhole_ makes the first present show
  // the whole screen.
  presenter_ = presenter;
  updateWhole_ = true;
  // A frame's dirty list is short: room for it once, not per frame.
  update_.reserve(32);
  presentAreas_.reserve(32);
  return E_SURFACE_OK;
}

// The orientation, sides, layout, update areas and hook all survive, so the getters still answer
// while the device is closed.
void EScreenDevice::Close() {
  back_.Free();
  presenter_ = nullptr;
}

uint32_t EScreenDevice::GetWidth() const {
  return orientation_ == E_ORIENTATION_LANDSCAPE ? longSide_ : shortSide_;
}

uint32_t EScreenDevice::GetHeight() const {
  return orientation_ == E_ORIENTATION_LANDSCAPE ? shortSide_ : longSide_;
}

// While the device is closed, only the value is recorded; Open sizes the buffer from it later. A
// square panel keeps its size when turned, so it gets no new buffer and no hook call.
void EScreenDevice::SetOrientation(int32_t orientation) {
  if (!IsOrientation(orientation) || orientation == orientation_) return;
  if (!IsOpen()) {
    orientation_ = orientation;
    return;
  }
  const uint32_t width = orientation == E_ORIENTATION_LANDSCAPE ? longSide_ : shortSide_;
  const uint32_t height = orientation == E_ORIENTATION_LANDSCAPE ? shortSide_ : longSide_;
  if (width == back_.GetWidth() && height == back_.GetHeight()) {
    orientation_ = orientation;
    return;
  }
  // The new buffer is made before anything changes, so running out of memory
  // or a refusing back end leaves the display exactly as it was.
  E2DSurface fresh;
  if (fresh.Create(width, height, format_) != E_SURFACE_OK) return;
  if (presenter_ && !presenter_->ResizeDisplay(width, height)) return;
  // State changes only after the buffer and the presenter have both agreed. The orientation is set
  // before the hook runs, so the hook reads the new size.
  back_.SwapPixels(fresh);
  orientation_ = orientation;
  if (displayChange_) displayChange_(this);
}

// Areas are stored uncut. They are cut to the screen each time they are read, so after a turn they
// are cut against the new size.
void EScreenDevice::SetUpdateRect(const ERect* rect) {
  updateWhole_ = rect == nullptr;
  update_.clear();
  if (rect) update_.push_back(*rect);
}

// An empty span leaves no area and no whole-screen flag, so Present then shows nothing and returns
// 0.
void EScreenDevice::SetUpdateRects(std::span<const ERect> rects) {
  updateWhole_ = false;
  update_.assign(rects.begin(), rects.end());
}

namespace {

// Clamping alone cannot remove an area: {-10, 5, 900, 100} on an 800-wide screen becomes {0, 5,
// 800, 100}. An area wholly to the right, {900, 0, 950, 10}, becomes {900, 0, 800, 10}, which
// IsEmptyArea then drops.
ERect CutToScreen(const ERect& r, int32_t width, int32_t height) {
  return ERect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
}

bool IsEmptyArea(const ERect& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

// The areas {10, 10, 20, 20} and {50, 0, 60, 5} give {10, 0, 60, 20}. When no area survives the
// cut, the zero rectangle is returned.
ERect EScreenDevice::GetUpdateRect() const {
  const int32_t width = static_cast<int32_t>(GetWidth());
  const int32_t height = static_cast<int32_t>(GetHeight());
  if (updateWhole_) return ERect{0, 0, width, height};
  ERect box{};
  bool any = false;
  for (const ERect& r : update_) {
    const ERect cut = CutToScreen(r, width, height);
    if (IsEmptyArea(cut)) continue;
    box = any ? ERect{std::min(box.left, cut.left), std::min(box.top, cut.top), std::max(box.right, cut.right),
                      std::max(box.bottom, cut.bottom)}
              : cut;
    any = true;
  }
  return box;
}

// Areas are handed over one by one, without merging, so overlapping areas reach the presenter
// separately. An empty list returns before the call, which keeps the presenter's promise of at
// least one non-empty area.
int EScreenDevice::Present() {
  if (!IsOpen() || !presenter_) return E_SURFACE_OK;
  const int32_t width = static_cast<int32_t>(GetWidth());
  const int32_t height = static_cast<int32_t>(GetHeight());
  presentAreas_.clear();
  if (updateWhole_) {
    presentAreas_.push_back(ERect{0, 0, width, height});
  } else {
    for (const ERect& r : update_) {
      const ERect cut = CutToScreen(r, width, height);
      if (!IsEmptyArea(cut)) presentAreas_.push_back(cut);
    }
  }
  if (presentAreas_.empty()) return E_SURFACE_OK;
  return presenter_->Present(back_, presentAreas_);
}

// 0 serves as the failure value, and callers read it as an unsupported request.
int32_t EScreenDevice::FormatFromFlags(uint32_t flags) const {
  switch (flags & E_SURFACE_FORMAT_MASK) {
    case 0:
      return format_;
    case E_SURFACE_GREY8:
      return E_PIXELFORMAT_GREY8;
    case E_SURFACE_RGB565:
      return E_PIXELFORMAT_RGB565;
    case E_SURFACE_XRGB:
      return E_PIXELFORMAT_XRGB;
    case E_SURFACE_XBGR:
      return E_PIXELFORMAT_XBGR;
    default:
      return 0;
  }
}

// A null surface leaves nothing to free, so that case returns without touching anything. An
// unknown layout frees the surface, so it never keeps its old pixels alongside an error.
int EScreenDevice::CreateSurface(E2DSurface* surface, uint32_t width, uint32_t height, uint32_t flags,
                                 bool zeroed) {
  if (!surface) return E_SURFACE_BAD_ARGUMENT;
  int32_t format = FormatFromFlags(flags);
  if (format == 0) {
    surface->Free();
    return E_SURFACE_UNSUPPORTED;
  }
  return surface->Create(width, height, format, zeroed);
}

int EScreenDevice::CreateSurfaceRGBA(E2DSurfaceRGBA* surface, uint32_t width, uint32_t height, uint32_t flags,
                                     bool zeroed) {
  if (!surface) return E_SURFACE_BAD_ARGUMENT;
  // RGBA surfaces default to 0xAARRGGBB whatever the display uses.
  int32_t format = (flags & E_SURFACE_FORMAT_MASK) ? FormatFromFlags(flags) : E_PIXELFORMAT_XRGB;
  return surface->Create(width, height, format, zeroed);
}

int EScreenDevice::LoadSurfaceFromMemory(E2DSurface* surface, const void* data, uint32_t size,
                                         uint32_t flags) {
  if (!surface) return E_SURFACE_BAD_ARGUMENT;
  if (!data) {
    surface->Free();
    return E_SURFACE_BAD_ARGUMENT;
  }
  int32_t format = FormatFromFlags(flags);
  if (format == 0) {
    surface->Free();
    return E_SURFACE_UNSUPPORTED;
  }
  EDecodedImage image;
  int result = EDecodeImage(std::span(static_cast<const uint8_t*>(data), size), &image);
  // The surface takes the decoded size exactly. It is not zeroed, because StoreImage writes every
  // pixel of every row.
  if (result == E_SURFACE_OK) result = surface->Create(image.width, image.height, format, false);
  // Decode and create failures share this path, so the surface is empty after either one.
  if (result != E_SURFACE_OK) {
    surface->Free();
    return result;
  }
  StoreImage(image, surface, false);
  return E_SURFACE_OK;
}

int EScreenDevice::LoadSurfaceRGBAFromMemory(E2DSurfaceRGBA* surface, const void* data, uint32_t size,
                                             uint32_t flags) {
  if (!surface) return E_SURFACE_BAD_ARGUMENT;
  if (!data) {
    surface->Free();
    return E_SURFACE_BAD_ARGUMENT;
  }
  int32_t format = (flags & E_SURFACE_FORMAT_MASK) ? FormatFromFlags(flags) : E_PIXELFORMAT_XRGB;
  // Only XRGB and XBGR are accepted here. GREY8, RGB565 and unknown requests give
  // E_SURFACE_UNSUPPORTED before anything is decoded.
  if (format != E_PIXELFORMAT_XRGB && format != E_PIXELFORMAT_XBGR) {
    surface->Free();
    return E_SURFACE_UNSUPPORTED;
  }
  EDecodedImage image;
  int result = EDecodeImage(std::span(static_cast<const uint8_t*>(data), size), &image);
  if (result == E_SURFACE_OK) result = surface->Create(image.width, image.height, format, false);
  if (result != E_SURFACE_OK) {
    surface->Free();
    return result;
  }
  StoreImage(image, surface, true);
  return E_SURFACE_OK;
}
