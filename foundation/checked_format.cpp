// The checked formatter for formats that come from data: a conversion is
// filled only from an argument the caller passed and whose kind fits it;
// everything else is copied as written. Nothing here calls the C library's
// printf family, so no text can make it read or write memory.
#include "foundation/checked_format.h"

#include <cwchar>
#include <string>

namespace {

constexpr int kMaxWidth = 99;

struct Spec {
  bool left = false;
  bool zero = false;
  bool plus = false;
  bool space = false;
  int width = 0;
  int precision = -1;
  wchar_t conversion = 0;
};

void AppendDigits(std::wstring& out, unsigned long long value, unsigned base, bool upper) {
  const wchar_t* digits = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
  wchar_t buffer[32];
  int n = 0;
  do {
    buffer[n++] = digits[value % base];
    value /= base;
  } while (value);
  while (n) out.push_back(buffer[--n]);
}

void Pad(std::wstring& out, const std::wstring& body, const Spec& spec, size_t signLength) {
  int pad = spec.width - static_cast<int>(body.size());
  if (pad <= 0) {
    out += body;
  } else if (spec.left) {
    out += body;
    out.append(pad, L' ');
  } else if (spec.zero && spec.precision < 0 && spec.conversion != L's') {
    // Zeros go between the sign and the digits.
    out.append(body, 0, signLength);
    out.append(pad, L'0');
    out.append(body, signLength, std::wstring::npos);
  } else {
    out.append(pad, L' ');
    out += body;
  }
}

void FormatInteger(std::wstring& out, const Spec& spec, const CFormatArg& arg) {
  std::wstring body;
  size_t signLength = 0;
  std::wstring digits;
  switch (spec.conversion) {
    case L'd':
    case L'i': {
      long long v = arg.integer();
      unsigned long long magnitude =
          v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
      if (v < 0) {
        body.push_back(L'-');
      } else if (spec.plus) {
        body.push_back(L'+');
      } else if (spec.space) {
        body.push_back(L' ');
      }
      signLength = body.size();
      AppendDigits(digits, magnitude, 10, false);
      break;
    }
    case L'u':
      AppendDigits(digits, arg.unsignedValue(), 10, false);
      break;
    default:  // x, X
      AppendDigits(digits, arg.unsignedValue(), 16, spec.conversion == L'X');
  }
  if (spec.precision >= 0 && static_cast<int>(digits.size()) < spec.precision) {
    body.append(spec.precision - digits.size(), L'0');
  }
  if (spec.precision == 0 && digits == L"0") digits.clear();
  body += digits;
  Pad(out, body, spec, signLength);
}

void FormatText(std::wstring& out, const Spec& spec, const CFormatArg& arg) {
  const wchar_t* text = arg.text();
  size_t length = std::wcslen(text);
  if (spec.precision >= 0 && length > static_cast<size_t>(spec.precision)) length = spec.precision;
  Pad(out, std::wstring(text, length), spec, 0);
}

// Reads one conversion at p (just after '%'); false when it is not one this
// formatter fills. p ends after the conversion character.
bool ParseSpec(const wchar_t*& p, Spec* spec) {
  for (;; ++p) {
    if (*p == L'-') {
      spec->left = true;
    } else if (*p == L'0') {
      spec->zero = true;
    } else if (*p == L'+') {
      spec->plus = true;
    } else if (*p == L' ') {
      spec->space = true;
    } else {
      break;
    }
  }
  int digits = 0;
  while (*p >= L'0' && *p <= L'9') {
    spec->width = spec->width * 10 + (*p - L'0');
    ++p;
    if (++digits > 2) return false;
  }
  if (*p == L'.') {
    ++p;
    spec->precision = 0;
    digits = 0;
    while (*p >= L'0' && *p <= L'9') {
      spec->precision = spec->precision * 10 + (*p - L'0');
      ++p;
      if (++digits > 2) return false;
    }
  }
  bool longPrefix = false;
  if (*p == L'l') {
    longPrefix = true;
    ++p;
    if (*p == L'l') ++p;
  }
  wchar_t c = *p;
  switch (c) {
    case L'd':
    case L'i':
    case L'u':
    case L'x':
    case L'X':
    case L's':
      spec->conversion = c;
      ++p;
      return true;
    default:
      (void)longPrefix;
      return false;
  }
}

bool Fits(const Spec& spec, const CFormatArg& arg) {
  if (spec.conversion == L's') return arg.kind() == CFormatArg::Kind::Text;
  return arg.kind() != CFormatArg::Kind::Text;
}

}  // namespace

int FormatFromData(CString& out, const wchar_t* format, const CFormatArg* args, size_t count) {
  if (!format) {
    out.Empty();
    return 1;
  }
  std::wstring result;
  size_t next = 0;
  const wchar_t* p = format;
  while (*p) {
    if (*p != L'%') {
      result.push_back(*p++);
      continue;
    }
    if (p[1] == L'%') {
      result.push_back(L'%');
      p += 2;
      continue;
    }
    const wchar_t* start = p;
    const wchar_t* cursor = p + 1;
    Spec spec;
    if (ParseSpec(cursor, &spec) && next < count && Fits(spec, args[next]) && spec.width <= kMaxWidth) {
      if (spec.conversion == L's') {
        FormatText(result, spec, args[next]);
      } else {
        FormatInteger(result, spec, args[next]);
      }
      ++next;
      p = cursor;
      continue;
    }
    // Not a conversion we fill: the '%' stands as written and the rest of
    // the text is read on as plain characters.
    result.push_back(*start);
    p = start + 1;
  }
  CString text(result.c_str());
  if (!result.empty() && text.IsEmpty()) return 0;
  out = text;
  return 1;
}

int FormatFromData(CString& out, const wchar_t* format, std::initializer_list<CFormatArg> args) {
  return FormatFromData(out, format, args.begin(), args.size());
}

CString FormatFromData(const wchar_t* format, std::initializer_list<CFormatArg> args) {
  CString out;
  FormatFromData(out, format, args.begin(), args.size());
  return out;
}
