// flipline: plays in the terminal, or runs headless for tests and replays.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "flow/game_content.h"
#include "platform/exit_status.h"
#include "platform/headless/runner.h"
#include "platform/posix/score_store.h"
#include "platform/script/demo.h"
#include "platform/script/key_script.h"
#include "platform/script/options.h"
#include "platform/script/output_file.h"
#include "platform/script/script_start.h"
#include "platform/posix/play.h"
#include "platform/posix/tty.h"
#include "platform/text/quote.h"
#include "state/state.h"

namespace {

std::uint32_t ClockSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

// What was printed to standard output, written whole: a full disk or a
// closed output is an error, not a success.
int CheckStdout(int status) {
  int error = flipline::FlushError(stdout);
  errno = 0;
  if (std::fclose(stdout) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (error == 0) return status;
  std::fprintf(stderr, "flipline: cannot write to standard output: %s\n", std::strerror(error));
  return status == flipline::kStatusOk ? flipline::kStatusOutputFailed : status;
}

}  // namespace

int main(int argc, char** argv) {
  flipline::GuardStandardDescriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  flipline::CommandLine cl;
  std::string error;
  if (!flipline::ParseCommandLine(args, false, cl, error)) return flipline::UsageError(stderr, error);
  switch (cl.request) {
    case flipline::CommandLine::Request::kHelp:
      std::fputs(flipline::HelpText(), stdout);
      return CheckStdout(flipline::kStatusOk);
    case flipline::CommandLine::Request::kVersion:
      std::printf("flipline %s\n", FLIPLINE_VERSION);
      return CheckStdout(flipline::kStatusOk);
    case flipline::CommandLine::Request::kScores:
      return CheckStdout(flipline::ShowScores(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), stdout, stderr));
    case flipline::CommandLine::Request::kRun:
      break;
  }
  if (cl.headless) return flipline::RunHeadless(cl, ClockSeed(), stdout, stderr);

  flipline::PlayOptions opts;
  opts.seed = cl.seed.value_or(ClockSeed());
  opts.record_file = cl.record_file;
  opts.replay_file = cl.replay_file;
  opts.trace_file = cl.trace_file;
  opts.trace_names = cl.trace;
  opts.sets = cl.sets;
  opts.last_tick = cl.ticks.value_or(0);
  opts.freeze_at = cl.freeze_at.value_or(0);
  opts.no_sleep = cl.no_sleep;
  opts.language = cl.language.value_or(flipline::Language::kZh);
  if (cl.demo) {
    flipline::Demo demo;
    if (!flipline::ReadDemo(flipline::DemoRecording(), cl, demo, error)) {
      std::fprintf(stderr, "flipline: the demo's recording: %s\n", error.c_str());
      return flipline::kStatusFailed;
    }
    opts.seed = demo.seed;
    opts.sets = std::move(demo.sets);
    opts.language = demo.language;
    opts.replay = std::move(demo.script);
    opts.demo = true;
  }
  if (!opts.replay_file.empty()) {
    // Read once, here, so that a bad script is named before the terminal is
    // asked for; its '# args:' line starts the game as it was recorded.
    flipline::KeyScript script;
    if (!flipline::LoadKeyScript(opts.replay_file, script, error)) {
      std::fprintf(stderr, "flipline: %s\n", error.c_str());
      return flipline::kStatusUsage;
    }
    flipline::ScriptStart start;
    if (!flipline::StartOfScript(script, cl, start, error)) {
      std::fprintf(stderr, "flipline: %s: %s\n", flipline::Quoted(opts.replay_file).c_str(), error.c_str());
      return flipline::kStatusUsage;
    }
    if (!start.seed) {
      std::fprintf(stderr, "flipline: %s names no seed ('# seed N'); give --seed\n",
                   flipline::Quoted(opts.replay_file).c_str());
      return flipline::kStatusUsage;
    }
    opts.seed = *start.seed;
    opts.sets = std::move(start.sets);
    opts.language = start.language;
    opts.replay = std::move(script);
  }
  if (!opts.sets.empty()) {
    // The parser has checked every set; a scratch game tells which of them
    // the start of the game undoes.
    auto scratch = flipline::NewGame(0, nullptr, flipline::GameContent());
    if (!flipline::ApplySets(*scratch, opts.sets, error)) return flipline::UsageError(stderr, error);
    for (const std::string& line : flipline::UndoneSets(*scratch, opts.sets)) {
      std::fprintf(stderr, "flipline: warning: %s\n", line.c_str());
    }
  }

  if (!flipline::StdioIsTerminal()) {
    std::fprintf(stderr,
                 "flipline: standard input and output must be a terminal; "
                 "use flipline --headless to run without one\n");
    return flipline::kStatusUsage;
  }
  // A replay only watches a game played before: it is never kept.
  if (!cl.no_scores && cl.replay_file.empty() &&
      !flipline::ScoresDir(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), opts.scores_dir, error)) {
    std::fprintf(stderr, "flipline: %s; this game is not kept\n", error.c_str());
  }
  return flipline::PlayInTerminal(std::move(opts));
}
