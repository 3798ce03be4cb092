// The command line of flipline, one reading for the terminal game and the
// headless runner alike.
//
//   --name VALUE and --name=VALUE are the same. A value is never empty; in the
//   first form it may not start with "--", which is the next option (write
//   --name=--odd for such a value).
//   --set, --trace and --print may be given more than once: they add up, in
//   the order given. Every other option may be given once.
//   --help (or -h) and --version answer wherever they stand, whatever else
//   the line holds; the first of them wins.
//   --record, --replay, --trace-file, --demo, --no-sleep, --no-scores,
//   --freeze-at and --speed belong to the terminal game; --keys and --print to
//   --headless. Each is refused in the other mode.
//   --demo brings its own seed and sets: no --seed, --set, --record or
//   --replay with it.
//   --scores goes alone: it prints the best games and ends.
//   --freeze-at and --ticks do not go together, nor --speed and --no-sleep.
//   --headless needs something to run or show: --ticks, --keys, --print or
//   --trace.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/texts.h"

namespace flipline {

// The range of --speed, in percent of the game's own pace.
constexpr int kMinSpeed = 10;
constexpr int kMaxSpeed = 100;

struct CommandLine {
  enum class Request { kRun, kHelp, kVersion, kScores } request = Request::kRun;
  bool headless = false;
  std::optional<std::uint32_t> seed;
  std::vector<std::string> sets;     // NAME=VALUE: known names, values in their ranges
  std::vector<std::string> trace;    // known names
  std::optional<Language> language;  // --lang: the texts the game shows; Chinese unless given
  // The terminal game.
  std::string record_file;
  std::string replay_file;
  std::string trace_file;
  bool no_sleep = false;  // every pause skipped: output measured, not played
  // --speed: the pace in percent of the game's own, kMinSpeed..kMaxSpeed;
  // the game's own (100) unless given. Every pause lasts 100 / speed times
  // as long; the game stays the same.
  std::optional<int> speed;
  // Both: the run ends after this tick.
  std::optional<long> ticks;
  // The terminal game: after this tick the game stands still, its screen
  // shown, until a key ends the run as --ticks would. Not with --ticks.
  std::optional<long> freeze_at;
  bool no_scores = false;  // the game is not kept with the best games
  bool demo = false;       // --demo: watch the built-in recording of a game won
  // The headless runner.
  std::string keys_file;
  std::vector<std::string> print;  // state, screen, colors, entities
};

// Reads args (without the program's name). headless: the runner's own
// command line, with or without --headless. False on a usage error, with the
// message (without "flipline: ") in error.
bool ParseCommandLine(const std::vector<std::string>& args, bool headless, CommandLine& out, std::string& error);

// Checks one --set NAME=VALUE without a game: the form, the name, the value
// against the field's range. False with the message in error.
bool CheckSet(std::string_view set, std::string& error);

// Reads the words of a key script's '# args:' line as a command line that
// may hold only --seed, --set, --lang and --speed. False with the message in
// error.
bool ParseScriptArgs(const std::vector<std::string>& words, CommandLine& out, std::string& error);

// The lines that go with every usage error, and the --help text.
const char* UsageText();
const char* HelpText();
// Writes "flipline: <message>" and the usage lines to err; returns
// kStatusUsage.
int UsageError(std::FILE* err, const std::string& message);

// "a,b,c" as {"a", "b", "c"}.
std::vector<std::string> SplitCommas(std::string_view s);

// A whole number from 0 to 4294967295, digits only.
bool ParseSeed(std::string_view s, std::uint32_t& seed);

}  // namespace flipline
