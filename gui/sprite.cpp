// Sprites, their shared frame sets, the process-wide sprite cache, animation
// and the plain, scaled and three-slice drawing.
#include "gui/sprite.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <new>

#include "foundation/array.h"
#include "foundation/result_codes.h"
#include "gui/display.h"
#include "gui/drawing.h"
#include "platform/memory.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"
#include "resources/damaged_resources.h"
#include "resources/res_file.h"
#include "resources/resource_set.h"

namespace {

using SpriteCache = efcArray<SPRITE_CACHE_ITEM, const SPRITE_CACHE_ITEM&>;

// Made on first use and freed at exit; it never owns the sets it points to.
SpriteCache& Cache() {
  static SpriteCache cache;
  return cache;
}

// Binary search over the ascending keys; `insertAt` receives where the key
// would go.
int32_t Search(uint32_t key, int32_t* insertAt) {
  const SpriteCache& cache = Cache();
  int32_t low = 0, high = cache.GetSize();
  while (low < high) {
    int32_t middle = (low + high) / 2;
    uint32_t k = cache[middle].key;
    if (key < k) {
      high = middle;
    } else if (key > k) {
      low = middle + 1;
    } else {
      if (insertAt) *insertAt = middle;
      return middle;
    }
  }
  if (insertAt) *insertAt = low;
  return -1;
}

// A set leaving the cache takes only its own entry: another set may hold the
// same key when the key was given twice.
void RemoveEntryOf(const CeFrameSet* set) {
  if (set->m_nCacheKey == 0) return;
  int32_t i = Search(set->m_nCacheKey, nullptr);
  if (i >= 0 && Cache()[i].set == set) Cache().RemoveAt(i);
}

// Sets no sprite holds any more but that a screen is likely to show again
// (a game's second run, the trainer's next message, a panel opened anew):
// they stay cached, the least recently let go first to leave, so showing
// them again costs no decoding and no fresh memory. The bound keeps a few
// screens' worth of pictures. Never destroyed: the sets stay reachable until
// ClearCache frees them.
constexpr uint64_t kKeptBytes = 16u << 20;

struct KeptSets {
  std::deque<CeFrameSet*> sets;
  uint64_t bytes = 0;
};

KeptSets& Kept() {
  static KeptSets* kept = new KeptSets;
  return *kept;
}

uint64_t PixelBytes(const CeFrameSet& set) {
  uint64_t bytes = 0;
  for (int32_t i = 0; i < set.m_nCount; ++i) {
    const E2DSurfaceBase& frame = set.m_pFramesRGBA ? static_cast<const E2DSurfaceBase&>(set.m_pFramesRGBA[i])
                                                    : static_cast<const E2DSurfaceBase&>(set.m_pFrames[i]);
    bytes += uint64_t{frame.GetPitch()} * frame.GetHeight();
  }
  return bytes;
}

// Takes a set out of the kept ones (a sprite holds it again, or it goes).
void Unkeep(CeFrameSet* set) {
  KeptSets& kept = Kept();
  auto at = std::find(kept.sets.begin(), kept.sets.end(), set);
  if (at == kept.sets.end()) return;
  kept.sets.erase(at);
  kept.bytes -= PixelBytes(*set);
}

void DropOldestKept() {
  KeptSets& kept = Kept();
  CeFrameSet* oldest = kept.sets.front();
  kept.sets.pop_front();
  kept.bytes -= PixelBytes(*oldest);
  RemoveEntryOf(oldest);
  delete oldest;
}

// A set whose last sprite let go: kept when the cache lists it, else false
// and the caller frees it.
bool KeepReleased(CeFrameSet* set) {
  if (set->m_nCacheKey == 0 || set->m_nCount == 0) return false;
  const int32_t i = Search(set->m_nCacheKey, nullptr);
  if (i < 0 || Cache()[i].set != set) return false;
  set->m_nRefs = 0;
  KeptSets& kept = Kept();
  kept.sets.push_back(set);
  kept.bytes += PixelBytes(*set);
  while (kept.bytes > kKeptBytes && !kept.sets.empty()) DropOldestKept();
  return true;
}

// The buffer a load was handed; released once, unless a decoder took it.
class OwnedBuffer {
 public:
  explicit OwnedBuffer(void* data) : data_(data) {}
  ~OwnedBuffer() { EMemFree(data_); }
  OwnedBuffer(const OwnedBuffer&) = delete;
  OwnedBuffer& operator=(const OwnedBuffer&) = delete;
  void* HandOver() {
    void* data = data_;
    data_ = nullptr;
    return data;
  }

 private:
  void* data_;
};

bool IsAlphaTag(const SEbmHeader& h) { return EbmTagIs(h, "32A") || EbmTagIs(h, "32a") || EbmTagIs(h, "16A"); }

bool Is16BitTag(const SEbmHeader& h) { return EbmTagIs(h, "565") || EbmTagIs(h, "56i"); }

// Bytes of one stacked frame.
uint64_t StackedFrameBytes(const SEbmHeader& h) {
  uint64_t w = h.width, fh = h.frameHeight;
  if (Is16BitTag(h)) return (w + (w & 1)) * fh * 2;
  if (EbmTagIs(h, "8GA")) return w * fh;
  return w * fh * 4;
}

}  // namespace

bool CeFrameSet::CreateFrames(int32_t capacity, bool rgba) {
  m_pFrames.reset();
  m_pFramesRGBA.reset();
  m_nCapacity = 0;
  m_nCount = 0;
  m_Ink.clear();
  m_bHandedOut = false;
  m_nFlags = rgba ? kRGBA : 0;
  if (capacity <= 0) return true;
  if (rgba) {
    m_pFramesRGBA.reset(new (std::nothrow) CeGLSurfaceRGBA[capacity]);
    if (!m_pFramesRGBA) return false;
  } else {
    m_pFrames.reset(new (std::nothrow) CeGLSurface[capacity]);
    if (!m_pFrames) return false;
  }
  m_nCapacity = capacity;
  return true;
}

// --- Lifetime and sharing ----------------------------------------------------

CeGLSprite::CeGLSprite() {
  // The set is shared by count between sprites; the last holder deletes it.
  m_pFrameSet = new (std::nothrow) CeFrameSet();
}

CeGLSprite::~CeGLSprite() { Release(1); }

void CeGLSprite::SetDefaults() {
  m_nCurFrame = 0;
  m_bPlaying = 0;
  m_bPlayOnce = 0;
  m_nTickCounter = 0;
  m_nTicksPerFrame = 3;
  m_nStep = 1;
  m_nLastFrame = -1;
  m_SliceInfo = {0, 0, 0, 0};
}

void CeGLSprite::Release(int32_t reset) {
  if (m_pFrameSet != nullptr) {
    if (--m_pFrameSet->m_nRefs <= 0 && !KeepReleased(m_pFrameSet)) {
      RemoveEntryOf(m_pFrameSet);
      delete m_pFrameSet;
    }
    m_pFrameSet = nullptr;
  }
  if (reset) SetDefaults();
}

void CeGLSprite::Reset(int32_t reset) {
  Release(reset);
  m_pFrameSet = new (std::nothrow) CeFrameSet();
}

int32_t CeGLSprite::Assign(const CeGLSprite& source) {
  if (&source == this) return 0;
  CeFrameSet* set = source.m_pFrameSet;
  // Holding the source's set first keeps it alive when it is also ours.
  if (set) ++set->m_nRefs;
  Release(1);
  m_pFrameSet = set;
  m_nCurFrame = source.m_nCurFrame;
  m_bPlaying = source.m_bPlaying;
  m_nTickCounter = source.m_nTickCounter;
  m_SliceInfo = source.m_SliceInfo;
  m_nTicksPerFrame = source.m_nTicksPerFrame;
  m_nStep = source.m_nStep;
  m_bPlayOnce = source.m_bPlayOnce;
  m_nLastFrame = source.m_nLastFrame;
  return 0;
}

void CeGLSprite::AttachCached(CeFrameSet* set) {
  if (set == m_pFrameSet) return;
  Release(1);
  m_pFrameSet = set;
  if (set->m_nRefs <= 0) Unkeep(set);
  ++set->m_nRefs;
}

// --- Loading -------------------------------------------------------------------

int32_t CeGLSprite::LoadFromResource(CeResFile* archive, uint32_t id) {
  if (CeFrameSet* cached = GetFromCache(id)) {
    AttachCached(cached);
    return 0;
  }
  if (archive == nullptr) return E_SURFACE_BAD_ARGUMENT;
  void* buffer = nullptr;
  uint32_t size = 0;
  // The old frames stay until the new data is at hand.
  if (!archive->LoadById(id, &buffer, &size)) {
    EMemFree(buffer);
    ReportDamagedEntry(archive, id, "does not load");
    return CE_E_RESOURCE;
  }
  const int32_t result = LoadImage(buffer, size, 0, id);
  if (IsDamagedPictureResult(result)) ReportDamagedEntry(archive, id, "is not a readable picture");
  return result;
}

int32_t CeGLSprite::LoadFromResource(uint32_t id) {
  if (CeFrameSet* cached = GetFromCache(id)) {
    AttachCached(cached);
    return 0;
  }
  return LoadFromResource(GetAppContext().m_Resource.FindArchive(id), id);
}

int32_t CeGLSprite::LoadImage(void* buffer, uint32_t size, int32_t extraFrames, uint32_t cacheKey) {
  OwnedBuffer owned(buffer);
  if (cacheKey != 0) {
    if (CeFrameSet* cached = GetFromCache(cacheKey)) {
      AttachCached(cached);
      return 0;
    }
  }
  Release(1);
  if (buffer == nullptr || size == 0) return E_SURFACE_NO_DATA;
  // The decoders keep a buffer they were handed when there is no display;
  // asking first keeps the promise that the buffer is released here.
  if (GetDisplay() == nullptr) return CE_E_NO_DISPLAY;
  if (extraFrames < 0) extraFrames = 0;

  SEbmHeader header{};
  const bool isEbm = ReadEbmHeader(buffer, size, &header);
  uint32_t frames = isEbm ? header.frames : 0;
  ECOLOR key = isEbm ? header.colorKey : E_COLOR_KEY;
  const bool rgba = isEbm && header.frameWidth == 0 && header.frameHeight != 0 && IsAlphaTag(header);
  uint32_t flags = m_nSurfaceFlags;
  // Grey images become 8-bit frames unless this sprite asked for a layout.
  if (isEbm && EbmTagIs(header, "8GA") && flags == 0) flags = E_SURFACE_GREY8;
  // A 16-bit picture's key pixels widen without their low bits; so must the key.
  if (isEbm && Is16BitTag(header)) key &= 0xF8FCF8;

  enum class Kind { Empty, Single, Stacked, Strip, NoLayout } kind;
  if (frames == 0 && extraFrames == 0) frames = 1;
  if (frames == 0)
    kind = Kind::Empty;
  else if (frames == 1)
    kind = Kind::Single;
  else if (header.frameHeight != 0)
    kind = Kind::Stacked;
  else if (header.frameWidth != 0)
    kind = Kind::Strip;
  else
    kind = Kind::NoLayout;

  // Frames that do not fit the data are refused before anything is made: the
  // count comes from the file and must not size an allocation on its own.
  if ((kind == Kind::Stacked || kind == Kind::Strip) &&
      (header.width == 0 || header.width > E_SURFACE_MAX_SIDE || header.frameHeight > E_SURFACE_MAX_SIDE))
    return E_SURFACE_BAD_IMAGE;
  if (kind == Kind::Stacked &&
      EBM_HEADER_SIZE + uint64_t{frames} * StackedFrameBytes(header) > size)
    return E_SURFACE_BAD_IMAGE;
  if (kind == Kind::Strip && uint64_t{frames} * header.frameWidth > header.width) return E_SURFACE_BAD_IMAGE;
  if (kind == Kind::NoLayout) frames = 0;
  if (uint64_t{frames} + static_cast<uint64_t>(extraFrames) > 0x7FFFFFFF) return E_SURFACE_NO_DATA;

  auto* set = new (std::nothrow) CeFrameSet();
  if (set == nullptr) return E_SURFACE_NO_DATA;
  m_pFrameSet = set;
  if (!set->CreateFrames(static_cast<int32_t>(frames) + extraFrames, rgba)) {
    Release(1);
    return E_SURFACE_NO_DATA;
  }

  switch (kind) {
    case Kind::Empty:
      break;
    case Kind::NoLayout:
      return E_SPRITE_NO_FRAME_LAYOUT;
    case Kind::Single: {
      int32_t result = rgba ? LoadImageToSurfaceRGBA(&set->m_pFramesRGBA[0], flags, owned.HandOver(), size, nullptr)
                            : LoadImageToSurface(&set->m_pFrames[0], flags, owned.HandOver(), size, nullptr);
      if (result != 0) {
        Release(1);
        return result;
      }
      if (!rgba) set->m_pFrames[0].SetColorKey(key);
      set->m_nCount = 1;
      break;
    }
    case Kind::Stacked: {
      SEbmHeader frameHeader = header;
      frameHeader.frames = 0;
      frameHeader.height = header.frameHeight;
      frameHeader.frameWidth = header.width;
      frameHeader.dataOffset = 0;
      uint8_t headerBytes[EBM_HEADER_SIZE];
      WriteEbmHeader(frameHeader, headerBytes);
      const uint64_t frameBytes = StackedFrameBytes(header);
      for (uint32_t i = 0; i < frames; ++i) {
        uint64_t start = EBM_HEADER_SIZE + i * frameBytes;
        uint8_t* data = static_cast<uint8_t*>(buffer) + start;
        uint32_t left = static_cast<uint32_t>(size - start);
        int32_t result = rgba ? LoadImageToSurfaceRGBA(&set->m_pFramesRGBA[i], flags, data, left, headerBytes)
                              : LoadImageToSurface(&set->m_pFrames[i], flags, data, left, headerBytes);
        if (result != 0) {
          Release(1);
          return result;
        }
        if (!rgba) set->m_pFrames[i].SetColorKey(key);
      }
      set->m_nCount = static_cast<int32_t>(frames);
      break;
    }
    case Kind::Strip: {
      CeGLSurface strip;
      int32_t result = LoadImageToSurface(&strip, flags, owned.HandOver(), size, nullptr);
      if (result != 0) return result;  // the new set stays, empty
      EScreenDevice* display = GetDisplay();
      const int32_t fw = static_cast<int32_t>(header.frameWidth);
      const int32_t height = static_cast<int32_t>(strip.GetHeight());
      for (uint32_t i = 0; i < frames; ++i) {
        CeGLSurface& frame = set->m_pFrames[i];
        result = display->CreateSurface(&frame, header.frameWidth, strip.GetHeight(), flags, false);
        if (result == 0) {
          ERect band{static_cast<int32_t>(i) * fw, 0, static_cast<int32_t>(i + 1) * fw, height};
          result = frame.Blit(0, 0, &strip, &band, 0, 0);
        }
        if (result != 0) {
          Release(1);
          return result;
        }
        frame.SetColorKey(key);
      }
      set->m_nCount = static_cast<int32_t>(frames);
      break;
    }
  }
  set->m_nCacheKey = cacheKey;
  if (cacheKey != 0) AddToCache(set, cacheKey);
  return 0;
}

// --- The cache -----------------------------------------------------------------

int32_t CeGLSprite::FindInCache(uint32_t key) {
  if (key == 0) return -1;
  return Search(key, nullptr);
}

CeFrameSet* CeGLSprite::GetFromCache(uint32_t key) {
  int32_t i = FindInCache(key);
  return i < 0 ? nullptr : Cache()[i].set;
}

void CeGLSprite::AddToCache(CeFrameSet* set, uint32_t key) {
  if (set == nullptr || key == 0) return;
  int32_t at = 0;
  if (Search(key, &at) >= 0) return;
  Cache().InsertAt(at, SPRITE_CACHE_ITEM{key, set});
}

void CeGLSprite::RemoveFromCache(uint32_t key) {
  int32_t i = FindInCache(key);
  if (i < 0) return;
  CeFrameSet* set = Cache()[i].set;
  Cache().RemoveAt(i);
  // A kept set has no holder left to free it.
  if (set != nullptr && set->m_nRefs <= 0) {
    Unkeep(set);
    delete set;
  }
}

void CeGLSprite::ClearCache() {
  while (!Kept().sets.empty()) DropOldestKept();
  Cache().SetSize(0);
}

int32_t CeGLSprite::GetCacheSize() { return Cache().GetSize(); }

void ClearSpriteCache() { CeGLSprite::ClearCache(); }

bool IsDamagedPictureResult(int32_t result) {
  return result == E_SURFACE_BAD_IMAGE || result == E_SURFACE_UNSUPPORTED || result == E_SPRITE_NO_FRAME_LAYOUT;
}

int32_t ReportPictureResult(uint32_t id, int32_t result) {
  if (IsDamagedPictureResult(result)) {
    ReportDamagedEntry(GetAppContext().m_Resource.FindArchive(id), id, "is not a readable picture");
  }
  return result;
}

int32_t CeGLSprite::SetCacheKey(uint32_t key) {
  CeFrameSet* set = m_pFrameSet;
  if (set == nullptr) return 0;
  const uint32_t old = set->m_nCacheKey;
  if (key == old) return 1;
  if (key == 0) {
    // Withdrawing a shared set would let this sprite's drawing into its
    // frames reach every other sprite showing the resource.
    if (set->m_nRefs != 1) return 0;
    RemoveEntryOf(set);
    set->m_nCacheKey = 0;
    return 1;
  }
  // A set never stays cached under a key it no longer carries.
  RemoveEntryOf(set);
  set->m_nCacheKey = key;
  AddToCache(set, key);
  return 1;
}

// --- Animation -------------------------------------------------------------------

int32_t CeGLSprite::RangeEnd() const {
  int32_t count = GetFrameCount();
  return (m_nLastFrame >= 0 && m_nLastFrame < count) ? m_nLastFrame : count - 1;
}

int32_t CeGLSprite::Tick() {
  int32_t count = GetFrameCount();
  if (count == 0 || !m_bPlaying) return 0;
  if (++m_nTickCounter <= static_cast<uint32_t>(m_nTicksPerFrame)) return 0;
  m_nCurFrame += m_nStep;
  m_nTickCounter = 0;
  if (m_nStep > 0) {
    int32_t end = RangeEnd();
    if (m_nCurFrame <= end) return 0;
    if (m_bPlayOnce) {
      m_nCurFrame = end;
      m_bPlaying = 0;
      return CE_E_ANIM_END;
    }
    m_nCurFrame = 0;
    return 0;
  }
  if (m_nStep < 0) {
    int32_t start = m_nLastFrame >= 0 ? m_nLastFrame : 0;
    if (m_nCurFrame >= start) return 0;
    if (m_bPlayOnce) {
      m_nCurFrame = start;
      m_bPlaying = 0;
      return CE_E_ANIM_END;
    }
    m_nCurFrame = count - 1;
  }
  return 0;
}

int32_t CeGLSprite::SetAnimation(int32_t playing, int32_t ticksPerFrame, int32_t step, int32_t playOnce,
                                 int32_t lastFrame, int32_t tickCounter) {
  m_bPlaying = playing;
  if (ticksPerFrame != -1) m_nTicksPerFrame = ticksPerFrame;
  if (step != kKeepStep) m_nStep = step;
  m_bPlayOnce = playOnce;
  m_nLastFrame = lastFrame;
  if (tickCounter >= 0) m_nTickCounter = static_cast<uint32_t>(tickCounter);
  return 0;
}

int32_t CeGLSprite::GetAnimation(int32_t* playing, int32_t* ticksPerFrame, int32_t* step, int32_t* playOnce,
                                 int32_t* lastFrame, int32_t* tickCounter) const {
  if (playing) *playing = m_bPlaying;
  if (ticksPerFrame) *ticksPerFrame = m_nTicksPerFrame;
  if (step) *step = m_nStep;
  if (playOnce) *playOnce = m_bPlayOnce;
  if (lastFrame) *lastFrame = m_nLastFrame;
  if (tickCounter) *tickCounter = static_cast<int32_t>(m_nTickCounter);
  return 0;
}

int32_t CeGLSprite::SetPlaying(int32_t playing) {
  int32_t previous = m_bPlaying;
  m_bPlaying = playing;
  return previous;
}

void CeGLSprite::SetFrame(int32_t frame) {
  m_nCurFrame = frame;
  if (GetFrameCount() <= 0) return;
  int32_t end = RangeEnd();
  // Reaching the end frame itself counts as reaching the end.
  if (frame >= end) {
    if (m_bPlayOnce) {
      m_nCurFrame = end;
      m_bPlaying = 0;
    } else {
      m_nCurFrame = 0;
    }
  } else if (frame < 0) {
    if (m_bPlayOnce) {
      m_nCurFrame = 0;
      m_bPlaying = 0;
    } else {
      m_nCurFrame = end;
    }
  }
}

// --- Queries ---------------------------------------------------------------------

int32_t CeGLSprite::QueryIndex(int32_t frame) const {
  int32_t count = GetFrameCount();
  if (frame >= 0 && frame < count) return frame;
  if (m_nCurFrame >= 0 && m_nCurFrame < count) return m_nCurFrame;
  return -1;
}

const CeGLSurface* CeGLSprite::ReadFrame(int32_t frame) const {
  if (m_pFrameSet == nullptr || (m_pFrameSet->m_nFlags & CeFrameSet::kRGBA)) return nullptr;
  int32_t i = QueryIndex(frame);
  return i < 0 ? nullptr : &m_pFrameSet->m_pFrames[i];
}

CeGLSurface* CeGLSprite::GetFrame(int32_t frame) const {
  const CeGLSurface* read = ReadFrame(frame);
  if (read == nullptr) return nullptr;
  m_pFrameSet->m_bHandedOut = true;
  m_pFrameSet->m_Ink.clear();
  return const_cast<CeGLSurface*>(read);
}

const CeFrameSet::SInk* CeGLSprite::KeyedInk(int32_t index) const {
  CeFrameSet* set = m_pFrameSet;
  if (set == nullptr || set->m_bHandedOut || (set->m_nFlags & CeFrameSet::kRGBA) || index < 0 ||
      index >= set->m_nCount)
    return nullptr;
  if (set->m_Ink.size() != static_cast<size_t>(set->m_nCount)) {
    set->m_Ink.clear();
    for (int32_t i = 0; i < set->m_nCount; ++i) {
      CeFrameSet::SInk ink{};
      ink.keyed = set->m_pFrames[i].FindKeyedInk(&ink.rect);
      set->m_Ink.push_back(ink);
    }
  }
  return &set->m_Ink[static_cast<size_t>(index)];
}

CeGLSurfaceRGBA* CeGLSprite::GetFrameRGBA(int32_t frame) const {
  if (m_pFrameSet == nullptr || !(m_pFrameSet->m_nFlags & CeFrameSet::kRGBA)) return nullptr;
  int32_t i = QueryIndex(frame);
  return i < 0 ? nullptr : &m_pFrameSet->m_pFramesRGBA[i];
}

void CeGLSprite::GetSize(int32_t frame, int32_t* width, int32_t* height) const {
  const E2DSurfaceBase* surface = ReadFrame(frame);
  if (surface == nullptr) surface = GetFrameRGBA(frame);
  if (width) *width = surface ? static_cast<int32_t>(surface->GetWidth()) : 0;
  if (height) *height = surface ? static_cast<int32_t>(surface->GetHeight()) : 0;
}

ECOLOR CeGLSprite::GetPixel(int32_t x, int32_t y, int32_t frame) const {
  if (const CeGLSurface* plain = ReadFrame(frame)) return plain->GetPixel(x, y);
  if (const CeGLSurfaceRGBA* rgba = GetFrameRGBA(frame)) return rgba->GetPixel(x, y);
  return 0;
}

ECOLOR CeGLSprite::GetColorKey(int32_t frame) const {
  const CeGLSurface* plain = ReadFrame(frame);
  return plain ? plain->GetColorKey() : E_COLOR_KEY;
}

// --- Drawing -----------------------------------------------------------------------

int32_t CeGLSprite::Draw(E2DSurface* destination, int32_t frame, int32_t x, int32_t y, const ERect* sourceRect,
                         uint32_t flags, uint32_t value) const {
  int32_t count = GetFrameCount();
  if (count == 0) return E_SURFACE_NO_DATA;
  int32_t i = frame < 0 ? m_nCurFrame : frame;
  if (i < 0 || i >= count || destination == nullptr) return E_SURFACE_BAD_ARGUMENT;
  if (m_pFrameSet->m_nFlags & CeFrameSet::kRGBA)
    return destination->BlitRGBA(x, y, &m_pFrameSet->m_pFramesRGBA[i], sourceRect, flags & ~EFX_COLORKEY, value);
  if (sourceRect == nullptr && (flags & EFX_COLORKEY) != 0) {
    // Only the frame's ink can change a pixel: the key around it is neither
    // read nor written, and a frame holding no key pixel needs no key test.
    const CeFrameSet::SInk* ink = KeyedInk(i);
    if (ink != nullptr && ink->rect.right > ink->rect.left) {
      return destination->Blit(x + ink->rect.left, y + ink->rect.top, &m_pFrameSet->m_pFrames[i], &ink->rect,
                               ink->keyed ? flags : flags & ~EFX_COLORKEY, value);
    }
  }
  return destination->Blit(x, y, &m_pFrameSet->m_pFrames[i], sourceRect, flags, value);
}

int32_t CeGLSprite::DrawCentred(E2DSurface* destination, int32_t frame, const ERect& slot, uint32_t flags,
                                uint32_t value) const {
  int32_t width = 0;
  int32_t height = 0;
  GetSize(frame, &width, &height);
  const int32_t slotWidth = std::max(slot.right - slot.left, 0);
  const int32_t slotHeight = std::max(slot.bottom - slot.top, 0);
  // The same centring on both sides: a larger picture loses equal margins.
  const int32_t dx = (slotWidth - width) / 2;
  const int32_t dy = (slotHeight - height) / 2;
  const ERect part{std::max(-dx, 0), std::max(-dy, 0), std::max(-dx, 0) + std::min(width, slotWidth),
                   std::max(-dy, 0) + std::min(height, slotHeight)};
  return Draw(destination, frame, slot.left + std::max(dx, 0), slot.top + std::max(dy, 0), &part, flags, value);
}

int32_t CeGLSprite::DrawScaled(E2DSurface* destination, int32_t frame, const ERect* destinationRect,
                               const ERect* sourceRect, uint32_t flags, uint32_t value, int32_t angle,
                               int32_t extra) const {
  int32_t count = GetFrameCount();
  if (count == 0) return E_SURFACE_NO_DATA;
  int32_t i = frame < 0 ? m_nCurFrame : frame;
  if (i < 0 || i >= count || (m_pFrameSet->m_nFlags & CeFrameSet::kRGBA)) return E_SURFACE_BAD_ARGUMENT;
  return StretchBlit(destination, destinationRect, &m_pFrameSet->m_pFrames[i], sourceRect, flags, value,
                     static_cast<int16_t>(angle), static_cast<uint8_t>(extra));
}

int32_t CeGLSprite::SetSliceMode(int32_t mode) {
  if ((mode & 3) == 0) return CE_E_FAIL;
  E2DSurfaceBase* frame = GetFrame(0);
  if (frame == nullptr) frame = GetFrameRGBA(0);
  if (frame == nullptr || GetFrameCount() == 0) return CE_E_FAIL;
  m_SliceInfo = {mode, -1, -1, -1};
  ESurfaceInfo info;
  auto* pixels = static_cast<uint8_t*>(frame->Lock(&info));
  if (pixels != nullptr) {
    const bool row = (mode & 1) != 0;
    const int32_t length = row ? info.width : info.height;
    for (int32_t position = 0; position < length; ++position) {
      const uint8_t* p = pixels + info.originOffset + static_cast<ptrdiff_t>(row ? position : 0) * info.xStep +
                         static_cast<ptrdiff_t>(row ? 0 : position) * info.yStep;
      uint32_t red = 0, green = 0, blue = 0;
      if (info.format == E_PIXELFORMAT_RGB565) {
        uint32_t v = uint32_t{p[0]} | (uint32_t{p[1]} << 8);
        red = v >> 11, green = (v >> 5) & 63, blue = v & 31;
      } else if (info.format == E_PIXELFORMAT_XBGR) {
        red = p[0], green = p[1], blue = p[2];
      } else if (info.format == E_PIXELFORMAT_XRGB) {
        red = p[2], green = p[1], blue = p[0];
      } else {
        break;  // other layouts carry no guides
      }
      // One guide per pixel, looked for in the order red, green, blue.
      if (m_SliceInfo.guideR < 0 && red != 0) {
        m_SliceInfo.guideR = position;
      } else if (m_SliceInfo.guideG < 0 && green != 0) {
        m_SliceInfo.guideG = position;
      } else if (m_SliceInfo.guideB < 0 && blue != 0) {
        m_SliceInfo.guideB = position;
        break;
      }
    }
    frame->Unlock();
  }
  if (m_SliceInfo.guideR < 0 && m_SliceInfo.guideG < 0 && m_SliceInfo.guideB < 0) {
    m_SliceInfo.mode = 0;
    return CE_E_FAIL;
  }
  return 0;
}

int32_t CeGLSprite::CalcSlices(int32_t* width, int32_t* height, SSpriteSlices* slices) const {
  int32_t frameWidth = 0, frameHeight = 0;
  GetSize(0, &frameWidth, &frameHeight);
  if (m_pFrameSet == nullptr || m_SliceInfo.mode == 0 || GetFrameCount() == 0) {
    if (width) *width = 0;
    if (height) *height = 0;
    return CE_E_FAIL;
  }
  const bool horizontal = (m_SliceInfo.mode & 1) != 0;
  const int32_t length = horizontal ? frameWidth : frameHeight;
  const int64_t target = horizontal ? (width ? *width : 0) : (height ? *height : 0);
  const int32_t r = m_SliceInfo.guideR, g = m_SliceInfo.guideG, b = m_SliceInfo.guideB;
  SSpriteSlices s{};
  int64_t total = 0;
  if (r >= 0) {
    int32_t a = std::abs((g >= 0 ? g : b >= 0 ? b : length) - r);
    s.firstStart = r;
    s.firstEnd = r + a;
    s.firstPresent = 1;
    total += a;
  }
  if (b >= 0) {
    s.lastStart = b;
    s.lastEnd = length;
    s.lastPresent = 1;
    total += std::abs(length - b);
  }
  if (total < target && g >= 0) {
    int32_t m = std::abs((b >= 0 ? b : length) - g);
    if (m != 0) {
      // Whole tiles only: the drawn length may pass the requested one.
      int64_t n = std::max<int64_t>(1, (target - total + m - 1) / m);
      s.middleStart = g;
      s.middleEnd = g + m;
      s.middleCount = static_cast<int32_t>(n);
      total += n * m;
    }
  }
  // The guide line is never drawn.
  if (horizontal) {
    if (width) *width = static_cast<int32_t>(total);
    if (height) *height = frameHeight - 1;
  } else {
    if (height) *height = static_cast<int32_t>(total);
    if (width) *width = frameWidth - 1;
  }
  if (slices) *slices = s;
  return 0;
}

ERect CeGLSprite::OpaqueStretchedArea(int32_t frame, int32_t width, int32_t height, uint32_t flags,
                                      uint32_t value) const {
  const ERect none{0, 0, 0, 0};
  const CeFrameSet* set = m_pFrameSet;
  // Soft-edged frames only, laid at full weight: a keyed frame's pixels are
  // compared in its own layout, and any colour mode or opacity lets the
  // ground through.
  if (set == nullptr || set->m_bHandedOut || !(set->m_nFlags & CeFrameSet::kRGBA) || m_SliceInfo.mode == 0) {
    return none;
  }
  if ((flags & ~EFX_COLORKEY) != 0 && ((flags & ~(EFX_COLORKEY | EFX_OPACITY)) != 0 || (value & 0xFF) != 255)) {
    return none;
  }
  SSpriteSlices s;
  if (CalcSlices(&width, &height, &s) != 0 || s.middleCount <= 0 || s.middleEnd <= s.middleStart) return none;
  const CeGLSurfaceRGBA* picture = GetFrameRGBA(frame);
  if (picture == nullptr) return none;
  const bool horizontal = (m_SliceInfo.mode & 1) != 0;
  // Lines run across the stretch; the guide line (the first across) is never
  // drawn, so position p across is drawn at p - 1.
  const int32_t across = static_cast<int32_t>(horizontal ? picture->GetHeight() : picture->GetWidth());
  auto opaque = [&](int32_t line, int32_t position) {
    const ECOLOR pixel = horizontal ? picture->GetPixel(line, position) : picture->GetPixel(position, line);
    return (pixel >> 24) == 255;
  };
  // The longest opaque run of a line, [first, end) across.
  auto run = [&](int32_t line) {
    std::pair<int32_t, int32_t> best{1, 1};
    for (int32_t p = 1; p < across;) {
      if (!opaque(line, p)) {
        ++p;
        continue;
      }
      const int32_t first = p;
      while (p < across && opaque(line, p)) ++p;
      if (p - first > best.second - best.first) best = {first, p};
    }
    return best;
  };
  int32_t first = 1, end = across;
  for (int32_t line = s.middleStart; line < s.middleEnd && first < end; ++line) {
    const auto [from, to] = run(line);
    first = std::max(first, from);
    end = std::min(end, to);
  }
  if (first >= end) return none;
  auto keeps = [&](int32_t line) {
    const auto [from, to] = run(line);
    return from <= first && to >= end;
  };
  // Along the stretch: the middle tiles, grown into the end slices' lines
  // next to them while those keep the whole run.
  const int32_t firstLength = s.firstPresent ? s.firstEnd - s.firstStart : 0;
  int32_t from = firstLength;
  int32_t to = static_cast<int32_t>(std::min<int64_t>(
      int64_t{firstLength} + int64_t{s.middleCount} * (s.middleEnd - s.middleStart), INT32_MAX));
  for (int32_t line = s.firstEnd - 1; s.firstPresent && line >= s.firstStart && keeps(line); --line) --from;
  for (int32_t line = s.lastStart; s.lastPresent && line < s.lastEnd && keeps(line); ++line) ++to;
  return horizontal ? ERect{from, first - 1, to, end - 1} : ERect{first - 1, from, end - 1, to};
}

int32_t CeGLSprite::DrawStretched(E2DSurface* destination, int32_t frame, int32_t x, int32_t y, int32_t width,
                                  int32_t height, uint32_t flags, uint32_t value) const {
  if (m_pFrameSet == nullptr) return CE_E_FAIL;
  if (m_SliceInfo.mode == 0) return 0;
  SSpriteSlices s;
  if (CalcSlices(&width, &height, &s) != 0) return CE_E_LAYOUT;
  int32_t frameWidth = 0, frameHeight = 0;
  GetSize(0, &frameWidth, &frameHeight);
  const bool horizontal = (m_SliceInfo.mode & 1) != 0;
  // A repaint of a few pixels (a caret's blink) clips a long stretch to a
  // tile or two: the tiles wholly outside the clip are passed over, not
  // each clipped away by a blit of its own.
  ERect clip;
  destination->GetClipRect(&clip);
  const int32_t clipFrom = horizontal ? clip.left : clip.top;
  const int32_t clipTo = horizontal ? clip.right : clip.bottom;
  const int32_t across = horizontal ? y : x;
  const int32_t acrossLength = horizontal ? height : width;
  if (clipFrom >= clipTo || across >= (horizontal ? clip.bottom : clip.right) ||
      across + acrossLength <= (horizontal ? clip.top : clip.left)) {
    return 0;
  }
  int32_t at = horizontal ? x : y;
  auto drawSlice = [&](int32_t start, int32_t end) {
    if (at < clipTo && at + (end - start) > clipFrom) {
      ERect source = horizontal ? ERect{start, 1, end, frameHeight} : ERect{1, start, frameWidth, end};
      if (horizontal)
        Draw(destination, frame, at, y, &source, flags, value);
      else
        Draw(destination, frame, x, at, &source, flags, value);
    }
    at += end - start;
  };
  if (s.firstPresent) drawSlice(s.firstStart, s.firstEnd);
  const int32_t tile = s.middleEnd - s.middleStart;
  if (s.middleCount > 0 && tile > 0) {
    // Straight to the first tile that reaches the clip.
    const int64_t skipped = std::clamp<int64_t>((int64_t{clipFrom} - at) / tile, 0, s.middleCount);
    at += static_cast<int32_t>(skipped * tile);
    for (int64_t i = skipped; i < s.middleCount && at < clipTo; ++i) drawSlice(s.middleStart, s.middleEnd);
    at = static_cast<int32_t>((horizontal ? x : y) + int64_t{s.firstPresent ? s.firstEnd - s.firstStart : 0} +
                              int64_t{s.middleCount} * tile);
  }
  if (s.lastPresent) drawSlice(s.lastStart, s.lastEnd);
  return 0;
}
