// The pool of big blocks (see big_blocks.h).
#include "platform/big_blocks.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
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

// Blocks of a megabyte and more (the screen's buffers, a full-screen
// picture) are mapped on their own, in whole 2 MB steps of one reserved
// range, with the advice to back them by huge pages: the kernel then maps
// and zeroes such a block with one fault instead of one per 4 KB page (on a
// virtual machine, where each fault is dear, the start's four such blocks
// cost 6-10 ms less before the first picture). The range is reserved once and
// only its used steps hold memory; a pointer inside it is known as one of
// these blocks without a look-up, so EMemFree tells them from malloc's.
// Whether the kernel backs a mapping advised so by huge pages: its mode
// "always" or "madvise" is chosen, not "never".
bool HugePagesAdvisable() {
  std::FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re");
  if (file == nullptr) return false;
  char text[128] = {};
  const size_t read = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  const std::string_view modes(text, read);
  return modes.find("[always]") != std::string_view::npos || modes.find("[madvise]") != std::string_view::npos;
}

class MappedBlocks {
 public:
  static constexpr size_t kStep = size_t{2} << 20;
  static constexpr size_t kSteps = 128;  // 256 MB of addresses, no memory

  static bool Contains(const void* p) {
    const uintptr_t base = base_.load(std::memory_order_acquire);
    const auto at = reinterpret_cast<uintptr_t>(p);
    return base != 0 && at >= base && at < base + kSteps * kStep;
  }

  // A block of `bytes` rounded up to whole steps (its size in `*size`), or
  // null when the range is full or cannot be had.
  void* Take(size_t bytes, size_t* size) {
#if defined(__linux__)
    const size_t steps = (bytes + kStep - 1) / kStep;
    std::lock_guard<std::mutex> hold(lock_);
    if (closed_ || !Reserve() || steps > kSteps) return nullptr;
    size_t first = kSteps;
    for (size_t i = 0, run = 0; i < kSteps; ++i) {
      run = runs_[i] == 0 && !inside_[i] ? run + 1 : 0;
      if (run == steps) {
        first = i + 1 - steps;
        break;
      }
    }
    if (first == kSteps) return nullptr;
    void* block = reinterpret_cast<void*>(base_.load(std::memory_order_relaxed) + first * kStep);
    if (mmap(block, steps * kStep, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
        MAP_FAILED) {
      // A failed fixed mapping may leave a hole someone else's mapping can
      // take: the range is used no more (blocks then come from malloc).
      closed_ = true;
      return nullptr;
    }
    madvise(block, steps * kStep, MADV_HUGEPAGE);
    runs_[first] = static_cast<uint8_t>(steps);
    for (size_t i = first + 1; i < first + steps; ++i) inside_[i] = true;
    *size = steps * kStep;
    return block;
#else
    (void)bytes;
    (void)size;
    return nullptr;
#endif
  }

  // The size of the block that starts at `p` (0 for any other address).
  size_t SizeOf(const void* p) {
    if (!Contains(p)) return 0;
    std::lock_guard<std::mutex> hold(lock_);
    const size_t step = Step(p);
    return Starts(p, step) ? runs_[step] * kStep : 0;
  }

  // Gives the block's memory back to the system; its steps stay reserved.
  void Give(void* p) {
#if defined(__linux__)
    std::lock_guard<std::mutex> hold(lock_);
    const size_t step = Step(p);
    if (!Starts(p, step)) return;
    const size_t steps = runs_[step];
    // The next block here starts with no marks of this one.
    Unpoison(p, steps * kStep);
    if (mmap(p, steps * kStep, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE, -1, 0) ==
        MAP_FAILED) {
      // The steps may now be a hole another mapping can take: never hand
      // them out again.
      closed_ = true;
      return;
    }
    runs_[step] = 0;
    for (size_t i = step + 1; i < step + steps; ++i) inside_[i] = false;
#else
    (void)p;
#endif
  }

 private:
  static size_t Step(const void* p) {
    return (reinterpret_cast<uintptr_t>(p) - base_.load(std::memory_order_relaxed)) / kStep;
  }
  bool Starts(const void* p, size_t step) const {
    return runs_[step] != 0 && reinterpret_cast<uintptr_t>(p) % kStep == 0;
  }

  // Under the lock. The range is aligned to a step, as a huge page must be.
  bool Reserve() {
#if defined(__linux__)
    if (base_.load(std::memory_order_relaxed) != 0) return true;
    if (reserveFailed_) return false;
    // Without huge pages a mapped block would fault in page by page, where
    // malloc's is populated with one request: then they all come from malloc.
    if (!HugePagesAdvisable()) {
      reserveFailed_ = true;
      return false;
    }
    const size_t span = (kSteps + 1) * kStep;
    void* raw = mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) {
      reserveFailed_ = true;
      return false;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t base = (start + kStep - 1) & ~(kStep - 1);
    if (base > start) munmap(raw, base - start);
    const uintptr_t end = start + span;
    if (end > base + kSteps * kStep) munmap(reinterpret_cast<void*>(base + kSteps * kStep), end - base - kSteps * kStep);
    base_.store(base, std::memory_order_release);
    return true;
#else
    return false;
#endif
  }

  static inline std::atomic<uintptr_t> base_{0};
  std::mutex lock_;
  bool reserveFailed_ = false;
  bool closed_ = false;
  // The number of steps of the block starting at each step (0: none starts
  // there), and which steps lie inside a block after its first.
  uint8_t runs_[kSteps] = {};
  bool inside_[kSteps] = {};
};

// Never destroyed, as the kept blocks: a block may be freed while the
// process's statics go.
MappedBlocks& Mapped() {
  static MappedBlocks* mapped = new MappedBlocks;
  return *mapped;
}

// Blocks this pool hands out at and above this size are mapped (above).
constexpr size_t kSmallestMapped = size_t{1} << 20;

void Release(void* block) {
  if (MappedBlocks::Contains(block)) {
    Mapped().Give(block);
  } else {
    std::free(block);
  }
}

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
    for (void* old : released) Release(old);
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
  // A mapped block is left to fault its huge pages in at its first writes:
  // one fault each, and a block the start only prepares (the trainer's
  // snapshot) costs nothing until it is drawn into. malloc's are populated.
  size_t fresh = n;
  void* block = n >= kSmallestMapped ? Mapped().Take(n, &fresh) : nullptr;
  if (block != nullptr) {
    // What lies past the request is the block's, but a write there in the
    // first use is still an overrun the sanitizer should see.
    Poison(static_cast<char*>(block) + n, fresh - n);
  } else {
    fresh = n;
    block = std::malloc(n);
    if (block == nullptr) return nullptr;
    Populate(block, n);
  }
  *size = fresh;
  return block;
}

size_t EMemMappedSize(const void* p) { return MappedBlocks::Contains(p) ? Mapped().SizeOf(p) : 0; }

void EMemKeepBig(void* p, size_t size) {
  if (p == nullptr) return;
  if (size < kSmallestKept || size > kMostKeptBytes) {
    Release(p);
    return;
  }
  Kept().Keep(p, size);
}
