// Time stamps, calendar helpers, the random source and identifiers.
// The clock and date come from the platform layer, so the headless back end
// and tests can fix them.
#include "foundation/date_time.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/math_tables.h"

namespace {

bool IsLeap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's
// days_from_civil), so the answers do not depend on the time zone.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

EMathTables* g_generator = nullptr;

struct GuidState {
  uint32_t counter = 0;
  uint16_t node1 = 0;
  uint16_t node2 = 0;
  uint16_t node3 = 0;
};

GuidState& Guids() {
  static GuidState state;
  return state;
}

}  // namespace

int32_t GetTimeStamp() {
  int64_t seconds = 0;
  int32_t micro = 0;
  EWallClock::Now(&seconds, &micro);
  uint32_t stamp = static_cast<uint32_t>(seconds) * 1000u + static_cast<uint32_t>(micro);
  return static_cast<int32_t>(stamp);
}

int32_t GetDaysInMonth(int32_t month, int32_t year) {
  static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeap(year)) return 29;
  return kDays[month - 1];
}

int32_t GetFirstWeekday(int32_t month, int32_t year) {
  // A month outside 1-12 rolls into the neighbouring years, as mktime does.
  int64_t y = static_cast<int64_t>(year) + (month >= 1 ? (month - 1) / 12 : -((12 - month) / 12));
  int64_t m = static_cast<int64_t>(month) - (y - year) * 12;
  int64_t days = DaysFromCivil(y, m, 1);
  // 1970-01-01 was a Thursday (4).
  int64_t weekday = (days + 4) % 7;
  if (weekday < 0) weekday += 7;
  return static_cast<int32_t>(weekday);
}

int32_t GetMonthIndex() {
  EDateTime date;
  EDeviceInfo::GetDate(&date, true);
  return date.year * 12 + date.month;
}

int32_t GetDateNumber() {
  EDateTime date;
  EDeviceInfo::GetDate(&date, true);
  return date.year * 10000 + date.month * 100 + date.day;
}

void GetDateTime(EDateTime* out, bool local) {
  if (!out) return;
  *out = EDateTime();
  EDeviceInfo::GetDate(out, local);
  EDeviceInfo::GetTime(out, local);
  out->weekday = 0;
  out->msec = 0;
}

int32_t Random(EMathTables* generator) {
  if (generator) {
    g_generator = generator;
    generator->SetRandomSeed(static_cast<uint32_t>(GetTimeStamp()));
  }
  if (!g_generator) {
    // Games and screens may ask before the application hands over its
    // generator; they still get varied numbers. A pinned --seed reaches the
    // generator through SetRandomSeed.
    static EMathTables own;
    own.SetRandomSeed(static_cast<uint32_t>(GetTimeStamp()));
    g_generator = &own;
  }
  return g_generator->Random(0, 32767);
}

void ForgetRandomGenerator(EMathTables* generator) {
  if (generator && g_generator == generator) g_generator = nullptr;
}

int CreateGuid(SGuid* out) {
  if (!out) return 0;
  int64_t seconds = 0;
  int32_t micro = 0;
  EWallClock::Now(&seconds, &micro);
  int32_t t = static_cast<int32_t>(seconds);
  out->time = static_cast<uint32_t>(t);
  out->timeHigh = t < 0 ? 0xFFFF : 0;
  out->version = t < 0 ? 0xFFF2 : 2;
  GuidState& state = Guids();
  if (state.counter == 0) state.counter = static_cast<uint32_t>(Random());
  state.counter += 1;
  out->counter = static_cast<uint16_t>(state.counter);
  if (state.node1 == 0) {
    state.node1 = static_cast<uint16_t>(static_cast<uint32_t>(GetTimeStamp()) * static_cast<uint32_t>(Random()));
    state.node2 = static_cast<uint16_t>(Random());
    state.node3 = static_cast<uint16_t>(Random());
  }
  out->node1 = state.node1;
  out->node2 = state.node2;
  out->node3 = state.node3;
  return 0;
}

void GuidToString(CString& out, const SGuid* guid) {
  if (!guid) {
    out.Empty();
    return;
  }
  wchar_t nodes[13];
  const uint16_t words[3] = {guid->node1, guid->node2, guid->node3};
  const wchar_t* hex = L"0123456789ABCDEF";
  for (int i = 0; i < 3; ++i) {
    // Low byte first, then the high byte, each high nibble first.
    uint8_t low = words[i] & 0xFF;
    uint8_t high = words[i] >> 8;
    nodes[i * 4 + 0] = hex[low >> 4];
    nodes[i * 4 + 1] = hex[low & 0xF];
    nodes[i * 4 + 2] = hex[high >> 4];
    nodes[i * 4 + 3] = hex[high & 0xF];
  }
  nodes[12] = 0;
  out.Format(L"{%08X-%04X-%04X-%02X%02X-%ls}", guid->time, static_cast<unsigned>(guid->timeHigh),
             static_cast<unsigned>(guid->version), static_cast<unsigned>(guid->counter & 0xFF),
             static_cast<unsigned>(guid->counter >> 8), nodes);
}

CString GuidToString(const SGuid* guid) {
  CString out;
  GuidToString(out, guid);
  return out;
}
