// One finished game: what it came to, how the scores file keeps it, and the
// line printed when it ends.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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

// The game as the scores file keeps it: every date, seed, count and time it can
// hold stays as it is; a value it cannot hold becomes the nearest one it
// can: a wave into 1..kWaves, no fewer deaths than 0, no level below 1, no
// experience below none, no time below none, a speed into
// kSlowestSpeed..kFullSpeed, the signal only with kSignal, and a signal
// that is no signal's number (or an outcome that is none) an error. The
// writer writes this, so nothing it writes is refused by the reader.
GameResult Kept(GameResult r);

// The wave, the level and the experience of the game as it stands; the rest
// of the result is what the game's state does not keep.
GameResult ResultOf(const Game& g);

// The outcome of a run that stopped with status `status` by `signal` (0 for
// none): SIGINT is a quit, another signal a kSignal, no signal and
// kStatusOk the end of a recording, else the terminal gone.
Outcome OutcomeOfStop(int signal, int status);

// "won", "quit", "SIGTERM", "terminal-gone", ...: the outcome in the scores file.
std::string OutcomeName(Outcome outcome, int signal);
// 12:34 or 1:02:03.
std::string PlayedText(long long played_ms);

// The line printed on the shell's screen when a game ends, without a line
// feed: "flipline: quit in wave 4 of 7: 1 death, level 5, 6:02 played", and
// " at 50% speed" after it for a game played slower than the game's own
// pace. Plain ASCII, for any terminal; the seed is in the scores file.
std::string SummaryLine(const GameResult& r);

// The outcome and signal OutcomeName gives as s; false when s names none.
bool OutcomeOfName(std::string_view s, Outcome& outcome, int& signal);

}  // namespace flipline
