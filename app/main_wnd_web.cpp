// The main window's web clients: made through the installed maker whenever a
// profile has loaded, attached to the application's connection of their
// index, and deleted (saving their settings) while that profile is still
// current. Connection events go to the publish progress window first.
#include <cstdio>

#include "app/application.h"
#include "app/main_wnd.h"
#include "foundation/result_codes.h"
#include "resources/ini_parser.h"

namespace {

WebClientMaker g_webClientMaker = nullptr;

}  // namespace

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

IWebClient* CMainWnd::GetWebClient(int32_t index) const {
  return index >= 0 && index < WEB_CLIENT_COUNT ? m_pWebClients[index].get() : nullptr;
}

int32_t CMainWnd::OnEvent(int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e) {
  if (CeWnd* publish = m_PublishWnd.Get()) publish->OnEvent(a, b, c, d, e);
  // Not consumed: a download window among the children may want it too.
  return CE_E_FAIL;
}

int32_t CMainWnd::DispatchEvent(int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e) {
  // The publish window had the event from OnEvent; the walk passes it over.
  return DispatchEventSkipping(m_PublishWnd.Get(), a, b, c, d, e);
}
