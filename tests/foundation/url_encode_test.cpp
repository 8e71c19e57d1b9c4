// Percent-encoding of certificate link values.
#include "foundation/url_encode.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/foundation/wide_text.h"

namespace {

using tovali::test::Text;

// Reserved and unsafe ASCII becomes % plus two upper-case hex digits, and ~ is encoded. Letters,
// digits, "_-." and "'()*" pass unchanged. A wide character keeps only its low byte, so U+0141
// becomes plain 'A', which needs no escape.
TEST(CURLEncode, EncodeTable) {
  struct Case {
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {L"John Smith", L"John%20Smith"},
      {L"a+b=c", L"a%2Bb%3Dc"},
      {L"100%", L"100%25"},
      {L"x~y", L"x%7Ey"},
      {L"A_b-c.d", L"A_b-c.d"},
      {L"'()*", L"'()*"},
      {L"\u00E9", L"%E9"},
      {L"\u0141", L"A"},  // low byte 0x41
      {L"\"<>\\^[]`$,@:;/!#?&{|}", L"%22%3C%3E%5C%5E%5B%5D%60%24%2C%40%3A%3B%2F%21%23%3F%26%7B%7C%7D"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(CURLEncode::Encode(CString(c.text))), c.expected);

  // A zero character inside the text is encoded too.
  CString withZero;
  // An explicit length of 3 keeps the embedded zero, which a constructor reading a zero-terminated
  // string would stop at.
  CString::ConcatBuffers(withZero, 3, L"a\0b", 0, nullptr);
  EXPECT_EQ(Text(CURLEncode::Encode(withZero)), L"a%00b");
}

// ToBase pads to at least two digits (10 → "0A", 0 → "00") but does not cut longer results (300 →
// "12C", 5 in base 2 → "101").
TEST(CURLEncode, ToBaseAndIsUnsafe) {
  EXPECT_EQ(Text(CURLEncode::ToBase(10, 16)), L"0A");
  EXPECT_EQ(Text(CURLEncode::ToBase(255, 16)), L"FF");
  EXPECT_EQ(Text(CURLEncode::ToBase(0, 16)), L"00");
  EXPECT_EQ(Text(CURLEncode::ToBase(300, 16)), L"12C");
  EXPECT_EQ(Text(CURLEncode::ToBase(5, 2)), L"101");
  EXPECT_EQ(Text(CURLEncode::EncodeChar(7)), L"%07");
  EXPECT_EQ(CURLEncode::IsUnsafe(0), 1);
  EXPECT_EQ(CURLEncode::IsUnsafe(32), 1);
  EXPECT_EQ(CURLEncode::IsUnsafe(33), 1);  // '!' is reserved
  EXPECT_EQ(CURLEncode::IsUnsafe('z'), 0);
  EXPECT_EQ(CURLEncode::IsUnsafe(123), 1);
}

}  // namespace
