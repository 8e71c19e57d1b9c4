// Inflation, checksums, Base64 and form encoding.
#include "platform/codecs.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A negative window size makes a raw deflate stream without the zlib header and Adler-32 trailer;
// a buffer of deflateBound bytes lets one Z_FINISH call write it all before it is cut to
// total_out.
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
    // The exact size must suffice and a larger capacity must not change the result; length goes in
    // as the capacity and comes out as the bytes produced.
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
  // Flipped bits in the middle break the deflate data, the last byte belongs to the zlib stream's
  // Adler-32 trailer, and a zero first byte is no valid zlib header.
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
    // One byte more than the capacity told, so even the zero-capacity case passes a buffer that
    // exists.
    std::vector<uint8_t> out(c.capacity + 1);
    uint32_t length = c.capacity;
    EXPECT_NE(EUncompress(out.data(), &length, c.input.data(), static_cast<uint32_t>(c.input.size()), c.flags), 0)
        << c.what;
  }
  uint32_t length = 10;
  // A null output buffer is refused, and so is a null length.
  EXPECT_NE(EUncompress(nullptr, &length, packed.data(), static_cast<uint32_t>(packed.size()), 0), 0);
  EXPECT_NE(EUncompress(nullptr, nullptr, packed.data(), static_cast<uint32_t>(packed.size()), 0), 0);
}

TEST(Crc32, MatchesTheStandardCheckValue) {
  const char* text = "123456789";
  // 0xCBF43926 is the standard CRC-32 check value of these nine digits; passing an earlier CRC as
  // the third argument continues it, so two pieces give the same result as one.
  EXPECT_EQ(ECrc32(text, 9), 0xCBF43926u);
  EXPECT_EQ(ECrc32(text + 4, 5, ECrc32(text, 4)), 0xCBF43926u) << "continued";
  // Empty input returns the starting value unchanged: 0 by default, or the 1234 passed in.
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
    // The encoder needs m + 1 bytes, room for its terminating NUL, and returns the length without
    // it; m bytes alone fail with -1.
    EXPECT_EQ(EBase64Encode(text, m + 1, c.plain, n), static_cast<int>(m)) << c.plain;
    EXPECT_STREQ(text, c.encoded);
    EXPECT_EQ(EBase64Encode(text, m, c.plain, n), -1) << "no room for the terminator";
    uint8_t bytes[64];
    // The decoder needs exactly n bytes and returns how many it wrote.
    ASSERT_EQ(EBase64Decode(bytes, n, c.encoded, m), static_cast<int>(n)) << c.encoded;
    EXPECT_EQ(std::memcmp(bytes, c.plain, n), 0);
    if (n > 0) {
      EXPECT_EQ(EBase64Decode(bytes, n - 1, c.encoded, m), -1) << "too small";
    }
  }
}

TEST(Base64, RefusesTextThatIsNotBase64) {
  // Wrong length, missing or surplus padding, a character outside the alphabet, padding before the
  // end or at the start, nonzero bits under the padding (Zh==, Zm9=) and a space are each refused
  // with -1.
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
    // Letters, digits and !'()*-._~ stay as they are, a space becomes '+', and every other byte,
    // UTF-8 bytes included, becomes % and two uppercase hex digits.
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

}  // namespace
