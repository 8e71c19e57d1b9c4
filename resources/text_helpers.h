// Text helpers of the localiser and the text control. AssignWideText and the
// zero-terminated CStringFromUtf16 live with CString (foundation/cstring.h).
#pragma once

#include <cstdint>

#include "foundation/cstring.h"

// True when a file or folder exists at the path; false for null. With a
// non-zero flag a relative path is taken from the program folder (absolute
// paths answer the same either way).
bool WideFileExists(const wchar_t* path, int flag);

// CStringFromUtf16 over a counted run of units (no terminator needed; a zero
// unit ends it early): surrogate pairs joined, invalid UTF-16 leaves the
// string empty.
CString& CStringFromUtf16Units(CString& string, const char16_t* text, int32_t units);
