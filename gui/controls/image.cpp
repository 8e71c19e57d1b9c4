// The image control: loading from a resource id, a sprite or a layout
// section, placement, animation ticks and painting.
#include "gui/controls/image.h"

#include "foundation/result_codes.h"
#include "resources/ini_parser.h"

CeImage::CeImage() {
  m_nClassType = CE_TYPE_IMAGE;
  m_nStylusMode = 0;
  m_bFocusable = 0;
}

CeImage::~CeImage() { m_spr.Release(1); }

// The caller's flags gain CE_WF_NO_STYLUS, so the picture never takes the pen. Without resources,
// for id 0, or when no archive holds the id, result stays 0 and the sprite stays empty.
int32_t CeImage::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, uint32_t resId,
                        int32_t ticksPerFrame) {
  CeWnd::Create(id, rect, parent, flags | CE_WF_NO_STYLUS);
  int32_t result = 0;
  if (HaveResources() && resId != 0) {
    if (CeResFile* archive = FindArchiveOf(resId)) {
      result = m_spr.LoadFromResource(archive, resId);
      if (result == 0) {
        m_dwResId = resId;
        // m_dwResId is set only after a successful load, so the release and restore messages in
        // ProcessMessage work on the id of a picture that actually loaded.
        m_spr.SetAnimation(1, ticksPerFrame, 1, 0, -1, 0);
      }
    }
  }
  UpdatePlacement();
  return result;
}

int32_t CeImage::CreateFromSprite(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                  const CeGLSprite& sprite) {
  CeWnd::Create(id, rect, parent, flags | CE_WF_NO_STYLUS);
  const int32_t result = m_spr.Assign(sprite);
  // The copy is recorded as kCopiedImage rather than an archive id, and that value goes to the
  // release and restore helpers in ProcessMessage.
  if (result == 0) m_dwResId = kCopiedImage;
  UpdatePlacement();
  return result;
}

int32_t CeImage::LoadLayoutByName(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                                  const char* sectionName, CeIniParser* parser) {
  return LoadNamedLayout(*this, id, rect, parent, flags, sectionName, parser, true);
}

void CeImage::ReloadLayout(int32_t) { ReloadNamedLayout(*this); }

int32_t CeImage::LoadLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                            const SIniSectionInfo* section) {
  // Returns before any state changes, so neither a new window nor a move of the old one happens.
  if (section == nullptr || section->IsEmpty()) return 4;
  m_pSection = section;

  const efcRect place = ControlPlace(*section, rect, "image_rect");
  // With CE_CF_REPLACE the existing window is moved in place. The invalidation is taken before
  // m_rcWnd changes, and UpdatePlacement invalidates again later.
  if (flags & CE_CF_REPLACE) {
    Invalidate();
    m_rcWnd = place;
    ApplyCreateCentering();
  } else {
    CeWnd::Create(id, place, parent, flags | CE_WF_NO_STYLUS);
    if (rect != nullptr) m_rcLayout = *rect;
  }

  m_nCenterOnParent = section->GetInt("center_on_parent", 0);
  section->GetPoint("center_on_xy", &m_ptCenterOn);

  // Without resources the window is still placed and centred but no picture is read, and the
  // result is still 0.
  if (!HaveResources()) {
    UpdatePlacement();
    Invalidate();
    return 0;
  }

  const uint32_t image = section->GetUInt("image", 0);
  int32_t values[4] = {0, 0, 0, 0};
  SAnimRecord record;
  // The four animpar values fill the record in order. Without them, image_speed 5 gives {0, 1, 5,
  // 0}, and image_speed 0 or none gives {0, 0, 0, 0}.
  if (section->GetInt4("animpar", values)) {
    record = SAnimRecord{values[0], values[1], values[2], values[3]};
  } else {
    // A speed without a record animates forward and loops. A speed of 0 (or
    // none) is a still picture: a step of 1 at 0 ticks per frame would
    // change its frame on every tick.
    const int32_t speed = section->GetInt("image_speed", 0);
    record = SAnimRecord{0, speed > 0 ? 1 : 0, speed, 0};
  }
  m_nTile = section->GetInt("tile", 0);
  // A true transp only ever sets the flag; a false one leaves an earlier m_bTransparent as it was.
  if (section->GetBool("transp", 0)) m_bTransparent = 1;
  SetImage(image, &record, m_nTile);
  Invalidate();
  return 0;
}

int32_t CeImage::SetImage(uint32_t resId, const SAnimRecord* record, int32_t tile) {
  if (!HaveResources()) return CE_E_LAYOUT;
  // For id 0 the placement is still refreshed, so centring values just read take effect, but the
  // old picture stays.
  if (resId == 0) {
    UpdatePlacement();
    return CE_E_LAYOUT;
  }
  CeResFile* archive = FindArchiveOf(resId);
  if (archive == nullptr) return CE_E_LAYOUT;
  const int32_t result = m_spr.LoadFromResource(archive, resId);
  // A failed load returns before the tile, id and animation record are stored, so those keep their
  // earlier values.
  if (result != 0) return result;
  m_spr.SetSliceMode(tile);
  m_nTile = tile;
  m_dwResId = resId;
  // A null record leaves m_anim unchanged and applies no animation record.
  if (record != nullptr) {
    m_anim = *record;
    ApplyAnimRecord(m_spr, *record);
  }
  UpdatePlacement();
  Invalidate();
  return 0;
}

int32_t CeImage::SetAnimation(int32_t playing, int32_t ticksPerFrame, int32_t step, int32_t stop, int32_t lastFrame) {
  return m_spr.SetAnimation(playing, ticksPerFrame, step, stop, lastFrame, -1);
}

int32_t CeImage::GetAnimation(int32_t* playing, int32_t* ticksPerFrame, int32_t* step, int32_t* stop,
                              int32_t* lastFrame) const {
  return m_spr.GetAnimation(playing, ticksPerFrame, step, stop, lastFrame, nullptr);
}

void CeImage::UpdatePlacement() {
  Invalidate();
  // An empty rectangle (zero or negative width or height) takes the size the sprite reports for
  // frame -1. Otherwise a sliced sprite may resize the box to what CalcSlices returns, but only
  // when CalcSlices returns 0.
  const bool empty = m_rcWnd.left >= m_rcWnd.right || m_rcWnd.top >= m_rcWnd.bottom;
  if (empty && m_spr.GetFrameCount() > 0) {
    int32_t width = 0, height = 0;
    m_spr.GetSize(-1, &width, &height);
    m_rcWnd.right = m_rcWnd.left + width;
    m_rcWnd.bottom = m_rcWnd.top + height;
  } else if (m_spr.GetSliceInfo().mode != 0) {
    int32_t width = GetWidth(), height = GetHeight();
    if (m_spr.CalcSlices(&width, &height, nullptr) == 0) {
      m_rcWnd.right = m_rcWnd.left + width;
      m_rcWnd.bottom = m_rcWnd.top + height;
    }
  }
  // The layout value is offset by 2: 0 means no centring, and 3 reaches CenterWindow as 1.
  if (m_nCenterOnParent != 0) CenterWindow(nullptr, m_nCenterOnParent - 2);
  CenterOnPoint(this, m_ptCenterOn);
  ApplyCreateCentering();
  Invalidate();
}

void CeImage::OnTimer(int32_t) {
  if (m_spr.GetFrameCount() == 0) return;
  const int32_t frame = m_spr.GetCurrentFrame();
  const int32_t result = m_spr.Tick();
  if (result == CE_E_ANIM_END) {
    NotifyOwner(CEM_IMAGE_ANIM_END, this, m_dwId);
    // The owner's handler may destroy this image, so no member is touched after that unless the
    // window is still valid.
    if (!IsValidWnd(this)) return;
  }
  // Repaint only when the frame actually changed, so a still or stopped picture is not redrawn on
  // every tick.
  if (m_spr.GetCurrentFrame() != frame) Invalidate();
}

void CeImage::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (!m_bShown || surface == nullptr || m_spr.GetFrameCount() == 0) return;
  // Colour-key drawing for transparency; a nonzero m_nOpacity adds EFX_OPACITY with that value.
  uint32_t flags = m_bTransparent ? EFX_COLORKEY : 0;
  uint32_t value = 0;
  if (m_nOpacity != 0) {
    flags |= EFX_OPACITY;
    value = static_cast<uint32_t>(m_nOpacity);
  }
  // A sliced sprite is stretched to the window's size; an unsliced one is drawn at its own size.
  if (m_spr.GetSliceInfo().mode != 0) {
    m_spr.DrawStretched(surface, -1, x, y, GetWidth(), GetHeight(), flags, value);
  } else {
    m_spr.Draw(surface, -1, x, y, nullptr, flags, value);
  }
}

int32_t CeImage::ProcessMessage(int32_t message, void* p, intptr_t n) {
  // The base class goes first, and a message it handled is not looked at again. The image reports
  // "not handled" even after acting on the graphics messages.
  const int32_t base = CeWnd::ProcessMessage(message, p, n);
  if (base == CE_MSG_HANDLED) return base;
  if (message == CEM_RELEASE_GFX) {
    ReleaseControlPicture(m_spr, m_dwResId);
  } else if (message == CEM_RESTORE_GFX) {
    if (RestoreControlPicture(m_spr, m_dwResId)) Invalidate();
  }
  return CE_MSG_NOT_HANDLED;
}
