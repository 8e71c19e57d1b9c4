// CR's game window and shell entry. The game window runs the rounds: it shows
// the objects on the demo field while the bar counts down, then asks one show
// or how-much question, then the next round, and scores the run when the
// level's questions are used up. Finished fields wait in m_pPendingWnd for
// the next tick: they end inside their own handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "games/cr/cr_windows.h"
#include "training/minigame_base_wnd.h"

class CCRGameWnd : public CMiniGame_BaseWnd {
 public:
  CCRGameWnd();
  ~CCRGameWnd() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnKeyDown(int32_t code) override;
  int32_t OnKeyUp(int32_t code) override;
  // The focus given to the window passes on to where the round acts.
  int32_t OnSetFocus() override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  // CE_E_RESOURCE, CE_E_LAYOUT without "cr_game_wnd", CE_E_FAIL when a part
  // cannot be made or the layout data cannot make rounds (the reason on the
  // debug output).
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t SetGameInfo(SMiniGameInfo* info) override;
  int32_t SaveGameState(SIniSectionInfo* section) override;
  int32_t LoadGameState(SIniSectionInfo* section) override;

  int32_t StartLevel(int32_t difficulty);

  // Tests replay rounds with their own random source.
  void SetRandom(CRRandom random);

  CCR_GameModel& Model() { return m_Model; }
  CCR_Round& Round() { return *m_pRound; }
  CCRGameMenuBottom* Bottom() const { return m_pBottom; }
  CCR_DemoField* DemoField() const { return m_pDemoField; }
  CCR_ShowField* ShowField() const { return m_pShowField; }
  CCR_HowmuchField* HowmuchField() const { return m_pHowmuchField; }
  CeWnd* PendingWnd() const { return m_pPendingWnd; }
  CeGLSurface& BackSurface() { return m_surfBack; }
  int32_t m_nQuestLeft = 0;

 private:
  bool IsAssessmentRun() const;
  // Where the keys act in the round's phase (Skip, the grid or its Next, an
  // answer card); null when nothing there takes them.
  CeWnd* KeysPlace();
  // Whether the focus is within this game (not on the trainer's top bar the
  // player is walking), so that a new phase may move it.
  bool KeysWithinGame() const;
  bool LoadBackImage();
  void PaintBorder(const char* section);
  void RoundStart();
  void OnDemoDone();
  void OnAnswered(intptr_t fieldId);
  void Park(CeWnd* wnd);
  void ReleaseField(CeWnd* wnd);
  CCR_DemoField* MakeDemoField();

  CCR_GameModel m_Model;
  CCR_FigureLibrary m_Figures;
  std::unique_ptr<CCR_Round> m_pRound;
  CCR_GridPictures m_Pictures;
  CCRGameMenuBottom* m_pBottom = nullptr;
  CCR_DemoField* m_pDemoField = nullptr;
  CCR_ShowField* m_pShowField = nullptr;
  CCR_HowmuchField* m_pHowmuchField = nullptr;
  CeWnd* m_pPendingWnd = nullptr;
  // The answer card the keys were last on, where they come back after a
  // pause.
  int32_t m_nAnswerFocus = 0;
  efcRect m_rcBackImg{0, 0, 0, 0};
  CeGLSurface m_surfBack;
  CRRandom m_Random;
};

// The table-of-shells maker of CR and the maker of its playing window.
CMiniGame_BaseWnd* MakeCRShell();
CMiniGame_BaseWnd* MakeCRGameWnd();
