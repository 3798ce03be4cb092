// The flipline binary in pseudo-terminals of the test's own: a game played
// at a slower pace (--speed) is the same game.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/runner.h"
#include "platform/posix/pty_harness.h"

namespace flipline {
namespace {

using testing::Ended;
using testing::FileText;
using testing::kPatientMs;
using testing::LastTick;
using testing::Pty;
using testing::SpawnGame;
using testing::SpawnOptions;
using testing::TempDir;
using testing::TerminalSide;
using testing::WaitForEnd;

// The tick lines of a trace, without the line on the terminal.
std::string TickLines(const std::string& trace) {
  std::istringstream in(trace);
  std::string lines;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("tick=")) lines += line + "\n";
  }
  return lines;
}

// What flipline --headless prints for args.
std::string Headless(const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int status = RunHeadless(args, 0, out, err);
  EXPECT_EQ(status, 0);
  std::fflush(out);
  std::rewind(out);
  std::string text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  std::fclose(out);
  std::fclose(err);
  return text;
}

// How many lines of a recording end with `what`.
std::size_t LinesEndingWith(const std::string& recording, const std::string& what) {
  std::istringstream in(FileText(recording));
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) n += line.ends_with(what) ? 1 : 0;
  return n;
}

// A game played at half the pace with two jumps typed, recorded and traced,
// and quit with Ctrl-C: the recording replayed at the game's own pace (the
// command line's --speed over the pace the recording keeps), and headless,
// is the same trace, tick for tick. The game ends once both jumps are in
// the recording, however long a busy machine takes to bring them.
TEST(Pace, AGameRecordedAtHalfThePaceReplaysAtFullPaceToTheSameGame) {
  TempDir dir;
  const std::string names = "T,X,Vx,Up";
  const std::string recording = dir.File("half.keys");
  {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    SpawnOptions spawn;
    spawn.controlling_terminal = true;  // Ctrl-C comes as SIGINT, as in a shell
    pid_t pid = SpawnGame({"--seed", "7", "--speed", "50", "--record", recording, "--trace", names, "--trace-file",
                           dir.File("half.trace"), "--no-scores"},
                          pty.slave(), pty.slave(), spawn);
    TerminalSide side(pty.master(), {.start = true});
    // An up arrow at two moments of the game, the second once the game has
    // seen the first go up; each counts at the tick after it.
    for (long tick : {5L, 20L}) {
      const std::size_t ups = LinesEndingWith(recording, " hold U");
      bool ready = side.PumpUntil(kPatientMs, [&] {
        return LastTick(dir.File("half.trace")) >= tick && LinesEndingWith(recording, " hold -") == ups;
      });
      if (ready) side.Type("\x1b[A");
      if (!ready || !side.PumpUntil(kPatientMs, [&] { return LinesEndingWith(recording, " hold U") > ups; })) {
        kill(pid, SIGKILL);
        WaitForEnd(pid, kPatientMs);
        FAIL() << "the up arrow typed after tick " << tick << " is not in the recording: " << FileText(recording);
      }
    }
    side.Type("\x03");
    std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->KilledBy(SIGINT)) << ended->Describe();
  }
  std::string recorded = FileText(recording);
  EXPECT_NE(recorded.find(" hold U"), std::string::npos) << recorded;
  // The recording keeps its pace, for a replay that looks as the game did;
  // the command line's --speed watches it at another.
  EXPECT_NE(recorded.find("\n# args: --lang zh --speed 50\n"), std::string::npos) << recorded;
  {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    pid_t pid =
        SpawnGame({"--replay", recording, "--speed", "100", "--trace", names, "--trace-file", dir.File("full.trace")},
                  pty.slave(), pty.slave());
    TerminalSide side(pty.master(), {});
    std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->ExitedWith(0)) << ended->Describe();
  }
  std::string half = TickLines(FileText(dir.File("half.trace")));
  EXPECT_TRUE(half.ends_with("\n") && half.find("tick=20 ") != std::string::npos) << half;
  EXPECT_EQ(TickLines(FileText(dir.File("full.trace"))), half);
  EXPECT_EQ(Headless({"--keys", recording, "--trace", names}), half);
}

}  // namespace
}  // namespace flipline
