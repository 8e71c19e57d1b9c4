// A recording stand-in for the main window as the training screens see it
// (training/training_shell.h): the screens it asked for, the games it was
// asked to start and the saves, for the training screens' window tests.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "training/training_shell.h"

namespace tovali::test {

class RecordingShell : public ITrainingShell {
 public:
  int32_t ActivateMenu(int32_t menuId, int32_t param) override {
    menus.emplace_back(menuId, param);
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
  int32_t ProfileFile() override { return 0; }
  std::vector<std::pair<int32_t, int32_t>> menus;
  std::vector<std::pair<uint32_t, uint32_t>> starts;
  int32_t saves = 0;
  int32_t startResult = 0;
  // Looks at what a save would write, when it is written.
  std::function<void()> onSave;
};

}  // namespace tovali::test
