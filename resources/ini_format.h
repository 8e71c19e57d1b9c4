// Constants of the ini record file format, shared by the program's reader
// (resources/ini_parser.cpp) and the resource pipeline's writer (tools/respack),
// so that both sides can never disagree about a byte of a saved file.
//
// The scrambling key and the checksum salt are constants of the file format,
// not secrets: every settings file and profile ever written depends on them,
// so they must never change and never move into a setting.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/checksum.h"

namespace tovali::ini_format {

// The optional header: u16 length 24, u16 magic, u32 checksum, four u32 time stamps.
inline constexpr uint16_t kHeaderSize = 24;
inline constexpr uint16_t kHeaderMagic = 0x102A;
inline constexpr size_t kChecksumOffset = 4;

// One record's 16-bit length counts the whole record, so this is the largest.
inline constexpr size_t kMaxRecordSize = 65534;

// 73 characters; byte i of an image is XORed with kScrambleKey[i % 73].
inline constexpr char kScrambleKey[] = "Slow rivers carry little stones far; patient minds bring every step home.";
inline constexpr size_t kScrambleKeyLength = sizeof(kScrambleKey) - 1;
static_assert(kScrambleKeyLength == 73);

// Appended to the checksummed body, so a file hand-edited with a generic tool
// that fixes plain Adler-32 is still refused.
inline constexpr char kChecksumSalt[] = "Kv7tOvA1";
inline constexpr size_t kChecksumSaltLength = sizeof(kChecksumSalt) - 1;
static_assert(kChecksumSaltLength == 8);

// The checksum stored at offset 4: Adler-32 started from 0 (not 1) over the
// body from offset 24, then continued over the salt.
inline uint32_t BodyChecksum(const uint8_t* image, size_t size) {
  uint32_t sum = 0;
  if (size > kHeaderSize) {
    sum = Adler32(0, image + kHeaderSize, size - kHeaderSize);
  }
  return Adler32(sum, kChecksumSalt, kChecksumSaltLength);
}

// A record's lengths and the header's fields are little-endian.
inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Scrambling and unscrambling are the same XOR.
inline void ScrambleBytes(uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    data[i] = static_cast<uint8_t>(data[i] ^ static_cast<uint8_t>(kScrambleKey[i % kScrambleKeyLength]));
  }
}

}  // namespace tovali::ini_format
