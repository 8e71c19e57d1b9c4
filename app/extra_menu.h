// CExMenuWnd: the extra menu, the panel the trainer's extra-menu button opens
// in the box. Outside a game it offers the six main screens; during a game it
// offers the game's help and a button that stops the game, captioned after
// what is being stopped. Its controls are items of the box's scroller that
// report to the panel.
#pragma once

#include <cstdint>
#include <vector>

#include "app/trainer_host.h"
#include "foundation/cstring.h"
#include "gui/window.h"

class CeButton;
class CeScrollWnd;
struct SIniSectionInfo;

constexpr int32_t IDW_EX_MENU = 20057;
constexpr int32_t IDC_EX_MENU_BORDER_TEXT = 20102;
constexpr int32_t CMD_EX_STOP_GAME = 20069;
constexpr int32_t CMD_EX_BRAIN_TRAIN = 20070;
constexpr int32_t CMD_EX_BRAIN_MARK = 20071;
constexpr int32_t CMD_EX_FACTS = 20072;
constexpr int32_t CMD_EX_AWARDS = 20073;
constexpr int32_t CMD_EX_PROFILES = 20074;
constexpr int32_t CMD_EX_HIGHSCORES = 20075;

constexpr int32_t IDC_SP_MENU_SPLITTER = 20058;
constexpr int32_t CMD_SP_STOP_GAME = 20059;
constexpr int32_t CMD_SP_BRAIN_TRAIN = 20060;
constexpr int32_t CMD_SP_BRAIN_MARK = 20061;
constexpr int32_t CMD_SP_FACTS = 20062;
constexpr int32_t CMD_SP_BT_HISTORY = 20063;
constexpr int32_t CMD_SP_BM_HISTORY = 20064;
constexpr int32_t CMD_SP_AWARDS = 20065;
constexpr int32_t CMD_SP_PROFILES = 20066;

// Run flags of a game variant that name what the stop button stops.
constexpr uint32_t RUN_FLAG_TRAINING = 2;
constexpr uint32_t RUN_FLAG_ASSESSMENT = 4;

class CExMenuWnd : public CeWnd, public CTrainerPanel {
 public:
  CExMenuWnd();
  ~CExMenuWnd() override;

  // CE_E_FAIL without the section "ex_menu_wnd".
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  CeWnd* Window() override { return this; }
  int32_t CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& slot0) override;
  // No Back; OK closes the menu. The menu opens on its first row, or on OK
  // when that row would stop the game.
  STrainerPanelButtons StateButtons(CeWnd* box, const STrainerMsgSlot& slot0) override;
  void AdjustLayout() override {}

  CString BuildStopCaption(const CString& ownCaption) const;

 private:
  const SIniSectionInfo* m_pSection = nullptr;
  // The stop button is the list's first row.
  bool m_bStopFirst = false;
};

// CSPMenuWnd: the shortcut menu, an alternative menu panel for the box built
// like the extra menu, with a splitter image and buttons of equal size
// stacked below it. No show request of the box makes it; it stands ready.
class CSPMenuWnd : public CeWnd, public CTrainerPanel {
 public:
  CSPMenuWnd();
  ~CSPMenuWnd() override;

  // CE_E_FAIL without the section "sp_menu_wnd".
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  CeWnd* Window() override { return this; }
  int32_t CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& slot0) override;
  // Centres the splitter in its parent again and moves the buttons with it.
  void AdjustLayout() override;

  int32_t GetButtonCount() const { return static_cast<int32_t>(m_Buttons.size()); }
  CeButton* GetButton(int32_t index) const { return m_Buttons[static_cast<size_t>(index)]; }
  CeWnd* GetSplitter() const;

 private:
  void EqualizeButtonSizes();

  const SIniSectionInfo* m_pSection = nullptr;
  std::vector<CeButton*> m_Buttons;
  CeWndPtr<CeWnd> m_pSplitter;
};

// The stop button's caption for the running game: the section's text for a
// training or assessment run, else the button's own caption used as a format
// with one text (the game's or the run's name).
CString BuildStopCaption(const SIniSectionInfo* menuSection, const CString& ownCaption);

// The panel's size becomes that of the union of the scroller's children.
void FitToChildren(CeWnd* panel, CeWnd* scroller);
