// UTF-16 texts of the layer and their strict conversions to and from UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

// Copies up to the terminator, cut to capacity - 1 units, always terminated
// (capacity 0 writes nothing). Returns the units copied.
int EUtf16Copy(EChar16* dst, const EChar16* src, uint32_t capacity);

// Length of a zero-terminated UTF-16 text (null counts as empty).
uint32_t EUtf16Length(const EChar16* text);

// Strict conversions: false for an unpaired surrogate (UTF-16 side) or
// invalid UTF-8 (overlong forms, surrogates, values above U+10FFFF).
bool EUtf16ToUtf8(std::u16string_view in, std::string* out);
bool EUtf8ToUtf16(std::string_view in, std::u16string* out);

// The code points of a UTF-16 text, a surrogate pair read as one; an unpaired
// surrogate stays a code point of its own (the text is not judged here).
std::u32string ECodePointsOfUtf16(std::u16string_view in);
