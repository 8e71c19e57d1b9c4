// UTF-16 texts and their conversions to and from UTF-8 (see text_encoding.h).
#include "platform/text_encoding.h"

// Copies at most capacity - 1 units, so the terminator always has room; a null source writes an
// empty text. With capacity 4 and source "hello", dst gets "hel" with a terminator at index 3, and
// 3 is returned.
int EUtf16Copy(EChar16* dst, const EChar16* src, uint32_t capacity) {
  if (dst == nullptr || capacity == 0) return 0;
  uint32_t i = 0;
  if (src != nullptr) {
    for (; i + 1 < capacity && src[i] != 0; ++i) dst[i] = src[i];
  }
  dst[i] = 0;
  return static_cast<int>(i);
}

// Counts code units, not characters: a surrogate pair adds 2.
uint32_t EUtf16Length(const EChar16* text) {
  uint32_t n = 0;
  if (text != nullptr) {
    while (text[n] != 0) ++n;
  }
  return n;
}

std::u32string ECodePointsOfUtf16(std::u16string_view in) {
  std::u32string points;
  points.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t c = in[i];
    // Only a high surrogate directly followed by a low one is combined; any other surrogate passes
    // through as its own value. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    }
    points.push_back(c);
  }
  return points;
}

// The output is cleared first, so after a false return it holds the UTF-8 of the units before the
// bad surrogate.
bool EUtf16ToUtf8(std::u16string_view in, std::string* out) {
  out->clear();
  out->reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    uint32_t c = in[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) return false;
      c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    // The shortest form is chosen by value range: U+00E9 becomes 0xC3 0xA9 (0xC0 | 3, then 0x80 |
    // 0x29).
    if (c < 0x80) {
      out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (c >> 6)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (c >> 12)));
      out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (c >> 18)));
      out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return true;
}

bool EUtf8ToUtf16(std::string_view in, std::u16string* out) {
  out->clear();
  out->reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    uint8_t b = static_cast<uint8_t>(in[i]);
    uint32_t c;
    size_t extra;
    uint32_t least;
    // The lead byte fixes how many continuation bytes follow and the least value that length may
    // carry. A stray continuation byte (0x80-0xBF) or a byte of 0xF8 and above fails here.
    if (b < 0x80) {
      c = b;
      extra = 0;
      least = 0;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
      least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
      least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
      least = 0x10000;
    } else {
      return false;
    }
    // Written as a subtraction from the size, which cannot wrap because i < size.
    if (extra > in.size() - i - 1) return false;  // sequence cut off at the end
    for (size_t k = 1; k <= extra; ++k) {
      uint8_t next = static_cast<uint8_t>(in[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and encoded
    // surrogates; out keeps what was converted before.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    // Above U+FFFF the value splits into a pair: 0x1F600 - 0x10000 = 0xF600 gives 0xD800 + 0x3D
    // and 0xDC00 + 0x200.
    if (c >= 0x10000) {
      c -= 0x10000;
      out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(c));
    }
    i += extra + 1;
  }
  return true;
}
