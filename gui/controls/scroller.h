// BuildScroller: the one way screens build a scrolling list with its scroll
// bar and arrow buttons from their layout section ("scroller_bar_...",
// "scroller_wnd_..." keys), so every list of the game is wired, sounds and
// scrolls the same. The list and the bar stay the screen's own windows; the
// helper only creates and connects them.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/controls/scroll_bar.h"
#include "gui/controls/scroll_wnd.h"

struct SIniSectionInfo;

// Create flags the pattern gives: a transparent list that sees the pen
// first, and a transparent vertical bar that hides when there is nothing to
// scroll.
constexpr uint32_t CE_SCROLLER_LIST_FLAGS = CE_WF_TRANSPARENT | CE_SW_PEN_DRAG;
constexpr uint32_t CE_SCROLLER_BAR_FLAGS = CE_WF_TRANSPARENT | CE_SB_VERTICAL | CE_SB_AUTO_INACTIVE;

struct SScrollerParts {
  CeScrollWnd* list = nullptr;  // required
  int32_t listId = 0;
  CeScrollBar* bar = nullptr;   // none: a list without a bar
  int32_t barId = 0;
  uint32_t barExtraFlags = 0;   // e.g. CE_SB_AUTO_HIDE for a bar that takes no room when idle
  CeWnd* upArrow = nullptr;     // the screen's arrow buttons, already made (optional)
  CeWnd* downArrow = nullptr;
  // Adds the items once the list and its sound exist and before the bar
  // learns the ranges; the visible items are worked out right after.
  std::function<void(CeScrollWnd& list)> fillItems;
};

// What the helper read for the screen to draw itself: the list draws no
// border, screens that want one paint it in their background.
struct SScrollerBorder {
  ECOLOR color = 0;
  int32_t thickness = 0;  // 0: no border
};

// 0, or CE_E_FAIL when the section or the list is missing or the list cannot
// be created. A bar that cannot be created is left out: the list still
// scrolls by pen, keys and arrows.
int32_t BuildScroller(CeWnd* screen, const SIniSectionInfo* section, SScrollerParts& parts,
                      SScrollerBorder* border = nullptr);

// After a screen refills its list: new ranges for the list and its bar, and
// the focus among the items now visible.
void RefreshScroller(CeScrollWnd& list);

// Makes the button the list's up (index 0) or down (1) arrow: its presses
// scroll the list, and the keys never stop on it. BuildScroller connects the
// arrows it is given; a screen adding arrows later calls this.
void ConnectListArrow(CeScrollWnd& list, int32_t index, CeWnd* arrow);
