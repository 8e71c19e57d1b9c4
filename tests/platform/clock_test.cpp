// Clocks, sleeps, the frame timer and the device's date, time and battery.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

using tovali::test::TempPath;
using tovali::test::WriteTempFile;

namespace {

// Each test runs on the fake clock and removes it afterwards, so the real-clock test below starts
// with none installed, as its first assertion checks.
class FakeClockTest : public testing::Test {
 protected:
  void SetUp() override { EFakeClock::Install(); }
  void TearDown() override { EFakeClock::Uninstall(); }
};

TEST_F(FakeClockTest, SleepsReturnAtOnceAndMoveTheClocks) {
  EXPECT_EQ(EGetTickMs(), 0u);
  EClockTimer timer;
  ESleepMs(1000);  // the ini saver's retry wait
  ESleepMs(100);
  EFakeClock::Advance(33);
  // Sleeps return at once but move the fake ticks as Advance does: 1000 + 100 + 33 = 1133 ms,
  // while SleptMs counts only the 1100 ms slept.
  EXPECT_EQ(EGetTickMs(), 1133u);
  EXPECT_EQ(EGetTickUs(), 1133000u);
  EXPECT_EQ(EFakeClock::SleptMs(), 1100u);
  EXPECT_EQ(timer.GetTotal(), 0u) << "only Update samples the clock";
  timer.Update();
  EXPECT_EQ(timer.GetTotal(), 1133u);

  int64_t seconds;
  int32_t micros;
  // The fake wall clock moves with the ticks from its base of 1237032000 s: 1133 ms adds one whole
  // second and leaves 133000 µs.
  EWallClock::Now(&seconds, &micros);
  EXPECT_EQ(seconds, 1237032000 + 1);
  EXPECT_EQ(micros, 133000);
}

TEST_F(FakeClockTest, DateAndTimeFollowTheFixedWallClockAndZone) {
  // Half an hour before midnight on the year's last day, so an offset of one hour east moves the
  // local date into the next year.
  ASSERT_TRUE(EFakeClock::SetNow(2009, 12, 31, 23, 30, 15));
  struct Case {
    const char* what;
    int32_t zoneOffset;
    bool local;
    EDateTime expected;  // year, month, weekday, day, hour, minute, second, msec
  } cases[] = {
      {"UTC", 3600, false, {2009, 12, 0, 31, 23, 30, 15, 0}},
      {"local, one hour east: new year", 3600, true, {2010, 1, 0, 1, 0, 30, 15, 0}},
      {"local, five hours west", -5 * 3600, true, {2009, 12, 0, 31, 18, 30, 15, 0}},
  };
  // The UTC case passes local = false, so its 3600 s offset has no effect on the fields read.
  for (const Case& c : cases) {
    EFakeClock::SetZoneOffset(c.zoneOffset);
    EDateTime dt;
    EDeviceInfo::GetDate(&dt, c.local);
    EDeviceInfo::GetTime(&dt, c.local);
    EXPECT_EQ(dt.year, c.expected.year) << c.what;
    EXPECT_EQ(dt.month, c.expected.month) << c.what;
    EXPECT_EQ(dt.day, c.expected.day) << c.what;
    EXPECT_EQ(dt.hour, c.expected.hour) << c.what;
    EXPECT_EQ(dt.minute, c.expected.minute) << c.what;
    EXPECT_EQ(dt.second, c.expected.second) << c.what;
    EXPECT_EQ(dt.weekday, 0) << c.what;
    EXPECT_EQ(dt.msec, 0) << c.what;
  }
  // The wall clock moves with the fake time.
  EFakeClock::SetZoneOffset(0);
  // Thirty minutes on from 23:30:15 with no offset is 00:00:15 of the next day, so the local year
  // turns to 2010.
  EFakeClock::Advance(30 * 60 * 1000);
  EDateTime dt;
  EDeviceInfo::GetDate(&dt, true);
  EXPECT_EQ(dt.year, 2010);
}

TEST_F(FakeClockTest, LocalTimeConversionsAreInverse) {
  // With a two-hour offset the local hour is the UTC hour plus two, and MakeLocal takes the offset
  // off again, giving back the same seconds.
  EFakeClock::SetZoneOffset(2 * 3600);
  std::tm tm{};
  ASSERT_TRUE(EWallClock::LocalTime(1237032000, &tm));
  EXPECT_EQ(tm.tm_hour, 14);
  int64_t back = 0;
  ASSERT_TRUE(EWallClock::MakeLocal(&tm, &back));
  EXPECT_EQ(back, 1237032000);
}

TEST_F(FakeClockTest, ImpossibleDatesAreRefused) {
  // April has 30 days, 2009 is not a leap year, and month 13 and hour 24 are out of range, so each
  // of these SetNow calls returns false.
  EXPECT_FALSE(EFakeClock::SetNow(2009, 4, 31, 0, 0, 0));
  EXPECT_FALSE(EFakeClock::SetNow(2009, 2, 29, 0, 0, 0));
  EXPECT_FALSE(EFakeClock::SetNow(2009, 13, 1, 0, 0, 0));
  EXPECT_FALSE(EFakeClock::SetNow(2009, 1, 1, 24, 0, 0));
  EXPECT_TRUE(EFakeClock::SetNow(2008, 2, 29, 0, 0, 0));
  int64_t seconds;
  EWallClock::Now(&seconds, nullptr);
  EXPECT_EQ(seconds, 1204243200);
}

TEST(SystemClock, MonotonicClockNeverGoesBack) {
  ASSERT_FALSE(EFakeClock::IsInstalled());
  uint64_t previous = EGetTickUs();
  for (int i = 0; i < 1000; ++i) {
    uint64_t now = EGetTickUs();
    ASSERT_GE(now, previous);
    previous = now;
  }
  // The real sleep lasts at least the time asked: 2 ms is at least 2000 µs on the microsecond
  // clock.
  ESleepMs(2);
  EXPECT_GE(EGetTickUs() - previous, 2000u);
  int64_t seconds;
  EWallClock::Now(&seconds, nullptr);
  EXPECT_GT(seconds, 1600000000) << "a real date";
}

// Each case builds a power-supply tree under its own temporary root, one folder per supply holding
// its type, status, capacity and scope files.
TEST(Battery, ReadFromPowerSupplyFolders) {
  struct Supply {
    const char* name;
    const char* type;
    const char* status;
    const char* capacity;
    const char* scope;
  };
  struct Case {
    const char* what;
    std::vector<Supply> supplies;
    int32_t state;
    int32_t level;
  } cases[] = {
      {"no power supply data", {}, 0, 0},
      {"mains only", {{"AC", "Mains", "", "", ""}}, 2, 0},
      {"charging", {{"AC", "Mains", "", "", ""}, {"BAT0", "Battery", "Charging", "50", ""}}, 3, 128},
      {"full", {{"BAT0", "Battery", "Full", "100", ""}}, 3, 255},
      {"discharging", {{"BAT0", "Battery", "Discharging", "1", ""}}, 4, 3},
      {"not charging", {{"BAT0", "Battery", "Not charging", "0", ""}}, 4, 0},
      {"first battery by name", {{"BAT1", "Battery", "Charging", "10", ""}, {"BAT0", "Battery", "Discharging", "20", ""}}, 4, 51},
      {"a mouse battery is not ours", {{"hidpp_battery_0", "Battery", "Discharging", "5", "Device"}}, 0, 0},
      {"capacity out of range", {{"BAT0", "Battery", "Discharging", "250", ""}}, 4, 255},
  };
  // Levels scale the capacity percentage to 0-255 and round: 50 gives 127.5, read as 128; 1 gives
  // 2.55, read as 3; 20 gives 51; 250 is clamped to 255. A supply scoped Device is not counted,
  // and BAT0 is read though listed after BAT1.
  int index = 0;
  for (const Case& c : cases) {
    std::string root = TempPath("power" + std::to_string(index++));
    ASSERT_EQ(EDataFile::CreateFolder(root.c_str()), 1);
    std::string rel = root.substr(tovali::test::TempDir().size());
    for (const Supply& s : c.supplies) {
      std::string dir = rel + "/" + s.name + "/";
      ASSERT_EQ(EDataFile::CreateFolder(TempPath(dir).c_str()), 1);
      WriteTempFile(dir + "type", std::string(s.type) + "\n");
      if (*s.status) WriteTempFile(dir + "status", std::string(s.status) + "\n");
      if (*s.capacity) WriteTempFile(dir + "capacity", std::string(s.capacity) + "\n");
      if (*s.scope) WriteTempFile(dir + "scope", std::string(s.scope) + "\n");
    }
    int32_t level = -1;
    // The level starts at -1, so each case proves the reader writes it, even as 0 when there is no
    // battery.
    EXPECT_EQ(EReadBatteryState(root.c_str(), &level), c.state) << c.what;
    EXPECT_EQ(level, c.level) << c.what;
  }
  // A root that does not exist reads as state 0, and a null level pointer is accepted.
  EXPECT_EQ(EReadBatteryState(TempPath("absent").c_str(), nullptr), 0);
}

TEST(Battery, FakeAnswersReplaceTheSystem) {
  // The fake level is clamped, 300 reading as 255, while the state 4 comes back as given.
  EDeviceInfo::SetFakeBattery(4, 300);
  EXPECT_EQ(EDeviceInfo::GetBatteryState(), 4);
  EXPECT_EQ(EDeviceInfo::GetBatteryLevel(), 255);
}

}  // namespace
