// Percent-encoding of values placed in the query part of a web address (the
// certificate link). Characters are taken by their low 8 bits.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"

class CURLEncode {
 public:
  CURLEncode() = default;
  virtual ~CURLEncode() = default;

  // 1 for 0, the 21 reserved characters and anything outside 33..122.
  static int IsUnsafe(uint32_t code);
  // Digits of value in base (2..16), at least two.
  static CString ToBase(uint32_t value, uint32_t base);
  // '%' and two upper-case hex digits.
  static CString EncodeChar(uint32_t code);
  static CString Encode(const CString& text);
};
