// The flipline binary in pseudo-terminals of the test's own: the terminal's
// title says the wave while a game runs, and is the shell's again on every
// way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/posix/pty_harness.h"

namespace flipline {
namespace {

using testing::Ended;
using testing::kPatientMs;
using testing::LastTick;
using testing::Pty;
using testing::SpawnGame;
using testing::SpawnOptions;
using testing::TempDir;
using testing::TerminalSide;
using testing::Visible;
using testing::WaitForEnd;

constexpr std::string_view kPushTitle = "\x1b[22;0t";
constexpr std::string_view kPopTitle = "\x1b[23;0t";
constexpr std::string_view kSetTitle = "\x1b]2;";

// A game in a terminal of type term, ended one way.
struct TitleCase {
  const char* name;
  std::vector<std::string> args;
  const char* term;
  // Typed once the game has set its title (or, where the terminal takes
  // none, drawn a few ticks); 0: nothing.
  const char* type;
  int signal_number;  // sent then instead; 0: none
  bool killed;        // ends by that signal (else with status 0)
  bool titled;        // the terminal takes a title
  bool whole_game;    // all seven waves, to the victory
};

TEST(Title, TheWaveIsTheTitleWhileTheGamePlaysAndTheShellsOnEveryWayOut) {
  TempDir dir;
  const std::string golden = FLIPLINE_GOLDEN_DIR;
  {
    std::FILE* f = std::fopen(dir.File("short.keys").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("# seed 5\n3 hold U\n4 hold -\n20 end\n", f);
    std::fclose(f);
  }
  const std::string trace = dir.File("trace");
  const std::vector<std::string> play = {"--seed", "5", "--no-scores", "--trace", "T", "--trace-file", trace};
  const std::vector<std::string> replay = {"--replay", dir.File("short.keys")};
  const std::vector<std::string> won = {"--replay", golden + "/game_won.keys", "--no-sleep"};
  const TitleCase cases[] = {
      {"the victory", won, "xterm-256color", nullptr, 0, false, true, true},
      {"the end of a replay", replay, "tmux-256color", nullptr, 0, false, true, false},
      {"a key that ends the demo", {"--demo"}, "xterm", "x", 0, false, true, false},
      {"Ctrl-C", play, "xterm", "\x03", 0, true, true, false},
      {"SIGTERM", play, "screen", nullptr, SIGTERM, true, true, false},
      {"no title: the end of a replay", replay, "linux", nullptr, 0, false, false, false},
      {"no title: SIGTERM", play, "vt100", nullptr, SIGTERM, true, false, false},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", TERM=" + c.term);
    std::remove(trace.c_str());
    Pty pty;
    ASSERT_TRUE(pty.ok());
    SpawnOptions spawn;
    spawn.controlling_terminal = true;  // Ctrl-C comes as SIGINT, as in a shell
    spawn.env = {std::string("TERM=") + c.term};
    pid_t pid = SpawnGame(c.args, pty.slave(), pty.slave(), spawn);
    TerminalSide side(pty.master(), {.start = testing::PlayedFromTheKeyboard(c.args)});
    if (c.type != nullptr || c.signal_number != 0) {
      ASSERT_TRUE(side.PumpUntil(kPatientMs, [&] { return c.titled ? side.Saw(kSetTitle) : LastTick(trace) >= 3; }))
          << Visible(side.output().substr(0, 200));
      if (c.type != nullptr) side.Type(c.type);
      if (c.signal_number != 0) kill(pid, c.signal_number);
    }
    std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(side.PumpToTheEnd(kPatientMs));
    if (c.killed) {
      EXPECT_TRUE(ended->KilledBy(c.type != nullptr ? SIGINT : c.signal_number)) << ended->Describe();
    } else {
      EXPECT_TRUE(ended->ExitedWith(0)) << ended->Describe();
    }
    const std::string& out = side.output();
    if (!c.titled) {
      EXPECT_EQ(out.find(kPushTitle), std::string::npos);
      EXPECT_EQ(out.find(kSetTitle), std::string::npos);
      EXPECT_EQ(out.find(kPopTitle), std::string::npos);
      continue;
    }
    // Pushed once before the first title, popped once after the last.
    std::size_t push = out.find(kPushTitle);
    std::size_t first_set = out.find(kSetTitle);
    std::size_t last_set = out.rfind(kSetTitle);
    std::size_t pop = out.rfind(kPopTitle);
    ASSERT_NE(push, std::string::npos);
    ASSERT_NE(first_set, std::string::npos);
    ASSERT_NE(pop, std::string::npos);
    EXPECT_LT(push, first_set);
    EXPECT_GT(pop, last_set);
    EXPECT_EQ(side.state().title_pushes, 1);
    EXPECT_EQ(side.state().titles_pushed, 0);
    // The titles set, in order, each once.
    std::vector<std::string> titles;
    for (std::size_t at = first_set; at != std::string::npos; at = out.find(kSetTitle, at + 1)) {
      std::size_t start = at + kSetTitle.size();
      titles.push_back(out.substr(start, out.find('\x07', start) - start));
    }
    if (c.whole_game) {
      EXPECT_EQ(titles, (std::vector<std::string>{"flipline: wave 1 of 7", "flipline: wave 2 of 7, boss fight",
                                                  "flipline: wave 3 of 7", "flipline: wave 4 of 7, boss fight",
                                                  "flipline: wave 5 of 7", "flipline: wave 6 of 7, boss fight",
                                                  "flipline: wave 7 of 7"}));
      EXPECT_NE(out.find("flipline: won in wave 7 of 7", pop), std::string::npos) << Visible(out.substr(pop));
    } else {
      EXPECT_EQ(titles, std::vector<std::string>{"flipline: wave 1 of 7"});
    }
  }
}

}  // namespace
}  // namespace flipline
