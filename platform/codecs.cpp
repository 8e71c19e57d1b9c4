// Inflation, CRC-32, Base64 and form encoding (see codecs.h).
#include "platform/codecs.h"

#include <libdeflate.h>
#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/sanitizer.h"

namespace {

struct DecompressorFree {
  void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// One per thread (a decompressor serves one call at a time), made on first
// use: it is a few kilobytes of tables, not worth making for every entry.
libdeflate_decompressor* ThreadDecompressor() {
  thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
      libdeflate_alloc_decompressor());
  return decompressor.get();
}

// The inflater is a library the address sanitizer does not see into: the
// ranges it is handed are checked here as an instrumented copy's would be,
// so a size that runs past its buffer is reported with the caller's stack
// instead of passing unseen.
void CheckRangeForSanitizer(const void* p, size_t n) {
#ifdef TOVALI_ADDRESS_SANITIZER
  if (p == nullptr || n == 0) return;
  if (void* outside = __asan_region_is_poisoned(const_cast<void*>(p), n)) {
    (void)*static_cast<volatile const uint8_t*>(outside);
  }
#else
  (void)p;
  (void)n;
#endif
}

}  // namespace

int EUncompress(void* dst, uint32_t* dstLen, const void* src, uint32_t srcLen,
                uint32_t flags) {
  if (dstLen == nullptr || (src == nullptr && srcLen != 0) ||
      (dst == nullptr && *dstLen != 0)) {
    return Z_STREAM_ERROR;
  }
  CheckRangeForSanitizer(src, srcLen);
  CheckRangeForSanitizer(dst, *dstLen);
  libdeflate_decompressor* decompressor = ThreadDecompressor();
  if (decompressor == nullptr) return Z_MEM_ERROR;
  // Whole streams whose size the caller knows: libdeflate inflates them in
  // one pass, several times faster than zlib's inflate (zlib stays for what
  // arrives in chunks, such as libpng's streams).
  uint8_t unused = 0;
  void* out = dst != nullptr ? dst : &unused;
  const void* in = src != nullptr ? src : &unused;
  size_t produced = 0;
  const libdeflate_result result =
      (flags & EUNCOMPRESS_RAW) ? libdeflate_deflate_decompress(decompressor, in, srcLen, out, *dstLen, &produced)
                                : libdeflate_zlib_decompress(decompressor, in, srcLen, out, *dstLen, &produced);
  switch (result) {
    case LIBDEFLATE_SUCCESS:
      *dstLen = static_cast<uint32_t>(produced);
      return 0;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
      return Z_BUF_ERROR;
    default:
      return Z_DATA_ERROR;
  }
}

uint32_t ECrc32(const void* p, uint32_t n, uint32_t start) {
  if (p == nullptr || n == 0) return start;
  // libdeflate's, not zlib's: the same checksum two to three times faster,
  // and every entry the build wrote pays it at its first unpack.
  return libdeflate_crc32(start, p, n);
}

namespace {

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

int EBase64Encode(char* dst, uint32_t capacity, const void* src, uint32_t n) {
  uint64_t needed = (static_cast<uint64_t>(n) + 2) / 3 * 4;
  if (dst == nullptr || needed + 1 > capacity || needed > INT_MAX ||
      (src == nullptr && n != 0)) {
    if (dst != nullptr && capacity > 0) dst[0] = '\0';
    return -1;
  }
  const uint8_t* in = static_cast<const uint8_t*>(src);
  char* out = dst;
  uint32_t i = 0;
  for (; i + 3 <= n; i += 3) {
    uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    *out++ = kBase64[(v >> 18) & 63];
    *out++ = kBase64[(v >> 12) & 63];
    *out++ = kBase64[(v >> 6) & 63];
    *out++ = kBase64[v & 63];
  }
  if (n - i == 1) {
    uint32_t v = in[i] << 16;
    *out++ = kBase64[(v >> 18) & 63];
    *out++ = kBase64[(v >> 12) & 63];
    *out++ = '=';
    *out++ = '=';
  } else if (n - i == 2) {
    uint32_t v = (in[i] << 16) | (in[i + 1] << 8);
    *out++ = kBase64[(v >> 18) & 63];
    *out++ = kBase64[(v >> 12) & 63];
    *out++ = kBase64[(v >> 6) & 63];
    *out++ = '=';
  }
  *out = '\0';
  return static_cast<int>(out - dst);
}

int EBase64Decode(uint8_t* dst, uint32_t capacity, const char* src, uint32_t n) {
  // Strict: length a multiple of 4, padding only at the end, and the unused
  // bits of the last group zero, so every text has one meaning.
  if ((src == nullptr && n != 0) || n % 4 != 0) return -1;
  uint32_t padding = 0;
  if (n >= 4) {
    if (src[n - 1] == '=') padding++;
    if (src[n - 2] == '=') padding++;
  }
  uint64_t outSize = static_cast<uint64_t>(n) / 4 * 3 - padding;
  if (outSize > capacity || outSize > INT_MAX || (dst == nullptr && outSize != 0)) return -1;
  uint32_t written = 0;
  for (uint32_t i = 0; i < n; i += 4) {
    bool last = i + 4 == n;
    int v[4];
    for (int k = 0; k < 4; ++k) {
      unsigned char c = static_cast<unsigned char>(src[i + k]);
      if (c == '=' && last && k >= 4 - static_cast<int>(padding)) {
        v[k] = 0;
      } else {
        v[k] = Base64Value(c);
        if (v[k] < 0) return -1;
      }
    }
    uint32_t word = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    if (last && padding == 2 && (word & 0xFFFF) != 0) return -1;
    if (last && padding == 1 && (word & 0xFF) != 0) return -1;
    uint32_t bytes = last ? 3 - padding : 3;
    uint8_t group[3] = {static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8),
                        static_cast<uint8_t>(word)};
    for (uint32_t k = 0; k < bytes; ++k) dst[written++] = group[k];
  }
  return static_cast<int>(written);
}

int EUrlEncode(char* dst, uint32_t capacity, const char* src) {
  if (dst == nullptr || capacity == 0) return -1;
  static const char kHex[] = "0123456789ABCDEF";
  uint32_t used = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(src ? src : ""); *p;
       ++p) {
    unsigned char c = *p;
    bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                std::strchr("!'()*-._~", c) != nullptr;
    uint32_t size = (kept || c == ' ') ? 1 : 3;
    if (used + size + 1 > capacity || used + size > INT_MAX) {
      dst[0] = '\0';
      return -1;
    }
    if (c == ' ') {
      dst[used++] = '+';
    } else if (kept) {
      dst[used++] = static_cast<char>(c);
    } else {
      dst[used++] = '%';
      dst[used++] = kHex[c >> 4];
      dst[used++] = kHex[c & 15];
    }
  }
  dst[used] = '\0';
  return static_cast<int>(used);
}
