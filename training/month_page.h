// What the two month pages (the calendar, the statistics graphs) draw the
// same way: the cached background a month is drawn on, and the title of the
// shown month.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

class CeGLFont;
class CeGLSurface;
class CString;
struct SIniSectionInfo;
struct SMonth;

// Readies `back` for a month: the page's picture ("main_backRCID", or "back"
// when there is none) loaded the first time, a plain ground of width x height
// when it cannot be; then the panel "back" (decoded once into `panel`) laid
// over `backRect`, erasing the month drawn before.
void PrepareMonthBackground(const SIniSectionInfo& section, const efcRect& backRect, int32_t width, int32_t height,
                            CeGLSurface* back, CeGLSurface* panel);

// "month year" centred on "year_rect" (nothing without it); the translated
// month name ("month_%d") is left in monthName.
void DrawMonthTitle(const SIniSectionInfo& section, const SMonth& month, CeGLFont* font, CeGLSurface* surface,
                    CString* monthName);
