#include "platform/scores/record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "platform/exit_status.h"
#include "platform/text/quote.h"
#include "state/state.h"

namespace flipline {

namespace {

struct SignalName {
  int number;
  const char* name;
};
// The signals that end a game; any other is written signal-N.
constexpr SignalName kSignalNames[] = {
    {kSignalHangUp, "SIGHUP"}, {kSignalQuit, "SIGQUIT"}, {kSignalTerminate, "SIGTERM"}};

struct OutcomeWord {
  Outcome outcome;
  const char* word;
};
constexpr OutcomeWord kOutcomeWords[] = {
    {Outcome::kWon, "won"},     {Outcome::kQuit, "quit"},   {Outcome::kTerminalGone, "terminal-gone"},
    {Outcome::kEnded, "ended"}, {Outcome::kError, "error"},
};

constexpr std::string_view kHead = "flipline scores ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kColumns =
    "# date (UTC)          seed        outcome          wave  deaths  level    exp  speed  seconds\n";
// The fields of a game's line in each version: version 1 had no exp and no
// speed. The seconds come last: with their three decimals always written, a
// line cut short anywhere is never read as another game.
constexpr std::size_t kFieldsOfVersion1 = 7;
constexpr std::size_t kFields = 9;

template <typename T>
bool Number(std::string_view s, T& value) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && s[0] != '-' && s[0] != '+';
}

bool ParseOutcome(std::string_view s, Outcome& outcome, int& signal) {
  signal = 0;
  for (const OutcomeWord& w : kOutcomeWords) {
    if (s == w.word) {
      outcome = w.outcome;
      return true;
    }
  }
  outcome = Outcome::kSignal;
  for (const SignalName& n : kSignalNames) {
    if (s == n.name) {
      signal = n.number;
      return true;
    }
  }
  return s.starts_with("signal-") && Number(s.substr(7), signal) && signal >= 1 && signal <= kLastSignal;
}

// Dates are whole seconds since 1970 in UTC, written as ISO 8601 writes
// them on the proleptic Gregorian calendar: 2025-01-02T03:04:05Z, a year
// outside 0000..9999 with its sign (+10000-01-01T00:00:00Z,
// -0001-12-31T23:59:59Z). The calendar is counted here in whole numbers, so
// every int64 date has its text and reads back from it: gmtime and timegm
// stop where their struct tm's int year ends, and timegm's error value -1
// is also the second before 1970.
constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 0000-03-01 to 1970-01-01. Counted from March, a year ends with
// its leap day; 400 years are 146097 days.
constexpr std::int64_t kDaysBefore1970 = 719468;
constexpr std::int64_t kDaysPer400Years = 146097;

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
  if (year_text.size() < 4 || year_text.size() > 15 || !Number(year_text, year) || !Number(t.substr(1, 2), month) ||
      !Number(t.substr(4, 2), day) || !Number(t.substr(7, 2), hour) || !Number(t.substr(10, 2), minute) ||
      !Number(t.substr(13, 2), second)) {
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

// "754.320": whole milliseconds, three decimals always; never negative.
std::string Seconds(long long ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld.%03lld", ms / 1000, ms % 1000);
  return buf;
}

bool ParseSeconds(std::string_view s, long long& ms) {
  auto dot = s.find('.');
  long long whole = 0;
  int frac = 0;
  return dot != std::string_view::npos && s.size() - dot == 4 && Number(s.substr(0, dot), whole) &&
         Number(s.substr(dot + 1), frac) && !__builtin_mul_overflow(whole, 1000LL, &ms) &&
         !__builtin_add_overflow(ms, static_cast<long long>(frac), &ms);
}

bool ParseLine(std::string_view line, int version, GameResult& r) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos == line.size()) break;
    std::size_t end = line.find_first_of(" \t", pos);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  bool first = fields.size() == (version == 1 ? kFieldsOfVersion1 : kFields) && ParseIsoDate(fields[0], r.date) &&
               Number(fields[1], r.seed) && ParseOutcome(fields[2], r.outcome, r.signal) && Number(fields[3], r.wave) &&
               r.wave >= 1 && r.wave <= kWaves && Number(fields[4], r.deaths) && Number(fields[5], r.level) &&
               r.level >= 1;
  if (!first) return false;
  // A game of version 1 is kept as one with no experience counted within
  // its level, played at full speed: what the games of that time were.
  if (version == 1) return ParseSeconds(fields[6], r.played_ms);
  return Number(fields[6], r.exp) && Number(fields[7], r.speed) && r.speed >= kSlowestSpeed && r.speed <= kFullSpeed &&
         ParseSeconds(fields[8], r.played_ms);
}

// A version number past the one read here, however it is written: a later
// flipline may count past any int, or number its versions 2.1; its record
// is left alone, not taken for a damaged one and set aside.
bool IsLaterVersion(std::string_view v) {
  std::size_t point = std::min(v.find('.'), v.size());
  std::string_view whole = v.substr(0, point);
  std::string_view part = point < v.size() ? v.substr(point + 1) : std::string_view("0");
  auto digits = [](std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(whole) || !digits(part)) return false;
  whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
  const std::string ours = std::to_string(kScoresVersion);
  if (whole.size() != ours.size()) return whole.size() > ours.size();
  if (whole != ours) return whole > ours;
  return part.find_first_not_of('0') != std::string_view::npos;
}

ParseResult ParseText(std::string_view text, std::vector<GameResult>& games, std::string& error) {
  games.clear();
  // A byte-order mark that an editor put before the first line.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int version = 0;  // none until the head line is read
  int number = 0;
  while (!text.empty()) {
    ++number;
    // A last line may lack its line feed: a line cut short anywhere else
    // is no game (every field is needed, the seconds with three decimals).
    std::size_t nl = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(std::min(nl + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);  // saved by an editor with CRLF line ends
    if (version == 0) {
      std::string_view given = line.starts_with(kHead) ? line.substr(kHead.size()) : std::string_view();
      if (IsLaterVersion(given)) {
        error = "it is of version " + Printable(given) + " of the format; this flipline reads version " +
                std::to_string(kScoresVersion);
        return ParseResult::kNewer;
      }
      if (!line.starts_with(kHead) || !Number(given, version) || version < 1) {
        error = "it does not start with '" + std::string(kHead) + std::to_string(kScoresVersion) + "'";
        return ParseResult::kDamaged;
      }
      continue;
    }
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    GameResult r;
    if (!ParseLine(line, version, r)) {
      error = "line " + std::to_string(number) + " is no game: " + Quoted(line);
      return ParseResult::kDamaged;
    }
    games.push_back(r);
  }
  if (version == 0) {
    error = "it is empty";
    return ParseResult::kDamaged;
  }
  return ParseResult::kOk;
}

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// The table of --scores stays within 80 columns whatever the record holds:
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

GameResult ResultOf(const Game& g) {
  GameResult r;
  r.wave = std::clamp(g.Win + 1, 1, kWaves);
  r.level = std::max(g.Lv, 1);
  r.exp = std::max(g.Exp, 0);
  return r;
}

GameResult Kept(GameResult r) {
  bool named = false;
  for (Outcome o :
       {Outcome::kWon, Outcome::kQuit, Outcome::kSignal, Outcome::kTerminalGone, Outcome::kEnded, Outcome::kError}) {
    named = named || r.outcome == o;
  }
  if (!named || (r.outcome == Outcome::kSignal && (r.signal < 1 || r.signal > kLastSignal))) {
    r.outcome = Outcome::kError;  // a way to end that has no name
  }
  if (r.outcome != Outcome::kSignal) r.signal = 0;
  r.wave = std::clamp(r.wave, 1, kWaves);
  r.deaths = std::max(r.deaths, 0);
  r.level = std::max(r.level, 1);
  r.exp = std::max(r.exp, 0);
  r.played_ms = std::max(r.played_ms, 0LL);
  r.speed = std::clamp(r.speed, kSlowestSpeed, kFullSpeed);
  return r;
}

Outcome OutcomeOfStop(int signal, int status) {
  if (signal == kSignalInterrupt) return Outcome::kQuit;
  if (signal != 0) return Outcome::kSignal;
  return status == kStatusOk ? Outcome::kEnded : Outcome::kTerminalGone;
}

bool Better(const GameResult& a, const GameResult& b) {
  auto lost = [](const GameResult& r) { return r.outcome == Outcome::kWon ? 0 : 1; };
  // Compared in the order of the rules, smaller first: where more is
  // better, b's value stands on a's side (no value negated, so none
  // overflows).
  return std::make_tuple(lost(a), b.wave, b.level, b.exp, a.deaths, a.played_ms, a.date) <
         std::make_tuple(lost(b), a.wave, a.level, a.exp, b.deaths, b.played_ms, b.date);
}

void Rank(std::vector<GameResult>& games) { std::stable_sort(games.begin(), games.end(), Better); }

std::string OutcomeName(Outcome outcome, int signal) {
  for (const OutcomeWord& w : kOutcomeWords) {
    if (w.outcome == outcome) return w.word;
  }
  for (const SignalName& n : kSignalNames) {
    if (n.number == signal) return n.name;
  }
  return "signal-" + std::to_string(signal);
}

std::string PlayedText(long long played_ms) {
  long long s = std::max(played_ms, 0LL) / 1000;
  char buf[48];
  if (s >= 3600) {
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
  }
  return buf;
}

std::string SummaryLine(const GameResult& r) {
  std::string how;
  switch (r.outcome) {
    case Outcome::kWon: how = "won"; break;
    case Outcome::kQuit: how = "quit"; break;
    case Outcome::kSignal: how = "ended by " + OutcomeName(r.outcome, r.signal); break;
    case Outcome::kTerminalGone: how = "terminal gone"; break;
    case Outcome::kEnded: how = "ended"; break;
    case Outcome::kError: how = "stopped by an error"; break;
  }
  return "flipline: " + how + " in wave " + std::to_string(r.wave) + " of " + std::to_string(kWaves) + ": " +
         Plural(r.deaths, "death", "deaths") + ", level " + std::to_string(r.level) + ", " + PlayedText(r.played_ms) +
         " played" + (r.speed != kFullSpeed ? " at " + std::to_string(r.speed) + "% speed" : std::string());
}

std::string FormatScores(const std::vector<GameResult>& games) {
  std::string s = std::string(kHead) + std::to_string(kScoresVersion) + "\n" + kColumns;
  for (const GameResult& game : games) {
    const GameResult r = Kept(game);
    char buf[200];
    std::snprintf(buf, sizeof buf, "%-20s  %-10u  %-15s  %4d  %6d  %5d  %5d  %5d  %s\n", IsoDate(r.date).c_str(),
                  r.seed, OutcomeName(r.outcome, r.signal).c_str(), r.wave, r.deaths, r.level, r.exp, r.speed,
                  Seconds(r.played_ms).c_str());
    s += buf;
  }
  return s;
}

ParseResult ParseScores(std::string_view text, std::vector<GameResult>& games, std::string& error) {
  ParseResult result = ParseText(text, games, error);
  if (result != ParseResult::kOk) games.clear();
  return result;
}

std::string ScoresTable(const std::vector<GameResult>& games) {
  std::string s = TableRow("#", "outcome", "wave", "level", "exp", "deaths", "played", "pace", "date", "seed");
  int place = 0;
  for (const GameResult& game : games) {
    if (++place > 10) break;
    const GameResult r = Kept(game);  // every field within what its column shows
    std::string wave = std::to_string(r.wave) + "/" + std::to_string(kWaves);
    std::string pace = r.speed != kFullSpeed ? std::to_string(r.speed) + "%" : "";
    s += TableRow(std::to_string(place), OutcomeName(r.outcome, r.signal), wave, Count(r.level), Count(r.exp),
                  Count(r.deaths), TableTime(r.played_ms), pace, TableDate(r.date), std::to_string(r.seed));
  }
  return s;
}

}  // namespace flipline
