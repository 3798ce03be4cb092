// flipline: plays in the terminal, or runs headless for tests and replays.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "flow/content.h"
#include "platform/headless/runner.h"
#include "platform/script/options.h"
#include "platform/script/trace.h"
#include "platform/terminal/play.h"
#include "platform/terminal/tty.h"
#include "state/state.h"

namespace {

constexpr const char* kUsage =
    "usage: flipline [--seed N] [--record FILE] [--trace NAMES --trace-file FILE]\n"
    "       flipline --replay FILE [--seed N] [--trace NAMES --trace-file FILE]\n"
    "       flipline [--seed N] [--set NAME=VALUE]... [--trace NAMES --trace-file FILE]\n"
    "       flipline --headless [--seed N] [--keys FILE] [--ticks N] [--set NAME=VALUE]...\n"
    "                           [--trace NAMES] [--print SECTIONS]\n"
    "       flipline --help | --version\n";

constexpr const char* kHelp =
    "flipline: dodge monsters, shots and three bosses over seven waves.\n"
    "\n"
    "Keys: up jumps (press again for the next stage) or flips back on top,\n"
    "      down flips under the line, left and right nudge the figure,\n"
    "      space pauses, y or n answers the talent offer, Ctrl-C quits,\n"
    "      Ctrl-Z suspends. The terminal must be at least 60 x 37.\n"
    "\n"
    "  --seed N          play the game of seed N (default: from the clock)\n"
    "  --record FILE     write the game as a key script, to replay or watch again\n"
    "  --replay FILE     watch a recorded key script at the game's own pace\n"
    "  --trace NAMES     with --trace-file: after every tick 'tick=<n> NAME=VALUE ...'\n"
    "  --trace-file FILE where the trace goes, after a line on what the terminal can do\n"
    "  --set NAME=V      set a global before the first attempt (not with --record)\n"
    "  --headless        run without a terminal: keys from a script, virtual time\n"
    "    --keys FILE       key script, one event a line: '<tick> hold <LRUD|->',\n"
    "                      '<tick> type <space|char|up|...>' or '<tick> end'\n"
    "    --ticks N         stop after tick N\n"
    "    --set NAME=V      set a global before the first attempt (X, Win, Ll[0], ...)\n"
    "    --trace NAMES     after every tick print 'tick=<n> NAME=VALUE ...'\n"
    "    --print LIST      at the end print sections: state, screen, colors, entities\n"
    "  --help, --version\n";

std::uint32_t ClockSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

int Usage(const std::string& why) {
  std::fprintf(stderr, "flipline: %s\n%s", why.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--headless") {
      std::vector<std::string> rest;
      for (std::size_t j = 0; j < args.size(); ++j) {
        if (j != i) rest.push_back(args[j]);
      }
      return flipline::RunHeadless(rest, ClockSeed(), stdout, stderr);
    }
  }

  flipline::PlayOptions opts;
  opts.seed = ClockSeed();
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("flipline %s\n", FLIPLINE_VERSION);
      return 0;
    }
    std::string_view name = arg;
    std::string_view value;
    bool inline_value = false;
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inline_value = true;
    }
    bool takes_value = name == "--seed" || name == "--record" || name == "--replay" ||
                       name == "--trace" || name == "--trace-file" || name == "--set";
    if (!takes_value) return Usage("unknown option: " + std::string(arg));
    if (!inline_value) {
      if (i + 1 >= args.size()) return Usage(std::string(name) + " needs a value");
      value = args[++i];
    }
    if (value.empty()) return Usage(std::string(name) + " needs a value");
    if (name == "--seed") {
      if (!flipline::ParseSeed(value, opts.seed)) return Usage("--seed takes a whole number from 0 to 4294967295");
      opts.seed_given = true;
    } else if (name == "--record") {
      opts.record_file = value;
    } else if (name == "--replay") {
      opts.replay_file = value;
    } else if (name == "--trace") {
      opts.trace_names = flipline::SplitCommas(value);
      std::string unknown = flipline::UnknownTraceName(opts.trace_names);
      if (!unknown.empty()) return Usage("--trace: unknown name '" + unknown + "'");
    } else if (name == "--set") {
      opts.sets.emplace_back(value);
    } else {
      opts.trace_file = value;
    }
  }
  if (!opts.record_file.empty() && !opts.replay_file.empty()) {
    return Usage("--record and --replay do not go together");
  }
  if (!opts.sets.empty()) {
    // A recording carries only keys: a game started from changed globals
    // could not be replayed from it.
    if (!opts.record_file.empty()) return Usage("--set and --record do not go together");
    auto scratch = flipline::NewGame(0, nullptr, flipline::GameContent());
    std::string error;
    if (!flipline::ApplySets(*scratch, opts.sets, error)) return Usage(error);
  }
  if (!opts.trace_names.empty() && opts.trace_file.empty()) {
    return Usage("--trace needs --trace-file FILE (the terminal shows the game)");
  }

  if (!flipline::StdioIsTerminal()) {
    std::fprintf(stderr,
                 "flipline: standard input and output must be a terminal; "
                 "use flipline --headless to run without one\n");
    return 2;
  }
  return flipline::PlayInTerminal(opts);
}
