// The scroller pattern of the screens (see scroller.h). The order follows
// what each step needs: the bar exists before the list so that the list can
// be attached to it, items come before the ranges are measured, and the bar
// is told the ranges last.
#include "gui/controls/scroller.h"

#include "foundation/result_codes.h"
#include "resources/ini_parser.h"

namespace {

// Held-scroll speed of a list whose section names none: 2 pixels a tick for
// a second, then 10.
constexpr int32_t kDefaultSpeed[4] = {2, 10, 30, -1};
constexpr int32_t kDefaultItemSoundVolume = 50;

void LoadBarImages(const SIniSectionInfo* section, CeScrollBar& bar) {
  int32_t image[4] = {0, 0, 0, 0};
  if (section->GetInt4("scroller_bar_back", image)) {
    efcRect track{};
    const bool hasTrack = section->GetRect("scroller_bar_back_rect", &track) != 0;
    bar.SetTrackImage(static_cast<uint32_t>(image[0]), hasTrack ? &track : nullptr, image[1]);
  }
  if (section->GetInt4("scroller_bar_rel_btn", image)) {
    bar.SetThumbImage(CE_SB_THUMB_NORMAL, static_cast<uint32_t>(image[0]), image[1]);
  }
  if (section->GetInt4("scroller_bar_pr_btn", image)) {
    bar.SetThumbImage(CE_SB_THUMB_PRESSED, static_cast<uint32_t>(image[0]), image[1]);
  }
}

}  // namespace

// A list's own keys scroll it, so its arrows are the pen's alone: the keys
// never walk onto them (they would press a picture that shows no focus).
void ConnectListArrow(CeScrollWnd& list, int32_t index, CeWnd* arrow) {
  if (!IsValidWnd(arrow)) return;
  arrow->SetFocusable(0);
  arrow->m_pNotify = &list;
  list.SetArrowButton(index, arrow->m_dwId);
}

int32_t BuildScroller(CeWnd* screen, const SIniSectionInfo* section, SScrollerParts& parts,
                      SScrollerBorder* border) {
  if (section == nullptr || parts.list == nullptr) return CE_E_FAIL;
  CeScrollWnd& list = *parts.list;

  bool haveBar = false;
  if (parts.bar != nullptr) {
    efcRect barRect{};
    section->GetRect("scroller_bar_rect", &barRect);
    if (parts.bar->Create(parts.barId, barRect, screen, CE_SCROLLER_BAR_FLAGS | parts.barExtraFlags) == 0) {
      haveBar = true;
      LoadBarImages(section, *parts.bar);
    }
  }

  efcRect listRect{};
  section->GetRect("scroller_wnd_rect", &listRect);
  if (list.Create(parts.listId, listRect, screen, CE_SCROLLER_LIST_FLAGS) != 0) return CE_E_FAIL;
  list.m_bTransparent = 1;
  list.SetItemSound(section->GetUInt("scroller_wnd_BtnSoundRCID", 0),
                    section->GetInt("scroller_wnd_BtnSoundVol", kDefaultItemSoundVolume));

  if (parts.fillItems) parts.fillItems(list);
  list.UpdateVisibleItems();

  ConnectListArrow(list, 0, parts.upArrow);
  ConnectListArrow(list, 1, parts.downArrow);

  if (haveBar) {
    parts.bar->m_pNotify = &list;
    list.AttachScrollBar(0, static_cast<uint32_t>(parts.barId), parts.bar);
    if (const SScrollInfo* info = list.GetScrollInfo(0)) parts.bar->SetScrollInfo(*info);
  }

  int32_t speed[4] = {kDefaultSpeed[0], kDefaultSpeed[1], kDefaultSpeed[2], kDefaultSpeed[3]};
  section->GetInt4("scroller_wnd_scroll_speed", speed);
  list.SetScrollSpeed(0, speed[0], speed[1], speed[2], speed[3]);
  list.RecalcLayout(1, 1);

  efcRect selection{};
  section->GetRect("scroller_wnd_select_rect", &selection);
  uint32_t selectionColor = list.m_clrSelFrame;
  if (!section->GetColor("scroller_wnd_select_color", &selectionColor)) selectionColor = list.m_clrSelFrame;
  list.SetSelectionFrame(selection, section->GetInt("scroller_wnd_select_thick", 0), selectionColor);

  if (border != nullptr) {
    uint32_t color = 0;
    section->GetColor("scroller_wnd_border_color", &color);
    border->color = color;
    border->thickness = section->GetInt("scroller_wnd_border_tick", 0);
  }
  return 0;
}

void RefreshScroller(CeScrollWnd& list) {
  list.RecalcLayout(1, 1);
  list.UpdateVisibleItems();
}
