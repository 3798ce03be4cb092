// What a finished game came to: the line printed when it ends, the lines of
// the record of best games, their ranking and their text form.
//
// The record is a text file a person can read and edit:
//
//   flipline scores 2
//   # date (UTC)          seed        outcome          wave  deaths  level    exp  speed  seconds
//   2025-01-02T03:04:05Z  1234567890  won                 7       3      9    150    100  754.320
//
// The first line names the format and its version. Lines that start with
// '#' and blank lines are comments. Every other line is one game: nine
// fields between spaces. The date is when the game ended, in UTC, as ISO
// 8601 writes it (a year outside 0000..9999 with its sign: +10000, -0001);
// the outcome one of won, quit, SIGHUP, SIGQUIT, SIGTERM (or signal-N for
// another signal, N from 1 to 64), terminal-gone, ended, error; the wave
// counts from 1 to 7, the deaths from 0, the level from 1; exp is the
// experience gained within that level, from 0; speed the pace the game was
// played at, in percent of the game's own, from 10 to 100; seconds is the
// time played with its milliseconds, always three decimals. A byte-order
// mark before the first line is taken.
//
// Version 1 wrote seven fields, without exp and speed: such a record still
// reads, its games with no experience within their level and at full speed,
// and the next game kept writes it back as version 2. A later version is
// left alone.
//
// Every game the writer is given reads back as Kept() makes it, and every
// text the reader takes is written back as a text that reads the same.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace flipline {

struct Game;

enum class Outcome {
  kWon,
  kQuit,          // Ctrl-C, or SIGINT from elsewhere
  kSignal,        // another stop signal: GameResult::signal says which
  kTerminalGone,  // the terminal's input ended or its output failed
  kEnded,         // --replay ran to the end of its script, or --ticks N was reached
  kError,         // an error stopped the game
};

// The waves of a game, counted from 1 as the game's help text counts them.
constexpr int kWaves = 7;

// The paces a game is played at, in percent of the game's own.
constexpr int kFullSpeed = 100;
constexpr int kSlowestSpeed = 10;

struct GameResult {
  std::int64_t date = 0;  // when the game ended: seconds since 1970, UTC
  std::uint32_t seed = 0;
  Outcome outcome = Outcome::kQuit;
  int signal = 0;  // with kSignal
  int wave = 1;    // 1 to kWaves: the wave the game ended in
  int deaths = 0;  // over the whole game
  int level = 1;
  int exp = 0;  // the experience gained within the level
  long long played_ms = 0;
  int speed = kFullSpeed;  // the pace played at, in percent of the game's own

  bool operator==(const GameResult&) const = default;
};

// The highest signal number (Linux's SIGRTMAX).
constexpr int kLastSignal = 64;

// The game as the record keeps it: every date, seed, count and time it can
// hold stays as it is; a value it cannot hold becomes the nearest one it
// can: a wave into 1..kWaves, no fewer deaths than 0, no level below 1, no
// experience below none, no time below none, a speed into
// kSlowestSpeed..kFullSpeed, the signal only with kSignal, and a signal
// that is no signal's number (or an outcome that is none) an error. The
// writer writes this, so nothing it writes is refused by the reader.
GameResult Kept(GameResult r);

// The wave, the level and the experience of the game as it stands; the rest
// of the record is what the game's state does not keep.
GameResult ResultOf(const Game& g);

// The outcome of a run that stopped with status `status` by `signal` (0 for
// none): SIGINT is a quit, another signal a kSignal, no signal and
// kStatusOk the end of a recording, else the terminal gone.
Outcome OutcomeOfStop(int signal, int status);

// Whether a ranks before b, by how far the player got: won games first,
// then the higher wave, the more experience (the higher level, then the
// more exp within it), fewer deaths, the shorter time played, and the
// earlier date (the first to get there keeps the place).
bool Better(const GameResult& a, const GameResult& b);
// Sorts best first.
void Rank(std::vector<GameResult>& games);

// "won", "quit", "SIGTERM", "terminal-gone", ...: the outcome in the record.
std::string OutcomeName(Outcome outcome, int signal);
// 12:34 or 1:02:03.
std::string PlayedText(long long played_ms);

// The line printed on the shell's screen when a game ends, without a line
// feed: "flipline: quit in wave 4 of 7: 1 death, level 5, 6:02 played", and
// " at 50% speed" after it for a game played slower than the game's own
// pace. Plain ASCII, for any terminal; the seed is in the record.
std::string SummaryLine(const GameResult& r);

// The record's text form, the games in the order given, always written in
// the latest version.
constexpr int kScoresVersion = 2;
std::string FormatScores(const std::vector<GameResult>& games);
enum class ParseResult { kOk, kDamaged, kNewer };
// Reads the text form. kDamaged with what is wrong (and on which line) in
// error; kNewer for a later version of the format, which this flipline
// leaves alone. Every version up to kScoresVersion reads.
ParseResult ParseScores(std::string_view text, std::vector<GameResult>& games, std::string& error);

// The table of --scores: the first ten of games, which are ranked already.
// Plain ASCII, and no line wider than 80 columns whatever the record holds:
// large counts are shortened (12k, 1.2M), long times given in days or
// years, the date without its time of day.
std::string ScoresTable(const std::vector<GameResult>& games);

}  // namespace flipline
