#pragma once

namespace zanfo::platform {

// The number of days of a month of the proleptic Gregorian calendar; `month` from 1 to 12.
inline int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace zanfo::platform
