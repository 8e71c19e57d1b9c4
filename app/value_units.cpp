// Value-with-unit formatting: see value_units.h.
#include "app/value_units.h"

#include "resources/localizer.h"

namespace {

struct SUnitWords {
  bool fetched = false;
  CString lower;
  CString upper;
};

SUnitWords& Words() {
  static SUnitWords words;
  return words;
}

}  // namespace

int32_t GetDisplayValue(int32_t value) { return value; }

const wchar_t* GetPointsUnitText(int32_t lowerCase) {
  SUnitWords& words = Words();
  if (!words.fetched) {
    words.fetched = true;
    words.lower = TranslateText(L"points");
    words.upper = TranslateText(L"Points");
  }
  return lowerCase ? words.lower : words.upper;
}

// The number and its unit are joined by a no-break space, so a wrapped
// score never leaves "points" alone at the start of a row.
void FormatValueWithUnits(CString& out, int32_t value, int32_t withUnits, int32_t lowerCase) {
  if (withUnits) {
    out.Format(L"%d\u00A0%ls", GetDisplayValue(value), GetPointsUnitText(lowerCase));
  } else {
    out.Format(L"%d", GetDisplayValue(value));
  }
}

CString ValueWithUnits(int32_t value, int32_t withUnits) {
  CString text;
  FormatValueWithUnits(text, value, withUnits, 1);
  return text;
}

void FormatSpeed(CString& out, int32_t value) { out.Format(L"%d km/h", value < 0 ? 0 : value); }

void ResetPointsUnitText() { Words() = SUnitWords{}; }
