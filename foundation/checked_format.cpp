// The checked formatter for formats that come from data: a conversion is
// filled only from an argument the caller passed and whose kind fits it;
// everything else is copied as written. Nothing here calls the C library's
// printf family, so no text can make it read or write memory.
#include "foundation/checked_format.h"

#include <cwchar>
#include <string>

namespace {

constexpr int kMaxWidth = 99;

struct Field {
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

void Pad(std::wstring& out, const std::wstring& body, const Field& field, size_t signLength) {
  int pad = field.width - static_cast<int>(body.size());
  if (pad <= 0) {
    out += body;
  } else if (field.left) {
    out += body;
    out.append(pad, L' ');
  } else if (field.zero && field.precision < 0 && field.conversion != L's') {
    // Zeros go between the sign and the digits.
    out.append(body, 0, signLength);
    out.append(pad, L'0');
    out.append(body, signLength, std::wstring::npos);
  } else {
    out.append(pad, L' ');
    out += body;
  }
}

void FormatInteger(std::wstring& out, const Field& field, const CFormatArg& arg) {
  std::wstring body;
  size_t signLength = 0;
  std::wstring digits;
  switch (field.conversion) {
    case L'd':
    case L'i': {
      long long v = arg.integer();
      unsigned long long magnitude =
          v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
      if (v < 0) {
        body.push_back(L'-');
      } else if (field.plus) {
        body.push_back(L'+');
      } else if (field.space) {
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
      AppendDigits(digits, arg.unsignedValue(), 16, field.conversion == L'X');
  }
  if (field.precision >= 0 && static_cast<int>(digits.size()) < field.precision) {
    body.append(field.precision - digits.size(), L'0');
  }
  if (field.precision == 0 && digits == L"0") digits.clear();
  body += digits;
  Pad(out, body, field, signLength);
}

void FormatText(std::wstring& out, const Field& field, const CFormatArg& arg) {
  const wchar_t* text = arg.text();
  size_t length = std::wcslen(text);
  if (field.precision >= 0 && length > static_cast<size_t>(field.precision)) length = field.precision;
  Pad(out, std::wstring(text, length), field, 0);
}

// Reads one conversion at p (just after '%'); false when it is not one this
// formatter fills. p ends after the conversion character.
bool ParseField(const wchar_t*& p, Field* field) {
  for (;; ++p) {
    if (*p == L'-') {
      field->left = true;
    } else if (*p == L'0') {
      field->zero = true;
    } else if (*p == L'+') {
      field->plus = true;
    } else if (*p == L' ') {
      field->space = true;
    } else {
      break;
    }
  }
  int digits = 0;
  while (*p >= L'0' && *p <= L'9') {
    field->width = field->width * 10 + (*p - L'0');
    ++p;
    if (++digits > 2) return false;
  }
  if (*p == L'.') {
    ++p;
    field->precision = 0;
    digits = 0;
    while (*p >= L'0' && *p <= L'9') {
      field->precision = field->precision * 10 + (*p - L'0');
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
      field->conversion = c;
      ++p;
      return true;
    default:
      (void)longPrefix;
      return false;
  }
}

bool Fits(const Field& field, const CFormatArg& arg) {
  if (field.conversion == L's') return arg.kind() == CFormatArg::Kind::Text;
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
    Field field;
    if (ParseField(cursor, &field) && next < count && Fits(field, args[next]) && field.width <= kMaxWidth) {
      if (field.conversion == L's') {
        FormatText(result, field, args[next]);
      } else {
        FormatInteger(result, field, args[next]);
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
