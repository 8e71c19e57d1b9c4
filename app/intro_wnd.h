// CIntroWnd: the first screen of every run (menu IDM_INTRO). It shows the
// intro picture for a number of ticks, then decides how the player gets a
// profile: the only named profile is loaded, several are offered in the
// trainer's box, and with none the trainer welcomes the player, asks for a
// name and creates the first profile. A request for a new profile (menu
// parameter INTRO_NEW_PROFILE) goes straight to the welcome; made while a
// player is loaded (the profile screen's New profile), the welcome and the
// name entry can be left back to the profile screen, that player still
// loaded and nothing created.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "gui/pen_targets.h"
#include "gui/screens/menu_wnd.h"

class CIntroWnd : public CeMenuWnd, public CePenTargets {
 public:
  static constexpr int32_t kDefaultIntroTicks = 30;

  CIntroWnd();
  ~CIntroWnd() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  // A tap anywhere does it.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  // CE_E_FAIL without the "intro_wnd" section.
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override;
  void UpdateHeadText() override;
  void SetMenuParam(int32_t param) override;

  // Steps 1 (welcome), 2 (name entry), 3 (create the profile); a negative
  // step reruns the current one. 1 when a step ran.
  int32_t RunIntroStep(int32_t step);

  int32_t GetStep() const { return m_nStep; }
  int32_t GetCountdown() const { return m_nCountdown; }
  int32_t GetFirstNamedIndex() const { return m_nFirstNamed; }
  // Whether the welcome and the name entry offer a way back (a player was
  // loaded when the new profile was asked for).
  bool MayBackOut() const { return m_bMayBackOut; }

  // The free-space check before a profile is written; the application's
  // own check when null. Nonzero passes.
  static int32_t (*s_pfnCheckFreeSpace)();

 private:
  void CountProfiles();
  void Decide();
  void Welcome();
  void OpenNameEntry();
  void CreateProfile();
  // Every profile number is given: told, and the players listed are offered.
  void RefuseNewProfile();
  // Back to the profile screen of the player still loaded.
  void BackOut();

  int32_t m_nStep = 0;
  int32_t m_nCountdown = kDefaultIntroTicks;
  int32_t m_nFirstNamed = -1;
  int32_t m_bSkip = 0;
  int32_t m_nTrainerSlide = -1;
  bool m_bMayBackOut = false;
  // The name typed while the loaded player's name must stay theirs.
  CString m_strNewName;
};

// The name a new profile gets: blanks around it trimmed, "Unknown" when
// nothing is left (a profile without a name is never offered again).
CString NewProfileName(const CString& typed);
