// The on-screen keyboard: reading the key rows of a layout, hitting and
// performing keys, painting the pressed keys, and the device-key mode in
// which a cursor is moved over the keys with the arrows.
#include "gui/controls/keyboard.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/result_codes.h"
#include "gui/controls/control_support.h"
#include "gui/controls/edit_box.h"
#include "gui/focus_look.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// The keys' rectangles are kept in the keyboard's own coordinates; an explicit
// invalidation is taken in its parent's.
void InvalidateKeyArea(CeWnd* keyboard, const efcRect& area) {
  // Offsets a key rectangle by the keyboard's position. A key at {10, 0, 30, 20} in a keyboard at
  // (100, 200) invalidates {110, 200, 130, 220}.
  const efcRect inParent{area.left + keyboard->m_rcWnd.left, area.top + keyboard->m_rcWnd.top,
                         area.right + keyboard->m_rcWnd.left, area.bottom + keyboard->m_rcWnd.top};
  InvalidateRect(keyboard, &inParent);
}

}  // namespace

namespace {

// Captured in SetKeyCapture together with the framework keys; it is not read from the framework's
// key table.
constexpr int32_t kDeviceKeyOne = 1;

// Raw key classes of device-key mode.
constexpr int32_t kRawLeft = 1;
constexpr int32_t kRawUp = 2;
constexpr int32_t kRawRight = 3;
constexpr int32_t kRawDown = 4;
constexpr int32_t kRawSelect = 5;
constexpr int32_t kRawSecondSelect = 261;
constexpr int32_t kRawDeviceKeyOne = 263;

// An entry with no key assigned gives 0, and the callers skip that.
int32_t FrameworkKey(EKeyEntry entry) { return GetFrameworkKeys().key[entry]; }

// The first key bound to logical code 9, or 0 when none is.
int32_t LogicalNineKey() {
  efcArray<unsigned short, unsigned short> keys;
  if (GetKeysOfCode(9, &keys) > 0 && keys.GetSize() > 0) return keys[0];
  return 0;
}

bool IsDeviceKeyCode(int32_t code) {
  // Code 0 never counts, so unassigned framework keys (0) cannot make every key with code 0 act as
  // a device key.
  if (code == 0) return false;
  return code == FrameworkKey(kKeyEntryBackspace) || code == FrameworkKey(kKeyEntryLeft) ||
         code == FrameworkKey(kKeyEntryRight) || code == LogicalNineKey();
}

// The letter that follows a non-'$' marker in a key token. '^' and '~' both mean shift, and any
// other letter gives code 0, a key that does nothing on release.
int32_t FunctionCode(char letter) {
  switch (letter) {
    case 'E':
      return CE_KB_ENTER;
    case 'S':
      return ' ';
    case '*':
      return CE_KB_NEXT_LANGUAGE;
    case '^':
    case '~':
      return CE_KB_SHIFT;
    case 'C':
      return CE_KB_CAPS;
    case 'B':
      return FrameworkKey(kKeyEntryBackspace);
    case 'L':
      return FrameworkKey(kKeyEntryLeft);
    case 'R':
      return FrameworkKey(kKeyEntryRight);
    case 'T':
      return LogicalNineKey();
    case 'D':
      return FrameworkKey(kKeyEntryDelete);
    default:
      return 0;
  }
}

// One character of UTF-8 at p: its code and length (a stray byte counts as
// itself, so damaged text still advances).
int32_t DecodeUtf8(const unsigned char* p, int32_t* length) {
  const unsigned char lead = p[0];
  // The lead byte sets the length: 0xxxxxxx is one byte, 110xxxxx two, 1110xxxx three, 11110xxx
  // four. A continuation byte or any other lead counts as one byte.
  int32_t count = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
  // The lead keeps 5, 4 or 3 payload bits (masks 0x1F, 0x0F, 0x07). For bytes C3 A9 the code is
  // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  int32_t code = count == 1 ? lead : lead & (0x3F >> (count - 1));
  for (int32_t i = 1; i < count; ++i) {
    // A byte that is not a continuation, including the terminating NUL, ends the decode: the lead
    // comes back alone with length 1, so the scan never reads past the end of the string.
    if ((p[i] & 0xC0) != 0x80) {
      *length = 1;
      return lead;
    }
    code = (code << 6) | (p[i] & 0x3F);
  }
  *length = count;
  return code;
}

}  // namespace

CeKeyboard::CeKeyboard() { m_nClassType = CE_TYPE_KEYBOARD; }

CeKeyboard::~CeKeyboard() {
  // Gives up the key capture and the pen capture, so neither still routes to this keyboard after
  // it is gone.
  if (m_bKeyCapture) SetKeyCapture(nullptr, &m_style);
  if (GetCaptureWnd() == this) SetCapture(nullptr);
  m_sprPicture.Release(1);
}

int32_t CeKeyboard::ProcessMessage(int32_t message, void* p, intptr_t n) {
  const int32_t base = CeWnd::ProcessMessage(message, p, n);
  if (base == CE_MSG_HANDLED) return base;
  if (message == CEM_RELEASE_GFX) {
    ReleaseControlPicture(m_sprPicture, m_dwPictureId);
    for (const auto& type : m_arrTypes) {
      if (type->sprite != nullptr) ReleaseControlPicture(*type->sprite, type->resId);
    }
  } else if (message == CEM_RESTORE_GFX) {
    bool restored = RestoreControlPicture(m_sprPicture, m_dwPictureId);
    for (const auto& type : m_arrTypes) {
      // The restore call comes before the ||, so every type's picture is restored even after one
      // has already succeeded. A single invalidation then covers them all.
      if (type->sprite != nullptr) restored = RestoreControlPicture(*type->sprite, type->resId) || restored;
    }
    if (restored) Invalidate();
  }
  return base;
}

// The text is a key count followed by three-character tokens: a type digit, a marker, and then
// either a function letter or, after '$', one UTF-8 character. For example, "2 1$a 3xE" gives 'a'
// with type 1 and an enter key with type 3.
bool CeKeyboard::ParseKeys(const char* text, std::vector<SKey>* keys) const {
  if (text == nullptr || *text == '\0') return false;
  // A missing, zero or negative count returns false, and the caller then skips that set.
  if (std::strtol(text, nullptr, 0) <= 0) return false;
  const long count = std::strtol(text, nullptr, 0);
  const char* p = text;
  while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
  auto* s = reinterpret_cast<const unsigned char*>(p);
  while (static_cast<long>(keys->size()) < count) {
    while (*s == ' ' || *s == '\t') ++s;
    // When fewer than three characters are left, parsing stops; the keys read so far are kept and
    // the result is still true.
    if (s[0] == '\0' || s[1] == '\0' || s[2] == '\0') break;
    SKey key;
    // Digits 1 to 9 pick m_arrTypes[digit - 1]. Any other character, or a type that is not loaded,
    // leaves the key without a type: it takes no width in its row.
    const int32_t typeIndex = s[0] >= '1' && s[0] <= '9' ? s[0] - '1' : -1;
    if (typeIndex >= 0 && typeIndex < static_cast<int32_t>(m_arrTypes.size())) key.type = m_arrTypes[typeIndex].get();
    int32_t length = 1;
    key.code = s[1] == '$' ? DecodeUtf8(s + 2, &length) : FunctionCode(static_cast<char>(s[2]));
    // Steps over the type digit, the marker, and the character's UTF-8 length (1 for a function
    // letter).
    s += 2 + length;
    keys->push_back(key);
  }
  return true;
}

void CeKeyboard::LoadRows(const SIniSectionInfo* section) {
  // A reload replaces what an earlier load built.
  m_arrTypes.clear();
  m_arrLines.clear();
  const bool resources = HaveResources();
  // The keys name a type by its place, so the types keep theirs; the counts
  // go no further than the types and rows the section lists.
  const int32_t typeCount = BoundedItemCount(section, {"type_count", "key_type_", ""});
  for (int32_t i = 1; i <= typeCount; ++i) {
    auto type = std::make_unique<SKeyType>();
    int32_t values[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Missing values stay 0. In order they are: width, height, picture id, a value for
    // LoadControlPicture, step, ticks per frame, and a last frame. A last frame above 0 plays up
    // to it and stops; otherwise the animation has no end.
    section->GetInt8(("key_type_" + std::to_string(i)).c_str(), values);
    type->width = values[0];
    type->height = values[1];
    const auto resId = static_cast<uint32_t>(values[2]);
    if (resources && resId != 0) {
      auto sprite = std::make_unique<CeGLSprite>();
      if (LoadControlPicture(*sprite, resId, values[3])) {
        type->resId = resId;
        sprite->SetAnimation(1, values[5], values[4], values[6] > 0 ? 1 : 0, values[6] > 0 ? values[6] : -1, 0);
        type->sprite = std::move(sprite);
      }
    }
    // A type is kept even when it has no picture, so that the digits in the key tokens still reach
    // the right places.
    m_arrTypes.push_back(std::move(type));
  }

  const int32_t lineCount = BoundedItemCount(section, {"line_count", "line_", "_*", 0});
  efcPoint origin{0, 0};
  for (int32_t row = 0; row < lineCount; ++row) {
    section->GetPoint(("line_" + std::to_string(row) + "_xy").c_str(), &origin);
    auto line = std::make_unique<SKeyLine>();
    // The row keeps its origin even when a set is empty.
    line->rect = efcRect{origin.x, origin.y, origin.x, origin.y};
    // A row holds at most four sets, and never more than m_nSetCount.
    for (int32_t set = 0; set < m_nSetCount && line->setCount < 4; ++set) {
      const char* text =
          section->GetValue(("line_" + std::to_string(row) + "_chars_" + std::to_string(set)).c_str());
      std::vector<SKey> keys;
      if (!ParseKeys(text, &keys)) continue;
      int32_t x = 0;
      int32_t height = 0;
      // Keys are laid out left to right by their types' widths, and the row is as tall as its
      // tallest type. Widths 20, 20 and 40 put the keys at x 0, 20 and 40 and give an extent 80
      // wide.
      for (SKey& key : keys) {
        key.x = x;
        if (key.type != nullptr) {
          x += key.type->width;
          height = std::max(height, key.type->height);
        }
      }
      const efcRect extent{origin.x, origin.y, origin.x + x, origin.y + height};
      // The row's rectangle grows to the union of its sets' extents. A set without width or height
      // leaves it as it was, at the row's origin.
      if (!IsEmptyRect(extent)) {
        efcRect& r = line->rect;
        r = IsEmptyRect(r) ? extent
                           : efcRect{std::min(r.left, extent.left), std::min(r.top, extent.top),
                                     std::max(r.right, extent.right), std::max(r.bottom, extent.bottom)};
      }
      line->sets[line->setCount++] = std::move(keys);
    }
    m_arrLines.push_back(std::move(line));
  }
}

int32_t CeKeyboard::LoadLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                               const SIniSectionInfo* section) {
  // Returns before any change is made, so no window is created and the old one is not moved.
  if (section == nullptr || section->IsEmpty()) return 4;
  const efcRect place = ControlPlace(*section, rect, "rect");
  if (flags & CE_CF_REPLACE) {
    SetWindowRect(&place);
    ApplyCreateCentering();
  } else {
    CeWnd::Create(id, place, parent, flags);
    if (rect != nullptr) m_rcLayout = *rect;
  }
  m_nLangCount = section->GetInt("lang_count", 1);
  // Two languages at most, and at least one, so the next-language key always
  // has a set to wrap to.
  if (m_nLangCount > 2) m_nLangCount = 2;
  if (m_nLangCount < 1) m_nLangCount = 1;
  // Sets come in pairs per language. ToggleCase switches within a pair, and the next-language key
  // jumps by two; lang_count 2 gives sets 0 to 3.
  m_nSetCount = 2 * m_nLangCount;
  // Keeps the current set valid after a reload that lists fewer languages.
  if (m_nSet >= m_nSetCount) m_nSet = 0;
  if (HaveResources()) {
    m_dwPictureId = section->GetUInt("img", 0);
    if (LoadControlPicture(m_sprPicture, m_dwPictureId)) {
      m_clrPictureKey = m_sprPicture.GetColorKey(0);
      // An empty window takes the size of the picture's frame 0.
      if (IsEmptyRect(m_rcWnd)) {
        int32_t w = 0;
        int32_t h = 0;
        m_sprPicture.GetSize(0, &w, &h);
        efcRect sized{m_rcWnd.left, m_rcWnd.top, m_rcWnd.left + w, m_rcWnd.top + h};
        SetWindowRect(&sized);
      }
    }
    const uint32_t sound = section->GetUInt("key_press_sound", 0);
    if (sound != 0) m_sndKey.Load(sound, 0);
  }
  // Rows are read with or without a resource set: the keys work without
  // their pictures.
  LoadRows(section);
  return 0;
}

int32_t CeKeyboard::LoadLayoutByName(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                                     const char* sectionName, CeIniParser* parser) {
  return LoadNamedLayout(*this, id, rect, parent, flags, sectionName, parser, true);
}

void CeKeyboard::ReloadLayout(int32_t) { ReloadNamedLayout(*this); }

int32_t CeKeyboard::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, uint32_t pictureId,
                           int32_t setCount) {
  // Returns CE_E_FAIL only when the window cannot be created. A picture that fails to load still
  // gives 0.
  if (CeWnd::Create(id, rect, parent, flags) != 0) return CE_E_FAIL;
  m_bShift = m_bCaps = m_bPressed = 0;
  m_nSet = 0;
  // The range 1 to 4 matches the four sets a row can hold.
  m_nSetCount = std::clamp(setCount, 1, 4);
  m_dwPictureId = pictureId;
  if (LoadControlPicture(m_sprPicture, pictureId)) {
    m_clrPictureKey = m_sprPicture.GetColorKey(0);
    if (IsEmptyRect(m_rcWnd)) {
      int32_t w = 0;
      int32_t h = 0;
      m_sprPicture.GetSize(0, &w, &h);
      efcRect sized{m_rcWnd.left, m_rcWnd.top, m_rcWnd.left + w, m_rcWnd.top + h};
      SetWindowRect(&sized);
    }
  }
  return 0;
}

void CeKeyboard::SetKeyCapture(CeWnd* capture, const SKeyboardStyle* style) {
  // A given style is copied. With none, the press_key_* values of the layout's section are read,
  // with their defaults. With neither, m_style stays as it was.
  if (style != nullptr) {
    m_style = *style;
  } else if (m_pLayoutParser != nullptr && m_strLayoutName.GetLength() > 0) {
    if (const SIniSectionInfo* section = m_pLayoutParser->FindSection(m_strLayoutName.GetText())) {
      uint32_t color = 0;
      m_style.focusColor = section->GetColor("press_key_color", &color) ? color : 0xFF;
      m_style.focusOpacity = section->GetUInt("press_key_transp", 128);
      m_style.blinkPeriod = section->GetInt("press_key_blink_period", 10);
      m_style.pressMinPaints = section->GetInt("press_key_min_frames", 1);
    }
  }
  const int32_t keys[] = {FrameworkKey(kKeyEntryUp),     FrameworkKey(kKeyEntryDown),
                          FrameworkKey(kKeyEntryLeft),   FrameworkKey(kKeyEntryRight),
                          FrameworkKey(kKeyEntrySelect), FrameworkKey(kKeyEntrySecondSelect),
                          kDeviceKeyOne};
  const bool on = capture != nullptr;
  for (int32_t key : keys) {
    // Unassigned framework entries are 0 and are neither captured nor released.
    if (key == 0) continue;
    if (on) {
      AddKeyCapture(key, this);
    } else {
      RemoveKeyCapture(key, this);
    }
  }
  m_bKeyCapture = on;
}

// ---------------------------------------------------------------------------
// Keys by pen

void CeKeyboard::Press(const efcRect& rect, int32_t code) {
  m_rcPressed = rect;
  m_nPressCountdown = m_style.pressMinPaints;
  m_bPressed = 1;
  m_nPressedCode = code;
  // Taking the pen capture sends later moves and the release here even when the pen leaves the
  // keyboard.
  SetCapture(this);
  InvalidateKeyArea(this, m_rcPressed);
}

int32_t CeKeyboard::HitTest(int32_t x, int32_t y) {
  if (!m_bShown) return CE_E_FAIL;
  // The press is cleared first, so a point on no key cancels it. The result is 0 whether or not a
  // key was hit.
  m_bPressed = 0;
  for (const auto& line : m_arrLines) {
    const efcRect& r = line->rect;
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) continue;
    if (m_nSet >= line->setCount) continue;
    for (const SKey& key : line->sets[m_nSet]) {
      const int32_t width = key.type ? key.type->width : 0;
      const int32_t height = key.type ? key.type->height : 0;
      // The edges are inclusive, so a point on the border between two adjacent keys goes to the
      // earlier key.
      if (x - r.left < key.x || x - r.left > key.x + width || y - r.top < 0 || y - r.top > height) continue;
      Press(efcRect{r.left + key.x, r.top, r.left + key.x + width, r.top + height}, key.code);
      return 0;
    }
  }
  return 0;
}

void CeKeyboard::ListPenTargets(std::vector<SPenTarget>* out) {
  // The backspace takes back the letter before the caret: with the caret at
  // the start of the field (an empty name) it has none.
  const auto* field = dynamic_cast<const CeEditBox*>(GetFocusWnd());
  const int32_t backspace = FrameworkKey(kKeyEntryBackspace);
  // The focus may be any window, so a reason is given only when it is an edit box whose caret is
  // at position 0.
  const char* nothingBack = field != nullptr && field->GetCursorPos() == 0 ? "the caret stands at the start of the text" : nullptr;
  for (const auto& line : m_arrLines) {
    if (m_nSet >= line->setCount) continue;
    const efcRect& r = line->rect;
    for (const SKey& key : line->sets[m_nSet]) {
      if (key.type == nullptr) continue;
      // Printable ASCII keys are named by their character ("key a"); all others by their number
      // ("key code 32" for the space).
      const std::string name = key.code > 32 && key.code < 127 ? std::string(1, static_cast<char>(key.code))
                                                              : "code " + std::to_string(key.code);
      out->push_back(SPenTarget{efcRect{r.left + key.x, r.top, r.left + key.x + key.type->width, r.top + key.type->height},
                                "key " + name, key.code != 0 && key.code == backspace ? nothingBack : nullptr});
    }
  }
}

int32_t CeKeyboard::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  if (!m_bShown) return CE_PEN_NOT_TAKEN;
  HitTest(pt.x, pt.y);
  return CE_PEN_TAKEN;
}

int32_t CeKeyboard::OnStylusMove(efcPoint pt, const SStylusEvent*) {
  if (!m_bShown) return CE_PEN_NOT_TAKEN;
  if (m_bPressed) {
    const efcRect old = m_rcPressed;
    HitTest(pt.x, pt.y);
    // The old rectangle is repainted when the pen slid off it or onto another key; Press has
    // already invalidated the new key.
    if (!m_bPressed || old != m_rcPressed) InvalidateKeyArea(this, old);
  }
  return CE_PEN_TAKEN;
}

int32_t CeKeyboard::OnStylusUp(efcPoint, const SStylusEvent*) {
  if (!m_bShown) return CE_PEN_NOT_TAKEN;
  // Only a key still pressed acts, so sliding off every key before lifting types nothing.
  OnKeyRelease();
  return CE_PEN_TAKEN;
}

void CeKeyboard::OnCaptureLost(CeWnd* newCapture) {
  // A capture taken by another window cancels the press without typing anything.
  if (newCapture != this && m_bPressed) {
    m_bPressed = 0;
    InvalidateKeyArea(this, m_rcPressed);
  }
}

// Switches within a pair of sets: 0 with 1, 2 with 3.
void CeKeyboard::ToggleCase() { m_nSet = (m_nSet % 2 == 0) ? m_nSet + 1 : m_nSet - 1; }

int32_t CeKeyboard::OnKeyRelease() {
  if (!m_bShown) return CE_E_FAIL;
  const int32_t setBefore = m_nSet;
  if (m_bPressed) {
    m_bPressed = 0;
    const int32_t code = m_nPressedCode;
    if (code != 0) {
      if (m_sndKey.IsLoaded()) m_sndKey.Play(1, 50);
      // Codes are compared in this order, so a typed character that shares
      // the code of a function or device key acts as that key.
      if (code == CE_KB_SHIFT) {
        ToggleCase();
        m_bShift = !m_bShift;
        m_rcShift = m_rcPressed;
      } else if (code == CE_KB_CAPS) {
        ToggleCase();
        m_bCaps = !m_bCaps;
        m_rcCaps = m_rcPressed;
      } else if (code == CE_KB_NEXT_LANGUAGE) {
        // Adding 2 keeps the case. With four sets, set 3 becomes 5 % 4 = 1; with two sets, 1
        // becomes 3 % 2 = 1.
        m_nSet += 2;
        if (m_nSet >= m_nSetCount) m_nSet %= std::max(m_nSetCount, 1);
      } else if (IsDeviceKeyCode(code)) {
        const int32_t wasPerforming = m_bPerforming;
        // While the keyboard routes a key itself, its own raw-key handlers ignore that key. The
        // earlier value is restored, so a select key that is still performing keeps the flag set.
        m_bPerforming = 1;
        if (CeWnd* root = GetRootWnd()) root->RouteKeyDown(code);
        ::RouteKeyUp(code);
        if (IsValidWnd(this)) m_bPerforming = wasPerforming;
      } else {
        if (CeWnd* root = GetRootWnd()) root->RouteChar(code, 0);
        // A shift lasts for one typed character and then drops; caps stays until it is pressed
        // again.
        if (IsValidWnd(this) && m_bShift) {
          ToggleCase();
          m_bShift = 0;
        }
      }
    }
  }
  // Routing a key may destroy the keyboard, so nothing below touches it unless it is still valid.
  if (!IsValidWnd(this)) return 0;
  // A typed key changes only its own picture; a change of case or language
  // shows another set of keys, so the whole keyboard changes.
  if (m_nSet != setBefore) {
    Invalidate();
  } else {
    InvalidateKeyArea(this, m_rcPressed);
  }
  if (GetCaptureWnd() == this) SetCapture(nullptr);
  return 0;
}

// ---------------------------------------------------------------------------
// Painting

void CeKeyboard::Darken(E2DSurface* surface, const efcRect& rect, int32_t x, int32_t y) {
  ERect target{x + rect.left, y + rect.top, x + rect.right, y + rect.bottom};
  // The rectangle is in keyboard coordinates, offset by the paint origin, and filled with colour 0
  // at opacity 128. An empty one draws nothing.
  if (target.right > target.left && target.bottom > target.top) surface->FillRect(&target, 0, EFX_OPACITY, 128);
}

const SKey* CeKeyboard::FocusedKey() const {
  // Null whenever the focused line, the set in that line, or the key index is out of range.
  if (m_nFocusLine < 0 || m_nFocusLine >= static_cast<int32_t>(m_arrLines.size())) return nullptr;
  const SKeyLine& line = *m_arrLines[m_nFocusLine];
  if (m_nSet >= line.setCount) return nullptr;
  const std::vector<SKey>& keys = line.sets[m_nSet];
  if (m_nFocusKey < 0 || m_nFocusKey >= static_cast<int32_t>(keys.size())) return nullptr;
  return &keys[m_nFocusKey];
}

void CeKeyboard::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr || !m_bShown) return;
  if (m_sprPicture.GetFrameCount() > 0) {
    // The picture's frame number is the current set, so the picture holds one frame for each set.
    m_sprPicture.Draw(surface, m_nSet, x, y, nullptr, m_bTransparent ? EFX_COLORKEY : 0, 0);
  }
  // The countdown drops at most once per paint frame, however often it paints. Each step
  // invalidates the key again, so with pressMinPaints 3 it stays dark for at least three frames.
  if (m_nPressCountdown > 0 && (!m_bPressCounted || m_nPressCountedFrame != GetPaintFrame())) {
    m_nPressCountedFrame = GetPaintFrame();
    m_bPressCounted = true;
    InvalidateKeyArea(this, m_rcPressed);
    --m_nPressCountdown;
  }
  // Every paint of a frame shows the key alike, the one that counted it
  // down to 0 included: a press and its release within one frame (a
  // window's click) show in the whole of that frame.
  const bool countedThisFrame = m_bPressCounted && m_nPressCountedFrame == GetPaintFrame();
  if (m_bPressed || m_nPressCountdown > 0 || countedThisFrame) Darken(surface, m_rcPressed, x, y);
  if (m_bShift) Darken(surface, m_rcShift, x, y);
  if (m_bCaps) Darken(surface, m_rcCaps, x, y);

  CeWnd* focus = GetFocusWnd();
  // The key cursor shows only with the device keys captured, during the visible half of the blink
  // (count 0 or more), and while an edit box has the focus.
  if (!m_bKeyCapture || m_nBlinkCount < 0 || focus == nullptr || focus->m_nClassType != CE_TYPE_EDITBOX) return;
  const SKey* key = FocusedKey();
  if (key == nullptr) return;
  ReportFocusLook(this);
  const SKeyLine& line = *m_arrLines[m_nFocusLine];
  const int32_t left = x + line.rect.left + key->x;
  const int32_t top = y + line.rect.top;
  // The type's picture serves as the cursor; without one, a filled rectangle in the focus style is
  // drawn, 10 by 10 for a key without a type.
  if (key->type != nullptr && key->type->sprite) {
    const CeGLSprite& sprite = *key->type->sprite;
    if (sprite.GetSliceInfo().mode != 0) {
      sprite.DrawStretched(surface, -1, left, top, key->type->width, key->type->height, EFX_COLORKEY, 0);
    } else {
      sprite.Draw(surface, -1, left, top, nullptr, EFX_COLORKEY, 0);
    }
    return;
  }
  const int32_t width = key->type ? key->type->width : 10;
  const int32_t height = key->type ? key->type->height : 10;
  ERect cursor{left, top, left + width, top + height};
  surface->FillRect(&cursor, m_style.focusColor, EFX_OPACITY, m_style.focusOpacity);
}

// ---------------------------------------------------------------------------
// Device-key mode

void CeKeyboard::MoveFocus(int32_t lineStep, int32_t keyStep) {
  const auto lineCount = static_cast<int32_t>(m_arrLines.size());
  if (lineCount == 0) return;
  auto keysOf = [this](int32_t line) -> const std::vector<SKey>* {
    const SKeyLine& l = *m_arrLines[line];
    return m_nSet < l.setCount ? &l.sets[m_nSet] : nullptr;
  };
  // A vertical move needs a focused key. It wraps around the rows and picks the key that overlaps
  // the old one most. Old key 20..40 with candidates 0..30 and 30..60 overlaps each by 10, and the
  // first wins, because only a larger overlap replaces it.
  if (lineStep != 0) {
    const SKey* old = FocusedKey();
    if (old != nullptr) {
      const int32_t oldLeft = old->x;
      const int32_t oldRight = old->x + (old->type ? old->type->width : 10);
      int32_t line = m_nFocusLine + lineStep;
      if (line < 0) line = lineCount - 1;
      if (line >= lineCount) line = 0;
      m_nFocusLine = line;
      if (const std::vector<SKey>* keys = keysOf(line)) {
        int32_t best = -1;
        int32_t bestOverlap = 0;
        for (size_t i = 0; i < keys->size(); ++i) {
          const SKey& k = (*keys)[i];
          const int32_t overlap =
              std::min(oldRight, k.x + (k.type ? k.type->width : 10)) - std::max(oldLeft, k.x);
          if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = static_cast<int32_t>(i);
          }
        }
        // With no overlap the old index stays, then wraps into the new row's range: too large
        // becomes 0, and negative becomes the last key.
        if (best >= 0) m_nFocusKey = best;
        const auto count = static_cast<int32_t>(keys->size());
        if (m_nFocusKey < 0) m_nFocusKey = count - 1;
        if (m_nFocusKey >= count) m_nFocusKey = 0;
      }
    }
  }
  if (keyStep != 0 && m_nFocusLine >= 0 && m_nFocusLine < lineCount) {
    if (const std::vector<SKey>* keys = keysOf(m_nFocusLine)) {
      const auto count = static_cast<int32_t>(keys->size());
      m_nFocusKey += keyStep;
      if (m_nFocusKey < 0) m_nFocusKey = count - 1;
      if (m_nFocusKey >= count) m_nFocusKey = 0;
    }
  }
  // Restarting the blink makes the cursor visible right after each move.
  m_nBlinkCount = m_style.blinkPeriod;
  Invalidate();
}

int32_t CeKeyboard::OnRawKeyDown(int32_t rawClass, int32_t) {
  // Keys are ignored without the capture, or while the keyboard is routing one of its own keys.
  if (!m_bKeyCapture || m_bPerforming) return CE_KEY_NOT_TAKEN;
  int32_t lineStep = 0;
  int32_t keyStep = 0;
  switch (rawClass) {
    case kRawLeft:
      keyStep = -1;
      break;
    case kRawRight:
      keyStep = 1;
      break;
    case kRawUp:
      lineStep = -1;
      break;
    case kRawDown:
      lineStep = 1;
      break;
    case kRawSelect:
    case kRawSecondSelect:
      // Select acts on its release; the press is only consumed here.
      return CE_KEY_TAKEN;
    case kRawDeviceKeyOne:
      // Device key 1 is the caps lock of a keyboard without a caps key in reach.
      ToggleCase();
      m_bCaps = !m_bCaps;
      // After toggling, the caps highlight goes to the first caps key of the now shown set.
      // Without one, m_rcCaps stays as it was.
      if (m_nFocusLine >= 0) {
        for (const auto& line : m_arrLines) {
          if (m_nSet >= line->setCount) continue;
          for (const SKey& key : line->sets[m_nSet]) {
            if (key.code != CE_KB_CAPS) continue;
            const int32_t w = key.type ? key.type->width : 0;
            const int32_t h = key.type ? key.type->height : 0;
            m_rcCaps = efcRect{line->rect.left + key.x, line->rect.top, line->rect.left + key.x + w, line->rect.top + h};
            Invalidate();
            return CE_KEY_TAKEN;
          }
        }
      }
      Invalidate();
      return CE_KEY_TAKEN;
    default:
      return CE_KEY_NOT_TAKEN;
  }
  MoveFocus(lineStep, keyStep);
  // Remembers the direction for repeating: the first repeat comes 10 timer ticks later, and then
  // one every 4 ticks.
  m_nRepeatLine = lineStep;
  m_nRepeatKey = keyStep;
  m_nRepeatDelay = 10;
  return CE_KEY_TAKEN;
}

int32_t CeKeyboard::OnRawKeyUp(int32_t rawClass, int32_t) {
  if (!m_bKeyCapture || m_bPerforming) return CE_KEY_NOT_TAKEN;
  switch (rawClass) {
    case kRawLeft:
    case kRawRight:
    case kRawUp:
    case kRawDown:
      m_nRepeatLine = m_nRepeatKey = 0;
      // A delay of -1 stops the repeat until the next arrow press.
      m_nRepeatDelay = -1;
      return CE_KEY_TAKEN;
    case kRawSelect:
    case kRawSecondSelect: {
      const SKey* key = FocusedKey();
      if (key == nullptr) return CE_KEY_NOT_TAKEN;
      const SKeyLine& line = *m_arrLines[m_nFocusLine];
      const int32_t w = key->type ? key->type->width : 0;
      const int32_t h = key->type ? key->type->height : 0;
      // The focused key is pressed and released just as the pen would do it. The flag keeps the
      // keys it routes from being taken back by this keyboard.
      Press(efcRect{line.rect.left + key->x, line.rect.top, line.rect.left + key->x + w, line.rect.top + h},
            key->code);
      m_bPerforming = 1;
      OnKeyRelease();
      if (IsValidWnd(this)) m_bPerforming = 0;
      return CE_KEY_TAKEN;
    }
    default:
      return CE_KEY_NOT_TAKEN;
  }
}

void CeKeyboard::OnTimer(int32_t) {
  if (m_style.blinkPeriod > 0) {
    --m_nBlinkCount;
    // The count runs from the period down to minus the period and then restarts. With period 10
    // the cursor shows for 11 ticks (10 to 0) and hides for 10 ticks.
    if (m_nBlinkCount < -m_style.blinkPeriod) m_nBlinkCount = m_style.blinkPeriod;
  }
  if (m_nRepeatLine != 0 || m_nRepeatKey != 0) {
    // Counts down the delay; a delay of -1, set on release, never reaches 0 and so never repeats.
    if (m_nRepeatDelay > 0) {
      --m_nRepeatDelay;
    } else if (m_nRepeatDelay == 0) {
      MoveFocus(m_nRepeatLine, m_nRepeatKey);
      m_nRepeatDelay = 4;
    }
  }
}
