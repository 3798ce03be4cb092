#include "platform/scores/record.h"

#include <signal.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "platform/text/quote.h"
#include "state/state.h"

namespace flipline {

namespace {

struct SignalName {
  int number;
  const char* name;
};
// The signals that end a game; any other is written signal-N.
constexpr SignalName kSignalNames[] = {{SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}, {SIGTERM, "SIGTERM"}};

struct OutcomeWord {
  Outcome outcome;
  const char* word;
};
constexpr OutcomeWord kOutcomeWords[] = {
    {Outcome::kWon, "won"},
    {Outcome::kQuit, "quit"},
    {Outcome::kTerminalGone, "terminal-gone"},
    {Outcome::kEnded, "ended"},
    {Outcome::kError, "error"},
};

constexpr std::string_view kHead = "flipline scores ";
constexpr const char* kColumns =
    "# date (UTC)          seed        outcome          wave  deaths  level  seconds\n";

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
  return s.starts_with("signal-") && Number(s.substr(7), signal) && signal > 0 && signal < 65;
}

// 2025-01-02T03:04:05Z
std::string IsoDate(std::int64_t date) {
  std::time_t t = static_cast<std::time_t>(date);
  std::tm tm{};
  if (gmtime_r(&t, &tm) == nullptr) return "1970-01-01T00:00:00Z";
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

bool ParseIsoDate(std::string_view s, std::int64_t& date) {
  // Exactly YYYY-MM-DDTHH:MM:SSZ.
  if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' ||
      s[19] != 'Z') {
    return false;
  }
  int year, month, day, hour, minute, second;
  if (!Number(s.substr(0, 4), year) || !Number(s.substr(5, 2), month) || !Number(s.substr(8, 2), day) ||
      !Number(s.substr(11, 2), hour) || !Number(s.substr(14, 2), minute) || !Number(s.substr(17, 2), second)) {
    return false;
  }
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  std::time_t t = timegm(&tm);
  // timegm carries an hour 25 or a 31st of February over: a date it had to
  // carry is no date.
  std::tm back{};
  if (t == static_cast<std::time_t>(-1) || gmtime_r(&t, &back) == nullptr || back.tm_year != tm.tm_year ||
      back.tm_mon != month - 1 || back.tm_mday != day || back.tm_hour != hour || back.tm_min != minute ||
      back.tm_sec != second) {
    return false;
  }
  date = static_cast<std::int64_t>(t);
  return true;
}

// "754.320": whole milliseconds, three decimals always.
std::string Seconds(long long ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld.%03lld", ms / 1000, ms % 1000);
  return buf;
}

bool ParseSeconds(std::string_view s, long long& ms) {
  auto dot = s.find('.');
  long long whole = 0;
  int frac = 0;
  if (dot == std::string_view::npos || s.size() - dot != 4 || !Number(s.substr(0, dot), whole) ||
      !Number(s.substr(dot + 1), frac) || whole > 1'000'000'000'000LL) {
    return false;
  }
  ms = whole * 1000 + frac;
  return true;
}

bool ParseLine(std::string_view line, GameRecord& r) {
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
  return fields.size() == 7 && ParseIsoDate(fields[0], r.date) && Number(fields[1], r.seed) &&
         ParseOutcome(fields[2], r.outcome, r.signal) && Number(fields[3], r.wave) && r.wave >= 1 &&
         r.wave <= kWaves && Number(fields[4], r.deaths) && Number(fields[5], r.level) && r.level >= 1 &&
         ParseSeconds(fields[6], r.played_ms);
}

ParseResult ParseText(std::string_view text, std::vector<GameRecord>& games, std::string& error) {
  games.clear();
  bool head = false;
  int number = 0;
  while (!text.empty()) {
    ++number;
    // A last line may lack its line feed: a line cut short anywhere else
    // is no game (every field is needed, the seconds with three decimals).
    std::size_t nl = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(std::min(nl + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);  // saved by an editor with CRLF line ends
    if (!head) {
      int version = 0;
      if (!line.starts_with(kHead) || !Number(line.substr(kHead.size()), version) || version < 1) {
        error = "it does not start with '" + std::string(kHead) + std::to_string(kScoresVersion) + "'";
        return ParseResult::kDamaged;
      }
      if (version > kScoresVersion) {
        error = "it is of version " + std::to_string(version) + " of the format; this flipline reads version " +
                std::to_string(kScoresVersion);
        return ParseResult::kNewer;
      }
      head = true;
      continue;
    }
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    GameRecord r;
    if (!ParseLine(line, r)) {
      error = "line " + std::to_string(number) + " is no game: " + Quoted(line);
      return ParseResult::kDamaged;
    }
    games.push_back(r);
  }
  if (!head) {
    error = "it is empty";
    return ParseResult::kDamaged;
  }
  return ParseResult::kOk;
}

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

GameRecord RecordOf(const Game& g) {
  GameRecord r;
  r.wave = std::clamp(g.Win + 1, 1, kWaves);
  r.level = std::max(g.Lv, 1);
  return r;
}

Outcome OutcomeOfStop(int signal, int status) {
  if (signal == SIGINT) return Outcome::kQuit;
  if (signal != 0) return Outcome::kSignal;
  return status == 0 ? Outcome::kEnded : Outcome::kTerminalGone;
}

bool Better(const GameRecord& a, const GameRecord& b) {
  auto key = [](const GameRecord& r) {
    return std::make_tuple(r.outcome == Outcome::kWon ? 0 : 1, -r.wave, r.deaths, -r.level, r.played_ms, r.date);
  };
  return key(a) < key(b);
}

void Rank(std::vector<GameRecord>& games) { std::stable_sort(games.begin(), games.end(), Better); }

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

std::string SummaryLine(const GameRecord& r) {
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
         Plural(r.deaths, "death", "deaths") + ", level " + std::to_string(r.level) + ", " +
         PlayedText(r.played_ms) + " played";
}

std::string FormatScores(const std::vector<GameRecord>& games) {
  std::string s = std::string(kHead) + std::to_string(kScoresVersion) + "\n" + kColumns;
  for (const GameRecord& r : games) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-20s  %-10u  %-15s  %4d  %6d  %5d  %s\n", IsoDate(r.date).c_str(), r.seed,
                  OutcomeName(r.outcome, r.signal).c_str(), r.wave, r.deaths, r.level, Seconds(r.played_ms).c_str());
    s += buf;
  }
  return s;
}

ParseResult ParseScores(std::string_view text, std::vector<GameRecord>& games, std::string& error) {
  ParseResult result = ParseText(text, games, error);
  if (result != ParseResult::kOk) games.clear();
  return result;
}

std::string ScoresTable(const std::vector<GameRecord>& games) {
  std::string s = "  #  outcome          wave  deaths  level    played  date              seed\n";
  int place = 0;
  for (const GameRecord& r : games) {
    if (++place > 10) break;
    std::time_t t = static_cast<std::time_t>(r.date);
    std::tm tm{};
    char date[32] = "?";
    if (localtime_r(&t, &tm) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &tm);
    char buf[200];
    std::snprintf(buf, sizeof buf, "%3d  %-15s  %2d/%d  %6d  %5d  %8s  %-16s  %u\n", place,
                  OutcomeName(r.outcome, r.signal).c_str(), r.wave, kWaves, r.deaths, r.level,
                  PlayedText(r.played_ms).c_str(), date, r.seed);
    s += buf;
  }
  return s;
}

}  // namespace flipline
