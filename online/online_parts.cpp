// The online folder's registrations: see online_parts.h.
#include "online/online_parts.h"

#include "app/app_ids.h"
#include "app/menu_manager.h"
#include "app/trainer_host.h"
#include "app/trainer_msgbox.h"
#include "online/highscores_wnd.h"
#include "online/net_progress_wnd.h"
#include "online/options_wnd.h"
#include "online/profile_menu_wnd.h"
#include "online/profile_panels.h"
#include "online/publish_panel.h"
#include "online/show_awards_wnd.h"
#include "online/show_diploma_wnd.h"
#include "online/web_microblog.h"
#include "online/web_score.h"

namespace {

// Each maker ignores the menu id and the second-form flag and returns a new screen of one fixed
// class. RegisterOnlineParts registers each of the three for one menu id.
CeMenuWnd* MakeProfileScreen(int32_t /*menuId*/, bool /*secondForm*/) { return new CProfileMenuWnd; }
CeMenuWnd* MakeDiplomaScreen(int32_t /*menuId*/, bool /*secondForm*/) { return new CShowDiplomaWnd; }
CeMenuWnd* MakeHighscoresScreen(int32_t /*menuId*/, bool /*secondForm*/) { return new CHighscoresMenuWnd; }

// Only the microblog and scores indices yield a client. Any other index returns null, so the
// caller gets no client for it.
IWebClient* MakeOnlineWebClient(int32_t index) {
  switch (index) {
    case WEB_CLIENT_MICROBLOG:
      return new CeWeb_Twitter;
    case WEB_CLIENT_SCORES:
      return new CeWeb_Kestro;
    default:
      return nullptr;
  }
}

}  // namespace

// The panel comes back new and not yet created. A kind outside these five returns null.
CTrainerPanel* MakeOnlinePanel(int32_t kind) {
  switch (kind) {
    case TP_SELECT_PROFILE:
      return new CSelectProfileWnd;
    case TP_OPTIONS:
      return new COptionsWnd;
    case TP_AWARDS:
      return new CShowAwardsWnd;
    case TP_PROFILE_ACTIONS:
      return new CProfileActionsWnd;
    case TP_PUBLISH:
      return new CPublishToWebWnd;
    default:
      return nullptr;
  }
}

void RegisterOnlineParts() {
  RegisterMenuScreen(IDM_PROFILES, &MakeProfileScreen);
  RegisterMenuScreen(IDM_DIPLOMA, &MakeDiplomaScreen);
  RegisterMenuScreen(IDM_HIGHSCORES, &MakeHighscoresScreen);
  SetWebClientMaker(&MakeOnlineWebClient);
  SPublishHooks hooks;
  hooks.openPublishWnd = &OpenPublishProcessWnd;
  hooks.openDownloadWnd = &OpenDownloadProcessWnd;
  hooks.editLogins = &EditPublishLogins;
  SetPublishHooks(hooks);
  // This list has to match the cases of MakeOnlinePanel. A kind handled there but missing here is
  // never asked for through the panel registry, and a kind listed here without a case gets null.
  for (int32_t kind : {TP_SELECT_PROFILE, TP_OPTIONS, TP_AWARDS, TP_PROFILE_ACTIONS, TP_PUBLISH}) {
    RegisterTrainerPanel(kind, &MakeOnlinePanel);
  }
}
