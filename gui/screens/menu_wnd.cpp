// The menu screen base (see menu_wnd.h).
#include "gui/screens/menu_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "foundation/result_codes.h"
#include "gui/controls/check_box.h"
#include "gui/controls/image.h"
#include "gui/controls/text.h"
#include "gui/sprite.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "resources/sound.h"

// Counts live screens; the destructor releases the default press sound when the last one goes.
int32_t g_nMenuWndCount = 0;

namespace {

// Volume of the default press sound: louder than a button's own (50), as the
// screens' sound is a short click meant to be heard over music.
constexpr int32_t kDefaultPressVolume = 64;
// Bits a screen adds to its buttons: one state image kept, transparent.
constexpr uint32_t kMenuButtonLoadFlags = CE_BTN_SINGLE_SPRITE | CE_WF_TRANSPARENT;

// Held in a never-destroyed holder: the sound must not be torn down by the
// C++ runtime at exit, after the sound caches it points into are gone.
std::unique_ptr<CePlaySound>& DefaultPressSound() {
  // The holder is allocated and never freed, so no destructor runs for it at exit.
  static auto* sound = new std::unique_ptr<CePlaySound>;
  return *sound;
}

bool IsButtonType(int32_t type) {
  return type == CE_TYPE_BUTTON || type == CE_TYPE_CHECKBOX || type == CE_TYPE_RADIOBUTTON;
}

bool HasOwnPressSound(CeWnd* control) {
  auto* button = dynamic_cast<CeButton*>(control);
  return button != nullptr && button->m_sndPress.IsLoaded();
}

}  // namespace

void LoadDefaultPressSound(const SIniSectionInfo* section) {
  if (section == nullptr) return;
  // A key left out or set to 0 keeps any sound already loaded; the same id again is not reloaded,
  // so its volume stays as first set.
  uint32_t id = section->GetUInt("DefBtnPressSoundRCID", 0);
  if (id == 0) return;
  std::unique_ptr<CePlaySound>& sound = DefaultPressSound();
  if (sound && sound->GetId() == id) return;
  sound = std::make_unique<CePlaySound>();
  sound->Load(id, 0);
  // The volume comes from the section, 50 when left out; ProcessMessage plays the sound with
  // kDefaultPressVolume.
  sound->SetVolume(static_cast<int32_t>(section->GetUInt("DefBtnPressSoundVol", 50)));
}

void ReleaseDefaultPressSound() { DefaultPressSound().reset(); }

CePlaySound* GetDefaultPressSound() { return DefaultPressSound().get(); }

CeMenuWnd::CeMenuWnd() {
  m_nClassType = CE_TYPE_MENUWND;
  ++g_nMenuWndCount;
  // The framework state may have been reset since the last screen was made.
  SetDefaultPressSoundRelease(ReleaseDefaultPressSound);
}

CeMenuWnd::~CeMenuWnd() {
  // The count is clamped at 0 so it cannot go negative; the last screen releases the shared sound.
  if (--g_nMenuWndCount <= 0) {
    g_nMenuWndCount = 0;
    ReleaseDefaultPressSound();
  }
  // Entries are freed newest first; each window is deleted only when the screen owns its controls.
  for (int32_t i = m_Controls.GetSize() - 1; i >= 0; --i) FreeEntry(m_Controls[i]);
  m_Controls.SetSize(0);
  delete m_pBackTile;
  m_pBackTile = nullptr;
  if (GetFocusWnd() == this) SetFocus(nullptr);
}

void CeMenuWnd::FreeEntry(CeMenuWndCtrl* entry) {
  if (entry == nullptr) return;
  if (m_bOwnControls && IsValidWnd(entry->pWnd)) entry->pWnd->DeleteWnd();
  delete entry;
}

CeMenuWndCtrl* CeMenuWnd::GetControlEntry(int32_t index) const {
  if (index < 0 || index >= m_Controls.GetSize()) return nullptr;
  return m_Controls[index];
}

int32_t CeMenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  return CeWnd::Create(id, rect, parent, flags) != 0 ? CE_E_FAIL : 0;
}

// CalcSlices may change the asked size to one the tile's slices can make. The window takes that
// size with its top-left corner kept; on false it is unchanged.
bool CeMenuWnd::SizeToTile(int32_t width, int32_t height) {
  if (m_pBackTile == nullptr) return false;
  if (m_pBackTile->CalcSlices(&width, &height, nullptr) != 0) return false;
  m_rcWnd.right = m_rcWnd.left + width;
  m_rcWnd.bottom = m_rcWnd.top + height;
  return true;
}

int32_t CeMenuWnd::LoadLayout(CeIniParser* parser, const char* sectionName) {
  if (parser == nullptr || sectionName == nullptr) return CE_E_FAIL;
  SIniSectionInfo* section = parser->FindSection(sectionName);
  if (section == nullptr) {
    RefuseMissingSection("CeMenuWnd::LoadLayout()", parser, sectionName);
    return CE_E_FAIL;
  }
  // The parser and section are kept for CreateControl, which answers null until LoadLayout has
  // succeeded.
  m_pMenuParser = parser;
  m_pMenuSection = section;
  m_strMenuSection = CString(sectionName);

  efcRect rect;
  if (section->GetRect("rect", &rect)) m_rcWnd = rect;

  LoadDefaultPressSound(section);

  uint32_t tileId = section->GetUInt("BackTileRCID", 0);
  if (tileId != 0) {
    delete m_pBackTile;
    m_pBackTile = new CeGLSprite;
    // Clearing the cached key makes OpaqueGround measure the new tile.
    opaqueGroundKey_ = OpaqueGroundKey{};
    if (m_pBackTile->LoadFromResource(GetAppContext().m_Resource.FindArchive(tileId), tileId) != 0) {
      delete m_pBackTile;
      m_pBackTile = nullptr;
    } else {
      // Stretched is the default. "BackTileingChild" chooses kTileByScreen, and
      // "BackTileingDiable", read last, overrides both with kTileOnce.
      m_nBackTileMode = kTileStretched;
      if (section->GetBool("BackTileingChild", 0)) m_nBackTileMode = kTileByScreen;
      if (section->GetBool("BackTileingDiable", 0)) m_nBackTileMode = kTileOnce;
      // Unless the tile is drawn once, it gets slice mode 1 when "BackTileTypeHor" is set, else
      // mode 2. The window is sized to the tile only if that mode is accepted.
      if (m_nBackTileMode != kTileOnce &&
          m_pBackTile->SetSliceMode(section->GetBool("BackTileTypeHor", 0) ? 1 : 2) == 0) {
        SizeToTile(std::abs(GetWidth()), std::abs(GetHeight()));
      }
    }
  }

  int32_t extra[2] = {0, 0};
  // A missing "scale_fit_size_up" pair reads as 0, 0; FitToChildren adds it along the tile's
  // slicing axis.
  if (!section->GetIntPair("scale_fit_size_up", extra)) extra[0] = extra[1] = 0;
  m_ptFitExtra = efcPoint{extra[0], extra[1]};

  // Both "modal" and "center" default to on.
  if (section->GetBool("modal", 1)) PushModal(this);
  if (section->GetBool("center", 1)) CenterWindow(nullptr, 0);
  ClearTabStops();
  return 0;
}

void CeMenuWnd::UpdateHeadText() {}

void CeMenuWnd::SetMenuParam(int32_t param) { m_nMenuParam = param; }

int32_t CeMenuWnd::OnCommand(int32_t, CeMenuWndCtrl*) { return 0; }

CeImage* CeMenuWnd::CreateImage(const char* sectionName, uint32_t flags) {
  return dynamic_cast<CeImage*>(CreateControl(CE_TYPE_IMAGE, sectionName, 0, flags, CE_BS_NORMAL, 1, 1));
}

CeText* CeMenuWnd::CreateText(const char* sectionName, uint32_t flags) {
  return dynamic_cast<CeText*>(CreateControl(CE_TYPE_TEXT, sectionName, 0, flags, CE_BS_NORMAL, 1, 1));
}

CeButton* CeMenuWnd::CreateButton(const char* sectionName, int32_t commandId, uint32_t flags, int32_t initialState,
                                  int32_t shown, int32_t defaultSound) {
  return dynamic_cast<CeButton*>(
      CreateControl(CE_TYPE_BUTTON, sectionName, commandId, flags, initialState, shown, defaultSound));
}

CeWnd* CeMenuWnd::CreateControl(int32_t classType, const char* sectionName, int32_t commandId, uint32_t flags,
                                int32_t initialState, int32_t shown, int32_t defaultSound) {
  // An unknown class type, a missing section, or a call before LoadLayout gives null.
  if (m_pMenuParser == nullptr || sectionName == nullptr) return nullptr;
  // A screen asks for controls its layout may leave out (a second start
  // button, a splitter) and goes on without them: no word here.
  const SIniSectionInfo* section = m_pMenuParser->FindSection(sectionName);
  if (section == nullptr) return nullptr;

  // The control is held by unique_ptr until AddControl accepts it, so every early return frees it.
  std::unique_ptr<CeWnd> control;
  switch (classType) {
    case CE_TYPE_BUTTON:
    case CE_TYPE_CHECKBOX:
    case CE_TYPE_RADIOBUTTON: {
      std::unique_ptr<CeButton> button;
      if (classType == CE_TYPE_BUTTON) button = std::make_unique<CeButton>();
      if (classType == CE_TYPE_CHECKBOX) button = std::make_unique<CeCheckBox>();
      if (classType == CE_TYPE_RADIOBUTTON) button = std::make_unique<CeRadioButton>();
      // Buttons always get kMenuButtonLoadFlags on top of the caller's flags. They are loaded with
      // m_nNextCtrlId, the id AddControl then enters them under.
      if (button->LoadLayout(m_nNextCtrlId, nullptr, this, flags | kMenuButtonLoadFlags, section) != 0) return nullptr;
      button->SetState(initialState, 1);
      control = std::move(button);
      break;
    }
    case CE_TYPE_IMAGE: {
      auto image = std::make_unique<CeImage>();
      // An image whose picture is missing is still entered: the screen may
      // give it a picture later.
      image->LoadLayout(m_nNextCtrlId, nullptr, this, flags, section);
      // A paint-once image is drawn into the screen's picture and then freed with the unique_ptr;
      // the caller gets null and no entry is made.
      if (flags & CE_MENU_PAINT_ONCE) {
        PaintOnce(image.get());
        return nullptr;
      }
      control = std::move(image);
      break;
    }
    case CE_TYPE_TEXT: {
      auto text = std::make_unique<CeText>();
      if (text->LoadLayout(m_nNextCtrlId, nullptr, this, flags, section) != 0) return nullptr;
      control = std::move(text);
      break;
    }
    default:
      return nullptr;
  }
  // If AddControl refuses the window, it is deleted here and null is returned.
  if (!AddControl(classType, control.get(), commandId, flags, initialState, shown, defaultSound)) return nullptr;
  return control.release();
}

// Painted straight into the screen's own picture, not through the root's
// dirty list: other windows' pending repaints are not disturbed.
void CeMenuWnd::PaintOnce(CeWnd* image) {
  if (!m_bHasSurface || !m_Surface.IsValid()) return;
  efcRect whole{0, 0, static_cast<int32_t>(m_Surface.GetWidth()), static_cast<int32_t>(m_Surface.GetHeight())};
  image->PaintTree(&m_Surface, 0, 0, &whole, 0);
}

int32_t CeMenuWnd::AddControl(int32_t classType, CeWnd* control, int32_t commandId, uint32_t flags, int32_t,
                              int32_t shown, int32_t defaultSound) {
  // initialState is unused here, because CreateControl has already applied it to buttons.
  if (!IsValidWnd(control)) return 0;
  auto* entry = new CeMenuWndCtrl{control, m_nNextCtrlId, commandId, defaultSound, classType};
  ++m_nNextCtrlId;
  if ((control->m_bShown != 0) != (shown != 0)) control->Show(shown ? 1 : 0);
  m_Controls.Add(entry);
  const uint32_t both = CE_WF_CENTER_H | CE_WF_CENTER_V;
  const uint32_t centring = flags & both;
  // With both centring bits the control is centred on both axes (CenterWindow with 0);
  // CE_WF_CENTER_H alone passes -1, and CE_WF_CENTER_V alone passes 1.
  if (centring == both) {
    control->CenterWindow(nullptr, 0);
  } else if (centring == CE_WF_CENTER_H) {
    control->CenterWindow(nullptr, -1);
  } else if (centring == CE_WF_CENTER_V) {
    control->CenterWindow(nullptr, 1);
  }
  return 1;
}

int32_t CeMenuWnd::RemoveControl(CeWnd* control) {
  // Only the first entry for the window is removed; the answer is 1 when found, 0 otherwise.
  for (int32_t i = 0; i < m_Controls.GetSize(); ++i) {
    if (m_Controls[i]->pWnd != control) continue;
    CeMenuWndCtrl* entry = m_Controls[i];
    m_Controls.RemoveAt(i);
    FreeEntry(entry);
    return 1;
  }
  return 0;
}

CeMenuWndCtrl* CeMenuWnd::FindControl(int32_t commandId) {
  // Searched newest first, so when two entries share a command id, the later one is found.
  for (int32_t i = m_Controls.GetSize() - 1; i >= 0; --i) {
    if (m_Controls[i]->nCmdId == commandId) return m_Controls[i];
  }
  return nullptr;
}

int32_t CeMenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  // Both messages are matched against button entries by window p and control id n; image and text
  // entries never react.
  if (message != CEM_COMMAND && message != CEM_PRESSED) return CE_MSG_NOT_HANDLED;
  CePlaySound* sound = GetDefaultPressSound();
  // Without a default sound, a press has nothing to play and goes on unhandled.
  if (message == CEM_PRESSED && sound == nullptr) return CE_MSG_NOT_HANDLED;
  // Newest first: a screen that enters a control again re-assigns its command.
  for (int32_t i = m_Controls.GetSize() - 1; i >= 0; --i) {
    CeMenuWndCtrl* entry = m_Controls[i];
    if (!IsButtonType(entry->nType) || entry->nId != n || entry->pWnd != p) continue;
    if (message == CEM_COMMAND) {
      // A command may close the screen at once: nothing of it is touched then.
      const CeWndRef self(this);
      // OnCommand answering 0 means the screen left the command alone, and it is then forwarded to
      // the parent with the same p and n.
      if (OnCommand(entry->nCmdId, entry) == 0 && self.Get() != nullptr) SendToParent(CEM_COMMAND, p, n);
      return CE_MSG_HANDLED;
    }
    // A button entered without bDefSound, or one with its own loaded press sound, is passed over
    // and the search goes on.
    if (!entry->bDefSound || HasOwnPressSound(entry->pWnd)) continue;
    sound->Play(1, kDefaultPressVolume);
    return CE_MSG_HANDLED;
  }
  return CE_MSG_NOT_HANDLED;
}

int32_t CeMenuWnd::OnKeyDown(int32_t code) { return NavigateByKey(code); }

int32_t CeMenuWnd::OnSetFocus() {
  // Focus goes to the first plain button, in entry order, that is valid, shown and focusable;
  // check boxes and radio buttons are passed over. With none, focus is left as it is.
  for (int32_t i = 0; i < m_Controls.GetSize(); ++i) {
    CeMenuWndCtrl* entry = m_Controls[i];
    if (entry->nType != CE_TYPE_BUTTON || !IsValidWnd(entry->pWnd)) continue;
    if (!entry->pWnd->m_bShown || !entry->pWnd->IsFocusable()) continue;
    SetFocus(entry->pWnd);
    break;
  }
  return 1;
}

int32_t CeMenuWnd::PlaceDefaultFocus() {
  if (CeWnd::PlaceDefaultFocus() != 0) return 1;
  OnSetFocus();
  CeWnd* focus = GetFocusWnd();
  // Answers 1 only when focus ended on one of this screen's direct children.
  return focus != nullptr && focus != this && focus->GetParent() == this ? 1 : 0;
}

void CeMenuWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (m_pBackTile == nullptr) return;
  // kTileByScreen paints nothing here; only stretched and once-drawn tiles are drawn by the screen
  // itself.
  if (m_nBackTileMode == kTileStretched) {
    m_pBackTile->DrawStretched(surface, -1, x, y, GetWidth(), GetHeight(), EFX_COLORKEY, 0);
  } else if (m_nBackTileMode == kTileOnce) {
    m_pBackTile->Draw(surface, -1, x, y, nullptr, 0, 0);
  }
}

efcRect CeMenuWnd::OpaqueGround() const {
  // Only a stretched tile yields an opaque area, given in the screen's own coordinates.
  if (m_pBackTile == nullptr || m_nBackTileMode != kTileStretched) return efcRect{0, 0, 0, 0};
  const OpaqueGroundKey key{m_pBackTile->GetFrameSet(), m_pBackTile->GetCurrentFrame(), GetWidth(), GetHeight()};
  // The area is recomputed only when the frame set, the frame or the screen size changes.
  if (!(key == opaqueGroundKey_)) {
    const ERect area = m_pBackTile->OpaqueStretchedArea(-1, key.width, key.height, EFX_COLORKEY, 0);
    // Painting stops at the screen's edges, however far the tiles reach.
    opaqueGround_ = efcRect{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, key.width),
                            std::min(area.bottom, key.height)};
    // Example: a tile area of {-5,0,300,200} on a 280 by 200 screen is cut to {0,0,280,200}; an
    // area that ends up empty answers all zeros.
    if (opaqueGround_.left >= opaqueGround_.right || opaqueGround_.top >= opaqueGround_.bottom) {
      opaqueGround_ = efcRect{0, 0, 0, 0};
    }
    opaqueGroundKey_ = key;
  }
  return opaqueGround_;
}

void CeMenuWnd::FitToChildren(int32_t horizontal, int32_t vertical) {
  bool any = false;
  efcRect box;
  // The box covers every valid child whose rectangle is not empty.
  for (int32_t i = 0; i < m_Children.GetSize(); ++i) {
    CeWnd* child = m_Children[i];
    if (!IsValidWnd(child)) continue;
    const efcRect& r = child->m_rcWnd;
    if (r.right <= r.left || r.bottom <= r.top) continue;
    if (!any) {
      box = r;
      any = true;
      continue;
    }
    if (r.left < box.left) box.left = r.left;
    if (r.top < box.top) box.top = r.top;
    if (r.right > box.right) box.right = r.right;
    if (r.bottom > box.bottom) box.bottom = r.bottom;
  }
  const int32_t sliceMode = m_pBackTile ? m_pBackTile->GetSliceInfo().mode : 0;
  if (sliceMode != 0) {
    // With a sliced tile, the screen never shrinks below its current size. m_ptFitExtra.x is added
    // when the slice mode's lowest bit is set, else m_ptFitExtra.y. Example: width 200, box right
    // 220 and extra x 10 ask the tile for 230.
    const int32_t width = box.right > GetWidth() ? box.right : GetWidth();
    const int32_t height = box.bottom > GetHeight() ? box.bottom : GetHeight();
    const bool sideways = (sliceMode & 1) != 0;
    if (SizeToTile(sideways ? m_ptFitExtra.x + width : width, sideways ? height : m_ptFitExtra.y + height)) return;
  }
  // Without a tile that can size the screen, both axes together take the box's size. A single axis
  // instead runs its edge out to the box's far edge, which keeps the children's left or top
  // margin.
  if (horizontal && vertical) {
    m_rcWnd.right = m_rcWnd.left + (box.right - box.left);
    m_rcWnd.bottom = m_rcWnd.top + (box.bottom - box.top);
  } else if (horizontal) {
    m_rcWnd.right = m_rcWnd.left + box.right;
  } else if (vertical) {
    m_rcWnd.bottom = m_rcWnd.top + box.bottom;
  }
}
