// Text across encodings, and the foundation's number and text helpers.
// Inside the program text is wide (CString); it leaves and enters in other
// encodings: UTF-16LE for paths and framework texts, UTF-8 for the record
// files and the web, numbered 8-bit code pages for some language files.
// Every conversion goes through iconv.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"

// Code-page ids.
constexpr uint32_t CP_UTF8 = 65001;
constexpr uint32_t CP_UTF16LE = 0xFF000001u;
constexpr uint32_t CP_UTF32LE = 0xFF000002u;

// Writes the iconv name of a page ("UTF-8", "UTF-16LE", "UTF-32LE", else
// "CP%d") into out (at least 16 bytes); 0 for a null out. Page 0 (the
// locale's own multibyte encoding) names the locale's code set.
int GetCodePageName(uint32_t page, char* out);
// Bytes per unit of a page: 2 for UTF-16LE, 4 for UTF-32LE, else 1.
int32_t GetCodePageUnitSize(uint32_t page);

// The process-wide default code page of 8-bit text: 0 (the current locale's
// multibyte encoding) until the start-up stores the language's page here.
uint32_t* GetDefaultCodePage();

// A conversion buffer for one conversion between two code pages.
class CStrConv {
 public:
  CStrConv() = default;
  virtual ~CStrConv();
  CStrConv(const CStrConv&) = delete;
  CStrConv& operator=(const CStrConv&) = delete;

  void Free();
  // Room for n bytes and a terminator; 1/0 (0 frees the buffer).
  int Reserve(int32_t n);
  // Converts count source units of page `from` into page `to`; the result is
  // terminated by one zero unit. 1/0 (0 only when memory runs out). Text
  // that does not convert ends the result where it stopped.
  int Convert(const void* source, int32_t count, uint32_t from, uint32_t to);

  const char* AsChars() const { return reinterpret_cast<const char*>(m_pData); }
  const char16_t* AsUtf16() const { return reinterpret_cast<const char16_t*>(m_pData); }
  const wchar_t* AsWide() const { return reinterpret_cast<const wchar_t*>(m_pData); }

  uint8_t* m_pData = nullptr;
  // Units of the result (see Convert); not set when the conversion failed.
  int32_t m_nLength = 0;
  // Bytes allocated for m_pData.
  int32_t m_nCapacity = 0;
};

// An 8-bit string with a code page.
class CAnsiString {
 public:
  // The page is the process-wide default (GetDefaultCodePage).
  CAnsiString();
  explicit CAnsiString(uint32_t codePage);
  // The wide text converted into the default page (all of it: a character
  // may take several bytes).
  explicit CAnsiString(const CString& text);
  CAnsiString(CAnsiString&& other) noexcept;
  CAnsiString& operator=(CAnsiString&& other) noexcept;
  CAnsiString(const CAnsiString&) = delete;
  CAnsiString& operator=(const CAnsiString&) = delete;
  virtual ~CAnsiString();

  // Copies n bytes (n < 0: up to the zero byte); null text gives the empty text.
  void SetText(const char* text, int32_t n = -1);
  // Converts n wide characters (n < 0: up to the terminator) into this
  // string's page. Text that does not convert ends the result there.
  void SetWide(const wchar_t* text, int32_t n = -1);
  void SetWide(const CString& text) { SetWide(text.GetString(), text.GetLength()); }
  // The text in wide characters; valid until the next request or destruction.
  // Never null.
  const wchar_t* GetWide();
  CString GetCString() { return CString(GetWide()); }
  // Room for n characters and the terminator; 0 (both buffers freed) when
  // memory runs out.
  int Reserve(int32_t n);
  void Free();

  // Never null.
  const char* GetText() const { return m_pText ? m_pText : ""; }
  const char* c_str() const { return GetText(); }
  int32_t GetLength() const { return m_nLength; }
  uint32_t GetCodePage() const { return m_nCodePage; }

  char* m_pText = nullptr;
  wchar_t* m_pWide = nullptr;
  int32_t m_nLength = 0;
  int32_t m_nCapacity = 0;
  uint32_t m_nCodePage = 0;
};

// UTF-8 text (page 65001).
class CUtf8String : public CAnsiString {
 public:
  CUtf8String() : CAnsiString(CP_UTF8) {}
  explicit CUtf8String(const CString& text) : CAnsiString(CP_UTF8) { SetWide(text); }
  explicit CUtf8String(const wchar_t* text) : CAnsiString(CP_UTF8) { SetWide(text); }
  // From UTF-8 bytes (n < 0: up to the zero byte).
  CUtf8String(const char* utf8, int32_t n) : CAnsiString(CP_UTF8) { SetText(utf8, n); }
};

// Converters that cross the program's common edges in one call.
CString Utf8ToCString(const char* utf8, int32_t n = -1);
// UTF-8 from outside the program (a server's reply): every byte that starts
// no well-formed sequence becomes U+FFFD and decoding goes on, so one bad
// byte costs one character, never the text after it.
CString Utf8ToCStringReplacing(const char* utf8, int32_t n);

// Integer to text, most significant digit first, digits 0-9 then A-Z; bases
// 2..36 (another base gives the empty text). The buffer holds 33 characters.
// A sign is written only in base 10.
constexpr int kIntToStrBufferSize = 33;
char* UIntToStr(uint32_t value, char* out, int base);
char* IntToStr(int32_t value, char* out, int base);
wchar_t* IntToWStr(int32_t value, wchar_t* out, int base);

// "%.*g" in the C library's current locale; a precision above 16 becomes 17.
constexpr int kDoubleToStrBufferSize = 32;
char* DoubleToStr(double value, int precision, char* out);

// Wide text to integer (decimal, or hexadecimal after "0x" in a text of at
// least four characters); null or empty gives the default, no digit 0, an
// overflow 0xFFFFFFFF (1 with '-').
int32_t WStrToInt(const wchar_t* text, int32_t defaultValue);

// Byte-wise comparison folding only 'A'-'Z'; < 0, 0, > 0.
int CompareNoCase(const char* a, const char* b);

// The last element equal to value in a zero-terminated list; null when none.
const int32_t* FindLastInt(const int32_t* list, int32_t value);
