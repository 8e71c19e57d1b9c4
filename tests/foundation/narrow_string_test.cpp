// Code-page conversion, 8-bit strings and the number and text helpers.
#include "foundation/narrow_string.h"

#include <gtest/gtest.h>

#include "foundation/text_codec.h"

#include <clocale>
#include <cstring>
#include <string>

namespace {

// A null source and a zero length with a non-null source both count as success, leaving length 0
// and a terminating zero unit.
TEST(CStrConv, EmptyOrNullSourceGivesOneZeroUnit) {
  for (const void* source : {static_cast<const void*>(nullptr), static_cast<const void*>(L"x")}) {
    CStrConv c;
    ASSERT_EQ(c.Convert(source, 0, CP_UTF32LE, CP_UTF16LE), 1);
    EXPECT_EQ(c.m_nLength, 0);
    EXPECT_EQ(c.AsUtf16()[0], 0);
  }
}

// Between two single-byte code pages the bytes are copied unchanged.
TEST(CStrConv, TwoEightBitPagesCopyBytes) {
  CStrConv c;
  // Exactly three bytes: the source has no terminator to copy.
  const char source[3] = {'a', 'b', 'c'};
  ASSERT_EQ(c.Convert(source, 3, 1251, 1252), 1);
  EXPECT_EQ(c.m_nLength, 3);
  // Comparing four bytes checks that a zero was appended after the three copied.
  EXPECT_EQ(std::memcmp(c.m_pData, "abc", 4), 0);
}

TEST(CStrConv, WideToUtf16ReservesFromTheInputLength) {
  CStrConv c;
  ASSERT_EQ(c.Convert(L"Test", 4, CP_UTF32LE, CP_UTF16LE), 1);
  EXPECT_EQ(c.m_nLength, 4);
  EXPECT_EQ(std::u16string(c.AsUtf16()), u"Test");
  EXPECT_EQ(c.m_nCapacity, 11);  // 5 units of room and a byte for the terminator
}

TEST(CStrConv, OutputBeyondTheGuessedRoomIsNotCut) {
  // Characters outside the basic plane take two UTF-16 units each: more
  // than the 10 % of slack the room is guessed with.
  std::wstring text(20, L'\U0001F600');
  CStrConv c;
  ASSERT_EQ(c.Convert(text.c_str(), 20, CP_UTF32LE, CP_UTF16LE), 1);
  // Each of the 20 characters becomes a surrogate pair, so 40 units result even though less room
  // was guessed.
  EXPECT_EQ(c.m_nLength, 40);
  EXPECT_EQ(std::u16string(c.AsUtf16()).size(), 40u);

  CStrConv back;
  // Converting back to UTF-32 joins each pair into the original character.
  ASSERT_EQ(back.Convert(c.m_pData, c.m_nLength, CP_UTF16LE, CP_UTF32LE), 1);
  EXPECT_EQ(std::wstring(back.AsWide()), text);
}

TEST(CStrConv, UnconvertibleTextStopsWhereItFailed) {
  CStrConv c;
  // U+4E2D has no byte in code page 1252. The call still returns 1 and keeps the text before that
  // character.
  ASSERT_EQ(c.Convert(L"ab\u4E2Dcd", 5, CP_UTF32LE, 1252), 1);
  EXPECT_STREQ(c.AsChars(), "ab");
}

// Conversion descriptors are kept between calls: each conversion must still
// start from the initial state, whatever the last one on the pair left.
TEST(IconvConvert, EachConversionStartsAfresh) {
  using foundation_detail::IconvConvert;
  std::string first, second;
  ASSERT_TRUE(IconvConvert("UTF-16", "UTF-32LE", L"a", sizeof(wchar_t), &first));
  // The identical second call produces the mark again only if the kept descriptor's state was
  // reset.
  ASSERT_TRUE(IconvConvert("UTF-16", "UTF-32LE", L"a", sizeof(wchar_t), &second));
  EXPECT_EQ(first.size(), 4u) << "a byte-order mark, then the character";
  EXPECT_EQ(second, first) << "every text gets its own mark";
  std::string cut, whole;
  // A failure returns false but keeps the bytes converted before it, here the a before the
  // character that 1252 lacks.
  EXPECT_FALSE(IconvConvert("CP1252", "UTF-32LE", L"a\u4E2D", 2 * sizeof(wchar_t), &cut));
  EXPECT_EQ(cut, "a");
  // The next call on the same pair still succeeds, so the failure left no state behind.
  EXPECT_TRUE(IconvConvert("CP1252", "UTF-32LE", L"bc", 2 * sizeof(wchar_t), &whole));
  EXPECT_EQ(whole, "bc");
  std::string unknown;
  // An encoding name that iconv does not know makes the call return false.
  EXPECT_FALSE(IconvConvert("NO-SUCH-CODE", "UTF-32LE", L"a", sizeof(wchar_t), &unknown));
}

// Wide text to UTF-8 is converted without iconv: it must give what iconv
// gives (reached here by another name of the encoding), stops included.
TEST(IconvConvert, WideToUtf8AgreesWithIconv) {
  using foundation_detail::IconvConvert;
  // Besides plain text and text beyond the basic plane, the inputs hold a lone surrogate 0xD800
  // and 0x110000, which lies above the Unicode range. Both paths must stop at them in the same
  // way.
  const std::u32string texts[] = {U"plain", U"\u00E9t\u00E9 \u4E2D\u6587 \U0001F600", U"a\xD800" U"b", U"a\x110000" U"b"};
  for (const std::u32string& text : texts) {
    std::string ours, theirs;
    const bool whole = IconvConvert("UTF-8", "UTF-32LE", text.data(), text.size() * 4, &ours);
    EXPECT_EQ(whole, IconvConvert("UTF8", "UTF-32LE", text.data(), text.size() * 4, &theirs));
    EXPECT_EQ(ours, theirs);
  }
  std::string cut;
  // Six bytes hold one whole 4-byte character and half of the next, so the call fails and keeps a.
  EXPECT_FALSE(IconvConvert("UTF-8", "UTF-32LE", U"ab", 6, &cut)) << "half a character at the end";
  EXPECT_EQ(cut, "a");
}

// Each page maps to its iconv-style name. A null buffer makes the call return 0, and the default
// page reads as 0.
TEST(CodePages, Names) {
  char name[16];
  struct Case {
    uint32_t page;
    const char* expected;
  } cases[] = {{1251, "CP1251"}, {65001, "UTF-8"}, {CP_UTF16LE, "UTF-16LE"}, {CP_UTF32LE, "UTF-32LE"}};
  for (const Case& c : cases) {
    ASSERT_EQ(GetCodePageName(c.page, name), 1);
    EXPECT_STREQ(name, c.expected);
  }
  EXPECT_EQ(GetCodePageName(1252, nullptr), 0);
  EXPECT_EQ(*GetDefaultCodePage(), 0u);
}

TEST(CAnsiString, RoundTripOfNonAsciiText) {
  struct Case {
    uint32_t page;
    const wchar_t* text;
    const char* bytes;
  } cases[] = {
      {1252, L"Caf\u00E9 \u00C5", "Caf\xE9 \xC5"},
      {65001, L"Caf\u00E9 \u0141", "Caf\xC3\xA9 \xC5\x81"},
      {1251, L"\u041C\u0438\u0440", "\xCC\xE8\xF0"},
  };
  // Each text goes to bytes in its page and back again. In UTF-8 the byte count exceeds the
  // character count: 8 bytes for 6 characters.
  for (const Case& c : cases) {
    CAnsiString s(c.page);
    s.SetWide(CString(c.text));
    EXPECT_STREQ(s.GetText(), c.bytes) << c.page;
    EXPECT_EQ(s.GetLength(), static_cast<int32_t>(std::strlen(c.bytes))) << c.page;
    EXPECT_EQ(std::wstring(s.GetWide()), c.text) << c.page;
  }
}

TEST(CAnsiString, FromCStringKeepsEveryByteOfMultibyteText) {
  // The default page 0 is the locale's encoding (UTF-8 under the C locale):
  // a name with accents needs more bytes than it has characters.
  std::setlocale(LC_ALL, "C");
  // Eight characters become 10 bytes, since the two accented letters take two bytes each.
  CAnsiString s(CString(L"J\u00F6rg \u00C5sa"));
  EXPECT_STREQ(s.GetText(), "J\xC3\xB6rg \xC3\x85sa");
  EXPECT_EQ(s.GetCodePage(), 0u);

  // The extra parentheses make this an object definition; without them the line would declare a
  // function.
  CAnsiString empty((CString()));
  EXPECT_STREQ(empty.GetText(), "");
  EXPECT_EQ(empty.GetLength(), 0);
}

TEST(CAnsiString, SetTextReserveAndFree) {
  CAnsiString s(1252);
  // The count 2 limits the copy to ab even though the source is longer.
  s.SetText("abc", 2);
  EXPECT_STREQ(s.GetText(), "ab");
  EXPECT_EQ(s.m_nCapacity, 4);
  // Reserve grows the buffer to 10 bytes plus one for the terminator and keeps the text.
  ASSERT_EQ(s.Reserve(10), 1);
  EXPECT_STREQ(s.GetText(), "ab");
  EXPECT_EQ(s.m_nCapacity, 11);
  // Calling GetWide first fills the wide buffer, so Free is seen to release both buffers.
  s.GetWide();
  s.Free();
  EXPECT_EQ(s.m_pText, nullptr);
  EXPECT_EQ(s.m_pWide, nullptr);
  EXPECT_EQ(s.m_nLength, 0);
  EXPECT_EQ(s.m_nCapacity, 0);
  // After Free, both getters return empty strings rather than null.
  EXPECT_STREQ(s.GetText(), "");
  EXPECT_EQ(std::wstring(s.GetWide()), L"");
}

TEST(CUtf8String, BothDirections) {
  CUtf8String out(CString(L"\u00E9t\u00E9"));
  EXPECT_STREQ(out.GetText(), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(out.GetCodePage(), CP_UTF8);

  // A length of -1 reads up to the terminating zero.
  CUtf8String in("\xC3\xA9t\xC3\xA9", -1);
  EXPECT_EQ(in.GetCString(), CString(L"\u00E9t\u00E9"));
  // A broken sequence shortens the result instead of failing it.
  CUtf8String broken("ok\xC3", -1);
  EXPECT_EQ(broken.GetCString(), CString(L"ok"));

  // The three bytes E2 82 AC decode to U+20AC.
  EXPECT_EQ(Utf8ToCString("\xE2\x82\xAC 5"), CString(L"\u20AC 5"));
}

// Each byte of a rejected sequence becomes its own U+FFFD, and decoding resumes at the next byte.
// So the overlong C0 AF gives two, the surrogate ED A0 80 gives three, and F4 90 80 80, beyond
// U+10FFFF, gives four.
TEST(NarrowString, ReplacingDecoderKeepsTheTextAfterABadByte) {
  struct Case {
    const char* what;
    std::string bytes;
    const wchar_t* text;
  } cases[] = {
      {"plain and multibyte", "a\xC3\xAB\xE2\x82\xAC\xF0\x9F\x98\x80", L"a\u00EB\u20AC\U0001F600"},
      {"bytes that start nothing", "\xFF\xFE" "Ann;\r\nBob", L"\uFFFD\uFFFD" L"Ann;\r\nBob"},
      {"a sequence cut by the next character", "x\xE2\x82y", L"x\uFFFD\uFFFDy"},
      {"cut at the end", "ok\xC3", L"ok\uFFFD"},
      {"overlong form", "\xC0\xAF!", L"\uFFFD\uFFFD!"},
      {"a surrogate", "\xED\xA0\x80z", L"\uFFFD\uFFFD\uFFFDz"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CString decoded = Utf8ToCStringReplacing(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    EXPECT_EQ(std::wstring(decoded.GetString()), std::wstring(c.text));
  }
  // A null pointer gives an empty string whatever length is passed.
  EXPECT_EQ(Utf8ToCStringReplacing(nullptr, 4).GetLength(), 0);
}

// Only base 10 writes a minus sign; other bases print the 32-bit two's complement. So -10 in base
// 2 ends in 0110, and -1 in base 16 is FFFFFFFF. Base 1 yields an empty string, and 35 in base 36
// is the digit Z.
TEST(NumberText, IntegersInBases) {
  char out[kIntToStrBufferSize];
  struct Case {
    int32_t value;
    int base;
    const char* expected;
  } cases[] = {
      {-10, 10, "-10"},
      {-10, 2, "11111111111111111111111111110110"},
      {-1, 16, "FFFFFFFF"},
      {-2147483647 - 1, 10, "-2147483648"},
      {0, 10, "0"},
      {35, 36, "Z"},
      {5, 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(IntToStr(c.value, out, c.base), c.expected) << c.value << " base " << c.base;
  }
  EXPECT_STREQ(UIntToStr(255, out, 16), "FF");
  EXPECT_STREQ(UIntToStr(4294967295u, out, 10), "4294967295");
  wchar_t wide[kIntToStrBufferSize];
  EXPECT_EQ(std::wstring(IntToWStr(-31, wide, 10)), L"-31");
}

// The precision counts significant digits and stops at 17: 3 gives 0.667, while 30 and 99 both
// give 17 digits.
TEST(NumberText, DoubleToStr) {
  std::setlocale(LC_ALL, "C");
  char out[kDoubleToStrBufferSize];
  EXPECT_STREQ(DoubleToStr(0.5, 30, out), "0.5");
  EXPECT_STREQ(DoubleToStr(0.1, 30, out), "0.10000000000000001");  // precision 17
  EXPECT_STREQ(DoubleToStr(2.0 / 3.0, 3, out), "0.667");
  EXPECT_STREQ(DoubleToStr(-1.2345678901234567e-308, 99, out), "-1.2345678901234567e-308");
}

// Empty or null text gives the default 77, but text without digits, such as abc, gives 0. Leading
// spaces, tabs, carriage returns, line feeds and a sign are skipped, and reading stops at the
// first non-digit, so +8x gives 8.
TEST(NumberText, WStrToInt) {
  struct Case {
    const wchar_t* text;
    int32_t expected;
  } cases[] = {
      {L" -12", -12},      {L"0x1F", 31},   {L"0x1", 0},          {L"abc", 0},
      {L"", 77},           {nullptr, 77},   {L"4294967295", -1},  {L"99999999999", -1},
      {L"-99999999999", 1}, {L"\t\r\n+8x", 8}, {L"0x0xff", 255},   {L"0X1F", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WStrToInt(c.text, 77), c.expected) << (c.text ? std::wstring(c.text).size() : 0);
  }
}

TEST(NumberText, CompareNoCaseAndFindLastInt) {
  EXPECT_EQ(CompareNoCase("Main", "MAIN"), 0);
  EXPECT_LT(CompareNoCase("a", "B"), 0);
  // shell2 shares its prefix with SHELL and is longer, so it compares greater.
  EXPECT_GT(CompareNoCase("shell2", "SHELL"), 0);
  EXPECT_GT(CompareNoCase("\xE9", "a"), 0);  // bytes compare unsigned
  EXPECT_NE(CompareNoCase("\xC9", "\xE9"), 0);  // only A-Z fold

  // The list ends at its 0, and FindLastInt returns the last match before that end. So searching
  // for 4 gives the second 4, and searching for 0 finds nothing.
  const int32_t list[] = {4, 7, 4, 9, 0};
  EXPECT_EQ(FindLastInt(list, 4), &list[2]);
  EXPECT_EQ(FindLastInt(list, 0), nullptr);
  EXPECT_EQ(FindLastInt(list, 5), nullptr);
}

}  // namespace
