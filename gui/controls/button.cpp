// The push button: state images, caption and key label, pen and key clicks,
// the deferred click at the end of the pressed animation, and painting.
#include "gui/controls/button.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>

#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "gui/controls/text.h"
#include "gui/focus_look.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "resources/resource_set.h"

namespace {

// The volume PlayPressSound passes for the press sound.
constexpr int32_t kPressVolume = 50;
// How far beyond the widened rectangle the pen may wander before a press is
// cancelled.
constexpr int32_t kCancelSlack = 5;
// Space between a key label and the caption it would otherwise touch.
constexpr int32_t kKeyLabelGap = 4;

// These keys are indexed like m_aState: LoadLayout reads key i into state record i.
const char* const kStateKeys[4] = {"dis_ID", "app_ID", "rel_ID", "pres_ID"};

// Values outside 0..3 (for example the -1 that SetState takes while a layout is replaced) name no
// image, and Paint draws nothing for them.
bool InState(int32_t state) { return state >= 0 && state <= 3; }

// A caption font's focused form: colour entry 1 in bits 12-15.
int32_t FocusCaptionFont(int32_t code) {
  // For example, code 0x3025 becomes 0x1025: only bits 12-15 change.
  return static_cast<int32_t>((static_cast<uint32_t>(code) & ~0xF000u) | 0x1000u);
}

// With released, CEM_RELEASED goes first. Its handler may destroy the button, so CEM_COMMAND is
// sent only if the window is still valid. The caption is read only when tracing is on.
void NotifyClick(CeWnd* wnd, bool released) {
  // The key crawl and the scenarios tell by this which answer a key gave.
  if (ETraceEnabled()) {
    CString caption;
    static_cast<CeButton*>(wnd)->GetText(caption);
    ETrace("press %d %s", static_cast<int>(wnd->m_dwId), CUtf8String(caption).GetText());
  }
  if (released) {
    wnd->NotifyOwner(CEM_RELEASED, wnd, wnd->m_dwId);
    if (!IsValidWnd(wnd)) return;
  }
  wnd->NotifyOwner(CEM_COMMAND, wnd, wnd->m_dwId);
}

}  // namespace

// A copied image needs a source that assigns and has at least one frame, and its slice mode is set
// here. A resource picture gets the slice mode through LoadControlPicture. The colour key is kept
// for the shape hit test. A copy without an animation record is not set playing here.
bool LoadStateImage(SButtonState& state) {
  bool loaded = false;
  if (state.m_dwResId == CeButton::kCopiedImage) {
    loaded = state.m_pSourceImage != nullptr && state.m_spr.Assign(*state.m_pSourceImage) == 0 &&
             state.m_spr.GetFrameCount() > 0;
    if (loaded && state.m_nSliceMode != 0) state.m_spr.SetSliceMode(state.m_nSliceMode);
  } else {
    loaded = LoadControlPicture(state.m_spr, state.m_dwResId, state.m_nSliceMode);
  }
  if (!loaded) {
    state.m_bLoaded = 0;
    return false;
  }
  state.m_clrKey = state.m_spr.GetColorKey(-1);
  if (state.m_bHasAnim) {
    ApplyAnimRecord(state.m_spr, state.m_anim);
  } else if (state.m_dwResId != CeButton::kCopiedImage) {
    state.m_spr.SetPlaying(1);
  }
  state.m_bLoaded = 1;
  return true;
}

// The sprite is released whatever its source, and the state counts as unloaded until
// LoadStateImage runs again.
void UnloadStateImage(SButtonState& state) {
  state.m_spr.Release(1);
  state.m_bLoaded = 0;
}

// The state is marked unloaded only when ReleaseControlPicture reports success. Otherwise the
// image is still held and RestoreStateImage leaves it alone.
void ReleaseStateImage(SButtonState& state) {
  if (state.m_bLoaded && ReleaseControlPicture(state.m_spr, state.m_dwResId)) state.m_bLoaded = 0;
}

// Returns false for an image that is still loaded or could not be restored. A restored image gets
// its colour key again for the shape hit test.
bool RestoreStateImage(SButtonState& state) {
  if (state.m_bLoaded || !RestoreControlPicture(state.m_spr, state.m_dwResId)) return false;
  state.m_clrKey = state.m_spr.GetColorKey(-1);
  state.m_bLoaded = 1;
  return true;
}

CeButton::CeButton() { m_nClassType = CE_TYPE_BUTTON; }

// The key label is always the button's to delete. An external caption is only forgotten, never
// deleted.
CeButton::~CeButton() {
  DestroyKeyLabel();
  if (!m_bExternalCaption) DestroyOwnCaption();
  m_pCaption = nullptr;
}

// External captions are never returned, so the focus font, PlaceCaption and the layout code leave
// them alone.
CeText* CeButton::GetCaption() const {
  if (m_bExternalCaption || !IsValidWnd(m_pCaption)) return nullptr;
  return static_cast<CeText*>(m_pCaption.Get());
}

CeText* CeButton::GetKeyLabel() const { return m_pKeyLabel; }

void CeButton::DestroyOwnCaption() {
  // Destroy only detaches; the caption is ours to delete.
  if (IsValidWnd(m_pCaption)) m_pCaption->DeleteWnd();
  m_pCaption = nullptr;
}

void CeButton::DestroyKeyLabel() {
  if (IsValidWnd(m_pKeyLabel)) m_pKeyLabel->DeleteWnd();
  m_pKeyLabel = nullptr;
}

// ---------------------------------------------------------------------------
// Creation

void CeButton::StartImages(uint32_t flags, const SAnimRecord* anim) {
  // If both slice flags are set, horizontal wins: 1 is horizontal, 2 is vertical, 0 means no
  // slicing.
  const int32_t slice = (flags & CE_BTN_SLICE_H) ? 1 : (flags & CE_BTN_SLICE_V) ? 2 : 0;
  // Appearing first: it is always loaded, and the state follows from it.
  static const int32_t kOrder[4] = {CE_BS_APPEARING, CE_BS_NORMAL, CE_BS_PRESSED, CE_BS_DISABLED};
  for (int32_t index : kOrder) {
    SButtonState& state = m_aState[index];
    state.m_nSliceMode = slice;
    state.m_bHasAnim = anim != nullptr ? 1 : 0;
    if (anim != nullptr) state.m_anim = *anim;
    if (index != CE_BS_APPEARING && SingleSprite()) continue;
    // m_nSizedState ends as the last sliced state that loaded, in kOrder's order.
    if (LoadStateImage(state) && slice != 0) m_nSizedState = index;
  }
  // The button starts in the appearing state if its image loaded; otherwise it goes through
  // SetState to normal, which places the caption.
  if (m_aState[CE_BS_APPEARING].m_bLoaded) {
    m_nState = CE_BS_APPEARING;
  } else {
    SetState(CE_BS_NORMAL, 1);
  }
  // An empty rectangle takes the size of the first loaded image, in m_aState's index order.
  if (m_rcWnd.right <= m_rcWnd.left || m_rcWnd.bottom <= m_rcWnd.top) {
    for (const SButtonState& state : m_aState) {
      if (!state.m_bLoaded) continue;
      int32_t width = 0, height = 0;
      state.m_spr.GetSize(-1, &width, &height);
      m_rcWnd.right = m_rcWnd.left + width;
      m_rcWnd.bottom = m_rcWnd.top + height;
      break;
    }
  }
  Invalidate();
}

// ids may be null, which leaves every state without a picture. It always returns 0.
int32_t CeButton::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, const uint32_t ids[4],
                         const SAnimRecord* anim) {
  CeWnd::Create(id, rect, parent, flags);
  m_bShapeHitTest = (flags & CE_BTN_SHAPE_HIT) ? 1 : 0;
  m_nSizedState = -1;
  for (int32_t i = 0; i < 4; ++i) m_aState[i].m_dwResId = ids != nullptr ? ids[i] : 0;
  StartImages(flags, anim);
  return 0;
}

// A null sprite array or entry gives that state resource id 0, so no image loads for it.
int32_t CeButton::CreateFromImages(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                   const CeGLSprite* const sprites[4], const SAnimRecord* anim) {
  CeWnd::Create(id, rect, parent, flags);
  m_bShapeHitTest = (flags & CE_BTN_SHAPE_HIT) ? 1 : 0;
  m_nSizedState = -1;
  for (int32_t i = 0; i < 4; ++i) {
    const CeGLSprite* source = sprites != nullptr ? sprites[i] : nullptr;
    m_aState[i].m_pSourceImage = source;
    m_aState[i].m_dwResId = source != nullptr ? kCopiedImage : 0;
  }
  StartImages(flags, anim);
  return 0;
}

int32_t CeButton::LoadLayoutByName(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                                   const char* sectionName, CeIniParser* parser) {
  return LoadNamedLayout(*this, id, rect, parent, flags, sectionName, parser);
}

void CeButton::ReloadLayout(int32_t) { ReloadNamedLayout(*this); }

// Returns 4 for a missing or empty section. With CE_CF_REPLACE the existing window is re-placed
// rather than created, and SetState(-1) drops the current state before the new pictures arrive.
int32_t CeButton::LoadLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                             const SIniSectionInfo* section) {
  if (section == nullptr || section->IsEmpty()) return 4;

  const efcRect place = ControlPlace(*section, rect, "rect");
  if (flags & CE_CF_REPLACE) {
    Invalidate();
    m_rcWnd = place;
    ResolveRelativeRect(m_rcWnd, m_pParent);
    SetState(-1, 1);
  } else {
    CeWnd::Create(id, place, parent, flags);
    if (rect != nullptr) m_rcLayout = *rect;
    ResolveRelativeRect(m_rcWnd, m_pParent);
  }

  m_pSection = section;
  m_bShapeHitTest = (flags & CE_BTN_SHAPE_HIT) ? 1 : 0;
  m_nSizedState = -1;

  // Without resources no state picture, focus picture or sound is loaded; the size, caption and
  // key mapping below still apply.
  if (HaveResources()) {
    CeResFile* archive = nullptr;
    int32_t values[4][4] = {};
    bool present[4] = {};
    for (int32_t i = 0; i < 4; ++i) {
      present[i] = section->GetInt4(kStateKeys[i], values[i]) != 0;
      // The archive of the first present state with a known picture decides whether any state
      // picture is taken and serves the focus picture.
      if (archive == nullptr && present[i]) archive = FindArchiveOf(static_cast<uint32_t>(values[i][0]));
    }
    int32_t animValues[4] = {0, 0, 0, 0};
    const bool hasAnim = section->GetInt4("animpar", animValues) != 0;
    const int32_t animSpeed = section->GetInt("animspeed", 10);
    for (int32_t i = 0; i < 4; ++i) {
      if (!present[i]) continue;
      SButtonState& state = m_aState[i];
      // The caption offsets are taken even for a state whose id is 0, so PlaceCaption can shift
      // the caption per state without a picture.
      state.m_nCaptionDx = values[i][2];
      state.m_nCaptionDy = values[i][3];
      const uint32_t id32 = static_cast<uint32_t>(values[i][0]);
      if (id32 == 0) continue;
      if (FindArchiveOf(id32) == nullptr) {
        // A state without its picture: the button would stand there as
        // nothing, or lose its look when pressed, and take taps unseen.
        RefuseLayoutPicture("CeButton::LoadLayout()", section, kStateKeys[i], "no archive holds the picture");
        continue;
      }
      if (archive == nullptr) continue;
      UnloadStateImage(state);
      state.m_dwResId = id32;
      state.m_pSourceImage = nullptr;
      state.m_nSliceMode = values[i][1];
      state.m_bHasAnim = 0;
      // "animpar" gives every state the same animation record. Without it, "animspeed" (default
      // 10) gives {0, 1, speed, 0}, and a negative speed leaves the state without an animation
      // record.
      if (hasAnim) {
        state.m_anim = SAnimRecord{animValues[0], animValues[1], animValues[2], animValues[3]};
        state.m_bHasAnim = 1;
      } else if (animSpeed >= 0) {
        state.m_anim = SAnimRecord{0, 1, animSpeed, 0};
        state.m_bHasAnim = 1;
      }
      // A single-sprite button loads only the appearing image now; the others load in SetState.
      if (i == CE_BS_APPEARING || !SingleSprite()) LoadStateImage(state);
      // The sized state is set from the layout's slice mode even when the picture did not load.
      // Resize loads it when needed.
      if (state.m_nSliceMode != 0) m_nSizedState = i;
    }
    if (section->GetBool("transp", 0)) m_bTransparent = 1;
    // These margins widen the pen area: PenLeftPressArea measures the cancel distance with them,
    // and OnShapeHole shifts points by them.
    section->GetRectRaw("sylus_up_rect", &m_rcHitMargins);

    int32_t focus[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // "focus_ID" gives the focus picture's id, its slice mode, the focus mode, then four margins
    // for the clip of the focus picture.
    if (section->GetInt8("focus_ID", focus)) {
      const uint32_t focusId = static_cast<uint32_t>(focus[0]);
      if (focusId != 0) {
        CeResFile* focusArchive = archive != nullptr ? archive : FindArchiveOf(focusId);
        if (focusArchive != nullptr && m_sprFocus.LoadFromResource(focusArchive, focusId) == 0 && focus[1] != 0) {
          m_sprFocus.SetSliceMode(focus[1]);
        }
      }
      // In Paint, focus mode 1 draws the focus picture under the state image and mode 0 draws it
      // over.
      m_nFocusMode = focus[2];
      m_rcFocusMargins = efcRect{focus[3], focus[4], focus[5], focus[6]};
    }
    const uint32_t sound = section->GetUInt("press_sound", 0);
    if (sound != 0) m_sndPress.Load(sound, 0);
  }

  // The state is set before sizing so an appearing image counts; it is set again after Resize for
  // the final size.
  if (m_aState[CE_BS_APPEARING].m_bLoaded) {
    m_nState = CE_BS_APPEARING;
  } else {
    SetState(CE_BS_NORMAL, 1);
  }

  // Emptiness is judged before the caption exists. The image size comes from the first loaded
  // state in index order.
  const bool emptyRect = m_rcWnd.right <= m_rcWnd.left || m_rcWnd.bottom <= m_rcWnd.top;
  int32_t imageWidth = 0, imageHeight = 0;
  for (const SButtonState& state : m_aState) {
    if (!state.m_bLoaded) continue;
    state.m_spr.GetSize(-1, &imageWidth, &imageHeight);
    break;
  }
  if (emptyRect) {
    m_rcWnd.right = m_rcWnd.left + imageWidth;
    m_rcWnd.bottom = m_rcWnd.top + imageHeight;
  }

  // A button captioned later (SetText with -1) still wears its layout's font.
  m_nCaptionFont = static_cast<int32_t>(section->GetUInt("text_font", static_cast<uint32_t>(m_nCaptionFont)));
  if (!m_bExternalCaption && section->GetValue("text") != nullptr) {
    DestroyOwnCaption();
    auto* caption = new (std::nothrow) CeText();
    if (caption != nullptr) {
      // A wrapped caption's maximum width is set only for unsliced buttons with
      // CE_BTN_WRAP_CAPTION. Any decimal digit 5 or 6 in "text_align" counts as turned:
      // "text_align" 15 on a button 40 high gives 40 * 95 / 100 = 38.
      if (m_nSizedState == -1 && (flags & CE_BTN_WRAP_CAPTION)) {
        bool turned = false;
        for (uint32_t digits = section->GetUInt("text_align", 0); digits != 0; digits /= 10) {
          if (digits % 10 == 5 || digits % 10 == 6) turned = true;
        }
        caption->m_nMaxWidth = (turned ? GetHeight() : GetWidth()) * 95 / 100;
      }
      const efcRect own{0, 0, GetWidth(), GetHeight()};
      // A caption whose layout fails is deleted, and the button keeps none. A loaded one supplies
      // the font later SetText calls fall back to.
      if (caption->LoadLayout(CE_BTN_CAPTION_ID, &own, this, CE_TEXT_WIDTH_FOLLOWS, section) != 0) {
        delete caption;
      } else {
        m_pCaption = caption;
        m_nCaptionFont = caption->m_nFontCode;
        caption->CenterWindow(this, 0);
      }
    }
  }

  // Only a sliced button grows to hold its caption; a fixed picture keeps the picture's size.
  if (emptyRect) {
    int32_t width = imageWidth, height = imageHeight;
    if (CeText* caption = GetCaption(); caption != nullptr && m_nSizedState != -1) {
      width = std::max(width, caption->GetWidth());
      height = std::max(height, caption->GetHeight());
    }
    m_rcWnd.right = m_rcWnd.left + width;
    m_rcWnd.bottom = m_rcWnd.top + height;
  }

  m_nCenterOnParent = section->GetInt("center_on_parent", 0);
  section->GetPoint("center_on_xy", &m_ptCenterOn);
  int32_t tile[4] = {0, 0, 0, 0};
  int32_t width = GetWidth(), height = GetHeight();
  // "tile_size_up" left and top are padding added to the size, and right and bottom are the limits
  // ApplySizeLimits applies.
  if (section->GetInt4("tile_size_up", tile)) {
    m_rcTileSizeUp = efcRect{tile[0], tile[1], tile[2], tile[3]};
    width += tile[0];
    height += tile[1];
  }
  ApplySizeLimits(width, height);
  Resize(width, height);

  // After the final size the state is set again, so the caption is placed in the final rectangle
  // and an image a single-sprite Resize unloaded comes back.
  if (m_aState[CE_BS_APPEARING].m_bLoaded) {
    m_nState = CE_BS_APPEARING;
  } else {
    SetState(CE_BS_NORMAL, 1);
  }
  uint32_t highlight = 0;
  // Without "highlite_color", 0xFFFFFFFF marks no highlight, and Paint checks for that value.
  m_clrHighlight = section->GetColor("highlite_color", &highlight) ? highlight : 0xFFFFFFFFu;
  m_bPressedIsChosen = section->GetBool("pressed_is_chosen", 0) ? 1 : 0;

  // Keys come from the layout only for buttons created with CE_BTN_MAP_KEYS.
  if (m_dwCreateFlags & CE_BTN_MAP_KEYS) MapKeysFromLayout(section);
  return 0;
}

// A positive limit caps the size. A negative one is the percentage of the parent kept free: right
// = -10 with a parent 200 wide caps the width at 200 - 20 = 180. The 64-bit product keeps large
// widths from overflowing. A positive height limit the height already meets still lets a negative
// width limit cap the height.
void CeButton::ApplySizeLimits(int32_t& width, int32_t& height) {
  const int32_t maxWidth = m_rcTileSizeUp.right;
  const int32_t maxHeight = m_rcTileSizeUp.bottom;
  const bool parentValid = IsValidWnd(m_pParent);
  if (maxWidth > 0) {
    width = std::min(width, maxWidth);
  } else if (maxWidth < 0 && parentValid) {
    const int32_t p = m_pParent->GetWidth();
    width = std::min(width, p - static_cast<int32_t>(static_cast<int64_t>(p) * -static_cast<int64_t>(maxWidth) / 100));
  }
  if (maxHeight > 0 && height > maxHeight) {
    height = maxHeight;
  } else if (maxWidth < 0 && parentValid) {
    // The percentage of the maximum width bounds the height too.
    const int32_t q = m_pParent->GetHeight();
    height =
        std::min(height, q - static_cast<int32_t>(static_cast<int64_t>(q) * -static_cast<int64_t>(maxWidth) / 100));
  }
}

namespace {

// The three numbers after a key written as a letter: x and y offsets in
// decimal, the font code in decimal or behind 0x. Missing ones stay 0.
void ReadMapOffsets(const char* text, int32_t values[4]) {
  // Offsets fill values[1..3] and stop at the first text that is not a number, leaving the rest as
  // they were. Only the third number may be hex, and each is clamped to the 32-bit range.
  for (int32_t i = 1; i < 4; ++i) {
    while (*text == ' ' || *text == '\t') ++text;
    const bool hex = i == 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, hex ? 16 : 10);
    if (end == text) return;
    values[i] = static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    text = end;
  }
}

}  // namespace

// All four values are zeroed first, so missing numbers read as 0. For example, "w 3 -2 0x1010"
// gives {'*', 3, -2, 0x1010}.
bool ReadMapParam(const SIniSectionInfo* section, int32_t values[4]) {
  values[0] = values[1] = values[2] = values[3] = 0;
  const char* raw = section != nullptr ? section->GetValue("map_param") : nullptr;
  if (raw == nullptr) return false;
  while (*raw == ' ' || *raw == '\t') ++raw;
  if (*raw == 'w' || *raw == 'x') {
    // The integer reader stops at the letter: the offsets and the font
    // after it are read here.
    values[0] = *raw == 'w' ? '*' : '#';
    ReadMapOffsets(raw + 1, values);
  } else {
    section->GetInt4("map_param", values);
    // A numeric key that equals the code of 'w' or 'x' is mapped the same way as the letter.
    if (values[0] == 'w') values[0] = '*';
    if (values[0] == 'x') values[0] = '#';
  }
  return true;
}

// No "map_text" means no mapping. "map_param" decides the key. Otherwise "def_map_param" does, but
// a label starting with a digit, '*' or '#' supplies that character as the key. A negative default
// empties the label, which still maps a nonzero key without showing a label.
void CeButton::MapKeysFromLayout(const SIniSectionInfo* section) {
  CString label;
  if (!section->GetPlainString("map_text", &label) || label.IsEmpty()) return;
  int32_t values[4] = {0, 0, 0, 0};
  int32_t key = 0;
  if (ReadMapParam(section, values)) {
    key = values[0];
  } else if (section->GetInt4("def_map_param", values)) {
    const wchar_t first = label[0];
    if ((first >= L'0' && first <= L'9') || first == L'*' || first == L'#') {
      key = static_cast<int32_t>(first);
    } else {
      key = values[0];
    }
    if (values[0] < 0) label.Empty();
  } else {
    return;
  }
  if (key != 0) SetMappedKey(key, label.GetString(), values[1], values[2], values[3]);
}

// ---------------------------------------------------------------------------
// State, caption and size

void CeButton::SetState(int32_t state, int32_t restart) {
  // A disabled button ignores only states numbered 4 and above; any of 0..3 leaves the disabled
  // state.
  if (m_nState == CE_BS_DISABLED && state >= 4) state = CE_BS_DISABLED;
  if (m_bPressedIsChosen) {
    // The chosen item rests pressed, where the pen does not press it again.
    m_pszPenInert = state == CE_BS_PRESSED ? "the chosen item: choosing it again changes nothing" : nullptr;
  }
  // A single-sprite button holds only the current state's image: leaving a state unloads it, and
  // the new one loads on arrival.
  if (SingleSprite()) {
    if (state != m_nState) {
      if (InState(m_nState)) UnloadStateImage(m_aState[m_nState]);
      m_nState = -1;
    }
    if (!InState(state)) {
      m_nState = state;
      Invalidate();
      return;
    }
    if (!m_aState[state].m_bLoaded) LoadStateImage(m_aState[state]);
    m_nState = state;
  } else {
    m_nState = state;
    if (!InState(state)) {
      Invalidate();
      return;
    }
  }
  // Restarting rewinds to frame 0 and plays again, keeping the sprite's play-once and last-frame
  // settings.
  if (restart && m_aState[state].m_bLoaded) {
    CeGLSprite& sprite = m_aState[state].m_spr;
    int32_t playOnce = 0, lastFrame = -1;
    sprite.GetAnimation(nullptr, nullptr, nullptr, &playOnce, &lastFrame, nullptr);
    sprite.SetAnimation(1, -1, CeGLSprite::kKeepStep, playOnce, lastFrame, 0);
    sprite.SetFrame(0);
    sprite.SetPlaying(1);
  }
  // A button focused while it appeared put on no focus caption then
  // (OnSetFocus declines below the normal state): it does on arriving, or
  // its ring would frame a caption in the plain colour.
  if (m_nState >= CE_BS_NORMAL && m_nSavedCaptionFont == -1 && !captionFocusHeld_ && GetFocusWnd() == this) {
    OnSetFocus();
  }
  PlaceCaption();
  Invalidate();
}

// The current state's offsets apply, or normal's when no state is set. Left alignment measures
// from the left edge, right alignment from the right edge, and otherwise the caption is centred.
// It is always centred vertically plus dy. A caption 40 wide, centred on a button 100 wide with dx
// 0, starts at 30.
void CeButton::PlaceCaption() {
  CeText* caption = GetCaption();
  if (caption == nullptr) return;
  const SButtonState& state = m_aState[InState(m_nState) ? m_nState : CE_BS_NORMAL];
  const int32_t width = caption->GetWidth();
  const int32_t height = caption->GetHeight();
  efcRect rect = caption->m_rcWnd;
  if (caption->m_dwAlign == CE_ALIGN_LEFT) {
    rect.left = state.m_nCaptionDx;
  } else if (caption->m_dwAlign == CE_ALIGN_RIGHT) {
    rect.left = GetWidth() + state.m_nCaptionDx - width;
  } else {
    rect.left = GetWidth() / 2 + state.m_nCaptionDx - width / 2;
  }
  rect.right = rect.left + width;
  rect.top = GetHeight() / 2 + state.m_nCaptionDy - height / 2;
  rect.bottom = rect.top + height;
  if (m_pKeyLabel != nullptr && m_nKeyLabelDx >= 0) {
    // A wide centred caption would run under a label in the left padding,
    // or stand against it; it moves right past the label, a little apart
    // where the button has the room (FitToCaption grows it to hold the gap).
    const efcRect& label = m_pKeyLabel->m_rcWnd;
    // For example, a label ending at 20 and a caption 60 wide on a button 100 wide gives rect.left
    // = max(20, min(24, 40)) = 24.
    if (rect.left < label.right + kKeyLabelGap && label.top < rect.bottom && rect.top < label.bottom) {
      rect.left = std::max(label.right, std::min(label.right + kKeyLabelGap, GetWidth() - width));
      rect.right = rect.left + width;
    }
  }
  if (rect != caption->m_rcWnd) caption->SetWindowRect(&rect);
  // A negative offset puts the label's right edge that far left of the caption. With dx -3, a
  // caption at 30 and a label 10 wide, the label spans 17 to 27.
  if (m_pKeyLabel != nullptr && m_nKeyLabelDx < 0) {
    efcRect label = m_pKeyLabel->m_rcWnd;
    const int32_t labelWidth = label.right - label.left;
    label.right = rect.left + m_nKeyLabelDx;
    label.left = label.right - labelWidth;
    m_pKeyLabel->SetWindowRect(&label);
  }
}

// Only a change of size moves the caption; a move alone keeps it where it is.
void CeButton::OnMoved(const efcRect& oldRect) {
  CeWnd::OnMoved(oldRect);
  if (oldRect.right - oldRect.left != GetWidth() || oldRect.bottom - oldRect.top != GetHeight()) PlaceCaption();
}

// The needed width is the caption plus the label's right edge, plus the gap and the label's
// offset. Caption 60, label right 20 and offset 4 need 88, and with tile padding 10 the button
// must be 98 wide, or it grows.
void CeButton::FitToCaption() {
  int32_t needWidth = 0, needHeight = 0;
  const int32_t labelRight = m_pKeyLabel != nullptr ? m_pKeyLabel->m_rcWnd.right : 0;
  if (IsValidWnd(m_pCaption)) {
    needWidth = m_pCaption->GetWidth() + labelRight;
    // A label in the left padding wants the caption apart from it and as
    // much room right of the caption as it has left of itself: the two side
    // by side alone put the caption against the label and the button's edge.
    if (m_pKeyLabel != nullptr && m_nKeyLabelDx >= 0) needWidth += kKeyLabelGap + m_nKeyLabelDx;
    needHeight = m_pCaption->GetHeight();
  } else if (m_nSizedState != -1 && m_pKeyLabel != nullptr) {
    needWidth = GetWidth() + labelRight;
    needHeight = GetHeight();
  }
  if (GetWidth() >= needWidth + m_rcTileSizeUp.left && GetHeight() >= needHeight + m_rcTileSizeUp.top) {
    PlaceCaption();
    return;
  }
  int32_t width = std::max(GetWidth(), needWidth) + m_rcTileSizeUp.left;
  int32_t height = std::max(GetHeight(), needHeight) + m_rcTileSizeUp.top;
  ApplySizeLimits(width, height);
  Resize(width, height);
}

// Only a sliced state's image lets the rectangle change: CalcSlices may adjust the size, and on
// failure the rectangle stays. Without a sized state the arguments leave the rectangle as it was,
// and only the caption and centring follow.
void CeButton::Resize(int32_t width, int32_t height) {
  if (m_nSizedState >= 0 && m_nSizedState <= 3) {
    SButtonState& state = m_aState[m_nSizedState];
    if (!state.m_bLoaded) LoadStateImage(state);
    if (state.m_bLoaded && state.m_spr.CalcSlices(&width, &height, nullptr) == 0) {
      Invalidate();
      m_rcWnd.right = m_rcWnd.left + width;
      m_rcWnd.bottom = m_rcWnd.top + height;
    }
    PlaceCaption();
    // On a single-sprite button the sized image was loaded only to measure, so it is unloaded
    // unless it is the current state.
    if (SingleSprite() && m_nSizedState != m_nState) UnloadStateImage(state);
  } else {
    PlaceCaption();
  }
  // The layout value minus 2 is passed as the centring mode; 0 and below switch centring off.
  if (m_nCenterOnParent > 0) CenterWindow(nullptr, m_nCenterOnParent - 2);
  if (m_ptCenterOn.x != kNoCenterAxis || m_ptCenterOn.y != kNoCenterAxis) {
    Invalidate();
    CenterOnPoint(this, m_ptCenterOn);
  }
  Invalidate();
}

// An external caption gets the text and font directly. If it is no longer a valid window, the
// button forgets it and returns without keeping the text.
void CeButton::SetText(const wchar_t* text, int32_t fontCode) {
  if (m_bExternalCaption) {
    if (IsValidWnd(m_pCaption)) {
      if (m_pCaption->m_nClassType == CE_TYPE_TEXT) {
        auto* caption = static_cast<CeText*>(m_pCaption.Get());
        caption->SetText(text);
        caption->SetFont(fontCode, 1);
      } else {
        m_pCaption->m_strText = text;
        m_pCaption->Invalidate();
      }
      m_nCaptionFont = fontCode;
    } else {
      m_pCaption = nullptr;
      m_bExternalCaption = 0;
    }
    return;
  }
  m_strText = text;
  // An empty text removes the button's own caption; the size stays.
  if (m_strText.IsEmpty()) {
    DestroyOwnCaption();
    Invalidate();
    return;
  }
  // -1 keeps the font from the layout or the last call.
  const int32_t font = fontCode == -1 ? m_nCaptionFont : fontCode;
  if (CeText* caption = GetCaption()) {
    // A focused button keeps its focus caption through a new text (an
    // answer card given the next question's value): the plain font comes
    // back when the focus leaves.
    if (m_nSavedCaptionFont != -1) {
      m_nSavedCaptionFont = font;
      caption->SetFont(FocusCaptionFont(font), 0);
    } else {
      caption->SetFont(font, 0);
    }
    caption->SetText(m_strText);
    caption->CenterWindow(this, 0);
  } else {
    // A new caption is made at the button's size, centred, and then FitToCaption may grow the
    // button.
    auto* created = new (std::nothrow) CeText();
    if (created != nullptr) {
      const efcRect own{0, 0, GetWidth(), GetHeight()};
      created->Create(CE_BTN_CAPTION_ID, own, this, CE_TEXT_WIDTH_FOLLOWS, m_strText.GetString(), font,
                      CE_ALIGN_CENTER, 0);
      m_pCaption = created;
      created->CenterWindow(this, 0);
    }
  }
  m_nCaptionFont = font;
  FitToCaption();
}

// A valid caption's text, own or external, wins over the stored m_strText.
void CeButton::GetText(CString& out) const {
  if (IsValidWnd(m_pCaption)) {
    out = m_pCaption->m_strText;
  } else {
    out = m_strText;
  }
}

// Only an external caption is handed back. An own caption is deleted and null returned. Passing
// null returns the button to owning its caption, with none.
CeWnd* CeButton::SetTextWnd(CeWnd* wnd) {
  CeWnd* previous = m_pCaption;
  if (!m_bExternalCaption) {
    DestroyOwnCaption();
    previous = nullptr;
  }
  m_pCaption = wnd;
  m_bExternalCaption = wnd != nullptr ? 1 : 0;
  return previous;
}

// A null label returns 0 and changes nothing. Key 0 removes the label and the capture. Offsets at
// or below -1000 keep the previous ones. An empty label leaves any label as it is but still maps
// the key.
int32_t CeButton::SetMappedKey(int32_t key, const wchar_t* label, int32_t dx, int32_t dy, int32_t fontCode) {
  if (label == nullptr) return 0;
  if (key == 0) {
    DestroyKeyLabel();
    RemoveKeyCapture(0, this);
    m_nMappedKey = 0;
    return 1;
  }
  if (dx > -1000) m_nKeyLabelDx = dx;
  if (dy > -1000) m_nKeyLabelDy = dy;
  m_nMappedKey = key;
  if (label[0] != 0) {
    if (m_pKeyLabel != nullptr) {
      if (fontCode != -1) {
        m_nKeyLabelFont = fontCode;
        m_pKeyLabel->SetFont(fontCode, 0);
      }
      m_pKeyLabel->SetText(label);
      m_pKeyLabel->CenterWindow(this, 0);
    } else {
      if (fontCode != -1) m_nKeyLabelFont = fontCode;
      auto* created = new (std::nothrow) CeText();
      if (created != nullptr) {
        const efcRect own{0, 0, GetWidth(), GetHeight()};
        created->Create(CE_BTN_KEY_LABEL_ID, own, this, CE_TEXT_WIDTH_FOLLOWS, label, m_nKeyLabelFont,
                        CE_ALIGN_LEFT, 0);
        m_pKeyLabel = created;
        created->CenterWindow(this, 0);
      }
    }
    if (m_pKeyLabel != nullptr) {
      // The offset is from the button's left edge: the label sits in the
      // button's padding, ahead of the caption. A negative offset puts it
      // beside the caption instead (PlaceCaption); until there is one the
      // label stays centred, on the button.
      efcRect rect = m_pKeyLabel->m_rcWnd;
      // dy is added to the label's centred position, so 0 keeps it centred vertically.
      const int32_t width = rect.right - rect.left;
      if (m_nKeyLabelDx >= 0) rect.left = m_nKeyLabelDx;
      rect.right = rect.left + width;
      rect.top += m_nKeyLabelDy;
      rect.bottom += m_nKeyLabelDy;
      m_pKeyLabel->SetWindowRect(&rect);
    }
    FitToCaption();
  }
  // With CE_WF_KEY_CAPTURES the button's earlier capture is removed (key 0) before the new key is
  // added.
  if (m_dwCreateFlags & CE_WF_KEY_CAPTURES) RemoveKeyCapture(0, this);
  AddKeyCapture(key, this);
  return 1;
}

int32_t CeButton::SetPressSound(uint32_t id) { return m_sndPress.Load(id, 0); }

SButtonState* CeButton::GetStateRecord(int32_t index) { return InState(index) ? &m_aState[index] : nullptr; }

// Without a loaded press sound the press is silent.
void CeButton::PlayPressSound() {
  if (m_sndPress.IsLoaded()) m_sndPress.Play(1, kPressVolume);
}

// ---------------------------------------------------------------------------
// Keys, focus and pen

int32_t CeButton::OnRawKeyDown(int32_t, int32_t deviceKey) {
  // The mapped key acts as select only in the normal or pressed state; disabled and appearing
  // buttons let it pass.
  if ((m_nState == CE_BS_NORMAL || m_nState == CE_BS_PRESSED) && deviceKey == m_nMappedKey && m_nMappedKey != 0) {
    return OnKeyDown(CE_KEY_SELECT);
  }
  return CE_KEY_NOT_TAKEN;
}

int32_t CeButton::OnRawKeyUp(int32_t, int32_t deviceKey) {
  if ((m_nState == CE_BS_NORMAL || m_nState == CE_BS_PRESSED) && deviceKey == m_nMappedKey && m_nMappedKey != 0) {
    return OnKeyUp(CE_KEY_SELECT);
  }
  return CE_KEY_NOT_TAKEN;
}

// The press is recorded with TakeKeyPress so that only a matching key release clicks.
int32_t CeButton::OnKeyDown(int32_t code) {
  if (code != CE_KEY_SELECT) return CE_KEY_NOT_TAKEN;
  TakeKeyPress();
  PlayPressSound();
  SetState(CE_BS_PRESSED, 1);
  NotifyOwner(CEM_PRESSED, this, m_dwId);
  return CE_KEY_TAKEN;
}

int32_t CeButton::OnKeyUp(int32_t code) {
  if (code != CE_KEY_SELECT) return CE_KEY_NOT_TAKEN;
  // A release without a press recorded here is swallowed without a click.
  if (!ReleaseKeyPress()) return CE_KEY_TAKEN;
  SetState(CE_BS_NORMAL, 1);
  // The owner may destroy the button while handling the click, so validity is checked before
  // CEM_KEY_COMMAND.
  NotifyClick(this, true);
  if (IsValidWnd(this) && (m_dwCreateFlags & CE_BTN_KEY_COMMAND)) NotifyOwner(CEM_KEY_COMMAND, this, m_dwId);
  return CE_KEY_TAKEN;
}

// In a state numbered at or below CE_BS_APPEARING, no focus font is applied and 0 is returned. The
// plain font is saved so OnKillFocus can put it back.
int32_t CeButton::OnSetFocus() {
  if (m_nState <= CE_BS_APPEARING) return 0;
  if (CeText* caption = GetCaption()) {
    m_nSavedCaptionFont = caption->m_nFontCode;
    caption->SetFont(FocusCaptionFont(caption->m_nFontCode), 1);
  }
  Invalidate();
  return 1;
}

// Without a saved font, the colour bits are cleared instead, which turns a focus font back to
// colour entry 0.
int32_t CeButton::OnKillFocus(CeWnd*) {
  captionFocusHeld_ = false;
  if (GetFocusWnd() == this) {
    if (CeText* caption = GetCaption()) {
      const int32_t font = m_nSavedCaptionFont != -1
                               ? m_nSavedCaptionFont
                               : static_cast<int32_t>(static_cast<uint32_t>(caption->m_nFontCode) & ~0xF000u);
      caption->SetFont(font, 1);
      m_nSavedCaptionFont = -1;
    }
    Invalidate();
  }
  return 1;
}

int32_t CeButton::IsFocusable() { return (m_bFocusable && m_nState != CE_BS_DISABLED) ? 1 : 0; }

// Reports whether the pen point falls on a key-coloured pixel of the state's image, which then
// takes no press. This applies only with CE_BTN_SHAPE_HIT and a loaded image.
bool CeButton::OnShapeHole(int32_t state, efcPoint pt) const {
  if (!m_bShapeHitTest || !InState(state)) return false;
  const SButtonState& record = m_aState[state];
  if (!record.m_bLoaded) return false;
  if (!HoldsCapture()) {
    // Hit-tested points are measured from the widened rectangle's corner.
    pt.x -= m_rcHitMargins.left;
    pt.y -= m_rcHitMargins.top;
  }
  return IsSpriteHole(record.m_spr, record.m_clrKey, pt.x, pt.y);
}

// Only a shown button in the normal state is pressed. A hole takes the pen without pressing, so
// nothing beneath gets it. The previous capture is saved for the release.
int32_t CeButton::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  if (!m_bShown || m_nState != CE_BS_NORMAL) return CE_PEN_NOT_TAKEN;
  if (OnShapeHole(CE_BS_NORMAL, pt)) return CE_PEN_TAKEN;
  PlayPressSound();
  SetState(CE_BS_PRESSED, 1);
  m_pPrevCapture = GetCaptureWnd();
  SetCapture(this);
  NotifyOwner(CEM_PRESSED, this, m_dwId);
  // With CE_BTN_DEFERRED_CLICK the click waits for OnTimer at the end of the pressed animation;
  // the owner may have destroyed the button first.
  if (IsValidWnd(this) && (m_dwCreateFlags & CE_BTN_DEFERRED_CLICK)) m_bClickPending = 1;
  return CE_PEN_TAKEN;
}

// For example, a button 50 wide with right margin 3 cancels the press once x passes 58.
bool PenLeftPressArea(const CeWnd* wnd, efcPoint pt) {
  const efcRect& m = wnd->m_rcHitMargins;
  return pt.x < -m.left - kCancelSlack || pt.x > wnd->GetWidth() + m.right + kCancelSlack ||
         pt.y < -m.top - kCancelSlack || pt.y > wnd->GetHeight() + m.bottom + kCancelSlack;
}

// Moves matter only while this button holds the capture and is pressed.
int32_t CeButton::OnStylusMove(efcPoint pt, const SStylusEvent*) {
  if (!HoldsCapture() || !m_bShown || m_nState != CE_BS_PRESSED) return CE_PEN_NOT_TAKEN;
  if (PenLeftPressArea(this, pt)) {
    SetCapture(m_pPrevCapture);
    SetState(CE_BS_NORMAL, 1);
    // A cancelled press never clicks, not even at the end of its animation.
    m_bClickPending = 0;
    return CE_PEN_TAKEN;
  }
  return CE_PEN_NOT_TAKEN;
}

// The capture goes back to its previous holder before any test. CE_BTN_CLICK_ON_RELEASE lets a
// release click a button that is not pressed.
int32_t CeButton::OnStylusUp(efcPoint pt, const SStylusEvent*) {
  if (HoldsCapture()) SetCapture(m_pPrevCapture);
  if (!m_bShown) return CE_PEN_NOT_TAKEN;
  if (m_nState != CE_BS_PRESSED && !(m_dwCreateFlags & CE_BTN_CLICK_ON_RELEASE)) return CE_PEN_NOT_TAKEN;
  if (m_dwCreateFlags & CE_BTN_DEFERRED_CLICK) {
    m_bClickPending = 1;
    return CE_PEN_TAKEN;
  }
  SetState(CE_BS_NORMAL, 1);
  // The hole test uses the normal image, since SetState has just moved the button to it.
  if (OnShapeHole(m_nState, pt)) return CE_PEN_TAKEN;
  NotifyClick(this, true);
  return CE_PEN_TAKEN;
}

// A double tap clears the capture entirely and clicks without CEM_RELEASED.
int32_t CeButton::OnStylusDouble(efcPoint pt, const SStylusEvent*) {
  if (HoldsCapture()) SetCapture(nullptr);
  if (!m_bShown || m_nState == CE_BS_DISABLED || m_nState == CE_BS_APPEARING) return CE_PEN_NOT_TAKEN;
  SetState(CE_BS_NORMAL, 1);
  if (OnShapeHole(m_nState, pt)) return CE_PEN_TAKEN;
  NotifyClick(this, false);
  return CE_PEN_TAKEN;
}

// Returning the capture to its previous holder keeps the state. Losing it to any other window ends
// the press.
void CeButton::OnCaptureLost(CeWnd* newCapture) {
  if (newCapture != m_pPrevCapture) SetState(CE_BS_NORMAL, 1);
}

// ---------------------------------------------------------------------------
// Ticks, painting, graphics release

void CeButton::FollowKeysInCaption() {
  // The caption's focus colour is part of the focus look: like the ring it
  // shows only while the keys act here (ShowsKeyFocus). It changes only
  // while the focus colour is on (a saved font) or held back: every other
  // button leaves at once, without asking where the focus is.
  if (m_nSavedCaptionFont == -1 && !captionFocusHeld_) return;
  if (GetFocusWnd() != this) return;
  CeText* caption = GetCaption();
  if (caption == nullptr) return;
  // When the keys no longer act here, the focus colour is dropped but held, so it returns through
  // OnSetFocus when they act again.
  const bool keysAct = KeysOnAlong(this);
  if (!keysAct && m_nSavedCaptionFont != -1) {
    caption->SetFont(m_nSavedCaptionFont, 1);
    m_nSavedCaptionFont = -1;
    captionFocusHeld_ = true;
    Invalidate();
  } else if (keysAct && captionFocusHeld_) {
    captionFocusHeld_ = false;
    OnSetFocus();
  }
}

// An appearing state without an image goes straight to normal. The window repaints only when the
// frame changes.
void CeButton::OnTimer(int32_t) {
  FollowKeysInCaption();
  if (!InState(m_nState)) return;
  SButtonState& state = m_aState[m_nState];
  if (!state.m_bLoaded) {
    if (m_nState == CE_BS_APPEARING) SetState(CE_BS_NORMAL, 1);
    return;
  }
  const int32_t frame = state.m_spr.GetCurrentFrame();
  const int32_t result = state.m_spr.Tick();
  if (state.m_spr.GetCurrentFrame() != frame) Invalidate();
  if (result != CE_E_ANIM_END) return;
  const int32_t ended = m_nState;
  if (m_dwCreateFlags & CE_BTN_ANIM_END_MSG) {
    // The owner may destroy the button on this message, so nothing after it runs for a destroyed
    // window.
    NotifyOwner(CEM_STATE_ANIM_END, reinterpret_cast<void*>(static_cast<intptr_t>(ended & 0xFFFF)), m_dwId);
    if (!IsValidWnd(this)) return;
  }
  if (ended == CE_BS_APPEARING) SetState(CE_BS_NORMAL, 1);
  // A pending click fires once, only while shown and pressed, or with CE_BTN_CLICK_ON_RELEASE.
  if (m_bClickPending) {
    m_bClickPending = 0;
    if (m_bShown && (m_nState == CE_BS_PRESSED || (m_dwCreateFlags & CE_BTN_CLICK_ON_RELEASE))) {
      SetState(CE_BS_NORMAL, 1);
      NotifyClick(this, true);
    }
  }
}

void CeButton::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (!m_bShown || !InState(m_nState) || surface == nullptr) return;
  // The focus picture shows only in the normal or pressed state.
  const bool focused = ShowsKeyFocus(this);
  auto drawFocus = [&]() {
    if (m_sprFocus.GetFrameCount() == 0) return;
    const efcRect& m = m_rcFocusMargins;
    ERect saved{};
    // Non-zero margins clip the focus picture to the inset rectangle, intersected with the
    // painter's clip and restored afterwards.
    const bool clip = m.left != 0 || m.top != 0 || m.right != 0 || m.bottom != 0;
    if (clip) {
      surface->GetClipRect(&saved);
      ERect inner{x + m.left, y + m.top, x + GetWidth() - m.right, y + GetHeight() - m.bottom};
      // Never widen the clip the painter set.
      inner.left = std::max(inner.left, saved.left);
      inner.top = std::max(inner.top, saved.top);
      inner.right = std::min(inner.right, saved.right);
      inner.bottom = std::min(inner.bottom, saved.bottom);
      if (inner.right <= inner.left || inner.bottom <= inner.top) return;
      surface->SetClipRect(&inner);
    }
    if (m_sprFocus.GetSliceInfo().mode != 0) {
      m_sprFocus.DrawStretched(surface, -1, x + m.left, y + m.top, GetWidth(), GetHeight(), EFX_COLORKEY, 0);
    } else {
      m_sprFocus.Draw(surface, -1, x + m.left, y + m.top, nullptr, EFX_COLORKEY, 0);
    }
    if (clip) surface->SetClipRect(&saved);
  };

  // The ring stays on while the focused button is held down (by the pen or
  // by select until its release), and on a check or radio box that rests
  // pressed while on, or a list's chosen row: a press never leaves the
  // screen without its one focus look.
  const bool showsFocus = focused && (m_nState == CE_BS_NORMAL || m_nState == CE_BS_PRESSED);
  if (showsFocus && m_nFocusMode == 1) drawFocus();
  const bool plain = (m_dwCreateFlags & CE_BTN_PLAIN_FRAMES) != 0;
  const bool highlighted = !plain && focused && m_aState[m_nState].m_bLoaded && m_clrHighlight != 0xFFFFFFFFu;
  if ((showsFocus && m_sprFocus.GetFrameCount() > 0) || highlighted || (plain && focused)) ReportFocusLook(this);

  if (m_dwCreateFlags & CE_BTN_PLAIN_FRAMES) {
    ERect rect{x, y, x + GetWidth(), y + GetHeight()};
    // Light enough in every state for the black caption to read at 3:1:
    // these frames stand in when a box's pictures are missing.
    ECOLOR fill = ERgb(0x80, 0x80, 0x80);
    if (m_nState == CE_BS_DISABLED) fill = ERgb(0x70, 0x70, 0xA0);
    if (m_nState == CE_BS_PRESSED) {
      fill = ERgb(0x68, 0x68, 0x68);
      // The pressed frame is shifted 2 pixels right and down.
      rect = ERect{x + 2, y + 2, x + GetWidth() + 2, y + GetHeight() + 2};
    }
    surface->FillRect(&rect, fill);
    surface->DrawRect(&rect, focused ? ERgb(0, 0, 0xFF) : ERgb(0, 0, 0));
  } else if (m_aState[m_nState].m_bLoaded) {
    uint32_t flags = m_bTransparent ? EFX_COLORKEY : 0;
    uint32_t value = 0;
    // The highlight's top byte picks the blend: 3 or 4 average, 5 fill, 6 opacity taken from the
    // low byte (0x06000080 gives 0x80), anything else fill plus average.
    if (focused && m_clrHighlight != 0xFFFFFFFFu) {
      const uint32_t alpha = m_clrHighlight >> 24;
      value = m_clrHighlight;
      if (alpha == 3 || alpha == 4) {
        flags = EFX_COLORAVG;
      } else if (alpha == 5) {
        flags = EFX_COLORFILL;
      } else if (alpha == 6) {
        flags = EFX_OPACITY;
        value = m_clrHighlight & 0xFF;
      } else {
        flags = EFX_COLORFILL | EFX_COLORAVG;
      }
      if (m_bTransparent) flags |= EFX_COLORKEY;
    }
    const CeGLSprite& sprite = m_aState[m_nState].m_spr;
    if (sprite.GetSliceInfo().mode != 0) {
      sprite.DrawStretched(surface, -1, x, y, GetWidth(), GetHeight(), flags, value);
    } else {
      sprite.Draw(surface, -1, x, y, nullptr, flags, value);
    }
  }

  if (showsFocus && m_nFocusMode == 0) drawFocus();
}

// The base gets the message first. Releasing drops every state's image and the press sound, and
// restoring brings them back. The message is reported as not handled.
int32_t CeButton::ProcessMessage(int32_t message, void* p, intptr_t n) {
  const int32_t base = CeWnd::ProcessMessage(message, p, n);
  if (base == CE_MSG_HANDLED) return base;
  if (message == CEM_RELEASE_GFX) {
    for (SButtonState& state : m_aState) ReleaseStateImage(state);
    m_sndPress.Unload(0);
  } else if (message == CEM_RESTORE_GFX && HaveResources()) {
    bool restored = false;
    for (int32_t i = 0; i < 4; ++i) {
      // Single-sprite buttons hold only the current state's image.
      if (SingleSprite() && i != m_nState) continue;
      restored = RestoreStateImage(m_aState[i]) || restored;
    }
    if (restored) Invalidate();
    m_sndPress.Load(0, 0);
  }
  return CE_MSG_NOT_HANDLED;
}
