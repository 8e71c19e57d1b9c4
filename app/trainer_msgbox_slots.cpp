// What the trainer's box shows and how it answers: the four message slots
// callers prepare, the stack of shown entries, the panels built inside the
// scroller, the top bar's help button, and the answers to the Back and Next
// buttons and to text links.
#include <string>

#include "app/app_ids.h"
#include "app/extra_menu.h"
#include "app/shell.h"
#include "app/trainer_host.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/narrow_string.h"
#include "platform/debug.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "resources/localizer.h"

namespace {

void ResetSetting(STrainerButtonSetting& setting) { setting = STrainerButtonSetting(); }

// A message's buttons are part of what the player sees: whether a game's
// message offers Stop is told by them, not by the message's text.
void TraceButtons(const STrainerButtonSetting& back, const STrainerButtonSetting& next) {
  if (!ETraceEnabled()) return;
  auto caption = [](const STrainerButtonSetting& button) {
    return button.show ? CUtf8String(button.caption) : CUtf8String(L"-");
  };
  ETrace("buttons %s / %s", caption(back).c_str(), caption(next).c_str());
}

}  // namespace

int32_t EscapeSide(ETrainerButtonRole left, ETrainerButtonRole right) {
  if (left == ETrainerButtonRole::kForward && right == ETrainerButtonRole::kForward) return -1;
  return static_cast<int32_t>(right) > static_cast<int32_t>(left) ? 1 : 0;
}

STrainerButtonSetting TrainerButton(const wchar_t* captionKey, ETrainerButtonRole role, CeWnd* target,
                                    int32_t center) {
  STrainerButtonSetting setting;
  setting.caption = TranslateText(captionKey);
  setting.role = role;
  setting.show = 1;
  setting.target = target;
  setting.center = center;
  return setting;
}

STrainerPanelButtons CTrainerPanel::StateButtons(CeWnd*, const STrainerMsgSlot&) { return STrainerPanelButtons(); }

const STrainerMsgSlot* CTrainerMsgBox::GetSlot(int32_t slot) const { return IsSlot(slot) ? &m_aSlot[slot] : nullptr; }

int32_t CTrainerMsgBox::GetTopEntry() const {
  int32_t size = m_arrStack.GetSize();
  return size > 0 ? m_arrStack[size - 1] : -1;
}

void CTrainerMsgBox::CutStackToTop() {
  int32_t size = m_arrStack.GetSize();
  if (size > 1) m_arrStack.RemoveAt(0, size - 1);
}

CeWnd* CTrainerMsgBox::GetOptionsPanel() const { return m_pOptionsWnd.Get(); }

CeWnd* CTrainerMsgBox::GetPanelWindow() const { return m_pPanelWnd.Get(); }

void CTrainerMsgBox::EmptyScroller() {
  if (m_bScrollerMade) {
    m_Scroller.RemoveAllItems(1);
    m_Scroller.m_arrReplacers.clear();
  }
  // The scroller destroyed the panels (their windows go at the next tick).
  m_pOptions = nullptr;
  m_pOptionsWnd = nullptr;
  m_pPanel = nullptr;
  m_pPanelWnd = nullptr;
}

int32_t CTrainerMsgBox::HelpStateForSlot1() const {
  return m_aSlot[1].section != nullptr ? CE_BS_NORMAL : CE_BS_DISABLED;
}

void CTrainerMsgBox::UpdateHelpButton(int32_t state) {
  CTrainerWnd* trainer = GetTrainer();
  CeButton* help = trainer != nullptr ? trainer->TopWnd().GetHelpButton() : nullptr;
  if (help != nullptr && help->GetState() != CE_BS_PRESSED) help->SetState(state, 0);
}

void CTrainerMsgBox::ApplyHelpMode() {
  if (CTrainerWnd* trainer = GetTrainer()) trainer->TopWnd().SetHelpMode(m_aSlot[1].helpFlag == 1 ? 1 : 0);
}

// ---- slot setters ----

void CTrainerMsgBox::ClearMsg(int32_t slot) {
  if (!IsSlot(slot)) return;
  if (GetTopEntry() == slot) {
    RememberRefillFocus(slot);
    // A sliding box keeps showing its content until the slide ends.
    if (m_nDirection == 0) EmptyScroller();
    STrainerButtonSetting none;
    SetLeftButton(none);
    SetRightButton(none);
  }
  STrainerMsgSlot& s = m_aSlot[slot];
  s.replacers.clear();
  s.shown = 0;
  s.helpFlag = 0;
  ResetSetting(s.back);
  ResetSetting(s.next);
  s.focusMode = 1;
  s.value1 = 0;
  s.value2 = 0;
  s.section = nullptr;
  s.alternate = nullptr;
  s.effects.clear();
  for (int32_t i = m_arrStack.GetSize() - 1; i >= 0; --i) {
    if (m_arrStack[i] == slot) m_arrStack.RemoveAt(i);
  }
  UpdateHelpButton(HelpStateForSlot1());
  ApplyHelpMode();
}

void CTrainerMsgBox::SetMsgText(int32_t slot, const SIniSectionInfo* section, int32_t alternate) {
  STrainerMsgSlot* s = Slot(slot);
  if (s == nullptr) return;
  if (alternate) {
    s->alternate = section;
  } else {
    s->section = section;
  }
  UpdateHelpButton(slot == 1 && section != nullptr ? CE_BS_NORMAL : CE_BS_DISABLED);
}

void CTrainerMsgBox::SetMsgText(int32_t slot, CeIniParser* layout, const char* name) {
  const SIniSectionInfo* section = layout != nullptr && name != nullptr ? layout->FindSection(name) : nullptr;
  if (section == nullptr && name != nullptr) RefuseMissingSection("CTrainerMsgBox::SetMsgText()", layout, name);
  SetMsgText(slot, section, 0);
}

void CTrainerMsgBox::AddMsgParam(int32_t slot, const wchar_t* placeholder, const wchar_t* value, int32_t fontCode) {
  STrainerMsgSlot* s = Slot(slot);
  if (s == nullptr) return;
  SScrollReplacer replacer;
  replacer.from = placeholder != nullptr ? placeholder : L"";
  replacer.to = value != nullptr ? value : L"";
  replacer.type = fontCode;
  s->replacers.push_back(replacer);
}

void CTrainerMsgBox::ClearMsgReplacers(int32_t slot) {
  if (STrainerMsgSlot* s = Slot(slot)) s->replacers.clear();
}

void CTrainerMsgBox::AddMsgParamRecord(int32_t slot, const EFC_PARAM& record) {
  if (STrainerMsgSlot* s = Slot(slot)) s->effects.push_back(record);
}

void CTrainerMsgBox::ClearMsgParams(int32_t slot) {
  if (STrainerMsgSlot* s = Slot(slot)) s->effects.clear();
}

void CTrainerMsgBox::SetMsgValues(int32_t slot, intptr_t value1, intptr_t value2) {
  if (STrainerMsgSlot* s = Slot(slot)) {
    s->value1 = value1;
    s->value2 = value2;
  }
}

void CTrainerMsgBox::SetMsgHelpFlag(int32_t slot, int32_t flag) {
  STrainerMsgSlot* s = Slot(slot);
  if (s == nullptr) return;
  s->helpFlag = flag;
  ApplyHelpMode();
}

void CTrainerMsgBox::SetMsgOption(int32_t slot, int32_t focusMode) {
  if (STrainerMsgSlot* s = Slot(slot)) s->focusMode = focusMode;
}

void CTrainerMsgBox::SetMsgBackBtn(int32_t slot, int32_t show, CeWnd* target, const wchar_t* captionKey, intptr_t id,
                                   int32_t center, ETrainerButtonRole role) {
  STrainerMsgSlot* s = Slot(slot);
  if (s == nullptr) return;
  s->back.caption = TranslateText(captionKey != nullptr ? captionKey : L"Back");
  s->back.role = role;
  s->back.show = show;
  s->back.target = target;
  s->back.id = id;
  s->back.center = center;
}

void CTrainerMsgBox::SetMsgNextBtn(int32_t slot, int32_t show, CeWnd* target, const wchar_t* captionKey, intptr_t id,
                                   int32_t center, ETrainerButtonRole role) {
  STrainerMsgSlot* s = Slot(slot);
  if (s == nullptr) return;
  s->next.caption = TranslateText(captionKey != nullptr ? captionKey : L"Next");
  s->next.role = role;
  s->next.show = show;
  s->next.target = target;
  s->next.id = id;
  s->next.center = center;
}

bool CTrainerMsgBox::IsMsgEmpty(int32_t slot) const { return !IsSlot(slot) || m_aSlot[slot].section == nullptr; }

// ---- showing and hiding ----

bool CTrainerMsgBox::ShowPanel(int32_t kind, STrainerPanelButtons* stated) {
  CTrainerPanel* panel = nullptr;
  if (kind == TP_EX_MENU) {
    panel = new CExMenuWnd();
  } else if (TrainerPanelMaker maker = FindTrainerPanel(kind)) {
    panel = maker(kind);
  }
  if (panel == nullptr) {
    // Panels of profiles, options, results, awards and publishing come with
    // the parts of the program that own them; until then nothing is shown.
    std::string text = "trainer: panel " + std::to_string(kind) + " is not available; nothing shown\n";
    EDebugPrintUtf8(text.c_str());
    return false;
  }

  static const int32_t kPanelIds[] = {20103, 20076, 20133, 20136, 20057, 20106, 20112};
  CeWnd* wnd = panel->Window();
  bool added = false;
  auto discard = [&]() {
    if (added) {
      // The scroller owns the panel and whatever it built: they go with the
      // next tick.
      m_Scroller.RemoveAllItems(1);
      return;
    }
    if (IsValidWnd(wnd)) wnd->Destroy(0);
    delete panel;
  };
  if (kind != TP_OPTIONS) {
    m_pShownSection = nullptr;
    EmptyScroller();
  }
  bool made = m_bScrollerMade && wnd != nullptr &&
              wnd->Create(kPanelIds[-kind - 2], m_rcWnd, &m_Scroller, CE_WF_TOPMOST_HIT) == 0;
  if (kind == TP_OPTIONS) {
    // The options panel is made before the shown content is dropped: when it
    // cannot be made, the box stays as it is.
    if (!made) {
      discard();
      return false;
    }
    m_pShownSection = nullptr;
    EmptyScroller();
  }
  if (made) {
    wnd->m_pNotify = this;
    m_Scroller.AddItem(wnd, 0, nullptr);
    added = true;
    made = panel->CreateControls(&m_Scroller, m_aSlot[0]) != 0;
  }
  // Asked before a panel that failed goes: what it shows of slot 0 counts
  // either way.
  *stated = panel->StateButtons(this, m_aSlot[0]);
  if (!made) {
    // A panel that cannot be built leaves the box with an empty scroller.
    discard();
    return kind != TP_OPTIONS;
  }
  if (kind == TP_OPTIONS) {
    m_pOptions = panel;
    m_pOptionsWnd = wnd;
  } else {
    m_pPanel = panel;
    m_pPanelWnd = wnd;
  }
  return true;
}

void CTrainerMsgBox::ShowMsg(int32_t kind) {
  // Without its layout the box was never made: there is nothing to show with.
  if (!IsCreated()) return;
  if (m_bScrollerMade) {
    efcRect rect = m_Scroller.m_rcWnd;
    rect.right = rect.left + m_nWidthNoBar;
    if (rect != m_Scroller.m_rcWnd) m_Scroller.SetWindowRect(&rect);
    m_Scroller.Invalidate();
  }
  m_bPlayMsgSound = 0;

  int32_t focusMode = 1;
  m_pOpenRow = nullptr;
  const int32_t returnToId = m_nReturnToId;
  m_nReturnToId = 0;
  const bool refill = kind == m_nRefillSlot;
  const SIniSectionInfo* refillSection = m_pRefillSection;
  const int32_t refillFocusId = m_nRefillFocusId;
  ForgetRefillFocus();
  RememberPanelOpener(kind);
  if (IsSlot(kind)) {
    STrainerMsgSlot& slot = m_aSlot[kind];
    EmptyScroller();
    const SIniSectionInfo* section = slot.section;
    if (slot.alternate != nullptr) {
      section = slot.alternate;
      slot.alternate = nullptr;
    }
    m_pShownSection = section;
    if (m_bScrollerMade) {
      for (const SScrollReplacer& r : slot.replacers) {
        m_Scroller.AddReplacer(r.from.GetString(), r.to.GetString(), r.type);
      }
      if (section != nullptr) m_Scroller.LoadItems(section, 1);
    }
    for (const EFC_PARAM& effect : slot.effects) {
      if (effect.kind == EFC_PLAY_MSG_SOUND) m_bPlayMsgSound = 1;
    }
    SetLeftButton(slot.back);
    SetRightButton(slot.next);
    slot.shown = 1;
    ETrace("trainer %s", section != nullptr && section->name != nullptr ? section->name : "-");
    TraceButtons(slot.back, slot.next);
    focusMode = slot.focusMode;
    // The same message refreshed in place: the focus stays on the control
    // it was on (the item built again with its id), not where a new
    // message opens.
    CeWnd* kept = refill && section == refillSection && refillFocusId != 0 && m_bScrollerMade
                      ? m_Scroller.FindChildById(refillFocusId)
                      : nullptr;
    if (kept != nullptr && kept != &m_Scroller && kept->IsFocusable()) {
      focusMode = 0;
      m_pOpenRow = kept;
    }
  } else if (kind >= TP_PUBLISH && kind <= TP_SELECT_PROFILE) {
    if (kind == TP_OPTIONS && GetOptionsPanel() != nullptr) {
      // The menu button toggles the options panel.
      CloseOptionsPanel(1);
      return;
    }
    STrainerPanelButtons stated;
    if (!ShowPanel(kind, &stated)) return;
    ETrace("panel %d", static_cast<int>(kind));
    // A panel that could not be built leaves the buttons as they were.
    if (GetPanelWindow() != nullptr || GetOptionsPanel() != nullptr) {
      SetLeftButton(stated.back);
      SetRightButton(stated.next);
      focusMode = stated.focusMode;
      m_pOpenRow = stated.firstRow;
      // Back from the entry one of its controls opened: the focus is where
      // the player left the panel, not where it opens.
      CeWnd* opener = returnToId != 0 && m_bScrollerMade ? m_Scroller.FindChildById(returnToId) : nullptr;
      if (opener != nullptr && opener != &m_Scroller && opener->IsFocusable()) {
        focusMode = 0;
        m_pOpenRow = opener;
      }
    }
    if (stated.showsSlot0) m_aSlot[0].shown = 1;
  } else {
    return;
  }

  m_bShowSoundPending = 1;
  if (GetTrainer() != nullptr) {
    UpdateHelpButton(kind == 1 && m_aSlot[1].section != nullptr ? CE_BS_NORMAL : CE_BS_DISABLED);
  }
  if (GetTopEntry() != kind || m_arrStack.GetSize() == 0) m_arrStack.Add(kind);

  efcRect before = m_rcWnd;
  ArrangeLayout(IsSlot(kind) ? 1 : 0);
  if (CTrainerPanel* panel = (kind == TP_OPTIONS) ? (GetOptionsPanel() ? m_pOptions : nullptr)
                                                  : (GetPanelWindow() ? m_pPanel : nullptr)) {
    if (!IsSlot(kind)) panel->AdjustLayout();
  }
  m_nDirection = 1;
  StartSlide(before);
  // A box sliding in takes no key before it rests: a select right after the
  // one that ended a game must not pass the results unseen. A shown box
  // that goes on to its next entry takes every press, however quick.
  if (!m_bShown) {
    if (CTrainerWnd* trainer = GetTrainer()) trainer->RememberBoxOpener();
    HoldButtonKeys(true);
    Show(1);
  }
  m_nStylusMode = 0;
  SendToParent(MSG_TRAINER_MODAL, nullptr, 0);
  PlaceFocus(focusMode);
  if (CTrainerWnd* trainer = GetTrainer()) trainer->TopWnd().SetPaused(1, 1);
}

void CTrainerMsgBox::RememberRefillFocus(int32_t slot) {
  ForgetRefillFocus();
  CeWnd* focus = GetFocusWnd();
  if (!m_bScrollerMade || focus == nullptr || focus == &m_Scroller || !IsWithinWnd(focus, &m_Scroller)) return;
  m_nRefillSlot = slot;
  m_pRefillSection = m_pShownSection;
  m_nRefillFocusId = static_cast<int32_t>(focus->m_dwId);
}

void CTrainerMsgBox::ForgetRefillFocus() {
  m_nRefillSlot = -1;
  m_pRefillSection = nullptr;
  m_nRefillFocusId = 0;
}

void CTrainerMsgBox::RememberPanelOpener(int32_t kind) {
  const int32_t top = GetTopEntry();
  if (!m_bShown || IsSlot(top) || top == kind || m_arrStack.GetSize() == 0) return;
  CeWnd* opener = GetFocusWnd();
  if (opener == nullptr || !m_bScrollerMade || opener == &m_Scroller || !IsWithinWnd(opener, &m_Scroller)) return;
  m_nOpenerEntry = top;
  m_nOpenerId = opener->m_dwId;
}

void CTrainerMsgBox::HideMsg() {
  ForgetRefillFocus();
  if (m_arrStack.GetSize() >= 2) {
    int32_t below = m_arrStack[m_arrStack.GetSize() - 2];
    m_arrStack.RemoveAt(m_arrStack.GetSize() - 2, 2);
    if (below == m_nOpenerEntry && m_nOpenerId != 0) m_nReturnToId = m_nOpenerId;
    m_nOpenerEntry = 0;
    m_nOpenerId = 0;
    ShowMsg(below);
    InvalidateRootWnd();
    return;
  }
  if (!m_bShown) {
    // Nothing is shown: there is nothing to slide out, and no pause state to
    // give back that a show took.
    m_arrStack.SetSize(0);
    return;
  }
  m_nOpenerEntry = 0;
  m_nOpenerId = 0;
  m_bHideSoundPending = 1;
  m_pMsgSound.reset();
  m_nDirection = -1;
  StartSlide(m_rcWnd);
  if (m_arrStack.GetSize() == 1 && IsSlot(m_arrStack[0])) m_aSlot[m_arrStack[0]].shown = 0;
  m_nStylusMode = 0;
  m_arrStack.SetSize(0);
  if (m_bRemoveAllOnClose) EmptyScroller();
  if (GetTrainer() != nullptr) {
    UpdateHelpButton(HelpStateForSlot1());
    ApplyHelpMode();
  }
  InvalidateRootWnd();
}

int32_t CTrainerMsgBox::CloseOptionsPanel(int32_t hideOnly) {
  if (GetOptionsPanel() == nullptr) {
    m_pOptions = nullptr;
    m_pOptionsWnd = nullptr;
    return 0;
  }
  m_pOptions->SaveOptions();
  EmptyScroller();
  if (!hideOnly) m_arrStack.SetSize(0);
  HideMsg();
  return 1;
}

// ---- answers ----

void CTrainerMsgBox::SendToTarget(int32_t message, CeWnd* target, intptr_t id, intptr_t n) {
  void* p = reinterpret_cast<void*>(id);
  if (IsValidWnd(target)) {
    SendMessage(target, message, p, n);
  } else {
    SendToParent(message, p, n);
  }
}

void CTrainerMsgBox::OnLink(const char* link) {
  if (link == nullptr || link[0] == '\0') return;
  if (link[0] == '^') {
    SendMessage(GetRootWnd(), MSG_COMMAND_STRING, const_cast<char*>(link), 0);
    return;
  }
  IShell& host = GetShell();
  const SIniSectionInfo* section = nullptr;
  if (CeIniParser* shell = host.GetShellLayout()) section = shell->FindSection(link);
  if (section == nullptr) {
    if (CeIniParser* games = host.GetGamesLayout()) section = games->FindSection(link);
  }
  int32_t top = GetTopEntry();
  if (section == nullptr || !IsSlot(top)) return;
  m_aSlot[top].alternate = section;
  ShowMsg(top);
}

int32_t CTrainerMsgBox::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message == CEM_COMMAND) {
    switch (n) {
      case MSG_TRAINER_NEXT:
        SetFocus(nullptr);
        if (GetOptionsPanel() != nullptr) {
          CloseOptionsPanel(1);
        } else if (GetTopEntry() == TP_EX_MENU) {
          HideMsg();
        } else {
          // A panel passing on one of its commands (profile actions) sends it
          // in place of the button: the target learns which one was chosen.
          intptr_t from = p != nullptr ? reinterpret_cast<intptr_t>(p) : reinterpret_cast<intptr_t>(m_pRightBtn);
          SendToTarget(MSG_TRAINER_NEXT, m_pRightTarget, m_nRightId, from);
        }
        return CE_MSG_HANDLED;
      case MSG_TRAINER_CLOSE:
        CloseOptionsPanel(0);
        HideMsg();
        return CE_MSG_HANDLED;
      case MSG_TRAINER_BACK:
        SetFocus(nullptr);
        SendToTarget(MSG_TRAINER_BACK, m_pLeftTarget, m_nLeftId, reinterpret_cast<intptr_t>(m_pLeftBtn));
        return CE_MSG_HANDLED;
      default:
        break;
    }
  } else if (message == CEM_LINK) {
    OnLink(reinterpret_cast<const char*>(n));
    return CE_MSG_HANDLED;
  } else if (message == CEM_QUERY_FOCUS_ITEM) {
    // Answered here: the screen behind the box must not name one of its own
    // controls. The panel's opening row is named as the box opens, and kept
    // while the list scrolls to it; a walk into the list later enters it at
    // its end as usual.
    CeWnd* row = m_pOpenRow.Get();
    if (row != nullptr && row->IsFocusable() && (m_bPlacingFocus || GetFocusWnd() == row) && n != 0) {
      *reinterpret_cast<CeWnd**>(n) = row;
    }
    return CE_MSG_HANDLED;
  }
  return MayPassOn(message) ? NotifyOwner(message, p, n) : CE_MSG_NOT_HANDLED;
}
