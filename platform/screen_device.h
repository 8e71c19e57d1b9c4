// The display: the back buffer the application paints into, its orientation,
// presenting it through a back end, and making surfaces (empty or decoded from
// PNG or BMP bytes) in the display's pixel layout.
//
// The screen device owns no window: a back end (SDL or headless) implements
// EPresenter and shows what Present hands it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/surface.h"
#include "platform/types.h"

constexpr int32_t E_ORIENTATION_PORTRAIT = 4;
constexpr int32_t E_ORIENTATION_LANDSCAPE = 5;

// What a back end does with the back buffer.
class EPresenter {
 public:
  virtual ~EPresenter() = default;
  // Shows `areas` of the back buffer: at least one, each non-empty and inside
  // the buffer; the rest of the shown picture stays as it was. The buffer is
  // only read; it stays the application's for the next frame.
  virtual int Present(const E2DSurface& backBuffer, std::span<const ERect> areas) = 0;
  // The logical size is about to become width x height (an orientation turn).
  // False refuses the turn: the display keeps its size and nothing is reported.
  virtual bool ResizeDisplay(uint32_t width, uint32_t height) {
    (void)width;
    (void)height;
    return true;
  }
};

struct EScreenConfig {
  int32_t orientation = E_ORIENTATION_PORTRAIT;
  // The panel's two sides; portrait puts the shorter one across.
  uint32_t panelWidth = 480;
  uint32_t panelHeight = 800;
  // Layout of the back buffer and of plain surfaces made without a request:
  // E_PIXELFORMAT_XBGR, or E_PIXELFORMAT_RGB565 to run the 16-bit paths.
  int32_t format = E_PIXELFORMAT_XBGR;
};

class EScreenDevice {
 public:
  EScreenDevice() = default;
  ~EScreenDevice() = default;
  EScreenDevice(const EScreenDevice&) = delete;
  EScreenDevice& operator=(const EScreenDevice&) = delete;

  // Allocates a black back buffer of the logical size. 0; 2 no memory;
  // 4 bad orientation, size or layout (the display stays closed).
  int Open(const EScreenConfig& config, EPresenter* presenter);
  void Close();
  bool IsOpen() const { return back_.IsValid(); }
  // The back end may change (or drop, with null) the presenter at any time.
  void SetPresenter(EPresenter* presenter) { presenter_ = presenter; }

  // Logical size: the panel turned by the orientation.
  uint32_t GetWidth() const;
  uint32_t GetHeight() const;
  int32_t GetOrientation() const { return orientation_; }
  int32_t GetFormat() const { return format_; }

  // Persists across presents; null while closed.
  E2DSurface* GetBackSurface() { return IsOpen() ? &back_ : nullptr; }

  // 4 or 5 (anything else is ignored). When the logical size changes the back
  // buffer is made again (black), the presenter resized, then the display-change
  // hook runs before this returns. A refusing presenter, or no memory, keeps
  // the old size and buffer.
  void SetOrientation(int32_t orientation);
  // Called after every size change; the back end routes it to the application.
  void SetDisplayChangeHook(std::function<void(EScreenDevice*)> hook) {
    displayChange_ = std::move(hook);
  }

  // The area the following presents show (cut to the screen); null = whole.
  // It stays until set again.
  void SetUpdateRect(const ERect* rect);
  // Several areas at once (a frame's repainted rectangles), each cut to the
  // screen; those left empty are dropped. They stay until set again.
  void SetUpdateRects(std::span<const ERect> rects);
  // The bounding box of the update areas as cut to the screen.
  ERect GetUpdateRect() const;
  // Hands the update areas to the presenter; never changes the back buffer.
  // 0 (also with nothing to show); otherwise the presenter's result.
  int Present();

  // Replaces whatever `surface` held by width x height zeroed pixels, clip =
  // whole, key magenta. Flags bits 8-15 pick the layout (0x100, 0x400, 0x700,
  // 0x800; 0 = the display's). 0; 1 other layout; 2 no memory; 4 null surface,
  // a side of 0 or above 16384. Not zeroed: for a caller that writes every
  // pixel at once (see E2DSurface::Create).
  int CreateSurface(E2DSurface* surface, uint32_t width, uint32_t height, uint32_t flags = 0, bool zeroed = true);
  // The same with alpha 0; layouts 7 (default) and 8 only.
  int CreateSurfaceRGBA(E2DSurfaceRGBA* surface, uint32_t width, uint32_t height, uint32_t flags = 0,
                        bool zeroed = true);
  // Decodes PNG or BMP bytes (kept by the caller) into a surface in the
  // requested or the display's layout, key magenta; PNG pixels with alpha
  // below 128 become the key colour. 0; 1 layout; 2 no memory; 3 unrecognised
  // or damaged data; 4 null surface or data. On failure the surface is empty.
  int LoadSurfaceFromMemory(E2DSurface* surface, const void* data, uint32_t size,
                            uint32_t flags = 0);
  // The same keeping alpha (255 for images without it).
  int LoadSurfaceRGBAFromMemory(E2DSurfaceRGBA* surface, const void* data, uint32_t size,
                                uint32_t flags = 0);

 private:
  // The layout asked for by creation flags; 0 when the request is unknown.
  int32_t FormatFromFlags(uint32_t flags) const;

  E2DSurface back_;
  EPresenter* presenter_ = nullptr;
  std::function<void(EScreenDevice*)> displayChange_;
  int32_t orientation_ = E_ORIENTATION_PORTRAIT;
  uint32_t shortSide_ = 480;
  uint32_t longSide_ = 800;
  int32_t format_ = E_PIXELFORMAT_XBGR;
  // Kept between frames so that setting and presenting allocate nothing once
  // the lists have grown to a frame's size.
  std::vector<ERect> update_;
  std::vector<ERect> presentAreas_;
  bool updateWhole_ = true;
};
