// iconv wrapper of the foundation: output grown as needed, so no caller has
// to guess the room a conversion takes. Opening a conversion descriptor costs
// far more than converting a short text (the module lookup and its tables),
// and texts are converted by the thousand (a top list, a profile written out),
// so each thread keeps the few descriptors it has used, reset before each use.
#include "foundation/text_codec.h"

#include <errno.h>
#include <iconv.h>
#include <langinfo.h>

#include <cstdint>
#include <cstring>

namespace foundation_detail {

std::string LocaleCodeSet() {
  const char* set = nl_langinfo(CODESET);
  if (!set || !*set || std::strcmp(set, "ANSI_X3.4-1968") == 0 || std::strcmp(set, "ASCII") == 0) {
    return "UTF-8";
  }
  return set;
}

namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

class DescriptorCache {
 public:
  ~DescriptorCache() {
    for (Entry& entry : entries_) {
      if (entry.cd != kNoDescriptor) iconv_close(entry.cd);
    }
  }

  // A descriptor from `from` to `to` in its initial state; kNoDescriptor
  // when iconv knows no such conversion.
  iconv_t Get(const char* to, const char* from) {
    for (Entry& entry : entries_) {
      if (entry.cd != kNoDescriptor && entry.to == to && entry.from == from) {
        iconv(entry.cd, nullptr, nullptr, nullptr, nullptr);
        return entry.cd;
      }
    }
    iconv_t cd = iconv_open(to, from);
    if (cd == kNoDescriptor) return cd;
    Entry& slot = entries_[next_];
    next_ = (next_ + 1) % kEntries;
    if (slot.cd != kNoDescriptor) iconv_close(slot.cd);
    slot = Entry{to, from, cd};
    return cd;
  }

 private:
  static constexpr size_t kEntries = 6;
  struct Entry {
    std::string to, from;
    iconv_t cd = kNoDescriptor;
  };
  Entry entries_[kEntries];
  size_t next_ = 0;
};

// Wide text to UTF-8, how every text is written into the game's files, done
// here as iconv does it: stops at a surrogate, a value beyond Unicode or a
// cut-off last character, keeping what came before.
bool Utf32LeToUtf8(const void* in, size_t inBytes, std::string* out) {
  const auto* p = static_cast<const unsigned char*>(in);
  const size_t count = inBytes / 4;
  out->reserve(out->size() + count);
  for (size_t i = 0; i < count; ++i, p += 4) {
    const uint32_t c = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    if (c < 0x80) {
      out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (c >> 6)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return false;
    } else if (c < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (c >> 12)));
      out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c <= 0x10FFFF) {
      out->push_back(static_cast<char>(0xF0 | (c >> 18)));
      out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      return false;
    }
  }
  return inBytes % 4 == 0;
}

}  // namespace

bool IconvConvert(const char* to, const char* from, const void* in, size_t inBytes,
                  std::string* out) {
  if (inBytes == 0) return true;
  if (std::strcmp(to, "UTF-8") == 0 && std::strcmp(from, "UTF-32LE") == 0) return Utf32LeToUtf8(in, inBytes, out);
  thread_local DescriptorCache cache;
  iconv_t cd = cache.Get(to, from);
  if (cd == kNoDescriptor) return false;
  char* src = const_cast<char*>(static_cast<const char*>(in));
  size_t srcLeft = inBytes;
  char chunk[1024];
  bool complete = true;
  while (srcLeft > 0) {
    char* dst = chunk;
    size_t dstLeft = sizeof(chunk);
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out->append(chunk, sizeof(chunk) - dstLeft);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      complete = false;
      break;
    }
  }
  if (complete) {
    // Flush any shift state of stateful encodings.
    char* dst = chunk;
    size_t dstLeft = sizeof(chunk);
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out->append(chunk, sizeof(chunk) - dstLeft);
  }
  return complete;
}

}  // namespace foundation_detail
