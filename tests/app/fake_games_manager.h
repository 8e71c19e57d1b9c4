// A mini-games manager for the shell's tests, which have no games: it shows
// and hides as the real one does, counts the profile conversions asked of
// it, reads its registry as the test says, and answers every other call with
// "nothing runs".
#pragma once

#include "app/minigames_hook.h"

namespace tovali::test {

class FakeGamesManager : public IMiniGamesManager {
 public:
  void ShowManager(int32_t shown) override { Show(shown); }
  void Reset() override {}
  int32_t LoadGames() override { return loadGamesResult; }
  int32_t LoadUserProgress(int32_t, int32_t) override {
    ++conversions;
    return 0;
  }
  int32_t SaveGame() override { return 0; }
  int32_t SavedRunScreen() const override { return 0; }
  int32_t RestoreGame() override { return 0; }
  int32_t StartGame(uint32_t, uint32_t) override { return 0; }
  int32_t CloseGame() override { return 0; }
  void OnGameFinished(int32_t) override {}
  int32_t IsGameRunning() const override { return 0; }
  void PauseGame() override {}
  void ResumeGame() override {}
  void HideGameField(int32_t) override {}
  CString GetCurrentGameName() const override { return CString(L"Game"); }
  uint32_t GetCurrentGameLogoId() const override { return 0; }
  uint32_t GetRunFlags() const override { return 0; }

  int32_t conversions = 0;
  // What every manager's LoadGames answers: a failing registry for a test.
  static inline int32_t loadGamesResult = 0;
};

}  // namespace tovali::test
