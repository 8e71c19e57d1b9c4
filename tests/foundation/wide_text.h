// The characters of a CString as a std::wstring, so that a failing
// comparison prints the text.
#pragma once

#include <string>

#include "foundation/cstring.h"

namespace tovali::test {

inline std::wstring Text(const CString& s) { return std::wstring(s.GetString(), s.GetLength()); }

}  // namespace tovali::test
