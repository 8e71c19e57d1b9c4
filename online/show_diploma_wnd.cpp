// The diploma screen: see show_diploma_wnd.h.
#include "online/show_diploma_wnd.h"

#include <string>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/shell.h"
#include "app/profiles.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/date_time.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "foundation/system.h"
#include "gui/controls/text.h"
#include "gui/screens/message_box.h"
#include "online/certificate_link.h"
#include "online/install_settings.h"
#include "platform/files.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"

namespace {

constexpr int32_t kAnswerYes = 6;
constexpr int32_t kSoundVolume = 50;

// A box of the screen, with an empty head, from its layout section (the
// first that exists), closing itself after the answer, which comes to
// `target`.
bool OpenBox(int32_t id, const wchar_t* body, uint32_t kind, std::initializer_list<const char*> sections,
             CeWnd* target) {
  if (GetRootWnd() == nullptr) return false;
  auto* box = new CeMessageBox;
  int32_t result = 4;
  for (const char* name : sections) {
    if (const SIniSectionInfo* section = GetShellIni().FindSection(name)) {
      result = box->LoadLayout(id, L"", body, kind, section);
      break;
    }
  }
  if (result == 4 || result == CE_E_LAYOUT) result = box->CreateBox(id, L"", body, kind);
  if (result != 0) {
    delete box;
    return false;
  }
  box->m_pNotify = target;
  box->m_bAutoClose = 1;
  return true;
}

}  // namespace

CString GetInstallationGuid() {
  CGameSettings* settings = GetGameSettings();
  SIniSectionInfo* main = settings != nullptr ? settings->GetParser().FindSection("main") : nullptr;
  if (main == nullptr) return CString();
  CString guid;
  if (main->GetString("guid", &guid, 0) && !guid.IsEmpty()) return guid;
  SGuid made{};
  if (CreateGuid(&made) != 0) return CString();
  GuidToString(guid, &made);
  main->DeleteKey("guid");
  main->SetString("guid", guid);
  // The installation keeps one identity: stored at once, so a link saved
  // now and one saved after a crash name the same installation.
  SaveGameSettings();
  return guid;
}

CShowDiplomaWnd::CShowDiplomaWnd() = default;

CShowDiplomaWnd::~CShowDiplomaWnd() {
  // Closed before the outcome came (the program quits): the shell tells a
  // failure instead, so it is not lost.
  if (!m_savingPath.empty()) ESaver::Disown(m_savingPath);
}

int32_t CShowDiplomaWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (CeMenuWnd::Create(id, rect, parent, flags) != 0) return CE_E_FAIL;
  if (LoadLayout(&GetShellIni(), "diploma_wnd") != 0 || m_pMenuSection == nullptr) return CE_E_FAIL;
  if (CTrainerWnd* trainer = GetTrainer()) {
    trainer->TopWnd().AddButtonsToFocusChain(this);
    if (trainer->m_bShown) trainer->Show(0);
    trainer->MsgBox().ClearMsg(1);
  }
  uint32_t sound = m_pMenuSection->GetUInt("show_sound_RCID", 0);
  if (sound != 0 && m_Sound.Load(sound, 0) == 0) m_Sound.Play(1, kSoundVolume);
  BlockStylus(kDiplomaPenBlockTicks);
  return 0;
}

void CShowDiplomaWnd::SetMenuParam(int32_t param) {
  CeMenuWnd::SetMenuParam(param);
  switch (param) {
    case DIPLOMA_BT:
    case DIPLOMA_BM:
      DrawDiploma(param);
      break;
    case DIPLOMA_BT_FROM_AWARDS:
      m_nReturnMenu = IDM_AWARDS_LIST;
      DrawDiploma(DIPLOMA_BT);
      break;
    case DIPLOMA_BM_FROM_AWARDS:
      m_nReturnMenu = IDM_AWARDS_LIST;
      DrawDiploma(DIPLOMA_BM);
      break;
    default:
      break;
  }
}

void CShowDiplomaWnd::DrawDiploma(int32_t kind) {
  m_nDiplomaKind = kind;
  if ((kind != DIPLOMA_BT && kind != DIPLOMA_BM) || m_pMenuSection == nullptr) return;
  const bool training = kind == DIPLOMA_BT;
  m_pMenuSection->LoadSurface(&m_surfDiploma, training ? "bt_dimploma_img" : "bm_dimploma_img");
  const SIniSectionInfo* nameSection =
      GetShellIni().FindSection(training ? "diploma_bt_user_name_text" : "diploma_bm_user_name_text");
  if (nameSection != nullptr && m_surfDiploma.GetWidth() > 0) {
    CeText name;
    if (name.LoadLayout(0, nullptr, this, CE_TEXT_HEIGHT_FOLLOWS, nameSection) == 0) {
      name.SetText(GetActiveUser().name);
      name.Paint(&m_surfDiploma, name.m_rcWnd.left, name.m_rcWnd.top, 0);
      name.Destroy(0);
    }
  }
  Invalidate();
}

void CShowDiplomaWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t /*param*/) {
  if (surface != nullptr && m_surfDiploma.GetWidth() > 0) surface->Blit(x, y, &m_surfDiploma);
}

// The hidden trainer's top-bar buttons stay in the tab order; walking the
// arrows or Tab there would leave the focus where nothing shows it, so the
// diploma keeps every key for itself (a box it opens is the active window
// and hears the keys first).
int32_t CShowDiplomaWnd::OnRawKeyDown(int32_t /*rawClass*/, int32_t /*deviceKey*/) { return CE_KEY_TAKEN; }

int32_t CShowDiplomaWnd::OnKeyDown(int32_t /*code*/) { return CE_KEY_TAKEN; }

int32_t CShowDiplomaWnd::OnRawKeyUp(int32_t /*rawClass*/, int32_t /*deviceKey*/) {
  AskSaveDiploma();
  return CE_KEY_TAKEN;
}

int32_t CShowDiplomaWnd::OnStylusDown(efcPoint /*pt*/, const SStylusEvent* /*event*/) {
  AskSaveDiploma();
  return CE_PEN_TAKEN;
}

void CShowDiplomaWnd::ListPenTargets(std::vector<SPenTarget>* out) {
  out->push_back(SPenTarget{efcRect{0, 0, GetWidth(), GetHeight()}, "anywhere (asks whether to keep the diploma)"});
}

int32_t CShowDiplomaWnd::OnCommand(int32_t /*commandId*/, CeMenuWndCtrl* /*entry*/) { return 0; }

void CShowDiplomaWnd::AskSaveDiploma() {
  if (m_bAsking) return;
  // Without a certificate page there is nothing to offer: the screen leaves
  // as after No.
  if (LoadInstallSettings().CertificatePage().empty()) {
    MarkDiplomaSeen();
    return;
  }
  CString body;
  if (m_pMenuSection != nullptr) m_pMenuSection->GetString("ask_save_diploma_msg", &body, 1);
  if (OpenBox(IDW_ASK_SAVE_DIPLOMA_BOX, body.GetString(), MB_YESNO, {"message_box"}, this)) {
    m_bAsking = 1;
  } else {
    MarkDiplomaSeen();
  }
}

int32_t CShowDiplomaWnd::SaveCertificateLink(int32_t num) {
  const SInstallSettings settings = LoadInstallSettings();
  SCertificateLinkInput input;
  input.num = num;
  input.guid = GetInstallationGuid();
  input.userIndex = GetActiveUser().index;
  input.name = GetActiveUser().name;
  input.page = settings.CertificatePage();
  input.checkTemplate = settings.certificateTemplate;
  SCertificateLink link;
  if (!MakeCertificateLink(input, &link)) return -1;
  m_strFileName = GetDataPath(link.fileName.GetString());
  ESaveRequest request;
  request.path = CUtf8String(m_strFileName).GetText();
  request.bytes.assign(link.content.begin(), link.content.end());
  // The screen tells the player itself, once the file is there or not: the
  // shell's generic box would say it a second time.
  request.ownerTakesOutcome = true;
  m_savingPath = request.path;
  m_bAsking = 1;
  ESaver::Hand(std::move(request));
  return 1;
}

void CShowDiplomaWnd::OnTimer(int32_t tickMs) {
  CeMenuWnd::OnTimer(tickMs);
  if (m_savingPath.empty()) return;
  ESaveOutcome outcome;
  const int taken = ESaver::TakeOwnOutcome(m_savingPath, &outcome);
  if (taken == 0) return;
  m_savingPath.clear();
  // -1: the save was dropped before it was written (its file deleted), so
  // no link is there either.
  const bool saved = taken == 1 && outcome.code == ESAVE_DONE;
  if (!saved) PrintSaveFailure(m_strFileName, taken == 1 ? outcome.error : 0);
  TellSaveOutcome(saved);
}

void CShowDiplomaWnd::TellSaveOutcome(bool saved) {
  CString text;
  if (saved) {
    CString format;
    if (m_pMenuSection != nullptr) m_pMenuSection->GetString("save_diploma_info_msg", &format, 1);
    FormatFromData(text, format.GetString(), {CFormatArg(m_strFileName)});
  } else {
    // The player is told: the link they asked for is not there.
    text = TranslateText(L"The certificate link could not be saved.");
  }
  if (OpenBox(IDW_DIPLOMA_SAVED_BOX, text.GetString(), 0, {"message_box_no_head", "message_box_small"}, this)) {
    m_bAsking = 1;
  } else {
    MarkDiplomaSeen();
  }
}

void CShowDiplomaWnd::MarkDiplomaSeen() {
  SIniSectionInfo* section = FindOrAddProfileSection(-1, "all_done_diploma");
  CTrainerWnd* trainer = GetTrainer();
  if (trainer != nullptr && !trainer->m_bShown) trainer->Show(1);
  if (section == nullptr) return;
  const char* key = nullptr;
  int32_t firstMenu = 0;
  if (m_nDiplomaKind == DIPLOMA_BT) {
    key = "bt_dimploma";
    firstMenu = IDM_BRAIN_TRAIN;
  } else if (m_nDiplomaKind == DIPLOMA_BM) {
    key = "bm_dimploma";
    firstMenu = IDM_BRAIN_MARK;
  } else {
    return;
  }
  int32_t menu = m_nReturnMenu;
  if (!section->GetBool(key, 0)) {
    section->DeleteKey(key);
    section->SetString(key, CString(L"1"));
    std::string dateKey = std::string(key) + "_date";
    section->DeleteKey(dateKey.c_str());
    CString date;
    date.Format(L"%u", static_cast<unsigned>(GetDateNumber()));
    section->SetString(dateKey.c_str(), date);
    if (menu == 0) menu = firstMenu;
  } else if (menu == 0) {
    menu = IDM_GRAPHICS;
  }
  m_bAsking = 1;
  // Replaces this screen: nothing of it is touched afterwards.
  GetShell().ActivateMenu(menu, 0);
}

int32_t CShowDiplomaWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeMenuWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_MSGBOX_RESULT) return CE_MSG_NOT_HANDLED;
  auto* box = static_cast<CeWnd*>(p);
  if (box == nullptr || !IsValidWnd(box)) return CE_MSG_NOT_HANDLED;
  if (box->m_dwId == IDW_ASK_SAVE_DIPLOMA_BOX) {
    m_bAsking = 0;
    const bool kindShown = m_nDiplomaKind == DIPLOMA_BT || m_nDiplomaKind == DIPLOMA_BM;
    if (n != kAnswerYes || !kindShown) {
      MarkDiplomaSeen();
      return CE_MSG_HANDLED;
    }
    // Handed over, the outcome is told when the saver has it (OnTimer);
    // a link that cannot even be made is told at once.
    if (SaveCertificateLink(m_nDiplomaKind == DIPLOMA_BT ? 1 : 2) != 1) TellSaveOutcome(false);
    return CE_MSG_HANDLED;
  }
  if (box->m_dwId == IDW_DIPLOMA_SAVED_BOX) {
    m_bAsking = 0;
    MarkDiplomaSeen();
    return CE_MSG_HANDLED;
  }
  return CE_MSG_NOT_HANDLED;
}
