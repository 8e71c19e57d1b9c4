// The trainer's box as a window: building it from its layout section, sizing
// the scroller and placing the Back and Next buttons, sliding in and out on
// the ticks with its sounds, deciding once whether to slide at all, painting
// its back tile, keys and focus, and closing at once.
#include "app/trainer_msgbox.h"

#include <algorithm>
#include <cstdlib>

#include "app/app_ids.h"
#include "app/trainer_host.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"
#include "gui/controls/control_support.h"
#include "gui/controls/scroller.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

constexpr uint32_t kArrowFlags = 0x100002;
constexpr uint32_t kButtonFlags = 0x100002;
constexpr int32_t kSoundVolume = 50;

}  // namespace

CTrainerMsgBox::CTrainerMsgBox() {
  m_nLayer = CE_LAYER_TRAINER_BOX;
  // Hidden until a show: a box that could not be made must never count as
  // covering the screen.
  m_bShown = 0;
  m_pLeftBtn = &m_btnLeft;
  m_pRightBtn = &m_btnRight;
}

CTrainerMsgBox::~CTrainerMsgBox() {
  // The options shown on an open panel are still the player's choice.
  if (m_pOptions != nullptr && IsValidWnd(m_pOptionsWnd)) m_pOptions->SaveOptions();
  m_pOptions = nullptr;
  m_pOptionsWnd = nullptr;
  m_pPanel = nullptr;
  m_pPanelWnd = nullptr;
}

int32_t CTrainerMsgBox::CreateFromLayout(int32_t id, const efcRect* /*rect*/, CeWnd* parent, uint32_t /*flags*/) {
  CeIniParser* layout = GetShell().GetShellLayout();
  const SIniSectionInfo* section = (HaveResources() && layout) ? layout->FindSection("trainer_msgbox") : nullptr;
  if (section == nullptr && layout != nullptr) {
    return RefuseMissingSection("CTrainerMsgBox::CreateFromLayout()", layout, "trainer_msgbox");
  }
  efcRect boxRect;
  if (section == nullptr || !section->GetRect("rect", &boxRect)) return CE_E_LAYOUT;
  m_pSection = section;
  CeWnd::Create(id, boxRect, parent, CE_WF_TOPMOST_HIT);
  m_bTransparent = 1;
  m_nRestTop = boxRect.top;

  uint32_t backId = section->GetUInt("BackTileRCID", 0);
  if (backId == 0) {
    // Without its back tile the box has nothing to show with; it must not
    // count as shown either.
    Show(0);
    return 0;
  }
  if (m_sprBack.LoadFromResource(backId) == 0 &&
      m_sprBack.SetSliceMode(section->GetBool("BackTileTypeHor", 0) ? 1 : 2) == 0) {
    int32_t width = GetWidth();
    int32_t height = GetHeight();
    if (m_sprBack.CalcSlices(&width, &height, nullptr) == 0) {
      m_rcWnd.right = m_rcWnd.left + width;
      m_rcWnd.bottom = m_rcWnd.top + height;
    }
  }
  if (uint32_t bottomId = section->GetUInt("bott_img", 0)) m_sprBottom.LoadFromResource(bottomId);
  if (uint32_t separatorId = section->GetUInt("separator_img", 0)) m_sprSeparator.LoadFromResource(separatorId);

  if (const SIniSectionInfo* s = layout->FindSection("trainer_msgbox_scroll_bar_back_img")) {
    m_bBarBackMade = m_imgBarBack.LoadLayout(IDC_TRAINER_BAR_BACK, nullptr, this, 0, s) == 0;
  }
  const SIniSectionInfo* upSection = layout->FindSection("trainer_msgbox_scroll_up_btn");
  const SIniSectionInfo* downSection = layout->FindSection("trainer_msgbox_scroll_down_btn");
  int32_t upMade = upSection && m_btnUp.LoadLayout(IDC_TRAINER_SCROLL_UP, nullptr, this, kArrowFlags, upSection) == 0;
  int32_t downMade =
      downSection && m_btnDown.LoadLayout(IDC_TRAINER_SCROLL_DOWN, nullptr, this, kArrowFlags, downSection) == 0;
  m_bArrowsMade = upMade && downMade;

  // The box's text list is built as every other list of the game is: bar,
  // arrows, scroll speed, item sound and selection frame from the section.
  SScrollerParts parts;
  parts.list = &m_Scroller;
  parts.listId = IDC_TRAINER_SCROLLER;
  parts.bar = &m_ScrollBar;
  parts.barId = IDC_TRAINER_SCROLL_BAR;
  parts.barExtraFlags = CE_SB_AUTO_HIDE;
  parts.upArrow = upMade ? &m_btnUp : nullptr;
  parts.downArrow = downMade ? &m_btnDown : nullptr;
  m_bScrollerMade = BuildScroller(this, section, parts) == 0 ? 1 : 0;
  m_bBarMade = m_bScrollerMade && m_ScrollBar.IsCreated() ? 1 : 0;
  if (m_bBarMade) m_ScrollBar.m_bTransparent = 1;

  int32_t sizes[4] = {0, 0, 0, 0};
  section->GetInt4("min_max_scroll_size", sizes);
  m_nWidthWithBar = sizes[0];
  m_nWidthNoBar = sizes[1];
  m_nMinHeight = sizes[2];
  m_nMaxHeight = sizes[3];

  m_b2BtnMode = section->GetBool("2btn_mode", 0) ? 1 : 0;
  if (const SIniSectionInfo* buttons = layout->FindSection("trainer_msgbox_btn")) {
    m_bButtonsMade = m_btnLeft.LoadLayout(MSG_TRAINER_BACK, nullptr, this, kButtonFlags, buttons) == 0 &&
                     m_btnRight.LoadLayout(MSG_TRAINER_NEXT, nullptr, this, kButtonFlags, buttons) == 0;
    m_btnLeft.Show(0);
    m_btnRight.Show(0);
  }
  if (m_b2BtnMode) {
    const SIniSectionInfo* back = layout->FindSection("trainer_msgbox_2btn_back_btn");
    const SIniSectionInfo* next = layout->FindSection("trainer_msgbox_2btn_next_btn");
    m_b2BtnMade = back && next && m_btnLeft2.LoadLayout(MSG_TRAINER_BACK, nullptr, this, kButtonFlags, back) == 0 &&
                  m_btnRight2.LoadLayout(MSG_TRAINER_NEXT, nullptr, this, kButtonFlags, next) == 0;
    m_btnLeft2.Show(0);
    m_btnRight2.Show(0);
  }
  m_pLeftBtn = &m_btnLeft;
  m_pRightBtn = &m_btnRight;

  m_nScrollerToBtn = section->GetInt("scroller_to_btn_offset", 5);
  m_nBtnToBorder = section->GetInt("btn_to_border_offset", 5);
  m_nSlideSpeed = static_cast<int32_t>(section->GetUInt("slide_speed", 100));
  m_nHideBorder = section->GetInt("trainer_hide_border", 0);
  m_bRemoveAllOnClose = section->GetBool("tr_on_close_remove_all", 0) ? 1 : 0;
  m_dwBtnFont = section->GetUInt("back_next_font_id", 0x12000001);
  m_sndShow.Load(section->GetUInt("show_sound", 0), 0);
  m_sndHide.Load(section->GetUInt("hide_sound", 0), 0);

  m_nSlideDecision = GetShell().GetAllowTrainerSlide();
  if (m_nSlideDecision == 0) m_nSlideSpeed = kNoSlide;
  Show(0);
  return 0;
}

int32_t CTrainerMsgBox::PlayMsgSound(uint32_t soundId) {
  m_pMsgSound.reset();
  auto sound = std::make_unique<CePlaySound>();
  if (sound->Load(soundId, 0) != 0) return CE_E_FAIL;
  m_pMsgSound = std::move(sound);
  return 0;
}

void CTrainerMsgBox::StopMsgSound() { m_pMsgSound.reset(); }

namespace {

void ApplyButtonSetting(CeButton& normal, CeButton* twoButton, bool twoButtonMade,
                        const STrainerButtonSetting& setting, uint32_t font) {
  if (IsValidWnd(&normal)) {
    if ((normal.m_bShown != 0) != (setting.show != 0)) normal.Show(setting.show ? 1 : 0);
    if (setting.show) normal.Resize(1, 1);
    normal.SetText(setting.caption.GetString(), static_cast<int32_t>(font));
  }
  if (twoButtonMade) {
    twoButton->Show(0);
    if (setting.show) twoButton->Resize(1, 1);
    twoButton->SetText(setting.caption.GetString(), static_cast<int32_t>(font));
  }
}

}  // namespace

void CTrainerMsgBox::SetLeftButton(const STrainerButtonSetting& setting) {
  if (m_bButtonsMade) ApplyButtonSetting(m_btnLeft, &m_btnLeft2, m_b2BtnMade != 0, setting, m_dwBtnFont);
  m_pLeftTarget = setting.target;
  m_nLeftCenter = setting.center;
  m_nLeftId = setting.id;
  m_eLeftRole = setting.show ? setting.role : ETrainerButtonRole::kForward;
}

void CTrainerMsgBox::SetRightButton(const STrainerButtonSetting& setting) {
  if (m_bButtonsMade) ApplyButtonSetting(m_btnRight, &m_btnRight2, m_b2BtnMade != 0, setting, m_dwBtnFont);
  m_pRightTarget = setting.target;
  m_nRightCenter = setting.center;
  m_nRightId = setting.id;
  m_eRightRole = setting.show ? setting.role : ETrainerButtonRole::kForward;
}

void CTrainerMsgBox::ArrangeLayout(int32_t slotText) {
  int32_t y = 0;
  if (m_bScrollerMade) {
    m_Scroller.RecalcLayout(1, 1);
    const SScrollInfo* info = m_Scroller.GetScrollInfo(0);
    int32_t contentHeight = info != nullptr ? info->total : 0;
    efcRect rect = m_Scroller.m_rcWnd;
    if (contentHeight < m_nMinHeight) {
      rect.right = rect.left + m_nWidthNoBar;
      rect.bottom = rect.top + m_nMinHeight;
    } else if (contentHeight < m_nMaxHeight) {
      rect.right = rect.left + m_nWidthNoBar;
      rect.bottom = rect.top + contentHeight + 1;
    } else {
      rect.right = rect.left + m_nWidthWithBar;
      rect.bottom = rect.top + m_nMaxHeight;
    }
    if (rect != m_Scroller.m_rcWnd) m_Scroller.SetWindowRect(&rect);
    // A text built for the wide scroller would run under the bar.
    if (contentHeight >= m_nMaxHeight && slotText && m_pShownSection != nullptr) {
      m_Scroller.LoadItems(m_pShownSection, 1);
    }
    m_Scroller.RecalcLayout(1, 1);
    bool barActive = m_bBarMade && m_ScrollBar.IsActive();
    if (m_bArrowsMade) {
      m_btnUp.Show(barActive ? 1 : 0);
      m_btnDown.Show(barActive ? 1 : 0);
    }
    if (m_bBarBackMade) m_imgBarBack.Show(barActive ? 1 : 0);
    y = 2 * ((m_Scroller.m_rcWnd.bottom + m_nScrollerToBtn) / 2) + 1;
  }

  if (m_bButtonsMade && (m_btnLeft.m_bShown || m_btnRight.m_bShown)) {
    bool twoButton = m_b2BtnMode && m_b2BtnMade && m_btnLeft.m_bShown && m_btnRight.m_bShown && !m_nLeftCenter &&
                     !m_nRightCenter;
    if (twoButton) {
      m_pLeftBtn = &m_btnLeft2;
      m_pRightBtn = &m_btnRight2;
      m_btnLeft.Show(0);
      m_btnRight.Show(0);
      m_btnLeft2.Show(1);
      m_btnRight2.Show(1);
    } else {
      m_pLeftBtn = &m_btnLeft;
      m_pRightBtn = &m_btnRight;
      // Left shown by an earlier two-button entry, they would stay in the
      // keys' walk unseen under this entry's own buttons.
      if (m_b2BtnMade) {
        if (m_btnLeft2.m_bShown) m_btnLeft2.Show(0);
        if (m_btnRight2.m_bShown) m_btnRight2.Show(0);
      }
    }
    CeButton* left = m_pLeftBtn;
    CeButton* right = m_pRightBtn;
    int32_t width = GetWidth();
    int32_t gap = width - left->GetWidth() - right->GetWidth();
    if (left->m_bShown && right->m_bShown) {
      int32_t common = std::max(left->GetWidth(), right->GetWidth());
      int32_t commonHeight = std::max(left->GetHeight(), right->GetHeight());
      for (CeButton* button : {left, right}) {
        efcRect r{button->m_rcWnd.left, button->m_rcWnd.top, button->m_rcWnd.left + common,
                  button->m_rcWnd.top + commonHeight};
        if (r != button->m_rcWnd) button->SetWindowRect(&r);
      }
      gap = width - 2 * common;
    }
    if (twoButton) {
      int32_t half = width / 2;
      left->MoveWindow(half - left->GetWidth(), y);
      right->MoveWindow(half, y);
    } else {
      int32_t third = gap / 3;
      left->MoveWindow(third, y);
      right->MoveWindow(2 * third + left->GetWidth(), y);
    }
    y = right->m_rcWnd.bottom;
    if (m_nLeftCenter) left->CenterWindow(nullptr, -1);
    if (m_nRightCenter) right->CenterWindow(nullptr, -1);
  }

  efcRect box{m_rcWnd.left, m_nRestTop, m_rcWnd.right, m_nRestTop + m_nBtnToBorder + y};
  if (box != m_rcWnd) SetWindowRect(&box);
}

int32_t CTrainerMsgBox::ScaledSpeed(int32_t distance) const {
  int64_t speed = m_nSlideSpeed;
  if (m_nMaxHeight > 0 && distance < m_nMaxHeight) speed = speed * distance / m_nMaxHeight;
  return static_cast<int32_t>(speed);
}

void CTrainerMsgBox::StartSlide(const efcRect& before) {
  m_nSlideTicks = 0;
  int32_t height = GetHeight();
  if (m_nDirection == 1) {
    m_nTarget = m_nRestTop;
    if (!m_bShown) {
      m_nDistance = height;
      MoveWindow(m_rcWnd.left, m_nRestTop - height);
      m_nSpeed = ScaledSpeed(m_nDistance);
    } else {
      // A new entry replaces the shown one: it grows or shrinks from the old
      // bottom edge.
      MoveWindow(m_rcWnd.left, before.bottom - height);
      m_nDistance = std::abs(m_nTarget - m_rcWnd.top);
      m_nSpeed = ScaledSpeed(m_nDistance);
      if (m_nRestTop + height < before.bottom) m_nSpeed = -m_nSpeed;
    }
  } else if (m_nDirection == -1) {
    m_nDistance = std::abs(m_rcWnd.bottom - m_nRestTop);
    m_nTarget = m_nRestTop + m_nHideBorder - m_nDistance;
    m_nSpeed = -ScaledSpeed(m_nDistance);
  }
  InvalidateRootWnd();
}

void CTrainerMsgBox::OnTimer(int32_t /*tickMs*/) {
  if (m_nDirection == 0) return;
  ++m_nSlideTicks;
  double distance = m_nDistance;
  double remaining = std::abs(m_nTarget - m_rcWnd.top);
  double ratio = distance > 0 ? (remaining * remaining) / (distance * distance) : 0.0;
  double factor = m_nDirection == 1 ? 0.2 + ratio : 1.2 - ratio;
  auto step = static_cast<int32_t>(m_nSpeed * factor);
  if (m_nSpeed > 0 && step <= 4) step = 5;
  if (m_nSpeed < 0 && step >= -4) step = -5;
  OffsetWindow(0, step);

  bool ended = false;
  if (m_nDirection == 1) {
    ended = m_nSpeed == 0 || (m_nSpeed > 0 && m_rcWnd.top >= m_nTarget) || (m_nSpeed < 0 && m_rcWnd.top <= m_nTarget);
    if (ended) EndSlideIn();
  } else {
    ended = m_rcWnd.top <= m_nTarget;
    if (ended) EndSlideOut();
  }
  if (!ended) {
    auto playing = [this] { return m_sndShow.IsPlaying() || m_sndHide.IsPlaying(); };
    if (m_nDirection == 1 && m_bShowSoundPending) {
      m_bShowSoundPending = 0;
      if (m_pMsgSound && m_bPlayMsgSound) {
        m_pMsgSound->Play(1, kSoundVolume);
      } else if (!playing()) {
        m_sndShow.Play(1, kSoundVolume);
      }
    } else if (m_nDirection == -1 && m_bHideSoundPending) {
      m_bHideSoundPending = 0;
      if (!playing()) m_sndHide.Play(1, kSoundVolume);
    }
  }
  InvalidateRootWnd();
}

void CTrainerMsgBox::EndSlideIn() {
  if (m_bScrollerMade && !m_Scroller.m_bShown) m_Scroller.Show(1);
  HoldButtonKeys(false);
  MoveWindow(m_rcWnd.left, m_nTarget);
  m_bShowSoundPending = 0;
  m_nDirection = 0;
  m_nStylusMode = 1;
  DecideSliding();
}

void CTrainerMsgBox::EndSlideOut() {
  EmptyScroller();
  HoldButtonKeys(false);
  m_nStylusMode = 1;
  Show(0);
  MoveWindow(m_rcWnd.left, m_nRestTop);
  m_nDirection = 0;
  if (CTrainerWnd* trainer = GetTrainer()) trainer->TopWnd().RestorePauseState();
  SendToParent(MSG_TRAINER_RESTORE, nullptr, 0);
  m_bHideSoundPending = 0;
  DecideSliding();
}

void CTrainerMsgBox::DecideSliding() {
  if (m_nSlideDecision >= 0) return;
  int32_t fps = GetShell().GetFramesPerSecond();
  m_nSlideDecision = fps > 14 ? 1 : 0;
  if (m_nSlideDecision == 0) m_nSlideSpeed = kNoSlide;
  GetAppContext().SetAllowTrainerSlide(m_nSlideDecision);
}

void CTrainerMsgBox::CloseMsgBoxNow() {
  EmptyScroller();
  HoldButtonKeys(false);
  m_nStylusMode = 1;
  Show(0);
  m_nDirection = 0;
  MoveWindow(m_rcWnd.left, m_nRestTop);
  SendToParent(MSG_TRAINER_RESTORE, nullptr, 0);
  if (CTrainerWnd* trainer = GetTrainer()) trainer->TopWnd().RestorePauseState();
  // Whatever was remembered before the show, a box closed at once leaves the
  // game and the menu running.
  IShell& shell = GetShell();
  if (shell.HasGamesManager()) shell.ResumeGame();
  shell.ResumeMenu();
  m_arrStack.SetSize(0);
  InvalidateRootWnd();
}

namespace {

bool Usable(CeButton* button) {
  return button != nullptr && IsValidWnd(button) && button->m_bShown && button->IsFocusable();
}

}  // namespace

// The trainer holds the box's tab order (AddToTabOrder): the box keys by it.
int32_t CTrainerMsgBox::OnKeyDown(int32_t code) {
  CeWnd* trainer = GetParent();
  return IsValidWnd(trainer) ? trainer->NavigateByKey(code) : CE_KEY_NOT_TAKEN;
}

CeWnd* CTrainerMsgBox::GetWayBack() {
  if (!m_bShown || IsSliding()) return nullptr;
  // By what the buttons do, not by their side: a question may put its Yes
  // where a message keeps its Back.
  const int32_t side = EscapeSide(m_eLeftRole, m_eRightRole);
  if (side < 0) return nullptr;
  CeButton* button = side == 0 ? m_pLeftBtn : m_pRightBtn;
  return Usable(button) ? button : nullptr;
}

bool CTrainerMsgBox::BackOut() {
  CeWnd* button = GetWayBack();
  if (button == nullptr) return false;
  PressControl(button);
  return true;
}

int32_t CTrainerBoxScroller::OnKeyDown(int32_t code) {
  if ((code != CE_KEY_UP && code != CE_KEY_DOWN) || HasFocusableItem() || GetActiveWnd() != this ||
      GetFocusWnd() != this) {
    return CeScrollWnd::OnKeyDown(code);
  }
  const int32_t at = m_bScrollRequested ? m_ptRequest.y : m_siV.pos;
  if (code == CE_KEY_DOWN && at >= m_siV.max) {
    // The text read to its end: on to the answer.
    ActivatePrevious();
    box_->PlaceFocus(1);
    return CE_KEY_TAKEN;
  }
  Step(code == CE_KEY_DOWN ? 1 : -1);
  return CE_KEY_TAKEN;
}

// A press, of a key or an arrow, scrolls a step (CeScrollWnd::PressArrow
// for the arrows); a quarter of the view keeps the line read last in sight.
int32_t CTrainerBoxScroller::ArrowStepTarget(int32_t direction, int32_t from) const {
  const int32_t step = std::max(1, GetHeight() / 4);
  return direction > 0 ? std::min(from + step, m_siV.max) : std::max(from - step, m_siV.min);
}

void CTrainerBoxScroller::Step(int32_t direction) {
  const int32_t at = m_bScrollRequested ? m_ptRequest.y : m_siV.pos;
  const int32_t target = ArrowStepTarget(direction > 0 ? 1 : 0, at);
  if (target != at) RequestScroll(m_siH.pos, target);
}

int32_t CTrainerBoxScroller::OnSetFocus() {
  Invalidate();
  return CeScrollWnd::OnSetFocus();
}

int32_t CTrainerBoxScroller::OnKillFocus(CeWnd* newFocus) {
  Invalidate();
  return CeScrollWnd::OnKillFocus(newFocus);
}

bool CTrainerMsgBox::TakeVerticalKey(int32_t code) {
  if ((code != CE_KEY_UP && code != CE_KEY_DOWN) || !m_bShown || !IsSlot(GetTopEntry())) return false;
  CeWnd* focus = GetFocusWnd();
  bool onButton = false;
  for (CeButton* button : {&m_btnLeft, &m_btnLeft2, &m_btnRight, &m_btnRight2}) {
    if (focus == button) onButton = true;
  }
  if (!onButton) return false;
  CeWnd* trainer = GetParent();
  if (code == CE_KEY_UP && m_bScrollerMade && IsValidWnd(trainer)) trainer->FocusTabStop(&m_Scroller, 1);
  return true;
}

void CTrainerMsgBox::HoldButtonKeys(bool hold) {
  // While the box slides in, a key pressed before the player could see it
  // (a second select right after the one that ended a game) must not answer
  // it: its buttons, and the rows of a panel it opens focused, take keys
  // once it rests.
  for (CeWnd* control : {static_cast<CeWnd*>(&m_btnLeft), static_cast<CeWnd*>(&m_btnLeft2),
                         static_cast<CeWnd*>(&m_btnRight), static_cast<CeWnd*>(&m_btnRight2)}) {
    if (!IsValidWnd(control)) continue;
    control->m_bKeysEnabled = hold ? 0 : 1;
    // The focused one shows its look only while it takes keys.
    control->Invalidate();
  }
  if (!m_bScrollerMade) return;
  for (int32_t i = 0; i < m_Scroller.GetItemCount(); ++i) {
    if (CeWnd* item = m_Scroller.GetItem(i)) {
      item->m_bKeysEnabled = hold ? 0 : 1;
      item->Invalidate();
    }
  }
}

void CTrainerMsgBox::PlaceFocus(int32_t mode) {
  CeWnd* trainer = GetParent();
  if (!IsValidWnd(trainer)) return;
  // Under a message box that is up the trainer waits its turn: the focus
  // placed here is given when that box goes.
  CeWnd* top = GetModalTop();
  if (top != trainer && (top == nullptr || top->m_nClassType != CE_TYPE_MESSAGEBOX)) return;
  CeWnd* scroller = m_bScrollerMade ? &m_Scroller : nullptr;
  CeWnd* order[3][5] = {
      {scroller, &m_btnLeft, &m_btnLeft2, &m_btnRight, &m_btnRight2},
      {&m_btnRight, &m_btnRight2, &m_btnLeft, &m_btnLeft2, scroller},
      {&m_btnLeft, &m_btnLeft2, &m_btnRight, &m_btnRight2, scroller},
  };
  if (mode < 0 || mode > 2) mode = 1;
  // A box opens with the focus on its forward button, shown at once: the
  // first Return answers it (a key pressed while it still slides in answers
  // nothing, HoldButtonKeys). A list panel (mode 0) opens on its row: the
  // one it names (CEM_QUERY_FOCUS_ITEM), else its first; a list without a
  // row leaves it to the buttons.
  if (mode == 0 && scroller != nullptr) {
    if (CeWnd* row = m_pOpenRow.Get()) m_Scroller.ScrollToItem(static_cast<int32_t>(row->m_dwId), 0, 0);
    if (!m_Scroller.HasFocusableItem()) order[0][0] = nullptr;
  }
  m_bPlacingFocus = true;
  for (CeWnd* control : order[mode]) {
    if (control != nullptr && IsValidWnd(control) && trainer->EnterTabStop(control)) break;
  }
  m_bPlacingFocus = false;
}

void CTrainerMsgBox::AddToTabOrder(CeWnd* wnd) {
  if (!IsValidWnd(wnd)) return;
  for (CeWnd* control : {static_cast<CeWnd*>(&m_Scroller), static_cast<CeWnd*>(&m_btnLeft),
                         static_cast<CeWnd*>(&m_btnLeft2), static_cast<CeWnd*>(&m_btnRight),
                         static_cast<CeWnd*>(&m_btnRight2)}) {
    // A part the layout did not ask for (the two-button pair) is never
    // made: in the order it would take the focus unseen.
    if (IsValidWnd(control) && control->IsCreated()) wnd->AddTabStop(control);
  }
}

void CTrainerMsgBox::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t /*param*/) {
  if (!m_bShown || surface == nullptr) return;
  CeWnd* parent = GetParent();
  efcRect parentRect = IsValidWnd(parent) ? parent->GetScreenRect() : efcRect{0, 0, 0, 0};
  int32_t restLine = m_nRestTop + parentRect.top;
  int32_t width = GetWidth();
  int32_t height = GetHeight();
  if (m_nDirection != 0) {
    // The box comes out from under the top bar.
    efcRect visible = m_rcVisible;
    visible.top = std::min(std::max(visible.top, restLine), visible.bottom);
    m_rcVisible = visible;
    ERect clip{visible.left, visible.top, visible.right, visible.bottom};
    surface->SetClipRect(&clip);
  }
  int32_t backHeight = y + height - restLine;
  int32_t bottomWidth = 0;
  int32_t bottomHeight = 0;
  if (m_sprBottom.GetFrameCount() > 0) m_sprBottom.GetSize(0, &bottomWidth, &bottomHeight);
  if (m_sprBottom.GetFrameCount() == 0) {
    m_sprBack.DrawStretched(surface, -1, x, restLine, width, backHeight);
  } else if (width < bottomWidth) {
    m_sprBack.DrawStretched(surface, -1, x, restLine, width, backHeight);
    ERect saved;
    surface->GetClipRect(&saved);
    int32_t left = x + (width - bottomWidth) / 2;
    ERect own{left, y + height, left + bottomWidth, y + height + bottomHeight};
    surface->SetClipRect(&own);
    m_sprBottom.Draw(surface, -1, left, y + height, nullptr, EFX_COLORKEY);
    surface->SetClipRect(&saved);
  } else {
    m_sprBack.DrawStretched(surface, -1, x, restLine, width, backHeight - bottomHeight);
    m_sprBottom.Draw(surface, -1, x + (width - bottomWidth) / 2, y + height - bottomHeight, nullptr, EFX_COLORKEY);
  }
  if (m_sprSeparator.GetFrameCount() > 0 && m_bScrollerMade) {
    int32_t separatorWidth = 0;
    int32_t separatorHeight = 0;
    m_sprSeparator.GetSize(0, &separatorWidth, &separatorHeight);
    m_sprSeparator.Draw(surface, -1, x + (width - separatorWidth) / 2,
                        y + m_Scroller.m_rcWnd.bottom + m_nScrollerToBtn / 2);
  }
}
