#include "platform/scores/scores_table.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "platform/scores/utc_dates.h"

namespace flipline {

namespace {

// The table of --scores stays within 80 columns whatever the scores file holds:
// every field has a most it shows, and the widest of every column together
// make 79.

// A count in at most four characters: as it is below 10000, else shortened,
// rounded down so that it never shows more than it is: 12k, 999k, 1.2M,
// 12M, ... 9.2E.
std::string Count(long long n) {
  if (n < 10000) return std::to_string(std::max(n, 0LL));
  constexpr std::string_view kSuffixes = "kMGTPE";
  std::size_t at = 0;
  long long unit = 1000;
  // The largest count, 9223372036854775807, is 9.2E: the last suffix holds it.
  while (n / unit >= 1000 && at + 1 < kSuffixes.size()) {
    unit *= 1000;
    ++at;
  }
  long long whole = n / unit;
  char buf[48];
  if (whole < 10) {
    std::snprintf(buf, sizeof buf, "%lld.%lld%c", whole, n / (unit / 10) % 10, kSuffixes[at]);
  } else {
    std::snprintf(buf, sizeof buf, "%lld%c", whole, kSuffixes[at]);
  }
  return buf;
}

// The time played in at most seven characters: 12:34 and 1:02:03 as the
// summary line gives it up to ten hours, then 12h 05m, 4d 04h, 123d, and
// past 1000 days in years, 27y.
std::string TableTime(long long played_ms) {
  long long s = std::max(played_ms, 0LL) / 1000;
  long long hours = s / 3600;
  long long days = hours / 24;
  char buf[32];
  if (hours < 10) return PlayedText(played_ms);
  if (hours < 100) {
    std::snprintf(buf, sizeof buf, "%lldh %02lldm", hours, s / 60 % 60);
  } else if (days < 100) {
    std::snprintf(buf, sizeof buf, "%lldd %02lldh", days, hours % 24);
  } else if (days < 1000) {
    std::snprintf(buf, sizeof buf, "%lldd", days);
  } else {
    // 400 years of the calendar are kDaysPer400Years days.
    return Count(days * 400 / kDaysPer400Years) + "y";
  }
  return buf;
}

// The day the game ended, in local time: 2025-01-02, or "?" for a date
// whose year has no four digits.
std::string TableDate(std::int64_t date) {
  std::time_t t = static_cast<std::time_t>(date);
  char text[32] = "?";
  // The table is made once, in one thread: the C library's own struct is
  // safe to use, on every system.
  if (const std::tm* tm = std::localtime(&t); tm != nullptr && tm->tm_year >= -1900 && tm->tm_year <= 9999 - 1900) {
    std::strftime(text, sizeof text, "%Y-%m-%d", tm);
  }
  return text;
}

// One line of the table: the place, the outcome (the longest name is
// terminal-gone), then the numbers right-aligned under their heads.
std::string TableRow(const std::string& place, const std::string& outcome, const std::string& wave,
                     const std::string& level, const std::string& exp, const std::string& deaths,
                     const std::string& played, const std::string& pace, const std::string& date,
                     const std::string& seed) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%2s  %-13s %4s %5s %5s %6s %8s %4s  %-10s  %s\n", place.c_str(), outcome.c_str(),
                wave.c_str(), level.c_str(), exp.c_str(), deaths.c_str(), played.c_str(), pace.c_str(), date.c_str(),
                seed.c_str());
  return buf;
}

}  // namespace

std::string ScoresTable(const std::vector<GameResult>& games) {
  std::string s = TableRow("#", "outcome", "wave", "level", "exp", "deaths", "played", "pace", "date", "seed");
  int place = 0;
  for (const GameResult& game : games) {
    if (++place > 10) break;
    const GameResult r = Kept(game);  // every field within what its column shows
    std::string wave = std::to_string(r.wave) + "/" + std::to_string(kWaves);
    std::string pace = std::to_string(r.speed) + "%";
    s += TableRow(std::to_string(place), OutcomeName(r.outcome, r.signal), wave, Count(r.level), Count(r.exp),
                  Count(r.deaths), TableTime(r.played_ms), pace, TableDate(r.date), std::to_string(r.seed));
  }
  return s;
}

}  // namespace flipline
