// Dates of the scores file and of the --scores table.
//
// Dates are whole seconds since 1970 in UTC, written as ISO 8601 writes
// them on the proleptic Gregorian calendar: 2025-01-02T03:04:05Z, a year
// outside 0000..9999 with its sign (+10000-01-01T00:00:00Z,
// -0001-12-31T23:59:59Z). The calendar is counted here in whole numbers, so
// every int64 date has its text and reads back from it: gmtime and timegm
// stop where their struct tm's int year ends, and timegm's error value -1
// is also the second before 1970.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace flipline {

// 400 years of the calendar, the cycle of its leap days, are this many days.
constexpr std::int64_t kDaysPer400Years = 146097;

// date (seconds since 1970, UTC) as ISO 8601 writes it: 2025-01-02T03:04:05Z.
std::string IsoDate(std::int64_t date);
// The date IsoDate writes as s; false when s is no such date or one past the
// int64 range.
bool ParseIsoDate(std::string_view s, std::int64_t& date);

}  // namespace flipline
