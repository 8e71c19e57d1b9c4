// CFirstStartWnd: a new player's first start (menu IDM_FIRST_START). The
// trainer guides the player into one assessment, run with the assessment
// screen's own list, game and mark logic, and then hands over to the
// assessment screen, whose main button leads on to the daily training. While
// it runs, the application's first-start flag is set: the games' help offers
// no Stop and the extra menu offers to skip instead.
#pragma once

#include "training/brain_mark_wnd.h"

constexpr int32_t CMD_FS_NEXT = 20056;

class CFirstStartWnd : public CBrainMarkMenuWnd {
 public:
  // The states beyond the assessment's own 1 (before) and 2 (running).
  static constexpr int32_t kStateAborted = 9;
  static constexpr int32_t kStateHandOver = 10;

  CFirstStartWnd();
  ~CFirstStartWnd() override;

  // CE_E_FAIL without "f_start_wnd".
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  void UpdateHeadText() override;
  void SetMenuParam(int32_t param) override;
  void OnTimer(int32_t tickMs) override;

  // A state of 0 or more becomes the current one; the current state's
  // message or hand-over follows.
  void SetFirstStartState(int32_t state);

 private:
  void ClearHelp();
};
