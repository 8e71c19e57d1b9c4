// Sections: lookup under filter and kind mask, parents, editing, typed values.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "tests/resources/resource_fixtures.h"

using tovali::test::OwnedCopy;
using tovali::test::RecordImage;

namespace {

// A parser holding one layout file made from ini text.
int AddLayout(CeIniParser& parser, const std::string& text, int kind = 3) {
  // Without the second argument RecordImage gives a headerless record image, which the parser
  // takes without a checksum test. Sections added this way stay read-only: the editing calls on
  // them answer -2. The kind defaults to 3 unless a test passes its own.
  std::string image = RecordImage(text);
  // The answer is the new file's index, so tests that add two layouts expect 0 and then 1.
  return parser.AddFileFromMemory(OwnedCopy(image), static_cast<int32_t>(image.size()), L"mem", kind);
}

// Reuses file 0 once any file exists, otherwise makes a new owned file. Sections made by
// AddSection accept edits, unlike loaded ones. The size is the block first set aside for records,
// and it grows as records are added.
SIniSectionInfo* Owned(CeIniParser& parser, const char* name, uint32_t size = 512) {
  int file = parser.GetFileCount() > 0 ? 0 : parser.NewFile(0, -1);
  return parser.GetSection(parser.AddSection(file, name, size));
}

// The records of a section in order, as "key=value;" pairs.
std::string Records(const SIniSectionInfo* section) {
  std::string seen;
  const char* key = nullptr;
  const char* value = nullptr;
  // EnumKeys answers the offset to pass on the next call, or -1 after the last record, so the walk
  // starts at offset 0 and stops at -1.
  for (int offset = 0; (offset = section->EnumKeys(&key, &value, offset)) != -1;)
    seen += std::string(key) + "=" + value + ";";
  return seen;
}

}  // namespace

TEST(IniSection, ParentsSupplyMissingKeysAndCyclesEnd) {
  CeIniParser parser;
  ASSERT_GE(AddLayout(parser,
                      "[base]\ncolor = 1 2 3 4\nsize = 10\n"
                      "[middle]\nparent = base\nsize = 20\n"
                      "[leaf]\nparent = middle\nown = yes\n"
                      "[loop_a]\nparent = loop_b\n[loop_b]\nparent = loop_a\n"
                      "[self]\nparent = self\n"),
            0);
  // Pinned at 4 although five sections carry a parent key. The lookups below check the resulting
  // links whatever the count means.
  EXPECT_EQ(parser.LinkParents(1), 4);
  SIniSectionInfo* leaf = parser.FindSection("leaf");
  // leaf has no size of its own, so the search goes to middle (20) and stops there, never reaching
  // base's 10.
  EXPECT_EQ(leaf->GetInt("size", 0), 20) << "the parent's own value wins over the grandparent's";
  EXPECT_STREQ(leaf->GetValue("color"), "1 2 3 4") << "found in the grandparent";
  EXPECT_EQ(parser.FindSection("middle")->GetValue("own"), nullptr) << "children do not supply parents";
  // loop_a leads to loop_b and back to loop_a. The lookup must give up with nullptr instead of
  // walking the cycle forever, and a section naming itself must do the same.
  EXPECT_EQ(parser.FindSection("loop_a")->GetValue("missing"), nullptr) << "a cycle of parents ends";
  EXPECT_EQ(parser.FindSection("self")->GetValue("missing"), nullptr);
}

TEST(IniSection, RemovingASectionClearsLinksToIt) {
  CeIniParser parser;
  int file = parser.NewFile(0, -1);
  SIniSectionInfo* base = parser.GetSection(parser.AddSection(file, "base", 64));
  SIniSectionInfo* child = parser.GetSection(parser.AddSection(file, "child", 64));
  base->SetValue("k", "v");
  child->SetValue("parent", "base");
  ASSERT_EQ(parser.LinkParents(-1), 1);
  // Removing base must null child->parent. Otherwise child's lookups of missing keys would still
  // follow the pointer to the removed section.
  ASSERT_EQ(parser.RemoveSection(parser.FindSectionIndex("base")), 1);
  EXPECT_EQ(child->parent, nullptr);
  EXPECT_EQ(child->GetValue("k"), nullptr);
}

TEST(IniSection, ValueSyntaxes) {
  CeIniParser parser;
  ASSERT_GE(AddLayout(parser,
                      "[v]\nhex = 0x1F\nneg = -12\nbig = 99999999999\nrect = 10 20 30 40\n"
                      "color = 255 0 0 128\nint4 = 1 2 3 0xFF\nint4big = 1 2 3 0xFFFFFFFF\n"
                      "int8 = 1 2 3 4 5 6 0x10 0x2f\nlist = 3 5 6 -7\nempty_list = 0\nnegative_list = -4\n"
                      "points = 2 1 2 3 4\nneg_uint = -1\nshort = 7\n"
                      // Layouts are hand-written: "0xff00ff" is as common as "0xFF00FF".
                      "hex_lower = 0xff00ff\nhex_mixed = 0XaBcDeF\nint4lower = 1 2 3 0xff00ff\n"),
            0);
  const SIniSectionInfo* v = parser.FindSection("v");
  // GetUInt takes a 0x or 0X prefix as hex and accepts either letter case in the digits, as the
  // next two lines check.
  EXPECT_EQ(v->GetUInt("hex", 0), 31u);
  EXPECT_EQ(v->GetUInt("hex_lower", 0), 0xFF00FFu);
  EXPECT_EQ(v->GetUInt("hex_mixed", 0), 0xABCDEFu);
  // The key exists, so the default 5 is not used. Decimal parsing of "0x1F" reads only the leading
  // 0.
  EXPECT_EQ(v->GetInt("hex", 5), 0) << "decimal reading stops at the x";
  EXPECT_EQ(v->GetInt("neg", 0), -12);
  EXPECT_EQ(v->GetInt("big", 0), INT32_MAX) << "clamped like a 32-bit strtol";
  // "-1" read as unsigned wraps to all ones rather than being refused.
  EXPECT_EQ(v->GetUInt("neg_uint", 0), 0xFFFFFFFFu);
  EXPECT_EQ(v->GetInt("missing", -7), -7);

  efcRect rect{-1, -1, -1, -1};
  ASSERT_EQ(v->GetRect("rect", &rect), 1);
  // GetRect reads x y width height and stores right and bottom edges: 10+30=40 and 20+40=60.
  // GetRectRaw keeps the four numbers as written.
  EXPECT_EQ(rect, (efcRect{10, 20, 40, 60}));
  ASSERT_EQ(v->GetRectRaw("rect", &rect), 1);
  EXPECT_EQ(rect, (efcRect{10, 20, 30, 40}));
  efcRect untouched{-1, -1, -1, -1};
  // A missing key answers 0 and leaves the caller's rect as it was.
  EXPECT_EQ(v->GetRect("missing", &untouched), 0);
  EXPECT_EQ(untouched, (efcRect{-1, -1, -1, -1}));

  uint32_t color = 5;
  EXPECT_EQ(v->GetColor("color", &color), 1);
  // "255 0 0 128" packs red into the low byte and the fourth number, 128, into the top byte,
  // giving 0x800000FF.
  EXPECT_EQ(color, 0x800000FFu);
  EXPECT_EQ(v->GetColor("missing", &color), 0);
  // Unlike GetRect, a missing color overwrites the output with 0.
  EXPECT_EQ(color, 0u);

  int32_t four[4];
  ASSERT_EQ(v->GetInt4("int4", four), 1);
  EXPECT_EQ(four[3], 255);
  ASSERT_EQ(v->GetInt4("int4big", four), 1);
  // Each number is clamped to 32-bit signed range, so 0xFFFFFFFF reads as 0x7FFFFFFF.
  EXPECT_EQ(four[3], 0x7FFFFFFF);
  ASSERT_EQ(v->GetInt4("int4lower", four), 1);
  EXPECT_EQ(four[3], 0xFF00FF);
  int32_t eight[8];
  ASSERT_EQ(v->GetInt8("int8", eight), 1);
  EXPECT_EQ(eight[6], 16);
  EXPECT_EQ(eight[7], 47);
  int32_t pair[2] = {-1000, -1000};
  ASSERT_EQ(v->GetIntPair("short", pair), 1);
  EXPECT_EQ(pair[0], 7);
  EXPECT_EQ(pair[1], 0) << "a missing number reads 0";

  efcArray<int32_t, int32_t> list;
  // The first number is the count: "3 5 6 -7" holds three values, 5, 6 and -7.
  ASSERT_EQ(v->GetIntList("list", &list), 1);
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list[0], 5);
  EXPECT_EQ(list[1], 6);
  EXPECT_EQ(list[2], -7);
  ASSERT_EQ(v->GetIntList("empty_list", &list), 1);
  EXPECT_EQ(list.GetSize(), 0);
  // A negative count yields an empty list, yet the answer is still 1.
  ASSERT_EQ(v->GetIntList("negative_list", &list), 1);
  EXPECT_EQ(list.GetSize(), 0);
  efcArray<efcPoint, const efcPoint&> points;
  // Each point takes two numbers after the count: "2 1 2 3 4" gives (1,2) and (3,4).
  ASSERT_EQ(v->GetPointList("points", &points), 1);
  ASSERT_EQ(points.GetSize(), 2);
  EXPECT_EQ(points[1], (efcPoint{3, 4}));
  // The stored count as the getters read it, checked before a list is built.
  EXPECT_EQ(v->GetListCount("points"), 2);
  EXPECT_EQ(v->GetListCount("negative_list"), -4);
  // The raw first number comes back unchecked, even -4; -1 means the key is missing.
  EXPECT_EQ(v->GetListCount("missing"), -1);

  int32_t* array = nullptr;
  int32_t count = 0;
  // With a null pointer GetIntArray allocates the array, and the caller frees it with EMemFree.
  ASSERT_EQ(v->GetIntArray("list", &array, &count), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(array[1], 6);
  EMemFree(array);
  int32_t small[2];
  int32_t* smallPointer = small;
  count = 2;
  // When the pointer is not null, count is read as the caller's capacity. Three stored values
  // exceed a capacity of 2, so the call answers 0 and count stays 2.
  EXPECT_EQ(v->GetIntArray("list", &smallPointer, &count), 0) << "a caller array smaller than the stored count";
  EXPECT_EQ(count, 2);
  EXPECT_EQ(v->GetIntArray("missing", &smallPointer, &count), 0);
  // A missing key zeroes count.
  EXPECT_EQ(count, 0);
  int32_t parsed[4];
  EXPECT_EQ(ParseInt4("4 3 2 1", parsed), 1);
  EXPECT_EQ(parsed[3], 1);
  EXPECT_EQ(ParseInt4(nullptr, parsed), 0);
}

// A list's count is believed only as far as its text backs it: a damaged
// value asking for more numbers than it holds is refused (answer 0, the list
// left empty), never filled with zeros past its text.
TEST(IniSection, AListCountTheTextDoesNotBackIsRefused) {
  struct Case {
    const char* value;
    int answer;
    std::vector<int32_t> list;
  } cases[] = {
      {"65535 1 2 3", 0, {}},
      {"3 5 6", 0, {}},
      {"3 5 x 6", 0, {}},
      {"2147483647 1", 0, {}},
      {"2 5 6 7", 1, {5, 6}},  // numbers past the count are not read
      {"1 -2147483648", 1, {INT32_MIN}},
      {"", 1, {}},  // no count reads 0, as any missing number does
      {"-3 1 2 3", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CeIniParser parser;
    ASSERT_GE(AddLayout(parser, std::string("[v]\nlist = ") + c.value + "\n"), 0);
    const SIniSectionInfo* v = parser.FindSection("v");
    efcArray<int32_t, int32_t> list;
    // The 99 seeded here shows that the list is emptied before filling, both on success and on
    // refusal.
    list.Add(99);
    EXPECT_EQ(v->GetIntList("list", &list), c.answer);
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.end()), c.list);

    int32_t* array = nullptr;
    int32_t count = 0;
    EXPECT_EQ(v->GetIntArray("list", &array, &count), c.answer);
    if (c.answer == 1) {
      EXPECT_EQ(std::vector<int32_t>(array, array + count), c.list);
      EMemFree(array);
    } else {
      // On refusal nothing is allocated: the pointer stays null and count is 0.
      EXPECT_EQ(array, nullptr);
      EXPECT_EQ(count, 0);
    }
  }
  // Points need two numbers each.
  CeIniParser parser;
  ASSERT_GE(AddLayout(parser, "[v]\nshort = 2 1 2 3\nwhole = 2 1 2 3 4\n"), 0);
  efcArray<efcPoint, const efcPoint&> points;
  // A count of 2 needs four numbers after it; "short" has three, so it is refused and the list
  // left empty.
  EXPECT_EQ(parser.FindSection("v")->GetPointList("short", &points), 0);
  EXPECT_EQ(points.GetSize(), 0);
  EXPECT_EQ(parser.FindSection("v")->GetPointList("whole", &points), 1);
  EXPECT_EQ(points.GetSize(), 2);
}

TEST(IniSection, BooleanTable) {
  struct Case {
    const char* value;
    int expected;
  } cases[] = {{"1", 1}, {"10", 1}, {"Yes", 1}, {"ON", 1}, {"True", 1},
               {"0", 0}, {"no", 0}, {"", 0},    {"yes please", 0}, {"2", 0}};
  for (const Case& c : cases) {
    CeIniParser parser;
    SIniSectionInfo* section = Owned(parser, "b");
    section->SetValue("flag", c.value);
    EXPECT_EQ(section->GetBool("flag", 7), c.expected) << '"' << c.value << '"';
    // A missing key hands back the default unchanged, 7, not a value folded to 0 or 1.
    EXPECT_EQ(section->GetBool("missing", 7), 7);
  }
}

TEST(IniSection, StringsTranslateAndDropCarets) {
  CeIniParser parser;
  SIniSectionInfo* section = Owned(parser, "t");
  section->SetValue("literal", "^^word");
  section->SetValue("key", "Hello");
  section->SetValue("utf8", "\xC3\xA9t\xC3\xA9");
  // The language text begins with a byte-order mark and holds one "key|translation" pair per line.
  std::u16string text = u"\uFEFFHello|Bonjour\n^^word|translated\n";
  auto* buffer = static_cast<char16_t*>(EMemAlloc(static_cast<uint32_t>((text.size() + 1) * 2)));
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  // The length passed is in bytes and includes the terminating zero.
  ASSERT_EQ(GetLocalizer(0)->ParseLanguageText(buffer, static_cast<int32_t>((text.size() + 1) * 2)), 1);

  CString out;
  // The third argument 1 asks for a translation; 0 reads the stored text.
  ASSERT_EQ(section->GetString("key", &out, 1), 1);
  EXPECT_EQ(out, CString(L"Bonjour"));
  ASSERT_EQ(section->GetString("key", &out, 0), 1);
  EXPECT_EQ(out, CString(L"Hello"));
  ASSERT_EQ(section->GetString("literal", &out, 0), 1);
  // With no translation asked, the leading carets are stripped: "^^word" becomes "word".
  EXPECT_EQ(out, CString(L"word"));
  ASSERT_EQ(section->GetString("literal", &out, 1), 1);
  EXPECT_EQ(out, CString(L"translated")) << "a translation is looked up before the carets go";
  ASSERT_EQ(section->GetPlainString("literal", &out), 1);
  EXPECT_EQ(out, CString(L"^^word"));
  ASSERT_EQ(section->GetPlainString("utf8", &out), 1);
  // GetPlainString keeps carets as stored and decodes the UTF-8 bytes into wide characters.
  EXPECT_EQ(out, CString(L"\u00E9t\u00E9"));
  CString kept(L"kept");
  // A missing key answers 0 and leaves the caller's string as it was.
  EXPECT_EQ(section->GetString("missing", &kept, 1), 0);
  EXPECT_EQ(kept, CString(L"kept"));
}

TEST(IniSection, SettersAppendAndDeleteRemovesEveryRecord) {
  CeIniParser parser;
  SIniSectionInfo* section = Owned(parser, "s", 16);
  EXPECT_EQ(section->SetInt("n", 1), 1);
  // Set* calls append a record even when the key exists, so "n" now has two records.
  EXPECT_EQ(section->SetInt("n", 2), 1);
  EXPECT_EQ(section->GetInt("n", 0), 1) << "readers take the first record";
  EXPECT_EQ(section->DeleteKey("n"), 1);
  EXPECT_EQ(section->GetValue("n"), nullptr) << "both records are gone";
  // Deleting a key with no records answers -1.
  EXPECT_EQ(section->DeleteKey("n"), -1);

  struct Case {
    const char* key;
    int result;
    const char* text;
  };
  efcArray<int32_t, int32_t> empty;
  efcArray<efcPoint, const efcPoint&> points;
  points.Add(efcPoint{1, 2});
  int32_t four[4] = {1, -2, 3, 4};
  int32_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  int32_t values[2] = {9, 8};
  // The initialisers run in order, so each setter's record goes in before the next is made.
  // SetBool stores any nonzero value as "1", and list setters write the count first, "0" for an
  // empty list.
  Case cases[] = {
      {"uint", section->SetUInt("uint", 0xFFFFFFFFu), "4294967295"},
      {"bool", section->SetBool("bool", 5), "1"},
      {"point", section->SetPoint("point", efcPoint{3, -4}), "3 -4"},
      {"raw", section->SetRectRaw("raw", efcRect{1, 2, 3, 4}), "1 2 3 4"},
      {"int4", section->SetInt4("int4", four), "1 -2 3 4"},
      {"int8", section->SetInt8("int8", eight), "1 2 3 4 5 6 7 8"},
      {"list", section->SetIntList("list", empty), "0"},
      {"array", section->SetIntArray("array", values, 2), "2 9 8"},
      {"points", section->SetPointList("points", points), "1 1 2"},
      {"text", section->SetString("text", CString(L"\u00E9")), "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, 1) << c.key;
    EXPECT_STREQ(section->GetValue(c.key), c.text) << c.key;
  }
  // A zero count answers -5, as does a null value; a null key answers -4.
  EXPECT_EQ(section->SetIntArray("none", values, 0), -5);
  EXPECT_EQ(section->SetValue(nullptr, "v"), -4);
  EXPECT_EQ(section->SetValue("k", nullptr), -5);
}

TEST(IniSection, ReplacingSettersLeaveOneRecordAndKeepTheOldValueWhenTheyFail) {
  CeIniParser parser;
  // A small block: the first replacement has to grow it, moving the records.
  SIniSectionInfo* section = Owned(parser, "s", 16);
  section->SetInt("n", 1);
  section->SetValue("other", "x");
  section->SetInt("n", 2);
  // ReplaceInt removes both earlier "n" records and appends one new record at the end of the
  // section.
  EXPECT_EQ(section->ReplaceInt("n", 3), 1);
  EXPECT_EQ(Records(section), "other=x;n=3;") << "every earlier record went; the new one is last";

  efcArray<efcPoint, const efcPoint&> points;
  points.Add(efcPoint{5, 6});
  struct Case {
    const char* key;
    int result;
    const char* text;
  };
  section->SetValue("v", "old");
  section->SetValue("u", "old");
  section->SetValue("r", "old");
  section->SetValue("p", "old");
  efcArray<int32_t, int32_t> list;
  list.Add(7);
  list.Add(8);
  const int32_t four[4] = {1, 2, 3, 4};
  const int32_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (const char* key : {"b", "pt", "i4", "i8", "il", "s"}) section->SetValue(key, "old");
  Case cases[] = {
      {"v", section->ReplaceValue("v", "new"), "new"},
      {"u", section->ReplaceUInt("u", 0xFFFFFFFFu), "4294967295"},
      {"r", section->ReplaceRectRaw("r", efcRect{1, 2, 3, 4}), "1 2 3 4"},
      {"p", section->ReplacePointList("p", points), "1 5 6"},
      {"b", section->ReplaceBool("b", 1), "1"},
      {"pt", section->ReplacePoint("pt", efcPoint{5, 6}), "5 6"},
      {"i4", section->ReplaceInt4("i4", four), "1 2 3 4"},
      {"i8", section->ReplaceInt8("i8", eight), "1 2 3 4 5 6 7 8"},
      {"il", section->ReplaceIntList("il", list), "2 7 8"},
      {"s", section->ReplaceString("s", CString(L"new")), "new"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, 1) << c.key;
    EXPECT_STREQ(section->GetValue(c.key), c.text) << c.key;
  }
  // Each replacement drops the old record and appends, so the order follows the calls in the cases
  // array.
  EXPECT_EQ(Records(section),
            "other=x;n=3;v=new;u=4294967295;r=1 2 3 4;p=1 5 6;b=1;pt=5 6;i4=1 2 3 4;i8=1 2 3 4 5 6 7 8;il=2 7 8;s=new;");

  // A record too long to store, or no key: the value already there stays.
  const std::string tooLong(70000, 'x');
  EXPECT_EQ(section->ReplaceValue("n", tooLong.c_str()), -5);
  EXPECT_EQ(section->ReplaceInt(nullptr, 4), -4);
  // A failed replacement, whether the record is too long or the key is null, leaves the existing
  // "n"=3 in place.
  EXPECT_EQ(section->GetInt("n", 0), 3);

  ASSERT_GE(AddLayout(parser, "[ro]\nk = v\n"), 0);
  SIniSectionInfo* loaded = parser.FindSection("ro");
  // Replacing in a loaded section is refused with -2, like the other edits, and the old value
  // stays.
  EXPECT_EQ(loaded->ReplaceValue("k", "w"), -2);
  EXPECT_STREQ(loaded->GetValue("k"), "v");
}

TEST(IniSection, LoadedSectionsAreReadOnly) {
  CeIniParser parser;
  ASSERT_GE(AddLayout(parser, "[ro]\nk = v\n"), 0);
  SIniSectionInfo* section = parser.FindSection("ro");
  EXPECT_EQ(section->SetInt("n", 1), -2);
  EXPECT_EQ(section->SetString("s", CString(L"x")), -2);
  EXPECT_EQ(section->DeleteKey("k"), -2);
  // Clear is refused on a loaded section as well.
  EXPECT_EQ(section->Clear(), -2);
  EXPECT_STREQ(section->GetValue("k"), "v");
}

TEST(IniSection, GrowthKeepsRoomForTheHeaderRecord) {
  CeIniParser parser;
  // A long name makes the header record a large share of a small block.
  SIniSectionInfo* section = Owned(parser, "a_rather_long_section_name_indeed", 0);
  std::string big(300, 'x');
  ASSERT_EQ(section->SetValue("big", big.c_str()), 1);
  // After growth the record area, from start over recordSpace bytes, must still fit inside the
  // allocated buffer.
  EXPECT_LE(section->start + section->recordSpace, section->buffer + section->bufferSize);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(section->SetInt(("k" + std::to_string(i)).c_str(), i), 1);
  EXPECT_LE(section->end, section->buffer + section->bufferSize);
  EXPECT_STREQ(section->GetValue("big"), big.c_str());
  EXPECT_EQ(section->GetInt("k49", 0), 49);
  // The section name lives in the same block, so it must survive all the moves.
  EXPECT_STREQ(section->name, "a_rather_long_section_name_indeed");
  EXPECT_EQ(section->SetValue("huge", std::string(70000, 'y').c_str()), -5) << "a record over 65534 bytes";
}

TEST(IniSection, KindMaskAndFileFilterChooseWhatIsVisible) {
  CeIniParser parser;
  // The first file, of kind 2, holds section 0. The second file, of kind 1, holds sections 1 and
  // 2.
  ASSERT_EQ(AddLayout(parser, "[screen]\nwhich = landscape\n", 2), 0);
  ASSERT_EQ(AddLayout(parser, "[screen]\nwhich = portrait\n[only_portrait]\n", 1), 1);
  parser.m_nKindMask = 1;
  EXPECT_STREQ(parser.FindSection("screen")->GetValue("which"), "portrait");
  parser.m_nKindMask = 2;
  EXPECT_STREQ(parser.FindSection("screen")->GetValue("which"), "landscape");
  EXPECT_EQ(parser.FindSection("only_portrait"), nullptr);
  // With mask 2, index 2 belongs to a kind-1 file and is hidden, so RemoveSection answers 0 and
  // leaves it.
  EXPECT_EQ(parser.RemoveSection(parser.GetSectionCount() - 1), 0) << "an invisible section stays";
  parser.m_nKindMask = 3;
  EXPECT_STREQ(parser.FindSection("screen")->GetValue("which"), "landscape") << "earlier in the list";
  // SetFileFilter limits lookups to one file, here the second, so its screen wins again.
  ASSERT_EQ(parser.SetFileFilter(1), 1);
  EXPECT_STREQ(parser.FindSection("screen")->GetValue("which"), "portrait");
  // No file 2 exists, so this answers 0. File 1 stays the filter: the first name found is index 1,
  // the second file's screen.
  EXPECT_EQ(parser.SetFileFilter(2), 0);
  CString name;
  EXPECT_EQ(parser.GetFirstSectionName(&name), 1);
  EXPECT_EQ(name, CString(L"screen"));
  EXPECT_EQ(parser.GetNextSectionName(1, &name), 2);
  EXPECT_EQ(name, CString(L"only_portrait"));
  EXPECT_EQ(parser.GetNextSectionName(2, &name), -1);
}

// Lookups go through an index of names kept beside the list: it must follow
// every change of the list made after a lookup, and answer as a walk from
// the front would.
TEST(IniSection, LookupFollowsTheListAsItChanges) {
  CeIniParser parser;
  // The sections sit at indices 0 (a), 1 (b) and 2 (a).
  ASSERT_EQ(AddLayout(parser, "[a]\nwhich = 1\n[b]\n[a]\nwhich = 2\n", 1), 0);
  EXPECT_STREQ(parser.FindSection("a")->GetValue("which"), "1") << "the first of a repeated name";
  EXPECT_EQ(parser.FindSection("c"), nullptr);
  // The second file appends c at index 3 and b at index 4.
  ASSERT_EQ(AddLayout(parser, "[c]\nwhich = 3\n[b]\n", 2), 1);
  EXPECT_STREQ(parser.FindSection("c")->GetValue("which"), "3") << "a file added after a lookup";
  EXPECT_EQ(parser.FindSectionIndex("b"), 1);
  // Removing index 0 shifts the rest up: b 0, a 1, c 2, b 3. The name index must follow that
  // shift.
  ASSERT_EQ(parser.RemoveSection(parser.FindSectionIndex("a")), 1);
  EXPECT_STREQ(parser.FindSection("a")->GetValue("which"), "2") << "the next one of the name, moved up";
  EXPECT_EQ(parser.FindSectionIndex("a"), 1);
  EXPECT_EQ(parser.FindSectionIndex("c"), 2);
  // Removing b at 0 leaves a 0, c 1, b 2.
  ASSERT_EQ(parser.RemoveSection(parser.FindSectionIndex("b")), 1);
  EXPECT_EQ(parser.FindSectionIndex("b"), 2) << "the second file's b";
  // Only the kind-1 file stays visible, and its b and c are gone, so both lookups miss.
  parser.m_nKindMask = 1;
  EXPECT_EQ(parser.FindSection("b"), nullptr) << "only invisible ones left of the name";
  EXPECT_EQ(parser.FindSection("c"), nullptr);
  parser.m_nKindMask = -1;
  // Mask -1 shows every kind. A section added to file 0 goes to the end, and the index must find
  // it there.
  const int added = parser.AddSection(0, "d", 64);
  ASSERT_GE(added, 0);
  EXPECT_EQ(parser.FindSectionIndex("d"), added);
  // FreeAll empties both the list and the name index; a later file starts again at section 0.
  parser.FreeAll();
  EXPECT_EQ(parser.FindSection("a"), nullptr) << "nothing left once everything is freed";
  ASSERT_EQ(AddLayout(parser, "[x]\n[a]\nwhich = 4\n", 1), 0);
  EXPECT_STREQ(parser.FindSection("a")->GetValue("which"), "4");
  EXPECT_EQ(parser.FindSectionIndex("x"), 0);
}

TEST(IniSection, EnumKeysWalksRecordsInFileOrder) {
  CeIniParser parser;
  ASSERT_GE(AddLayout(parser, "[e]\na = 1\nb = 2\na = 3\n"), 0);
  const SIniSectionInfo* section = parser.FindSection("e");
  std::string seen;
  const char* key = nullptr;
  const char* value = nullptr;
  // Repeated keys are each visited in stored order, not merged.
  for (int offset = 0; (offset = section->EnumKeys(&key, &value, offset)) != -1;) seen += std::string(key) + value;
  EXPECT_EQ(seen, "a1b2a3");
  // Here a negative start offset comes back unchanged, -5 for -5, not -1.
  EXPECT_EQ(section->EnumKeys(&key, &value, -5), -5);
}

TEST(IniSection, CopyAllSectionsMakesEditableCopiesWithTheScrambleFlag) {
  CeIniParser source;
  ASSERT_GE(AddLayout(source, "[a]\nk = 1\n[b]\n"), 0);
  source.SetScramble(1);
  CeIniParser copy;
  // The copy becomes file 0 of the new parser and takes over the source's scramble flag.
  int file = copy.CopyAllSectionsFrom(&source, -1);
  ASSERT_EQ(file, 0);
  EXPECT_EQ(copy.GetScramble(), 1);
  SIniSectionInfo* a = copy.FindSection("a");
  ASSERT_NE(a, nullptr);
  // Copied sections own their buffers, so edits the read-only source would refuse go through.
  EXPECT_EQ(a->ownsBuffer, 1);
  EXPECT_EQ(a->SetInt("n", 2), 1);
  EXPECT_STREQ(a->GetValue("k"), "1");
  EXPECT_NE(copy.FindSection("b"), nullptr);
  // Index 5 names no section, so this answers -1; a null key answers -4, and a file index with no
  // file answers -2.
  EXPECT_EQ(copy.SetUIntAt(5, "k", 1), -1);
  EXPECT_EQ(copy.SetUIntAt(0, nullptr, 1), -4);
  EXPECT_EQ(copy.AddSection(3, "x", 10), -2);
}
