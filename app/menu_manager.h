// CM_MenuManager: the program's one host of menu screens (window 20005). It
// turns a menu id into a new screen (the factory), keeps the active menu id
// and its parameter in the player's profile between runs, paints a
// translucent shadow under the current screen (where the screen's own ground
// does not cover it, OpaqueGround) and refuses keys while the trainer's
// message box is up.
//
// Screens that live in later parts of the program join the factory through
// RegisterMenuScreen; an id nobody registered opens nothing.
#pragma once

#include <cstdint>

#include "gui/screens/menu_manager_wnd.h"

struct SIniSectionInfo;

// Makes a screen object (not created) for a menu id; `secondForm` tells the
// daily-training id which of its two forms the layout asks for.
using MenuScreenMaker = CeMenuWnd* (*)(int32_t menuId, bool secondForm);

// Adds (or, with null, removes) the maker of a menu id. Only the ids of the
// menu table can have one; 1 when taken.
int32_t RegisterMenuScreen(int32_t menuId, MenuScreenMaker maker);
// Whether a screen is registered for the id: screens lead to one that is not
// in the build yet through a disabled tab, never a dead one.
bool HasMenuScreen(int32_t menuId);
// Whether the id is one of the menu table's (IDM_CURRENT is not).
bool IsKnownMenuId(int32_t menuId);
// Whether the game cannot go on without the screen (the first start, the
// assessment, the daily training): one that cannot be made after damaged
// files were met ends the game (EndOnDamagedFiles, app/error_box.h).
bool IsScreenTheGameNeeds(int32_t menuId);

// Null when a real player can leave the profile on this screen with this
// parameter and, when a running game is saved beside it (runScreen, the
// screen that run returns to; 0 for none), when the screen is that one;
// otherwise why the saved screen is refused.
const char* CheckSavedMenu(int32_t menuId, int32_t param, int32_t runScreen);

class CeIniParser;
// Writes "save_menu_manager" into the profile file `fileIndex` of `profile`
// as SaveMenuState does with that screen active: the screen a load of the
// profile reopens. 1 when written, 0 when the section could not be made.
int32_t WriteSavedMenu(CeIniParser& profile, int32_t fileIndex, int32_t menuId, int32_t param);

class CM_MenuManager : public CeMenuManagerWnd {
 public:
  static constexpr uint32_t kDefaultShadowOpacity = 128;

  CM_MenuManager();
  ~CM_MenuManager() override;

  int32_t WantKey(int32_t classOrChar, int32_t deviceKey, int32_t context) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  // CE_E_FAIL when the host cannot be made (no resource set).
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  CeMenuWnd* CreateMenu(int32_t menuId) override;
  // 1 after writing "save_menu_manager", 0 when it could not be made.
  int32_t SaveMenuState() override;
  // 1 when the saved screen was reopened; the saved record is gone after.
  int32_t RestoreMenuState() override;
  // As RestoreMenuState for a screen that a restored game covers at once:
  // the saved screen becomes current but is built when it is first
  // uncovered (ShowMenuWhenUncovered). Beside a game that returns to
  // runScreen, a saved screen that could not have started it (or none) is
  // replaced by runScreen: the game's end must find a screen to go back to.
  // 1 when a screen the build has is waiting; the saved record is gone after.
  int32_t RestoreCoveredMenuState(int32_t runScreen);

  ECOLOR GetShadowColor() const { return m_clrShadow; }
  uint32_t GetShadowOpacity() const { return m_nShadowOpacity; }
  bool UsesSecondTrainingForm() const { return m_bSecondTrainingForm; }

 private:
  const SIniSectionInfo* m_pSection = nullptr;
  ECOLOR m_clrShadow = 0;
  uint32_t m_nShadowOpacity = kDefaultShadowOpacity;
  bool m_bSecondTrainingForm = false;
};
