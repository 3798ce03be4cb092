// The table of flipline --scores.
#include "platform/scores/scores_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "support/games.h"

namespace flipline {
namespace {

using testing::Finished;
using testing::WithExp;

TEST(ScoresTable, TheFirstTenInTheirOrder) {
  // With TZ set to UTC, the dates print the same on any machine, so date 1735787045 is expected as
  // 2025-01-02.
  setenv("TZ", "UTC", 1);
  tzset();
  std::vector<GameResult> games;
  // The twelve games are built already in rank order. Game 0 alone is won, and the waves fall two
  // at a time (7, 7, 6, 6 ... 2, 2). In each pair the even game has the higher level, so seeds 100
  // to 109 should fill the ten rows and 110 and 111 fall off.
  for (int i = 0; i < 12; ++i) {
    games.push_back(Finished(i == 0 ? Outcome::kWon : Outcome::kQuit, 7 - i / 2, i, 12 - i, 60000 * (i + 1),
                             1735787045 + i, 100 + static_cast<std::uint32_t>(i)));
  }
  std::string table = ScoresTable(games);
  std::vector<std::string> lines;
  // Splits at each line feed; text after the last one is never collected, so every counted row
  // must end with one.
  for (std::size_t start = 0, nl; (nl = table.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(table.substr(start, nl - start));
  }
  // One head row plus ten games: the table stops at ten.
  ASSERT_EQ(lines.size(), 11u) << table;
  EXPECT_NE(lines[0].find("outcome"), std::string::npos);
  // The rank is right-aligned to two columns: rank 1 has a space before it and rank 10 none.
  EXPECT_TRUE(lines[1].starts_with(" 1  won ")) << lines[1];
  EXPECT_NE(lines[1].find("7/7"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(" 2025-01-02 "), std::string::npos) << lines[1];
  EXPECT_TRUE(lines[1].ends_with(" 100")) << lines[1];
  EXPECT_TRUE(lines[10].starts_with("10  quit ")) << lines[10];
  EXPECT_TRUE(lines[10].ends_with(" 109")) << lines[10];
  // Seed 110 would end the eleventh row.
  EXPECT_EQ(table.find(" 110\n"), std::string::npos) << "an eleventh game";
}

// Whatever the record holds, no line of the table is wider than a terminal
// of 80 columns: the widest seed, every outcome's name, counts up to the
// largest, times of years, any speed, dates no calendar shows. It is plain
// ASCII, so a byte is a column. A figure too wide is shortened, never
// shown larger than it is.
TEST(ScoresTable, EveryLineFitsEightyColumnsWhateverTheNumbers) {
  setenv("TZ", "UTC", 1);
  tzset();
  constexpr int kIntMax = std::numeric_limits<int>::max();
  constexpr long long kYearMs = 365LL * 86400000;
  // Every count sits at the int maximum, the time at the long long maximum (about 292 million
  // years, shown as 292My), and the seed at the largest 32-bit value.
  const GameResult widest = WithExp(Finished(Outcome::kTerminalGone, kWaves, kIntMax, kIntMax,
                                             std::numeric_limits<long long>::max(), 1735787045, 4294967295u),
                                    kIntMax);
  // Each case starts from the widest game and changes only what it names, so the rest of its line
  // stays as wide as it can be.
  auto with = [&](auto change) {
    GameResult r = widest;
    change(r);
    return r;
  };
  const struct {
    GameResult game;
    std::vector<const char*> shows;  // pieces of its line
  } cases[] = {
      {widest, {"terminal-gone", " 2.1G  2.1G   2.1G", " 292My ", " 2025-01-02  4294967295"}},
      {with([](GameResult& r) {
         // The pieces give the column order: level, experience, deaths. Figures are cut down,
         // never rounded up: 1999999 shows as 1.9M, not 2.0M. The signal shows by number,
         // signal-64.
         r.outcome = Outcome::kSignal;
         r.signal = kLastSignal;
         r.deaths = 1000000000;
         r.level = 12345;
         r.exp = 1999999;
         // A time of 365 days still shows in days, while ten years and three days shows as 10y.
         r.played_ms = kYearMs;
         r.speed = kSlowestSpeed;
       }),
       {"signal-64", " 12k  1.9M   1.0G", " 365d  10% "}},
      {with([&](GameResult& r) {
         // Level 9999 fits as it is, while experience 10000 becomes 10k and deaths 999999 become
         // 999k, cut down rather than raised to 1.0M.
         r.level = 9999;
         r.exp = 10000;
         r.deaths = 999999;
         r.played_ms = 10 * kYearMs + 3 * 86400000LL;
         r.speed = 99;
       }),
       {" 9999   10k   999k", " 10y  99% "}},
      {with([](GameResult& r) {
         // Under 100 days the time shows days and hours; a date at the int64 maximum has no
         // calendar form and shows as "?".
         r.played_ms = 99LL * 86400000 + 23 * 3600000;
         r.date = std::numeric_limits<std::int64_t>::max();
       }),
       {" 99d 23h ", "  ?  "}},
      {with([](GameResult& r) {
         // Under 100 hours it shows hours and minutes, and under ten hours h:mm:ss; the earliest
         // int64 date also shows as "?".
         r.played_ms = 99LL * 3600000 + 59 * 60000;
         r.date = std::numeric_limits<std::int64_t>::min();
       }),
       {" 99h 59m ", "  ?  "}},
      {with([](GameResult& r) { r.played_ms = 9LL * 3600000 + 59 * 60000 + 59999; }), {" 9:59:59 "}},
  };
  std::vector<GameResult> games;
  for (const auto& c : cases) games.push_back(c.game);
  std::string table = ScoresTable(games);
  std::vector<std::string> lines;
  for (std::size_t start = 0, nl; (nl = table.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(table.substr(start, nl - start));
  }
  // A head row plus one row per case; six games are fewer than ten, so none is dropped.
  ASSERT_EQ(lines.size(), std::size(cases) + 1) << table;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80u) << line;
    // Only bytes from space to tilde pass, so each byte is one column and the 80 limit counts
    // columns.
    for (char ch : line) ASSERT_TRUE(ch >= ' ' && ch <= '~') << "not plain ASCII: " << line;
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    for (const char* piece : cases[i].shows)
      EXPECT_NE(lines[i + 1].find(piece), std::string::npos) << piece << " in\n" << lines[i + 1];
    // The speed appears in every row, even at the default speed, as a number followed by "% ".
    EXPECT_NE(lines[i + 1].find(" " + std::to_string(cases[i].game.speed) + "% "), std::string::npos)
        << "each game says its pace: " << lines[i + 1];
  }
}

}  // namespace
}  // namespace flipline
