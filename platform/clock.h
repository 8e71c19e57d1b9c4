// Time for the whole program: wall clock, monotonic milliseconds, sleeps,
// the frame timer and the date/time queries. Every clock here can be swapped
// for a fake (EFakeClock) so the headless back end and tests run with fixed
// dates and without real waits.
#pragma once

#include <cstdint>
#include <ctime>

// Date and time record in the order the application's date code expects.
struct EDateTime {
  int32_t year = 0;
  int32_t month = 0;  // 1-12
  int32_t weekday = 0;
  int32_t day = 0;  // 1-31
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t msec = 0;
};

// Wall clock (seconds since the epoch). Semantics are the C library's; with a
// fake clock installed, Now() is the fixed instant plus the fake time advanced
// since, and LocalTime() is UTC shifted by the fake zone offset.
class EWallClock {
 public:
  static void Now(int64_t* seconds, int32_t* microseconds);
  // Broken-down local time of an epoch second; false when it cannot be
  // represented.
  static bool LocalTime(int64_t seconds, std::tm* out);
  static bool UtcTime(int64_t seconds, std::tm* out);
  // Inverse of LocalTime (mktime semantics, fields normalised in place);
  // false when out of range.
  static bool MakeLocal(std::tm* broken, int64_t* seconds);
};

// Sleeps the calling thread. With a fake clock it returns at once and
// advances the fake clocks by ms instead.
void ESleepMs(uint32_t ms);

// Monotonic milliseconds since the first call in this process (wraps after
// about 49 days; differences stay right across the wrap).
uint32_t EGetTickMs();
// Monotonic microseconds since the first call, for frame pacing that carries
// fractions of a millisecond.
uint64_t EGetTickUs();

// Millisecond timer: GetTotal() is the time from construction (or Reset) to
// the last Update().
class EClockTimer {
 public:
  EClockTimer();
  void Reset();
  void Update();
  uint32_t GetTotal() const;

 private:
  uint32_t start_;
  uint32_t last_;
};

// Device queries. Date and time come from EWallClock; the battery from
// /sys/class/power_supply (settable through EFakeClock's sibling below).
class EDeviceInfo {
 public:
  // Fills year, month, day (weekday left 0).
  static void GetDate(EDateTime* dt, bool local);
  // Fills hour, minute, second (msec left 0).
  static void GetTime(EDateTime* dt, bool local);
  // 0 unknown (no power supply data), 2 mains only, 3 charging or full,
  // 4 on battery.
  static int32_t GetBatteryState();
  // 0..255; the panel shows level * 100 / 255 as the percentage.
  static int32_t GetBatteryLevel();

  // Tests and the headless back end fix the battery answers; state < 0
  // returns to reading the system.
  static void SetFakeBattery(int32_t state, int32_t level);
};

// Reads the battery answers from a power-supply folder laid out as
// /sys/class/power_supply (one subfolder per supply with "type", "status",
// "capacity" and optionally "scope"). Returns the state; *level 0..255.
int32_t EReadBatteryState(const char* root, int32_t* level);

// Fake clocks for tests and the headless back end. While installed, the
// monotonic clock starts at 0 and moves only through Advance() and
// ESleepMs(); the wall clock is the set instant plus the advanced time.
class EFakeClock {
 public:
  // Installs the fakes (monotonic at 0, wall clock 2009-03-14 12:00:00 UTC,
  // zone offset 0). Installing again resets them.
  static void Install();
  // Returns to the system clocks.
  static void Uninstall();
  static bool IsInstalled();

  // Moves both fake clocks forward.
  static void Advance(uint32_t ms);
  // Fixes the wall clock at a UTC date and time; false for an impossible date.
  static bool SetNow(int32_t year, int32_t month, int32_t day, int32_t hour,
                     int32_t minute, int32_t second);
  static void SetNowSeconds(int64_t seconds, int32_t microseconds);
  // Local time = UTC + offset while the fake is installed.
  static void SetZoneOffset(int32_t seconds);
  // Total milliseconds slept through ESleepMs while installed (so tests can
  // see that a retry waited).
  static uint64_t SleptMs();
};
