// The scrolling list's items: placing and building them, the scroll ranges,
// the visible items and the keyboard focus among them, the messages of items,
// arrow buttons and bars, and painting. The motion itself is in
// scroll_motion.cpp.
#include "gui/controls/scroll_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/result_codes.h"
#include "foundation/system.h"
#include "gui/controls/button.h"
#include "gui/controls/control_support.h"
#include "gui/controls/image.h"
#include "gui/controls/text.h"
#include "gui/focus_look.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "resources/localizer.h"
#include "resources/sound.h"

namespace {

// Union where an empty side leaves the other.
efcRect UnionRect(const efcRect& a, const efcRect& b) {
  if (IsEmptyRect(a)) return IsEmptyRect(b) ? efcRect{} : b;
  if (IsEmptyRect(b)) return a;
  return efcRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

int32_t ListIsScrollable(CeWnd* wnd) {
  if (!IsValidWnd(wnd) || wnd->m_nClassType != CE_TYPE_SCROLLWND) return 0;
  return static_cast<CeScrollWnd*>(wnd)->IsScrollable() ? 1 : 0;
}

std::string ItemKey(int32_t index, const char* suffix) {
  return std::to_string(index) + "_" + suffix;
}

// Whether an item's flag letters let it be built on this platform ('a' is
// judged later, once the replacers have run).
bool FlagsAllowItem(const char* flags) {
  if (flags == nullptr) return true;
  auto has = [flags](char c) { return std::strchr(flags, c) != nullptr; };
  if (has('s') && !has('p')) return false;
  const bool w = has('w');
  const bool six = has('6');
  const bool i = has('i');
  if (!(w || six || i) || (w && six && i)) return true;
  static constexpr char kPlatformLetters[] = {'w', '6', 'i', 'm'};
  const int32_t kind = std::clamp(g_nPlatformKind, 0, 3);
  return has(kPlatformLetters[kind]);
}

uint32_t TextStyleOfAlignment(int32_t alignment) {
  if (alignment == 1) return CE_ALIGN_LEFT;
  if (alignment == 2) return CE_ALIGN_RIGHT;
  return CE_ALIGN_CENTER;
}

}  // namespace

CeScrollWnd::CeScrollWnd() {
  m_nClassType = CE_TYPE_SCROLLWND;
  m_gesture.m_pOwner = this;
  // The pen routing asks lists whether they scroll through this hook.
  SetScrollableCheck(ListIsScrollable);
}

CeScrollWnd::~CeScrollWnd() {
  FreeItemSound();
  if (IsValidWnd(this)) RemoveAllItems((m_dwCreateFlags & CE_SW_KEEP_ITEMS) ? 0 : 1);
  if (GetStylusTarget() == this) SetStylusTarget(nullptr);
  m_gesture.Reset();
}

int32_t CeScrollWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  efcRect place = rect;
  ResolveRelativeRect(place, parent);
  int32_t result = CeWnd::Create(id, place, parent, flags);
  if (flags & CE_SW_PEN_DRAG) m_nStylusMode = -1;
  m_bTransparent = 1;
  return result;
}

int32_t CeScrollWnd::Create(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  return Create(id, rect != nullptr ? *rect : efcRect{}, parent, flags);
}

// ---------------------------------------------------------------------------
// Items

bool CeScrollWnd::IsItem(CeWnd* wnd) const {
  if (wnd == nullptr) return false;
  for (int32_t i = 0; i < m_arrScrollItems.GetSize(); ++i) {
    if (m_arrScrollItems[i] == wnd) return true;
  }
  return false;
}

bool CeScrollWnd::IsVisibleItem(CeWnd* wnd) const {
  if (wnd == nullptr) return false;
  for (int32_t i = 0; i < m_arrVisible.GetSize(); ++i) {
    if (m_arrVisible[i] == wnd) return true;
  }
  return false;
}

int32_t CeScrollWnd::AddItem(CeWnd* item, uint32_t placeFlags, CeWnd* anchor) {
  if (item == nullptr || !IsValidWnd(item)) return 512;
  if (IsItem(item)) return 0;
  if (IsValidWnd(item->m_pParent) && item->m_pParent != this) item->m_pParent->RemoveChild(item);
  item->m_pParent = this;
  if (IsValidWnd(anchor)) {
    const efcRect a = anchor->m_rcWnd;
    efcRect r = item->m_rcWnd;
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    const bool keepOffset = (placeFlags & CE_PLACE_KEEP_OFFSET) != 0;
    if (placeFlags & CE_PLACE_LEFT_OF) {
      r.left = a.left - w;
    } else if (placeFlags & CE_PLACE_RIGHT_OF) {
      r.left = a.right + (keepOffset ? r.left : 0);
    }
    if (placeFlags & CE_PLACE_ABOVE) {
      r.top = a.top - h;
    } else if (placeFlags & CE_PLACE_BELOW) {
      r.top = a.bottom + (keepOffset ? r.top : 0);
    }
    r.right = r.left + w;
    r.bottom = r.top + h;
    item->SetWindowRect(&r);
  }
  m_rcContent = UnionRect(m_rcContent, item->m_rcWnd);
  m_arrScrollItems.SetAtGrow(m_arrScrollItems.GetSize(), item);
  AddChild(item);
  return 0;
}

int32_t CeScrollWnd::AddReplacer(const wchar_t* from, const wchar_t* to, int32_t type) {
  if (from == nullptr || to == nullptr) return CE_E_FAIL;
  SScrollReplacer replacer;
  replacer.from = from;
  replacer.to = to;
  replacer.type = type;
  m_arrReplacers.push_back(replacer);
  return 0;
}

int32_t CeScrollWnd::RemoveAllItems(int32_t destroy) {
  for (int32_t i = 0; i < m_arrScrollItems.GetSize(); ++i) {
    CeWnd* item = m_arrScrollItems[i];
    if (!IsValidWnd(item)) continue;
    RemoveChild(item);
    if (destroy && !(item->m_dwCreateFlags & CE_SW_ITEM_KEEP)) {
      ::Destroy(item, 1);
    } else if (item->m_pParent == this) {
      item->m_pParent = nullptr;
    }
  }
  m_arrScrollItems.SetSize(0, -1);
  m_arrVisible.SetSize(0, -1);
  m_rcContent = efcRect{};
  m_siH.pos = 0;
  m_siV.pos = 0;
  m_ptApplied = efcPoint{};
  m_ptRequest.y = 0;
  m_gesture.Reset();
  SendMessage(m_apBar[1], CEM_SET_SCROLL_POS, nullptr, m_dwId);
  SendMessage(m_apBar[0], CEM_SET_SCROLL_POS, nullptr, m_dwId);
  return 0;
}

int32_t CeScrollWnd::LoadItems(const SIniSectionInfo* section, int32_t clear) {
  if (clear) RemoveAllItems(1);
  m_nLoadedItems = 0;
  if (section == nullptr) return CE_E_FAIL;

  int32_t top = 0;
  for (int32_t i = m_arrScrollItems.GetSize() - 1; i >= 0 && !clear; --i) {
    if (IsValidWnd(m_arrScrollItems[i])) {
      top = m_arrScrollItems[i]->m_rcWnd.bottom;
      break;
    }
  }
  const bool translate = !section->GetBool("no_loc_mode", 0);
  const bool wrap = section->GetBool("word_wrap", 0) != 0;
  const int32_t width = GetWidth();

  for (const int32_t index : LayoutItemNumbers(section, {"item_count", "", "_type"})) {
    int32_t type[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const std::string typeKey = ItemKey(index, "type");
    if (!section->GetInt8(typeKey.c_str(), type)) continue;
    const int32_t kind = type[0];
    if (kind != 1 && kind != 2) {
      RefuseLayoutValue("CeScrollWnd::LoadItems()", section, typeKey.c_str(), "no kind of item: left out");
      continue;
    }
    const char* flags = section->GetValue(ItemKey(index, "flags").c_str());
    if (!FlagsAllowItem(flags)) continue;

    CString value;
    const std::string valueKey = ItemKey(index, "value");
    const int found = kind == 1 ? section->GetString(valueKey.c_str(), &value, translate ? 1 : 0)
                                : section->GetPlainString(valueKey.c_str(), &value);
    if (!found) {
      RefuseLayoutValue("CeScrollWnd::LoadItems()", section, valueKey.c_str(), "missing: the item is left out");
      continue;
    }
    CString link;
    section->GetPlainString(ItemKey(index, "link").c_str(), &link);

    int32_t fontCode = type[6];
    bool matched = false;
    for (const SScrollReplacer& replacer : m_arrReplacers) {
      bool changed = false;
      if (!value.IsEmpty() && value.Replace(replacer.from.GetString(), replacer.to.GetString()) > 0) {
        changed = true;
        LookupText(value);
      }
      if (!link.IsEmpty() && link.Replace(replacer.from.GetString(), replacer.to.GetString()) > 0) changed = true;
      if (changed) {
        matched = true;
        if (kind == 1 && replacer.type != -1) fontCode = replacer.type;
      }
    }
    if (flags != nullptr && std::strchr(flags, 'a') != nullptr && !matched) continue;

    if (kind == 1) {
      const int32_t alignment = type[1];
      const int32_t x = type[2];
      const int32_t gap = type[3];
      const int32_t itemWidth = type[4];
      const int32_t height = type[5];
      efcRect rect{x, top + gap, itemWidth < 0 ? width : x + itemWidth, top + gap + std::max(height, 0)};
      const int32_t id = CE_SW_FIRST_ITEM_ID + m_nLoadedItems;
      if (link.IsEmpty()) {
        auto* text = new CeText();
        uint32_t textFlags = (height <= 0 ? CE_TEXT_HEIGHT_FOLLOWS : 0) | (wrap ? CE_TEXT_WRAP : 0);
        text->Create(id, rect, this, textFlags, value.GetString(), fontCode, TextStyleOfAlignment(alignment), 0);
        AddItem(text, 0, nullptr);
        ++m_nLoadedItems;
        top = text->m_rcWnd.bottom;
        continue;
      }
      auto* button = new CeButton();
      const char* exSection = section->GetValue(ItemKey(index, "ex_section").c_str());
      int32_t made;
      if (exSection != nullptr) {
        made = button->LoadLayoutByName(id, nullptr, this, CE_BTN_SINGLE_SPRITE, exSection, section->parser);
        if (made == 0) {
          // The caption is the item's text, so the button's section made
          // none: its font comes from that section here.
          const SIniSectionInfo* own = section->parser != nullptr ? section->parser->FindSection(exSection) : nullptr;
          button->SetText(value.GetString(), own != nullptr ? own->GetInt("text_font", -1) : -1);
          const int32_t w = button->GetWidth();
          const int32_t h = button->GetHeight();
          efcRect placed{alignment == 3 ? width / 2 - w / 2 : x, top + gap, 0, 0};
          placed.right = placed.left + w;
          placed.bottom = placed.top + h;
          button->SetWindowRect(&placed);
        }
      } else {
        const uint32_t noImages[4] = {0, 0, 0, 0};
        made = button->Create(id, rect, this, 0, noImages, nullptr);
        if (made == 0) {
          button->m_aState[CE_BS_PRESSED].m_nCaptionDx = 1;
          button->m_aState[CE_BS_PRESSED].m_nCaptionDy = 0;
          button->SetText(value.GetString(), -1);
        }
      }
      if (made != 0) {
        ::Destroy(button, 1);
        continue;
      }
      button->m_strLink = link;
      AddItem(button, 0, nullptr);
      ++m_nLoadedItems;
      top = button->m_rcWnd.bottom;
      continue;
    }

    // An image: the value is its resource id.
    const std::string idText(value.GetMultiByte());
    const auto resId = static_cast<uint32_t>(std::strtol(idText.c_str(), nullptr, 10));
    if (resId == 0) {
      RefuseLayoutValue("CeScrollWnd::LoadItems()", section, valueKey.c_str(), "no picture: the item is left out");
      continue;
    }
    const int32_t x = type[1];
    const int32_t gap = type[2];
    efcRect rect{std::max(x, 0), top + gap, std::max(x, 0), top + gap};
    auto* image = new CeImage();
    image->Create(CE_SW_FIRST_ITEM_ID + m_nLoadedItems, rect, this, CE_WF_TRANSPARENT, resId, 10);
    image->SetAnimation(1, type[4], type[3], type[5], -1);
    if (x < 0) {
      const int32_t w = image->GetWidth();
      efcRect centred = image->m_rcWnd;
      centred.left = width / 2 - w / 2;
      centred.right = centred.left + w;
      image->SetWindowRect(&centred);
    }
    AddItem(image, 0, nullptr);
    ++m_nLoadedItems;
    if (!link.IsEmpty()) {
      auto* button = new CeButton();
      const uint32_t noImages[4] = {0, 0, 0, 0};
      if (button->Create(CE_SW_FIRST_ITEM_ID + m_nLoadedItems, image->m_rcWnd, this, 0, noImages, nullptr) == 0) {
        button->m_strLink = link;
        AddItem(button, 0, nullptr);
        ++m_nLoadedItems;
      } else {
        ::Destroy(button, 1);
      }
    }
    top = image->m_rcWnd.bottom;
  }
  RecalcLayout(1, 1);
  return 0;
}

CeWnd* CeScrollWnd::FindItemById(int32_t id) const {
  for (int32_t i = 0; i < m_arrScrollItems.GetSize(); ++i) {
    CeWnd* item = m_arrScrollItems[i];
    if (IsValidWnd(item) && item->m_dwId == id) return item;
  }
  return nullptr;
}

bool CeScrollWnd::HasFocusableItem() const {
  for (int32_t i = 0; i < m_arrScrollItems.GetSize(); ++i) {
    CeWnd* item = m_arrScrollItems[i];
    if (IsValidWnd(item) && item->IsFocusable()) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Ranges and settings

int32_t CeScrollWnd::RecalcLayout(int32_t keepPosition, int32_t remeasure) {
  if (remeasure) {
    m_rcContent = efcRect{};
    int64_t sumWidth = 0;
    int64_t sumHeight = 0;
    int32_t count = 0;
    for (int32_t i = 0; i < m_arrScrollItems.GetSize(); ++i) {
      CeWnd* item = m_arrScrollItems[i];
      if (!IsValidWnd(item)) continue;
      m_rcContent = UnionRect(m_rcContent, item->m_rcWnd);
      sumWidth += std::abs(item->GetWidth());
      sumHeight += std::abs(item->GetHeight());
      ++count;
    }
    m_nAverageWidth = count > 0 ? static_cast<int32_t>(sumWidth / count) : 0;
    m_nAverageHeight = count > 0 ? static_cast<int32_t>(sumHeight / count) : 0;
  }
  m_siH.pos = 0;
  m_siH.page = m_nAverageWidth > 0 ? GetWidth() : 1;
  m_siH.min = 0;
  m_siH.total = m_rcContent.right;
  m_siH.max = m_siH.total - m_siH.page >= 2 ? m_siH.total - m_siH.page : 0;

  m_siV.pos = 0;
  m_siV.page = m_nAverageHeight > 0 ? GetHeight() : 1;
  m_siV.min = 0;
  m_siV.total = m_rcContent.bottom;
  const int32_t d = m_siV.total - m_siV.page;
  // Ten pixels of room below the last item, unless the overhang is tiny.
  m_siV.max = d < 2 ? 0 : (d <= 5 ? d : d + 10);

  m_bFocusable = (HasFocusableItem() || CanScroll(0)) ? 1 : 0;
  if (!keepPosition && (m_rcContent.right > 0 || m_rcContent.bottom > 0)) RequestScroll(0, 0);
  SendMessage(m_apBar[0], CEM_SET_SCROLL_INFO, &m_siV, m_dwId);
  SendMessage(m_apBar[1], CEM_SET_SCROLL_INFO, &m_siH, m_dwId);
  MarkArrowsAtEnds();
  return 0;
}

bool CeScrollWnd::CanScroll(int32_t axis) const {
  if (axis == 0) return GetHeight() + 1 < m_siV.total;
  if (axis == 1) return GetWidth() + 1 < m_siH.total;
  return false;
}

void CeScrollWnd::SetArrowButton(int32_t index, int32_t id) {
  if (index >= 0 && index < 4) m_aArrowId[index] = id;
  MarkArrowsAtEnds();
}

void CeScrollWnd::AttachScrollBar(int32_t axis, uint32_t id, CeWnd* bar) {
  if (axis != 0 && axis != 1) return;
  m_aBarId[axis] = id;
  m_apBar[axis] = bar;
}

SScrollInfo* CeScrollWnd::GetScrollInfo(int32_t axis) {
  if (axis == 0) return &m_siV;
  if (axis == 1) return &m_siH;
  return nullptr;
}

void CeScrollWnd::SetScrollSpeed(int32_t axis, int32_t firstStep, int32_t fastStep, int32_t frames,
                                 int32_t maxFrames) {
  if (axis != 0 && axis != 1) return;
  SScrollSpeed& speed = axis == 0 ? m_speedV : m_speedH;
  speed = SScrollSpeed{firstStep, fastStep, frames, maxFrames};
  ResetHoldCounters(axis);
}

void CeScrollWnd::SetItemSound(uint32_t resId, int32_t volume) {
  if (resId == 0) return;
  if (m_pItemSound && m_pItemSound->GetId() == resId) return;
  FreeItemSound();
  m_pItemSound = std::make_unique<CePlaySound>();
  m_pItemSound->Load(resId, 0);
  m_pItemSound->SetVolume(volume);
  m_nItemSoundVolume = volume;
}

void CeScrollWnd::FreeItemSound() { m_pItemSound.reset(); }

void CeScrollWnd::SetSelectionFrame(const efcRect& rect, int32_t thickness, ECOLOR color) {
  m_rcSelFrame = rect;
  m_nSelThickness = thickness;
  m_clrSelFrame = color;
  if (IsEmptyRect(rect)) {
    m_dwCreateFlags &= ~CE_WF_PAINT_AFTER;
  } else {
    m_dwCreateFlags |= CE_WF_PAINT_AFTER;
  }
}

// ---------------------------------------------------------------------------
// Visible items and the focus

void CeScrollWnd::UpdateVisibleItems() {
  m_arrVisible.SetSize(0, -1);
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  for (int32_t i = 0; i < m_arrScrollItems.GetSize(); ++i) {
    CeWnd* item = m_arrScrollItems[i];
    if (!IsValidWnd(item) || !item->IsFocusable()) continue;
    const efcRect& r = item->m_rcWnd;
    if (IsEmptyRect(r) || r.left >= width || r.right <= 0 || r.top < 0 || r.bottom > height) continue;
    m_arrVisible.SetAtGrow(m_arrVisible.GetSize(), item);
  }
  if (m_arrVisible.GetSize() == 0 || GetActiveWnd() != this) return;
  CeWnd* focus = GetFocusWnd();
  if (focus != nullptr && focus == m_pStandIn) {
    // Holding the focus for the owner's row while it was out of view: back
    // to it once it shows again.
    CeWnd* answer = nullptr;
    NotifyOwner(CEM_QUERY_FOCUS_ITEM, this, reinterpret_cast<intptr_t>(&answer));
    if (answer != focus && IsVisibleItem(answer) && SetFocus(answer) != 0) {
      m_pStandIn = nullptr;
      return;
    }
  }
  if (IsVisibleItem(focus)) return;
  // Half way through a keyed scroll the row the key chose is still partly
  // out of view; handing the focus to another row now would undo the key.
  if (focus != nullptr && focus == m_pKeyTarget && IsItem(focus) && (m_bScrollRequested || m_bOffsetPending)) return;
  CeWnd* const row = m_pRowOnTake.Get();
  m_pRowOnTake = nullptr;
  if (IsVisibleItem(row) && SetFocus(row) != 0) return;
  CeWnd* answer = nullptr;
  NotifyOwner(CEM_QUERY_FOCUS_ITEM, this, reinterpret_cast<intptr_t>(&answer));
  // A row not laid out yet (a list built again while hidden) is no row out
  // of view: it takes the focus as it did before.
  if (IsValidWnd(answer) && (IsVisibleItem(answer) || !IsItem(answer) || IsEmptyRect(answer->m_rcWnd))) {
    SetFocus(answer);
    return;
  }
  if (IsValidWnd(answer)) {
    // The owner's row (its choice) went out of view under the pen: the row
    // in view nearest to it holds the focus, so that the look shows where
    // the next key acts, and the choice stays, since nothing is reported.
    const bool above = answer->m_rcWnd.top < 0;
    const int32_t count = m_arrVisible.GetSize();
    for (int32_t k = 0; k < count; ++k) {
      CeWnd* item = m_arrVisible[above ? k : count - 1 - k];
      if (IsValidWnd(item) && SetFocus(item) != 0) {
        m_pStandIn = item;
        return;
      }
    }
  }
  SetFocus(nullptr);
  // A key's walk into the list says which end it enters at. The owner's tab
  // positions only tell it when the owner made the move: a walk among the
  // list's siblings (a box's buttons) leaves them as an earlier move set them.
  const int32_t step = GetFocusStep();
  const bool backwards = step != 0 ? step < 0
                                   : IsValidWnd(m_pTabOwner) && m_pTabOwner->m_nTabPos >= 0 &&
                                         m_pTabOwner->m_nPrevTabPos >= 0 &&
                                         m_pTabOwner->m_nTabPos < m_pTabOwner->m_nPrevTabPos;
  FocusFirstAccepting(backwards);
}

bool CeScrollWnd::FocusFirstAccepting(bool fromLast) {
  const int32_t count = m_arrVisible.GetSize();
  for (int32_t k = 0; k < count; ++k) {
    CeWnd* item = m_arrVisible[fromLast ? count - 1 - k : k];
    if (IsValidWnd(item) && SetFocus(item) != 0) {
      NotifyOwner(CEM_ITEM_FOCUSED, item, item->m_dwId);
      return true;
    }
  }
  return false;
}

bool CeScrollWnd::FocusNeighbour(int32_t step) {
  CeWnd* focus = GetFocusWnd();
  int32_t at = -1;
  for (int32_t i = 0; i < m_arrVisible.GetSize(); ++i) {
    if (m_arrVisible[i] == focus) at = i;
  }
  if (at < 0) return false;
  for (int32_t i = at + step; i >= 0 && i < m_arrVisible.GetSize(); i += step) {
    CeWnd* item = m_arrVisible[i];
    if (IsValidWnd(item) && SetFocus(item) != 0) {
      NotifyOwner(CEM_ITEM_FOCUSED, item, item->m_dwId);
      return true;
    }
  }
  if (IsValidWnd(focus)) SetFocus(focus);
  return false;
}

bool CeScrollWnd::FocusNextBeyondView(int32_t step) {
  CeWnd* focus = GetFocusWnd();
  const int32_t count = m_arrScrollItems.GetSize();
  int32_t at = -1;
  for (int32_t i = 0; i < count; ++i) {
    if (m_arrScrollItems[i] == focus) at = i;
  }
  if (at < 0 || !IsValidWnd(focus)) return false;
  // Where the view will stand once a scroll already under way ends: quick
  // presses each move one row on from there.
  const int32_t base = m_bScrollRequested ? m_ptRequest.y : m_siV.pos;
  const int32_t height = GetHeight();
  const efcRect from = focus->m_rcWnd;
  for (int32_t i = at + step; i >= 0 && i < count; i += step) {
    CeWnd* item = m_arrScrollItems[i];
    if (!IsValidWnd(item) || !item->IsFocusable() || IsEmptyRect(item->m_rcWnd)) continue;
    const efcRect& r = item->m_rcWnd;
    // A next row far away (a link below a long text) is reached by scrolling
    // through the text, not by jumping over it.
    const int32_t gap = step > 0 ? r.top - from.bottom : from.top - r.bottom;
    if (gap >= height / 2) return false;
    // Items stand where the last painted offset put them.
    const int32_t top = r.top + m_ptApplied.y;
    const int32_t bottom = r.bottom + m_ptApplied.y;
    int32_t target = base;
    if (step > 0 && bottom > base + height) target = bottom - height;
    if (step < 0 && top < base) target = top;
    target = std::clamp(target, m_siV.min, std::max(m_siV.min, m_siV.max));
    if (SetFocus(item) == 0) continue;
    m_pKeyTarget = item;
    StopAllHolds();
    if (target != base || m_bScrollRequested) RequestScroll(m_bScrollRequested ? m_ptRequest.x : m_siH.pos, target);
    NotifyOwner(CEM_ITEM_FOCUSED, item, item->m_dwId);
    return true;
  }
  return false;
}

void CeScrollWnd::HandToTabOrder(int32_t code) {
  CeWnd* owner = m_pTabOwner.Get() != nullptr ? m_pTabOwner.Get() : GetActiveWnd();
  if (!IsValidWnd(owner) || owner == this) return;
  // The focused row is where the walk leaves from; with nothing that way
  // the row keeps the focus.
  const CeWndRef from(IsItem(GetFocusWnd()) ? GetFocusWnd() : this);
  if (owner->FindNavigationTarget(code, from.Get()) == nullptr) return;
  if (GetActiveWnd() == this) {
    // The list takes the focus itself, so that it no longer holds the keys;
    // taking it must not make the list the active window again.
    ActivatePrevious();
    m_bHandingOver = 1;
    SetFocus(this);
    m_bHandingOver = 0;
  }
  owner->NavigateByKey(code, from.Get() != nullptr ? from.Get() : this);
}

int32_t CeScrollWnd::OnKeyDown(int32_t code) {
  // The focus went on elsewhere (a box's button) while the list stayed the
  // active window: the list holds no keys then. It hands the activity back
  // and the owner's rule moves on from the focus.
  CeWnd* focus = GetFocusWnd();
  CeWnd* owner = m_pTabOwner.Get();
  if (GetActiveWnd() == this && focus != nullptr && focus != this && !IsItem(focus) && owner != nullptr) {
    const CeWndRef kept(focus);
    ActivatePrevious();
    if (kept.Get() != nullptr) SetFocus(kept.Get());
    return owner->NavigateByKey(code);
  }
  switch (code) {
    case CE_KEY_UP:
    case CE_KEY_DOWN: {
      const bool up = code == CE_KEY_UP;
      if (GetActiveWnd() == this) {
        if (IsVisibleItem(GetFocusWnd()) && FocusNeighbour(up ? -1 : 1)) return CE_KEY_TAKEN;
        if (FocusNextBeyondView(up ? -1 : 1)) return CE_KEY_TAKEN;
        CeWnd* end = nullptr;
        for (int32_t i = 0; i < m_arrScrollItems.GetSize(); ++i) {
          CeWnd* item = m_arrScrollItems[up ? i : m_arrScrollItems.GetSize() - 1 - i];
          if (IsValidWnd(item)) {
            end = item;
            break;
          }
        }
        if (end != nullptr) {
          const efcRect& r = end->m_rcWnd;
          const int32_t edge = up ? r.top : r.bottom;
          // The list's end is in view: the arrow leaves the list.
          if (r.left >= 0 && r.left <= GetWidth() && edge >= 0 && edge <= GetHeight()) {
            HandToTabOrder(code);
            return CE_KEY_TAKEN;
          }
        }
      }
      StartHold(up ? 0 : 1);
      return CE_KEY_TAKEN;
    }
    case CE_KEY_LEFT:
    case CE_KEY_RIGHT:
    case CE_KEY_NEXT_AREA:
    case CE_KEY_PREVIOUS_AREA: {
      // The list hears the keys before its items: an item that uses Left and
      // Right itself (a volume scale) has them first.
      if (IsArrowKey(code) && GetActiveWnd() == this && IsVisibleItem(focus) && focus->OnKeyDown(code) != 0) {
        return CE_KEY_TAKEN;
      }
      HandToTabOrder(code);
      return CE_KEY_TAKEN;
    }
    default:
      return CE_KEY_NOT_TAKEN;
  }
}

int32_t CeScrollWnd::OnKeyUp(int32_t code) {
  if (code == CE_KEY_UP || code == CE_KEY_DOWN) {
    StopHold(code == CE_KEY_UP ? 0 : 1);
    return CE_KEY_TAKEN;
  }
  return CE_KEY_NOT_TAKEN;
}

int32_t CeScrollWnd::OnSetFocus() {
  if (m_bHandingOver) return 1;
  m_pTabOwner = FindTabOwner(this);
  const CeWndRef self(this);
  Activate(this);
  UpdateVisibleItems();
  m_pRowOnTake = nullptr;
  StopAllHolds();
  // Activating cleared the focus. A list whose rows took none (a text read
  // by scrolling) holds it itself, so that the keys it hears and the frame
  // it shows are the focus's.
  if (self.Get() != nullptr && GetFocusWnd() == nullptr && GetActiveWnd() == this) {
    m_bHandingOver = 1;
    SetFocus(this);
    m_bHandingOver = 0;
  }
  return 1;
}

bool CeScrollWnd::TakeFocusFor(CeWnd* row) {
  if (GetActiveWnd() == this) ActivatePrevious();
  CeWnd* active = GetActiveWnd();
  if (active == nullptr) return false;
  const CeWndRef target(row);
  m_pRowOnTake = row;
  if (active->FocusTabStop(this, 1) == 0) SetFocus(this);
  if (target.Get() != nullptr && GetFocusWnd() != target.Get()) SetFocus(target.Get());
  return true;
}

int32_t CeScrollWnd::ScrollToItem(int32_t id, int32_t partialAllowed, int32_t align) {
  CeWnd* item = FindItemById(id);
  if (item == nullptr) return 0;
  const efcRect& r = item->m_rcWnd;
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  const bool overlaps = !IsEmptyRect(r) && r.left < width && r.right > 0 && r.top < height && r.bottom > 0;
  const bool inside = r.top >= 0 && r.bottom <= height;
  if (overlaps && (partialAllowed || inside)) return 1;
  // Items stand where the last painted offset put them, which a scroll step
  // not yet painted has left behind.
  const int32_t y = align <= 0 ? m_ptApplied.y + r.top : m_ptApplied.y + r.bottom - height;
  RequestScroll(m_ptRequest.x, y);
  return 1;
}

// ---------------------------------------------------------------------------
// Messages

int32_t CeScrollWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  CeWnd* from = static_cast<CeWnd*>(p);
  switch (message) {
    case CEM_SHOW:
      return CeWnd::ProcessMessage(message, p, n);
    case CEM_COMMAND:
      if (n >= CE_SW_FIRST_ITEM_ID && n <= CE_SW_FIRST_ITEM_ID + m_nLoadedItems && IsValidWnd(from)) {
        if (!from->m_strLink.IsEmpty()) {
          const std::string link(from->m_strLink.GetMultiByte());
          NotifyOwner(CEM_LINK, from, reinterpret_cast<intptr_t>(link.c_str()));
        }
        return 0;
      }
      break;
    case CEM_PRESSED:
      for (int32_t i = 0; i < 4; ++i) {
        if (m_aArrowId[i] != 0 && m_aArrowId[i] == n) {
          PressArrow(i, from);
          return 0;
        }
      }
      if (IsValidWnd(from) && from->m_dwId == n && IsItem(from) && m_pItemSound) {
        const bool ownSound =
            from->m_nClassType == CE_TYPE_BUTTON && static_cast<CeButton*>(from)->m_sndPress.IsLoaded();
        if (!ownSound) {
          m_pItemSound->Play(1, 64);
          return 0;
        }
      }
      break;
    case CEM_RELEASED:
      for (int32_t i = 0; i < 4; ++i) {
        if (m_aArrowId[i] != 0 && m_aArrowId[i] == n) {
          LetGoOfArrow(i);
          return 0;
        }
      }
      break;
    case CEM_SLIDER_POS:
    case CEM_SCROLL_POS: {
      const auto pos = static_cast<int32_t>(reinterpret_cast<intptr_t>(p));
      if (m_apBar[0] != nullptr && static_cast<intptr_t>(m_aBarId[0]) == n) {
        StopAllHolds();
        RequestScroll(m_siH.pos, pos);
        return 0;
      }
      if (m_apBar[1] != nullptr && static_cast<intptr_t>(m_aBarId[1]) == n) {
        StopAllHolds();
        RequestScroll(pos, m_siV.pos);
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return PassToParent(message, p, n);
}

// ---------------------------------------------------------------------------
// Painting

void CeScrollWnd::Paint(E2DSurface*, int32_t, int32_t, int32_t) {
  if (!m_bOffsetPending) return;
  const int32_t dx = m_ptApplied.x - m_siH.pos;
  const int32_t dy = m_ptApplied.y - m_siV.pos;
  for (int32_t i = 0; i < m_arrScrollItems.GetSize(); ++i) {
    CeWnd* item = m_arrScrollItems[i];
    if (IsValidWnd(item)) item->OffsetWindow(dx, dy);
  }
  m_ptApplied = efcPoint{m_siH.pos, m_siV.pos};
  m_bOffsetPending = 0;
  UpdateVisibleItems();
}

void CeScrollWnd::PaintAfterChildren(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr || IsEmptyRect(m_rcSelFrame) || m_siV.min >= m_siV.max) return;
  // Only the focus shows it: a list left active while the focus went on (a
  // box's answer) would show a second look.
  if (!ShowsKeyFocus(this)) return;
  ERect saved;
  surface->GetClipRect(&saved);
  ERect clip = saved;
  if (IsValidWnd(m_pParent)) {
    const efcRect parent = m_pParent->GetScreenRect();
    clip = ERect{std::max(saved.left, parent.left), std::max(saved.top, parent.top),
                 std::min(saved.right, parent.right), std::min(saved.bottom, parent.bottom)};
  }
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  ReportFocusLook(this);
  surface->SetClipRect(&clip);
  for (int32_t i = 0; i < m_nSelThickness; ++i) {
    ERect frame{x + m_rcSelFrame.left + i, y + m_rcSelFrame.top + i, x + m_rcSelFrame.right - i,
                y + m_rcSelFrame.bottom - i};
    if (frame.right <= frame.left || frame.bottom <= frame.top) break;
    surface->DrawRect(&frame, m_clrSelFrame);
  }
  surface->SetClipRect(&saved);
}
