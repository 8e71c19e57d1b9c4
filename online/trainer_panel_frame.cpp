// The shared frame of the trainer-box panels: see trainer_panel_frame.h.
#include "online/trainer_panel_frame.h"

#include <algorithm>

#include "app/extra_menu.h"
#include "gui/controls/button.h"
#include "gui/controls/check_box.h"
#include "gui/controls/image.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"
#include "resources/ini_parser.h"

namespace {

// Placement for an item that follows a valid anchor. Items without an anchor get placement 0
// instead.
constexpr uint32_t kPlaceBelowWithGap = CE_PLACE_BELOW | CE_PLACE_KEEP_OFFSET;
constexpr uint32_t kLabelFlags = 0x30000;
constexpr uint32_t kCheckBoxFlags = 0x20002;

// A control loaded from its section as a child of the scroller, then made an
// item placed below the anchor; discarded when it cannot be made.
template <typename Control>
Control* LoadItem(CeScrollWnd* scroller, const char* sectionName, int32_t id, uint32_t flags, CeWnd* anchor) {
  // The section is looked up before the scroller is checked. A missing scroller or a missing
  // section both return null before anything is allocated, so the scroller gains nothing.
  const SIniSectionInfo* section = FindShellSection(sectionName);
  if (scroller == nullptr || section == nullptr) return nullptr;
  auto* control = new Control();
  // A non-zero result from LoadLayout counts as failure. The control is destroyed if it already
  // became a window, then freed, so no half-made child is left in the scroller.
  if (control->LoadLayout(id, nullptr, scroller, flags, section) != 0) {
    if (IsValidWnd(control)) control->Destroy(0);
    delete control;
    return nullptr;
  }
  // With no valid anchor, placement 0 keeps the control where its layout section put it.
  scroller->AddItem(control, IsValidWnd(anchor) ? kPlaceBelowWithGap : 0, anchor);
  return control;
}

}  // namespace

// Returns null when the shell has no layout set or no name is given, so callers need only one null
// check.
const SIniSectionInfo* FindShellSection(const char* name) {
  CeIniParser* layout = GetShell().GetShellLayout();
  return layout != nullptr && name != nullptr ? layout->FindSection(name) : nullptr;
}

// Only the pointer is kept, so the section name must outlive the panel: Create reads it later. The
// panel sits on the trainer's top layer and never takes focus.
CTrainerPanelFrame::CTrainerPanelFrame(const char* sectionName) : m_pszSectionName(sectionName) {
  m_nLayer = CE_LAYER_TRAINER_TOP;
  m_bFocusable = 0;
}

CTrainerPanelFrame::~CTrainerPanelFrame() = default;

int32_t CTrainerPanelFrame::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  int32_t result = 0;
  // CreatePanelWindow reports its outcome through `result`. The section it returns is the one the
  // Add calls and Section() rely on.
  m_pSection = CreatePanelWindow(*this, id, rect, parent, flags, m_pszSectionName, &result);
  return result;
}

// Empties the control list and the reference window. AdjustLayout then returns at once until a new
// reference is set.
void CTrainerPanelFrame::ClearControlList() {
  m_Controls.clear();
  m_pReference = nullptr;
}

CeText* CTrainerPanelFrame::AddText(CeScrollWnd* scroller, const char* section, int32_t id, uint32_t flags,
                                    CeWnd* anchor) {
  return LoadItem<CeText>(scroller, section, id, flags, anchor);
}

CeImage* CTrainerPanelFrame::AddImage(CeScrollWnd* scroller, const char* section, int32_t id, uint32_t flags,
                                      CeWnd* anchor) {
  return LoadItem<CeImage>(scroller, section, id, flags, anchor);
}

CeButton* CTrainerPanelFrame::AddButton(CeScrollWnd* scroller, const char* section, int32_t id, uint32_t flags,
                                        CeWnd* anchor) {
  CeButton* button = LoadItem<CeButton>(scroller, section, id, flags, anchor);
  // The panel becomes the button's notify target, so its events reach this panel.
  if (button != nullptr) button->m_pNotify = this;
  return button;
}

CeCheckBox* CTrainerPanelFrame::AddCheckBox(CeScrollWnd* scroller, const char* section, int32_t id, uint32_t flags,
                                            CeWnd* anchor) {
  CeCheckBox* box = LoadItem<CeCheckBox>(scroller, section, id, flags, anchor);
  if (box != nullptr) box->m_pNotify = this;
  return box;
}

CeCheckBox* CTrainerPanelFrame::AddLabelledCheckBox(CeScrollWnd* scroller, const char* labelSection, int32_t labelId,
                                                    const char* boxSection, int32_t boxId, CeWnd* anchor,
                                                    CeText** label, const CString* text) {
  // The caption and the box share the same anchor, so both are first placed below it with their
  // own layout gaps.
  CeText* caption = AddText(scroller, labelSection, labelId, kLabelFlags, anchor);
  // Set before the caption is centred on the box: its height follows the
  // text, and grows from the top.
  if (caption != nullptr && text != nullptr) caption->SetText(*text);
  CeCheckBox* box = AddCheckBox(scroller, boxSection, boxId, kCheckBoxFlags, anchor);
  if (box != nullptr) {
    if (caption != nullptr) {
      // This is the caption's gap below the anchor as placed. For example, anchor bottom 100 and
      // caption top 108 give 8. Without a valid anchor it is the caption's top itself. After
      // centring on the box, the caption is moved down by this amount.
      const int32_t layoutTop = caption->m_rcWnd.top - (IsValidWnd(anchor) ? anchor->m_rcWnd.bottom : 0);
      box->SetTextWnd(caption);
      caption->CenterWindow(box, 1);
      caption->OffsetWindow(0, layoutTop);
    }
    // The box joins the list even when its caption failed, and always ahead of the caption.
    AddToControlList(box);
  }
  if (caption != nullptr) AddToControlList(caption);
  // `label` receives null when the caption could not be made, so callers must check it.
  if (label != nullptr) *label = caption;
  return box;
}

void CTrainerPanelFrame::FitToChildren(CeScrollWnd* scroller) { ::FitToChildren(this, scroller); }

// The first pass finds the largest width and height, and the second applies them. For example,
// 80x30 and 100x24 both become 100x30. Invalid entries take no part in either pass.
void CTrainerPanelFrame::EqualizeButtonSizes(const std::vector<CeButton*>& buttons, CeWnd* center) {
  int32_t width = 0;
  int32_t height = 0;
  for (CeButton* button : buttons) {
    if (!IsValidWnd(button)) continue;
    width = std::max(width, button->GetWidth());
    height = std::max(height, button->GetHeight());
  }
  for (CeButton* button : buttons) {
    if (!IsValidWnd(button)) continue;
    // A button without a three-slice picture cannot stretch by itself: its
    // rectangle takes the size all the same, so the column stays even.
    button->Resize(width, height);
    // The rectangle is set directly only when Resize left the button at another size. Its left and
    // top are kept.
    if (button->GetWidth() != width || button->GetHeight() != height) {
      efcRect r{button->m_rcWnd.left, button->m_rcWnd.top, button->m_rcWnd.left + width,
                button->m_rcWnd.top + height};
      button->SetWindowRect(&r);
    }
    if (IsValidWnd(center)) button->CenterWindow(center, -1);
  }
}

// Nothing moves without a reference window.
void CTrainerPanelFrame::AdjustLayout() {
  CeWnd* reference = GetReferenceWnd();
  if (reference == nullptr) return;
  int32_t before = reference->m_rcWnd.left;
  reference->CenterWindow(nullptr, -1);
  // For example, a reference whose left goes from 10 to 40 gives dx 30, and every live control in
  // the list then moves 30 to the right.
  int32_t dx = reference->m_rcWnd.left - before;
  // With no shift, the controls stay and OnLayoutShift is not called.
  if (dx == 0) return;
  for (const CeWndPtr<CeWnd>& control : m_Controls) {
    if (CeWnd* wnd = control.Get()) wnd->OffsetWindow(dx, 0);
  }
  OnLayoutShift(dx);
}
