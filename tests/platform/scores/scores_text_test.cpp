// The scores file's text form: written and read back, refused and taken.
#include "platform/scores/scores_text.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/games.h"

namespace flipline {
namespace {

using testing::AtSpeed;
using testing::Finished;
using testing::WithExp;

// Every outcome and the edges of every field.
std::vector<GameResult> Variety() {
  // Covers every outcome and four signals, the largest 32-bit seed, and a date one past the 32-bit
  // signed range (2147483648). Times are 0, 1, 999 and 1000 ms around a whole second, plus 400
  // days. Deaths and level reach the int maximum, and one game is at the slowest speed.
  return {
      WithExp(Finished(Outcome::kWon, 7, 0, 12, 754320, 1735787045, 4294967295u), 299),
      AtSpeed(Finished(Outcome::kQuit, 4, 3, 5, 0, 0, 0), kSlowestSpeed),
      Finished(Outcome::kSignal, 1, 0, 1, 999, 2147483648LL, 42, SIGTERM),
      Finished(Outcome::kSignal, 2, 1, 2, 1000, 1700000000, 43, SIGHUP),
      Finished(Outcome::kSignal, 3, 2, 3, 3723004, 1700000001, 44, SIGQUIT),
      Finished(Outcome::kSignal, 3, 2, 3, 1, 1700000002, 45, SIGUSR1),
      Finished(Outcome::kTerminalGone, 6, 2147483647, 2147483647, 86400000LL * 400, 4102444800LL, 46),
      AtSpeed(WithExp(Finished(Outcome::kEnded, 5, 9, 4, 61000, 1700000003, 47), 7), 55),
      Finished(Outcome::kError, 2, 0, 1, 5, 1700000004, 48),
  };
}

TEST(ScoresText, EveryGameReadsBackAsItWasWritten) {
  std::vector<GameResult> games = Variety();
  // FormatScores writes version 2, the current one, whatever it is given.
  std::string text = FormatScores(games);
  EXPECT_TRUE(text.starts_with("flipline scores 2\n")) << text;
  std::vector<GameResult> back;
  std::string error;
  // On refusal, error holds the reader's reason; it is printed with the text to show what was
  // refused.
  ASSERT_EQ(ParseScores(text, back, error), ParseResult::kOk) << error << "\n" << text;
  // The games come back in the order written, not ranked: Variety puts wave 1 before wave 6.
  EXPECT_EQ(back, games) << text;
  // Written again it is the same text: nothing is lost or rounded.
  EXPECT_EQ(FormatScores(back), text);
}

// The edges of every field, each written alone and read back: a value the
// record holds comes back as it was, one it cannot hold is written as the
// nearest it can (no time is less than none, a wave lies in 1..7, a signal
// is a signal's number), and never as a line the reader refuses. Dates are
// written as ISO 8601 writes them, a year outside 0000..9999 with its sign.
TEST(ScoresText, EveryValueAFieldCanHoldReadsBackAsTheRecordKeepsIt) {
  // The extremes of each field's type, used to push every field past what the record keeps.
  constexpr std::int64_t kFirst = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();
  constexpr int kIntMin = std::numeric_limits<int>::min();
  constexpr int kIntMax = std::numeric_limits<int>::max();
  constexpr long long kMsMax = std::numeric_limits<long long>::max();
  constexpr long long kMsMin = std::numeric_limits<long long>::min();
  // A quit in wave 4 with 1 death, level 5 and a minute played; each case changes one field of it.
  const GameResult plain = Finished(Outcome::kQuit, 4, 1, 5, 60000);
  auto with = [&](auto change) {
    GameResult r = plain;
    change(r);
    return r;
  };
  // Gives the plain game with only its date changed.
  auto dated = [&](std::int64_t date) { return with([&](GameResult& r) { r.date = date; }); };
  const struct {
    const char* name;
    // given is what is written; kept is what Kept returns and what a read of the written text must
    // give.
    GameResult given, kept;
    const char* date;  // as written, or nullptr
  } cases[] = {
      {"the second before 1970", dated(-1), dated(-1), "1969-12-31T23:59:59Z"},
      {"the first second of 1970", dated(0), dated(0), "1970-01-01T00:00:00Z"},
      {"a year of three digits", dated(-30610224001), dated(-30610224001), "0999-12-31T23:59:59Z"},
      {"year 0", dated(-62167219200), dated(-62167219200), "0000-01-01T00:00:00Z"},
      {"the year before year 0", dated(-62167219201), dated(-62167219201), "-0001-12-31T23:59:59Z"},
      {"the last second of year 9999", dated(253402300799), dated(253402300799), "9999-12-31T23:59:59Z"},
      {"year 10000", dated(253402300800), dated(253402300800), "+10000-01-01T00:00:00Z"},
      {"the latest date", dated(kLast), dated(kLast), "+292277026596-12-04T15:30:07Z"},
      {"the earliest date", dated(kFirst), dated(kFirst), "-292277022657-01-27T08:29:52Z"},
      {"the largest numbers",
       WithExp(Finished(Outcome::kWon, kWaves, kIntMax, kIntMax, kMsMax, 1700000000, 4294967295u), kIntMax),
       WithExp(Finished(Outcome::kWon, kWaves, kIntMax, kIntMax, kMsMax, 1700000000, 4294967295u), kIntMax), nullptr},
      {"negative experience", WithExp(plain, kIntMin), WithExp(plain, 0), nullptr},
      {"the slowest speed", AtSpeed(plain, kSlowestSpeed), AtSpeed(plain, kSlowestSpeed), nullptr},
      {"a speed below the slowest", AtSpeed(plain, kSlowestSpeed - 1), AtSpeed(plain, kSlowestSpeed), nullptr},
      {"no speed at all", AtSpeed(plain, kIntMin), AtSpeed(plain, kSlowestSpeed), nullptr},
      {"a speed past the game's own", AtSpeed(plain, kFullSpeed + 1), AtSpeed(plain, kFullSpeed), nullptr},
      {"no time played", with([](GameResult& r) { r.played_ms = 0; }), with([](GameResult& r) { r.played_ms = 0; }),
       nullptr},
      {"a negative time", with([](GameResult& r) { r.played_ms = -1500; }),
       with([](GameResult& r) { r.played_ms = 0; }), nullptr},
      {"the most negative time", with([](GameResult& r) { r.played_ms = kMsMin; }),
       with([](GameResult& r) { r.played_ms = 0; }), nullptr},
      {"wave 0", with([](GameResult& r) { r.wave = 0; }), with([](GameResult& r) { r.wave = 1; }), nullptr},
      {"the lowest wave", with([&](GameResult& r) { r.wave = kIntMin; }), with([](GameResult& r) { r.wave = 1; }),
       nullptr},
      {"the highest wave", with([&](GameResult& r) { r.wave = kIntMax; }), with([](GameResult& r) { r.wave = kWaves; }),
       nullptr},
      {"negative deaths", with([&](GameResult& r) { r.deaths = kIntMin; }), with([](GameResult& r) { r.deaths = 0; }),
       nullptr},
      {"level 0", with([](GameResult& r) { r.level = 0; }), with([](GameResult& r) { r.level = 1; }), nullptr},
      {"the lowest level", with([&](GameResult& r) { r.level = kIntMin; }), with([](GameResult& r) { r.level = 1; }),
       nullptr},
      {"the highest signal", Finished(Outcome::kSignal, 2, 0, 1, 5, 1700000000, 7, 64),
       Finished(Outcome::kSignal, 2, 0, 1, 5, 1700000000, 7, 64), nullptr},
      {"a signal past the highest", Finished(Outcome::kSignal, 2, 0, 1, 5, 1700000000, 7, 65),
       Finished(Outcome::kError, 2, 0, 1, 5, 1700000000, 7, 0), nullptr},
      {"signal 0", Finished(Outcome::kSignal, 2, 0, 1, 5, 1700000000, 7, 0),
       Finished(Outcome::kError, 2, 0, 1, 5, 1700000000, 7, 0), nullptr},
      {"a negative signal", Finished(Outcome::kSignal, 2, 0, 1, 5, 1700000000, 7, kIntMin),
       Finished(Outcome::kError, 2, 0, 1, 5, 1700000000, 7, 0), nullptr},
      {"a signal with a quit", Finished(Outcome::kQuit, 2, 0, 1, 5, 1700000000, 7, SIGINT),
       Finished(Outcome::kQuit, 2, 0, 1, 5, 1700000000, 7, 0), nullptr},
      {"no outcome at all", Finished(static_cast<Outcome>(99), 2, 0, 1, 5, 1700000000, 7, 0),
       Finished(Outcome::kError, 2, 0, 1, 5, 1700000000, 7, 0), nullptr},
  };
  // The dates show the signed years: -62167219200 is written as 0000-01-01, one second less as
  // -0001, and 253402300800 as +10000. The int64 extremes come back unchanged as twelve-digit
  // years.
  for (const auto& c : cases) {
    // Kept clamps what the record cannot hold. Time and deaths below 0 become 0, experience below
    // 0 becomes 0, level below 1 becomes 1, and the wave goes into 1..kWaves. Speed goes into
    // kSlowestSpeed..kFullSpeed. A signal outside 1..64, or an unknown outcome value such as 99,
    // turns into kError with signal 0. A signal on any other outcome is dropped to 0.
    EXPECT_EQ(Kept(c.given), c.kept) << c.name;
    // Each game is written alone, as a one-game record.
    std::string text = FormatScores({c.given});
    if (c.date != nullptr) {
      // The date must follow a line feed and be followed by a space, so it is matched as the
      // line's first field, not inside another.
      EXPECT_NE(text.find("\n" + std::string(c.date) + " "), std::string::npos) << c.name << "\n" << text;
    }
    std::vector<GameResult> back;
    std::string error;
    // A refused text skips the later checks for this case, so its failure is reported once, with
    // the reader's reason.
    if (ParseScores(text, back, error) != ParseResult::kOk) {
      ADD_FAILURE() << c.name << ": it refuses what it wrote: " << error;
      continue;
    }
    // Reading gives the kept form, not the given one, so the writer already clamps before writing.
    EXPECT_EQ(back, std::vector<GameResult>{c.kept}) << c.name << "\n" << text;
    // Writing what was read gives the same text, so clamping a kept game changes nothing further.
    EXPECT_EQ(FormatScores(back), text) << c.name;
  }
}

// A record cut short anywhere (the way a torn write would leave it) is
// either refused as damaged or, cut at the end of a line, reads as the
// games before the cut; it never reads as a game that was not written.
TEST(ScoresText, ARecordCutAnywhereIsDamagedOrItsFirstGames) {
  std::vector<GameResult> games = Variety();
  std::string text = FormatScores(games);
  int damaged = 0;
  // Every prefix is parsed, from the empty text up to one byte short of the whole, so the final
  // line feed is never included.
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    std::vector<GameResult> back;
    std::string error;
    ParseResult result = ParseScores(text.substr(0, cut), back, error);
    if (result == ParseResult::kDamaged) {
      ++damaged;
      // A refusal must always carry a reason.
      EXPECT_FALSE(error.empty());
      continue;
    }
    // Any result other than damaged must be a clean read; kNewer fails here.
    ASSERT_EQ(result, ParseResult::kOk) << "cut at " << cut;
    ASSERT_LE(back.size(), games.size());
    // The games read must be the first ones written, in order, and no more; the cast turns the
    // count into an iterator offset.
    EXPECT_EQ(back, std::vector<GameResult>(games.begin(), games.begin() + static_cast<long>(back.size())))
        << "cut at " << cut << ": '" << text.substr(0, cut) << "'";
  }
  // At least one cut must be refused; cut 0, the empty text, is refused as the empty-file case
  // below shows.
  EXPECT_GT(damaged, 0);
}

TEST(ScoresText, RefusesWhatIsNoRecordAndSaysWhere) {
  const std::string head = "flipline scores 1\n";
  const std::string good = "2025-01-02T03:04:05Z 12 won 7 3 9 754.320\n";
  // Version 1 lines have seven fields: date, seed, outcome, wave, deaths, level and seconds.
  // Version 2 puts experience and speed between level and seconds, making nine.
  const std::string head2 = "flipline scores 2\n";
  const std::string good2 = "2025-01-02T03:04:05Z 12 won 7 3 9 150 100 754.320\n";
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"an empty file", "", "empty"},
      {"no head line", good, "does not start with"},
      {"another program's file", "[scores]\nbest=12\n", "does not start with"},
      {"a head without its version", "flipline scores\n", "does not start with"},
      {"binary bytes",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       "does not start with"},
      {"six fields", head + "2025-01-02T03:04:05Z 12 won 7 3 9\n", "line 2"},
      {"eight fields", head + "2025-01-02T03:04:05Z 12 won 7 3 9 754.320 x\n", "line 2"},
      {"a day that does not exist", head + "2025-02-30T03:04:05Z 12 won 7 3 9 754.320\n", "line 2"},
      {"a date without its zone", head + "2025-01-02T03:04:05 12 won 7 3 9 754.320\n", "line 2"},
      {"a leap day in a year without one", head + "2023-02-29T03:04:05Z 12 won 7 3 9 754.320\n", "line 2"},
      {"a leap day in a century without one", head + "1900-02-29T03:04:05Z 12 won 7 3 9 754.320\n", "line 2"},
      {"hour 24", head + "2025-01-02T24:00:00Z 12 won 7 3 9 754.320\n", "line 2"},
      {"a leap second", head + "2016-12-31T23:59:60Z 12 won 7 3 9 754.320\n", "line 2"},
      {"a year of three digits", head + "999-12-31T23:59:59Z 12 won 7 3 9 754.320\n", "line 2"},
      {"a second after the latest date", head + "+292277026596-12-04T15:30:08Z 12 won 7 3 9 754.320\n", "line 2"},
      {"a second before the earliest date", head + "-292277022657-01-27T08:29:51Z 12 won 7 3 9 754.320\n", "line 2"},
      {"a millisecond more than any time", head + "2025-01-02T03:04:05Z 12 won 7 3 9 9223372036854775.808\n", "line 2"},
      {"a seed past 32 bits", head + "2025-01-02T03:04:05Z 4294967296 won 7 3 9 754.320\n", "line 2"},
      {"an unknown outcome", head + good + "2025-01-02T03:04:05Z 12 lost 7 3 9 754.320\n", "line 3"},
      {"wave 0", head + "2025-01-02T03:04:05Z 12 won 0 3 9 754.320\n", "line 2"},
      {"wave 8", head + "2025-01-02T03:04:05Z 12 won 8 3 9 754.320\n", "line 2"},
      {"negative deaths", head + "2025-01-02T03:04:05Z 12 won 7 -3 9 754.320\n", "line 2"},
      {"level 0", head + "2025-01-02T03:04:05Z 12 won 7 3 0 754.320\n", "line 2"},
      {"seconds cut short", head + "2025-01-02T03:04:05Z 12 won 7 3 9 754.3\n", "line 2"},
      {"a NUL inside a line", head + "2025-01-02T03:04:05Z 12 won 7 3 9 754" + std::string(1, '\0') + "320\n",
       "line 2"},
      {"version 1 with the fields of version 2", head + "2025-01-02T03:04:05Z 12 won 7 3 9 150 100 754.320\n",
       "line 2"},
      {"version 2 with the fields of version 1", head2 + "2025-01-02T03:04:05Z 12 won 7 3 9 754.320\n", "line 2"},
      {"version 2 without its speed", head2 + "2025-01-02T03:04:05Z 12 won 7 3 9 150 754.320\n", "line 2"},
      {"version 2 with the seconds before the speed", head2 + "2025-01-02T03:04:05Z 12 won 7 3 9 150 754.320 100\n",
       "line 2"},
      {"negative experience", head2 + "2025-01-02T03:04:05Z 12 won 7 3 9 -1 100 754.320\n", "line 2"},
      {"a speed below 10%", head2 + good2 + "2025-01-02T03:04:05Z 12 won 7 3 9 150 9 754.320\n", "line 3"},
      {"a speed past 100%", head2 + "2025-01-02T03:04:05Z 12 won 7 3 9 150 101 754.320\n", "line 2"},
      {"a speed with its sign", head2 + "2025-01-02T03:04:05Z 12 won 7 3 9 150 50% 754.320\n", "line 2"},
      {"version 0", "flipline scores 0\n", "does not start with"},
  };
  // Dates must be real calendar times in Z: Feb 30, Feb 29 of 2023 and of 1900 (a century not
  // divisible by 400), hour 24, second 60, and a three-digit year are refused, as is a second
  // beyond either int64 end. Seconds need exactly three decimals; 9223372036854775.808 is one
  // millisecond past the long long maximum. The version 2 speed must be a bare integer from 10 to
  // 100.
  for (const auto& c : cases) {
    std::vector<GameResult> games;
    std::string error;
    EXPECT_EQ(ParseScores(c.text, games, error), ParseResult::kDamaged) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    // On refusal nothing is kept, not even the good lines before the bad one.
    EXPECT_TRUE(games.empty()) << c.name;
  }
}

TEST(ScoresText, TakesWhatAPersonMayWriteAndLeavesALaterVersionAlone) {
  std::vector<GameResult> games;
  std::string error;
  // Comments, blank lines, tabs, CRLF line ends, no line feed at the end.
  std::string edited =
      "flipline scores 1\r\n# my best\r\n\r\n   \n2025-01-02T03:04:05Z\t12   quit 4 0 2 10.000\r\n"
      "  # another comment\n2025-01-03T00:00:00Z 13 SIGHUP 2 1 1 0.001";
  // Accepted: CRLF ends, # comment lines even after spaces, blank and space-only lines, a tab and
  // runs of spaces between fields, and a last line without a line feed.
  ASSERT_EQ(ParseScores(edited, games, error), ParseResult::kOk) << error;
  // An editor may put a byte-order mark before the first line.
  std::vector<GameResult> marked;
  ASSERT_EQ(ParseScores("\xEF\xBB\xBF" + edited, marked, error), ParseResult::kOk) << error;
  // The byte-order mark changes nothing in the games read.
  EXPECT_EQ(marked, games);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].outcome, Outcome::kQuit);
  // "10.000" reads as 10000 ms and "0.001" as 1 ms; an outcome written as the name SIGHUP reads as
  // a signal with that number.
  EXPECT_EQ(games[0].played_ms, 10000);
  EXPECT_EQ(games[1].signal, SIGHUP);
  EXPECT_EQ(games[1].played_ms, 1);
  // From 2025-01-02T03:04:05Z to 2025-01-03T00:00:00Z is 20 h 55 min 55 s, 75355 s, so both dates
  // are read as UTC.
  EXPECT_EQ(games[1].date - games[0].date, 20 * 3600 + 55 * 60 + 55);

  // A head line alone is a valid empty record; games held two games from above and must come back
  // empty.
  EXPECT_EQ(ParseScores("flipline scores 1\n", games, error), ParseResult::kOk) << "a record of no games";
  EXPECT_TRUE(games.empty());
  // A later version however it is numbered, even past any int.
  const struct {
    const char* head;
    const char* says;
  } later[] = {
      {"flipline scores 3", "it is of version 3 of the format; this flipline reads version 2"},
      {"flipline scores 99999999999999999999",
       "it is of version 99999999999999999999 of the format; this flipline reads version 2"},
      {"flipline scores 2.1", "it is of version 2.1 of the format; this flipline reads version 2"},
      {"flipline scores 0010", "it is of version 0010 of the format; this flipline reads version 2"},
  };
  // Any number above 2 gives kNewer, however long or whether decimal (2.1), and the rest of the
  // file is not read as version 2 lines.
  for (const auto& c : later) {
    EXPECT_EQ(ParseScores(std::string(c.head) + "\nwhatever a later flipline writes\n", games, error),
              ParseResult::kNewer)
        << c.head;
    // The version is quoted as written: 0010 keeps its zeros, and the 20-digit number is not cut
    // to fit an int.
    EXPECT_EQ(error, c.says);
  }
  // What is no later version is no version at all.
  for (const char* head : {"flipline scores 2.", "flipline scores .5", "flipline scores 1.5", "flipline scores 2.0x",
                           "flipline scores -3", "flipline scores 3 "}) {
    // A trailing or leading dot, 1.5, trailing letters, a minus sign or a trailing space is
    // neither a known version nor a number above 2, so it is damaged, not newer.
    EXPECT_EQ(ParseScores(std::string(head) + "\n", games, error), ParseResult::kDamaged) << head;
  }
  // 2.0 equals 2 in value but is not the form written, so it is refused rather than read as
  // version 2.
  EXPECT_EQ(ParseScores("flipline scores 2.0\n", games, error), ParseResult::kDamaged) << "2.0 is no number we write";
}

// A record written before the experience and the speed were kept reads as
// its games with no experience within their level, played at full speed,
// and is written back in the latest version.
TEST(ScoresText, AVersion1RecordReadsAndIsWrittenBackAsVersion2) {
  // A version 1 record laid out in aligned columns under a # comment; the runs of spaces are only
  // separators.
  const std::string old =
      "flipline scores 1\n"
      "# date (UTC)          seed        outcome          wave  deaths  level  seconds\n"
      "2025-01-02T03:04:05Z  1234567890  won                 7       3      9  754.320\n"
      "2025-01-03T10:00:00Z  42          SIGTERM             4       1      5  362.999\n";
  std::vector<GameResult> games;
  std::string error;
  ASSERT_EQ(ParseScores(old, games, error), ParseResult::kOk) << error;
  // Finished gives no experience and full speed, the values a version 1 line is read with;
  // "SIGTERM" reads as kSignal, and 362.999 s as 362999 ms.
  EXPECT_EQ(games, (std::vector<GameResult>{Finished(Outcome::kWon, 7, 3, 9, 754320, 1735787045, 1234567890),
                                            Finished(Outcome::kSignal, 4, 1, 5, 362999, 1735898400, 42, SIGTERM)}));
  std::string written = FormatScores(games);
  // The rewrite has the version 2 head, its own comment row and fixed columns, with experience 0
  // and speed 100 filled in.
  EXPECT_EQ(written,
            "flipline scores 2\n"
            "# date (UTC)          seed        outcome          wave  deaths  level    exp  speed  seconds\n"
            "2025-01-02T03:04:05Z  1234567890  won                 7       3      9      0    100  754.320\n"
            "2025-01-03T10:00:00Z  42          SIGTERM             4       1      5      0    100  362.999\n");
}

}  // namespace
}  // namespace flipline
