// Memory blocks, inflation, checksums and encodings.
#include "platform/memory.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Deflate(const std::string& text, bool raw) {
  z_stream s{};
  deflateInit2(&s, 9, Z_DEFLATED, raw ? -MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(deflateBound(&s, text.size()));
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  s.avail_in = static_cast<uInt>(text.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

std::string Sample() {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i * 7919 % 1000) + "\n";
  return text;
}

TEST(Uncompress, InflatesWholeStreamsWithinTheCapacity) {
  std::string text = Sample();
  for (bool raw : {false, true}) {
    std::vector<uint8_t> packed = Deflate(text, raw);
    for (uint32_t capacity : {static_cast<uint32_t>(text.size()), static_cast<uint32_t>(text.size() + 1000)}) {
      std::vector<char> out(capacity);
      uint32_t length = capacity;
      ASSERT_EQ(EUncompress(out.data(), &length, packed.data(), static_cast<uint32_t>(packed.size()),
                            raw ? EUNCOMPRESS_RAW : 0),
                0)
          << raw << " " << capacity;
      EXPECT_EQ(length, text.size()) << "bytes produced, not the capacity";
      EXPECT_EQ(std::string(out.data(), length), text);
    }
  }
}

TEST(Uncompress, RefusesBadStreamsAndSmallBuffers) {
  std::string text = Sample();
  std::vector<uint8_t> packed = Deflate(text, false);
  std::vector<uint8_t> corrupt = packed;
  corrupt[packed.size() / 2] ^= 0x55;
  std::vector<uint8_t> badChecksum = packed;
  badChecksum.back() ^= 1;
  std::vector<uint8_t> badHeader = packed;
  badHeader[0] = 0x00;
  struct Case {
    const char* what;
    std::vector<uint8_t> input;
    uint32_t capacity;
    uint32_t flags;
  } cases[] = {
      {"buffer one byte short", packed, static_cast<uint32_t>(text.size() - 1), 0},
      {"truncated stream", std::vector<uint8_t>(packed.begin(), packed.end() - 5), 100000, 0},
      {"only the header", std::vector<uint8_t>(packed.begin(), packed.begin() + 2), 100000, 0},
      {"corrupt data", corrupt, 100000, 0},
      {"wrong checksum", badChecksum, 100000, 0},
      {"bad header", badHeader, 100000, 0},
      {"zlib stream read as raw", packed, 100000, EUNCOMPRESS_RAW},
      {"empty input", {}, 100000, 0},
      {"zero capacity", packed, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(c.capacity + 1);
    uint32_t length = c.capacity;
    EXPECT_NE(EUncompress(out.data(), &length, c.input.data(), static_cast<uint32_t>(c.input.size()), c.flags), 0)
        << c.what;
  }
  uint32_t length = 10;
  EXPECT_NE(EUncompress(nullptr, &length, packed.data(), static_cast<uint32_t>(packed.size()), 0), 0);
  EXPECT_NE(EUncompress(nullptr, nullptr, packed.data(), static_cast<uint32_t>(packed.size()), 0), 0);
}

TEST(Crc32, MatchesTheStandardCheckValue) {
  const char* text = "123456789";
  EXPECT_EQ(ECrc32(text, 9), 0xCBF43926u);
  EXPECT_EQ(ECrc32(text + 4, 5, ECrc32(text, 4)), 0xCBF43926u) << "continued";
  EXPECT_EQ(ECrc32(nullptr, 0), 0u);
  EXPECT_EQ(ECrc32("", 0, 1234), 1234u);
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  struct Case {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
               {"KestroTQ2:p\xE4ss\xFF", "S2VzdHJvVFEyOnDkc3P/"}};
  for (const Case& c : cases) {
    uint32_t n = static_cast<uint32_t>(std::strlen(c.plain));
    uint32_t m = static_cast<uint32_t>(std::strlen(c.encoded));
    char text[64];
    EXPECT_EQ(EBase64Encode(text, m + 1, c.plain, n), static_cast<int>(m)) << c.plain;
    EXPECT_STREQ(text, c.encoded);
    EXPECT_EQ(EBase64Encode(text, m, c.plain, n), -1) << "no room for the terminator";
    uint8_t bytes[64];
    ASSERT_EQ(EBase64Decode(bytes, n, c.encoded, m), static_cast<int>(n)) << c.encoded;
    EXPECT_EQ(std::memcmp(bytes, c.plain, n), 0);
    if (n > 0) {
      EXPECT_EQ(EBase64Decode(bytes, n - 1, c.encoded, m), -1) << "too small";
    }
  }
}

TEST(Base64, RefusesTextThatIsNotBase64) {
  for (const char* text : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zh==", "Zm9=", "Zm 9v"}) {
    uint8_t out[16];
    EXPECT_EQ(EBase64Decode(out, sizeof out, text, static_cast<uint32_t>(std::strlen(text))), -1) << text;
  }
}

TEST(UrlEncode, EncodesFormValues) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"AZaz09", "AZaz09"},
      {"!'()*-._~", "!'()*-._~"},
      {"a b", "a+b"},
      {"a+b&c=d/e?", "a%2Bb%26c%3Dd%2Fe%3F"},
      {"\xC3\xA9\n%", "%C3%A9%0A%25"},
  };
  for (const Case& c : cases) {
    char buf[64];
    int n = EUrlEncode(buf, sizeof buf, c.in);
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.out))) << c.in;
    EXPECT_STREQ(buf, c.out);
    // Exactly enough room works; one byte less refuses and leaves "".
    EXPECT_EQ(EUrlEncode(buf, static_cast<uint32_t>(n + 1), c.in), n);
    if (n > 0) {
      EXPECT_EQ(EUrlEncode(buf, static_cast<uint32_t>(n), c.in), -1);
      EXPECT_STREQ(buf, "");
    }
  }
  EXPECT_EQ(EUrlEncode(nullptr, 10, "a"), -1);
}

TEST(Utf16Copy, CutsAndAlwaysTerminates) {
  EChar16 buf[6];
  EXPECT_EQ(EUtf16Copy(buf, u"Tovali", 6), 5);
  EXPECT_EQ(std::u16string(buf), u"Toval");
  EXPECT_EQ(EUtf16Copy(buf, u"ab", 6), 2);
  EXPECT_EQ(std::u16string(buf), u"ab");
  EXPECT_EQ(EUtf16Copy(buf, nullptr, 6), 0);
  EXPECT_EQ(buf[0], 0);
  buf[0] = u'x';
  EXPECT_EQ(EUtf16Copy(buf, u"ab", 0), 0);
  EXPECT_EQ(buf[0], u'x') << "capacity 0 writes nothing";
  EXPECT_EQ(EUtf16Copy(buf, u"ab", 1), 0);
  EXPECT_EQ(buf[0], 0);
}

TEST(Utf, ConvertsStrictlyBothWays) {
  struct Good {
    std::u16string wide;
    std::string utf8;
  } good[] = {
      {u"", ""},
      {u"abc", "abc"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
  };
  for (const Good& g : good) {
    std::string utf8;
    std::u16string wide;
    ASSERT_TRUE(EUtf16ToUtf8(g.wide, &utf8));
    EXPECT_EQ(utf8, g.utf8);
    ASSERT_TRUE(EUtf8ToUtf16(g.utf8, &wide)) << g.utf8;
    EXPECT_EQ(wide, g.wide);
  }
  std::string out8;
  for (std::u16string bad : {std::u16string(1, u'\xD800'), std::u16string(1, u'\xDC00'),
                             std::u16string(u"a") + u'\xD800' + u"b", std::u16string(2, u'\xD800')}) {
    EXPECT_FALSE(EUtf16ToUtf8(bad, &out8));
  }
  std::u16string out16;
  for (const char* bad : {"\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                          "\xF8\x88\x80\x80\x80", "\xE2\x82", "a\xFF"}) {
    EXPECT_FALSE(EUtf8ToUtf16(bad, &out16)) << testing::PrintToString(std::string(bad));
  }
}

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
  ASSERT_EQ(size, kBig) << "a fresh block";
  std::memset(block, 0x5A, kBig);
  EMemKeepBig(block, size);
  EXPECT_EQ(EMemTakeBig(16, &size), nullptr);
  void* small = EMemTakeBig(kBig / 2 - 4096, &size);
  EXPECT_NE(small, block);
  EMemKeepBig(small, size);
  size_t again = 0;
  void* fits = EMemTakeBig(kBig - 4096, &again);
  EXPECT_EQ(fits, block);
  EXPECT_EQ(again, kBig) << "the block's whole size goes with it";
  EMemFree(fits);
#if defined(__GLIBC__)
  void* viaAlloc = EMemAlloc(static_cast<uint32_t>(kBig));
  EXPECT_EQ(viaAlloc, block) << "EMemFree keeps a big block for EMemAlloc";
  EMemFree(viaAlloc);
#endif
}

#if defined(__SANITIZE_ADDRESS__)
#define TOVALI_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVALI_TEST_ASAN 1
#endif
#endif
#ifdef TOVALI_TEST_ASAN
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
