// CString::Format: measure the output from the format and its arguments,
// make room once, then let the C library's vswprintf write into the block.
// Only formats written in the program's code come here; formats read from
// data go through FormatFromData (checked_format.cpp).
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>

#include "foundation/cstring.h"
#include "foundation/cstring_block.h"

namespace {

// A decimal number in a format; digits beyond any sane width are still
// skipped but the value stops growing.
int64_t ReadNumber(const wchar_t*& p) {
  int64_t value = 0;
  while (*p >= L'0' && *p <= L'9') {
    if (value < 100000000) value = value * 10 + (*p - L'0');
    ++p;
  }
  return value;
}

enum class Size { Default, Short, Long, LongLong, LongDouble };

int64_t Max(int64_t a, int64_t b) { return a > b ? a : b; }

// Upper bound of the characters vswprintf writes for this format and these
// arguments, reading the arguments through a private copy of the list.
// selfReference is set when a text argument lies inside `self`.
int64_t MeasureFormat(const wchar_t* format, va_list args, const CStringData* self, bool* selfReference) {
  va_list cursor;
  va_copy(cursor, args);
  int64_t total = 0;
  const wchar_t* p = format;
  while (*p) {
    if (*p != L'%') {
      ++total;
      ++p;
      continue;
    }
    ++p;
    if (*p == 0) break;
    if (*p == L'%') {
      ++total;
      ++p;
      continue;
    }
    int64_t width = 0;
    for (;; ++p) {
      if (*p == L'#') {
        total += 2;
      } else if (*p == L'*') {
        int w = va_arg(cursor, int);
        width = w < 0 ? -static_cast<int64_t>(w) : w;
      } else if (*p != L'+' && *p != L'-' && *p != L'0' && *p != L' ') {
        break;
      }
    }
    if (width == 0) width = ReadNumber(p);
    bool hasPrecision = false;
    int64_t precision = 0;
    if (*p == L'.') {
      ++p;
      hasPrecision = true;
      if (*p == L'*') {
        int pr = va_arg(cursor, int);
        precision = pr < 0 ? 0 : pr;
        hasPrecision = pr >= 0;
        ++p;
      } else {
        precision = ReadNumber(p);
      }
    }
    Size size = Size::Default;
    bool wideText = false;
    for (bool more = true; more;) {
      switch (*p) {
        case L'h':
          size = Size::Short;
          ++p;
          break;
        case L'l':
          size = size == Size::Long ? Size::LongLong : Size::Long;
          wideText = true;
          ++p;
          break;
        case L'q':
        case L'j':
        case L'z':
        case L't':
          size = Size::LongLong;
          ++p;
          break;
        case L'L':
          size = Size::LongDouble;
          ++p;
          break;
        case L'I':
          if (p[1] == L'6' && p[2] == L'4') {
            size = Size::LongLong;
            p += 3;
          } else {
            more = false;
          }
          break;
        case L'F':
        case L'N':
          ++p;
          break;
        default:
          more = false;
      }
    }
    wchar_t conversion = *p;
    if (conversion == 0) break;
    ++p;
    int64_t item = 0;
    switch (conversion) {
      case L'c':
      case L'C':
        (void)va_arg(cursor, int);
        item = 2;
        if (hasPrecision && precision < item) item = precision;
        item = Max(item, width);
        break;
      case L's':
      case L'S': {
        const void* text = va_arg(cursor, const void*);
        if (text && self && foundation_detail::PointsInto(self, text)) *selfReference = true;
        // In the C library's wide functions a bare %s is 8-bit text and %S wide.
        bool wide = (wideText && size != Size::Short) || conversion == L'S';
        if (!text) {
          item = 6;
        } else if (wide) {
          item = static_cast<int64_t>(std::wcslen(static_cast<const wchar_t*>(text)));
        } else {
          item = static_cast<int64_t>(std::strlen(static_cast<const char*>(text)));
        }
        if (item < 1) item = 1;
        if (hasPrecision && precision < item) item = precision;
        item = Max(item, width);
        break;
      }
      case L'd':
      case L'i':
      case L'u':
      case L'x':
      case L'X':
      case L'o':
        if (size == Size::LongLong) {
          (void)va_arg(cursor, long long);
        } else if (size == Size::Long) {
          (void)va_arg(cursor, long);
        } else {
          (void)va_arg(cursor, int);
        }
        item = Max(32, width + precision + 2);
        break;
      case L'e':
      case L'E':
      case L'g':
      case L'G':
      case L'a':
      case L'A':
        if (size == Size::LongDouble) {
          (void)va_arg(cursor, long double);
        } else {
          (void)va_arg(cursor, double);
        }
        item = Max(128, width + precision + 16);
        break;
      case L'f':
      case L'F': {
        int w = static_cast<int>(width);
        int pr = hasPrecision ? static_cast<int>(precision) : 6;
        int n;
        if (size == Size::LongDouble) {
          n = std::snprintf(nullptr, 0, "%*.*Lf", w, pr, va_arg(cursor, long double));
        } else {
          n = std::snprintf(nullptr, 0, "%*.*f", w, pr, va_arg(cursor, double));
        }
        item = (n < 0 ? Max(width, precision + 318) : n) + 2;
        break;
      }
      case L'p':
        (void)va_arg(cursor, void*);
        item = Max(32, width + precision);
        break;
      case L'n':
        (void)va_arg(cursor, void*);
        break;
      default:
        // Written as it stands by the C library.
        item = 2 + width;
    }
    total += item;
  }
  va_end(cursor);
  return total;
}

}  // namespace

int CString::Format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int result = FormatV(format, args);
  va_end(args);
  return result;
}

int CString::FormatV(const wchar_t* format, va_list args) {
  if (!format) return 0;
  CStringData* h = header();
  bool selfReference = false;
  int64_t needed = MeasureFormat(format, args, h == GetEmptyStringHeader() ? nullptr : h, &selfReference);
  if (needed > std::numeric_limits<int32_t>::max() / 2) return 0;
  bool shared = h->nRefs.load(std::memory_order_relaxed) > 1;
  if (needed == 0) {
    if (h == GetEmptyStringHeader() || shared) {
      Empty();
    } else {
      DropCaches();
      h->nDataLength = 0;
      m_pchData[0] = 0;
    }
    return 1;
  }
  CStringData* target = h;
  if (h == GetEmptyStringHeader() || shared || selfReference || h->nAllocLength < needed) {
    // A text argument may be this string's own text: the old block stays
    // alive until the new text is written.
    int32_t size = static_cast<int32_t>(needed);
    if (size < h->nDataLength) size = h->nDataLength;
    target = foundation_detail::AllocBlock(size);
    if (!target) return 0;
  }
  wchar_t* out = target->data();
  int32_t capacity = target->nAllocLength;
  // Zero first: whatever vswprintf leaves on a failure is then terminated.
  std::wmemset(out, 0, static_cast<size_t>(capacity) + 1);
  std::vswprintf(out, static_cast<size_t>(capacity) + 1, format, args);
  int32_t length = static_cast<int32_t>(wcsnlen(out, static_cast<size_t>(capacity)));
  out[length] = 0;
  target->nDataLength = length;
  if (target != h) {
    Release();
    m_pchData = out;
  } else {
    // Only now: an argument may be this string's own cached UTF-16 or
    // multibyte copy (s.Format(L"[%hs]", s.GetMultiByte())), read above.
    DropCaches();
  }
  return 1;
}
