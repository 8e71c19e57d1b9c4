// Allocation counting for benchmarks (see allocation_counter.h). Replacing
// malloc as well as operator new matters: efcArray allocates with malloc.
#include "bench/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The C library's own entry points; the replacements below call them, so a counted call never
// reaches its own wrapper again.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);
extern "C" void __libc_free(void* block);

namespace {
// Relaxed ordering is enough: only the running total is read, never ordered against other memory.
std::atomic<uint64_t> g_allocations{0};
}  // namespace

uint64_t tovali::bench::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

// Each call counts one, whatever its size, even when it returns null.
extern "C" void* malloc(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(block, size);
}
void* operator new(size_t size) {
  // A zero-size request asks for one byte, so each new gets a distinct block; going through malloc
  // counts it once, and null becomes std::bad_alloc.
  if (void* block = malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
// Frees are not counted: every delete goes straight to __libc_free.
void operator delete(void* block) noexcept { __libc_free(block); }
void operator delete[](void* block) noexcept { __libc_free(block); }
void operator delete(void* block, size_t) noexcept { __libc_free(block); }
void operator delete[](void* block, size_t) noexcept { __libc_free(block); }
