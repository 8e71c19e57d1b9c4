// Adler-32, the checksum of the record files. Defined in the header so the
// resource pipeline's writer (tools/respack), which links no foundation code,
// checksums its files with the very function the program checks them with.
#pragma once

#include <cstddef>
#include <cstdint>

// Adler-32 (RFC 1950) continued from start; null data answers 1.
inline uint32_t Adler32(uint32_t start, const void* data, size_t count) {
  if (!data) return 1;
  constexpr uint32_t kBase = 65521;
  // The largest run after which b cannot overflow 32 bits.
  constexpr size_t kRun = 5552;
  uint32_t a = start & 0xFFFF;
  uint32_t b = start >> 16;
  auto* bytes = static_cast<const uint8_t*>(data);
  while (count > 0) {
    size_t run = count < kRun ? count : kRun;
    count -= run;
    while (run--) {
      a += *bytes++;
      b += a;
    }
    a %= kBase;
    b %= kBase;
  }
  return (b << 16) | a;
}
