// The two profile panels of the trainer's box: the choice of a profile, which
// the intro shows when several players are listed (tapping one loads it, the
// box's "New Profile" starts a new one), and the actions on one profile,
// which the profile screen shows and whose Load, Rename and Delete it carries
// out itself.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/controls/button.h"
#include "gui/controls/text.h"
#include "online/trainer_panel_frame.h"

constexpr int32_t IDW_SEL_PROFILE = 20103;
constexpr int32_t IDW_SEL_PROFILE_TXT = 20104;
constexpr int32_t IDW_PROFILE_ACTIONS = 20106;
constexpr int32_t IDW_PROFILE_ACT_TXT = 20107;
constexpr int32_t CMD_PROFILE_ACT_LOAD = 20108;
constexpr int32_t CMD_PROFILE_ACT_RENAME = 20109;
constexpr int32_t CMD_PROFILE_ACT_DELETE = 20110;
constexpr int32_t CMD_PROFILE_ACT_CANCEL = 20111;
// A profile's button: 2000 + its user index.
constexpr int32_t CMD_PROFILE_FIRST = 2000;

class CSelectProfileWnd : public CTrainerPanelFrame {
 public:
  CSelectProfileWnd();
  ~CSelectProfileWnd() override;

  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& slot0) override;
  // Next makes a new profile; the box opens on the current player's row,
  // else the first.
  STrainerPanelButtons StateButtons(CeWnd* box, const STrainerMsgSlot& slot0) override;

  CeText* GetHeadText() const { return m_pHead.Get(); }
  // Live buttons in list order.
  std::vector<CeButton*> GetProfileButtons() const;

 private:
  void LoadProfile(int32_t index);

  CeWndPtr<CeText> m_pHead;
};

class CProfileActionsWnd : public CTrainerPanelFrame {
 public:
  CProfileActionsWnd();
  ~CProfileActionsWnd() override;

  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  // Slot 0 holds what the profile screen stored: its second value is whether
  // the profile is the loaded one, its first replacer's value the name.
  int32_t CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& slot0) override;
  // Only the Next the profile screen gave slot 0.
  STrainerPanelButtons StateButtons(CeWnd* box, const STrainerMsgSlot& slot0) override;

  CeText* GetHeadText() const { return m_pHead.Get(); }

 private:
  CeWndPtr<CeText> m_pHead;
};
