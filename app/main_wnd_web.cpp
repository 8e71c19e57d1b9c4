// The main window's web clients: made through the installed maker whenever a
// profile has loaded, attached to the application's connection of their
// index, and deleted (saving their settings) while that profile is still
// current. Connection events go to the publish progress window first. The
// login editor of publishing keeps its state in Game.ino's "edit_publish"
// between the editor's links, the keyboard and the editor's buttons.
#include <cstdio>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/keyboard_wnd.h"
#include "app/main_wnd.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"
#include "platform/net.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"

namespace {

WebClientMaker g_webClientMaker = nullptr;
SPublishHooks g_publishHooks;

constexpr const char kEditSection[] = "edit_publish";
constexpr int32_t kEditLogin = 1;
constexpr int32_t kEditPassword = 2;

}  // namespace

void SetPublishHooks(const SPublishHooks& hooks) { g_publishHooks = hooks; }

const SPublishHooks& GetPublishHooks() { return g_publishHooks; }

void SetWebClientMaker(WebClientMaker maker) { g_webClientMaker = maker; }

IWebClient* MakeWebClient(int32_t index) { return g_webClientMaker != nullptr ? g_webClientMaker(index) : nullptr; }

int32_t CMainWnd::AttachWebClient(int32_t index, IWebClient* client) {
  std::unique_ptr<IWebClient> owned(client);
  if (!owned || index < 0 || index >= WEB_CLIENT_COUNT) return 0;
  CAppCore* app = GetAppCore();
  ENetLink* link = app != nullptr ? app->Net(index) : nullptr;
  // A client that could not attach never loaded its settings, so deleting
  // it saves nothing.
  if (owned->Attach(static_cast<uint8_t>(index), link) == 0) return 0;
  char section[64];
  std::snprintf(section, sizeof section, "init_%s", owned->GetKey() != nullptr ? owned->GetKey() : "");
  owned->LoadSettings(GetShellIni().FindSection(section));
  m_pWebClients[index] = std::move(owned);
  return 1;
}

void CMainWnd::CreateWebClients() {
  for (int32_t index = 0; index < WEB_CLIENT_COUNT; ++index) {
    m_pWebClients[index].reset();
    if (IWebClient* client = MakeWebClient(index)) AttachWebClient(index, client);
  }
}

void CMainWnd::DeleteWebClients() {
  for (std::unique_ptr<IWebClient>& client : m_pWebClients) client.reset();
}

IWebClient* CMainWnd::GetWebClient(int32_t index) {
  return index >= 0 && index < WEB_CLIENT_COUNT ? m_pWebClients[index].get() : nullptr;
}

void CMainWnd::OnConnectionClosed(int32_t connId) { HandleEvent(connId, 0, ENET_DISCONNECTED, 0, 0); }

int32_t CMainWnd::OnEvent(int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e) {
  if (CeWnd* publish = m_PublishWnd.Get()) publish->OnEvent(a, b, c, d, e);
  // Not consumed: a download window among the children may want it too.
  return CE_E_FAIL;
}

int32_t CMainWnd::DispatchEvent(int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e) {
  // The publish window had the event from OnEvent; the walk passes it over.
  return DispatchEventSkipping(m_PublishWnd.Get(), a, b, c, d, e);
}

int32_t CMainWnd::OpenPublishWnd() {
  if (m_PublishWnd.Get() != nullptr || g_publishHooks.openPublishWnd == nullptr) return 0;
  // A window that cannot start is gone already: the slot stays free for the
  // next publication.
  CeWnd* wnd = g_publishHooks.openPublishWnd(IDW_PUBLISH_PROCESS);
  if (wnd == nullptr) return 0;
  m_PublishWnd.Set(wnd);
  return 1;
}

void CMainWnd::ClosePublishWnd() {
  CeWnd* wnd = m_PublishWnd.Get();
  if (wnd == nullptr) return;
  TrainerHidePublishPanel();
  m_PublishWnd.Set(nullptr);
  ::Destroy(wnd, 1);
}

void CMainWnd::EditPublishField(const char* link) {
  CGameSettings* settings = GetGameSettings();
  if (settings == nullptr) return;
  const int32_t value = settings->GetInt(kEditSection, link, 0);
  const int32_t field = value % 10;
  IWebClient* client = value > 0 ? GetWebClient(value / 10) : nullptr;
  if (client == nullptr || (field != kEditLogin && field != kEditPassword)) return;
  settings->DeleteKey(kEditSection, "now_edit");
  if (settings->SetInt(kEditSection, "now_edit", value) == 0) return;
  auto* keyboard = new CKeyboardWnd;
  if (field == kEditLogin) {
    keyboard->SetNameMode(false);
    keyboard->SetHeadTextKey("text_login_head");
    keyboard->m_strText = client->GetLogin();
  } else {
    // A password is typed afresh, never shown.
    keyboard->SetPasswordMode(true);
    keyboard->SetHeadTextKey("text_password_head");
  }
  if (keyboard->CreateFromLayout(IDW_KEYBOARD_LOGIN, nullptr, GetRootWnd(), 0) != 0) {
    if (IsValidWnd(keyboard)) keyboard->Destroy(0);
    delete keyboard;
    return;
  }
  keyboard->m_pNotify = this;
  keyboard->ShowButtons(1, 0);
}

void CMainWnd::TakePublishField(CeWnd* keyboard) {
  CGameSettings* settings = GetGameSettings();
  if (settings == nullptr || keyboard == nullptr || !IsValidWnd(keyboard)) return;
  const int32_t value = settings->GetInt(kEditSection, "now_edit", 0);
  if (value > 0) {
    settings->DeleteKey(kEditSection, "now_edit");
    if (IWebClient* client = GetWebClient(value / 10)) {
      if (value % 10 == kEditLogin) client->SetLogin(keyboard->m_strText);
      if (value % 10 == kEditPassword) client->SetPassword(keyboard->m_strText);
    }
  }
  if (g_publishHooks.editLogins != nullptr) {
    g_publishHooks.editLogins(settings->GetInt(kEditSection, "bEditIfNeedAndPublish", 0) != 0 ? 1 : 0);
  }
}

void CMainWnd::EndPublishEditor(bool keep) {
  for (std::unique_ptr<IWebClient>& client : m_pWebClients) {
    if (!client) continue;
    if (keep) {
      client->ClearEditing();
    } else {
      client->RestoreLogin();
    }
  }
  if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().HideMsg();
  if (!keep) return;
  CGameSettings* settings = GetGameSettings();
  if (settings != nullptr && settings->GetInt(kEditSection, "bEditIfNeedAndPublish", 0) != 0) {
    settings->DeleteKey(kEditSection, "bEditIfNeedAndPublish");
    OpenPublishWnd();
  }
}
