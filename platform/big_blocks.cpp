// The pool of big blocks (see big_blocks.h).
#include "platform/big_blocks.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/sanitizer.h"

namespace {

// A kept block is freed memory to whoever held it before: under the address
// sanitizer a read or write through an old pointer is reported as with a
// block given back to the heap.
void Poison(void* block, size_t bytes) {
#ifdef TOVALI_ADDRESS_SANITIZER
  ASAN_POISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}
void Unpoison(void* block, size_t bytes) {
#ifdef TOVALI_ADDRESS_SANITIZER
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
