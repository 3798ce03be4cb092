#include "platform/scores/utc_dates.h"

#include <cstdio>

#include "platform/scores/whole_number.h"

namespace flipline {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 0000-03-01 to 1970-01-01. Counted from March, a year ends with
// its leap day; 400 years are 146097 days.
constexpr std::int64_t kDaysBefore1970 = 719468;

struct CivilDay {
  std::int64_t year;
  int month;  // 1..12
  int day;    // 1..31
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

std::int64_t DaysSince1970(std::int64_t year, int month, int day) {
  std::int64_t march_year = month <= 2 ? year - 1 : year;
  std::int64_t cycle = FloorDiv(march_year, 400);
  std::int64_t year_of_cycle = march_year - cycle * 400;                    // 0..399
  std::int64_t day_of_year = (153 * ((month + 9) % 12) + 2) / 5 + day - 1;  // from March 1st, 0..365
  std::int64_t day_of_cycle = year_of_cycle * 365 + year_of_cycle / 4 - year_of_cycle / 100 + day_of_year;
  return cycle * kDaysPer400Years + day_of_cycle - kDaysBefore1970;
}

CivilDay DayOf(std::int64_t days_since_1970) {
  std::int64_t days = days_since_1970 + kDaysBefore1970;
  std::int64_t cycle = FloorDiv(days, kDaysPer400Years);
  std::int64_t day_of_cycle = days - cycle * kDaysPer400Years;  // 0..146096
  // The leap days before it: one in 4 years (1460 days), none in 100
  // (36524), one in 400 (the cycle's last day, 146096).
  std::int64_t year_of_cycle =
      (day_of_cycle - day_of_cycle / 1460 + day_of_cycle / 36524 - day_of_cycle / 146096) / 365;
  std::int64_t day_of_year = day_of_cycle - (365 * year_of_cycle + year_of_cycle / 4 - year_of_cycle / 100);
  int month_from_march = static_cast<int>((5 * day_of_year + 2) / 153);  // 0..11
  CivilDay c;
  c.day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  c.month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;
  c.year = cycle * 400 + year_of_cycle + (c.month <= 2 ? 1 : 0);
  return c;
}

bool LeapYear(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(std::int64_t year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::string IsoDate(std::int64_t date) {
  std::int64_t days = FloorDiv(date, kSecondsPerDay);
  int second_of_day = static_cast<int>(date - days * kSecondsPerDay);
  CivilDay c = DayOf(days);
  char buf[48];
  std::snprintf(buf, sizeof buf, c.year >= 0 && c.year <= 9999 ? "%04lld" : "%+05lld", static_cast<long long>(c.year));
  std::string s = buf;
  std::snprintf(buf, sizeof buf, "-%02d-%02dT%02d:%02d:%02dZ", c.month, c.day, second_of_day / 3600,
                second_of_day / 60 % 60, second_of_day % 60);
  return s + buf;
}

bool ParseIsoDate(std::string_view s, std::int64_t& date) {
  // [+|-]YYYY-MM-DDTHH:MM:SSZ, the year in four digits or more.
  constexpr std::size_t kAfterYear = 16;  // "-MM-DDTHH:MM:SSZ"
  if (s.size() < kAfterYear + 4) return false;
  std::string_view year_text = s.substr(0, s.size() - kAfterYear);
  std::string_view t = s.substr(year_text.size());
  if (t[0] != '-' || t[3] != '-' || t[6] != 'T' || t[9] != ':' || t[12] != ':' || t[15] != 'Z') return false;
  bool before_year_0 = year_text[0] == '-';
  if (year_text[0] == '+' || year_text[0] == '-') year_text.remove_prefix(1);
  // More digits than 15 are past every date, and no longer exact in the
  // day count below.
  std::int64_t year = 0;
  int month, day, hour, minute, second;
  if (year_text.size() < 4 || year_text.size() > 15 || !WholeNumber(year_text, year) ||
      !WholeNumber(t.substr(1, 2), month) || !WholeNumber(t.substr(4, 2), day) || !WholeNumber(t.substr(7, 2), hour) ||
      !WholeNumber(t.substr(10, 2), minute) || !WholeNumber(t.substr(13, 2), second)) {
    return false;
  }
  if (before_year_0) year = -year;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59) {
    return false;
  }
  std::int64_t days = DaysSince1970(year, month, day);
  std::int64_t second_of_day = hour * 3600 + minute * 60 + second;
  // Before 1970 the day's seconds count back from its end, so that the
  // earliest date's day does not overflow on the way.
  if (days < 0) {
    days += 1;
    second_of_day -= kSecondsPerDay;
  }
  std::int64_t seconds = 0;
  return !__builtin_mul_overflow(days, kSecondsPerDay, &seconds) &&
         !__builtin_add_overflow(seconds, second_of_day, &date);
}

}  // namespace flipline
