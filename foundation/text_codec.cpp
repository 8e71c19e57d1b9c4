// iconv wrapper of the foundation: one conversion descriptor per call, output
// grown as needed, so no caller has to guess the room a conversion takes.
#include "foundation/text_codec.h"

#include <errno.h>
#include <iconv.h>
#include <langinfo.h>

#include <cstring>

namespace foundation_detail {

std::string LocaleCodeSet() {
  const char* set = nl_langinfo(CODESET);
  if (!set || !*set || std::strcmp(set, "ANSI_X3.4-1968") == 0 || std::strcmp(set, "ASCII") == 0) {
    return "UTF-8";
  }
  return set;
}

bool IconvConvert(const char* to, const char* from, const void* in, size_t inBytes,
                  std::string* out) {
  if (inBytes == 0) return true;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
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
  iconv_close(cd);
  return complete;
}

}  // namespace foundation_detail
