// Conversions between encodings through iconv, shared by the foundation's
// string types. Internal to the foundation.
#pragma once

#include <cstddef>
#include <string>

namespace foundation_detail {

// Name of the current locale's multibyte encoding for iconv. The plain C
// locale names 7-bit ASCII, which cannot carry a single non-English name, so
// it is read as UTF-8, the encoding of the device the program was made for.
std::string LocaleCodeSet();

// Converts inBytes bytes from one iconv encoding to another, appending to
// out. Stops at the first unconvertible or incomplete input; the converted
// prefix stays in out. True when all input converted.
bool IconvConvert(const char* to, const char* from, const void* in, size_t inBytes,
                  std::string* out);

}  // namespace foundation_detail
