#include "platform/scores/scores_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/scores/utc_dates.h"
#include "platform/scores/whole_number.h"
#include "platform/text/quote.h"

namespace flipline {

namespace {

constexpr std::string_view kHead = "flipline scores ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kColumns =
    "# date (UTC)          seed        outcome          wave  deaths  level    exp  speed  seconds\n";
// The fields of a game's line in each version: version 1 had no exp and no
// speed. The seconds come last: with their three decimals always written, a
// line cut short anywhere is never read as another game.
constexpr std::size_t kFieldsOfVersion1 = 7;
constexpr std::size_t kFields = 9;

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
  return dot != std::string_view::npos && s.size() - dot == 4 && WholeNumber(s.substr(0, dot), whole) &&
         WholeNumber(s.substr(dot + 1), frac) && !__builtin_mul_overflow(whole, 1000LL, &ms) &&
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
               WholeNumber(fields[1], r.seed) && OutcomeOfName(fields[2], r.outcome, r.signal) &&
               WholeNumber(fields[3], r.wave) && r.wave >= 1 && r.wave <= kWaves && WholeNumber(fields[4], r.deaths) &&
               WholeNumber(fields[5], r.level) && r.level >= 1;
  if (!first) return false;
  // A game of version 1 is kept as one with no experience counted within
  // its level, played at full speed: what the games of that time were.
  if (version == 1) return ParseSeconds(fields[6], r.played_ms);
  return WholeNumber(fields[6], r.exp) && WholeNumber(fields[7], r.speed) && r.speed >= kSlowestSpeed &&
         r.speed <= kFullSpeed && ParseSeconds(fields[8], r.played_ms);
}

// A version number past the one read here, however it is written: a later
// flipline may count past any int, or number its versions 2.1; its file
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
      if (!line.starts_with(kHead) || !WholeNumber(given, version) || version < 1) {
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

}  // namespace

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

}  // namespace flipline
