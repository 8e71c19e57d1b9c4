// What the profile and high-score screens share: a framed list of rows, each
// built of layout parts (a background piece, a button, a marker or icon),
// the list's arrow buttons when it can scroll, the closing spacer under the
// last row, and the screen's composed background.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "gui/controls/button.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/raw_image.h"
#include "gui/screens/menu_wnd.h"
#include "resources/ini_parser.h"

// What both lists' rows are made with: a row button's create flags, and the
// bases of the rows' background and spacer ids (plus the row's number).
constexpr uint32_t kRowButtonFlags = 0x1100002;
constexpr int32_t kFirstBackgroundId = 8000;
constexpr int32_t kSpacerIdBase = 2010;

// A control of the list from its section, added as an item; null (nothing
// left behind) when the section is missing or the control cannot be made.
template <typename Control>
Control* LoadRowPart(CeScrollWnd& list, const SIniSectionInfo* section, int32_t id, const efcRect* rect,
                     uint32_t flags) {
  if (section == nullptr) return nullptr;
  auto* control = new Control();
  if (control->LoadLayout(id, rect, &list, flags, section) != 0) {
    if (IsValidWnd(control)) control->Destroy(0);
    delete control;
    return nullptr;
  }
  list.AddItem(control, 0, nullptr);
  return control;
}

// When the list can scroll: the screen's arrow buttons from their sections,
// the list shrunk to lie between them, each arrow driving the list.
void AddListArrows(CeMenuWnd& screen, CeScrollWnd& list, const char* upSection, int32_t upCommand,
                   const char* downSection, int32_t downCommand);

// An empty item under the last row, so the list scrolls the last row clear
// of its bottom edge.
void AddListSpacer(CeScrollWnd& list, int32_t id, int32_t y, int32_t gap);

// A button below the list (an action on the chosen row, a mode of the list):
// the screen's foot, an area of its own that the next-area key leads to from
// the rows. Nothing for a button that was not made.
void AddFootButton(CeWnd& screen, CeButton* button);

// A row chosen with the select key sends CEM_KEY_COMMAND after its command:
// the list gets the next-area key and moves the focus on from the rows.
void MoveFocusOnFromList(CeScrollWnd& list);

// The screen's background, made once: the picture "main_backRCID" names (else
// black at the screen's size), with the sections of `paintings` painted over
// it. False when there is no surface to show.
bool PrepareScreenBackground(CeGLSurface& surface, const SIniSectionInfo* screenSection, const CeWnd& screen,
                             std::initializer_list<const char*> paintings);
