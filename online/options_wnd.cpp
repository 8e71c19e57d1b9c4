// The options panel: see options_wnd.h.
#include "online/options_wnd.h"

#include <algorithm>
#include <memory>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/extra_menu.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "foundation/system.h"
#include "gui/controls/button.h"
#include "gui/controls/check_box.h"
#include "gui/controls/image.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"
#include "gui/focus_look.h"
#include "gui/sprite.h"
#include "platform/clock.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "resources/resource_set.h"
#include "resources/sound.h"

namespace {

// Passed unchanged to every button of the second group (stop, help, about) through addButton in
// CreateControls.
constexpr uint32_t kOptionButtonFlags = 0x100002;
// The volume scale's level bar, in pixels across.
constexpr int32_t kLevelBarWidth = 3;
// Battery states above this one have a charge to show (3 charging, 4 on
// battery).
constexpr int32_t kBatteryStateWithCharge = 2;

// Null when the context has no speaker; each helper below checks for that before using it.
hssSpeaker* Speaker() { return GetAppContext().m_pSpeaker; }

// Without a speaker the volume reads 0, so the sound box shows off and the level bar sits at the
// scale's start.
int32_t CurrentVolume() {
  hssSpeaker* speaker = Speaker();
  return speaker != nullptr ? speaker->GetVolume() : 0;
}

// The clamp keeps every caller in range: a step past the loud end stays at kMaxVolume, and one
// below zero stays at 0. With no speaker nothing changes.
void SetMasterVolume(int32_t volume) {
  if (hssSpeaker* speaker = Speaker()) speaker->SetVolume(std::clamp(volume, 0, kMaxVolume));
}

// Edges count as inside. A rectangle whose right does not exceed its left contains no point at
// all.
bool Inside(const efcRect& r, efcPoint pt) {
  return r.right > r.left && pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom;
}

bool OffersHelp() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || trainer->TopWnd().GetHelpButton() == nullptr) return false;
  // Help stands for the bar's help button as it is under the panel: usable
  // while the screen has a help text and the box shows nothing else (the
  // help itself included, which must not be offered over itself). Read from
  // the box, not from the button's state this moment: a panel built again
  // when an entry above it closes finds the button dimmed by that entry,
  // and would lose Help it had when it opened.
  const CTrainerMsgBox& box = trainer->MsgBox();
  return !box.IsMsgEmpty(1) && box.GetStackSize() == 0;
}

}  // namespace

// Maps x on [left, right] linearly to [0, kMaxVolume], rounding down, after clamping x to the
// span. With left 10 and right 110, x 60 gives half of kMaxVolume, x 5 gives 0 and x 200 gives
// kMaxVolume. An empty or reversed span returns 0 before any division by zero.
int32_t VolumeAtPosition(int32_t x, int32_t left, int32_t right) {
  if (right <= left) return 0;
  x = std::clamp(x, left, right);
  double share = static_cast<double>(x - left) / static_cast<double>(right - left);
  return std::clamp(static_cast<int32_t>(share * kMaxVolume), 0, kMaxVolume);
}

COptionsVolumeKeys::COptionsVolumeKeys() { m_bFocusable = 1; }

// The owner counts only while it is a valid window and really a COptionsWnd; otherwise the pen
// handlers decline the pen.
COptionsWnd* COptionsVolumeKeys::Panel() const {
  return IsValidWnd(m_pNotify) ? dynamic_cast<COptionsWnd*>(m_pNotify) : nullptr;
}

// The pen is measured across the window's whole width, not the scale span. Capture keeps later
// moves coming here even when the pen leaves the window.
int32_t COptionsVolumeKeys::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  COptionsWnd* panel = Panel();
  if (panel == nullptr) return CE_PEN_NOT_TAKEN;
  dragging_ = true;
  SetCapture(this);
  panel->SetVolume(VolumeAtPosition(pt.x, 0, GetWidth()));
  return CE_PEN_TAKEN;
}

// Moves count only after a down this window took, so a pen that began elsewhere never changes the
// volume.
int32_t COptionsVolumeKeys::OnStylusMove(efcPoint pt, const SStylusEvent*) {
  COptionsWnd* panel = Panel();
  if (!dragging_ || panel == nullptr) return CE_PEN_NOT_TAKEN;
  panel->SetVolume(VolumeAtPosition(pt.x, 0, GetWidth()));
  return CE_PEN_TAKEN;
}

// The test sound plays once, on release, not on each move of the drag. Capture is let go only if
// this window still holds it.
int32_t COptionsVolumeKeys::OnStylusUp(efcPoint, const SStylusEvent*) {
  if (!dragging_) return CE_PEN_NOT_TAKEN;
  dragging_ = false;
  if (GetCaptureWnd() == this) SetCapture(nullptr);
  if (COptionsWnd* panel = Panel()) panel->PlayTestSound();
  return CE_PEN_TAKEN;
}

void COptionsVolumeKeys::OnCaptureLost(CeWnd*) { dragging_ = false; }

// Reports two pen targets, the strip left of the span and the strip right of it. Each is marked as
// already reached when a tap at its middle, measured as OnStylusDown measures, would give the
// current volume.
void COptionsVolumeKeys::ListPenTargets(std::vector<SPenTarget>* out) {
  // The speakers beside the wedge: the quiet one sets no volume, the loud
  // one the most. Without a span the picture's edges stand for them.
  const int32_t left = scaleRight_ > 0 ? scaleLeft_ : 2;
  const int32_t right = scaleRight_ > 0 ? scaleRight_ : GetWidth() - 2;
  const struct {
    efcRect place;
    int32_t volume;
    const char* what;
  } ends[] = {{efcRect{0, 0, left, GetHeight()}, 0, "the scale's quiet end"},
              {efcRect{right, 0, GetWidth(), GetHeight()}, kMaxVolume, "the scale's loud end"}};
  for (const auto& end : ends) {
    const int32_t middle = (end.place.left + end.place.right) / 2;
    const bool still = VolumeAtPosition(middle, 0, GetWidth()) == CurrentVolume();
    out->push_back(SPenTarget{end.place, end.what, still ? "the volume stands there already" : nullptr});
  }
}

// Left sends the volume-down command and Right the volume-up command to the owner, which steps the
// volume.
int32_t COptionsVolumeKeys::OnKeyDown(int32_t code) {
  // Up, Down and Tab go on walking the panel (the list the scale lies in).
  if (code != CE_KEY_LEFT && code != CE_KEY_RIGHT) return CE_KEY_NOT_TAKEN;
  NotifyOwner(CEM_COMMAND, this, code == CE_KEY_LEFT ? CMD_OPTIONS_VOLUME_DOWN : CMD_OPTIONS_VOLUME_UP);
  return CE_KEY_TAKEN;
}

int32_t COptionsVolumeKeys::OnSetFocus() {
  Invalidate();
  return 1;
}

int32_t COptionsVolumeKeys::OnKillFocus(CeWnd* /*next*/) {
  Invalidate();
  return 1;
}

// A span outside the picture, or narrower than the level bar, is refused and the previous span
// kept. While scaleRight_ is 0 the bar uses the whole width.
bool COptionsVolumeKeys::SetScaleSpan(int32_t left, int32_t right) {
  if (left < 0 || right > GetWidth() || right - left < kLevelBarWidth) return false;
  scaleLeft_ = left;
  scaleRight_ = right;
  return true;
}

void COptionsVolumeKeys::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t /*param*/) {
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  if (surface == nullptr || width <= 8 || height <= 4) return;
  // The level as a bar across the scale, where a pen at that volume would
  // be, held on the scale: a pen on the picture's quiet speaker sets no
  // volume, but the bar of no volume stands at the scale's start.
  const int32_t level = std::clamp(CurrentVolume(), 0, kMaxVolume);
  // With width 106 the bar starts at 2 for no volume and at 102 for full volume. It is then held
  // between the span's start and its end less the bar's width, so with a span of 10 to 90 full
  // volume draws at 87 to 90. The max on the upper bound keeps it from falling below the lower
  // one, as std::clamp requires.
  const int32_t pen = 2 + (width - 6) * level / kMaxVolume;
  const int32_t first = scaleRight_ > 0 ? scaleLeft_ : 0;
  const int32_t last = std::max(first, (scaleRight_ > 0 ? scaleRight_ : width) - kLevelBarWidth);
  const int32_t at = x + std::clamp(pen, first, last);
  const ERect bar{at, y + 2, at + kLevelBarWidth, y + height - 2};
  surface->FillRect(&bar, m_clrLevel);
  if (GetFocusWnd() != this) return;
  ReportFocusLook(this);
  // A ring three pixels thick, as the buttons' focus pictures draw it.
  for (int32_t inset = 0; inset < 3; ++inset) {
    const ERect ring{x + inset, y + inset, x + width - inset, y + height - inset};
    surface->DrawRect(&ring, m_clrFocus);
  }
}

COptionsWnd::COptionsWnd() : CTrainerPanelFrame("options_wnd") {}

// Letting go of a capture this panel still holds keeps the capture from pointing at a destroyed
// window.
COptionsWnd::~COptionsWnd() {
  if (GetCaptureWnd() == this) SetCapture(nullptr);
}

// A failure of the frame's Create is passed through unchanged. The volume picture is loaded only
// to learn its size: m_rcVolume gets that size at the origin, and CreateControls later moves it
// onto the first splitter. With id 0, no archive or a failed load, m_rcVolume is left as it was.
int32_t COptionsWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  int32_t result = CTrainerPanelFrame::Create(id, rect, parent, flags);
  if (result != 0) return result;
  // Starting at the frame rate (at least 1), the countdown makes RefreshBattery run once every
  // that many OnTimer calls.
  m_nBatteryTicks = std::max(1, GetAppContext().m_nFrameRate);
  uint32_t imageId = Section()->GetUInt("sound_vol_img", 0);
  if (imageId != 0) {
    if (CeResFile* archive = GetAppContext().m_Resource.FindArchive(imageId)) {
      CeGLSprite image;
      if (image.LoadFromResource(archive, imageId) == 0) {
        int32_t width = 0;
        int32_t height = 0;
        image.GetSize(-1, &width, &height);
        m_rcVolume = efcRect{0, 0, width, height};
      }
    }
  }
  return 0;
}

CString COptionsWnd::BuildStopCaption(const CString& ownCaption) const {
  return ::BuildStopCaption(Section(), ownCaption);
}

STrainerPanelButtons COptionsWnd::StateButtons(CeWnd* box, const STrainerMsgSlot& /*slot0*/) {
  STrainerPanelButtons buttons;
  buttons.next = TrainerButton(L"OK", ETrainerButtonRole::kCloses, box, 1);
  return buttons;
}

// The list is rebuilt from empty, so a second build does not hold controls twice. `last` is the
// control each new one is placed after, and it moves only when a control is made. Returns 0
// without a scroller, otherwise 1.
int32_t COptionsWnd::CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& /*slot0*/) {
  if (scroller == nullptr) return 0;
  ClearControlList();
  CeWnd* last = nullptr;
  if (EDeviceInfo::GetBatteryState() > kBatteryStateWithCharge) {
    if (CeText* battery = AddText(scroller, "options_battery", IDW_OPTIONS_BATTERY_TXT, CE_TEXT_HEIGHT_FOLLOWS,
                                  nullptr)) {
      m_pBattery = battery;
      // The layout's text for the battery line is kept as the format that RefreshBattery fills
      // with a percentage.
      m_strBatteryFormat = battery->m_strText;
      AddToControlList(battery);
      last = battery;
    }
  }
  CeImage* splitter = AddImage(scroller, "options_splitter_1_img", IDW_OPTIONS_SPLITTER, 0, last);
  if (splitter != nullptr) {
    SetReferenceWnd(splitter);
    last = splitter;
    // The strip lies over the volume scale the player sees (the first
    // splitter), not under whatever happens to be at the panel's corner;
    // the scale takes no pen itself, so the pen reaches the panel.
    splitter->m_nStylusMode = 0;
    // The strip keeps the picture's size but moves to the splitter's offset inside the panel, so
    // it is compared in panel coordinates.
    const int32_t width = m_rcVolume.right - m_rcVolume.left;
    const int32_t height = m_rcVolume.bottom - m_rcVolume.top;
    m_rcVolume.left = splitter->m_rcWnd.left - m_rcWnd.left;
    m_rcVolume.top = splitter->m_rcWnd.top - m_rcWnd.top;
    m_rcVolume.right = m_rcVolume.left + width;
    m_rcVolume.bottom = m_rcVolume.top + height;
    // The keys' stand-in lies over the scale and comes first in the walk,
    // as the scale comes first on the panel.
    auto keys = std::make_unique<COptionsVolumeKeys>();
    const SIniSectionInfo* own = Section();
    uint32_t colour = 0;
    if (own != nullptr && own->GetColor("volume_focus_color", &colour)) keys->m_clrFocus = colour & 0xFFFFFFu;
    if (own != nullptr && own->GetColor("volume_level_color", &colour)) keys->m_clrLevel = colour & 0xFFFFFFu;
    // The unique_ptr gives up the keys window only once Create succeeds. On failure the window is
    // destroyed if it got that far, and the object is freed when the unique_ptr leaves scope.
    if (keys->Create(IDW_OPTIONS_VOLUME_KEYS, splitter->m_rcWnd, scroller, CE_WF_TRANSPARENT) == 0) {
      keys->m_pNotify = this;
      int32_t span[2] = {0, 0};
      if (own != nullptr && own->GetIntPair("volume_scale_span", span) && !keys->SetScaleSpan(span[0], span[1])) {
        EDebugPrintUtf8("options_wnd: volume_scale_span lies outside the volume scale's picture or leaves no room "
                        "for the level's bar; the bar keeps to the whole picture.");
      }
      COptionsVolumeKeys* made = keys.release();
      scroller->AddItem(made, 0, nullptr);
      AddToControlList(made);
      m_pVolumeKeys = made;
    } else if (IsValidWnd(keys.get())) {
      keys->Destroy(0);
    }
  }

  // Each check box is placed after the last control made; a failed one leaves `last` unchanged.
  auto addChoice = [&](const char* labelSection, int32_t labelId, const char* boxSection,
                       int32_t boxId) -> CeCheckBox* {
    CeCheckBox* box = AddLabelledCheckBox(scroller, labelSection, labelId, boxSection, boxId, last);
    if (box != nullptr) last = box;
    return box;
  };
  CeCheckBox* sound = addChoice("options_sound_off_txt", IDW_OPTIONS_SOUND_TXT, "options_sound_off_checkbox",
                                CMD_OPTIONS_SOUND);
  m_pSound = sound;
  if (sound != nullptr) {
    // The box is on when there is any volume. m_nSoundOn, bound to it, is the value
    // CMD_OPTIONS_SOUND reads in ProcessMessage.
    m_nSoundOn = CurrentVolume() > 0 ? 1 : 0;
    sound->BindValue(&m_nSoundOn);
    sound->SetCheck(m_nSoundOn);
  }
  CeCheckBox* backlight = addChoice("options_on_backlight_txt", IDW_OPTIONS_BACKLIGHT_TXT,
                                    "options_on_backlight_checkbox", IDW_OPTIONS_BACKLIGHT_CHECKBOX);
  m_pBacklight = backlight;
  if (backlight != nullptr) backlight->SetCheck(GetAppContext().GetBacklightAlwaysOn() ? 1 : 0);

  IShell& shell = GetShell();
  const bool gameRunning = shell.HasGamesManager() && shell.IsGameRunning();
  const bool hasAbout = FindShellSection("options_sa_about_btn") != nullptr;
  std::vector<CeButton*> buttons;
  // The second splitter and its buttons appear only with a running game or an About section. Help
  // on its own does not open the group.
  if (hasAbout || gameRunning) {
    if (CeImage* second = AddImage(scroller, "options_splitter_2_img", IDW_OPTIONS_SPLITTER, 0, last)) {
      AddToControlList(second);
      last = second;
    }
    auto addButton = [&](const char* section, int32_t command) -> CeButton* {
      CeButton* button = AddButton(scroller, section, command, kOptionButtonFlags, last);
      if (button == nullptr) return nullptr;
      button->CenterWindow(nullptr, -1);
      AddToControlList(button);
      buttons.push_back(button);
      last = button;
      return button;
    };
    if (gameRunning) {
      if (CeButton* stop = addButton("options_stop_game_btn", CMD_OPTIONS_STOP_GAME)) {
        CString own;
        stop->GetText(own);
        stop->SetText(BuildStopCaption(own).GetString(), -1);
      }
    }
    if (OffersHelp()) addButton("options_help_btn", CMD_OPTIONS_HELP);
    if (hasAbout) addButton("options_sa_about_btn", CMD_OPTIONS_ABOUT);
  }
  AddText(scroller, "options_border_txt", IDW_PANEL_BORDER_TXT, 0, last);
  EqualizeButtonSizes(buttons, splitter);
  FitToChildren(scroller);
  // The battery text is filled only after the panel is fitted, then centred with its final text.
  RefreshBattery();
  if (CeText* battery = m_pBattery.Get()) battery->CenterWindow(nullptr, -1);
  scroller->UpdateVisibleItems();
  return 1;
}

// A horizontal layout shift moves the strip with the controls, so the pen area stays over the
// scale.
void COptionsWnd::OnLayoutShift(int32_t dx) {
  m_rcVolume.left += dx;
  m_rcVolume.right += dx;
}

void COptionsWnd::RefreshBattery() {
  CeText* battery = m_pBattery.Get();
  if (battery == nullptr || EDeviceInfo::GetBatteryState() <= kBatteryStateWithCharge) return;
  // The level is read on a 0 to 255 scale and shown as a whole percentage rounded down: 128 gives
  // 50, and 255 gives 100.
  int32_t level = std::clamp(EDeviceInfo::GetBatteryLevel(), 0, 255);
  CString text;
  FormatFromData(text, m_strBatteryFormat.GetString(), {CFormatArg(level * 100 / 255)});
  battery->SetText(text);
}

void COptionsWnd::OnTimer(int32_t /*tickMs*/) {
  if (--m_nBatteryTicks > 0) return;
  m_nBatteryTicks = std::max(1, GetAppContext().m_nFrameRate);
  RefreshBattery();
}

// The box is set only when it differs, while m_nSoundOn always follows the volume so the binding
// agrees with it.
void COptionsWnd::SyncSoundCheckBox() {
  CeCheckBox* sound = m_pSound.Get();
  if (sound == nullptr) return;
  int32_t on = CurrentVolume() > 0 ? 1 : 0;
  if (sound->GetCheck() != on) sound->SetCheck(on);
  m_nSoundOn = on;
}

// The test sound plays only if the step leaves some volume. Both the keys window and the panel
// repaint so the bar moves.
void COptionsWnd::StepVolume(int32_t step) {
  SetMasterVolume(CurrentVolume() + step);
  SyncSoundCheckBox();
  if (CurrentVolume() > 0) PlayTestSound();
  if (COptionsVolumeKeys* keys = m_pVolumeKeys.Get()) keys->Invalidate();
  Invalidate();
}

void COptionsWnd::SetVolumeAt(int32_t x) { SetVolume(VolumeAtPosition(x, m_rcVolume.left, m_rcVolume.right)); }

void COptionsWnd::SetVolume(int32_t volume) {
  SetMasterVolume(volume);
  SyncSoundCheckBox();
  if (COptionsVolumeKeys* keys = m_pVolumeKeys.Get()) keys->Invalidate();
  Invalidate();
}

int32_t COptionsWnd::OnStylusDown(efcPoint pt, const SStylusEvent* event) {
  // A strip without width (its picture did not load) takes no pen.
  if (!Inside(m_rcVolume, pt)) return CeWnd::OnStylusDown(pt, event);
  // The drag starts before the first volume is set, and capture keeps moves coming here even off
  // the strip.
  m_bVolumeDrag = 1;
  SetVolumeAt(pt.x);
  SetCapture(this);
  return CE_PEN_TAKEN;
}

int32_t COptionsWnd::OnStylusMove(efcPoint pt, const SStylusEvent* event) {
  if (!m_bVolumeDrag) return CeWnd::OnStylusMove(pt, event);
  SetVolumeAt(pt.x);
  return CE_PEN_TAKEN;
}

int32_t COptionsWnd::OnStylusUp(efcPoint pt, const SStylusEvent* event) {
  if (!m_bVolumeDrag) return CeWnd::OnStylusUp(pt, event);
  m_bVolumeDrag = 0;
  if (GetCaptureWnd() == this) SetCapture(nullptr);
  PlayTestSound();
  Invalidate();
  return CE_PEN_TAKEN;
}

void COptionsWnd::OnCaptureLost(CeWnd* newCapture) {
  m_bVolumeDrag = 0;
  CeWnd::OnCaptureLost(newCapture);
}

// The player is made and loaded on first use; with no id or a failed load it is dropped, so the
// next call tries again. Stop before Play restarts the sound on repeated calls, always at
// kSoundOnVolume.
void COptionsWnd::PlayTestSound() {
  if (!m_pTestSound) {
    m_pTestSound = std::make_unique<CePlaySound>();
    uint32_t id = Section() != nullptr ? Section()->GetUInt("test_sound_vol_RCID", 0) : 0;
    if (id == 0 || m_pTestSound->Load(id, 0) != 0) {
      m_pTestSound.reset();
      return;
    }
  }
  m_pTestSound->Stop();
  m_pTestSound->Play(1, kSoundOnVolume);
}

// Volumes are written only with a speaker and sound available, with negative ones taken as 0. The
// backlight comes from the box when it exists and otherwise stays as stored. The display setting
// is applied every time, but the context is saved only when a value changed.
void COptionsWnd::SaveOptions() {
  CeAppContext& context = GetAppContext();
  bool changed = false;
  hssSpeaker* speaker = Speaker();
  if (speaker != nullptr && IsSoundAvailable()) {
    auto volume = static_cast<uint32_t>(std::max(0, speaker->GetVolume()));
    auto music = static_cast<uint32_t>(std::max(0, speaker->GetMusicVolume()));
    changed = volume != context.GetSoundVolume() || music != context.GetMusicVolume();
    context.SetSoundVolume(volume);
    context.SetMusicVolume(music);
  }
  uint32_t keepLit = context.GetBacklightAlwaysOn() ? 1 : 0;
  if (CeCheckBox* backlight = m_pBacklight.Get()) keepLit = backlight->GetCheck() ? 1 : 0;
  changed = changed || keepLit != (context.GetBacklightAlwaysOn() ? 1u : 0u);
  context.SetBacklightAlwaysOn(keepLit);
  SetKeepDisplayOn(static_cast<int32_t>(keepLit));
  if (changed) context.SaveOptions();
}

void COptionsWnd::StopGame() {
  // The active game window is cleared before the box closes the panel. After the close only the
  // shell is used, to end a game still running.
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(nullptr, 0);
  // The box saves and closes this panel: nothing of it is touched after.
  NotifyOwner(CEM_COMMAND, nullptr, MSG_TRAINER_CLOSE);
  IShell& shell = GetShell();
  if (shell.HasGamesManager() && shell.IsGameRunning()) shell.OnGameFinished(1);
}

void COptionsWnd::ShowAbout() {
  SaveOptions();
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return;
  CString version;
  // The format comes from the language text: only the three numbers fill it.
  FormatFromData(version, TranslateText(L"Version %d.%d (%d)").GetString(),
                 {CFormatArg(kVersionMajor), CFormatArg(kVersionMinor), CFormatArg(kVersionBuild)});
  CTrainerMsgBox& box = trainer->MsgBox();
  // Slot 2 is cleared, then @V in the about text is set to the version, with an OK back button and
  // no next button.
  box.ClearMsg(2);
  box.AddMsgParam(2, L"@V", version.GetString(), -1);
  box.SetMsgText(2, FindShellSection("about_text"), 0);
  box.SetMsgBackBtn(2, 1, trainer, L"OK", CMD_HELP_OK, 1, ETrainerButtonRole::kCloses);
  box.SetMsgNextBtn(2, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kForward);
  // Closes this panel (saving again) before About shows, so About's OK
  // closes the box onto the screen under it: nothing of the panel is
  // touched after.
  box.ShowMsg(TP_OPTIONS);
  box.ShowMsg(2);
}

void COptionsWnd::ShowHelp() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return;
  CTrainerMsgBox& box = trainer->MsgBox();
  // The panel closes first. If help is then the top entry it is hidden; otherwise help shows if
  // the screen has any.
  box.ShowMsg(TP_OPTIONS);
  if (box.GetTopEntry() == 1) {
    box.HideMsg();
  } else if (!box.IsMsgEmpty(1)) {
    box.ShowMsg(1);
  }
}

int32_t COptionsWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  switch (n) {
    case CMD_OPTIONS_STOP_GAME:
      StopGame();
      return CE_MSG_HANDLED;
    case CMD_OPTIONS_ABOUT:
      ShowAbout();
      return CE_MSG_HANDLED;
    case CMD_OPTIONS_HELP:
      ShowHelp();
      return CE_MSG_HANDLED;
    case CMD_OPTIONS_VOLUME_DOWN:
      StepVolume(-kVolumeKeyStep);
      return CE_MSG_HANDLED;
    case CMD_OPTIONS_VOLUME_UP:
      StepVolume(kVolumeKeyStep);
      return CE_MSG_HANDLED;
    case CMD_OPTIONS_SOUND:
      // m_nSoundOn is the value bound to the sound box: on sets kSoundOnVolume and plays the test
      // sound, off sets 0.
      if (m_nSoundOn) {
        SetMasterVolume(kSoundOnVolume);
        PlayTestSound();
      } else {
        SetMasterVolume(0);
      }
      Invalidate();
      return CE_MSG_HANDLED;
    default:
      return CE_MSG_NOT_HANDLED;
  }
}
