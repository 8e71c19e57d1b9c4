// The formatter for formats read from data: only conversions it knows, only
// from arguments that were passed and fit; everything else literally.
#include "foundation/checked_format.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/foundation/wide_text.h"

namespace {

using tovali::test::Text;

// Each case gets the arguments -42 and 7u. %u shows -42 as the 32-bit unsigned 4294967254. %05d
// puts the sign before the zeros.
TEST(FormatFromData, FillsTheConversionsItKnows) {
  struct Case {
    const wchar_t* format;
    std::wstring expected;
  } cases[] = {
      {L"%d", L"-42"},
      {L"+%d pts", L"+-42 pts"},
      {L"%02d:%02d", L"-42:07"},
      {L"%5d|%-5d|", L"  -42|7    |"},
      {L"%05d", L"-0042"},
      {L"%u %x %X", L"4294967254 7 %X"},  // two arguments: the third stays literal
      {L"%ld and %lu", L"-42 and 7"},
      {L"100%%", L"100%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(FormatFromData(c.format, {-42, 7u})), c.expected) << Text(CString(c.format));
  }
  EXPECT_EQ(Text(FormatFromData(L"%x/%X", {255, 255})), L"ff/FF");
  // A '+' flag, a space flag and precision 3 each work on their own: +5, " 5" and 005.
  EXPECT_EQ(Text(FormatFromData(L"%+d % d %.3d", {5, 5, 5})), L"+5  5 005");
}

TEST(FormatFromData, Texts) {
  CString name(L"Ann");
  EXPECT_EQ(Text(FormatFromData(L"Hi %ls, you scored %d", {name, 12})), L"Hi Ann, you scored 12");
  EXPECT_EQ(Text(FormatFromData(L"[%s]", {L"plain"})), L"[plain]");
  // Precision 2 keeps "ab" and width 6 pads it on the left.
  EXPECT_EQ(Text(FormatFromData(L"[%6.2ls]", {L"abcdef"})), L"[    ab]");
  EXPECT_EQ(Text(FormatFromData(L"%ls", {static_cast<const wchar_t*>(nullptr)})), L"(null)");
}

TEST(FormatFromData, AnythingUnsafeOrUnmatchedStaysLiteral) {
  struct Case {
    const char* why;
    const wchar_t* format;
    std::wstring expected;
  } cases[] = {
      {"%n never writes", L"a%nb", L"a%nb"},
      {"pointers are not shown", L"%p", L"%p"},
      {"floats are not read", L"%f", L"%f"},
      {"more conversions than arguments", L"%d %d %d", L"1 %d %d"},
      {"a number where text is wanted", L"%ls", L"%ls"},
      {"text where a number is wanted", L"%d", L"%d"},
      {"huge widths are not filled", L"%999999999d", L"%999999999d"},
      {"a trailing percent", L"50%", L"50%"},
      {"star widths are not read", L"%*d", L"%*d"},
  };
  for (const Case& c : cases) {
    // Only the plain "%d" case gets a text argument, to test the type mismatch. Every other case
    // gets the int 1.
    CFormatArg arg = std::wstring(c.format) == L"%d" ? CFormatArg(L"text") : CFormatArg(1);
    EXPECT_EQ(Text(FormatFromData(c.format, {arg})), c.expected) << c.why;
  }
  // After a literal conversion the next one still takes the next argument.
  EXPECT_EQ(Text(FormatFromData(L"%ls=%d", {3})), L"%ls=3");
}

TEST(FormatFromData, NullFormatAndRuntimeLists) {
  CString out(L"old");
  // A null format empties the output and still answers 1.
  EXPECT_EQ(FormatFromData(out, nullptr, {1}), 1);
  EXPECT_TRUE(out.IsEmpty());
  const CFormatArg args[] = {1, 2, 3};
  EXPECT_EQ(FormatFromData(out, L"%d-%d-%d", args, 3), 1);
  EXPECT_EQ(Text(out), L"1-2-3");
  // The count limits which arguments may be used, so with 1 only the first %d is filled.
  EXPECT_EQ(FormatFromData(out, L"%d-%d-%d", args, 1), 1);
  EXPECT_EQ(Text(out), L"1-%d-%d");
}

}  // namespace
