// CeGLSprite: the picture object every control, screen, panel and game draws
// with. A sprite shows one frame of a shared, reference-counted frame set, can
// animate through the frames on the framework tick, and draws plainly, scaled
// or stretched by three-slice tiling whose borders are marked by guide pixels
// inside the image.
//
// Frame sets decoded from a resource are kept in one process-wide cache keyed
// by resource id, so every sprite showing the same image shares its pixels.
// When the last sprite lets a cached set go, the set stays cached for the
// next sprite to show it, within a bound on their pixels (oldest first out);
// ClearCache frees such sets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/raw_image.h"
#include "platform/types.h"

class CeResFile;

// A multi-frame image that says neither how its frames are stacked nor how
// wide the frames of its strip are.
constexpr int32_t E_SPRITE_NO_FRAME_LAYOUT = 11;

// The shared frames of one or more sprites. All frames are of one kind: plain
// surfaces in the display's layout, or 32-bit surfaces with alpha.
class CeFrameSet {
 public:
  static constexpr uint32_t kRGBA = 1;  // flag bit: the frames are CeGLSurfaceRGBA

  CeFrameSet() = default;
  CeFrameSet(const CeFrameSet&) = delete;
  CeFrameSet& operator=(const CeFrameSet&) = delete;

  // Makes `capacity` empty frame objects of one kind; false when out of memory.
  bool CreateFrames(int32_t capacity, bool rgba);

  std::unique_ptr<CeGLSurface[]> m_pFrames;
  std::unique_ptr<CeGLSurfaceRGBA[]> m_pFramesRGBA;
  int32_t m_nCapacity = 0;
  int32_t m_nCount = 0;     // frames that hold pixels: 0 .. count - 1
  int32_t m_nRefs = 1;      // sprites attached
  uint32_t m_nCacheKey = 0; // resource id it is cached under; 0 = not cached
  uint32_t m_nFlags = 0;
  // Per frame, what a keyed draw can change (E2DSurface::FindKeyedInk):
  // worked out at the first keyed draw, so a match, a digit or a pencil mark
  // in a cell-sized frame touches only its own pixels, and a frame without a
  // key pixel is copied without the key test. Never again once a frame was
  // handed out (GetFrame), as its pixels or key may then change.
  struct SInk {
    ERect rect;  // empty: every pixel is the key
    bool keyed;  // some pixel is the key
  };
  std::vector<SInk> m_Ink;  // empty: not worked out
  bool m_bHandedOut = false;
};

// One entry of the sprite cache.
struct SPRITE_CACHE_ITEM {
  uint32_t key;
  CeFrameSet* set;
};

// Where the three slices of a three-slice drawing come from, along the slice
// axis of frame 0 (ends exclusive), as CalcSlices works them out.
struct SSpriteSlices {
  int32_t firstStart, firstEnd, firstPresent;
  int32_t middleStart, middleEnd, middleCount;
  int32_t lastStart, lastEnd, lastPresent;
};

// Read access to the slice mode and guides (menu screens and the message box
// read the mode to learn the stretch direction).
struct SSpriteSliceInfo {
  int32_t mode;
  int32_t guideR, guideG, guideB;
};

class CeGLSprite {
 public:
  // Keeps SetAnimation's step as it is.
  static constexpr int32_t kKeepStep = 0x7FFFFFFF;

  CeGLSprite();
  ~CeGLSprite();
  CeGLSprite(const CeGLSprite&) = delete;
  CeGLSprite& operator=(const CeGLSprite&) = delete;

  // Lifetime and sharing.
  void Release(int32_t reset);
  void Reset(int32_t reset);
  int32_t Assign(const CeGLSprite& source);

  // Loading. The buffer of LoadImage (an EMemAlloc block) passes to the
  // sprite and is released before the call returns, whatever the outcome.
  int32_t LoadFromResource(CeResFile* archive, uint32_t id);
  // The same through the archive of the context's resource set that holds
  // the id; 4 when no archive does.
  int32_t LoadFromResource(uint32_t id);
  int32_t LoadImage(void* buffer, uint32_t size, int32_t extraFrames = 0, uint32_t cacheKey = 0);

  // The process-wide cache.
  static int32_t FindInCache(uint32_t key);
  static CeFrameSet* GetFromCache(uint32_t key);
  static void AddToCache(CeFrameSet* set, uint32_t key);
  static void RemoveFromCache(uint32_t key);
  static void ClearCache();
  static int32_t GetCacheSize();
  // 1 when done, 0 when refused (a shared set cannot leave the cache).
  int32_t SetCacheKey(uint32_t key);

  // Animation.
  int32_t Tick();
  int32_t SetAnimation(int32_t playing, int32_t ticksPerFrame, int32_t step, int32_t playOnce, int32_t lastFrame,
                       int32_t tickCounter);
  int32_t GetAnimation(int32_t* playing, int32_t* ticksPerFrame, int32_t* step, int32_t* playOnce,
                       int32_t* lastFrame, int32_t* tickCounter) const;
  int32_t SetPlaying(int32_t playing);
  void SetFrame(int32_t frame);
  int32_t GetCurrentFrame() const { return m_nCurFrame; }
  int32_t GetFrameCount() const { return m_pFrameSet ? m_pFrameSet->m_nCount : 0; }
  int32_t IsPlaying() const { return m_bPlaying; }

  // Queries; a frame index outside 0 .. count - 1 means the current frame.
  CeGLSurface* GetFrame(int32_t frame) const;
  CeGLSurfaceRGBA* GetFrameRGBA(int32_t frame) const;
  void GetSize(int32_t frame, int32_t* width, int32_t* height) const;
  ECOLOR GetPixel(int32_t x, int32_t y, int32_t frame) const;
  ECOLOR GetColorKey(int32_t frame) const;
  CeFrameSet* GetFrameSet() const { return m_pFrameSet; }

  // Creation flags of this sprite's frames (bits 8-15 a pixel layout).
  void SetSurfaceFlags(uint32_t flags) { m_nSurfaceFlags = flags; }
  uint32_t GetSurfaceFlags() const { return m_nSurfaceFlags; }

  // Drawing. A negative frame index draws the current frame.
  int32_t Draw(E2DSurface* destination, int32_t frame, int32_t x, int32_t y, const ERect* sourceRect = nullptr,
               uint32_t flags = 0, uint32_t value = 0) const;
  // A picture given a slot (a logo on a card): centred in the rectangle and,
  // when larger, cut to it, so that nothing is drawn outside the slot.
  int32_t DrawCentred(E2DSurface* destination, int32_t frame, const ERect& slot, uint32_t flags = 0,
                      uint32_t value = 0) const;
  int32_t DrawScaled(E2DSurface* destination, int32_t frame, const ERect* destinationRect,
                     const ERect* sourceRect = nullptr, uint32_t flags = 0, uint32_t value = 0, int32_t angle = 0,
                     int32_t extra = 0) const;
  int32_t SetSliceMode(int32_t mode);
  const SSpriteSliceInfo& GetSliceInfo() const { return m_SliceInfo; }
  // width and height: the requested size in, the drawn size out.
  int32_t CalcSlices(int32_t* width, int32_t* height, SSpriteSlices* slices) const;
  // CE_E_FAIL without a set; 0 and nothing drawn without a slice mode;
  // CE_E_LAYOUT when the slices cannot be worked out (no frames).
  int32_t DrawStretched(E2DSurface* destination, int32_t frame, int32_t x, int32_t y, int32_t width,
                        int32_t height, uint32_t flags = 0, uint32_t value = 0) const;
  // The rectangle, relative to the drawing's top left, that DrawStretched at
  // this size and with these flags covers with opaque pixels: the widest
  // opaque run that every repeated middle line shares, as far along the
  // stretch as the end slices keep it. Empty when there is none or it cannot
  // be told: no slices or middle, keyed frames, a translucent draw, a frame
  // handed out for writing.
  ERect OpaqueStretchedArea(int32_t frame, int32_t width, int32_t height, uint32_t flags = 0,
                            uint32_t value = 0) const;

 private:
  void SetDefaults();
  // Attaches a cached set, unless it is already this sprite's.
  void AttachCached(CeFrameSet* set);
  // The frame index a query means: the given one when in range, else current.
  int32_t QueryIndex(int32_t frame) const;
  // A frame to read, unlike GetFrame, which hands it out for writing.
  const CeGLSurface* ReadFrame(int32_t frame) const;
  // The frame's ink, worked out on first use; null when it cannot be
  // trusted (see CeFrameSet::m_Ink).
  const CeFrameSet::SInk* KeyedInk(int32_t index) const;
  // End of the forward range (start of the backward one uses LastStart).
  int32_t RangeEnd() const;

  CeFrameSet* m_pFrameSet = nullptr;
  uint32_t m_nTickCounter = 0;
  int32_t m_nTicksPerFrame = 3;
  int32_t m_bPlaying = 0;
  int32_t m_bPlayOnce = 0;
  int32_t m_nLastFrame = -1;
  int32_t m_nCurFrame = 0;
  int32_t m_nStep = 1;
  uint32_t m_nSurfaceFlags = 0;
  SSpriteSliceInfo m_SliceInfo = {0, 0, 0, 0};
};

// Empties the sprite cache's index; the application calls it at shutdown.
void ClearSpriteCache();

// Whether a picture's load answer means that its data is damaged, rather
// than that there is no display or no memory.
bool IsDamagedPictureResult(int32_t result);
// Reports picture `id` of the context's resource set as a damaged entry
// (resources/damaged_resources.h) when `result`, the answer of decoding it,
// says so; hands `result` back.
int32_t ReportPictureResult(uint32_t id, int32_t result);
