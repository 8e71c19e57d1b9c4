// Memory blocks of the layer.
#include "platform/memory.h"

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/big_blocks.h"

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
