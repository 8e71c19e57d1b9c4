// Text helpers of the localiser. AssignWideText and the zero-terminated
// CStringFromUtf16 live with CString (foundation/cstring.h), WideFileExists
// with the system queries (foundation/system.h).
#pragma once

#include <cstdint>

#include "foundation/cstring.h"

// CStringFromUtf16 over a counted run of units (no terminator needed; a zero
// unit ends it early): surrogate pairs joined, invalid UTF-16 leaves the
// string empty.
CString& CStringFromUtf16Units(CString& string, const char16_t* text, int32_t units);
