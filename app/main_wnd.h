// CMainWnd: the root of the window tree and the shell (app/shell.h) every
// screen reaches while it lives. It creates and owns the menu manager, the
// mini-games manager and the trainer, owns the active player's profile file
// (profiles.cpp), answers the quit requests and ends the program when one of
// its managers cannot be made.
//
// Files: main_wnd.cpp (creation, menus, games, messages), profiles.cpp
// (loading, creating, saving and moving profiles aside), main_wnd_links.cpp
// (the calls into the menu manager and the trainer), main_wnd_web.cpp (the
// web clients), main_wnd_user_change.cpp (the change of player).
#pragma once

#include <cstdint>

#include <functional>
#include <memory>
#include <vector>

#include "app/shell.h"
#include "app/web_client.h"
#include "foundation/cstring.h"
#include "gui/window.h"
#include "gui/window_registry.h"
#include "platform/files.h"

class CM_MenuManager;
class IMiniGamesManager;

class CMainWnd : public CeWnd, public IShell {
 public:
  static constexpr int32_t kExitCountdownTicks = 60;

  CMainWnd();
  ~CMainWnd() override;

  int32_t OnKeyDown(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnEvent(int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e) override;
  int32_t DispatchEvent(int32_t a, int32_t b, int32_t c, int32_t d, intptr_t e) override;

  // The shell's answers (app/shell.h).
  IMiniGamesManager* Games() override;
  int32_t ActivateMenu(int32_t id, int32_t param) override;
  int32_t StartMiniGame(uint32_t mgid, uint32_t flags) override;
  void SaveAll() override;
  void WhenSaved(CeWnd* owner, std::function<void()> step) override;
  int32_t ProfileFile() override { return m_nProfileFile < 0 ? 0 : m_nProfileFile; }
  CeIniParser* GetShellLayout() override;
  CeIniParser* GetGamesLayout() override;
  void HideManagers(int32_t hide) override;
  int32_t GetFramesPerSecond() override;
  bool HasMainWnd() override { return true; }
  void PauseMenu() override;
  void ResumeMenu() override;
  void ForgetMenuParam() override;

  // The menu manager (null once it died); app/ and the tests reach the
  // screens through it, the layers above through the shell.
  CM_MenuManager* MenuManager();

  int32_t RestoreUserScreens() override;
  // Puts another games manager in the place of the one the window keeps (and
  // deletes when it closes); the previous one, which the caller takes back.
  IMiniGamesManager* ExchangeGamesManager(IMiniGamesManager* games);

  // Web clients (main_wnd_web.cpp): slots 0 and 1 hold the clients, slot 2
  // the publish progress window, which receives every connection event.
  int32_t AttachWebClient(int32_t index, IWebClient* client);
  void DeleteWebClients();
  IWebClient* GetWebClient(int32_t index) override;
  void SetPublishWnd(CeWnd* wnd) { m_PublishWnd.Set(wnd); }
  CeWnd* GetPublishWnd() override { return m_PublishWnd.Get(); }
  int32_t OpenPublishWnd() override;
  void ClosePublishWnd() override;
  void OnConnectionClosed(int32_t connId) override;

  // Profiles (profiles.cpp; ChangeUser in main_wnd_user_change.cpp).
  int32_t LoadUserSettings(int32_t index, int32_t createNew) override;
  EUserChange ChangeUser(int32_t index) override;
  int32_t CloseUser() override;
  void SaveUserState(int32_t saveState, int32_t writeFile);
  int32_t DeleteUserProfile(int32_t index, int32_t moveAside) override;
  void NewProfileNotWritten() override;

  int32_t GetExitCountdown() const { return m_nExitCountdown; }
  bool IsClosing() override { return m_bClosing; }
  int32_t GetProfileFileIndex() const { return m_nProfileFile; }

 private:
  void ReportChildFailure(const wchar_t* text);
  void SetRootResult(int32_t code);
  int32_t MakeNewProfile(int32_t index);
  // The player list of Game.ino, saved at once when it changes.
  // Lists the player in Game.ino, saved at once unless `save` is false
  // (the caller saves it with the profile).
  void ListPlayer(int32_t index, const CString& name, bool save = true);
  // Saves the profile's file and Game.ino as a pair (ESaver::HandPair): a
  // run's record and its row among the best, a new player and the list
  // naming them, reach the disk together or not at all.
  void SaveProfileWithList();
  void HandWithList(ESaveRequest profile);
  // Gives the pair about to be made of the profile (player `index`) and
  // Game.ino one number in both stores (kPairTokenKey), so that the start
  // after a kill tells its halves' partners from any other file.
  void StampPairNumber(int32_t index);
  void UnlistPlayer(int32_t index);
  void CreateWebClients();
  // The login editor's links, keyboard and buttons (main_wnd_web.cpp).
  void EditPublishField(const char* link);
  void TakePublishField(CeWnd* keyboard);
  void EndPublishEditor(bool keep);

  // Links into the menu manager and the trainer (main_wnd_links.cpp).
  int32_t CreateMenuManager(const efcRect& rect);
  int32_t CreateTrainer();
  void DestroyMenuManagerAndTrainer();
  int32_t MenuOpen(int32_t id, int32_t param);
  void MenuShow(int32_t shown);
  int32_t MenuIsShown() const;
  int32_t MenuSaveState();
  int32_t MenuRestoreState();
  // The saved screen under a saved game that returns to runScreen.
  int32_t MenuRestoreCoveredState(int32_t runScreen);
  bool MenuHasScreen() const;
  void TrainerResetSection();
  void TrainerDeleteSection();
  void TrainerHidePublishPanel();
  CeWnd* TrainerActiveGameWnd();

  CM_MenuManager* m_pMenuManager = nullptr;
  IMiniGamesManager* m_pGamesManager = nullptr;
  int32_t m_bGfxReleased = 0;
  int32_t m_nProfileFile = -1;
  // Game.ino's "count" before the new player was listed, put back when
  // the player's profile could not be written.
  int32_t m_nListCountBefore = 0;
  CString m_strProfilePath;
  int32_t m_nExitCountdown = -1;
  bool m_bClosing = false;
  // A screen or game opened under the trainer's box: what the box hid is not
  // to be brought back (HideManagers).
  void ForgetManagersHiddenByBox();
  int32_t m_nMenuShown = -1;
  int32_t m_nGamesShown = -1;
  std::unique_ptr<IWebClient> m_pWebClients[WEB_CLIENT_COUNT];
  CeWndRef m_PublishWnd;
  // Steps waiting for their saves (WhenSaved), in the order asked for.
  struct SSavedStep {
    uint64_t serial;
    CeWndRef owner;
    std::function<void()> step;
  };
  std::vector<SSavedStep> m_SavedSteps;
  void RunSavedSteps();
};
