// Time stamps, calendar helpers, the program's one random-number source,
// 16-byte identifiers and the Adler-32 checksum of the record files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/checksum.h"
#include "foundation/cstring.h"

struct EDateTime;
class EMathTables;

// Seconds of the time of day x 1000 + microseconds, wrapping modulo 2^32. A
// seed and a changing number, not a clock.
int32_t GetTimeStamp();

// Days of a month (1-12) of a full year: 28..31; 0 for a month out of range.
int32_t GetDaysInMonth(int32_t month, int32_t year);
// Weekday (0 Sunday .. 6 Saturday) of the first day of the month; a month
// outside 1-12 rolls into the neighbouring years.
int32_t GetFirstWeekday(int32_t month, int32_t year);
// Today's local month as year x 12 + month.
int32_t GetMonthIndex();
// Today's local date as year x 10000 + month x 100 + day.
int32_t GetDateNumber();
// Date and time (local or UTC) into the record; weekday and msec stay 0.
void GetDateTime(EDateTime* out, bool local);

// 0..32767 from the program's generator. Handing over a generator (the
// application does once, the mini-games manager before each game) makes it
// the process generator and reseeds it. Without one the foundation's own
// generator is used, seeded on first use. Seeds come from GetTimeStamp, or
// from the process options' pinned seed (--seed) so runs can be replayed.
int32_t Random(EMathTables* generator = nullptr);
// Stops using a handed-over generator that is about to be destroyed (the
// foundation's own generator takes over).
void ForgetRandomGenerator(EMathTables* generator);

struct SGuid {
  uint32_t time;
  uint16_t timeHigh;
  uint16_t version;
  uint16_t counter;
  uint16_t node1;
  uint16_t node2;
  uint16_t node3;
};
static_assert(sizeof(SGuid) == 16, "an identifier is 16 bytes");

// Fills a new identifier: the time, a per-process counter and node words
// drawn once per run. Answers 0.
int CreateGuid(SGuid* out);
// "{%08X-%04X-%04X-%02X%02X-<12 hex digits>}"; empty for null.
CString GuidToString(const SGuid* guid);
void GuidToString(CString& out, const SGuid* guid);
