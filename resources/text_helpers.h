// Three small text helpers used by the localiser and the text control: a file
// existence test on wide paths and two ways of filling a CString.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"

// True when a file or folder exists at the path; false for null. With a
// non-zero flag the path is taken relative to the program folder when it is
// relative (absolute paths answer the same either way).
bool WideFileExists(const wchar_t* path, int flag);

// Replaces the string's content by a copy of the text (null: empty).
CString& AssignWideText(CString& string, const wchar_t* text);

// Replaces the string's content by a zero-terminated UTF-16LE text (surrogate
// pairs joined); null or invalid UTF-16 leaves it empty.
CString& CStringFromUtf16(CString& string, const char16_t* text);
// The same over a counted run of units (no terminator needed).
CString& CStringFromUtf16(CString& string, const char16_t* text, int32_t units);
