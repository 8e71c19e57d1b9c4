// CC's playing window and its bottom bar. The game window reads its layout
// and the CC tuning entries, owns the run's model (games/cc/cc_game_model.h),
// makes the bar and the answer field, picks the level from the run, types
// the keyboard's digits into the pad, walks the pad's grid with the arrow
// keys, and writes the run's result when the chain is done. The bar keeps
// the play clock while the game ticks.
#pragma once

#include <cstdint>
#include <memory>

#include "games/cc/cc_game_model.h"
#include "games/common/game_frame.h"

class CCC_HowmuchField;

class CCCGameMenuBottom : public CGameBarWnd {
 public:
  int32_t OnKeyDown(int32_t) override { return CE_KEY_NOT_TAKEN; }
  void Paint(E2DSurface*, int32_t, int32_t, int32_t) override {}
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // The clock and counters it keeps (the run model's).
  void SetScore(CCC_ScoreModel* score) { m_pScore = score; }

 protected:
  const char* SectionName() const override { return "cc_gmb_bottom"; }

 private:
  CCC_ScoreModel* m_pScore = nullptr;
};

class CCCGameWnd : public CGameFrameWnd {
 public:
  CCCGameWnd();
  ~CCCGameWnd() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnChar(int32_t character, int32_t deviceKey) override;
  int32_t OnKeyDown(int32_t code) override;
  int32_t OnKeyUp(int32_t) override { return CE_KEY_NOT_TAKEN; }
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  // CE_E_RESOURCE without resources, CE_E_LAYOUT without "cc_game_wnd",
  // CE_E_FAIL without the back picture or the bar, CE_E_RESOURCE when the
  // field or the run's level cannot be made (nothing would be playable).
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t SaveGameState(SIniSectionInfo* section) override;
  int32_t LoadGameState(SIniSectionInfo* section) override;
  // The difficulty as the run gives it; 3 more in an assessment run.
  int32_t StartLevel(int32_t difficulty, int32_t level) override;

  // The game window's tab position goes to the digit 5 button, which the
  // trainer then gives the focus back to.
  void FocusPadCentre();

  CCC_GameModel* Model() const { return m_pModel.get(); }
  CCC_HowmuchField* Field() const;
  CCCGameMenuBottom* Bar() const;
  int32_t PadFirst() const { return m_nPadFirst; }
  int32_t PadLast() const { return m_nPadLast; }
  bool IsPenMode() const { return m_bPenMode; }
  bool IsFinished() const { return m_bFinished; }

 protected:
  CGameFieldWnd* MakeField() override;
  CGameBarWnd* MakeBar() override;
  void LoadTuning(const SIniSectionInfo* section) override;

 private:
  bool AssessmentRun() const;
  void PaintToolbarBorder();
  bool LoadBackImage();
  void TypeCommand(int32_t command);

  std::unique_ptr<CCC_GameModel> m_pModel;
  efcRect m_rcBackImg{0, 0, 0, 0};
  int32_t m_nPadFirst = -1;
  int32_t m_nPadLast = -1;
  bool m_bPenMode = true;
  bool m_bFinished = false;
};

CMiniGame_BaseWnd* MakeCCShell();
CMiniGame_BaseWnd* MakeCCGameWnd();
