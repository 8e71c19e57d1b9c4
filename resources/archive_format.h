// Layout of the "eRC2" resource archive, shared by the program's reader
// (resources/res_file.cpp) and the resource pipeline's writer (tools/respack).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tovali::archive_format {

inline constexpr char kMagic[4] = {'e', 'R', 'C', '2'};
inline constexpr size_t kHeaderSize = 48;
inline constexpr size_t kTypeTagOffset = 8;     // 8 bytes, not read by the program
inline constexpr size_t kTitleOffset = 16;      // 16 bytes, not read by the program
inline constexpr size_t kCountOffset = 32;
inline constexpr size_t kEntrySize = 80;

// Offsets inside one index entry.
inline constexpr size_t kEntryId = 0;
inline constexpr size_t kEntryOffset = 4;
inline constexpr size_t kEntryStored = 8;
inline constexpr size_t kEntryUnpacked = 12;
inline constexpr size_t kEntryPacking = 16;
inline constexpr size_t kEntryKind = 18;
inline constexpr size_t kEntryTag = 24;
inline constexpr size_t kEntryName = 32;
inline constexpr size_t kTagSize = 8;
inline constexpr size_t kNameSize = 48;

// A multi-part entry starts with {u32 parts + 1, u32 unused} and one
// {u32 unpacked, u32 stored} pair per part.
inline constexpr size_t kPartTableHead = 8;
inline constexpr size_t kPartPairSize = 8;

inline constexpr size_t EntryOffset(size_t index) { return kHeaderSize + kEntrySize * index; }

// Packing of an entry (index offset 16). 0: stored as it is; 1: one zlib
// stream (per part in a multi-part entry); 2 ("runs"): the bytes run-coded
// (below), then zlib: a little-endian u32 with the length of the run code,
// then the zlib stream of the run code. Run-coded entries are one piece.
// Pictures of flat colours unpack through runs many times faster than
// through zlib alone, which spends its time copying matches byte by byte and
// summing the output.
inline constexpr uint16_t kPackingNone = 0;
inline constexpr uint16_t kPackingZlib = 1;
inline constexpr uint16_t kPackingRuns = 2;
inline constexpr size_t kRunsLengthSize = 4;
// No resource of the game comes near this; a run-coded entry claiming more is
// damaged (a few bytes of runs can claim any size, unlike zlib alone).
inline constexpr uint32_t kMaxRunsUnpacked = 64u << 20;

// The run code: one byte giving the unit (1, 2 or 4 bytes), then operations
// until the output is full, each a little-endian base-128 number n (at most
// five bytes): n odd, (n >> 1) repetitions of the unit whose bytes follow;
// n even, (n >> 1) bytes that follow as they are. A count of 0 is damage.
//
// Fills `out` (`outSize` bytes) from `in`; false when the operations do not
// fill exactly `outSize` bytes with exactly the `inSize` bytes given. Shared
// by the program's reader and the packer.
inline bool ExpandRuns(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
  if (in == nullptr || inSize < 1) return false;
  const size_t unit = in[0];
  if (unit != 1 && unit != 2 && unit != 4) return false;
  size_t i = 1;
  size_t o = 0;
  while (o < outSize) {
    uint64_t n = 0;
    for (int shift = 0;; shift += 7) {
      if (i >= inSize || shift > 28) return false;
      const uint8_t b = in[i++];
      n |= static_cast<uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    const uint64_t count = n >> 1;
    if (count == 0) return false;
    if ((n & 1) == 0) {
      if (count > inSize - i || count > outSize - o) return false;
      std::memcpy(out + o, in + i, static_cast<size_t>(count));
      i += static_cast<size_t>(count);
      o += static_cast<size_t>(count);
      continue;
    }
    if (unit > inSize - i || count > (outSize - o) / unit) return false;
    const size_t bytes = static_cast<size_t>(count) * unit;
    std::memcpy(out + o, in + i, unit);
    i += unit;
    // Doubling copies: a run of any length costs a handful of memcpy calls,
    // and the copied halves never overlap.
    for (size_t done = unit; done < bytes;) {
      const size_t step = std::min(done, bytes - done);
      std::memcpy(out + o + done, out + o, step);
      done += step;
    }
    o += bytes;
  }
  return i == inSize;
}

}  // namespace tovali::archive_format
