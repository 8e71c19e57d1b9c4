// CTrainerMsgBox: the sliding box under the trainer's top bar through which
// the program talks to the player. It shows one of four prepared message
// slots (a layout text with placeholders and up to two buttons) or a panel
// built inside its scroller, keeps a stack of shown entries so an earlier
// message comes back after a later one, slides in and out on the ticks, and
// answers its buttons and text links.
//
// Files: trainer_msgbox.cpp (creation, layout, sliding, painting, keys),
// trainer_msgbox_slots.cpp (slots, stack, panels, answers).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/array.h"
#include "foundation/cstring.h"
#include "gui/controls/button.h"
#include "gui/controls/image.h"
#include "gui/controls/scroll_bar.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "resources/sound.h"

class CeIniParser;
struct SIniSectionInfo;
class CTrainerPanel;

constexpr int32_t IDW_TRAINER_BOX = 20023;
constexpr int32_t IDC_TRAINER_SCROLL_BAR = 20025;
constexpr int32_t IDC_TRAINER_SCROLLER = 20026;
constexpr int32_t IDC_TRAINER_BAR_BACK = 20027;
constexpr int32_t IDC_TRAINER_SCROLL_UP = 20028;
constexpr int32_t IDC_TRAINER_SCROLL_DOWN = 20029;

// Entries the box can show besides the four slots.
enum ETrainerPanel : int32_t {
  TP_SELECT_PROFILE = -2,
  TP_OPTIONS = -3,
  TP_RESULTS = -4,
  TP_AWARDS = -5,
  TP_EX_MENU = -6,
  TP_PROFILE_ACTIONS = -7,
  TP_PUBLISH = -8,
};

// An effect of a slot; kind 10 plays the message sound when the slot slides in.
struct EFC_PARAM {
  int32_t kind = 0;
  int32_t arg1 = 0;
  int32_t arg2 = 0;
  int32_t arg3 = 0;
};
constexpr int32_t EFC_PLAY_MSG_SOUND = 10;

// What a button of the box does, stated by whoever gives it the button,
// never read from its caption: Escape backs out of a question by the button
// that refuses (No, Cancel) before one that goes back a step (Back, or Stop
// in the assessment) before one that closes a notice (OK); a button that
// goes on or agrees (Yes, Next, Publish) never answers it, whatever side it
// is on.
enum class ETrainerButtonRole : int32_t { kForward = 0, kCloses = 1, kGoesBack = 2, kRefuses = 3 };
// The button Escape presses of a box whose left and right buttons have
// these roles (a hidden one as kForward): 0 the left, 1 the right, -1
// neither.
int32_t EscapeSide(ETrainerButtonRole left, ETrainerButtonRole right);

struct STrainerButtonSetting {
  CString caption;  // already translated
  ETrainerButtonRole role = ETrainerButtonRole::kForward;
  int32_t show = 0;
  CeWnd* target = nullptr;
  intptr_t id = 0;
  int32_t center = 0;
};

struct STrainerMsgSlot {
  int32_t shown = 0;
  STrainerButtonSetting back;
  STrainerButtonSetting next;
  int32_t focusMode = 1;
  int32_t helpFlag = 0;
  const SIniSectionInfo* section = nullptr;
  const SIniSectionInfo* alternate = nullptr;
  std::vector<SScrollReplacer> replacers;
  intptr_t value1 = 0;
  intptr_t value2 = 0;
  std::vector<EFC_PARAM> effects;
};

// What a panel states about the box around it (CTrainerPanel::StateButtons).
struct STrainerPanelButtons {
  STrainerButtonSetting back;  // not shown unless the panel fills it
  STrainerButtonSetting next;
  // 1: the box opens on its forward button; 0: on a row of the panel's list,
  // `firstRow` (one of the panel's items), else the list's first row (the
  // forward button when the list has none).
  int32_t focusMode = 1;
  CeWnd* firstRow = nullptr;
  // The panel shows slot 0's content: slot 0 counts as shown with it.
  bool showsSlot0 = false;
};

// A shown button with a translated caption and its role, as panels state
// them.
STrainerButtonSetting TrainerButton(const wchar_t* captionKey, ETrainerButtonRole role, CeWnd* target,
                                    int32_t center);

class CTrainerMsgBox;

// The box's list: a message's text, or a panel's controls. Over a text,
// each Up or Down scrolls it a step (a held key goes on scrolling), Down at
// its end goes on to the box's forward button and Up at its top stays; a
// panel's controls walk as in every list. Each tap of the box's arrows
// scrolls the same step, whatever it shows; an arrow held on once that
// step is reached goes on at the list's held speed.
class CTrainerBoxScroller : public CeScrollWnd {
 public:
  explicit CTrainerBoxScroller(CTrainerMsgBox* box) : box_(box) {}
  int32_t OnKeyDown(int32_t code) override;
  // Its ring (the selection frame) is painted after its items: it comes
  // and goes with the focus at once, not at the next repaint.
  int32_t OnSetFocus() override;
  int32_t OnKillFocus(CeWnd* newFocus) override;
  int32_t ArrowStepTarget(int32_t direction, int32_t from) const override;

 private:
  // Scrolls a step up (-1) or down (1) from where the content is going.
  void Step(int32_t direction);

  CTrainerMsgBox* box_;
};

class CTrainerMsgBox : public CeWnd {
 public:
  static constexpr int32_t kSlotCount = 4;
  static constexpr int32_t kNoSlide = 99999;

  CTrainerMsgBox();
  ~CTrainerMsgBox() override;

  int32_t OnKeyDown(int32_t code) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  // 0; CE_E_LAYOUT without a resource set, the section or its "rect".
  virtual int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags);

  // ---- the window part ----
  void CloseMsgBoxNow();
  int32_t PlayMsgSound(uint32_t soundId);
  void StopMsgSound();
  void SetLeftButton(const STrainerButtonSetting& setting);
  void SetRightButton(const STrainerButtonSetting& setting);
  void ArrangeLayout(int32_t slotText);
  void StartSlide(const efcRect& before);
  void PlaceFocus(int32_t mode);
  void AddToTabOrder(CeWnd* wnd);
  void DecideSliding();
  // Up and Down on a message's buttons (not a panel's): the text lies above
  // them and nothing below. Up goes to the text when it scrolls (its ring
  // shows, Up and Down then scroll it); Down stays. False for other keys,
  // panels and a focus elsewhere: the trainer walks its order.
  bool TakeVerticalKey(int32_t code);
  // The button that backs out of the shown message or panel (EscapeSide);
  // null when there is none, the box is hidden or it still slides.
  CeWnd* GetWayBack() override;
  // Escape: presses that button; false when there is none.
  bool BackOut();

  // ---- slots, stack and panels ----
  void ClearMsg(int32_t slot);
  void SetMsgText(int32_t slot, const SIniSectionInfo* section, int32_t alternate);
  // The slot's text from the section `name` of `layout`; a message without
  // its text is the layout's damage, and is named (RefuseMissingSection).
  void SetMsgText(int32_t slot, CeIniParser* layout, const char* name);
  void AddMsgParam(int32_t slot, const wchar_t* placeholder, const wchar_t* value, int32_t fontCode);
  void ClearMsgReplacers(int32_t slot);
  void AddMsgParamRecord(int32_t slot, const EFC_PARAM& record);
  void ClearMsgParams(int32_t slot);
  void SetMsgValues(int32_t slot, intptr_t value1, intptr_t value2);
  void SetMsgHelpFlag(int32_t slot, int32_t flag);
  void SetMsgOption(int32_t slot, int32_t focusMode);
  // Caption key null: "Back" / "Next". The role says what the button does
  // (how Escape answers the box), whatever its caption.
  void SetMsgBackBtn(int32_t slot, int32_t show, CeWnd* target, const wchar_t* captionKey, intptr_t id,
                     int32_t center, ETrainerButtonRole role);
  void SetMsgNextBtn(int32_t slot, int32_t show, CeWnd* target, const wchar_t* captionKey, intptr_t id,
                     int32_t center, ETrainerButtonRole role);
  bool IsMsgEmpty(int32_t slot) const;
  void ShowMsg(int32_t kind);
  void HideMsg();
  // 0 when no options panel is open, else 1.
  int32_t CloseOptionsPanel(int32_t hideOnly);

  // ---- state the trainer and tests read ----
  bool IsShown() const { return m_bShown != 0; }
  bool IsSliding() const { return m_nDirection != 0; }
  int32_t GetDirection() const { return m_nDirection; }
  int32_t GetSpeed() const { return m_nSpeed; }
  int32_t GetSlideSpeed() const { return m_nSlideSpeed; }
  void SetSlideSpeed(int32_t speed) { m_nSlideSpeed = speed; }
  int32_t GetSlidingDecision() const { return m_nSlideDecision; }
  void SetSlidingDecision(int32_t decision) { m_nSlideDecision = decision; }
  int32_t GetRestTop() const { return m_nRestTop; }
  int32_t GetStackSize() const { return m_arrStack.GetSize(); }
  int32_t GetStackEntry(int32_t index) const { return m_arrStack[index]; }
  int32_t GetTopEntry() const;
  // Cuts the stack down to its top entry (the play command answers it).
  void CutStackToTop();
  const STrainerMsgSlot* GetSlot(int32_t slot) const;
  CeScrollWnd* GetScroller() { return m_bScrollerMade ? &m_Scroller : nullptr; }
  CeScrollBar* GetScrollBar() { return m_bScrollerMade ? &m_ScrollBar : nullptr; }
  CeButton* GetLeftButton() const { return m_pLeftBtn; }
  CeButton* GetRightButton() const { return m_pRightBtn; }
  CeButton* GetNormalButton(int32_t right) { return right ? &m_btnRight : &m_btnLeft; }
  CeButton* GetTwoButtonModeButton(int32_t right) { return right ? &m_btnRight2 : &m_btnLeft2; }
  CeWnd* GetUpArrow() { return &m_btnUp; }
  CeWnd* GetDownArrow() { return &m_btnDown; }
  CeWnd* GetBarBackImage() { return &m_imgBarBack; }
  CeWnd* GetOptionsPanel() const;
  CeWnd* GetPanelWindow() const;

 private:
  bool IsSlot(int32_t kind) const { return kind >= 0 && kind < kSlotCount; }
  STrainerMsgSlot* Slot(int32_t slot) { return IsSlot(slot) ? &m_aSlot[slot] : nullptr; }
  void EmptyScroller();
  bool ShowPanel(int32_t kind, STrainerPanelButtons* stated);
  // Before `kind` goes on top of a shown panel: notes the panel's control
  // that holds the focus (the one that opened it), for HideMsg's way back.
  void RememberPanelOpener(int32_t kind);
  // Before ClearMsg empties `slot` on show: notes its focused control.
  void RememberRefillFocus(int32_t slot);
  void ForgetRefillFocus();
  void UpdateHelpButton(int32_t state);
  int32_t HelpStateForSlot1() const;
  void ApplyHelpMode();
  void SendToTarget(int32_t message, CeWnd* target, intptr_t id, intptr_t n);
  void OnLink(const char* link);
  void EndSlideIn();
  void EndSlideOut();
  int32_t ScaledSpeed(int32_t distance) const;
  void LoadButtonPair(const SIniSectionInfo* normal, const char* twoBtnBack, const char* twoBtnNext);

  const SIniSectionInfo* m_pSection = nullptr;
  CeGLSprite m_sprBack;
  CeGLSprite m_sprBottom;
  CeGLSprite m_sprSeparator;
  int32_t m_b2BtnMode = 0;
  CeButton* m_pLeftBtn = nullptr;
  CeButton m_btnLeft;
  CeButton m_btnLeft2;
  CeWndPtr<CeWnd> m_pLeftTarget;
  int32_t m_nLeftCenter = 0;
  intptr_t m_nLeftId = 0;
  ETrainerButtonRole m_eLeftRole = ETrainerButtonRole::kForward;
  CeButton* m_pRightBtn = nullptr;
  CeButton m_btnRight;
  CeButton m_btnRight2;
  CeWndPtr<CeWnd> m_pRightTarget;
  int32_t m_nRightCenter = 0;
  intptr_t m_nRightId = 0;
  ETrainerButtonRole m_eRightRole = ETrainerButtonRole::kForward;
  CePlaySound m_sndShow;
  CePlaySound m_sndHide;
  std::unique_ptr<CePlaySound> m_pMsgSound;
  int32_t m_bPlayMsgSound = 0;
  CeImage m_imgBarBack;
  CTrainerBoxScroller m_Scroller{this};
  CeScrollBar m_ScrollBar;
  CeButton m_btnUp;
  CeButton m_btnDown;
  int32_t m_nWidthWithBar = 0;
  int32_t m_nWidthNoBar = 0;
  int32_t m_nMinHeight = 0;
  int32_t m_nMaxHeight = 0;
  int32_t m_nScrollerToBtn = 5;
  int32_t m_nBtnToBorder = 5;
  void HoldButtonKeys(bool hold);
  int32_t m_nDirection = 0;
  int32_t m_nDistance = 0;
  int32_t m_nTarget = 0;
  int32_t m_nSpeed = 0;
  int32_t m_nSlideSpeed = 100;
  int32_t m_nRestTop = 0;
  // The open options panel: its window (checked before the interface is used).
  CeWndPtr<CeWnd> m_pOptionsWnd;
  CTrainerPanel* m_pOptions = nullptr;
  // The panel last built for another kind, same rule.
  CeWndPtr<CeWnd> m_pPanelWnd;
  CTrainerPanel* m_pPanel = nullptr;
  // The row a shown panel opens on: the list focuses it, not its first row.
  CeWndPtr<CeWnd> m_pOpenRow;
  // The panel entry under the top one and the id of its control that opened
  // the top one (0: none); a panel is built afresh when it shows again, so
  // its control is found again by id.
  int32_t m_nOpenerEntry = 0;
  int32_t m_nOpenerId = 0;
  // Set while HideMsg goes back to that panel.
  int32_t m_nReturnToId = 0;
  // A slot on show that ClearMsg emptied, the section it showed and the id
  // of its control that had the focus: shown again at once with the same
  // section (its values refreshed, as the login editor after the keyboard),
  // it keeps the focus on that control. The next show or hide ends it.
  int32_t m_nRefillSlot = -1;
  const SIniSectionInfo* m_pRefillSection = nullptr;
  int32_t m_nRefillFocusId = 0;
  bool m_bPlacingFocus = false;
  STrainerMsgSlot m_aSlot[kSlotCount];
  efcArray<int32_t, int32_t> m_arrStack;
  int32_t m_bShowSoundPending = 0;
  int32_t m_bHideSoundPending = 0;
  int32_t m_nSlideDecision = -1;
  int32_t m_nHideBorder = 0;
  int32_t m_bRemoveAllOnClose = 0;
  uint32_t m_dwBtnFont = 0x12000001;
  // The section the scroller shows for a slot (built again when the text must
  // wrap to the narrower width).
  const SIniSectionInfo* m_pShownSection = nullptr;
  // Which children exist: a box without a back tile has none of them.
  int32_t m_bScrollerMade = 0;
  int32_t m_bButtonsMade = 0;
  int32_t m_b2BtnMade = 0;
  int32_t m_bArrowsMade = 0;
  int32_t m_bBarBackMade = 0;
  int32_t m_bBarMade = 0;
  // Ticks of the running slide (the first tick plays no sound when it ends).
  int32_t m_nSlideTicks = 0;
};
