// The month pages' shared drawing (see month_page.h).
#include "training/month_page.h"

#include <algorithm>
#include <cstdio>

#include "foundation/checked_format.h"
#include "gui/font.h"
#include "gui/raw_image.h"
#include "resources/ini_parser.h"
#include "training/training_history.h"

void PrepareMonthBackground(const SIniSectionInfo& section, const efcRect& backRect, int32_t width, int32_t height,
                            CeGLSurface* back, CeGLSurface* panel) {
  const bool backIsWhole = section.GetUInt("main_backRCID", 0) == 0;
  // A zero width means the page picture was never loaded, so it is read only on the first call and
  // reused for later months.
  if (back->GetWidth() == 0) {
    if (!section.LoadSurface(back, backIsWhole ? "back" : "main_backRCID")) {
      // A page without its pictures still shows the month on a plain ground.
      CreateScreenBackground(back, width, height);
    }
  }
  // Decoded once: paging must stay quick.
  if (panel->GetWidth() == 0) section.LoadSurface(panel, "back");
  if (panel->GetWidth() > 0) {
    // With no "main_backRCID" the picture is "back" itself and the panel goes at 0,0; otherwise it
    // is laid over backRect, covering the month drawn before.
    back->Blit(backIsWhole ? 0 : backRect.left, backIsWhole ? 0 : backRect.top, panel);
  }
}

void DrawMonthTitle(const SIniSectionInfo& section, const SMonth& month, CeGLFont* font, CeGLSurface* surface,
                    CString* monthName) {
  efcRect rect{};
  // Without "year_rect" it returns before monthName is emptied, so monthName keeps its earlier
  // text.
  if (!section.GetRect("year_rect", &rect)) return;
  char key[16];
  std::snprintf(key, sizeof key, "month_%d", month.month);
  monthName->Empty();
  section.GetString(key, monthName, 1);
  const CString title = FormatFromData(L"%ls %04d", {*monthName, month.year});
  // The x is the rect's centre: left 100 and right 300 give 200.
  DrawText(surface, rect.left + (rect.right - rect.left) / 2, rect.top, title.GetString(), font, CE_TEXT_CENTER, 0,
           0);
}
