// CString: sharing and copy-before-write, the text operations, Format and
// Replace, and the conversions kept with a block.
#include "foundation/cstring.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <string>

#include "tests/foundation/wide_text.h"

namespace {

using tovali::test::Text;

// A count of -1 marks the one shared empty block. Every way of making an empty string has to end
// there, without allocating.
TEST(CStringSharing, EmptyValuesAreTheSharedEmptyStringAndNeverAllocate) {
  CString a;
  CString b(static_cast<const wchar_t*>(nullptr));
  CString c(L"");
  CString d(a);
  for (const CString* s : {&a, &b, &c, &d}) {
    EXPECT_TRUE(s->IsSharedEmpty());
    EXPECT_EQ(s->GetString(), GetEmptyString());
    EXPECT_EQ(s->GetRefCount(), -1);
  }
  // Releasing it any number of times changes nothing.
  for (int i = 0; i < 3; ++i) {
    CString e(a);
    e.Empty();
  }
  // After three copies have been emptied, the shared block's count is still -1: releasing it never
  // decrements.
  EXPECT_EQ(GetEmptyStringHeader()->nRefs.load(), -1);
  EXPECT_EQ(GetEmptyString()[0], 0);
  EXPECT_TRUE(CString::Concat(a, c).IsSharedEmpty());
}

TEST(CStringSharing, CopiesShareUntilOneChanges) {
  CString a(L"abc");
  // The copy shares the block, so both pointers are equal and the count is 2.
  CString b(a);
  EXPECT_EQ(a.GetString(), b.GetString());
  EXPECT_EQ(a.GetRefCount(), 2);

  // Append has to give b a block of its own first. Afterwards each block has a count of 1 and a
  // keeps "abc".
  b.Append(L"d");
  EXPECT_EQ(Text(b), L"abcd");
  EXPECT_EQ(Text(a), L"abc");
  EXPECT_EQ(a.GetRefCount(), 1);
  EXPECT_EQ(b.GetRefCount(), 1);
  EXPECT_NE(a.GetString(), b.GetString());
}

TEST(CStringSharing, EveryWritingOperationCopiesASharedBlockFirst) {
  struct Case {
    const char* name;
    void (*change)(CString&);
  };
  const Case cases[] = {
      {"Format", [](CString& s) { s.Format(L"%d", 7); }},
      {"Replace", [](CString& s) { s.Replace(L"b", L"X"); }},
      {"AppendChars", [](CString& s) { s.AppendChars(1, L"z"); }},
      {"SetAt", [](CString& s) { s.SetAt(0, L'Q'); }},
      {"SetLength", [](CString& s) { s.SetLength(1); }},
      {"GetBuffer", [](CString& s) { s.GetBuffer()[0] = L'W'; }},
      {"AssignWideText", [](CString& s) { AssignWideText(s, L"xy"); }},
  };
  // Each operation changes only the copy. The original keeping "abc" with a count of 1 shows the
  // copy took a block of its own first.
  for (const Case& c : cases) {
    CString original(L"abc");
    CString copy(original);
    c.change(copy);
    EXPECT_EQ(Text(original), L"abc") << c.name;
    EXPECT_EQ(original.GetRefCount(), 1) << c.name;
  }
}

TEST(CStringSharing, AssignSharesAndSelfAssignmentChangesNothing) {
  CString a(L"hello");
  CString b(L"other");
  b.Assign(a);
  EXPECT_EQ(a.GetString(), b.GetString());
  EXPECT_EQ(a.GetRefCount(), 2);
  // Assigning b to itself must not release the shared block, so a's count stays 2.
  b.Assign(b);
  EXPECT_EQ(Text(b), L"hello");
  EXPECT_EQ(a.GetRefCount(), 2);

  // Assigning the empty string to an unshared block empties it in place.
  CString c(L"xyz");
  // Assigning an empty string to an unshared block must still leave a terminating zero at index 0.
  c.Assign(CString());
  EXPECT_TRUE(c.IsEmpty());
  EXPECT_EQ(c.GetString()[0], 0);
}

TEST(CStringSharing, MovedStringsSurviveARawByteRelocation) {
  // The arrays move elements with memcpy: the block must not care where
  // its handle lives.
  alignas(CString) unsigned char slot[sizeof(CString)];
  {
    CString a(L"moved");
    CString copy(a);
    // Moves the handle byte for byte, the way the arrays move elements. The count does not change.
    std::memcpy(slot, &copy, sizeof(CString));
    new (&copy) CString();  // the old bytes are forgotten
    CString* relocated = reinterpret_cast<CString*>(slot);
    EXPECT_EQ(Text(*relocated), L"moved");
    EXPECT_EQ(a.GetRefCount(), 2);
    relocated->~CString();
    EXPECT_EQ(a.GetRefCount(), 1);
  }
}

TEST(CStringText, ConcatAndAppend) {
  CString a(L"ab");
  CString b(L"cd");
  EXPECT_EQ(Text(CString::Concat(a, b)), L"abcd");
  EXPECT_EQ(Text(CString::ConcatText(a, L"/x.ini")), L"ab/x.ini");
  EXPECT_EQ(Text(CString::ConcatText(a, nullptr)), L"ab");

  CString out(L"keep");
  // Two empty buffers answer 1 and leave the output as it was.
  EXPECT_EQ(CString::ConcatBuffers(out, 0, L"", 0, L""), 1);
  EXPECT_EQ(Text(out), L"keep");
  EXPECT_EQ(CString::ConcatBuffers(out, 2, L"xy", 1, L"z"), 1);
  EXPECT_EQ(Text(out), L"xyz");
  // The combined length would overflow int32, so the call answers 0 and leaves out unchanged.
  EXPECT_EQ(CString::ConcatBuffers(out, 0x7FFFFFFF, L"x", 1, L"y"), 0);  // overflow
  EXPECT_EQ(Text(out), L"xyz");

  CString s;
  s.Append(nullptr);
  EXPECT_TRUE(s.IsSharedEmpty());
  s.Append(L"one");
  s += L' ';
  s += CString(L"two");
  EXPECT_EQ(Text(s), L"one two");
  // A string appended to itself.
  s.Append(s);
  EXPECT_EQ(Text(s), L"one twoone two");
}

TEST(CStringText, AppendInPlaceWhenTheBlockHasRoom) {
  CString s(L"abcdef");
  // Cutting keeps the six-character block, so the three new characters fit inside it.
  s.SetLength(2);
  const wchar_t* before = s.GetString();
  s.AppendChars(3, L"xyz");
  EXPECT_EQ(s.GetString(), before);
  EXPECT_EQ(Text(s), L"abxyz");
  EXPECT_EQ(s.GetString()[5], 0);
}

// A start below 0 moves to 0 without shortening the count, so (-5, 2) gives "ab". A start at or
// past the length gives an empty result. Every empty result is the shared empty string.
TEST(CStringText, MidClampsToTheString) {
  CString s(L"abcdef");
  struct Case {
    int32_t start, count;
    const wchar_t* expected;
  } cases[] = {
      {0, 3, L"abc"}, {2, 100, L"cdef"}, {-5, 2, L"ab"}, {6, 1, L""}, {9, 1, L""}, {1, 0, L""}, {1, -4, L""},
      // At the end: a clamp one too far would take the terminating zero too.
      {0, 6, L"abcdef"}, {0, 7, L"abcdef"}, {4, 2, L"ef"}, {4, 3, L"ef"}, {5, 1, L"f"}, {5, 2, L"f"},
  };
  for (const Case& c : cases) {
    CString m = s.Mid(c.start, c.count);
    EXPECT_EQ(Text(m), std::wstring(c.expected)) << c.start << "," << c.count;
    EXPECT_EQ(m.GetLength(), static_cast<int32_t>(std::wcslen(c.expected))) << c.start << "," << c.count;
    if (m.IsEmpty()) {
      EXPECT_TRUE(m.IsSharedEmpty());
    }
  }
}

// An empty substring is found at any start up to the length, so 3 answers 3. A start past the
// length, a negative start and a null substring all answer -1.
TEST(CStringText, Find) {
  CString s(L"abc");
  struct Case {
    const wchar_t* sub;
    int32_t start;
    int32_t expected;
  } cases[] = {
      {L"", 2, 2},   {L"", 3, 3},     {L"", 4, -1},  {L"bc", 0, 1},       {L"cb", 0, -1},
      {L"c", -1, -1}, {nullptr, 0, -1}, {L"abcd", 0, -1}, {L"a", 1, -1}, {L"c", 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.Find(c.sub, c.start), c.expected) << (c.sub ? "text" : "null") << " from " << c.start;
  }
}

TEST(CStringText, CompareAndCut) {
  EXPECT_EQ(CString(L"abc"), CString(L"abc"));
  EXPECT_LT(CString(L"abc").Compare(L"abd"), 0);
  EXPECT_GT(CString(L"abc").Compare(L"ab"), 0);
  // An empty string compares equal to a null text.
  EXPECT_EQ(CString().Compare(nullptr), 0);
  CString s(L"score9");
  s.SetLength(s.GetLength() - 1);
  EXPECT_EQ(Text(s), L"score");
  // Cutting to zero length returns the string to the shared empty block.
  s.SetLength(0);
  EXPECT_TRUE(s.IsSharedEmpty());
}

TEST(CStringReplace, Table) {
  struct Case {
    const wchar_t* text;
    const wchar_t* from;
    const wchar_t* to;
    int expectedCount;
    const wchar_t* expected;
  } cases[] = {
      {L"Hi @NAME, @NAME!", L"@NAME", L"Ann", 2, L"Hi Ann, Ann!"},
      {L"aa", L"a", L"aa", 2, L"aaaa"},  // inserted text is not searched again
      {L"aaa", L"aa", L"b", 1, L"ba"},   // non-overlapping, left to right
      {L"x@Vy@V", L"@V", nullptr, 2, L"xy"},
      {L"abc", L"", L"z", 0, L"abc"},
      {L"abc", nullptr, L"z", 0, L"abc"},
      {L"abc", L"q", L"z", 0, L"abc"},
      {L"@SCORES points", L"@SCORES", L"1234567890", 1, L"1234567890 points"},
  };
  // Replace answers the number of replacements. Streaming the text's size points out the failing
  // case.
  for (const Case& c : cases) {
    CString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.expectedCount) << std::wstring(c.text).size();
    EXPECT_EQ(Text(s), c.expected);
  }
}

TEST(CStringReplace, GrowingInPlaceKeepsTheRestOfTheText) {
  // A block with spare room: the longer replacement is made inside it.
  CString s(L"a-b-c-dddddddddddd");
  s.SetLength(5);  // "a-b-c", capacity 18
  const wchar_t* before = s.GetString();
  // Two '-' become "<=>", so 5 characters become 9. That still fits the old block, so the pointer
  // is unchanged.
  EXPECT_EQ(s.Replace(L"-", L"<=>"), 2);
  EXPECT_EQ(s.GetString(), before);
  EXPECT_EQ(Text(s), L"a<=>b<=>c");
}

TEST(CStringReplace, SharedBlockIsCopiedAndOwnTextAsReplacementIsSafe) {
  CString s(L"x-y");
  CString other(s);
  EXPECT_EQ(s.Replace(L"-", L"+"), 1);
  EXPECT_EQ(Text(other), L"x-y");
  EXPECT_EQ(Text(s), L"x+y");

  // The replacement taken from the string itself, which the call rewrites.
  CString t(L"ab-cd");
  // The replacement is the whole old text, "ab-cd", read from the block being rewritten: "ab" +
  // "ab-cd" + "cd" gives "abab-cdcd".
  EXPECT_EQ(t.Replace(L"-", t.GetString()), 1);
  EXPECT_EQ(Text(t), L"abab-cdcd");
}

TEST(CStringFormat, CommonConversions) {
  struct Case {
    const char* name;
    CString (*make)();
    const wchar_t* expected;
  } cases[] = {
      {"percent", [] { CString s; s.Format(L"%d %%", 5); return s; }, L"5 %"},
      {"precision and width", [] { CString s; s.Format(L"%10.3ls", L"abcdef"); return s; }, L"       abc"},
      {"clock", [] { CString s; s.Format(L"%02d:%02d:%02d", 1, 2, 3); return s; }, L"01:02:03"},
      {"narrow text", [] { CString s; s.Format(L"[%hs]", "ok"); return s; }, L"[ok]"},
      {"null text", [] { CString s; s.Format(L"%ls", static_cast<const wchar_t*>(nullptr)); return s; }, L"(null)"},
      {"unsigned long", [] { CString s; s.Format(L"%lu", 4000000000ul); return s; }, L"4000000000"},
      {"star width", [] { CString s; s.Format(L"%*d|", 5, 42); return s; }, L"   42|"},
      {"float", [] { CString s; s.Format(L"%.2f", 3.14159); return s; }, L"3.14"},
      {"big float", [] { CString s; s.Format(L"%f", 1e300); return s; }, nullptr},
      {"empty format", [] { CString s(L"old"); s.Format(L""); return s; }, L""},
      {"multi", [] { CString s; s.Format(L"%ls Error:\n  - code=%d", L"Net", -7); return s; }, L"Net Error:\n  - code=-7"},
  };
  for (const Case& c : cases) {
    CString s = c.make();
    // A null expected text means only the length is checked, because the digits of 1e300 are too
    // long to list.
    if (c.expected) {
      EXPECT_EQ(Text(s), c.expected) << c.name;
    } else {
      EXPECT_EQ(s.GetLength(), 308) << c.name;  // 301 digits, '.', 6 decimals
    }
  }
}

TEST(CStringFormat, MeasuresWithoutCuttingLongArguments) {
  std::wstring longText(5000, L'x');
  CString s;
  ASSERT_EQ(s.Format(L"<%ls>", longText.c_str()), 1);
  // 5000 characters plus the two brackets. The argument is measured, not cut to any fixed buffer.
  EXPECT_EQ(s.GetLength(), 5002);
  CString t;
  t.Format(L"%-40d|", 1);
  EXPECT_EQ(t.GetLength(), 41);
  CString u;
  u.Format(L"%.40d", -1);
  // Precision 40 gives forty digits, and the minus sign makes 41.
  EXPECT_EQ(u.GetLength(), 41);
  // A null format answers 0.
  EXPECT_EQ(CString().Format(nullptr), 0);
}

TEST(CStringFormat, IntoASharedBlockLeavesTheOtherHandle) {
  CString a(L"shared text");
  CString b(a);
  // Format must give b a block of its own before writing, so a keeps its text.
  b.Format(L"%d", 12);
  EXPECT_EQ(Text(a), L"shared text");
  EXPECT_EQ(Text(b), L"12");
}

TEST(CStringFormat, OwnTextAsArgument) {
  // The string's own text is read while the new text is written.
  CString s(L"0123456789012345678901234567890123456789");
  // The argument points into the same block that Format rewrites.
  s.Format(L"<%ls>", s.GetString());
  EXPECT_EQ(Text(s), L"<0123456789012345678901234567890123456789>");
}

TEST(CStringFormat, OwnCachedCopyAsArgument) {
  // A block with room to spare is rewritten in place; its cached copies must
  // outlive the reading of the arguments. Under ASan a copy freed too early
  // is a use after free.
  auto roomy = [](const wchar_t* text) {
    // Starting long and then formatting a short text leaves a block with spare room, so the next
    // Format can write in place.
    CString s(L"a text long enough to leave room for the next one");
    s.Format(L"%ls", text);
    return s;
  };
  CString s = roomy(L"short");
  const wchar_t* block = s.GetString();
  s.Format(L"[%hs]", s.GetMultiByte());
  EXPECT_EQ(s.GetString(), block) << "the case needs the block rewritten in place";
  EXPECT_EQ(Text(s), L"[short]");
  EXPECT_STREQ(s.GetMultiByte(), "[short]") << "the cache follows the new text";

  CString t = roomy(L"wide");
  // Precision 1 reads a single byte from the cached UTF-16 copy, which is passed as narrow text.
  t.Format(L"<%.1hs>", reinterpret_cast<const char*>(t.GetUtf16()));
  EXPECT_EQ(Text(t), L"<w>");
}

TEST(CStringUtf16, ConvertsAndStaysValidWhileAnotherHandleIsReleased) {
  CString a(L"Zo\u00EB \U0001F600");
  CString b(a);
  const char16_t* utf16 = a.GetUtf16();
  EXPECT_EQ(std::u16string(utf16), u"Zo\u00EB \U0001F600");
  // Both handles share one block, so they get the same cached UTF-16 copy.
  EXPECT_EQ(b.GetUtf16(), utf16);  // one copy per block
  b.Empty();                       // releasing another handle keeps it
  EXPECT_EQ(std::u16string(utf16), u"Zo\u00EB \U0001F600");
  EXPECT_EQ(std::u16string(CString().GetUtf16()), u"");

  // Changing a makes it need a fresh copy, and the '!' shows that the new copy was made.
  a.Append(L"!");  // a change makes a fresh copy
  EXPECT_EQ(std::u16string(a.GetUtf16()), u"Zo\u00EB \U0001F600!");
}

TEST(CStringUtf16, FromUtf16) {
  CString s(L"old");
  CStringFromUtf16(s, u"Gr\u00FC\u00DF \U0001F600");
  EXPECT_EQ(Text(s), L"Gr\u00FC\u00DF \U0001F600");
  // Six wide characters: the emoji counts as one character here, though UTF-16 needs a pair for
  // it.
  EXPECT_EQ(s.GetLength(), 6);
  // A high surrogate that has no low one after it makes the whole conversion empty.
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  CStringFromUtf16(s, lone);
  EXPECT_TRUE(s.IsEmpty());
  CStringFromUtf16(s, nullptr);
  EXPECT_TRUE(s.IsSharedEmpty());
}

TEST(CStringUtf16, FromCountedUtf16Runs) {
  // Language lines are cut out of one buffer, so the run ends by its count.
  const char16_t pair[] = {u'a', 0xD83D, 0xDE00, u'b', u'|', u'c'};
  const char16_t lone[] = {u'a', 0xDC00};
  const char16_t cut[] = {u'a', 0xD83D, 0xDE00};
  const char16_t zero[] = {u'a', 0, u'b'};
  struct Case {
    const char* what;
    const char16_t* text;
    int32_t units;
    const wchar_t* expected;
  } cases[] = {
      {"a pair inside the run", pair, 4, L"a\U0001F600b"},
      {"a lone low surrogate", lone, 2, L""},
      {"a pair cut by the end of the run", cut, 2, L""},
      {"a zero unit ends the run early", zero, 3, L"a"},
      {"no units", pair, 0, L""},
  };
  for (const Case& c : cases) {
    CString s(L"old");
    CStringFromUtf16(s, c.text, c.units);
    EXPECT_EQ(Text(s), c.expected) << c.what;
  }
}

TEST(CStringMultiByte, RoundTripInTheLocaleEncoding) {
  // The C locale names ASCII; text is carried as UTF-8 then, as on the device.
  std::setlocale(LC_ALL, "C");
  CString name(L"J\u00F6rg \u0141");
  const char* bytes = name.GetMultiByte();
  // The C locale carries text as UTF-8. ö and Ł take two bytes each.
  EXPECT_STREQ(bytes, "J\xC3\xB6rg \xC5\x81");
  EXPECT_EQ(name.GetMultiByte(), bytes);      // kept with the block
  // Asking again with the same text answers the same cached pointer.
  EXPECT_EQ(name.GetMultiByte(true), bytes);  // same text: the same copy
  EXPECT_EQ(Text(CString(bytes)), Text(name));
  // Five bytes are 'J', the two bytes of ö, then 'r' and 'g', which gives "Jörg".
  EXPECT_EQ(Text(CString(bytes, 5)), L"J\u00F6rg");
  EXPECT_EQ(Text(CString("abc\xFFxyz", -1)), L"abc");  // undecodable bytes end the text
  // A null pointer gives the shared empty string, whatever the count.
  EXPECT_TRUE(CString(static_cast<const char*>(nullptr), 4).IsSharedEmpty());
}

TEST(CStringAssignWideText, ReusesAnUnsharedBlockAndFreesOnNull) {
  CString s(L"long enough text");
  const wchar_t* block = s.GetString();
  // The shorter text fits, so the unshared block is reused and the pointer stays the same.
  AssignWideText(s, L"short");
  EXPECT_EQ(s.GetString(), block);
  EXPECT_EQ(Text(s), L"short");
  // A null text frees the block and goes back to the shared empty string.
  AssignWideText(s, nullptr);
  EXPECT_TRUE(s.IsSharedEmpty());
  s = L"from a literal";
  EXPECT_EQ(Text(s), L"from a literal");
}

}  // namespace
