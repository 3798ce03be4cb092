// flipline's command line, the same on every system: plays in the terminal,
// or runs headless for tests and replays. What it needs of the system comes
// from the entry point (platform.h).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/platform.h"
#include "flow/game_content.h"
#include "platform/exit_status.h"
#include "platform/game_setup.h"
#include "platform/headless/runner.h"
#include "platform/script/command_line.h"
#include "platform/script/demo.h"
#include "platform/script/key_script.h"
#include "platform/script/output_file.h"
#include "platform/script/script_start.h"
#include "platform/text/quote.h"
#include "state/state.h"

namespace flipline {
namespace {

std::uint32_t ClockSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

// What was printed to standard output, written whole: a full disk or a
// closed output is an error, not a success.
int CheckStdout(int status) {
  int error = FlushError(stdout);
  errno = 0;
  if (std::fclose(stdout) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (error == 0) return status;
  std::fprintf(stderr, "flipline: cannot write to standard output: %s\n", std::strerror(error));
  return status == kStatusOk ? kStatusOutputFailed : status;
}

// --help, --version and --scores.
int Answer(const CommandLine& cl) {
  switch (cl.request) {
    case CommandLine::Request::kHelp: std::fputs(HelpText(), stdout); break;
    case CommandLine::Request::kVersion: std::printf("flipline %s\n", FLIPLINE_VERSION); break;
    case CommandLine::Request::kScores: return CheckStdout(ShowTheScores(stdout, stderr));
    case CommandLine::Request::kRun: break;
  }
  return CheckStdout(kStatusOk);
}

PlayOptions PlayOptionsOf(const CommandLine& cl) {
  PlayOptions opts;
  opts.seed = cl.seed.value_or(ClockSeed());
  opts.record_file = cl.record_file;
  opts.replay_file = cl.replay_file;
  opts.trace_file = cl.trace_file;
  opts.trace_names = cl.trace;
  opts.sets = cl.sets;
  opts.last_tick = cl.ticks.value_or(0);
  opts.freeze_at = cl.freeze_at.value_or(0);
  opts.no_sleep = cl.no_sleep;
  opts.speed = cl.speed.value_or(kMaxSpeed);
  // A live game with no --lang speaks the player's language; the headless
  // runner never asks the system.
  opts.language = cl.language.value_or(SystemLanguage());
  return opts;
}

// The demo's built-in recording, with its seed, sets and language. The
// status to end with when it cannot be read.
std::optional<int> TakeTheDemo(const CommandLine& cl, PlayOptions& opts) {
  Demo demo;
  std::string error;
  if (!ReadDemo(DemoRecording(), cl, demo, error)) return Refused(kStatusFailed, "the demo's recording: " + error);
  opts.seed = demo.seed;
  opts.sets = std::move(demo.sets);
  opts.language = demo.language;
  opts.replay = std::move(demo.script);
  opts.demo = true;
  return std::nullopt;
}

// The recording of --replay, read once, here, so that a bad script is named
// before the terminal is asked for; its '# args:' line starts the game as it
// was recorded. The status to end with when it cannot be played.
std::optional<int> TakeTheReplay(const CommandLine& cl, PlayOptions& opts) {
  KeyScript script;
  std::string error;
  if (!LoadKeyScript(opts.replay_file, script, error)) return Refused(kStatusUsage, error);
  ScriptStart start;
  const std::string file = Quoted(opts.replay_file);
  if (!StartOfScript(script, cl, start, error)) return Refused(kStatusUsage, file + ": " + error);
  if (!start.seed) return Refused(kStatusUsage, file + " names no seed ('# seed N'); " + NoSeedHint());
  opts.seed = *start.seed;
  opts.sets = std::move(start.sets);
  opts.language = start.language;
  // Watched at the pace it was played at, unless the command line says.
  if (start.speed) opts.speed = *start.speed;
  opts.replay = std::move(script);
  return std::nullopt;
}

// The parser has checked every set; a scratch game tells which of them the
// start of the game undoes.
std::optional<int> WarnOfUndoneSets(const PlayOptions& opts) {
  auto scratch = NewGame(0, nullptr, GameContent());
  std::string error;
  if (!ApplySets(*scratch, opts.sets, error)) return UsageError(stderr, error);
  for (const std::string& line : UndoneSets(*scratch, opts.sets)) {
    std::fprintf(stderr, "flipline: warning: %s\n", line.c_str());
  }
  return std::nullopt;
}

// The folder of the best games, or empty where the game is not kept: a
// replay only watches a game played before.
std::string WhereTheGameIsKept(const CommandLine& cl) {
  std::string dir, error;
  if (cl.no_scores || !cl.replay_file.empty()) return dir;
  if (!KeptGamesFolder(dir, error)) {
    std::fprintf(stderr, "flipline: %s; this game is not kept\n", error.c_str());
  }
  return dir;
}

int PlayTheTerminalGame(const CommandLine& cl) {
  PlayOptions opts = PlayOptionsOf(cl);
  if (cl.demo) {
    if (auto status = TakeTheDemo(cl, opts)) return *status;
  }
  if (!opts.replay_file.empty()) {
    if (auto status = TakeTheReplay(cl, opts)) return *status;
  }
  if (!opts.sets.empty()) {
    if (auto status = WarnOfUndoneSets(opts)) return *status;
  }
  if (!StdioIsTerminal()) {
    return Refused(kStatusUsage,
                   "standard input and output must be a terminal; use flipline --headless to run without one");
  }
  opts.scores_dir = WhereTheGameIsKept(cl);
  return PlayInTerminal(std::move(opts));
}

}  // namespace

int RunFlipline(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(args, false, cl, error)) return UsageError(stderr, error);
  if (cl.request != CommandLine::Request::kRun) return Answer(cl);
  if (cl.headless) return RunHeadless(cl, ClockSeed(), stdout, stderr);
  return PlayTheTerminalGame(cl);
}

}  // namespace flipline
