// CInterestingFactsMenuWnd: the list of interesting facts the player has
// opened so far (menu IDM_FACTS). Each item shows the fact's number and the
// start of its text; tapping one shows the whole fact in the trainer's box.
// Facts are opened by the daily training's calendar.
#pragma once

#include <cstdint>

#include "gui/controls/scroll_bar.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/raw_image.h"
#include "gui/screens/menu_wnd.h"

constexpr int32_t IDC_FACTS_SCROLLER = 20389;
constexpr int32_t IDC_FACTS_SCROLL_BAR = 20190;
constexpr int32_t CMD_FACTS_SCROLL_UP = 20192;
constexpr int32_t CMD_FACTS_SCROLL_DOWN = 20193;
constexpr int32_t CMD_FACT_OK = 20198;

class CInterestingFactsMenuWnd : public CeMenuWnd {
 public:
  CInterestingFactsMenuWnd();
  ~CInterestingFactsMenuWnd() override;

  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  // CE_E_FAIL without "int_fact_wnd".
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  void UpdateHeadText() override;
  void SetMenuParam(int32_t param) override;

  int32_t GetItemCount() const { return m_nItemCount; }
  CeScrollWnd& Scroller() { return m_Scroller; }
  // The number of characters an item shows (the layout's, halved for a
  // language whose letters are wide).
  int32_t CropLetters() const;

 private:
  // CE_E_FAIL when the sections it needs are missing (the list stays empty).
  int32_t FillFactsList(CeScrollWnd& list);
  void ShowFact(int32_t number);

  CeScrollWnd m_Scroller;
  CeScrollBar m_ScrollBar;
  CeButton* m_pUpBtn = nullptr;
  CeButton* m_pDownBtn = nullptr;
  int32_t m_nItemCount = 0;
  CeGLSurface m_BackSurface;
  bool m_bThreePart = false;
};
