// CMiniGame_BaseWnd: the base of every game's shell window and playing
// window. It carries the run record (lent by the manager), the shell's state,
// the playing child and a finished child waiting to be destroyed, and the
// messages a shell shows through the trainer's box: help, ready, results,
// best three, lose and the help during play.
//
// The state sequence itself (which message each state shows, what Back and
// Next do) is the shell template's (games/common/shell_template.h).
#pragma once

#include <cstdint>

#include "gui/window.h"
#include "training/minigame_info.h"

struct SIniSectionInfo;

class CMiniGame_BaseWnd : public CeWnd {
 public:
  CMiniGame_BaseWnd();
  ~CMiniGame_BaseWnd() override;

  int32_t OnSetFocus() override;
  int32_t OnKillFocus(CeWnd* newFocus) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  virtual int32_t SetGameInfo(SMiniGameInfo* info);
  virtual SMiniGameInfo* GetGameInfo();
  // Sends MSG_MG_FINISHED to the parent; CE_E_FAIL without a run record.
  virtual int32_t FinishGame(int32_t aborted);
  // Every playing window calls it at its last move, once its result is in
  // the run record: its shell has the run recorded and saved in that frame,
  // so a kill at any later point (the next frame, or during an end the game
  // leaves on show for a while) loses nothing. FinishGame still follows, in
  // the same frame or later; the run is not recorded again. CE_E_FAIL
  // without a run record.
  int32_t EndPlay();
  // True for a playing window whose saved state brings back the end it
  // shows after EndPlay (MS's finished board); otherwise a run saved after
  // EndPlay comes back at its results.
  virtual bool RestoresItsEnd() const { return false; }
  virtual int32_t SetGameState(int32_t state);
  // A negative state means the next one.
  virtual int32_t NextGameState(int32_t state);
  virtual int32_t SaveGameState(SIniSectionInfo* section);
  virtual int32_t LoadGameState(SIniSectionInfo* section);
  virtual int32_t StopGameTimer();
  virtual int32_t StartGameTimer();

  int32_t AdvanceGameState();
  int32_t SetTrainerHelpMode();
  void HideChildWnd(int32_t hide);

  // Trainer messages; each answers 0 when nothing was shown (the state then
  // passes on).
  int32_t ShowHelpMsg(const char* section);
  int32_t ShowReadyMsg();
  int32_t ShowResultsMsg(const char* section);
  int32_t ShowLoseMsg();
  int32_t SetPlayHelpMsg(const char* section);
  // Where the run's score stands among the variant's best three (the list as
  // it stands once the run is recorded, which it is when its play ends), with
  // the offer to publish it (the request is written to the settings store).
  // 0 when skipped: no score, an assessment run, or the variant's first
  // scored result (the list holds nothing else).
  virtual int32_t ShowBestScoresMsg();

  // True when the run, its play over, ends as aborted all the same (it is
  // then not recorded).
  virtual bool RunEndsAborted() const { return false; }

  int32_t GetGameState() const { return m_nGameState; }
  // The manager that runs the shell says when the run's end is written to
  // the profile (when its play ends, or as it was saved): the best three
  // read the run's own row from the list only then.
  void SetRunRecorded(bool recorded) { m_bRunRecorded = recorded; }
  bool IsRunRecorded() const { return m_bRunRecorded; }
  CeWnd* GetGameField() const { return m_pGameField; }
  CeWnd* GetDoneField() const { return m_pDoneField; }

 protected:
  // Hides the playing window and parks it until a later tick destroys it: it
  // may be in the middle of its own handler.
  void RetireGameField();
  // Destroys a child through the deferred release and makes the trainer
  // forget it when it was the active game window.
  static void ReleaseChild(CeWnd* child);

  SMiniGameInfo* m_pGameInfo = nullptr;
  int32_t m_nGameState = 0;
  CeWndPtr<CeWnd> m_pGameField;
  CeWndPtr<CeWnd> m_pDoneField;

 private:
  bool m_bRunRecorded = false;

  void SetRunHeadText();
  void SetLeftButton(int32_t slot);
};
