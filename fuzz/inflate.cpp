// Fuzz target: the bounded inflation (libdeflate) behind archives and glyph
// strips, of zlib streams and raw deflate data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // First byte: raw or zlib; second: the output capacity, so buffers that
  // are too small are exercised as often as ones that fit.
  uint32_t flags = data[0] & EUNCOMPRESS_RAW;
  uint32_t capacity = static_cast<uint32_t>(data[1]) * 64;
  std::vector<uint8_t> out(capacity);
  uint32_t length = capacity;
  int result = EUncompress(out.empty() ? nullptr : out.data(), &length, data + 2,
                           static_cast<uint32_t>(size - 2), flags);
  if (result == 0 && length > capacity) __builtin_trap();
  return 0;
}
