// Percent-encoding for the query part of the certificate link.
#include "foundation/url_encode.h"

#include <cstring>

namespace {

constexpr char kReserved[] = "\"<>%\\^[]`+$,@:;/!#?=&";
constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";

}  // namespace

// Everything above 'z' is unsafe: '{', '|', '}', '~' and every byte from 128 up. Codes below 33
// are answered before strchr, which would find the string's terminator for 0.
int CURLEncode::IsUnsafe(uint32_t code) {
  if (code == 0 || code < 33 || code > 122) return 1;
  return std::strchr(kReserved, static_cast<int>(code)) ? 1 : 0;
}

// Digits are collected least significant first, then reversed. A single digit gets a leading '0':
// 5 in base 16 gives "05", and 255 gives "FF".
CString CURLEncode::ToBase(uint32_t value, uint32_t base) {
  if (base < 2 || base > 16) return CString();
  wchar_t digits[40];
  int n = 0;
  while (value >= base) {
    digits[n++] = kHexDigits[value % base];
    value /= base;
  }
  digits[n++] = kHexDigits[value];
  if (n == 1) digits[n++] = L'0';
  wchar_t text[40];
  for (int k = 0; k < n; ++k) text[k] = digits[n - 1 - k];
  text[n] = 0;
  return CString(text);
}

CString CURLEncode::EncodeChar(uint32_t code) {
  CString text(L"%");
  text.Append(ToBase(code, 16));
  return text;
}

CString CURLEncode::Encode(const CString& text) {
  CString result;
  for (int32_t i = 0; i < text.GetLength(); ++i) {
    // Only the low byte is kept: U+00E9 gives "%E9", U+20AC gives "%AC", and a space gives "%20".
    uint32_t code = static_cast<uint32_t>(text[i]) & 0xFF;
    if (IsUnsafe(code)) {
      wchar_t escaped[4] = {L'%', kHexDigits[code >> 4], kHexDigits[code & 0xF], 0};
      result.AppendChars(3, escaped);
    } else {
      wchar_t plain = static_cast<wchar_t>(code);
      result.AppendChars(1, &plain);
    }
  }
  return result;
}
