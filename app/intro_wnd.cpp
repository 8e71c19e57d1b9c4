// The intro screen (see intro_wnd.h).
#include "app/intro_wnd.h"

#include <cstdio>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/keyboard_wnd.h"
#include "app/main_wnd.h"
#include "app/profiles.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"
#include "gui/screens/message_box.h"
#include "resources/app_context.h"

int32_t (*CIntroWnd::s_pfnCheckFreeSpace)() = nullptr;

namespace {

int32_t CheckFreeSpace() {
  if (CIntroWnd::s_pfnCheckFreeSpace) return CIntroWnd::s_pfnCheckFreeSpace();
  if (auto* app = dynamic_cast<CMyApp*>(GetAppCore())) return app->CheckFreeSpace();
  return 1;
}

void SetTopResult(int32_t code) {
  if (CeWnd* root = GetRootWnd()) root->m_nResult = code;
}

}  // namespace

CString NewProfileName(const CString& typed) {
  CString name = typed;
  ApplyNameRules(&name);
  return name;
}

CIntroWnd::CIntroWnd() = default;

CIntroWnd::~CIntroWnd() { m_nCountdown = -1; }

int32_t CIntroWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  CeMenuWnd::Create(id, rect, parent, flags);
  if (LoadLayout(&GetShellIni(), "intro_wnd") != 0 || m_pMenuSection == nullptr) return CE_E_FAIL;
  m_nCountdown = m_pMenuSection->GetInt("show_intro_frames", kDefaultIntroTicks);
  // A countdown that never ends would leave the player on the picture.
  if (m_nCountdown <= 0) m_nCountdown = 1;
  CountProfiles();
  if (CTrainerWnd* trainer = GetTrainer()) {
    trainer->TopWnd().AddButtonsToFocusChain(this);
    trainer->Show(0);
    trainer->MsgBox().ClearMsg(1);
  }
  m_nTrainerSlide = GetAppContext().GetAllowTrainerSlide();
  return 0;
}

void CIntroWnd::CountProfiles() {
  SActiveUser& user = GetActiveUser();
  CGameSettings* settings = GetGameSettings();
  SIniSectionInfo* users = settings ? settings->GetParser().FindSection("users") : nullptr;
  if (users == nullptr) {
    user.namedProfiles = user.highestIndex;
    return;
  }
  // A damaged "count" must not make this walk every number up to it: the
  // walk visits the names that are there, every one of them, whatever
  // "count" says.
  user.highestIndex = HighestListedIndex(users);
  user.namedProfiles = 0;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = users->EnumKeys(&key, &value, 0); offset > 0;
       offset = users->EnumKeys(&key, &value, offset)) {
    int32_t index = ParseUserIndex(key, "_name");
    if (index == 0 || value[0] == '\0') continue;
    // A repeated key counts once: readers take its first record.
    if (users->GetValue(key) != value) continue;
    if (m_nFirstNamed < 0 || index < m_nFirstNamed) m_nFirstNamed = index;
    ++user.namedProfiles;
  }
}

int32_t CIntroWnd::OnRawKeyDown(int32_t, int32_t) {
  if (m_nCountdown >= 1) m_nCountdown = 1;
  return CE_KEY_TAKEN;
}

int32_t CIntroWnd::OnStylusDown(efcPoint, const SStylusEvent*) {
  if (m_nCountdown >= 1) m_nCountdown = 1;
  return CE_PEN_TAKEN;
}

void CIntroWnd::ListPenTargets(std::vector<SPenTarget>* out) {
  out->push_back(SPenTarget{efcRect{0, 0, GetWidth(), GetHeight()}, "anywhere (cuts the wait short)"});
}

void CIntroWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) {
  CeMenuWnd::Paint(surface, x, y, param);
}

void CIntroWnd::OnTimer(int32_t tickMs) {
  CeMenuWnd::OnTimer(tickMs);
  if (m_nTrainerSlide < 0) {
    InvalidateRootWnd();
  }
  if (m_bSkip) {
    m_bSkip = 0;
    RunIntroStep(1);
    return;
  }
  if (m_nCountdown <= 0) return;
  if (--m_nCountdown > 0) return;
  m_nCountdown = -1;
  Decide();
}

void CIntroWnd::Decide() {
  const int32_t named = GetActiveUser().namedProfiles;
  IShell& shell = GetShell();
  CTrainerWnd* trainer = GetTrainer();
  if (named == 1 && shell.HasMainWnd() && m_nFirstNamed > 0) {
    // May replace this screen: nothing of it is touched afterwards.
    shell.ChangeUser(m_nFirstNamed);
    return;
  }
  if (named > 1 && shell.HasMainWnd() && trainer) {
    trainer->Show(1);
    trainer->MsgBox().ClearMsg(0);
    trainer->MsgBox().ShowMsg(TP_SELECT_PROFILE);
    return;
  }
  RunIntroStep(1);
}

int32_t CIntroWnd::RunIntroStep(int32_t step) {
  if (step >= 0) m_nStep = step;
  switch (m_nStep) {
    case 1:
      Welcome();
      return 1;
    case 2:
      OpenNameEntry();
      return 1;
    case 3:
      CreateProfile();
      return 1;
    default:
      return 0;
  }
}

void CIntroWnd::Welcome() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return;
  trainer->Show(1);
  CTrainerMsgBox& box = trainer->MsgBox();
  box.ClearMsg(0);
  box.SetMsgText(0, &GetShellIni(), "intro_tr_f_start");
  if (m_bMayBackOut) {
    box.SetMsgBackBtn(0, 1, this, L"Back", CMD_INTRO_BACK, 0, ETrainerButtonRole::kGoesBack);
  } else {
    box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  }
  box.SetMsgNextBtn(0, 1, this, L"Next", CMD_INTRO_NEXT, 0, ETrainerButtonRole::kForward);
  box.ShowMsg(0);
}

void CIntroWnd::OpenNameEntry() {
  // The loaded player keeps their name until the new one is made.
  m_strNewName.Empty();
  if (!m_bMayBackOut) GetActiveUser().name.Empty();
  if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().CloseMsgBoxNow();
  auto* entry = new CKeyboardWnd;
  if (entry->CreateFromLayout(IDW_KEYBOARD_NAME, nullptr, GetRootWnd(), 0) != 0) {
    delete entry;
    // Without the entry a player who can go back is not handed a nameless
    // new profile.
    if (m_bMayBackOut) {
      BackOut();
    } else {
      RunIntroStep(3);
    }
    return;
  }
  entry->m_pNotify = this;
  // The first player must have a name: no way back from there. A player
  // who is loaded may cancel.
  entry->ShowButtons(1, m_bMayBackOut ? 1 : 0);
}

void CIntroWnd::BackOut() {
  if (CTrainerWnd* trainer = GetTrainer()) {
    trainer->MsgBox().ClearMsg(0);
    trainer->MsgBox().CloseMsgBoxNow();
  }
  // Replaces this screen: nothing of it is touched afterwards.
  GetShell().ActivateMenu(IDM_PROFILES, 0);
  // No box slides out to hand the focus back (the welcome closed at once,
  // the name entry went): the profile screen's list takes it in this frame,
  // on the loaded player's row.
  if (CTrainerWnd* trainer = GetTrainer()) trainer->ReturnFocusToGame();
}

void CIntroWnd::CreateProfile() {
  if (CTrainerWnd* trainer = GetTrainer()) {
    trainer->Show(1);
    trainer->MsgBox().ClearMsg(0);
    trainer->MsgBox().HideMsg();
  }
  if (!CheckFreeSpace()) {
    SetTopResult(RESULT_QUIT);
    return;
  }
  SActiveUser& user = GetActiveUser();
  IShell& shell = GetShell();
  // A number no listed player and no profile file holds: a list that lost
  // players must never hand their numbers, or their files, to a new one.
  const int32_t index = NextProfileIndex();
  if (index == 0) {
    RefuseNewProfile();
    return;
  }
  // Without the name entry the name would be empty, and a profile without a
  // name is never offered again. The load closes the player still loaded
  // and hands the new one this name.
  user.name = NewProfileName(m_bMayBackOut ? m_strNewName : user.name);
  const int32_t loaded = shell.HasMainWnd() ? shell.LoadUserSettings(index, 1) : PROFILE_NOT_WRITTEN;
  if (loaded >= 0) {
    // The first start opens once the new player's profile and the list
    // naming them are on the disk: a name the next screen greets is kept.
    shell.WhenSaved(this, [] { GetShell().ActivateMenu(IDM_FIRST_START, 0); });
    return;
  }
  // A load that failed is said as what failed: the registry, a damaged
  // file of the game, the profile not written.
  if (!ShowProfileLoadFailure(loaded)) SetTopResult(RESULT_EXIT);
}

void CIntroWnd::RefuseNewProfile() {
  if (m_bMayBackOut) {
    // The player still loaded goes on where they asked, under the box that
    // says why.
    BackOut();
    ShowShellErrorBox(IDW_NOTICE_BOX, L"Err:LoadUserSettings()", NoProfileIndexLeftText());
    return;
  }
  CountProfiles();
  CTrainerWnd* trainer = GetTrainer();
  if (GetActiveUser().namedProfiles > 0 && trainer != nullptr) {
    // The players there are still there to play: their choice comes back,
    // under the box that says why (shown last, so it is answered first).
    trainer->Show(1);
    trainer->MsgBox().ClearMsg(0);
    trainer->MsgBox().ShowMsg(TP_SELECT_PROFILE);
    ShowShellErrorBox(IDW_NOTICE_BOX, L"Err:LoadUserSettings()", NoProfileIndexLeftText());
    return;
  }
  // IDW_ERROR_BOX: nobody to play and nobody can be made; the answer ends
  // the game.
  if (!ShowShellErrorBox(IDW_ERROR_BOX, L"ERROR!", NoProfileIndexLeftText())) SetTopResult(RESULT_EXIT);
}

int32_t CIntroWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeMenuWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message == MSG_TRAINER_NEXT && reinterpret_cast<intptr_t>(p) == CMD_INTRO_NEXT) {
    RunIntroStep(2);
    return CE_MSG_HANDLED;
  }
  if (message == MSG_TRAINER_BACK && reinterpret_cast<intptr_t>(p) == CMD_INTRO_BACK) {
    if (m_bMayBackOut) BackOut();
    return CE_MSG_HANDLED;
  }
  if (message == MSG_KEYBOARD_OK) {
    auto* entry = static_cast<CeWnd*>(p);
    if (entry && IsValidWnd(entry)) {
      if (m_bMayBackOut) {
        m_strNewName = entry->m_strText;
      } else {
        GetActiveUser().name = entry->m_strText;
      }
    }
    RunIntroStep(3);
    return CE_MSG_HANDLED;
  }
  if (message == MSG_KEYBOARD_CANCEL) {
    if (m_bMayBackOut) BackOut();
    return CE_MSG_HANDLED;
  }
  return CE_MSG_NOT_HANDLED;
}

int32_t CIntroWnd::OnCommand(int32_t, CeMenuWndCtrl*) { return 0; }

void CIntroWnd::UpdateHeadText() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || m_pMenuSection == nullptr) return;
  CString head;
  m_pMenuSection->GetString("head_text", &head, 1);
  trainer->SetHeadText(head);
}

void CIntroWnd::SetMenuParam(int32_t param) {
  CeMenuWnd::SetMenuParam(param);
  if (param != INTRO_NEW_PROFILE) return;
  // Asked for with a player loaded (the profile screen): that player is
  // there to go back to. Everywhere else nobody is loaded, and the new
  // profile is the only way on.
  m_bMayBackOut = GetActiveUser().index > 0 && GetShell().HasMainWnd();
  m_nCountdown = -1;
  if (CTrainerWnd* trainer = GetTrainer()) {
    trainer->MsgBox().CloseMsgBoxNow();
    trainer->Show(1);
  }
  m_bSkip = 1;
}
