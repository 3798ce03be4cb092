// flipline: plays in the terminal, or runs headless for tests and replays.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow.h"
#include "game/state.h"
#include "platform/headless/runner.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/tty.h"

namespace {

constexpr const char* kUsage =
    "usage: flipline [--seed N]\n"
    "       flipline --headless [--seed N] [--keys FILE] [--ticks N] [--set NAME=VALUE]...\n"
    "                           [--trace NAMES] [--print SECTIONS]\n"
    "       flipline --help | --version\n";

constexpr const char* kHelp =
    "flipline: dodge monsters, shots and three bosses over seven waves.\n"
    "\n"
    "Keys: up jumps (press again for the next stage) or flips back on top,\n"
    "      down flips under the line, left and right nudge the figure,\n"
    "      space pauses, y or n answers the talent offer, Ctrl-C quits.\n"
    "\n"
    "  --seed N        play the game of seed N (default: from the clock)\n"
    "  --headless      run without a terminal: keys from a script, virtual time\n"
    "    --keys FILE     key script, one event a line: '<tick> hold <LRUD|->'\n"
    "                    or '<tick> type <space|char>'\n"
    "    --ticks N       stop after tick N\n"
    "    --set NAME=V    set a global before the first attempt (X, Win, Ll[0], ...)\n"
    "    --trace NAMES   after every tick print 'tick=<n> NAME=VALUE ...'\n"
    "    --print LIST    at the end print sections: state, screen, colors, entities\n"
    "  --help, --version\n";

std::uint32_t ClockSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

bool ParseSeed(std::string_view s, std::uint32_t& seed) {
  if (s.empty() || s.size() > 10) return false;
  unsigned long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  if (v > 0xFFFFFFFFull) return false;
  seed = static_cast<std::uint32_t>(v);
  return true;
}

int Usage(const std::string& why) {
  std::fprintf(stderr, "flipline: %s\n%s", why.c_str(), kUsage);
  return 2;
}

int PlayInTerminal(std::uint32_t seed) {
  if (!flipline::StdioIsTerminal()) {
    std::fprintf(stderr,
                 "flipline: standard input and output must be a terminal; "
                 "use flipline --headless to run without one\n");
    return 2;
  }
  flipline::Tty tty;
  auto game = flipline::NewGame(seed, nullptr);
  flipline::TerminalIo io(tty, game->scr);
  game->io = &io;
  try {
    flipline::RunGame(*game);
    // The victory leaves the cursor where the game put it, on row 30.
    tty.Restore(game->scr.CursorRow(), false);
    return 0;
  } catch (const flipline::RunStopped& stop) {
    tty.Restore(flipline::kScreenRows - 1, true);
    return stop.status;
  }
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
  std::uint32_t seed = ClockSeed();
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("flipline %s\n", FLIPLINE_VERSION);
      return 0;
    }
    if (a == "--seed" || a.starts_with("--seed=")) {
      std::string_view v = a == "--seed" ? (i + 1 < args.size() ? std::string_view(args[++i]) : "")
                                         : a.substr(7);
      if (!ParseSeed(v, seed)) return Usage("--seed takes a whole number from 0 to 4294967295");
      continue;
    }
    return Usage("unknown option: " + std::string(a));
  }
  return PlayInTerminal(seed);
}
