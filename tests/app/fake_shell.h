// The one stand-in for the shell (app/shell.h) in the tests of screens that
// run without the main window: it answers with what the test sets (layouts,
// a games manager, a running game, the profile loads' answer) and writes down
// what the screens asked of it (the screens opened, the runs started, the
// saves, the pauses and resumes, the profiles loaded, closed and deleted), so
// a test can drive one screen and look at its calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell.h"

namespace tovali::test {

class FakeShell : public IShell {
 public:
  FakeShell() = default;
  FakeShell(const FakeShell&) = delete;
  FakeShell& operator=(const FakeShell&) = delete;

  IMiniGamesManager* Games() override { return games; }

  int32_t ActivateMenu(int32_t menuId, int32_t param) override {
    menus.emplace_back(menuId, param);
    if (onActivateMenu) onActivateMenu();
    return 0;
  }
  int32_t StartMiniGame(uint32_t mgid, uint32_t runFlags) override {
    starts.emplace_back(mgid, runFlags);
    return startResult;
  }
  void SaveAll() override {
    ++saves;
    if (onSave) onSave();
  }
  // At once, unless the test holds the saves back (holdSaves): then when it
  // lets them finish (FinishSaves).
  void WhenSaved(CeWnd* /*owner*/, std::function<void()> step) override {
    if (holdSaves) {
      savedSteps.push_back(std::move(step));
    } else {
      step();
    }
  }
  void FinishSaves() {
    holdSaves = false;
    std::vector<std::function<void()>> steps;
    steps.swap(savedSteps);
    for (std::function<void()>& step : steps) step();
  }
  int32_t ProfileFile() override { return 0; }

  int32_t LoadUserSettings(int32_t index, int32_t createNew) override {
    calls.push_back("LoadUserSettings(" + std::to_string(index) + (createNew ? ", 1)" : ", 0)"));
    return loadResult;
  }
  int32_t CloseUser() override {
    calls.push_back("CloseUser");
    return 0;
  }
  int32_t DeleteUserProfile(int32_t index, int32_t moveAside) override {
    calls.push_back("DeleteUserProfile(" + std::to_string(index) + (moveAside ? ", 1)" : ", 0)"));
    return 0;
  }
  int32_t RestoreUserScreens() override {
    calls.push_back("RestoreUserScreens");
    return restoreResult;
  }
  void ForgetMenuParam() override { menuParam = 0; }
  int32_t OpenPublishWnd() override {
    calls.push_back("OpenPublishWnd");
    return 0;
  }
  void OnConnectionClosed(int32_t connId) override { calls.push_back("OnConnectionClosed(" + std::to_string(connId) + ")"); }

  CeIniParser* GetShellLayout() override { return shell; }
  CeIniParser* GetGamesLayout() override { return gamesLayout; }
  bool HasGamesManager() override { return gamesManager; }
  bool IsGameRunning() override { return gameRunning; }
  void PauseGame() override { calls.push_back("PauseGame"); }
  void ResumeGame() override { calls.push_back("ResumeGame"); }
  void HideGameField(int32_t hide) override {
    calls.push_back(hide ? "HideGameField(1)" : "HideGameField(0)");
    if (gameField != nullptr) gameField->Show(hide ? 0 : 1);
  }
  uint32_t GetRunFlags() override { return runFlags; }
  CString GetCurrentGameName() override { return CString(gameName.c_str()); }
  void OnGameFinished(int32_t aborted) override {
    calls.push_back(aborted ? "OnGameFinished(1)" : "OnGameFinished(0)");
    if (onGameFinished) onGameFinished();
  }
  void PauseMenu() override { calls.push_back("PauseMenu"); }
  void ResumeMenu() override { calls.push_back("ResumeMenu"); }
  bool HasMainWnd() override { return mainWnd; }
  void HideManagers(int32_t hide) override { calls.push_back(hide ? "HideManagers(1)" : "HideManagers(0)"); }
  int32_t GetFramesPerSecond() override { return fps; }
  int32_t GetAllowTrainerSlide() override { return allowSlide; }

  int32_t Count(const std::string& call) const {
    int32_t n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  // What the shell answers.
  CeIniParser* shell = nullptr;
  CeIniParser* gamesLayout = nullptr;
  IMiniGamesManager* games = nullptr;
  // The parameter of the screen shown, as the menu manager keeps it; the
  // screens forget it once it has been taken.
  int32_t menuParam = -1;
  int32_t loadResult = 0;
  int32_t restoreResult = 0;
  // The trainer's view of the game: set apart from `games`, so a trainer
  // test needs no manager.
  bool gamesManager = true;
  bool gameRunning = false;
  // The window HideGameField hides and shows, when a test has one.
  CeWnd* gameField = nullptr;
  bool mainWnd = true;
  uint32_t runFlags = 0;
  std::wstring gameName = L"Znax";
  int32_t fps = 30;
  // The device's answer by default: never slide.
  int32_t allowSlide = 0;
  int32_t startResult = 0;
  // The saves handed are still on their way: WhenSaved waits.
  bool holdSaves = false;

  // What the screens asked.
  std::vector<std::string> calls;
  std::vector<std::pair<int32_t, int32_t>> menus;
  std::vector<std::pair<uint32_t, uint32_t>> starts;
  int32_t saves = 0;
  std::function<void()> onGameFinished;
  std::function<void()> onActivateMenu;
  // Looks at what a save would write, when it is written.
  std::function<void()> onSave;
  // The steps waiting for the saves held back.
  std::vector<std::function<void()>> savedSteps;
};

}  // namespace tovali::test
