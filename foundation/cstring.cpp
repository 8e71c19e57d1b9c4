// CString blocks: allocation, sharing, copy-before-write and the text
// operations. Formatting lives in cstring_format.cpp.
#include "foundation/cstring.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "foundation/cstring_block.h"
#include "foundation/text_codec.h"

// The multibyte constructor reinterprets the converter's UTF-32LE output bytes as wchar_t, and
// GetMultiByte hands m_pchData's bytes straight to the converter as UTF-32LE, so both depend on
// this byte order.
static_assert(std::endian::native == std::endian::little,
              "wide text is handed to iconv as UTF-32LE");

// One node in a block's list of multibyte copies. It is allocated as sizeof(CMultiByteCopy) plus
// the byte count, so text[1] supplies the room for the terminating zero.
struct CMultiByteCopy {
  CMultiByteCopy* next;
  char text[1];
};

namespace foundation_detail {

namespace {

// One static block: header, then a single zero character (plus the two
// spare zeros every block has).
struct EmptyStorage {
  alignas(CStringData) unsigned char bytes[sizeof(CStringData) + 3 * sizeof(wchar_t)];
};

// The count -1 marks this header as uncounted. Release returns before touching it, and the copy
// constructor takes the copy-text path for it, which ends at once because the length is 0.
CStringData* MakeEmpty() {
  static EmptyStorage storage;
  std::memset(storage.bytes, 0, sizeof(storage.bytes));
  auto* h = new (storage.bytes) CStringData;
  h->nRefs.store(-1, std::memory_order_relaxed);
  h->nDataLength = 0;
  h->nAllocLength = 0;
  h->pUtf16 = nullptr;
  h->pMultiByte = nullptr;
  return h;
}

}  // namespace

// Initialised once on first use. Every caller gets the same pointer, so code tests for the empty
// string by comparing headers.
CStringData* EmptyHeader() {
  static CStringData* const header = MakeEmpty();
  return header;
}

// Answers a block of n characters plus three zeros, with count 1 and length and capacity both n.
// Only the zeros are written, so the caller fills the n characters. kMaxChars keeps the total byte
// size within int32_t.
CStringData* AllocBlock(int32_t n) {
  if (n < 0) return nullptr;
  constexpr size_t kMaxChars = (std::numeric_limits<int32_t>::max() - sizeof(CStringData)) / sizeof(wchar_t) - 3;
  if (static_cast<size_t>(n) > kMaxChars) return nullptr;
  size_t bytes = sizeof(CStringData) + (static_cast<size_t>(n) + 3) * sizeof(wchar_t);
  void* memory = std::malloc(bytes);
  if (!memory) return nullptr;
  auto* h = new (memory) CStringData;
  h->nRefs.store(1, std::memory_order_relaxed);
  h->nDataLength = n;
  h->nAllocLength = n;
  h->pUtf16 = nullptr;
  h->pMultiByte = nullptr;
  wchar_t* text = h->data();
  text[n] = text[n + 1] = text[n + 2] = 0;
  return h;
}

// Frees the UTF-16 copy and every node of the multibyte list. The block's text is not touched.
void FreeCaches(CStringData* h) {
  std::free(h->pUtf16);
  h->pUtf16 = nullptr;
  CMultiByteCopy* copy = h->pMultiByte;
  while (copy) {
    CMultiByteCopy* next = copy->next;
    std::free(copy);
    copy = next;
  }
  h->pMultiByte = nullptr;
}

void FreeBlock(CStringData* h) {
  FreeCaches(h);
  h->~CStringData();
  std::free(h);
}

// The range spans the capacity plus the three trailing slots, so a pointer into spare room also
// counts as inside.
bool PointsInto(const CStringData* h, const void* p) {
  auto* first = reinterpret_cast<const char*>(h->data());
  auto* last = first + (static_cast<size_t>(h->nAllocLength) + 3) * sizeof(wchar_t);
  auto* q = static_cast<const char*>(p);
  return q >= first && q < last;
}

}  // namespace foundation_detail

using foundation_detail::AllocBlock;
using foundation_detail::EmptyHeader;
using foundation_detail::FreeBlock;

const wchar_t* GetEmptyString() { return EmptyHeader()->data(); }
CStringData* GetEmptyStringHeader() { return EmptyHeader(); }

namespace {

// A null text counts as length 0, so callers treat null like "".
size_t TextLength(const wchar_t* text) { return text ? std::wcslen(text) : 0; }

wchar_t* EmptyText() { return EmptyHeader()->data(); }

// A new block holding count characters; null when memory runs out or the
// count does not fit.
CStringData* BlockWith(const wchar_t* chars, size_t count) {
  if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return nullptr;
  CStringData* h = AllocBlock(static_cast<int32_t>(count));
  if (h && count) std::wmemcpy(h->data(), chars, count);
  return h;
}

}  // namespace

// No allocation: every default string shares the static empty text.
CString::CString() noexcept : m_pchData(EmptyText()) {}

// When allocation fails the string silently stays empty.
CString::CString(const wchar_t* text) : m_pchData(EmptyText()) {
  size_t n = TextLength(text);
  if (n == 0) return;
  if (CStringData* h = BlockWith(text, n)) m_pchData = h->data();
}

// A count of zero or more means the block may be shared: one more reference, same pointer. A
// negative count goes through the copy-text path.
CString::CString(const CString& other) : m_pchData(EmptyText()) {
  CStringData* src = other.header();
  if (src->nRefs.load(std::memory_order_relaxed) >= 0) {
    src->nRefs.fetch_add(1, std::memory_order_relaxed);
    m_pchData = other.m_pchData;
    return;
  }
  // A block that is never shared: copy its text.
  size_t n = TextLength(other.m_pchData);
  if (n == 0) return;
  if (CStringData* h = BlockWith(other.m_pchData, n)) m_pchData = h->data();
}

// The source is left on the empty text, so its later Release does nothing.
CString::CString(CString&& other) noexcept : m_pchData(other.m_pchData) { other.m_pchData = EmptyText(); }

// A negative byteCount means the text is zero-terminated and measured with strlen. The converted
// byte count divided by sizeof(wchar_t) gives the character count.
CString::CString(const char* multiByte, int32_t byteCount) : m_pchData(EmptyText()) {
  if (!multiByte) return;
  size_t n = byteCount < 0 ? std::strlen(multiByte) : static_cast<size_t>(byteCount);
  if (n == 0) return;
  std::string wide;
  foundation_detail::IconvConvert("UTF-32LE", foundation_detail::LocaleCodeSet().c_str(), multiByte, n,
                                  &wide);
  size_t count = wide.size() / sizeof(wchar_t);
  if (count == 0) return;
  if (CStringData* h = BlockWith(reinterpret_cast<const wchar_t*>(wide.data()), count)) m_pchData = h->data();
}

CString::~CString() { Release(); }

CString& CString::operator=(CString&& other) noexcept {
  if (this != &other) {
    Release();
    m_pchData = other.m_pchData;
    other.m_pchData = EmptyText();
  }
  return *this;
}

CString& CString::operator=(const wchar_t* text) { return AssignWideText(*this, text); }

// fetch_sub answers the old count, so old - 1 <= 0 means this handle held the last reference.
// acq_rel makes other handles' writes visible before the free. The handle always ends on the empty
// text.
void CString::Release() {
  CStringData* h = header();
  if (h == EmptyHeader()) return;
  // Caches belong to the block, not to the handle: another handle may still
  // be using them, so only the last release frees them (with the block).
  if (h->nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1 <= 0) FreeBlock(h);
  m_pchData = EmptyText();
}

// Used before any in-place write, since a cached UTF-16 or multibyte copy would still describe the
// old text.
void CString::DropCaches() {
  CStringData* h = header();
  if (h != EmptyHeader()) foundation_detail::FreeCaches(h);
}

// A shared block is replaced by a private copy. If that allocation fails the answer is false and
// the handle is unchanged. A sole owner only loses its caches, and the empty text needs nothing.
bool CString::MakeWritable() {
  CStringData* h = header();
  if (h == EmptyHeader()) return true;
  if (h->nRefs.load(std::memory_order_relaxed) > 1) {
    CStringData* copy = BlockWith(m_pchData, h->nDataLength);
    if (!copy) return false;
    Release();
    m_pchData = copy->data();
    return true;
  }
  DropCaches();
  return true;
}

// Equal pointers: nothing to do. If both headers allow sharing, the source's count goes up before
// this handle releases its own. Otherwise the text is copied, in place when this block is unshared
// and large enough.
CString& CString::Assign(const CString& other) {
  if (other.m_pchData == m_pchData) return *this;
  CStringData* mine = header();
  CStringData* src = other.header();
  int32_t mineRefs = mine->nRefs.load(std::memory_order_relaxed);
  int32_t srcRefs = src->nRefs.load(std::memory_order_relaxed);
  if ((mineRefs >= 0 || mine == EmptyHeader()) && srcRefs >= 0) {
    src->nRefs.fetch_add(1, std::memory_order_relaxed);
    Release();
    m_pchData = other.m_pchData;
    return *this;
  }
  int32_t n = src->nDataLength;
  if (mine == EmptyHeader() || mineRefs > 1 || mine->nAllocLength < n) {
    if (n == 0) {
      Release();
      return *this;
    }
    CStringData* h = BlockWith(other.m_pchData, n);
    if (!h) return *this;
    Release();
    m_pchData = h->data();
    return *this;
  }
  // In-place copy: the capacity is kept, and only the length and terminator change.
  DropCaches();
  std::wmemmove(m_pchData, other.m_pchData, n);
  mine->nDataLength = n;
  m_pchData[n] = 0;
  return *this;
}

// Answers 1 on success with n zero characters, and 0 when allocation fails, leaving the string
// unchanged. n <= 0 empties the string and answers 1.
int CString::AllocBuffer(int32_t n) {
  if (n <= 0) {
    Empty();
    return 1;
  }
  CStringData* h = AllocBlock(n);
  if (!h) return 0;
  std::wmemset(h->data(), 0, n);
  Release();
  m_pchData = h->data();
  return 1;
}

void CString::Empty() { Release(); }

CString CString::Concat(const CString& a, const CString& b) {
  CString out;
  ConcatBuffers(out, a.GetLength(), a.m_pchData, b.GetLength(), b.m_pchData);
  return out;
}

// Answers 0, with out untouched, for negative counts or a total above int32_t. A total of 0
// answers 1 and also leaves out as it was.
int CString::ConcatBuffers(CString& out, int32_t count1, const wchar_t* chars1, int32_t count2,
                           const wchar_t* chars2) {
  if (count1 < 0 || count2 < 0) return 0;
  int64_t total = static_cast<int64_t>(count1) + count2;
  if (total > std::numeric_limits<int32_t>::max()) return 0;
  if (total == 0) return 1;
  CStringData* h = AllocBlock(static_cast<int32_t>(total));
  if (!h) return 0;
  if (count1) std::wmemcpy(h->data(), chars1, count1);
  if (count2) std::wmemcpy(h->data() + count1, chars2, count2);
  // Either part may be out's own text: release only after copying.
  out.Release();
  out.m_pchData = h->data();
  return 1;
}

// A text longer than int32_t can count gives an empty result.
CString CString::ConcatText(const CString& string, const wchar_t* text) {
  CString out;
  size_t n = TextLength(text);
  if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return out;
  ConcatBuffers(out, string.GetLength(), string.m_pchData, static_cast<int32_t>(n), text);
  return out;
}

void CString::Append(const wchar_t* text) {
  size_t n = TextLength(text);
  if (n == 0 || n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return;
  AppendChars(static_cast<int32_t>(n), text);
}

void CString::Append(const CString& text) { AppendChars(text.GetLength(), text.m_pchData); }

// Writes in place only for a sole owner whose capacity holds the total; wmemmove allows chars to
// lie inside this block. Otherwise a block of exactly the total is allocated, so it has no spare
// room for the next append.
void CString::AppendChars(int32_t count, const wchar_t* chars) {
  if (count <= 0 || !chars) return;
  CStringData* h = header();
  int32_t length = h->nDataLength;
  int64_t total = static_cast<int64_t>(length) + count;
  if (total > std::numeric_limits<int32_t>::max()) return;
  if (h != EmptyHeader() && h->nRefs.load(std::memory_order_relaxed) <= 1 && h->nAllocLength >= total) {
    DropCaches();
    std::wmemmove(m_pchData + length, chars, count);
    h->nDataLength = static_cast<int32_t>(total);
    m_pchData[total] = 0;
    return;
  }
  CStringData* block = AllocBlock(static_cast<int32_t>(total));
  if (!block) return;
  // The copying happens before Release, so chars that point into the old block are still readable.
  if (length) std::wmemcpy(block->data(), m_pchData, length);
  std::wmemcpy(block->data() + length, chars, count);
  Release();
  m_pchData = block->data();
}

// A negative start becomes 0 and a negative count gives empty. For "hello".Mid(3, 10) the count is
// clipped to 5 - 3 = 2, giving "lo".
CString CString::Mid(int32_t start, int32_t count) const {
  CString out;
  if (start < 0) start = 0;
  if (count < 0) count = 0;
  int32_t length = GetLength();
  if (start >= length || count == 0) return out;
  if (count > length - start) count = length - start;
  if (CStringData* h = BlockWith(m_pchData + start, count)) out.m_pchData = h->data();
  return out;
}

// start may equal the length. An empty substring answers start, and a longer one only checks
// positions up to length - m.
int32_t CString::Find(const wchar_t* substring, int32_t start) const {
  int32_t length = GetLength();
  if (!substring || start < 0 || start > length) return -1;
  size_t m = std::wcslen(substring);
  if (m == 0) return start;
  if (m > static_cast<size_t>(length)) return -1;
  int32_t last = length - static_cast<int32_t>(m);
  for (int32_t i = start; i <= last; ++i) {
    if (m_pchData[i] == substring[0] && std::wmemcmp(m_pchData + i, substring, m) == 0) return i;
  }
  return -1;
}

// Answers the number of replacements: 0 when oldText is empty or absent, and -1, with the string
// unchanged, when the new length overflows or allocation fails. A null newText deletes the
// matches.
int CString::Replace(const wchar_t* oldText, const wchar_t* newText) {
  size_t m = TextLength(oldText);
  if (m == 0) return 0;
  CStringData* h = header();
  // Either text may lie inside this string's own block, which the
  // replacement rewrites: work from copies then.
  std::wstring oldCopy;
  std::wstring newCopy;
  if (h != EmptyHeader() && foundation_detail::PointsInto(h, oldText)) {
    oldCopy.assign(oldText, m);
    oldText = oldCopy.c_str();
  }
  size_t r = TextLength(newText);
  if (newText && h != EmptyHeader() && foundation_detail::PointsInto(h, newText)) {
    newCopy.assign(newText, r);
    newText = newCopy.c_str();
  }

  int32_t length = h->nDataLength;
  std::vector<int32_t> found;
  if (m <= static_cast<size_t>(length)) {
    int32_t last = length - static_cast<int32_t>(m);
    // Matches are found left to right without overlap: "aaa" with "aa" matches once, at 0.
    for (int32_t i = 0; i <= last;) {
      if (m_pchData[i] == oldText[0] && std::wmemcmp(m_pchData + i, oldText, m) == 0) {
        found.push_back(i);
        i += static_cast<int32_t>(m);
      } else {
        ++i;
      }
    }
  }
  if (found.empty()) return 0;
  // For example length 10 with three matches of a 2-character text replaced by 5 characters gives
  // 10 + 3 * 3 = 19.
  int64_t newLength = static_cast<int64_t>(length) +
                      (static_cast<int64_t>(r) - static_cast<int64_t>(m)) * static_cast<int64_t>(found.size());
  if (newLength > std::numeric_limits<int32_t>::max()) return -1;

  bool shared = h->nRefs.load(std::memory_order_relaxed) > 1;
  // A shared block, or one too small, is rebuilt in a new block from the pieces between matches.
  if (shared || h->nAllocLength < newLength) {
    CStringData* block = AllocBlock(static_cast<int32_t>(newLength));
    if (!block) return -1;
    wchar_t* dst = block->data();
    int32_t from = 0;
    for (int32_t at : found) {
      std::wmemcpy(dst, m_pchData + from, at - from);
      dst += at - from;
      if (r) std::wmemcpy(dst, newText, r);
      dst += r;
      from = at + static_cast<int32_t>(m);
    }
    std::wmemcpy(dst, m_pchData + from, length - from);
    Release();
    m_pchData = block->data();
    return static_cast<int>(found.size());
  }

  DropCaches();
  // The text before the first match stays put, so writing starts there.
  if (r <= m) {
    // Shrinking or same size: the write position never passes the read one.
    wchar_t* dst = m_pchData + found[0];
    int32_t from = found[0];
    for (size_t k = 0; k < found.size(); ++k) {
      int32_t at = found[k];
      std::wmemmove(dst, m_pchData + from, at - from);
      dst += at - from;
      if (r) std::wmemcpy(dst, newText, r);
      dst += r;
      from = at + static_cast<int32_t>(m);
    }
    std::wmemmove(dst, m_pchData + from, length - from);
  } else {
    // Growing inside the block: fill from the end so nothing unread is overwritten.
    int64_t dstEnd = newLength;
    int32_t srcEnd = length;
    for (size_t k = found.size(); k-- > 0;) {
      int32_t tailStart = found[k] + static_cast<int32_t>(m);
      int32_t tail = srcEnd - tailStart;
      dstEnd -= tail;
      std::wmemmove(m_pchData + dstEnd, m_pchData + tailStart, tail);
      dstEnd -= static_cast<int64_t>(r);
      std::wmemcpy(m_pchData + dstEnd, newText, r);
      srcEnd = found[k];
    }
  }
  h->nDataLength = static_cast<int32_t>(newLength);
  // Index newLength lies within capacity, since newLength <= nAllocLength here.
  m_pchData[newLength] = 0;
  return static_cast<int>(found.size());
}

// The copy is cached on the block and shared by all its handles until an in-place write or the
// last release. It is sized 2 * length + 1 for the case where every character needs a surrogate
// pair.
const char16_t* CString::GetUtf16() const {
  CStringData* h = header();
  if (h == EmptyHeader()) return u"";
  if (h->pUtf16) return h->pUtf16;
  size_t length = static_cast<size_t>(h->nDataLength);
  auto* out = static_cast<char16_t*>(std::malloc((2 * length + 1) * sizeof(char16_t)));
  // On allocation failure "" is answered and nothing is cached, so the next call tries again.
  if (!out) return u"";
  size_t k = 0;
  for (size_t i = 0; i < length; ++i) {
    uint32_t c = static_cast<uint32_t>(m_pchData[i]);
    if (c >= 0x10000 && c <= 0x10FFFF) {
      // U+1F600: 0xF600 gives high 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 = 0xDE00.
      c -= 0x10000;
      out[k++] = static_cast<char16_t>(0xD800 + (c >> 10));
      out[k++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out[k++] = 0xFFFD;  // not a character: the replacement character
    } else {
      out[k++] = static_cast<char16_t>(c);
    }
  }
  out[k] = 0;
  h->pUtf16 = out;
  return out;
}

// Converts only when no copy exists or rebuild is asked. A rebuilt text equal to the newest copy
// reuses that copy, and a different one becomes the new head of the list.
const char* CString::GetMultiByte(bool rebuild) const {
  CStringData* h = header();
  if (h == EmptyHeader()) return "";
  if (h->pMultiByte && !rebuild) return h->pMultiByte->text;
  std::string bytes;
  foundation_detail::IconvConvert(foundation_detail::LocaleCodeSet().c_str(), "UTF-32LE", m_pchData,
                                  static_cast<size_t>(h->nDataLength) * sizeof(wchar_t), &bytes);
  if (h->pMultiByte && bytes == h->pMultiByte->text) return h->pMultiByte->text;
  auto* copy = static_cast<CMultiByteCopy*>(std::malloc(sizeof(CMultiByteCopy) + bytes.size()));
  // If allocation fails, the newest earlier copy or "" is answered.
  if (!copy) return h->pMultiByte ? h->pMultiByte->text : "";
  std::memcpy(copy->text, bytes.c_str(), bytes.size() + 1);
  // Earlier copies stay with the block: other handles may still hold them.
  copy->next = h->pMultiByte;
  h->pMultiByte = copy;
  return copy->text;
}

// Null when a shared block cannot be copied, so callers must check before writing.
wchar_t* CString::GetBuffer() {
  if (!MakeWritable()) return nullptr;
  return m_pchData;
}

// Only shortens the string: a negative n or one at or past the length is ignored, and 0 releases
// the block. Otherwise the capacity is kept, so later in-place appends can reuse it.
void CString::SetLength(int32_t n) {
  CStringData* h = header();
  if (n < 0 || n >= h->nDataLength) return;
  if (n == 0) {
    Empty();
    return;
  }
  if (!MakeWritable()) return;
  header()->nDataLength = n;
  m_pchData[n] = 0;
}

// An index outside 0 .. length - 1 is ignored.
void CString::SetAt(int32_t index, wchar_t ch) {
  if (index < 0 || index >= GetLength()) return;
  if (!MakeWritable()) return;
  m_pchData[index] = ch;
}

// Compares code values as unsigned 32-bit numbers, and a null text counts as "". For "ab" against
// "abc" the loop stops at 0 against 'c', answering -1.
int CString::Compare(const wchar_t* other) const {
  if (!other) other = L"";
  const wchar_t* a = m_pchData;
  while (*a && *a == *other) {
    ++a;
    ++other;
  }
  uint32_t ca = static_cast<uint32_t>(*a);
  uint32_t cb = static_cast<uint32_t>(*other);
  return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

// Writes in place only when the count is exactly 1 and the capacity holds n. Otherwise the new
// string is built from text before the move releases the old block, so text lying inside it is
// read first.
CString& AssignWideText(CString& string, const wchar_t* text) {
  size_t n = TextLength(text);
  if (n == 0) {
    string.Empty();
    return string;
  }
  if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    string.Empty();
    return string;
  }
  // The header sits immediately before the text its handle points to.
  CStringData* h = reinterpret_cast<CStringData*>(const_cast<wchar_t*>(string.GetString())) - 1;
  if (h != EmptyHeader() && h->nRefs.load(std::memory_order_relaxed) == 1 &&
      h->nAllocLength >= static_cast<int64_t>(n)) {
    foundation_detail::FreeCaches(h);
    std::wmemmove(h->data(), text, n);
    h->nDataLength = static_cast<int32_t>(n);
    h->data()[n] = 0;
    return string;
  }
  CString fresh(text);
  string = std::move(fresh);
  return string;
}

// The string is emptied first. Any unpaired surrogate leaves it empty, and a negative units value
// reads up to the first zero.
CString& CStringFromUtf16(CString& string, const char16_t* text, int32_t units) {
  string.Empty();
  if (!text) return string;
  const size_t end = units < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(units);
  auto isHigh = [](uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  auto isLow = [](uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  // Checked and counted first, then decoded straight into a block of the
  // right size: a language's whole text passes through here at every start,
  // and growing a temporary copy of each line cost more than the decoding.
  size_t length = 0;
  // The first pass only validates and counts characters, with a pair counting once, so the block
  // is sized exactly.
  for (size_t i = 0; i < end && text[i]; ++i, ++length) {
    if (isHigh(text[i])) {
      if (i + 1 >= end || !isLow(text[i + 1])) return string;
      ++i;
    } else if (isLow(text[i])) {
      return string;
    }
  }
  if (length == 0 || length > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return string;
  // AllocBuffer leaves a block owned by this string alone, so GetBuffer below makes no copy.
  if (!string.AllocBuffer(static_cast<int32_t>(length))) return string;
  wchar_t* out = string.GetBuffer();
  for (size_t i = 0, written = 0; written < length; ++i, ++written) {
    const uint32_t u = text[i];
    if (isHigh(u)) {
      // D83D DE00 decodes to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      out[written] = static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
      ++i;
    } else {
      out[written] = static_cast<wchar_t>(u);
    }
  }
  return string;
}
