// Fuzz target: texts read from resources and replies as the foundation takes
// them in: UTF-8 decoding, formats filled by the checked formatter, and the
// placeholder replacement the texts then go through.
#include <cstddef>
#include <cstdint>

#include "foundation/checked_format.h"
#include "foundation/narrow_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CString text = Utf8ToCString(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
  CString name(L"Ann");
  CString out = FormatFromData(text, {42, -7, 4000000000u, name, L"x"});
  out.Replace(L"@NAME", name.GetString());
  out.Replace(L"%", L"%%");
  CUtf8String back(out);
  CString again = Utf8ToCString(back.GetText(), back.GetLength());
  if (!(again == out)) __builtin_trap();  // UTF-8 must carry every character there and back
  return 0;
}
