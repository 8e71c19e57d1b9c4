// CGraphicsMenuWnd: the statistics graphs (menu IDM_GRAPHICS). One month as
// a dot-and-line graph over its days: the player's assessments (the best
// mark of each day), or the training log of the variant the profile's
// "stat_graph" names. Arrows page through the months; a button leads back
// to the assessment screen.
#pragma once

#include <cstdint>

#include "gui/raw_image.h"
#include "gui/sprite.h"
#include "gui/screens/menu_wnd.h"
#include "training/graph_scale.h"

constexpr int32_t CMD_GR_PREV_MONTH = 20186;
constexpr int32_t CMD_GR_NEXT_MONTH = 20187;
constexpr int32_t CMD_GR_BACK_TO_BM = 20188;

class CGraphicsMenuWnd : public CeMenuWnd {
 public:
  CGraphicsMenuWnd();
  ~CGraphicsMenuWnd() override;

  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  // CE_E_FAIL without "graphics_wnd".
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override;
  void UpdateHeadText() override;

  // 1 when the month was drawn.
  int32_t BuildMonthGraph(int32_t monthIndex);

  int32_t GetMonthIndex() const { return m_nMonthIndex; }
  int32_t GetMGID() const { return m_nMGID; }
  const SMonthGraph& LastGraph() const { return m_Graph; }
  const CString& GetMonthName() const { return m_strMonthName; }
  const CeGLSurface& Background() const { return m_BackSurface; }

 private:
  const SIniSectionInfo* Source() const;

  int32_t m_nMonthIndex = 0;
  CeGLSurface m_BackSurface;
  CeGLSurface m_PanelSurface;
  // Decoded once with the panel: paging through months must stay quick.
  CeGLSprite dot_;
  efcRect m_rcBack{};
  CString m_strMonthName;
  int32_t m_nMGID = -1;
  SMonthGraph m_Graph;
};
