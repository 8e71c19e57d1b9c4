// The one shell every game runs in: help, ready message, play in the game's
// window, results, best three, finish. A traits row gives what differs from
// game to game (sections, the game window's maker and id, whether it becomes
// the trainer's active game window, the state key, the Matches and Sudoku
// rules); the row is part of the game's descriptor (anthead_descriptor.cpp
// ..., games/common/game_descriptor.h). Each game's shell class
// (CAntHead_MainWnd ...) is a thin subclass made with its row, e.g.
//
//   class CAntHead_MainWnd : public CGameShellWnd {
//    public:
//     CAntHead_MainWnd() : CGameShellWnd(*games::anthead::kDescriptor.shell) {}
//   };
//   CMiniGame_BaseWnd* MakeAntHeadShell() { return new CAntHead_MainWnd; }
#pragma once

#include <cstdint>

#include "gui/controls/image.h"
#include "training/minigame_base_wnd.h"

struct SGameShellTraits {
  uint32_t gameId;
  const char* helpSection;     // "ant_head_help"
  const char* resultsSection;  // "ant_head_show_results"
  const char* backSection;     // "ant_head_trainer_back_img"
  int32_t gameWndId;           // the playing window's id
  CMiniGame_BaseWnd* (*makeGameWnd)();
  bool activeGameWnd = true;   // becomes the trainer's active game window
  const char* stateKey = "mg_game_state";
  bool noHelpBeforePlay = false;     // Matches: state 0 passes on at once
  bool freshPauseScreen = false;     // Matches: the pause picture is redrawn
  bool closeBoxAtPlay = false;       // Sudoku: the box closes without sliding
  bool ownModeAborts = false;        // Sudoku: param[7] == 1 skips the best three and aborts
};

class CGameShellWnd : public CMiniGame_BaseWnd {
 public:
  explicit CGameShellWnd(const SGameShellTraits& traits);
  ~CGameShellWnd() override;

  // CE_E_RESOURCE without resources.
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t SetGameState(int32_t state) override;
  int32_t SaveGameState(SIniSectionInfo* section) override;
  int32_t LoadGameState(SIniSectionInfo* section) override;
  bool RunEndsAborted() const override;

  const SGameShellTraits& Traits() const { return m_Traits; }
  // In the results state, its panel not shown yet: the saves that keep the
  // run are still on their way to the disk.
  bool ResultsWaitForSaves() const { return m_bResultsWaiting; }
  CeImage& BackImage() { return m_BackImg; }

 protected:
  // Next on the lose message (state 6): the run ends as played.
  virtual void OnLoseNext();

 private:
  void ShowBack(int32_t restore);
  void HideBack();
  void CreateGameField();
  void ReportGameWndFailure();
  // Names the game's layout entry as damaged when the game window could not
  // be made and nothing was named for it.
  void NameLayoutOfFailedWindow() const;
  void ShowResults();
  void EndResultsWait();

  SGameShellTraits m_Traits;
  CeImage m_BackImg;
  bool m_bBackMade = false;
  bool m_bResultsWaiting = false;
};
