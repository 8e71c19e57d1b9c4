// System and fake clocks, sleeps, the frame timer and device queries.
#include "platform/clock.h"

#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <atomic>
#include <string>
#include <vector>

namespace {

// Shared state behind every fake: a monotonic time in microseconds, a wall instant pinned to one
// monotonic moment, a zone offset, the total slept, and a battery override. The battery override
// works whether or not the fake clock is installed.
struct FakeState {
  std::mutex mutex;
  // Written under the mutex, read also without it: with the real clock in
  // use (every run but the tests'), a clock read must not take a lock.
  std::atomic<bool> installed{false};
  // The fake monotonic time. Only Advance and ESleepMs move it, and Install sets it back to 0.
  uint64_t monotonicUs = 0;
  int64_t wallSeconds = 0;  // wall clock at installation or the last SetNow
  int32_t wallMicros = 0;
  // The fake wall clock reads as wallSeconds and wallMicros plus (monotonicUs - wallSetAtUs), so
  // advancing the monotonic time also moves the wall clock.
  uint64_t wallSetAtUs = 0;  // monotonicUs when the wall clock was set
  int32_t zoneOffset = 0;
  uint64_t sleptMs = 0;
  // -1 means the real power-supply data is read. Any value of 0 or more is returned as the state,
  // and batteryLevel is returned as the level.
  int32_t batteryState = -1;
  int32_t batteryLevel = 0;
};

FakeState& Fake() {
  static FakeState* state = new FakeState;  // outlives static destructors
  return *state;
}

// The base is captured on the first call through a thread-safe static initialiser. So the first
// call returns 0, and later calls return the microseconds elapsed since then.
uint64_t RealMonotonicUs() {
  static const uint64_t base = [] {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
  }();
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t now = static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
  return now - base;
}

// 2009-03-14 12:00:00 UTC: a fixed, ordinary date for the headless runs.
constexpr int64_t kDefaultFakeNow = 1237032000;

// Refuses seconds that time_t cannot hold, so the cast below never wraps into a wrong date.
bool ToTime(int64_t seconds, time_t* out) {
  if (seconds < static_cast<int64_t>(std::numeric_limits<time_t>::min()) ||
      seconds > static_cast<int64_t>(std::numeric_limits<time_t>::max())) {
    return false;
  }
  *out = static_cast<time_t>(seconds);
  return true;
}

// Reads only the first line, at most 127 characters, and strips trailing newlines, carriage
// returns and spaces. Returns false when the file is missing or empty.
bool ReadLine(const std::string& path, std::string* out) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  char buf[128];
  bool ok = std::fgets(buf, sizeof buf, f) != nullptr;
  std::fclose(f);
  if (!ok) return false;
  *out = buf;
  while (!out->empty() && (out->back() == '\n' || out->back() == '\r' || out->back() == ' ')) {
    out->pop_back();
  }
  return true;
}

}  // namespace

// The atomic flag lets real-clock reads skip the mutex. The flag is checked again under the lock
// because Uninstall may run between the two checks. Example: wallMicros 900000 with 250000 µs
// advanced since it was set gives total 1150000, which is wallSeconds + 1 and 150000 µs.
void EWallClock::Now(int64_t* seconds, int32_t* microseconds) {
  int64_t s;
  int32_t us;
  FakeState& fake = Fake();
  if (fake.installed.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(fake.mutex);
    if (fake.installed) {
      uint64_t total = static_cast<uint64_t>(fake.wallMicros) + (fake.monotonicUs - fake.wallSetAtUs);
      s = fake.wallSeconds + static_cast<int64_t>(total / 1000000u);
      us = static_cast<int32_t>(total % 1000000u);
      if (seconds) *seconds = s;
      if (microseconds) *microseconds = us;
      return;
    }
  }
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  if (seconds) *seconds = static_cast<int64_t>(ts.tv_sec);
  if (microseconds) *microseconds = static_cast<int32_t>(ts.tv_nsec / 1000);
}

bool EWallClock::UtcTime(int64_t seconds, std::tm* out) {
  time_t t;
  return out != nullptr && ToTime(seconds, &t) && gmtime_r(&t, out) != nullptr;
}

// With the fake installed, the UTC breakdown of the shifted second is returned, with daylight
// saving always off. Otherwise the C library's time zone is used.
bool EWallClock::LocalTime(int64_t seconds, std::tm* out) {
  if (out == nullptr) return false;
  FakeState& fake = Fake();
  int32_t offset = 0;
  bool installed;
  {
    std::lock_guard<std::mutex> lock(fake.mutex);
    installed = fake.installed;
    offset = fake.zoneOffset;
  }
  if (installed) {
    if (!UtcTime(seconds + offset, out)) return false;
    out->tm_isdst = 0;
    return true;
  }
  time_t t;
  return ToTime(seconds, &t) && localtime_r(&t, out) != nullptr;
}

// With the fake installed, timegm reads the fields as UTC and the offset is then subtracted.
// Example: offset 3600 and fields 13:00 give 12:00 UTC. errno is cleared first so that a genuine
// -1 result can be told from a failure.
bool EWallClock::MakeLocal(std::tm* broken, int64_t* seconds) {
  if (broken == nullptr || seconds == nullptr) return false;
  FakeState& fake = Fake();
  int32_t offset = 0;
  bool installed;
  {
    std::lock_guard<std::mutex> lock(fake.mutex);
    installed = fake.installed;
    offset = fake.zoneOffset;
  }
  errno = 0;
  time_t t;
  if (installed) {
    broken->tm_isdst = 0;
    t = timegm(broken);
    if (t == static_cast<time_t>(-1) && errno != 0) return false;
    *seconds = static_cast<int64_t>(t) - offset;
    return true;
  }
  t = mktime(broken);
  // -1 is also a valid answer (one second before the epoch); errno tells.
  if (t == static_cast<time_t>(-1) && errno != 0) return false;
  *seconds = static_cast<int64_t>(t);
  return true;
}

// Under the fake, no time passes: the requested milliseconds go to both the monotonic clock and
// the slept total. Under the real clock, nanosleep writes the remaining time back into ts, so an
// interrupted sleep resumes only for what is left.
void ESleepMs(uint32_t ms) {
  FakeState& fake = Fake();
  {
    std::lock_guard<std::mutex> lock(fake.mutex);
    if (fake.installed) {
      fake.monotonicUs += static_cast<uint64_t>(ms) * 1000u;
      fake.sleptMs += ms;
      return;
    }
  }
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// The fast path reads the flag without locking. The locked re-check covers an Uninstall that lands
// between the two reads.
uint64_t EGetTickUs() {
  FakeState& fake = Fake();
  if (!fake.installed.load(std::memory_order_acquire)) return RealMonotonicUs();
  {
    std::lock_guard<std::mutex> lock(fake.mutex);
    if (fake.installed) return fake.monotonicUs;
  }
  return RealMonotonicUs();
}

// Truncated to 32 bits, so the value wraps after about 49.7 days.
uint32_t EGetTickMs() { return static_cast<uint32_t>(EGetTickUs() / 1000u); }

EClockTimer::EClockTimer() : start_(EGetTickMs()), last_(start_) {}

void EClockTimer::Reset() { start_ = last_ = EGetTickMs(); }

void EClockTimer::Update() { last_ = EGetTickMs(); }

// Unsigned subtraction keeps the span right across a wrap, for example last_ 5 and start_
// 0xFFFFFFFB give 10.
uint32_t EClockTimer::GetTotal() const { return last_ - start_; }

// When the conversion fails, *dt is left exactly as it was.
void EDeviceInfo::GetDate(EDateTime* dt, bool local) {
  if (dt == nullptr) return;
  int64_t seconds;
  EWallClock::Now(&seconds, nullptr);
  std::tm tm{};
  if (!(local ? EWallClock::LocalTime(seconds, &tm) : EWallClock::UtcTime(seconds, &tm))) return;
  dt->year = tm.tm_year + 1900;
  dt->month = tm.tm_mon + 1;
  dt->day = tm.tm_mday;
}

void EDeviceInfo::GetTime(EDateTime* dt, bool local) {
  if (dt == nullptr) return;
  int64_t seconds;
  EWallClock::Now(&seconds, nullptr);
  std::tm tm{};
  if (!(local ? EWallClock::LocalTime(seconds, &tm) : EWallClock::UtcTime(seconds, &tm))) return;
  dt->hour = tm.tm_hour;
  dt->minute = tm.tm_min;
  dt->second = tm.tm_sec;
}

// The first supply, by sorted name, whose type reads "Battery" decides the result. Supplies that
// exist but have no battery give 2, and a missing or empty folder gives 0. A missing status counts
// as on battery, 4. Level example: capacity 50 gives (12750 + 99) / 100 = 128, and 128 * 100 / 255
// shows 50.
int32_t EReadBatteryState(const char* root, int32_t* level) {
  if (level) *level = 0;
  std::vector<std::string> names;
  if (DIR* dir = opendir(root)) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    }
    closedir(dir);
  }
  // Sorted so "the first battery" is the same on every run.
  std::sort(names.begin(), names.end());
  bool anySupply = false;
  for (const std::string& name : names) {
    std::string base = std::string(root) + "/" + name + "/";
    std::string type;
    // An entry without a readable type is skipped and does not count as a supply.
    if (!ReadLine(base + "type", &type)) continue;
    std::string scope;
    // Batteries of a mouse or a headset report scope "Device": not ours.
    if (ReadLine(base + "scope", &scope) && scope == "Device") continue;
    anySupply = true;
    if (type != "Battery") continue;
    std::string status, capacity;
    ReadLine(base + "status", &status);
    if (level && ReadLine(base + "capacity", &capacity)) {
      long percent = std::strtol(capacity.c_str(), nullptr, 10);
      percent = std::clamp(percent, 0L, 100L);
      // Rounded up so that level * 100 / 255 shows the same percentage.
      *level = static_cast<int32_t>((percent * 255 + 99) / 100);
    }
    return (status == "Charging" || status == "Full") ? 3 : 4;
  }
  return anySupply ? 2 : 0;
}

// The fake battery takes precedence even when the fake clock is not installed.
int32_t EDeviceInfo::GetBatteryState() {
  FakeState& fake = Fake();
  {
    std::lock_guard<std::mutex> lock(fake.mutex);
    if (fake.batteryState >= 0) return fake.batteryState;
  }
  return EReadBatteryState("/sys/class/power_supply", nullptr);
}

int32_t EDeviceInfo::GetBatteryLevel() {
  FakeState& fake = Fake();
  {
    std::lock_guard<std::mutex> lock(fake.mutex);
    if (fake.batteryState >= 0) return fake.batteryLevel;
  }
  int32_t level = 0;
  EReadBatteryState("/sys/class/power_supply", &level);
  return level;
}

// Only the level is clamped to 0..255. Any state of 0 or more is returned verbatim.
void EDeviceInfo::SetFakeBattery(int32_t state, int32_t level) {
  FakeState& fake = Fake();
  std::lock_guard<std::mutex> lock(fake.mutex);
  fake.batteryState = state;
  fake.batteryLevel = std::clamp(level, 0, 255);
}

// Resets the clocks but leaves the fake battery as it was.
void EFakeClock::Install() {
  FakeState& fake = Fake();
  std::lock_guard<std::mutex> lock(fake.mutex);
  fake.installed = true;
  fake.monotonicUs = 0;
  fake.wallSeconds = kDefaultFakeNow;
  fake.wallMicros = 0;
  fake.wallSetAtUs = 0;
  fake.zoneOffset = 0;
  fake.sleptMs = 0;
}

// The fake values stay in memory but are no longer read. The next Install resets them.
void EFakeClock::Uninstall() {
  FakeState& fake = Fake();
  std::lock_guard<std::mutex> lock(fake.mutex);
  fake.installed = false;
}

bool EFakeClock::IsInstalled() { return Fake().installed.load(std::memory_order_acquire); }

// Moves only the monotonic time; the wall clock follows because it is derived from it. The slept
// total is unchanged.
void EFakeClock::Advance(uint32_t ms) {
  FakeState& fake = Fake();
  std::lock_guard<std::mutex> lock(fake.mutex);
  fake.monotonicUs += static_cast<uint64_t>(ms) * 1000u;
}

// The year is not range-checked. The day-of-month comparison catches any date that timegm had to
// roll forward.
bool EFakeClock::SetNow(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                        int32_t second) {
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 60) {
    return false;
  }
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  errno = 0;
  time_t t = timegm(&tm);
  // timegm normalises 31 April into 1 May: refuse instead of moving the date.
  if ((t == static_cast<time_t>(-1) && errno != 0) || tm.tm_mday != day) return false;
  SetNowSeconds(static_cast<int64_t>(t), 0);
  return true;
}

// Microseconds outside 0..999999 are folded into the seconds. Example: 100 s and -250000 µs become
// 99 s and 750000 µs. The new instant is anchored at the current monotonic time, so only later
// advances add to it.
void EFakeClock::SetNowSeconds(int64_t seconds, int32_t microseconds) {
  FakeState& fake = Fake();
  std::lock_guard<std::mutex> lock(fake.mutex);
  fake.wallSeconds = seconds + microseconds / 1000000;
  fake.wallMicros = microseconds % 1000000;
  if (fake.wallMicros < 0) {
    fake.wallMicros += 1000000;
    fake.wallSeconds -= 1;
  }
  fake.wallSetAtUs = fake.monotonicUs;
}

// Kept across Uninstall. Install sets it back to 0.
void EFakeClock::SetZoneOffset(int32_t seconds) {
  FakeState& fake = Fake();
  std::lock_guard<std::mutex> lock(fake.mutex);
  fake.zoneOffset = seconds;
}

uint64_t EFakeClock::SleptMs() {
  FakeState& fake = Fake();
  std::lock_guard<std::mutex> lock(fake.mutex);
  return fake.sleptMs;
}
