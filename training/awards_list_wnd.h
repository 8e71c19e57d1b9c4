// CAwardsListMenuWnd: the awards list (menu IDM_AWARDS_LIST), one scrolling
// list of what the player has earned: the training certificate, the
// assessment certificate and one row per game, marked once its hard level
// was mastered. An earned certificate that was seen opens on the diploma
// screen; anything else explains in the trainer's box how to earn it.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/controls/scroll_bar.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/raw_image.h"
#include "gui/screens/menu_wnd.h"

class CeButton;

constexpr int32_t CMD_AWL_BT_CERT = 20137;
constexpr int32_t CMD_AWL_BM_CERT = 20138;
// Game rows are 20139 + the variant's registry index.
constexpr int32_t CMD_AWL_GAME = 20139;
constexpr int32_t IDC_AWL_SCROLL_BAR = 20200;
constexpr int32_t CMD_AWL_SCROLL_UP = 20202;
constexpr int32_t CMD_AWL_SCROLL_DOWN = 20203;
constexpr int32_t IDC_AWL_SCROLLER = 20399;
// Images and texts of the list are numbered from here in building order.
constexpr int32_t IDC_AWL_FIRST_ITEM = 2000;

class CAwardsListMenuWnd : public CeMenuWnd {
 public:
  CAwardsListMenuWnd();
  ~CAwardsListMenuWnd() override;

  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  // CE_E_FAIL without "awards_list_wnd".
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override;
  void UpdateHeadText() override;
  void SetMenuParam(int32_t param) override;

  CeScrollWnd& Scroller() { return m_Scroller; }
  // The distinct game ids of the "all_done" records.
  const std::vector<int32_t>& MasteredGames() const { return m_arrAllDone; }
  bool TrainingDiplomaSeen() const { return m_bBtDiploma; }
  bool AssessmentDiplomaSeen() const { return m_bBmDiploma; }

 private:
  int32_t PrepareBackground();
  int32_t FillAwardsList(CeScrollWnd& list);
  void ShowTrainerText(const char* section, const wchar_t* gameName);

  CeScrollWnd m_Scroller;
  CeScrollBar m_ScrollBar;
  CeButton* m_pUpBtn = nullptr;
  CeButton* m_pDownBtn = nullptr;
  CeGLSurface m_BackSurface;
  std::vector<int32_t> m_arrAllDone;
  bool m_bBtDiploma = false;
  bool m_bBmDiploma = false;
};
