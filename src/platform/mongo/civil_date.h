#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zanfo::platform {

// The number of days of a month of the proleptic Gregorian calendar; `month` from 1 to 12.
inline int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// `count` digits at `at` of a date's text, as a number; none when they are not all digits.
inline std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// A date and time whose offset from UTC is written "+HH:MM" or "-HH:MM", as RFC 3339 and extended
// JSON write it, in the form "+HHMM" that libbson's reader takes; nothing for any other text.
inline std::optional<std::string> withCompactOffset(std::string_view text) {
  constexpr std::size_t kOffset = 6;  // "+02:00"
  if (text.size() <= kOffset || text.find('T') == std::string_view::npos) return std::nullopt;
  const std::size_t sign = text.size() - kOffset;
  if ((text[sign] != '+' && text[sign] != '-') || text[sign + 3] != ':' ||
      !digitsAt(text, sign + 1, 2) || !digitsAt(text, sign + 4, 2)) {
    return std::nullopt;
  }
  std::string compact(text);
  compact.erase(sign + 3, 1);
  return compact;
}

}  // namespace zanfo::platform
