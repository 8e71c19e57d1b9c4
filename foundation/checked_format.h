// Formatting of formats that come from data (layout values, translated texts,
// server replies). Such a format is never handed to the C library: a damaged
// or hostile text could read arguments that were never passed or write
// through %n. Here each conversion is filled only from an argument the caller
// actually passed, of a matching kind, in order; anything else is copied
// literally.
//
// Filled: %d %i %u %x %X (optional 'l' or 'll'), flags '-', '0', '+', ' ',
// width and precision up to 99, %ls and %s (text), %%. Everything else,
// including %n, %p, %f and any conversion left without a matching argument,
// is printed as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "foundation/cstring.h"

class CFormatArg {
 public:
  enum class Kind { Integer, Unsigned, Text };

  // A 32-bit integer shows as 32 bits under %u and %x, as in printf.
  CFormatArg(int value) : kind_(Kind::Integer), integer_(value), narrow_(true) {}  // NOLINT
  CFormatArg(long value) : kind_(Kind::Integer), integer_(value) {}                // NOLINT
  CFormatArg(long long value) : kind_(Kind::Integer), integer_(value) {}           // NOLINT
  CFormatArg(unsigned value) : kind_(Kind::Unsigned), unsigned_(value) {}          // NOLINT
  CFormatArg(unsigned long value) : kind_(Kind::Unsigned), unsigned_(value) {}     // NOLINT
  CFormatArg(unsigned long long value) : kind_(Kind::Unsigned), unsigned_(value) {}  // NOLINT
  CFormatArg(const wchar_t* text) : kind_(Kind::Text), text_(text) {}              // NOLINT
  CFormatArg(const CString& text) : kind_(Kind::Text), text_(text.GetString()) {}  // NOLINT

  Kind kind() const { return kind_; }
  long long integer() const { return kind_ == Kind::Unsigned ? static_cast<long long>(unsigned_) : integer_; }
  unsigned long long unsignedValue() const {
    if (kind_ == Kind::Unsigned) return unsigned_;
    auto bits = static_cast<unsigned long long>(integer_);
    return narrow_ ? (bits & 0xFFFFFFFFull) : bits;
  }
  const wchar_t* text() const { return text_ ? text_ : L"(null)"; }

 private:
  Kind kind_;
  long long integer_ = 0;
  unsigned long long unsigned_ = 0;
  const wchar_t* text_ = nullptr;
  bool narrow_ = false;
};

// out = format with its conversions filled from args. A null format gives the
// empty string. 1 success, 0 when memory runs out (out then unchanged).
int FormatFromData(CString& out, const wchar_t* format, std::initializer_list<CFormatArg> args);
CString FormatFromData(const wchar_t* format, std::initializer_list<CFormatArg> args);
// The same over an argument list built at run time.
int FormatFromData(CString& out, const wchar_t* format, const CFormatArg* args, size_t count);
