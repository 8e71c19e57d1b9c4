// Text helpers of the localiser (see text_helpers.h).
#include "resources/text_helpers.h"

#include <string>

// Converts a counted run of UTF-16 units into `string` through a wide buffer, stopping early at a
// zero unit and joining each surrogate pair (0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
// 0x1F600). A null text, a count of zero or less, a lone low surrogate, or a high surrogate
// without a low one after it leaves `string` empty. It returns the same `string` it was given.
CString& CStringFromUtf16Units(CString& string, const char16_t* text, int32_t units) {
  string.Empty();
  if (!text || units <= 0) return string;
  std::wstring wide;
  wide.reserve(static_cast<size_t>(units));
  for (int32_t i = 0; i < units; ++i) {
    char32_t unit = text[i];
    if (unit == 0) break;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 >= units || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return string;
      unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return string;  // a low surrogate without its high half
    }
    wide.push_back(static_cast<wchar_t>(unit));
  }
  string = wide.c_str();
  return string;
}
