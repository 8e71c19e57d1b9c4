// Memory blocks, inflation, checksums and text encodings of the layer.
#include "platform/memory.h"

#include <libdeflate.h>
#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TOVALI_KEPT_BLOCKS_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVALI_KEPT_BLOCKS_POISONED 1
#endif
#endif
#ifdef TOVALI_KEPT_BLOCKS_POISONED
#include <sanitizer/asan_interface.h>
#endif

namespace {

// A kept block is freed memory to whoever held it before: under the address
// sanitizer a read or write through an old pointer is reported as with a
// block given back to the heap.
void Poison(void* block, size_t bytes) {
#ifdef TOVALI_KEPT_BLOCKS_POISONED
  ASAN_POISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}
void Unpoison(void* block, size_t bytes) {
#ifdef TOVALI_KEPT_BLOCKS_POISONED
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

// Smaller blocks stay in glibc's heap, which reuses them anyway; at most a
// few screens' pictures are kept.
constexpr size_t kSmallestKept = size_t{256} << 10;
constexpr size_t kMostKeptBytes = size_t{24} << 20;
constexpr size_t kMostKeptBlocks = 12;

class KeptBlocks {
 public:
  // The smallest kept block of at least `bytes`; one more than twice that
  // stays for an allocation that needs it.
  void* Take(size_t bytes, size_t* size) {
    std::lock_guard<std::mutex> hold(lock_);
    size_t best = blocks_.size();
    for (size_t i = 0; i < blocks_.size(); ++i) {
      const size_t have = blocks_[i].bytes;
      if (have >= bytes && have / 2 <= bytes && (best == blocks_.size() || have < blocks_[best].bytes)) best = i;
    }
    if (best == blocks_.size()) return nullptr;
    void* block = blocks_[best].block;
    *size = blocks_[best].bytes;
    total_ -= *size;
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(best));
    Unpoison(block, *size);
    return block;
  }

  void Keep(void* block, size_t bytes) {
    std::vector<void*> released;
    {
      std::lock_guard<std::mutex> hold(lock_);
      while (!blocks_.empty() && (blocks_.size() >= kMostKeptBlocks || total_ + bytes > kMostKeptBytes)) {
        Unpoison(blocks_.front().block, blocks_.front().bytes);
        released.push_back(blocks_.front().block);
        total_ -= blocks_.front().bytes;
        blocks_.erase(blocks_.begin());
      }
      blocks_.push_back({block, bytes});
      total_ += bytes;
      Poison(block, bytes);
    }
    for (void* old : released) std::free(old);
  }

 private:
  struct Block {
    void* block;
    size_t bytes;
  };
  std::mutex lock_;
  std::vector<Block> blocks_;
  size_t total_ = 0;
};

// Never destroyed: a surface may be freed while the process's statics go.
KeptBlocks& Kept() {
  static KeptBlocks* kept = new KeptBlocks;
  return *kept;
}

// From Linux 5.14's <linux/mman.h>, which older C libraries' headers lack.
constexpr int kPopulateWrite = 23;

// Faults a fresh block's pages in with one request instead of a trap per
// page at its first write: the kernel still zeroes each page, in about half
// the time. Advice only: an older kernel leaves the pages to their first
// write.
void Populate(void* block, size_t bytes) {
#if defined(__linux__)
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
  const uintptr_t last = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, kPopulateWrite);
#else
  (void)block;
  (void)bytes;
#endif
}

}  // namespace

void* EMemTakeBig(size_t n, size_t* size) {
  if (n < kSmallestKept || size == nullptr) return nullptr;
  if (void* kept = Kept().Take(n, size)) return kept;
  void* fresh = std::malloc(n);
  if (fresh == nullptr) return nullptr;
  Populate(fresh, n);
  *size = n;
  return fresh;
}

void EMemKeepBig(void* p, size_t size) {
  if (p == nullptr) return;
  if (size < kSmallestKept || size > kMostKeptBytes) {
    std::free(p);
    return;
  }
  Kept().Keep(p, size);
}

void* EMemAlloc(uint32_t n) {
  size_t size = 0;
  if (void* big = EMemTakeBig(n, &size)) return big;
  return std::malloc(n == 0 ? 1 : n);
}

void* EMemResize(void* p, uint32_t n) {
  // realloc(p, 0) may free p and return null, which callers would read as a
  // failure that kept p: never let that happen.
  return std::realloc(p, n == 0 ? 1 : n);
}

void EMemFree(void* p) {
#if defined(__GLIBC__)
  // A big block's size, to keep it for the next; malloc_usable_size answers
  // for any malloc block, whoever took it.
  if (p != nullptr) {
    EMemKeepBig(p, malloc_usable_size(p));
    return;
  }
#endif
  std::free(p);
}

void EMemCopy(void* dst, const void* src, uint32_t n) {
  if (n != 0) std::memmove(dst, src, n);
}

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
#ifdef TOVALI_KEPT_BLOCKS_POISONED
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
  // arrives in pieces, such as libpng's streams).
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
  return static_cast<uint32_t>(crc32(start, static_cast<const Bytef*>(p), n));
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

int EUtf16Copy(EChar16* dst, const EChar16* src, uint32_t capacity) {
  if (dst == nullptr || capacity == 0) return 0;
  uint32_t i = 0;
  if (src != nullptr) {
    for (; i + 1 < capacity && src[i] != 0; ++i) dst[i] = src[i];
  }
  dst[i] = 0;
  return static_cast<int>(i);
}

uint32_t EUtf16Length(const EChar16* text) {
  uint32_t n = 0;
  if (text != nullptr) {
    while (text[n] != 0) ++n;
  }
  return n;
}

bool EUtf16ToUtf8(std::u16string_view in, std::string* out) {
  out->clear();
  out->reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    uint32_t c = in[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) return false;
      c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    if (c < 0x80) {
      out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (c >> 6)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (c >> 12)));
      out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (c >> 18)));
      out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return true;
}

bool EUtf8ToUtf16(std::string_view in, std::u16string* out) {
  out->clear();
  out->reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    uint8_t b = static_cast<uint8_t>(in[i]);
    uint32_t c;
    size_t extra;
    uint32_t least;
    if (b < 0x80) {
      c = b;
      extra = 0;
      least = 0;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
      least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
      least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
      least = 0x10000;
    } else {
      return false;
    }
    if (extra > in.size() - i - 1) return false;  // sequence cut off at the end
    for (size_t k = 1; k <= extra; ++k) {
      uint8_t next = static_cast<uint8_t>(in[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c >= 0x10000) {
      c -= 0x10000;
      out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(c));
    }
    i += extra + 1;
  }
  return true;
}
