// UTF-16 texts and their conversions.
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf16Copy, CutsAndAlwaysTerminates) {
  EChar16 buf[6];
  // Capacity 6 includes the terminator, so the six-unit source keeps five units and the call
  // returns the five it copied.
  EXPECT_EQ(EUtf16Copy(buf, u"Tovali", 6), 5);
  EXPECT_EQ(std::u16string(buf), u"Toval");
  EXPECT_EQ(EUtf16Copy(buf, u"ab", 6), 2);
  EXPECT_EQ(std::u16string(buf), u"ab");
  // A null source copies nothing but still leaves an empty, terminated string.
  EXPECT_EQ(EUtf16Copy(buf, nullptr, 6), 0);
  EXPECT_EQ(buf[0], 0);
  buf[0] = u'x';
  // With capacity 0 there is no room even for the terminator, so the buffer must stay exactly as
  // it was.
  EXPECT_EQ(EUtf16Copy(buf, u"ab", 0), 0);
  EXPECT_EQ(buf[0], u'x') << "capacity 0 writes nothing";
  // Capacity 1 holds only the terminator, so nothing is copied yet buf[0] becomes 0.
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
  // Each pair must convert both ways; the supplementary character checks that a surrogate pair
  // becomes one four-byte sequence and back.
  for (const Good& g : good) {
    std::string utf8;
    std::u16string wide;
    ASSERT_TRUE(EUtf16ToUtf8(g.wide, &utf8));
    EXPECT_EQ(utf8, g.utf8);
    ASSERT_TRUE(EUtf8ToUtf16(g.utf8, &wide)) << g.utf8;
    EXPECT_EQ(wide, g.wide);
  }
  std::string out8;
  // Any unpaired surrogate fails, whether it stands alone, sits between other units or is followed
  // by another high surrogate.
  for (std::u16string bad : {std::u16string(1, u'\xD800'), std::u16string(1, u'\xDC00'),
                             std::u16string(u"a") + u'\xD800' + u"b", std::u16string(2, u'\xD800')}) {
    EXPECT_FALSE(EUtf16ToUtf8(bad, &out8));
  }
  std::u16string out16;
  // Truncated sequences, stray continuation bytes and forms that strict UTF-8 forbids must all
  // make the conversion fail.
  for (const char* bad : {"\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                          "\xF8\x88\x80\x80\x80", "\xE2\x82", "a\xFF"}) {
    EXPECT_FALSE(EUtf8ToUtf16(bad, &out16)) << testing::PrintToString(std::string(bad));
  }
}

TEST(Utf, CodePointsReadAPairAsOneAndKeepALoneSurrogate) {
  EXPECT_EQ(ECodePointsOfUtf16(u"a\u00e9\U0001F600b"), U"a\u00e9\U0001F600b");
  // Neither surrogate here has its partner next to it, so each passes through as its own code
  // point instead of failing as in the strict converter.
  const char16_t lone[] = {u'x', 0xD83D, u'y', 0xDE00};
  EXPECT_EQ(ECodePointsOfUtf16(std::u16string_view(lone, 4)), (std::u32string{U'x', 0xD83D, U'y', 0xDE00}));
}

}  // namespace
