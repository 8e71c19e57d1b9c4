// Calendar helpers, the random source, identifiers and Adler-32.
#include "foundation/date_time.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/math_tables.h"
#include "platform/options.h"
#include "tests/foundation/wide_text.h"

namespace {

using tovali::test::Text;

// The leap cases follow the Gregorian rule: 2008 divides by 4 and 2000 by 400, so both give 29,
// while 1900 is a century not divisible by 400 and gives 28; months outside 1 to 12 give 0.
TEST(Calendar, DaysInMonth) {
  struct Case {
    int32_t month, year, days;
  } cases[] = {
      {2, 2008, 29}, {2, 2009, 28}, {2, 2000, 29}, {2, 1900, 28}, {4, 2009, 30},
      {12, 2009, 31}, {1, 2010, 31}, {0, 2009, 0},  {13, 2009, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetDaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

// Weekdays count from 0 for Sunday, and 4 is Thursday. Month 13 is taken as January of the next
// year and month 0 as December of the previous one.
TEST(Calendar, FirstWeekday) {
  struct Case {
    int32_t month, year, weekday;
  } cases[] = {
      {3, 2009, 0},  // Sunday
      {1, 2009, 4},  // Thursday
      {2, 2024, 4},
      {1, 1970, 4},
      {1, 1900, 1},
      {13, 2008, 4},  // rolls into January 2009
      {0, 2009, 1},   // December 2008
  };
  for (const Case& c : cases) EXPECT_EQ(GetFirstWeekday(c.month, c.year), c.weekday) << c.month << "/" << c.year;
}

TEST(Calendar, TodayFromTheClock) {
  EFakeClock::Install();
  ASSERT_TRUE(EFakeClock::SetNow(2009, 12, 9, 12, 0, 0));
  // The index is year times 12 plus month: 2009 × 12 + 12 = 24120, and for March below 24108 + 3 =
  // 24111.
  EXPECT_EQ(GetMonthIndex(), 24120);
  // The calendar splits it back: remainder 0 is month 12 of the year before.
  EXPECT_EQ((GetMonthIndex() - 1) / 12, 2009);
  ASSERT_TRUE(EFakeClock::SetNow(2009, 3, 9, 12, 0, 0));
  // The date number packs year, month and day as decimal digits: 2009 × 10000 + 3 × 100 + 9 =
  // 20090309.
  EXPECT_EQ(GetDateNumber(), 20090309);
  EXPECT_EQ(GetMonthIndex(), 24111);

  EDateTime dt;
  ASSERT_TRUE(EFakeClock::SetNow(2009, 3, 14, 15, 9, 26));
  GetDateTime(&dt, false);
  EXPECT_EQ(dt.year, 2009);
  EXPECT_EQ(dt.day, 14);
  EXPECT_EQ(dt.minute, 9);
  EXPECT_EQ(dt.weekday, 0);
  // The fake clock is set to whole seconds, so no milliseconds show.
  EXPECT_EQ(dt.msec, 0);

  EFakeClock::SetNowSeconds(1, 234567);
  // The expected stamp is the seconds times 1000 with the second argument added as it stands: 1000
  // + 234567 = 235567.
  EXPECT_EQ(GetTimeStamp(), 1 * 1000 + 234567);
  EFakeClock::Uninstall();
}

// With no generator handed over, 50 draws must each lie in 0 to 32767, and at least one must
// differ from the first.
TEST(RandomSource, WorksBeforeAnyGeneratorIsHandedOver) {
  std::vector<int32_t> values;
  for (int i = 0; i < 50; ++i) values.push_back(Random());
  bool varied = false;
  for (int32_t v : values) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 32767);
    varied = varied || v != values[0];
  }
  EXPECT_TRUE(varied);
}

// The seed is pinned in the shared process options. Handing a new EMathTables to Random then
// restarts the sequence, so the ten values drawn after each hand-over must match.
TEST(RandomSource, PinnedSeedReplaysAfterEachHandOver) {
  EProcessOptions& options = EGetProcessOptions();
  options.hasSeed = true;
  options.seed = 1234;
  EMathTables first;
  std::vector<int32_t> a;
  a.push_back(Random(&first));
  for (int i = 0; i < 9; ++i) a.push_back(Random());
  EMathTables second;
  std::vector<int32_t> b;
  b.push_back(Random(&second));
  for (int i = 0; i < 9; ++i) b.push_back(Random());
  EXPECT_EQ(a, b);
  // Generators are forgotten in the reverse order of their hand-over.
  ForgetRandomGenerator(&second);
  ForgetRandomGenerator(&first);
  EXPECT_GE(Random(), 0);  // the foundation's own generator again
  // The options are process-wide, so the pinned seed is cleared for the tests that follow.
  options.hasSeed = false;
}

TEST(Guid, TextForm) {
  // The first three values print as plain hex. The last four 16-bit values print low byte first,
  // so 0x0102 appears as 0201 and 0x3412 as 1234.
  SGuid g{0x4A000000u, 0, 2, 0x0102, 0x3412, 0x7856, 0xBC9A};
  EXPECT_EQ(Text(GuidToString(&g)), L"{4A000000-0000-0002-0201-123456789ABC}");
  EXPECT_TRUE(GuidToString(nullptr).IsSharedEmpty());
  // The overload that writes into a string replaces its old contents. The 38 characters are 32 hex
  // digits, 4 dashes and 2 braces.
  CString out(L"old");
  GuidToString(out, &g);
  EXPECT_EQ(out.GetLength(), 38);
}

TEST(Guid, IdentifiersOfOneRunShareTheirNodes) {
  EFakeClock::Install();
  ASSERT_TRUE(EFakeClock::SetNow(2009, 3, 14, 12, 0, 0));
  SGuid a;
  SGuid b;
  EXPECT_EQ(CreateGuid(&a), 0);
  EXPECT_EQ(CreateGuid(&b), 0);
  std::wstring ta = Text(GuidToString(&a));
  std::wstring tb = Text(GuidToString(&b));
  // Characters 25 to 36 are the last group of 12 hex digits, which must agree across identifiers
  // made in one run.
  EXPECT_EQ(ta.substr(25, 12), tb.substr(25, 12));
  // The cast to 16 bits lets a counter that wraps from 0xFFFF to 0 still count as a step of 1.
  EXPECT_EQ(static_cast<uint16_t>(b.counter - a.counter), 1);
  // 1237032000 is the set clock time as seconds since the Unix epoch in UTC.
  EXPECT_EQ(a.time, 1237032000u);
  EXPECT_EQ(a.version, 2);
  EXPECT_EQ(a.timeHigh, 0);

  EFakeClock::SetNowSeconds(-10, 0);
  SGuid c;
  CreateGuid(&c);
  // A clock before the epoch gives 0xFFFF in timeHigh, and the version field keeps 2 only in its
  // lowest bits.
  EXPECT_EQ(c.timeHigh, 0xFFFF);
  EXPECT_EQ(c.version, 0xFFF2);
  EFakeClock::Uninstall();
}

TEST(Adler32, KnownValuesAndLongRuns) {
  // With start 1, a = 1 + 97 + 98 + 99 = 295 = 0x127, and b sums the running a: 98 + 196 + 295 =
  // 589 = 0x24D. With start 0, a = 294 and b = 586.
  EXPECT_EQ(Adler32(1, "abc", 3), 0x024D0127u);
  EXPECT_EQ(Adler32(0, "abc", 3), 0x024A0126u);
  EXPECT_EQ(Adler32(0x12345678u, "x", 0), 0x12345678u);
  // A null buffer gives 1 whatever the length and start value, as zlib's adler32 does.
  EXPECT_EQ(Adler32(0, nullptr, 10), 1u);
  // All bytes 0xFF: the sums are largest, so a missing reduction shows.
  std::vector<unsigned char> data(100000, 0xFF);
  // zlib's adler32 serves as the reference for the 100000 bytes.
  EXPECT_EQ(Adler32(1, data.data(), data.size()), adler32(1, data.data(), static_cast<uInt>(data.size())));
  // Continuing from a running value is the same as one pass.
  uint32_t part = Adler32(1, data.data(), 7000);
  EXPECT_EQ(Adler32(part, data.data() + 7000, data.size() - 7000), Adler32(1, data.data(), data.size()));
}

}  // namespace
