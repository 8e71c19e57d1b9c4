// CBrainMarkMenuWnd: the assessment screen (menu IDM_BRAIN_MARK). It shows
// the last mark with a progress bar, its status band and the history graph,
// runs an assessment (a list drawn from the layout, its games played one
// after another as assessment runs, the mark computed from their results:
// assessment.h), offers the publish request and, once the top band is
// reached, the diploma. CFirstStartWnd (first_start_wnd.h) derives from it.
#pragma once

#include <cstdint>

#include "gui/raw_image.h"
#include "gui/screens/menu_wnd.h"
#include "training/assessment.h"

class CeText;

constexpr int32_t CMD_BM_START = 20141;
constexpr int32_t CMD_BM_GO_TRAINING = 20142;
constexpr int32_t CMD_BM_OPEN_GRAPHS = 20143;
constexpr int32_t CMD_BM_PUBLISH = 20144;
constexpr int32_t CMD_BM_BEGIN_BACK = 20145;
constexpr int32_t CMD_BM_BEGIN_NEXT = 20146;
constexpr int32_t CMD_BM_END_NEXT = 20147;

class CBrainMarkMenuWnd : public CeMenuWnd {
 public:
  static constexpr int32_t kDiplomaDelayTicks = 15;

  CBrainMarkMenuWnd();
  ~CBrainMarkMenuWnd() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  // CE_E_FAIL without "b_mark_wnd".
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override;
  void UpdateHeadText() override;
  void SetMenuParam(int32_t param) override;

  // 0, or CE_E_FAIL (with an error box when a profile section cannot be made).
  int32_t PrepareTrainingList();
  // -1 failure (no list, or the game could not start), 0 no game left, 1 a
  // game was started.
  int32_t StartNextMG();
  // 1 when the background exists.
  int32_t PrepareBackground();
  void UpdateMarkStatus();
  void DrawMarkGraph(const char* sectionName, CeGLSurface* surface, int32_t dx, int32_t dy);

  int32_t GetMark() const { return m_nMark; }
  int32_t GetMarkCount() const { return m_nMarkCount; }
  int32_t GetState() const { return m_nBMState; }
  int32_t GetDiplomaCountdown() const { return m_nDiplomaCountdown; }
  bool IsStartAllowed() const { return m_bStartAllowed; }
  const AssessmentList& GetList() const { return m_arrList; }
  const CString& GetStatusName() const { return m_strStatusName; }
  CeButton* GetStartButton() const { return m_pStartBtn; }
  const CeGLSurface& Background() const { return m_BackSurface; }

 protected:
  // The first start's screen is built on the menu base alone.
  int32_t CreateMenuBase(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
    return CeMenuWnd::Create(id, rect, parent, flags);
  }
  void SetBrainMarkState(int32_t state);
  void ShowStartError(const wchar_t* head);
  void RemoveRunsSection();
  void SetUpHelp();
  void FocusStart();

  CeGLSurface m_BackSurface;
  bool m_bTodayDone = false;
  CString m_strProgressFormat;
  CeText* m_pProgressText = nullptr;
  CString m_strStatusFormat;
  CeText* m_pStatusText = nullptr;
  CeText* m_pStatusInfo = nullptr;
  int32_t m_nMark = 0;
  CeButton* m_pStartBtn = nullptr;
  CeButton* m_pPublishBtn = nullptr;
  int32_t m_nStartDifficulty = 1;
  int32_t m_nDiplomaCountdown = -1;
  AssessmentList m_arrList;
  int32_t m_nListIndex = 0;
  int32_t m_nMarkCount = 0;
  bool m_bStartAllowed = true;
  CString m_strStatusName;
  int32_t m_nBMState = 1;

 private:
  void Publish();
  void ShowMark(int32_t mark);
};
