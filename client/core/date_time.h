#pragma once
// DateTime: an instant read on the device's local clock or on UTC, with its calendar fields.
// Subtracting two gives the seconds between their wall clocks, as the time rules compare them.

#include <cstdint>

namespace Vantor {

struct DateTime {
  std::int64_t utcMs = 0;   // milliseconds since 1970-01-01 00:00 UTC
  std::int64_t wallMs = 0;  // the same instant on this clock: UTC, or local including its offset
  bool local = false;
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;

  static DateTime Local(std::int64_t utc_ms);
  static DateTime Utc(std::int64_t utc_ms);
  // From calendar fields on the local clock or on UTC.
  static DateTime FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime FromUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  [[nodiscard]] DateTime ToLocal() const { return Local(utcMs); }
  [[nodiscard]] DateTime ToUniversal() const { return Utc(utcMs); }
  // Seconds from `o` to this, wall clock to wall clock.
  double operator-(const DateTime& o) const { return static_cast<double>(wallMs - o.wallMs) / 1000.0; }
};

}  // namespace Vantor
