// Memory blocks and the pool of big ones.
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/big_blocks.h"
#include "platform/sanitizer.h"

namespace {

TEST(MemoryBlocks, ZeroSizesStayValid) {
  void* p = EMemAlloc(0);
  ASSERT_NE(p, nullptr);
  p = EMemResize(p, 0);
  ASSERT_NE(p, nullptr) << "a shrink to nothing must not read as a failure";
  p = EMemResize(p, 16);
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "0123456789abcdef", 16);
  EMemCopy(static_cast<char*>(p) + 2, p, 8);  // overlapping
  EXPECT_EQ(std::string(static_cast<char*>(p), 16), "0101234567abcdef");
  EMemFree(p);
  EMemFree(nullptr);
}

// A kept block serves a request it holds, and not one less than half its
// size (a small picture would pin a screen's memory); a small request is
// never served from the kept blocks. The sizes are odd ones, above the
// screen-sized blocks other tests of the process leave kept.
TEST(MemoryBlocks, BigBlocksAreKeptForRequestsTheyFit) {
  constexpr size_t kBig = (size_t{3} << 20) + 777;
  size_t size = 0;
  void* block = EMemTakeBig(kBig, &size);
  ASSERT_NE(block, nullptr);
  ASSERT_GE(size, kBig) << "a fresh block";
  const size_t fresh = size;
  std::memset(block, 0x5A, kBig);
  EMemKeepBig(block, size);
  EXPECT_EQ(EMemTakeBig(16, &size), nullptr);
  void* small = EMemTakeBig(kBig / 2 - 4096, &size);
  EXPECT_NE(small, block);
  EMemKeepBig(small, size);
  size_t again = 0;
  void* fits = EMemTakeBig(kBig - 4096, &again);
  EXPECT_EQ(fits, block);
  EXPECT_EQ(again, fresh) << "the block's whole size goes with it";
  EMemFree(fits);
#if defined(__GLIBC__)
  void* viaAlloc = EMemAlloc(static_cast<uint32_t>(kBig));
  EXPECT_EQ(viaAlloc, block) << "EMemFree keeps a big block for EMemAlloc";
  EMemFree(viaAlloc);
#endif
}

// Blocks of a megabyte and more are mapped on their own: EMemFree and
// EMemResize must know them from malloc's (free or realloc on one would
// corrupt the heap), and a block given back must free its addresses for the
// next (far more than the reserved range is taken and given back here).
TEST(MemoryBlocks, MappedBlocksGoBackThroughThePoolOnly) {
  EXPECT_EQ(EMemMappedSize(nullptr), 0u);
  void* small = EMemAlloc(4096);
  EXPECT_EQ(EMemMappedSize(small), 0u);
  EMemFree(small);

  constexpr uint32_t kScreen = 480 * 800 * 4 + 51;  // an odd size no other test keeps
  auto* block = static_cast<uint8_t*>(EMemAlloc(kScreen));
  ASSERT_NE(block, nullptr);
  const size_t mapped = EMemMappedSize(block);
  if (mapped == 0) GTEST_SKIP() << "no block was mapped here (huge pages off, or no address range to reserve)";
  EXPECT_GE(mapped, kScreen);
  EXPECT_EQ(EMemMappedSize(block + 1), 0u) << "only a block's start is a block";
  std::memset(block, 0x33, kScreen);
  auto* grown = static_cast<uint8_t*>(EMemResize(block, kScreen * 2));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown[0], 0x33);
  EXPECT_EQ(grown[kScreen - 1], 0x33) << "the bytes move with the block";
  auto* shrunk = static_cast<uint8_t*>(EMemResize(grown, 100));
  ASSERT_NE(shrunk, nullptr);
  EXPECT_EQ(shrunk[99], 0x33);
  EXPECT_EQ(EMemMappedSize(shrunk), 0u);
  EMemFree(shrunk);

  // Too big to keep: each goes back to the system at once.
  constexpr size_t kHuge = size_t{40} << 20;
  for (int i = 0; i < 20; ++i) {
    size_t size = 0;
    void* huge = EMemTakeBig(kHuge, &size);
    ASSERT_NE(huge, nullptr);
    EXPECT_NE(EMemMappedSize(huge), 0u) << "round " << i << ": the range ran out, blocks were not given back";
    static_cast<uint8_t*>(huge)[kHuge - 1] = 1;
    EMemKeepBig(huge, size);
  }
}

#ifdef TOVALI_ADDRESS_SANITIZER
// A kept block is no one's: a write through the pointer of the surface that
// freed it is caught as a write into freed memory, not hidden by the keeping.
TEST(MemoryBlocksDeathTest, AWriteIntoAKeptBlockIsReported) {
  constexpr size_t kBig = (size_t{9} << 20) + 333;  // fits no other test's request
  size_t size = 0;
  auto* block = static_cast<volatile uint8_t*>(EMemTakeBig(kBig, &size));
  ASSERT_NE(block, nullptr);
  EMemKeepBig(const_cast<uint8_t*>(block), size);
  EXPECT_DEATH(block[kBig / 2] = 1, "use-after-poison");
  size_t again = 0;
  void* back = EMemTakeBig(kBig, &again);
  EXPECT_EQ(back, const_cast<uint8_t*>(block));
  static_cast<uint8_t*>(back)[kBig / 2] = 1;  // taken again: the owner's to write
  EMemFree(back);
}
#endif

}  // namespace

