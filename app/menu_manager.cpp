// The menu host of the shell: the factory, the saved active menu, the shadow
// and the key gate (see menu_manager.h).
#include "app/menu_manager.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/intro_wnd.h"
#include "app/shell.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"
#include "gui/drawing.h"
#include "gui/screens/menu_wnd.h"
#include "platform/debug.h"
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

// The parameters each screen is opened with (every ActivateMenu of the
// program) and those a run it started hands back (MGR_*): the only ones a
// saved screen can hold. The intro is never saved. A parameter beyond these
// would reach a screen's handling no play leads to.
struct SSavedMenuParams {
  int32_t menuId;
  int32_t params[5];
  int32_t count;
};
constexpr SSavedMenuParams kSavedMenuParams[] = {
    {IDM_DIPLOMA, {DIPLOMA_BT, DIPLOMA_BM, DIPLOMA_BT_FROM_AWARDS, DIPLOMA_BM_FROM_AWARDS}, 4},
    {IDM_FIRST_START, {0, MGR_SCORED, MGR_NO_SCORE, MGR_ABORTED}, 4},
    {IDM_BRAIN_MARK, {0, MGR_SCORED, MGR_NO_SCORE, MGR_ABORTED, BRAIN_MARK_FIRST_START}, 5},
    {IDM_BRAIN_TRAIN, {0, MGR_SCORED, MGR_NO_SCORE, MGR_ABORTED}, 4},
    {IDM_CALENDAR, {0, CALENDAR_AFTER_TRAINING}, 2},
    {IDM_GRAPHICS, {0}, 1},
    {IDM_FACTS, {0}, 1},
    {IDM_AWARDS_LIST, {0}, 1},
    {IDM_PROFILES, {0}, 1},
    {IDM_HIGHSCORES, {0}, 1},
};

CeMenuWnd* MakeIntro(int32_t, bool) { return new CIntroWnd; }

std::map<int32_t, MenuScreenMaker>& Makers() {
  static std::map<int32_t, MenuScreenMaker> makers{{IDM_INTRO, &MakeIntro}};
  return makers;
}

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

const char* CheckSavedMenu(int32_t menuId, int32_t param, int32_t runScreen) {
  const SSavedMenuParams* row = nullptr;
  for (const SSavedMenuParams& entry : kSavedMenuParams) {
    if (entry.menuId == menuId) row = &entry;
  }
  if (row == nullptr) return "m_dwCurActiveMenuID is no screen a profile is saved on";
  bool known = false;
  for (int32_t i = 0; i < row->count; ++i) known = known || row->params[i] == param;
  if (!known) return "m_dwCurActiveMenuParam is no parameter of that screen";
  // A running game is saved with the screen that started it, which it
  // returns to; the first start runs the assessment's games too.
  const bool starts = menuId == runScreen || (runScreen == IDM_BRAIN_MARK && menuId == IDM_FIRST_START);
  if (runScreen != 0 && !starts) return "m_dwCurActiveMenuID did not start the saved game";
  return nullptr;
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

// Whether a saved screen may reopen; a refusal says why on the debug output.
bool SavedMenuHolds(int32_t id, int32_t param, int32_t runScreen) {
  const char* problem = CheckSavedMenu(id, param, runScreen);
  if (problem == nullptr) return true;
  EDebugPrintUtf8((std::string("The saved screen is refused (") + problem + "); the game opens its own.").c_str());
  return false;
}

}  // namespace

int32_t CM_MenuManager::RestoreMenuState() {
  const auto [id, param] = TakeSavedMenu();
  if (id == 0 || !SavedMenuHolds(id, param, 0)) return 0;
  return ShowMenu(id, param) == 0 ? 1 : 0;
}

int32_t CM_MenuManager::RestoreCoveredMenuState(int32_t runScreen) {
  auto [id, param] = TakeSavedMenu();
  if (id == 0 || !SavedMenuHolds(id, param, runScreen)) {
    id = runScreen;
    param = 0;
  }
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

void CM_MenuManager::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr || m_nShadowOpacity == 0) return;
  CeMenuWnd* screen = GetCurrentMenu();
  if (screen == nullptr || !screen->m_bShown) return;
  const uint32_t flags = m_nShadowOpacity > 254 ? 0 : EFX_OPACITY;
  ERect clip;
  surface->GetClipRect(&clip);
  // A shadow under an opaque ground would be painted over at once, and a
  // blend over the whole screen is the dearest fill there is: only what the
  // screen leaves uncovered is shaded. A screen with a surface of its own
  // is laid on with the colour key, so its ground may let the shadow through.
  ERect covered{0, 0, 0, 0};
  if (screen->GetParent() == this && !screen->m_bHasSurface) {
    const efcRect ground = screen->OpaqueGround();
    const efcRect& at = screen->m_rcWnd;
    covered = ERect{at.left + x + ground.left, at.top + y + ground.top, at.left + x + ground.right,
                    at.top + y + ground.bottom};
  }
  FillAround(surface, clip, covered, m_clrShadow, flags, m_nShadowOpacity);
}

int32_t CM_MenuManager::ProcessMessage(int32_t message, void* p, intptr_t n) {
  return CeMenuManagerWnd::ProcessMessage(message, p, n);
}
