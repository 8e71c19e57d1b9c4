// Memory blocks of the layer.
#include "platform/memory.h"

#include <algorithm>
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
  if (const size_t mapped = EMemMappedSize(p); mapped != 0) {
    void* moved = EMemAlloc(n);
    if (moved == nullptr) return nullptr;
    EMemCopy(moved, p, static_cast<uint32_t>(std::min<size_t>(mapped, n)));
    EMemKeepBig(p, mapped);
    return moved;
  }
  // realloc(p, 0) may free p and return null, which callers would read as a
  // failure that kept p: never let that happen.
  return std::realloc(p, n == 0 ? 1 : n);
}

void EMemFree(void* p) {
  if (p == nullptr) return;
  if (const size_t mapped = EMemMappedSize(p); mapped != 0) {
    EMemKeepBig(p, mapped);
    return;
  }
#if defined(__GLIBC__)
  // A big block's size, to keep it for the next; malloc_usable_size answers
  // for any malloc block, whoever took it.
  EMemKeepBig(p, malloc_usable_size(p));
#else
  std::free(p);
#endif
}

void EMemCopy(void* dst, const void* src, uint32_t n) {
  if (n != 0) std::memmove(dst, src, n);
}
