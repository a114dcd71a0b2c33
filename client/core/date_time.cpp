/*
 * Builds a DateTime from an instant or from calendar fields. Fields are first turned into UTC
 * seconds by the C library, and both routes end in Make, which reads the calendar back from the
 * instant, so a month of 13 comes out as January of the next year.
 */
#include "client/core/date_time.h"

#include <ctime>

namespace Vantor {
namespace {

// Rounds towards minus infinity where C++ division truncates: -1 ms gives second -1 and
// millisecond 999, not second 0 and millisecond -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

DateTime Make(std::int64_t utc_ms, bool local) {
  DateTime d;
  d.utcMs = utc_ms;
  d.local = local;
  const std::int64_t secs = FloorDiv(utc_ms, 1000);
  d.millisecond = static_cast<int>(utc_ms - secs * 1000);
  const auto t = static_cast<std::time_t>(secs);
  std::tm tm{};
  if (local) {
    localtime_r(&t, &tm);
  } else {
    gmtime_r(&t, &tm);
  }
  // tm_gmtoff is the number of seconds east of UTC at that instant, daylight saving included; at
  // UTC+9 wallMs is utcMs + 32,400,000.
  d.wallMs = utc_ms + (local ? static_cast<std::int64_t>(tm.tm_gmtoff) * 1000 : 0);
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  return d;
}

std::tm Fields(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;  // let the zone's rules say
  return tm;
}

}  // namespace

DateTime DateTime::Local(std::int64_t utc_ms) { return Make(utc_ms, true); }
DateTime DateTime::Utc(std::int64_t utc_ms) { return Make(utc_ms, false); }

DateTime DateTime::FromLocal(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm = Fields(year, month, day, hour, minute, second);
  return Local(static_cast<std::int64_t>(std::mktime(&tm)) * 1000);
}

DateTime DateTime::FromUtc(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm = Fields(year, month, day, hour, minute, second);
  return Utc(static_cast<std::int64_t>(timegm(&tm)) * 1000);
}

}  // namespace Vantor
