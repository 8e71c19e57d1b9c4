// Scores as display text: a number with the localised word for points and a
// bare number. (The clamp the graphs use, ClampNonNegative, is the
// foundation's, foundation/geometry.h.)
#pragma once

#include <cstdint>

#include "foundation/cstring.h"

int32_t GetDisplayValue(int32_t value);
// The unit word of the language active at the first call of the run; the
// words are held whole, however long a translation is.
const wchar_t* GetPointsUnitText(int32_t lowerCase);
void FormatValueWithUnits(CString& out, int32_t value, int32_t withUnits, int32_t lowerCase);
// The same in lower case, as the results lines and the best scores' rows show it.
CString ValueWithUnits(int32_t value, int32_t withUnits);
void FormatSpeed(CString& out, int32_t value);
// Forgets the cached words (tests, and a restart of the shell).
void ResetPointsUnitText();
