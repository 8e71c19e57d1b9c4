// The list screens' shared parts: see row_list_screen.h.
#include "online/row_list_screen.h"

#include "app/application.h"
#include "gui/controls/button.h"
#include "gui/controls/scroller.h"
#include "gui/controls/text.h"
#include "gui/raw_image.h"
#include "gui/screens/background_painter.h"

void AddListArrows(CeMenuWnd& screen, CeScrollWnd& list, const char* upSection, int32_t upCommand,
                   const char* downSection, int32_t downCommand) {
  if (!list.CanScroll(0)) return;
  CeButton* up = screen.CreateButton(upSection, upCommand, 0, CE_BS_NORMAL, 1, 0);
  CeButton* down = screen.CreateButton(downSection, downCommand, 0, CE_BS_NORMAL, 1, 0);
  // Arrows above and below the list take their room from it; arrows in a
  // column beside it leave every row where the layout put it.
  efcRect listRect = list.m_rcWnd;
  auto over = [&listRect](const CeButton* arrow) {
    return arrow->m_rcWnd.left < listRect.right && arrow->m_rcWnd.right > listRect.left;
  };
  if (up != nullptr && over(up)) listRect.top = up->m_rcWnd.bottom;
  if (down != nullptr && over(down)) listRect.bottom = down->m_rcWnd.top + 1;
  if (listRect != list.m_rcWnd) list.SetWindowRect(&listRect);
  ConnectListArrow(list, 0, up);
  ConnectListArrow(list, 1, down);
  RefreshScroller(list);
}

void AddListSpacer(CeScrollWnd& list, int32_t id, int32_t y, int32_t gap) {
  auto* spacer = new CeText();
  efcRect rect{0, y, 10, y + gap + 5};
  if (spacer->Create(id, rect, &list, 0, L"", 0, CE_ALIGN_LEFT, 0) == 0) {
    list.AddItem(spacer, 0, nullptr);
    return;
  }
  if (IsValidWnd(spacer)) spacer->Destroy(0);
  delete spacer;
}

void AddFootButton(CeWnd& screen, CeButton* button) {
  if (button == nullptr) return;
  button->m_nTabArea = CE_TAB_AREA_BOTTOM;
  screen.AddTabStop(button);
}

void MoveFocusOnFromList(CeScrollWnd& list) {
  // Only a row of the list hands the focus on: a select that opened a window
  // over the screen (a download, a panel) must not pull it back underneath.
  CeWnd* focus = GetFocusWnd();
  if (focus == nullptr || focus->GetParent() != &list) return;
  list.OnKeyDown(CE_KEY_NEXT_AREA);
}

bool PrepareScreenBackground(CeGLSurface& surface, const SIniSectionInfo* screenSection, const CeWnd& screen,
                             std::initializer_list<const char*> paintings) {
  if (screenSection == nullptr) return false;
  screenSection->LoadSurface(&surface, "main_backRCID");
  if (surface.GetWidth() == 0) {
    const int32_t width = screen.GetWidth();
    const int32_t height = screen.GetHeight();
    if (width <= 0 || height <= 0 || CreateScreenBackground(&surface, width, height) != 0) return false;
  }
  for (const char* name : paintings) {
    if (const SIniSectionInfo* section = GetShellIni().FindSection(name)) PaintBackground(&surface, section);
  }
  return true;
}
