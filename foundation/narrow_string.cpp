// Code-page conversion (CStrConv), 8-bit strings (CAnsiString, CUtf8String)
// and the number and text helpers. Every conversion reserves its room from
// the input length and grows when the output needs more, so text is never
// cut to fit a guess.
#include "foundation/narrow_string.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "foundation/text_codec.h"

using foundation_detail::IconvConvert;

namespace {

// Page names are built in a stack buffer and returned as a std::string, so each call site gets its
// own copy to pass to iconv.
std::string IconvName(uint32_t page) {
  char name[64];
  GetCodePageName(page, name);
  return name;
}

// Only CP_UTF16LE and CP_UTF32LE, the ids at the top of the range, count as wide; CP_UTF8 (65001),
// page 0 and numbered pages all count as 8-bit here.
bool IsWidePage(uint32_t page) { return page >= CP_UTF16LE; }

}  // namespace

int GetCodePageName(uint32_t page, char* out) {
  if (!out) return 0;
  if (page == CP_UTF8) {
    std::strcpy(out, "UTF-8");
  } else if (page == CP_UTF16LE) {
    std::strcpy(out, "UTF-16LE");
  } else if (page == CP_UTF32LE) {
    std::strcpy(out, "UTF-32LE");
  } else if (page == 0) {
    // The locale's own encoding; its name fits: iconv names are short.
    std::string set = foundation_detail::LocaleCodeSet();
    // Both the locale and numbered branches write at most 16 bytes including the terminator, which
    // is the size the header asks callers to provide.
    std::snprintf(out, 16, "%s", set.c_str());
  } else {
    std::snprintf(out, 16, "CP%d", static_cast<int32_t>(page));
  }
  return 1;
}

int32_t GetCodePageUnitSize(uint32_t page) {
  if (page == CP_UTF16LE) return 2;
  if (page == CP_UTF32LE) return 4;
  return 1;
}

// Returns the address of a function-local static, so start-up can store a page through the pointer
// and every later default-constructed CAnsiString reads it.
uint32_t* GetDefaultCodePage() {
  static uint32_t page = 0;
  return &page;
}

// ---- CStrConv

CStrConv::~CStrConv() { Free(); }

void CStrConv::Free() {
  std::free(m_pData);
  m_pData = nullptr;
  m_nLength = 0;
  m_nCapacity = 0;
}

// Keeps the buffer when it already holds more than n bytes. Otherwise it grows to n + 1 and resets
// m_nLength to 0, since Convert writes the whole result afterwards. If realloc fails, the old
// block is freed rather than left behind.
int CStrConv::Reserve(int32_t n) {
  if (n < 0) n = 0;
  if (m_pData && m_nCapacity > n) return 1;
  auto* grown = static_cast<uint8_t*>(std::realloc(m_pData, static_cast<size_t>(n) + 1));
  if (!grown) {
    Free();
    return 0;
  }
  m_pData = grown;
  m_nCapacity = n + 1;
  m_nLength = 0;
  return 1;
}

int CStrConv::Convert(const void* source, int32_t count, uint32_t from, uint32_t to) {
  int32_t u = GetCodePageUnitSize(to);
  int32_t s = GetCodePageUnitSize(from);
  if (!source || count <= 0) {
    // Empty or null input still yields a valid zero unit of the target width. For example, a
    // UTF-32LE target gets four zero bytes, so AsWide reads an empty string.
    if (!Reserve(u)) return 0;
    m_nLength = 0;
    std::memset(m_pData, 0, u);
    return 1;
  }
  if (from == to || (!IsWidePage(from) && !IsWidePage(to))) {
    // Same page, or two 8-bit pages: the bytes as they are. The terminator
    // is written here rather than copied, as the source need not have one.
    int64_t bytes = static_cast<int64_t>(count) * u;
    // The byte count and its terminator must fit in int32_t before Reserve receives them as a
    // signed size; a larger request fails as if memory ran out.
    if (bytes + u > 0x7FFFFFFF || !Reserve(static_cast<int32_t>(bytes + u))) {
      Free();
      return 0;
    }
    std::memcpy(m_pData, source, static_cast<size_t>(bytes));
    std::memset(m_pData + bytes, 0, u);
    m_nLength = count;
    return 1;
  }
  // Room from the input length: 10 % and one unit of slack, four bytes per
  // character toward UTF-8; more only when the text really needs it.
  int64_t units = static_cast<int64_t>(count) + count / 10 + 1;
  // Four bytes per UTF-8 character covers the longest sequence. For 10 UTF-16 units, units = 10 +
  // 1 + 1 = 12, times 4 gives 48 bytes of room.
  if (to == CP_UTF8) units *= 4;
  int64_t room = units * u;
  std::string out;
  IconvConvert(IconvName(to).c_str(), IconvName(from).c_str(), source, static_cast<size_t>(count) * s, &out);
  // Rounds down to whole target units, so a trailing partial unit from a stopped conversion never
  // counts toward m_nLength.
  int64_t written = static_cast<int64_t>(out.size()) / u * u;
  int64_t reserve = written + u > room ? written + u : room;
  if (reserve > 0x7FFFFFF0 || !Reserve(static_cast<int32_t>(reserve))) {
    Free();
    return 0;
  }
  std::memcpy(m_pData, out.data(), static_cast<size_t>(written));
  std::memset(m_pData + written, 0, u);
  m_nLength = static_cast<int32_t>(written / u);
  // With the 48-byte room and 20 bytes written, 20 + 10 < 48, so the block shrinks to 21 bytes. A
  // failed shrink keeps the larger block, which is still valid.
  if (written + 10 < reserve) {
    // Give back the spare room only when it is worth a reallocation.
    if (auto* shrunk = static_cast<uint8_t*>(std::realloc(m_pData, static_cast<size_t>(written + u)))) {
      m_pData = shrunk;
      m_nCapacity = static_cast<int32_t>(written + u);
    }
  }
  return 1;
}

// ---- CAnsiString

CAnsiString::CAnsiString() : m_nCodePage(*GetDefaultCodePage()) {}

CAnsiString::CAnsiString(uint32_t codePage) : m_nCodePage(codePage) {}

CAnsiString::CAnsiString(const CString& text) : m_nCodePage(*GetDefaultCodePage()) { SetWide(text); }

// The moved-from string keeps its code page but owns no buffers, so it reads as empty and destroys
// nothing twice.
CAnsiString::CAnsiString(CAnsiString&& other) noexcept
    : m_pText(other.m_pText),
      m_pWide(other.m_pWide),
      m_nLength(other.m_nLength),
      m_nCapacity(other.m_nCapacity),
      m_nCodePage(other.m_nCodePage) {
  other.m_pText = nullptr;
  other.m_pWide = nullptr;
  other.m_nLength = other.m_nCapacity = 0;
}

CAnsiString& CAnsiString::operator=(CAnsiString&& other) noexcept {
  if (this != &other) {
    // Both current buffers are released before taking the other's pointers; the self check
    // prevents freeing the buffers about to be adopted.
    Free();
    m_pText = other.m_pText;
    m_pWide = other.m_pWide;
    m_nLength = other.m_nLength;
    m_nCapacity = other.m_nCapacity;
    m_nCodePage = other.m_nCodePage;
    other.m_pText = nullptr;
    other.m_pWide = nullptr;
    other.m_nLength = other.m_nCapacity = 0;
  }
  return *this;
}

CAnsiString::~CAnsiString() { Free(); }

void CAnsiString::Free() {
  std::free(m_pText);
  std::free(m_pWide);
  m_pText = nullptr;
  m_pWide = nullptr;
  m_nLength = 0;
  m_nCapacity = 0;
}

int CAnsiString::Reserve(int32_t n) {
  if (n < 0) n = 0;
  if (m_pText && m_nCapacity > n) return 1;
  auto* grown = static_cast<char*>(std::realloc(m_pText, static_cast<size_t>(n) + 1));
  if (!grown) {
    Free();
    return 0;
  }
  // Only the newly added bytes are zeroed, so text already in the buffer survives growth. If n is
  // below the current length, the length is clipped and re-terminated.
  std::memset(grown + (m_pText ? m_nCapacity : 0), 0, static_cast<size_t>(n) + 1 - (m_pText ? m_nCapacity : 0));
  m_pText = grown;
  m_nCapacity = n + 1;
  if (m_nLength > n) m_nLength = n;
  m_pText[m_nLength] = 0;
  return 1;
}

void CAnsiString::SetText(const char* text, int32_t n) {
  if (!text) n = 0;
  if (n < 0) n = static_cast<int32_t>(std::strlen(text));
  // Two zero bytes follow the copied text, and m_nCapacity counts both of them.
  auto* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 2));
  if (!buffer) {
    Free();
    return;
  }
  if (n) std::memcpy(buffer, text, n);
  buffer[n] = buffer[n + 1] = 0;
  std::free(m_pText);
  m_pText = buffer;
  m_nLength = n;
  m_nCapacity = n + 2;
}

void CAnsiString::SetWide(const wchar_t* text, int32_t n) {
  // A null source drops only the 8-bit text; a cached m_pWide stays allocated until Free or the
  // next GetWide.
  if (!text) {
    std::free(m_pText);
    m_pText = nullptr;
    m_nLength = m_nCapacity = 0;
    return;
  }
  if (n < 0) n = static_cast<int32_t>(std::wcslen(text));
  std::string out;
  IconvConvert(IconvName(m_nCodePage).c_str(), "UTF-32LE", text, static_cast<size_t>(n) * sizeof(wchar_t), &out);
  // The length is in bytes: a character may take several, and writers pass
  // the length on as a byte count.
  size_t bytes = out.size();
  // An empty result still gets two zero bytes, matching SetText's terminator pair for the empty
  // case.
  size_t room = bytes + (bytes == 0 ? 2 : 1);
  auto* buffer = static_cast<char*>(std::malloc(room));
  if (!buffer) {
    Free();
    return;
  }
  std::memcpy(buffer, out.data(), bytes);
  std::memset(buffer + bytes, 0, room - bytes);
  std::free(m_pText);
  m_pText = buffer;
  m_nLength = static_cast<int32_t>(bytes);
  m_nCapacity = static_cast<int32_t>(room);
}

// Converts again on every call and reallocates m_pWide, so a pointer from an earlier call may no
// longer be valid. Decoding relies on four-byte wchar_t, since UTF-32LE output is read as wchar_t.
const wchar_t* CAnsiString::GetWide() {
  std::string out;
  if (m_pText && m_nLength > 0) {
    IconvConvert("UTF-32LE", IconvName(m_nCodePage).c_str(), m_pText, static_cast<size_t>(m_nLength), &out);
  }
  size_t count = out.size() / sizeof(wchar_t);
  auto* wide = static_cast<wchar_t*>(std::realloc(m_pWide, (count + 1) * sizeof(wchar_t)));
  if (!wide) {
    // On allocation failure both buffers are freed and a static empty literal is returned, keeping
    // the never-null promise.
    Free();
    return L"";
  }
  std::memcpy(wide, out.data(), count * sizeof(wchar_t));
  wide[count] = 0;
  m_pWide = wide;
  return m_pWide;
}

CString Utf8ToCString(const char* utf8, int32_t n) {
  if (!utf8) return CString();
  if (n < 0) n = static_cast<int32_t>(std::strlen(utf8));
  std::string out;
  IconvConvert("UTF-32LE", "UTF-8", utf8, static_cast<size_t>(n), &out);
  CString result;
  CString::ConcatBuffers(result, static_cast<int32_t>(out.size() / sizeof(wchar_t)),
                         reinterpret_cast<const wchar_t*>(out.data()), 0, nullptr);
  return result;
}

CString Utf8ToCStringReplacing(const char* utf8, int32_t n) {
  if (!utf8 || n <= 0) return CString();
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
  std::wstring out;
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n;) {
    unsigned char lead = bytes[i];
    // Lead bytes C0, C1, 80-BF and F5-FF give length 0, so they always become U+FFFD.
    int32_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                                   : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
    // A sequence that would run past n is rejected before any continuation byte is read.
    bool ok = length > 0 && i + length <= n;
    for (int32_t k = 1; ok && k < length; ++k) {
      ok = (bytes[i + k] & 0xC0) == 0x80;
      code = code << 6 | (bytes[i + k] & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no
    // characters either.
    ok = ok && !(length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) &&
         !(length == 4 && (code < 0x10000 || code > 0x10FFFF));
    // Only the lead byte is consumed on failure. For C3 28, C3 becomes U+FFFD and 28 then decodes
    // as '('.
    if (ok) {
      out.push_back(static_cast<wchar_t>(code));
      i += length;
    } else {
      out.push_back(L'\uFFFD');
      ++i;
    }
  }
  CString result;
  CString::ConcatBuffers(result, static_cast<int32_t>(out.size()), out.data(), 0, nullptr);
  return result;
}

// ---- numbers and text

namespace {

template <typename Char>
Char* UnsignedDigits(uint32_t value, Char* out, int base, bool negative) {
  // An unsupported base writes just the terminator, so callers get an empty string rather than
  // garbage.
  if (base < 2 || base > 36) {
    out[0] = 0;
    return out;
  }
  const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  char reversed[33];
  int n = 0;
  do {
    reversed[n++] = digits[value % base];
    value /= base;
  } while (value);
  int k = 0;
  if (negative) out[k++] = '-';
  while (n) out[k++] = static_cast<Char>(reversed[--n]);
  out[k] = 0;
  return out;
}

template <typename Char>
Char* SignedDigits(int32_t value, Char* out, int base) {
  // In bases other than 10 a negative value prints its two's-complement bits. For example,
  // IntToStr(-1, buf, 16) gives "FFFFFFFF".
  if (base == 10 && value < 0) {
    // Negating in unsigned arithmetic keeps INT32_MIN defined: 0u - 0x80000000 is 0x80000000,
    // which prints as "-2147483648".
    return UnsignedDigits(0u - static_cast<uint32_t>(value), out, base, true);
  }
  return UnsignedDigits(static_cast<uint32_t>(value), out, base, false);
}

}  // namespace

char* UIntToStr(uint32_t value, char* out, int base) { return UnsignedDigits(value, out, base, false); }
char* IntToStr(int32_t value, char* out, int base) { return SignedDigits(value, out, base); }
wchar_t* IntToWStr(int32_t value, wchar_t* out, int base) { return SignedDigits(value, out, base); }

char* DoubleToStr(double value, int precision, char* out) {
  // Seventeen significant digits are enough for any double to read back as the same value.
  if (precision > 16) precision = 17;
  std::snprintf(out, kDoubleToStrBufferSize, "%.*g", precision, value);
  return out;
}

namespace {

// Letters stop at F, so bases above 16 accept no letter digits when parsing.
int DigitValue(wchar_t c, int base) {
  int v;
  if (c >= L'0' && c <= L'9') {
    v = c - L'0';
  } else if (c >= L'a' && c <= L'f') {
    v = c - L'a' + 10;
  } else if (c >= L'A' && c <= L'F') {
    v = c - L'A' + 10;
  } else {
    return -1;
  }
  return v < base ? v : -1;
}

int32_t ReadInteger(const wchar_t* p, int base) {
  while (*p == L'\t' || *p == L' ' || *p == L'\n' || *p == L'\r') ++p;
  bool negative = false;
  if (*p == L'-' || *p == L'+') negative = *p++ == L'-';
  if (base == 16 && p[0] == L'0' && (p[1] == L'x' || p[1] == L'X')) p += 2;
  uint64_t value = 0;
  bool overflow = false;
  bool any = false;
  // Clamping at 0xFFFFFFFF stops value from growing without bound over long digit runs.
  for (int d; (d = DigitValue(*p, base)) >= 0; ++p) {
    any = true;
    value = value * base + d;
    if (value > 0xFFFFFFFFull) {
      overflow = true;
      value = 0xFFFFFFFFull;
    }
  }
  if (!any) return 0;
  (void)overflow;
  uint32_t result = static_cast<uint32_t>(value);
  // The sign is applied in unsigned arithmetic. A clamped 0xFFFFFFFF with '-' becomes 0u -
  // 0xFFFFFFFF = 1, which is the header's overflow result.
  if (negative) result = 0u - result;
  return static_cast<int32_t>(result);
}

}  // namespace

int32_t WStrToInt(const wchar_t* text, int32_t defaultValue) {
  if (!text || !*text) return defaultValue;
  // Only a lowercase "0x" selects hexadecimal here. The text must be at least four characters
  // long, so "0x1" is parsed as decimal and gives 0.
  if (std::wcslen(text) >= 4 && text[0] == L'0' && text[1] == L'x') return ReadInteger(text + 2, 16);
  return ReadInteger(text, 10);
}

int CompareNoCase(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  auto fold = [](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // Characters are compared as unsigned bytes, so bytes 0x80 and above sort after all ASCII and
    // are never case-folded.
    return static_cast<int>(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
  };
  for (;; ++a, ++b) {
    int ca = fold(*a);
    int cb = fold(*b);
    if (ca != cb || ca == 0) return ca - cb;
  }
}

const int32_t* FindLastInt(const int32_t* list, int32_t value) {
  if (!list) return nullptr;
  const int32_t* last = nullptr;
  // The zero terminator ends the scan, so searching for the value 0 always returns null.
  for (; *list; ++list) {
    if (*list == value) last = list;
  }
  return last;
}
