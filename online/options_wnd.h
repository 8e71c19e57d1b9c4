// COptionsWnd: the options panel of the trainer's box (the top bar's menu
// button). Sound on or off, the master volume on the scale (by pen along
// it, or with Left and Right once the keys have walked onto it), keeping the display lit, the battery charge, and, as the situation allows,
// stopping the running game, the current screen's help and About. Sound
// changes act at once; the box has the settings stored when the panel closes.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/cstring.h"
#include "gui/controls/check_box.h"
#include "gui/controls/text.h"
#include "gui/pen_targets.h"
#include "online/trainer_panel_frame.h"

class CePlaySound;

constexpr int32_t IDW_OPTIONS = 20076;
constexpr int32_t IDW_OPTIONS_BATTERY_TXT = 20078;
constexpr int32_t CMD_OPTIONS_STOP_GAME = 20080;
constexpr int32_t CMD_OPTIONS_ABOUT = 20081;
constexpr int32_t CMD_OPTIONS_HELP = 20082;
constexpr int32_t IDW_OPTIONS_SPLITTER = 20086;
constexpr int32_t CMD_OPTIONS_SOUND = 20091;
constexpr int32_t IDW_OPTIONS_VOLUME_KEYS = 20093;
// What the volume scale's keys send the panel.
constexpr int32_t CMD_OPTIONS_VOLUME_DOWN = 20094;
constexpr int32_t CMD_OPTIONS_VOLUME_UP = 20095;
constexpr int32_t IDW_OPTIONS_SOUND_TXT = 20092;
constexpr int32_t IDW_OPTIONS_BACKLIGHT_CHECKBOX = 20100;
constexpr int32_t IDW_OPTIONS_BACKLIGHT_TXT = 20101;

// The program's version as About shows it.
constexpr int32_t kVersionMajor = 2;
constexpr int32_t kVersionMinor = 1;
constexpr int32_t kVersionBuild = 3644;
constexpr int32_t kMaxVolume = 64;
constexpr int32_t kSoundOnVolume = 50;
// One Left or Right on the volume scale.
constexpr int32_t kVolumeKeyStep = 8;

class COptionsWnd;

// The volume scale's stand-in: a focusable window over the scale's picture
// that shows the focus ring and the current level, turns Left and Right into
// the panel's volume commands, and takes the pen on the scale for the panel
// (the scale lies in the box's list, in front of the panel's own strip, so a
// pen there never reached the panel).
class COptionsVolumeKeys : public CeWnd, public CePenTargets {
 public:
  COptionsVolumeKeys();
  int32_t OnKeyDown(int32_t code) override;
  int32_t OnSetFocus() override;
  int32_t OnKillFocus(CeWnd* next) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  void OnCaptureLost(CeWnd* newCapture) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  // The scale at its two ends.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  // Where the scale itself lies in its picture, from `left` to `right`
  // (x from the picture's left edge): the level's bar stays on it, also
  // where a pen at that volume would be beside it (the picture's speakers).
  // False, and the whole picture kept, for a span outside the picture or
  // too narrow for the bar.
  bool SetScaleSpan(int32_t left, int32_t right);

  ECOLOR m_clrFocus = ERgb(230, 159, 0);
  ECOLOR m_clrLevel = ERgb(23, 84, 91);

 private:
  COptionsWnd* Panel() const;
  bool dragging_ = false;
  // The scale's span in the picture; none (the whole picture) while
  // scaleRight_ is 0.
  int32_t scaleLeft_ = 0;
  int32_t scaleRight_ = 0;
};

class COptionsWnd : public CTrainerPanelFrame {
 public:
  COptionsWnd();
  ~COptionsWnd() override;

  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void OnCaptureLost(CeWnd* newCapture) override;
  void OnTimer(int32_t tickMs) override;
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  int32_t CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& slot0) override;
  // OK closes the panel (and so keeps the options).
  STrainerPanelButtons StateButtons(CeWnd* box, const STrainerMsgSlot& slot0) override;
  // Stores the volume and the keep-lit flag; Game.ino is written only when
  // one of them changed.
  void SaveOptions() override;
  void PlayTestSound();
  // The volume a pen on the strip or the scale sets (0 .. kMaxVolume); the
  // sound check box follows.
  void SetVolume(int32_t volume);

  // The strip in the panel's own coordinates.
  const efcRect& GetVolumeStrip() const { return m_rcVolume; }
  COptionsVolumeKeys* GetVolumeKeys() const { return m_pVolumeKeys.Get(); }
  CeCheckBox* GetSoundCheckBox() const { return m_pSound.Get(); }
  CeCheckBox* GetBacklightCheckBox() const { return m_pBacklight.Get(); }
  CeText* GetBatteryText() const { return m_pBattery.Get(); }
  // The stop button's caption for the running game (from "options_wnd" or
  // the button's own caption used as a format).
  CString BuildStopCaption(const CString& ownCaption) const;

 protected:
  void OnLayoutShift(int32_t dx) override;

 private:
  void SetVolumeAt(int32_t x);
  void StepVolume(int32_t step);
  void SyncSoundCheckBox();
  void RefreshBattery();
  void ShowAbout();
  void ShowHelp();
  void StopGame();

  efcRect m_rcVolume{0, 0, 0, 0};
  int32_t m_bVolumeDrag = 0;
  CeWndPtr<COptionsVolumeKeys> m_pVolumeKeys;
  CeWndPtr<CeCheckBox> m_pSound;
  int32_t m_nSoundOn = 0;
  CeWndPtr<CeCheckBox> m_pBacklight;
  CeWndPtr<CeText> m_pBattery;
  CString m_strBatteryFormat;
  int32_t m_nBatteryTicks = 30;
  std::unique_ptr<CePlaySound> m_pTestSound;
};

// The master volume 0..64 for a pen at x over a strip from left to right
// (x clamped to the strip); 0 for a strip without width.
int32_t VolumeAtPosition(int32_t x, int32_t left, int32_t right);
