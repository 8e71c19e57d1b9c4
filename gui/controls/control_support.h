// What the controls share besides the window base: the font a code names,
// sizes given as percentages of the parent, centring on a point, and turning
// a layout's four-integer animation record into a sprite's animation.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "foundation/result_codes.h"
#include "resources/layout_values.h"

class CeGLFont;
class CeGLSprite;
class CeIniParser;
class CeResFile;
class CeWnd;
struct SIniSectionInfo;

// A "-1000" coordinate of a centring point leaves that axis alone.
constexpr int32_t kNoCenterAxis = -1000;

// Create flag that re-places a control instead of creating it again.
constexpr uint32_t CE_CF_REPLACE = 0x1000;

// The animation record of layouts and creation calls: first frame, step,
// ticks per frame, stop (0 loops; n > 0 plays once and stops on frame n;
// negative plays once to the last frame).
struct SAnimRecord {
  int32_t firstFrame = 0;
  int32_t step = 0;
  int32_t ticksPerFrame = 0;
  int32_t stop = 0;
};

// The font of a code: the window framework's, else the context's font store.
// Null when neither knows the code.
CeGLFont* ControlFont(CeWnd* wnd, uint32_t fontCode);

// Where a control goes: the rectangle it is given, else the layout's key
// (all 0 when the layout has none).
efcRect ControlPlace(const SIniSectionInfo& section, const efcRect* rect, const char* key);

// Font height of a font (0 for none or a font without glyphs).
int32_t FontHeight(const CeGLFont* font);

// A negative width or height puts the right or bottom edge at that
// percentage (at most 100) of the window's width or height: a coordinate,
// whatever the left or top. Nothing for an invalid window.
void ResolveRelativeRect(efcRect& rect, CeWnd* wnd);

// True when the sprite's current frame lets the pen through at (x, y): a
// colour-keyed frame shows its key there, both compared as the frame stores
// them (a 16-bit frame keeps no exact magenta); a frame with alpha is fully
// transparent there. A point outside the frame is no hole.
bool IsSpriteHole(const CeGLSprite& sprite, uint32_t colorKey, int32_t x, int32_t y);

// Centres the window's rectangle on the point per axis that is not -1000
// (the odd pixel to the right or bottom).
void CenterOnPoint(CeWnd* wnd, const efcPoint& point);

// Starts the record on the sprite: playing at its ticks and step, once or
// looping as its stop says, from its first frame.
void ApplyAnimRecord(CeGLSprite& sprite, const SAnimRecord& record);

// The archive of the context's resource set whose id block holds the id;
// null without one.
CeResFile* FindArchiveOf(uint32_t id);
// True when the context has at least one open archive.
bool HaveResources();

// A control's pictures, loaded, released and restored the same way by every
// control. The id says where a picture came from: 0 none, kCopiedPicture
// copied from another sprite (its frames belong to that sprite and are never
// released), anything else a resource id.
constexpr uint32_t kCopiedPicture = 0xFFFFFFFFu;
// Loads the picture of a resource id from the archive that holds it and, when
// a slice mode is given, cuts it so. False for id 0, a copied picture, no
// archive or a picture that cannot be read.
bool LoadControlPicture(CeGLSprite& sprite, uint32_t resId, int32_t sliceMode = 0);
// CEM_RELEASE_GFX: frees the frames of a picture loaded from a resource and
// keeps what it was doing (slice mode, animation and frame) for the restore.
// True when frames were freed.
bool ReleaseControlPicture(CeGLSprite& sprite, uint32_t resId);
// CEM_RESTORE_GFX: loads a released picture again from its resource and lets
// it carry on with the slice mode, animation and frame it had. True when the
// sprite was reloaded (the control repaints); false for a picture that still
// has frames, is copied, has no id or cannot be read.
bool RestoreControlPicture(CeGLSprite& sprite, uint32_t resId);

// Keeps the section name and parser a control is laid out from, so that the
// control can read the section again when the layout changes; a re-placing
// call keeps the ones the first call kept. False when no parser is kept.
bool KeepLayoutSource(CeWnd& wnd, uint32_t flags, const char* sectionName, CeIniParser* parser);
// The kept section; null when no name or parser is kept or the section is
// not there.
const SIniSectionInfo* KeptLayoutSection(const CeWnd& wnd);

// Lays a control out from a named section and keeps where it came from (see
// KeepLayoutSource). 4 without a parser. A missing section goes to the
// control's LoadLayout as null, or is CE_E_LAYOUT with `missingIsError`.
template <class Control>
int32_t LoadNamedLayout(Control& control, int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                        const char* sectionName, CeIniParser* parser, bool missingIsError = false) {
  if (!KeepLayoutSource(control, flags, sectionName, parser)) return 4;
  const SIniSectionInfo* section = KeptLayoutSection(control);
  if (section == nullptr && missingIsError) return RefuseMissingSection("LoadNamedLayout()", parser, sectionName);
  return control.LoadLayout(id, rect, parent, flags, section);
}

// Re-places a control from its kept section: at the rectangle its creator
// gave, else at the layout's own. Nothing when no section name is kept.
template <class Control>
void ReloadNamedLayout(Control& control) {
  if (control.m_pLayoutParser == nullptr || control.m_strLayoutName.GetLength() == 0) return;
  const efcRect none{0, 0, 0, 0};
  control.LoadLayout(control.m_dwId, control.m_rcLayout != none ? &control.m_rcLayout : nullptr, control.m_pParent,
                     control.m_dwCreateFlags | CE_CF_REPLACE, KeptLayoutSection(control));
}
