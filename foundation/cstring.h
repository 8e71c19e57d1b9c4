// CString: the one text type of the program. A handle is a single pointer to
// UTF-32 text (wchar_t is 32 bits here) preceded by a shared, reference-counted
// header, so copies are cheap, empty values cost nothing, and a CString can be
// moved as raw bytes by the growable arrays (foundation/array.h).
//
// Formats that come from data (layouts, translated texts) never go through
// CString::Format: use FormatFromData (foundation/checked_format.h).
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <type_traits>

static_assert(sizeof(wchar_t) == 4, "CString keeps UTF-32 text in wchar_t");

// The header that precedes every block's text. The characters follow it
// directly: capacity characters plus three zero characters.
struct CStringData {
  // Number of handles sharing the block; negative: never shared (-1 marks
  // the shared empty string).
  std::atomic<int32_t> nRefs;
  int32_t nDataLength;
  int32_t nAllocLength;
  // Cached UTF-16LE copy of the text; owned by the block, freed with the
  // block or when its text changes in place.
  char16_t* pUtf16;
  // Cached multibyte copies (see CString::GetMultiByte); owned by the block.
  struct CMultiByteCopy* pMultiByte;

  wchar_t* data() { return reinterpret_cast<wchar_t*>(this + 1); }
  const wchar_t* data() const { return reinterpret_cast<const wchar_t*>(this + 1); }
};

// Process-wide pointer to the text of the shared empty string.
const wchar_t* GetEmptyString();
// Address of the shared empty string's header.
CStringData* GetEmptyStringHeader();

class CString {
 public:
  CString() noexcept;
  // Null or empty text: the shared empty string.
  CString(const wchar_t* text);  // NOLINT: implicit on purpose, as literals flow in everywhere
  CString(const CString& other);
  CString(CString&& other) noexcept;
  // Text decoded from the multibyte encoding of the current locale (UTF-8
  // when the locale names plain ASCII); byteCount -1 reads up to the zero byte.
  // Bytes that cannot be decoded end the text there.
  explicit CString(const char* multiByte, int32_t byteCount = -1);
  ~CString();

  CString& operator=(const CString& other) { return Assign(other); }
  CString& operator=(CString&& other) noexcept;
  CString& operator=(const wchar_t* text);

  // Shares or copies the other's text; assigning to itself changes nothing.
  CString& Assign(const CString& other);
  // A new block of n characters (count 1, length n, zero-filled) for the
  // caller to write through GetBuffer(); n = 0 gives the shared empty string.
  // 1 success, 0 when memory runs out (the string is unchanged).
  int AllocBuffer(int32_t n);
  // Back to the shared empty string.
  void Empty();

  // a followed by b; the shared empty string for a total of 0 or an overflow.
  static CString Concat(const CString& a, const CString& b);
  // out = the two runs one after the other. 0 on overflow or out of memory;
  // a total of 0 leaves out as it was. 1 otherwise.
  static int ConcatBuffers(CString& out, int32_t count1, const wchar_t* chars1, int32_t count2,
                           const wchar_t* chars2);
  // string followed by a text (null reads as empty).
  static CString ConcatText(const CString& string, const wchar_t* text);

  // Null or empty text adds nothing; on overflow or out of memory the string
  // is unchanged.
  void Append(const wchar_t* text);
  void Append(const CString& text);
  void AppendChars(int32_t count, const wchar_t* chars);
  void AppendChar(wchar_t ch) { AppendChars(1, &ch); }
  CString& operator+=(const wchar_t* text) { Append(text); return *this; }
  CString& operator+=(const CString& text) { Append(text); return *this; }
  CString& operator+=(wchar_t ch) { AppendChar(ch); return *this; }

  // Characters from start on, at most count; negative start or count count
  // as 0. An empty result is the shared empty string.
  CString Mid(int32_t start, int32_t count) const;
  // First index at or after start where substring occurs; -1 when none, when
  // start is negative or past the length, or the substring is null. An empty
  // substring answers start.
  int32_t Find(const wchar_t* substring, int32_t start = 0) const;

  // printf-style formatting of a format written in the program's code; 1/0.
  // '%ls' takes a wide text, '%hs' an 8-bit text.
  int Format(const wchar_t* format, ...);
  int FormatV(const wchar_t* format, va_list args);

  // Replaces every occurrence of oldText, left to right; inserted text is
  // never searched again. Answers the count (0 when oldText is null or empty
  // or absent), -1 when memory runs out (the string is unchanged).
  int Replace(const wchar_t* oldText, const wchar_t* newText);

  // Zero-terminated UTF-16LE copy of the text, kept with the block: it stays
  // valid while any handle shares this text unchanged.
  const char16_t* GetUtf16() const;
  // Zero-terminated text in the multibyte encoding of the current locale
  // (UTF-8 when the locale names plain ASCII), kept with the block like
  // GetUtf16; rebuild makes it again (after a change of locale). Never null.
  const char* GetMultiByte(bool rebuild = false) const;

  int32_t GetLength() const { return header()->nDataLength; }
  bool IsEmpty() const { return GetLength() == 0; }
  const wchar_t* GetString() const { return m_pchData; }
  operator const wchar_t*() const { return m_pchData; }  // NOLINT: C strings flow out everywhere
  wchar_t GetAt(int32_t index) const { return m_pchData[index]; }
  // Any integer type indexes without ambiguity against the pointer conversion.
  template <typename I, typename = std::enable_if_t<std::is_integral_v<I>>>
  wchar_t operator[](I index) const {
    return m_pchData[index];
  }
  // Writable text after copy-before-write: the caller may change characters
  // up to GetLength(); then SetLength if it moved the end. Null when memory
  // runs out.
  wchar_t* GetBuffer();
  // Cuts the text to n characters (0 <= n <= length); removal of the last
  // character is SetLength(GetLength() - 1).
  void SetLength(int32_t n);
  void SetAt(int32_t index, wchar_t ch);

  // Character-by-character comparison up to the terminator: < 0, 0, > 0.
  int Compare(const wchar_t* other) const;
  int Compare(const CString& other) const { return Compare(other.m_pchData); }
  bool operator==(const CString& other) const { return Compare(other) == 0; }
  bool operator==(const wchar_t* other) const { return Compare(other) == 0; }
  bool operator<(const CString& other) const { return Compare(other) < 0; }

  // Reference count of the block (tests and diagnostics).
  int32_t GetRefCount() const { return header()->nRefs.load(std::memory_order_relaxed); }
  int32_t GetCapacity() const { return header()->nAllocLength; }
  bool IsSharedEmpty() const { return header() == GetEmptyStringHeader(); }

 private:
  CStringData* header() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
  void Release();
  bool MakeWritable();
  void DropCaches();

  wchar_t* m_pchData;
};

static_assert(sizeof(CString) == sizeof(void*), "a CString is one pointer");

inline CString operator+(const CString& a, const CString& b) { return CString::Concat(a, b); }
inline CString operator+(const CString& a, const wchar_t* b) { return CString::ConcatText(a, b); }

// Replaces the string's text by a copy of a zero-terminated wide text (null:
// empty), reusing the string's own block when it is not shared and large
// enough. Returns the string.
CString& AssignWideText(CString& string, const wchar_t* text);
// Replaces the string's text by a UTF-16LE text (surrogate pairs become one
// character): up to its zero unit, or at most `units` units when that is not
// negative (a zero unit still ends it early). Null or an invalid text (a lone
// surrogate, a pair cut by the end) leaves it empty.
CString& CStringFromUtf16(CString& string, const char16_t* text, int32_t units = -1);
