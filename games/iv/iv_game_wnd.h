// IV's game window and shell entry. The game window runs the two phases of
// a game: the pages of values, each for a while with a countdown and a skip
// button, then one question window per asked value until its right answer;
// it counts the answers and writes the result. It has no bottom bar: the
// time text, the "remember" text and the skip button are its own children.
// Finished pages and questions are released through the deferred
// destruction: they end inside their own handlers.
#pragma once

#include <cstdint>

#include "games/iv/iv_run.h"
#include "games/iv/iv_values.h"
#include "games/iv/iv_windows.h"
#include "gui/controls/button.h"
#include "gui/controls/text.h"
#include "gui/raw_image.h"
#include "gui/sprite.h"
#include "gui/window_registry.h"
#include "resources/sound.h"
#include "training/minigame_base_wnd.h"

class CIVGameWnd : public CMiniGame_BaseWnd {
 public:
  CIVGameWnd();
  ~CIVGameWnd() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnKeyDown(int32_t code) override;
  // The focus given to the window passes on to where the phase acts.
  int32_t OnSetFocus() override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  // CE_E_RESOURCE, CE_E_LAYOUT without "iv_game_wnd", CE_E_FAIL when a part
  // cannot be made or a level cannot be drawn from the library (the reason
  // on the debug output): the framework then ends the run as aborted rather
  // than leave a game without pages or answers.
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t SetGameInfo(SMiniGameInfo* info) override;
  // A running game keeps nothing: a restored one starts afresh.
  int32_t SaveGameState(SIniSectionInfo* section) override;
  int32_t LoadGameState(SIniSectionInfo* section) override;

  int32_t StartLevel(int32_t difficulty);
  // 1 a page was shown, 0 none left.
  int32_t ShowNextPage(int32_t timed);
  // 1 a question was set up, 0 none left (the game finishes).
  int32_t NextQuestion();

  // Tests replay games with their own random source.
  void SetRandom(IVRandom random) { m_Random = std::move(random); }

  CIV_Values& Values() { return m_Values; }
  CIV_Run& Run() { return m_Run; }
  const SIVLevelParams& Level() const { return m_Level; }
  CIV_DemoField* DemoField() const { return m_pDemoField; }
  CIV_HowmuchField* HowmuchField() const { return m_pHowmuchField; }
  CeText& TimeText() { return m_TimeText; }
  CeButton& SkipButton() { return m_SkipBtn; }
  CeGLSurface& BackSurface() { return m_BackSurface; }
  SIVReadContext ReadContext() const;

  int32_t m_nDifficulty = 0;
  int32_t m_nPageEnd = 0;
  int32_t m_bPageTimer = 0;
  int32_t m_nShownPos = 0;
  int32_t m_nQuestion = 0;
  int32_t m_bQuestionPhase = 1;
  bool m_bRememberPhase = false;
  bool m_bDone = false;

 private:
  void ReloadBackground();
  void PaintBorder(const char* section);
  void ShowPhaseTexts(int32_t shown);
  void StartPageTimer(int32_t seconds);
  void UpdateTimeText();
  void EndRememberPhase();
  void Finish();
  void ReleaseQuestion();
  const char* CheckLayoutData();

  CIV_Values m_Values;
  CIV_Run m_Run;
  SIVLevelParams m_Level;
  IVRandom m_Random;
  CeWndPtr<CIV_DemoField> m_pDemoField;
  CeWndPtr<CIV_HowmuchField> m_pHowmuchField;
  efcRect m_rcBackImg{0, 0, 0, 0};
  CeGLSurface m_BackSurface;
  // Nothing drawn into the background since it was decoded.
  bool backClean_ = false;
  CeText m_RememberText;
  bool m_bRememberMade = false;
  CeText m_TimeText;
  bool m_bTimeMade = false;
  CeButton m_SkipBtn;
  bool m_bSkipMade = false;
  CString m_strTime;
  CePlaySound m_GoodSound;
  CePlaySound m_WrongSound;
  CeGLSprite m_TimePicture;
  efcPoint m_ptTimePicture{0, 0};
};

// The table-of-shells maker of IV and the maker of its playing window.
CMiniGame_BaseWnd* MakeIVShell();
CMiniGame_BaseWnd* MakeIVGameWnd();
