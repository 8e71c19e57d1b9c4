// The menu host of the shell: the factory, the saved active menu, the shadow
// and the key gate (see menu_manager.h).
#include "app/menu_manager.h"

#include <map>
#include <utility>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/intro_wnd.h"
#include "app/shell.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"
#include "gui/screens/menu_wnd.h"
#include "platform/surface.h"
#include "resources/app_context.h"

namespace {

constexpr const char* kSaveSection = "save_menu_manager";
constexpr const char* kSavedId = "m_dwCurActiveMenuID";
constexpr const char* kSavedParam = "m_dwCurActiveMenuParam";
constexpr uint32_t kSectionRoom = 512;

constexpr int32_t kMenuIds[] = {IDM_INTRO,       IDM_DIPLOMA,  IDM_FIRST_START, IDM_BRAIN_MARK,
                                IDM_BRAIN_TRAIN, IDM_CALENDAR, IDM_GRAPHICS,    IDM_FACTS,
                                IDM_AWARDS_LIST, IDM_PROFILES, IDM_HIGHSCORES};

CeMenuWnd* MakeIntro(int32_t, bool) { return new CIntroWnd; }

std::map<int32_t, MenuScreenMaker>& Makers() {
  static std::map<int32_t, MenuScreenMaker> makers{{IDM_INTRO, &MakeIntro}};
  return makers;
}

CeIniParser& Profile() { return GetAppContext().m_Profile; }

}  // namespace

bool IsKnownMenuId(int32_t menuId) {
  for (int32_t id : kMenuIds) {
    if (id == menuId) return true;
  }
  return false;
}

bool HasMenuScreen(int32_t menuId) {
  auto found = Makers().find(menuId);
  return found != Makers().end() && found->second != nullptr;
}

int32_t RegisterMenuScreen(int32_t menuId, MenuScreenMaker maker) {
  if (!IsKnownMenuId(menuId)) return 0;
  if (maker) {
    Makers()[menuId] = maker;
  } else {
    Makers().erase(menuId);
  }
  return 1;
}

CM_MenuManager::CM_MenuManager() = default;

CM_MenuManager::~CM_MenuManager() = default;

int32_t CM_MenuManager::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (CeMenuManagerWnd::Create(id, rect, parent, flags) != 0) return CE_E_FAIL;
  CeIniParser& shell = GetShellIni();
  m_pSection = shell.FindSection("m_manager");
  if (m_pSection) {
    uint32_t color = 0;
    m_clrShadow = m_pSection->GetColor("shadow_color", &color) ? color : 0;
    m_nShadowOpacity = m_pSection->GetUInt("shadow_opacity", kDefaultShadowOpacity);
  }
  // Decided once: a layout reloaded later must not switch a player's form.
  m_bSecondTrainingForm = shell.FindSection("b_train2_wnd") != nullptr;
  return 0;
}

bool IsScreenTheGameNeeds(int32_t menuId) {
  return menuId == IDM_FIRST_START || menuId == IDM_BRAIN_MARK || menuId == IDM_BRAIN_TRAIN;
}

CeMenuWnd* CM_MenuManager::CreateMenu(int32_t menuId) {
  if (!IsKnownMenuId(menuId)) return nullptr;
  auto found = Makers().find(menuId);
  if (found == Makers().end() || found->second == nullptr) return nullptr;
  CeMenuWnd* screen = found->second(menuId, m_bSecondTrainingForm);
  if (screen != nullptr && screen->Create(menuId, m_rcWnd, this, CE_WF_TOPMOST_HIT) != 0) {
    delete screen;
    screen = nullptr;
  }
  // Without these a player is left on a screen whose way on does nothing;
  // when damaged files took them, the game ends as a start that fails.
  if (screen == nullptr && IsScreenTheGameNeeds(menuId)) EndOnDamagedFiles();
  return screen;
}

int32_t WriteSavedMenu(CeIniParser& profile, int32_t fileIndex, int32_t menuId, int32_t param) {
  SIniSectionInfo* section = profile.FindSection(kSaveSection);
  if (section == nullptr) {
    const int position = profile.AddSection(fileIndex, kSaveSection, kSectionRoom);
    section = position >= 0 ? profile.GetSection(position) : nullptr;
    if (section == nullptr) return 0;
  }
  section->Clear();
  // A run never restarts inside the intro: it decides afresh every time.
  if (menuId == IDM_INTRO) return 1;
  section->SetUInt(kSavedId, static_cast<uint32_t>(menuId));
  section->SetUInt(kSavedParam, static_cast<uint32_t>(param));
  return 1;
}

int32_t CM_MenuManager::SaveMenuState() {
  return WriteSavedMenu(Profile(), GetShell().ProfileFile(), m_dwCurActiveMenuID, m_dwCurActiveMenuParam);
}

namespace {

// The saved screen's id (0: none) and parameter, taken out of the profile:
// gone before the screen opens, so a screen that cannot be built does not
// fail again at the next start.
std::pair<int32_t, int32_t> TakeSavedMenu() {
  CeIniParser& profile = Profile();
  const int position = profile.FindSectionIndex(kSaveSection);
  if (position < 0) return {0, 0};
  const SIniSectionInfo* section = profile.GetSection(position);
  const auto id = static_cast<int32_t>(section->GetUInt(kSavedId, 0));
  const auto param = static_cast<int32_t>(section->GetUInt(kSavedParam, 0));
  profile.RemoveSection(position);
  return {id, param};
}

}  // namespace

int32_t CM_MenuManager::RestoreMenuState() {
  const auto [id, param] = TakeSavedMenu();
  if (id == 0) return 0;
  return ShowMenu(id, param) == 0 ? 1 : 0;
}

int32_t CM_MenuManager::RestoreCoveredMenuState() {
  const auto [id, param] = TakeSavedMenu();
  // An id without a screen in this build would leave nothing to uncover.
  if (id == 0 || !HasMenuScreen(id)) return 0;
  ShowMenuWhenUncovered(id, param);
  return 1;
}

int32_t CM_MenuManager::WantKey(int32_t, int32_t, int32_t) {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || !IsValidWnd(trainer)) return 1;
  return trainer->MsgBox().IsShown() ? 0 : 1;
}

void CM_MenuManager::Paint(E2DSurface* surface, int32_t, int32_t, int32_t) {
  if (surface == nullptr || m_nShadowOpacity == 0) return;
  CeMenuWnd* screen = GetCurrentMenu();
  if (screen == nullptr || !screen->m_bShown) return;
  if (m_nShadowOpacity > 254) {
    surface->FillRect(nullptr, m_clrShadow);
  } else {
    surface->FillRect(nullptr, m_clrShadow, EFX_OPACITY, m_nShadowOpacity);
  }
}

int32_t CM_MenuManager::ProcessMessage(int32_t message, void* p, intptr_t n) {
  return CeMenuManagerWnd::ProcessMessage(message, p, n);
}
