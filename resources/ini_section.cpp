// The ini store's sections: lookup under the file filter and kind mask,
// parents, key records, typed values and copying (see ini_parser.h).
#include "resources/ini_parser.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/narrow_string.h"
#include "platform/memory.h"
#include "resources/damaged_resources.h"
#include "resources/ini_format.h"
#include "resources/localizer.h"

namespace {

using tovali::ini_format::ReadU16;

// Two length bytes, the name and a NUL, padded to even: "Main" gives 7, padded to 8, so the key
// records that follow start at an even offset.
int32_t HeaderRecordSize(size_t nameLength) {
  size_t h = nameLength + 3;
  return static_cast<int32_t>(h + (h % 2));
}

// The same six characters isspace accepts in the C locale, tested directly, so no locale setting
// changes the result.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// strtol/strtoul with a 32-bit long: leading blanks, optional sign, digits of
// the base; 0 and *end == text when no digit follows; out of range clamps.
uint64_t ReadMagnitude(const char* text, int base, const char** end, bool* negative, bool* overflow) {
  // The scan starts at text, and text is where end is reset when no digit is found.
  const char* p = text;
  while (IsBlank(*p)) ++p;
  *negative = false;
  if (*p == '+' || *p == '-') {
    *negative = *p == '-';
    ++p;
  }
  // The prefix is skipped only when a hex digit follows it, so "0x" alone reads as 0 with end at
  // the 'x'.
  if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && std::isxdigit(static_cast<unsigned char>(p[2]))) p += 2;
  uint64_t value = 0;
  *overflow = false;
  const char* digits = p;
  while (true) {
    int digit = -1;
    char c = *p;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) break;
    // Once another digit would overflow 64 bits, value stops growing but digits are still
    // consumed, so end lands after the whole number and the caller clamps.
    if (value > (UINT64_MAX - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base)) {
      *overflow = true;
    } else {
      value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    ++p;
  }
  // With no digit at all, end goes back to the very start, before any blanks or sign, as with
  // strtol.
  if (p == digits) {
    *end = text;
    return 0;
  }
  *end = p;
  return value;
}

int32_t ReadSigned(const char* text, int base, const char** end) {
  bool negative = false;
  bool overflow = false;
  uint64_t magnitude = ReadMagnitude(text, base, end, &negative, &overflow);
  if (negative) {
    // INT32_MIN's magnitude is INT32_MAX + 1, so "-2147483648" reads exactly while "-2147483649"
    // clamps to INT32_MIN.
    if (overflow || magnitude > static_cast<uint64_t>(INT32_MAX) + 1) return INT32_MIN;
    return static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  }
  // "3000000000" clamps to INT32_MAX.
  if (overflow || magnitude > static_cast<uint64_t>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(magnitude);
}

uint32_t ReadUnsigned(const char* text, int base, const char** end) {
  bool negative = false;
  bool overflow = false;
  uint64_t magnitude = ReadMagnitude(text, base, end, &negative, &overflow);
  // The clamp comes before the sign, so "-4294967296" also gives UINT32_MAX.
  if (overflow || magnitude > UINT32_MAX) return UINT32_MAX;
  uint32_t value = static_cast<uint32_t>(magnitude);
  // A negative value wraps as with strtoul: "-1" gives 0xFFFFFFFF.
  return negative ? 0u - value : value;
}

// A list value is its count, then the numbers. The count is believed only as
// far as the text backs it: a damaged profile or layout could otherwise ask
// for 65535 entries from a few bytes and have them filled with zeros. Answers
// the count (0 for a count of 0 or less), or -1 when fewer than count * width
// numbers follow; *values is where the first of them starts.
int32_t BackedListCount(const char* value, int32_t width, const char** values) {
  const char* end = value;
  const int32_t count = ReadSigned(value, 10, &end);
  *values = end;
  // A count of zero or less means an empty list, whatever numbers follow.
  if (count <= 0) return 0;
  // The product is taken in 64 bits, so a count near INT32_MAX times width 2 cannot overflow. For
  // example, "2 1 2 3" with width 2 needs 4 numbers, finds 3 and answers -1.
  const int64_t needed = static_cast<int64_t>(count) * width;
  const char* p = end;
  for (int64_t found = 0; found < needed; ++found) {
    ReadSigned(p, 10, &end);
    // A field that is not a number ends the search, just as the end of the text would.
    if (end == p) return -1;
    p = end;
  }
  return count;
}

// A field that "may be hexadecimal": base 16 after "0x", else 10; signed.
int32_t ReadMaybeHex(const char* text, const char** end) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  // Only a lowercase x switches to base 16: "0x1F" gives 31. The decimal read starts from text, so
  // ReadSigned skips the blanks itself.
  if (p[0] == '0' && p[1] == 'x') return ReadSigned(p, 16, end);
  return ReadSigned(text, 10, end);
}

void ReadInts(const char* text, int32_t* values, int count, int hexFrom) {
  const char* p = text;
  for (int i = 0; i < count; ++i) {
    const char* end = p;
    // Fields from index hexFrom on may be hex; hexFrom equal to count keeps every field decimal. A
    // field missing from the text reads as 0 and leaves p where it was.
    values[i] = i >= hexFrom ? ReadMaybeHex(p, &end) : ReadSigned(p, 10, &end);
    p = end;
  }
}

bool EqualsNoCase(const char* a, const char* b) { return CompareNoCase(a, b) == 0; }

// Reads `count` integers of a key's value (see ReadInts); false when the key
// is not there or there is nowhere to put them.
bool ReadKeyInts(const SIniSectionInfo& section, const char* key, int32_t* values, int count, int hexFrom) {
  const char* value = section.GetValue(key);
  // Nothing is written unless the key is found, so a missing key leaves the caller's array as it
  // was.
  if (!value || !values) return false;
  ReadInts(value, values, count, hexFrom);
  return true;
}

}  // namespace

int ParseInt4(const char* text, int32_t* values) {
  if (!text || !values) return 0;
  // With hexFrom 4 and four fields, every field is read as decimal.
  ReadInts(text, values, 4, 4);
  return 1;
}

// ---------------------------------------------------------------------------
// Raw access and editing

int32_t SIniSectionInfo::HeaderSize() const {
  // A loaded section's records begin right at start, so its header size is 0.
  return ownsBuffer ? HeaderRecordSize(std::strlen(name)) : 0;
}

const char* SIniSectionInfo::GetValue(const char* key) const {
  if (!key) return nullptr;
  // A chain of parents that returns to itself must end: no chain is longer
  // than the number of sections.
  int hops = parser ? parser->GetSectionCount() + 1 : 1;
  // The hop count bounds the walk even when parents form a loop: at most the section count + 1
  // sections are searched.
  for (const SIniSectionInfo* section = this; section && hops > 0; section = section->parent, --hops) {
    // A record needs at least three bytes. A length below 3 ends the search in this section and
    // moves on to its parent.
    for (const uint8_t* p = section->start; p + 2 < section->end;) {
      uint16_t length = ReadU16(p);
      if (length < 3) break;
      const char* recordKey = reinterpret_cast<const char*>(p + 2);
      // Keys compare case-sensitively, and the first match wins: a section's own record hides its
      // parent's, and an earlier record of a key hides a later one.
      if (std::strcmp(recordKey, key) == 0) return recordKey + std::strlen(recordKey) + 1;
      p += length;
    }
  }
  return nullptr;
}

int SIniSectionInfo::EnumKeys(const char** key, const char** value, int offset) const {
  // A negative offset, the end marker from an earlier call, is handed straight back.
  if (offset < 0) return offset;
  // offset counts bytes from start. Offset 0 gives the first record, and the return value is the
  // next record's offset, for example 8 after an 8-byte record. The answer is -1 once fewer than
  // three bytes remain.
  if (offset >= end - start || end - start - offset < 3) return -1;
  const uint8_t* p = start + offset;
  uint16_t length = ReadU16(p);
  // Only this section's own records are walked, never its parents'.
  if (length < 3 || length > end - p) return -1;
  const char* recordKey = reinterpret_cast<const char*>(p + 2);
  if (key) *key = recordKey;
  if (value) *value = recordKey + std::strlen(recordKey) + 1;
  return offset + length;
}

int SIniSectionInfo::SetValue(const char* key, const char* value) {
  if (!key) return -4;
  if (!value) return -5;
  // A loaded section points into a file image with no spare room, so it is read-only (-2).
  if (!ownsBuffer) return -2;
  // A key that starts with '[' would be read back as a new section.
  if (key[0] == '[') return -4;
  size_t keyLength = std::strlen(key);
  size_t valueLength = std::strlen(value);
  // A record is two length bytes, the key, a NUL, the value, a NUL, '\n', and a pad byte when the
  // total is odd. Key "w" with value "10" gives 8 bytes; with value "1" it gives 7, padded to 8.
  size_t n = keyLength + valueLength + 5;
  n += n % 2;
  // Lengths above 65534, the largest even length a 16-bit field holds, are refused as -5.
  if (n > tovali::ini_format::kMaxRecordSize) return -5;
  int32_t used = static_cast<int32_t>(end - start);
  int32_t need = static_cast<int32_t>(n);
  if (recordSpace - used < need) {
    int32_t header = HeaderSize();
    int64_t newSize = static_cast<int64_t>(bufferSize) * 2;
    // The block holds the header record too, so the room for records is the
    // block less the header; size it for that.
    if (newSize - header < static_cast<int64_t>(used) + need) newSize = static_cast<int64_t>(bufferSize) * 2 + need + header;
    if (newSize > 0x7FFFFFF0) return -3;
    // If the block moves, name, start and end are rebuilt from it at their old offsets. Value
    // pointers taken earlier from this section are not updated.
    auto* block = static_cast<uint8_t*>(EMemResize(buffer, static_cast<uint32_t>(newSize)));
    if (!block) return -3;
    buffer = block;
    name = reinterpret_cast<const char*>(block + 2);
    start = block + header;
    end = start + used;
    bufferSize = static_cast<int32_t>(newSize);
    recordSpace = bufferSize - header;
  }
  // The record is appended after every existing one, so for a key already present GetValue keeps
  // returning the earlier record.
  uint8_t* p = end;
  p[0] = static_cast<uint8_t>(n & 0xFF);
  p[1] = static_cast<uint8_t>(n >> 8);
  std::memcpy(p + 2, key, keyLength);
  p[2 + keyLength] = 0;
  std::memcpy(p + 3 + keyLength, value, valueLength);
  p[3 + keyLength + valueLength] = 0;
  p[4 + keyLength + valueLength] = '\n';
  // The pad byte exists only when the unpadded length was odd.
  if (n > keyLength + valueLength + 5) p[5 + keyLength + valueLength] = 0;
  end += n;
  return 1;
}

namespace {

// Removes the key's records among the first `span` bytes of records; 1 when
// one went, -1 when there was none.
int RemoveRecords(SIniSectionInfo* section, const char* key, int32_t span) {
  int result = -1;
  uint8_t* limit = section->start + span;
  // span limits the search to the first records; anything appended beyond it is kept even when its
  // key matches.
  for (uint8_t* p = section->start; p + 2 < limit;) {
    uint16_t length = ReadU16(p);
    if (length < 3) break;
    if (std::strcmp(reinterpret_cast<const char*>(p + 2), key) == 0) {
      // Everything after the removed record shifts down, including records past limit. limit
      // shrinks with it and p stays put, so the record that moved in is examined next.
      std::memmove(p, p + length, static_cast<size_t>(section->end - (p + length)));
      section->end -= length;
      limit -= length;
      result = 1;
    } else {
      p += length;
    }
  }
  return result;
}

// Appends first and removes the earlier records only then: a failed append
// (no memory, a record too long) must not cost the value already stored.
template <class Append>
int AppendReplacing(SIniSectionInfo* section, const char* key, Append append) {
  if (!key) return -4;
  // For a section holding only "a" = "1" (8 bytes), replacing with "2" gives before = 8. The new
  // record lands at 8..16, and the removal over the first 8 bytes drops the old record and shifts
  // the new one to 0.
  const int32_t before = static_cast<int32_t>(section->end - section->start);
  const int result = append();
  // A failed append leaves the old records in place and returns the setter's code.
  if (result == 1) RemoveRecords(section, key, before);
  return result;
}

}  // namespace

int SIniSectionInfo::DeleteKey(const char* key) {
  if (!key) return -4;
  // A loaded section answers -2; otherwise the answer is 1 when a record went and -1 when the key
  // had none.
  if (!ownsBuffer) return -2;
  // Every record of the key goes, so a key written twice by accident is
  // healed by the next write.
  return RemoveRecords(this, key, static_cast<int32_t>(end - start));
}

// Each Replace* method wraps its setter the same way, so on failure it returns that setter's code
// (-2 read-only, -3 no memory, -4 null key, -5 bad or too long value) with the section unchanged.
int SIniSectionInfo::ReplaceValue(const char* key, const char* value) {
  return AppendReplacing(this, key, [&] { return SetValue(key, value); });
}

int SIniSectionInfo::ReplaceInt(const char* key, int32_t value) {
  return AppendReplacing(this, key, [&] { return SetInt(key, value); });
}

int SIniSectionInfo::ReplaceUInt(const char* key, uint32_t value) {
  return AppendReplacing(this, key, [&] { return SetUInt(key, value); });
}

int SIniSectionInfo::ReplaceRectRaw(const char* key, const efcRect& rect) {
  return AppendReplacing(this, key, [&] { return SetRectRaw(key, rect); });
}

int SIniSectionInfo::ReplacePointList(const char* key, const efcArray<efcPoint, const efcPoint&>& list) {
  return AppendReplacing(this, key, [&] { return SetPointList(key, list); });
}

int SIniSectionInfo::ReplaceBool(const char* key, int value) {
  return AppendReplacing(this, key, [&] { return SetBool(key, value); });
}

int SIniSectionInfo::ReplacePoint(const char* key, const efcPoint& point) {
  return AppendReplacing(this, key, [&] { return SetPoint(key, point); });
}

int SIniSectionInfo::ReplaceInt4(const char* key, const int32_t* values) {
  return AppendReplacing(this, key, [&] { return SetInt4(key, values); });
}

int SIniSectionInfo::ReplaceInt8(const char* key, const int32_t* values) {
  return AppendReplacing(this, key, [&] { return SetInt8(key, values); });
}

int SIniSectionInfo::ReplaceIntList(const char* key, const efcArray<int32_t, int32_t>& list) {
  return AppendReplacing(this, key, [&] { return SetIntList(key, list); });
}

int SIniSectionInfo::ReplaceString(const char* key, const CString& text) {
  return AppendReplacing(this, key, [&] { return SetString(key, text); });
}

int SIniSectionInfo::Clear() {
  if (!ownsBuffer) return -2;
  // The block and its room stay; only the records go, and later appends reuse the space.
  end = start;
  return 1;
}

// recordSpace is 0 for a loaded section that had no key records.
int SIniSectionInfo::IsEmpty() const { return recordSpace == 0 || end == start ? 1 : 0; }

// ---------------------------------------------------------------------------
// Typed getters

int32_t SIniSectionInfo::GetInt(const char* key, int32_t defaultValue) const {
  const char* value = GetValue(key);
  if (!value) return defaultValue;
  const char* end = value;
  // A value that is not a number gives 0, not the default; "12px" gives 12.
  return ReadSigned(value, 10, &end);
}

uint32_t SIniSectionInfo::GetUInt(const char* key, uint32_t defaultValue) const {
  const char* value = GetValue(key);
  if (!value) return defaultValue;
  const char* end = value;
  const char* p = value;
  while (IsBlank(*p)) ++p;
  // "0x" or "0X" selects base 16, so "0xFF" gives 255, and ReadMagnitude skips the prefix.
  // Anything else is read as decimal.
  bool hex = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  return ReadUnsigned(value, hex ? 16 : 10, &end);
}

int SIniSectionInfo::GetBool(const char* key, int defaultValue) const {
  const char* value = GetValue(key);
  if (!value) return defaultValue;
  // Only the first character is tested for '1', so "10" counts as true. The words must match
  // whole, in any case, and anything else, "2" included, is false.
  if (value[0] == '1') return 1;
  return EqualsNoCase(value, "yes") || EqualsNoCase(value, "on") || EqualsNoCase(value, "true") ? 1 : 0;
}

int SIniSectionInfo::GetIntPair(const char* key, int32_t* values) const {
  // hexFrom 2 with two fields keeps both decimal.
  return ReadKeyInts(*this, key, values, 2, 2) ? 1 : 0;
}

int SIniSectionInfo::GetPoint(const char* key, efcPoint* point) const {
  int32_t values[2];
  if (!point || !GetIntPair(key, values)) return 0;
  point->x = values[0];
  point->y = values[1];
  return 1;
}

int SIniSectionInfo::GetRect(const char* key, efcRect* rect) const {
  int32_t v[4];
  if (!rect || !ReadKeyInts(*this, key, v, 4, 4)) return 0;
  rect->left = v[0];
  rect->top = v[1];
  // Width and height are added in unsigned arithmetic, so a sum past INT32_MAX wraps. "10 20 30
  // 40" gives right 40 and bottom 60.
  rect->right = static_cast<int32_t>(static_cast<uint32_t>(v[0]) + static_cast<uint32_t>(v[2]));
  rect->bottom = static_cast<int32_t>(static_cast<uint32_t>(v[1]) + static_cast<uint32_t>(v[3]));
  return 1;
}

int SIniSectionInfo::GetRectRaw(const char* key, efcRect* rect) const {
  int32_t v[4];
  if (!rect || !ReadKeyInts(*this, key, v, 4, 4)) return 0;
  rect->left = v[0];
  rect->top = v[1];
  rect->right = v[2];
  rect->bottom = v[3];
  return 1;
}

int SIniSectionInfo::GetInt4(const char* key, int32_t* values) const {
  // hexFrom 3: only the fourth field may be written 0x hex.
  return ReadKeyInts(*this, key, values, 4, 3) ? 1 : 0;
}

int SIniSectionInfo::GetInt8(const char* key, int32_t* values) const {
  // hexFrom 6: only the seventh and eighth fields may be hex.
  return ReadKeyInts(*this, key, values, 8, 6) ? 1 : 0;
}

int SIniSectionInfo::GetColor(const char* key, uint32_t* color) const {
  // Zeroed before the lookup, so a missing key leaves 0 in the output.
  if (color) *color = 0;
  int32_t v[4];
  // Each component keeps only its low byte: "255 128 0 255" gives 0xFF0080FF, and a component of
  // 256 would contribute 0.
  if (!color || !ReadKeyInts(*this, key, v, 4, 4)) return 0;
  *color = (static_cast<uint32_t>(v[0]) & 0xFF) | ((static_cast<uint32_t>(v[1]) & 0xFF) << 8) |
           ((static_cast<uint32_t>(v[2]) & 0xFF) << 16) | ((static_cast<uint32_t>(v[3]) & 0xFF) << 24);
  return 1;
}

namespace {

// The numbers that follow the count of a list value, at most `limit`.
int64_t ItemsAfterCount(const char* value, int64_t limit) {
  // The count is skipped first; only the numbers after it are counted.
  const char* end = value;
  ReadSigned(value, 10, &end);
  const char* p = end;
  int64_t found = 0;
  // Counting stops at limit or at the first field that is not a number.
  for (; found < limit; ++found) {
    ReadSigned(p, 10, &end);
    if (end == p) break;
    p = end;
  }
  return found;
}

// Names the layout entry of a list whose count its items do not back (a
// list of a saved file, from no entry, is named by its own reader).
void NameUnbackedList(const SIniSectionInfo& section, const char* key, const char* value, int32_t width) {
  const char* end = value;
  const int32_t count = ReadSigned(value, 10, &end);
  // The limit is taken in 64 bits. Dividing by width rounds down, so with width 2, "3 1 2 3"
  // reports 1 item.
  const int64_t numbers = ItemsAfterCount(value, static_cast<int64_t>(count) * width);
  // For "5 1 2" with width 1, the report reads: its count 5 is above the 2 items that follow it.
  ReportDamagedLayoutValue(&section, key,
                           "its count " + std::to_string(count) + " is above the " +
                               std::to_string(numbers / width) + " items that follow it");
}

}  // namespace

int SIniSectionInfo::GetIntList(const char* key, efcArray<int32_t, int32_t>* list) const {
  const char* value = GetValue(key);
  if (!value || !list) return 0;
  // Emptied before the count is checked, so a refused list comes back empty rather than holding
  // earlier items. A missing key returns above and leaves the list untouched.
  list->SetSize(0);
  const char* p = nullptr;
  const int32_t count = BackedListCount(value, 1, &p);
  if (count < 0) {
    NameUnbackedList(*this, key, value, 1);
    return 0;
  }
  // A count of zero or less gives an empty list and still succeeds.
  list->SetSize(count);
  const char* end = p;
  for (int32_t i = 0; i < count; ++i) {
    (*list)[i] = ReadSigned(p, 10, &end);
    p = end;
  }
  return 1;
}

int SIniSectionInfo::GetHeldIntList(const char* key, efcArray<int32_t, int32_t>* list) const {
  // Past this point, either the key is missing or its count was unbacked; in the unbacked case
  // GetIntList has already reported the damage.
  if (GetIntList(key, list)) return 1;
  const char* value = GetValue(key);
  if (!value || !list) return 0;
  const char* end = value;
  const int32_t count = ReadSigned(value, 10, &end);
  // Only the numbers actually there are taken: "5 1 2" gives [1, 2] and answers 1.
  const int64_t held = ItemsAfterCount(value, count);
  const char* p = end;
  list->SetSize(static_cast<int32_t>(held));
  for (int32_t i = 0; i < static_cast<int32_t>(held); ++i) {
    (*list)[i] = ReadSigned(p, 10, &end);
    p = end;
  }
  return 1;
}

int SIniSectionInfo::GetPointList(const char* key, efcArray<efcPoint, const efcPoint&>* list) const {
  const char* value = GetValue(key);
  if (!value || !list) return 0;
  list->SetSize(0);
  const char* p = nullptr;
  // Each item is an x y pair, so "2 1 2 3 4" gives (1, 2) and (3, 4).
  const int32_t count = BackedListCount(value, 2, &p);
  if (count < 0) {
    NameUnbackedList(*this, key, value, 2);
    return 0;
  }
  const char* end = p;
  for (int32_t i = 0; i < count; ++i) {
    efcPoint point;
    point.x = ReadSigned(p, 10, &end);
    p = end;
    point.y = ReadSigned(p, 10, &end);
    p = end;
    // After SetSize(0), the list grows one point at a time.
    list->Add(point);
  }
  return 1;
}

int32_t SIniSectionInfo::GetListCount(const char* key) const {
  const char* value = GetValue(key);
  if (!value) return -1;
  const char* end = value;
  // The count comes back as written, negative, huge or unbacked alike.
  return ReadSigned(value, 10, &end);
}

int SIniSectionInfo::GetIntArray(const char* key, int32_t** array, int32_t* count) const {
  const char* value = GetValue(key);
  if (!value) {
    // A missing key reports a count of 0 and leaves the array untouched.
    if (count) *count = 0;
    return 0;
  }
  if (!array || !count) return 0;
  const char* p = nullptr;
  const int32_t stored = BackedListCount(value, 1, &p);
  if (stored < 0) {
    NameUnbackedList(*this, key, value, 1);
    return 0;
  }
  const char* end = p;
  // A count of 0 on entry asks for a new block sized exactly for the stored items. A nonzero count
  // is the caller's capacity and is refused when smaller than the stored count.
  if (*count == 0) {
    *array = static_cast<int32_t*>(EMemAlloc(static_cast<uint32_t>(stored) * sizeof(int32_t)));
    if (!*array) return 0;
  } else if (*count < stored || !*array) {
    return 0;
  }
  *count = stored;
  // In both cases *count now holds the stored count.
  for (int32_t i = 0; i < stored; ++i) {
    (*array)[i] = ReadSigned(p, 10, &end);
    p = end;
  }
  return 1;
}

int SIniSectionInfo::GetPlainString(const char* key, CString* text) const {
  const char* value = GetValue(key);
  // The stored UTF-8 text is converted.
  if (!value || !text) return 0;
  *text = Utf8ToCString(value);
  return 1;
}

int SIniSectionInfo::GetString(const char* key, CString* text, int translate) const {
  if (!GetPlainString(key, text)) return 0;
  // Translation comes first, so leading carets in the translated text are stripped as well.
  if (translate) LookupText(*text);
  int32_t carets = 0;
  while (carets < text->GetLength() && text->GetAt(carets) == L'^') ++carets;
  // Every leading '^' is removed, so "^^Title" gives "Title"; carets elsewhere stay.
  if (carets > 0) *text = text->Mid(carets, text->GetLength() - carets);
  return 1;
}

// ---------------------------------------------------------------------------
// Typed setters

namespace {

// {1, -2, 3} gives "1 -2 3"; a count of 0 gives an empty string.
std::string JoinInts(const int32_t* values, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(values[i]);
  }
  return text;
}

}  // namespace

int SIniSectionInfo::SetInt(const char* key, int32_t value) {
  if (!key) return -4;
  return SetValue(key, std::to_string(value).c_str());
}

int SIniSectionInfo::SetUInt(const char* key, uint32_t value) {
  if (!key) return -4;
  return SetValue(key, std::to_string(value).c_str());
}

int SIniSectionInfo::SetBool(const char* key, int value) {
  if (!key) return -4;
  // Stored as "1" or "0", which GetBool reads back.
  return SetValue(key, value ? "1" : "0");
}

int SIniSectionInfo::SetPoint(const char* key, const efcPoint& point) {
  if (!key) return -4;
  int32_t values[2] = {point.x, point.y};
  return SetValue(key, JoinInts(values, 2).c_str());
}

int SIniSectionInfo::SetRectRaw(const char* key, const efcRect& rect) {
  if (!key) return -4;
  int32_t values[4] = {rect.left, rect.top, rect.right, rect.bottom};
  return SetValue(key, JoinInts(values, 4).c_str());
}

int SIniSectionInfo::SetInt4(const char* key, const int32_t* values) {
  if (!key) return -4;
  if (!values) return -5;
  return SetValue(key, JoinInts(values, 4).c_str());
}

int SIniSectionInfo::SetInt8(const char* key, const int32_t* values) {
  if (!key) return -4;
  if (!values) return -5;
  return SetValue(key, JoinInts(values, 8).c_str());
}

int SIniSectionInfo::SetIntList(const char* key, const efcArray<int32_t, int32_t>& list) {
  if (!key) return -4;
  // The count comes first, as the list getters expect: an empty list is written as "0", and {4, 5}
  // as "2 4 5".
  std::string text = std::to_string(list.GetSize());
  if (list.GetSize() > 0) text += ' ' + JoinInts(list.GetData(), list.GetSize());
  return SetValue(key, text.c_str());
}

int SIniSectionInfo::SetIntArray(const char* key, const int32_t* values, int32_t count) {
  if (!key) return -4;
  // Unlike SetIntList, an empty array is refused with -5.
  if (!values || count <= 0) return -5;
  std::string text = std::to_string(count) + ' ' + JoinInts(values, count);
  return SetValue(key, text.c_str());
}

int SIniSectionInfo::SetPointList(const char* key, const efcArray<efcPoint, const efcPoint&>& list) {
  if (!key) return -4;
  std::string text = std::to_string(list.GetSize());
  // Each point adds its x and y after the count, so two points give "2 1 2 3 4".
  for (const efcPoint& point : list) text += ' ' + std::to_string(point.x) + ' ' + std::to_string(point.y);
  return SetValue(key, text.c_str());
}

int SIniSectionInfo::SetString(const char* key, const CString& text) {
  if (!key) return -4;
  // Stored as UTF-8, which GetPlainString converts back.
  CUtf8String utf8(text);
  return SetValue(key, utf8.GetText());
}

// ---------------------------------------------------------------------------
// Parser: section lookup, adding, copying, removing, parents

bool CeIniParser::IsVisible(const SIniSectionInfo* section) const {
  // A negative fileFilter_ shows every file. The kind test means a section of kind 0 is never
  // visible.
  return section && (fileFilter_ < 0 || fileFilter_ == section->fileIndex) && (section->kind & m_nKindMask) != 0;
}

SIniSectionInfo* CeIniParser::FindSection(const char* name) const {
  int index = FindSectionIndex(name);
  return index >= 0 ? sections_[static_cast<size_t>(index)].get() : nullptr;
}

int CeIniParser::FindSectionIndex(const char* name) const {
  if (!name) return -1;
  // Sections appended since the last lookup are indexed first. The map compares names exactly,
  // case included.
  IndexNewSections();
  auto found = positionsByName_.find(std::string_view(name));
  if (found == positionsByName_.end()) return -1;
  // The first visible one of the name, as a walk through the list finds it.
  for (int i = found->second.first; i >= 0; i = nextWithName_[static_cast<size_t>(i)]) {
    if (IsVisible(sections_[static_cast<size_t>(i)].get())) return i;
  }
  return -1;
}

void CeIniParser::IndexNewSections() const {
  // nextWithName_ holds one entry per position already indexed, so indexing resumes right after
  // them. This holds only while positions stay put, which is why removals call ForgetNames.
  for (size_t i = nextWithName_.size(); i < sections_.size(); ++i) {
    // A section with a null name is indexed under the empty name.
    const char* name = sections_[i]->name != nullptr ? sections_[i]->name : "";
    const int position = static_cast<int>(i);
    nextWithName_.push_back(-1);
    auto found = positionsByName_.find(std::string_view(name));
    if (found == positionsByName_.end()) {
      positionsByName_.emplace(name, NamedPositions{position, position});
    } else {
      // The new position is linked after the name's current last position and becomes the new
      // last.
      nextWithName_[static_cast<size_t>(found->second.last)] = position;
      found->second.last = position;
    }
  }
}

void CeIniParser::ForgetNames() {
  positionsByName_.clear();
  nextWithName_.clear();
}

SIniSectionInfo* CeIniParser::GetSection(int position) const {
  if (position < 0 || position >= static_cast<int>(sections_.size())) return nullptr;
  SIniSectionInfo* section = sections_[static_cast<size_t>(position)].get();
  // A hidden section answers null even at a valid position.
  return IsVisible(section) ? section : nullptr;
}

int CeIniParser::GetNextSectionName(int position, CString* name) const {
  // Any position below -1 starts from 0, as -1 does. The returned position is the one to pass to
  // the next call, and -1 means none is left.
  for (int i = position < -1 ? 0 : position + 1; i < static_cast<int>(sections_.size()); ++i) {
    const SIniSectionInfo* section = sections_[static_cast<size_t>(i)].get();
    if (!IsVisible(section)) continue;
    if (name) *name = Utf8ToCString(section->name);
    return i;
  }
  return -1;
}

int CeIniParser::GetFirstSectionName(CString* name) const { return GetNextSectionName(-1, name); }

int CeIniParser::AddSection(int fileIndex, const char* name, uint32_t leastSize) {
  // -2 covers a bad index, a null or too long name, too large a block and no memory; -4 covers an
  // empty file slot.
  if (fileIndex < 0 || fileIndex >= static_cast<int>(files_.size()) || !name) return -2;
  if (!files_[static_cast<size_t>(fileIndex)]) return -4;
  size_t nameLength = std::strlen(name);
  // This keeps the section record BuildImage writes, name + 6 bytes, within a record length.
  if (nameLength > tovali::ini_format::kMaxRecordSize - 6) return -2;
  // At least name + 16 bytes, so the header record and some record room fit even when leastSize is
  // 0; for "Main" that is 20 bytes, 12 of them for records.
  uint64_t blockSize = std::max<uint64_t>(leastSize, nameLength + 16);
  if (blockSize > 0x7FFFFFF0) return -2;
  auto* block = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(blockSize)));
  if (!block) return -2;
  int32_t h = HeaderRecordSize(nameLength);
  // Zeroing the header supplies the name's NUL and the pad byte; the rest of the block is left as
  // allocated.
  std::memset(block, 0, static_cast<size_t>(h));
  block[0] = static_cast<uint8_t>(h & 0xFF);
  block[1] = static_cast<uint8_t>(h >> 8);
  std::memcpy(block + 2, name, nameLength);
  auto section = std::make_unique<SIniSectionInfo>();
  section->name = reinterpret_cast<const char*>(block + 2);
  section->buffer = block;
  section->start = section->end = block + h;
  section->bufferSize = static_cast<int32_t>(blockSize);
  // The room for records is the block less its header record.
  section->recordSpace = static_cast<int32_t>(blockSize) - h;
  section->ownsBuffer = 1;
  section->fileIndex = fileIndex;
  section->kind = files_[static_cast<size_t>(fileIndex)]->kind;
  section->parser = this;
  sections_.push_back(std::move(section));
  // No ForgetNames is needed for an append; the next lookup indexes the new section.
  return static_cast<int>(sections_.size()) - 1;
}

int CeIniParser::CopySection(int fileIndex, const SIniSectionInfo* source, const char* newName, uint32_t extraSpace) {
  if (fileIndex < 0 || fileIndex >= static_cast<int>(files_.size()) || !source) return -2;
  if (!files_[static_cast<size_t>(fileIndex)]) return -4;
  // Without a new name the copy keeps the source's name, and a lookup then finds whichever
  // position is lower.
  const char* name = newName ? newName : source->name;
  size_t nameLength = std::strlen(name);
  uint64_t records = static_cast<uint64_t>(source->end - source->start);
  // With 200 bytes of records, a 4-letter name and extraSpace 1024, the block is max(1224, 220) =
  // 1224 bytes, leaving 1224 - 8 - 200 = 1016 free.
  uint64_t blockSize = std::max<uint64_t>(extraSpace + records, nameLength + records + 16);
  if (blockSize > 0x7FFFFFF0 || nameLength > tovali::ini_format::kMaxRecordSize - 6) return -2;
  // Copy the records first: the source may be a section of this parser whose
  // block moves when the list grows.
  std::string copied(reinterpret_cast<const char*>(source->start), static_cast<size_t>(records));
  // The name is copied too, since it may point into the source's block.
  std::string nameCopy(name);
  int position = AddSection(fileIndex, nameCopy.c_str(), static_cast<uint32_t>(blockSize));
  if (position < 0) return position;
  SIniSectionInfo* section = sections_[static_cast<size_t>(position)].get();
  if (!copied.empty()) std::memcpy(section->start, copied.data(), copied.size());
  // recordSpace from AddSection already covers the copied records, so the room left is the block
  // less header and records.
  section->end = section->start + copied.size();
  return position;
}

int CeIniParser::RemoveSection(int position) {
  // Only a visible section can be removed; a hidden one answers 0.
  SIniSectionInfo* section = GetSection(position);
  if (!section) return 0;
  for (auto& other : sections_) {
    // Children lose their parent pointer here, so none is left pointing at the freed section.
    if (other->parent == section) other->parent = nullptr;
  }
  // A loaded section's bytes belong to its file's image and stay until FreeAll.
  if (section->ownsBuffer) EMemFree(section->buffer);
  sections_.erase(sections_.begin() + position);
  // The erase shifts every later position down by one, so the name index is dropped and rebuilt on
  // the next lookup.
  ForgetNames();
  return 1;
}

int CeIniParser::LinkParents(int mask) {
  int32_t savedMask = m_nKindMask;
  // During the walk both the sections linked and the parents found are those visible under mask
  // and the file filter; the caller's mask is restored afterwards.
  m_nKindMask = mask;
  int linked = 0;
  for (size_t i = sections_.size(); i-- > 0;) {
    SIniSectionInfo* section = sections_[i].get();
    if (!IsVisible(section)) continue;
    // The section's own first "parent" record wins over any reached through a link made earlier.
    const char* parentName = section->GetValue("parent");
    if (!parentName) continue;
    SIniSectionInfo* parent = FindSection(parentName);
    // A section naming itself stays unlinked; longer loops are bounded by GetValue's hop count.
    if (parent && parent != section) {
      section->parent = parent;
      ++linked;
    }
  }
  m_nKindMask = savedMask;
  return linked;
}

int CeIniParser::CopyAllSectionsFrom(CeIniParser* source, int kind) {
  if (!source) return -2;
  // NewFile makes this parser take over the source's scramble flag.
  int fileIndex = NewFile(source->scramble_, kind);
  for (const auto& section : source->sections_) {
    if (!source->IsVisible(section.get())) continue;
    // A section that cannot be copied would be missing from the next save:
    // fail the whole copy instead of losing it silently.
    if (CopySection(fileIndex, section.get(), nullptr, 1024) < 0) return -2;
  }
  return fileIndex;
}

int CeIniParser::SetFileFilter(int fileIndex) {
  // A negative index is accepted and turns filtering off; an index past the files is refused with
  // 0.
  if (fileIndex >= static_cast<int>(files_.size())) return 0;
  fileFilter_ = fileIndex;
  return 1;
}

int CeIniParser::SetUIntAt(int position, const char* key, uint32_t value) {
  if (!key) return -4;
  // Unlike GetSection, this position is not filtered by visibility, so a hidden section can still
  // be written.
  if (position < 0 || position >= static_cast<int>(sections_.size()) || !sections_[static_cast<size_t>(position)]) return -1;
  // A loaded section answers -2, as SetValue does.
  return sections_[static_cast<size_t>(position)]->SetUInt(key, value);
}

int CeIniParser::SetStringAt(int position, const char* key, const CString& value) {
  if (!key) return -4;
  if (position < 0 || position >= static_cast<int>(sections_.size()) || !sections_[static_cast<size_t>(position)]) return -1;
  return sections_[static_cast<size_t>(position)]->SetString(key, value);
}
