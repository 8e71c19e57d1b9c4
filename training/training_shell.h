// What the training, calendar and facts screens ask of the main window:
// switching screens, starting a game and saving. The main window answers by
// default; tests install a recording stand-in so the screens can be driven
// without the whole program.
#pragma once

#include <cstdint>

class ITrainingShell {
 public:
  virtual ~ITrainingShell() = default;
  virtual int32_t ActivateMenu(int32_t menuId, int32_t param);
  // CE_E_FAIL when the game could not start (the screen stays).
  virtual int32_t StartMiniGame(uint32_t mgid, uint32_t runFlags);
  virtual void SaveAll();
  // The profile file new sections go into.
  virtual int32_t ProfileFile();
};

// Never null: the main window's answers when nothing was installed.
ITrainingShell& GetTrainingShell();
void SetTrainingShell(ITrainingShell* shell);
